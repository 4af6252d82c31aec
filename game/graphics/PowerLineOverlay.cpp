/*
 * Builds the point lists of power lines and paints them into a texture. Generated paths come from
 * a greedy walk towards the target; a queen's turret path is reflected instead of walked again, so
 * both sides match exactly. A ship design brings finished points, which are only copied. The
 * renderer draws the records first and then uses the same records for the glow.
 */
#include "game/graphics/PowerLineOverlay.h"

#include <cmath>

#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "game/graphics/LineRendering.h"
#include "game/graphics/ShipDrawing.h"
#include "game/graphics/TextureTools.h"
#include "game/shell/UnitType.h"

namespace game {

namespace {

constexpr float radiansPerDegree = 0.0174532924f;

float distance(engine::Point a, engine::Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

LineRecord taperedPath(engine::Point start, engine::Point end, float width, float minWidth) {
    LineRecord record = buildStepPath(start, end);
    record.tapered = true;
    record.width = width;
    record.minWidth = minWidth;
    return record;
}

}  // namespace

LineRecord buildStepPath(engine::Point start, engine::Point end) {
    LineRecord record;
    // When start equals end the step is 0 and the loop below does not run, so the record holds the
    // end point alone.
    const float step = distance(start, end) / 10.0f;
    engine::Point current = start;
    int previous = -1;
    while (distance(current, end) > step) {
        const bool farAway = distance(current, end) > 3.0f * step;
        engine::Point kept = current;
        int keptAngle = -1;
        float keptDistance = 0.0f;
        for (int angle = 0; angle < 360; angle += 45) {
            // Barring the last direction is what bends the path. From (0, 0) to (100, 0) the step
            // is 10: the first move goes straight to (10, 0), then 0 degrees is barred and a
            // diagonal is taken. Close to the end the bar is lifted so the walk can settle.
            if (angle == previous && farAway) {
                continue;
            }
            const float a = static_cast<float>(angle) * radiansPerDegree;
            const engine::Point candidate(current.x + step * std::cos(a), current.y + step * std::sin(a));
            const float d = distance(candidate, end);
            if (keptAngle < 0 || d < keptDistance) {
                kept = candidate;
                keptAngle = angle;
                keptDistance = d;
            }
        }
        // Stores the position before the move, so the start comes first. The last position, within
        // one step of the end, is left out and the end itself takes its place.
        record.points.push_back(current);
        current = kept;
        previous = keptAngle;
    }
    record.points.push_back(end);
    return record;
}

LineRecord mirrorLineRecord(const LineRecord& record, float axis) {
    LineRecord mirrored;
    mirrored.points.reserve(record.points.size());
    for (const engine::Point& p : record.points) {
        // With the axis at 100, a point at x = 70 lands at 130.
        mirrored.points.emplace_back(2.0f * axis - p.x, p.y);
    }
    mirrored.closed = record.closed;
    mirrored.tapered = record.tapered;
    mirrored.width = record.width;
    mirrored.minWidth = record.minWidth;
    mirrored.color = record.color;
    return mirrored;
}

QueenPowerLines buildQueenPowerLines(const QueenLineLayout& layout) {
    QueenPowerLines result;
    // Sized up front so that index i here is turret i of the layout, whether or not it gets a
    // line.
    result.turretLines.resize(layout.turrets.size());
    for (std::size_t i = 0; i < layout.childDoors.size() && i < layout.childClasses.size(); ++i) {
        if (layout.childClasses[i] != 2) {
            result.lines.push_back(taperedPath(layout.centre, layout.childDoors[i], 15.0f, 2.0f));
        }
    }
    const engine::Point reactor = layout.reactor;
    for (std::size_t i = 0; i < layout.turrets.size(); ++i) {
        const engine::Point p = layout.turrets[i];
        // A turret straight above or below the reactor, or right of it, starts no line of its own.
        if (!(reactor.x > p.x)) {
            continue;
        }
        LineRecord toTurret = taperedPath(reactor, p, 10.0f, 4.0f);
        LineRecord mirrored = mirrorLineRecord(toTurret, reactor.x);
        result.turretLines[i] = toTurret.points;
        for (std::size_t j = 0; j < layout.turrets.size(); ++j) {
            const engine::Point q = layout.turrets[j];
            // The mirrored line is drawn even when no turret matches. If two left turrets match
            // the same right one, the later one's points replace the earlier one's.
            if (q.x > reactor.x && std::fabs(p.y - q.y) < 5.0f) {
                result.turretLines[j] = mirrored.points;
                break;
            }
        }
        // The points were copied into turretLines above; moving the records any sooner would leave
        // those copies empty.
        result.lines.push_back(std::move(toTurret));
        result.lines.push_back(std::move(mirrored));
    }
    return result;
}

std::vector<LineRecord> designPowerLines(const ShipDrawing& design) {
    std::vector<LineRecord> lines;
    for (const ShipDrawingPart& part : design.parts) {
        if (part.unitType == UNIT_SHIP_PART_DAMAGE_ABSORBER) {
            continue;
        }
        LineRecord record;
        record.points = part.powerLine;
        lines.push_back(std::move(record));
    }
    return lines;
}

engine::Sprite* renderPowerLineOverlay(const std::vector<LineRecord>& lines, float lineWidth, float width,
                                       float height, engine::RgbColor tint) {
    engine::RenderTexture* canvas = makeCanvas(static_cast<int>(width), static_cast<int>(height));
    if (canvas == nullptr) {
        return nullptr;
    }
    const engine::RgbaColorF white{1.0f, 1.0f, 1.0f, 1.0f};
    canvas->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    drawLineRecords(lines, lineWidth, white);
    canvas->endCapture();
    addGlowPass(canvas, lines, width - 50.0f, height - 50.0f, white, lineWidth, 1.0f);
    engine::Sprite* sprite = engine::Sprite::createFromTexture(canvas->getTexture());
    // A sprite that could not be made is handed back as null as well, so callers must test the
    // result.
    if (sprite != nullptr) {
        sprite->setColor(tint);
        sprite->setVerticalFlip(true);
    }
    return sprite;
}

}  // namespace game
