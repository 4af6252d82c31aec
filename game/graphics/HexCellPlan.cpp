/*
 * Lays out a hexagonal field of cells and puts each one, with its colour, in a list to fill or a
 * list to outline. planHexCells drives the work: hexGridSize picks rows and scale,
 * hexCellPositions gives the points, and for each point featureDistance and nearPowerLine decide
 * the brightness and the list. Cell colours are the spec's colour times a factor. Nothing is kept
 * between calls, so equal specs give equal plans.
 */
#include "game/graphics/HexCellPlan.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/gui/PolylineGeometry.h"

namespace game {

namespace {

constexpr double cellAngle = 0.5235987901687622;  // 30 degrees

// The clamp comes before the cast because converting a float outside 0 to 255 to uint8_t is
// undefined. The fraction is dropped: 255 x 0.5 gives 127.
uint8_t scaled(uint8_t channel, float factor) {
    return static_cast<uint8_t>(std::clamp(static_cast<float>(channel) * factor, 0.0f, 255.0f));
}

engine::RgbColor scaledColor(engine::RgbColor color, float factor) {
    return {scaled(color.r, factor), scaled(color.g, factor), scaled(color.b, factor)};
}

float distance(engine::Point a, engine::Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

float edgeDistance(const std::vector<engine::Point>& edge, engine::Point cell) {
    engine::Point nearest;
    return nearestPointOnPolyline(edge.data(), static_cast<int>(edge.size()), true, cell, nearest);
}

// The distance e to the nearest feature and the falloff F it is measured
// against; e is infinite when nothing is near.
void featureDistance(const HexPatternSpec& spec, engine::Point cell, float& e, float& falloff) {
    e = hexNoFeature;
    falloff = 200.0f;
    switch (spec.subject) {
    case HexSubject::Design:
        falloff = spec.shipClass == 5 ? 150.0f : 200.0f;
        for (const HexPartFeature& part : spec.parts) {
            // Measured from the rim of the part's reach: a cell 120 away from a part with reach 50
            // gets 70. Cells inside the reach go negative and are raised to 0 at the end.
            e = std::min(e, distance(cell, part.position) - part.reach);
        }
        break;
    case HexSubject::Queen: {
        falloff = 500.0f;
        // The first door within 500 pixels decides, not the nearest, so the order of the list
        // matters. Turrets after it can only lower e.
        for (const engine::Point& door : spec.doors) {
            const float d = distance(cell, door);
            if (d < 500.0f) {
                e = d;
                break;
            }
        }
        for (const engine::Point& turret : spec.turrets) {
            const float d = distance(cell, turret);
            if (d < 500.0f && d < e) {
                e = d;
            }
        }
        // A reactor within 500 pixels replaces e even when a door or turret is closer. Its falloff
        // of 800 keeps the level below 500 / 800 = 0.625 before smoothing.
        if (spec.hasReactor) {
            const float d = distance(cell, spec.reactor);
            if (d < 500.0f) {
                falloff = 800.0f;
                e = d;
            }
        }
        // The edge has no 500 pixel limit. It takes over only when it is closer than what was
        // found so far, and then it also undoes the reactor's wider falloff.
        const float d = edgeDistance(spec.edge, cell);
        if (d < e) {
            falloff = 500.0f;
            e = d;
        }
        break;
    }
    case HexSubject::Plain:
    case HexSubject::Swarm:
        break;
    }
    if (e < 0.0f) {
        e = 0.0f;
    }
}

bool nearPowerLine(const HexPatternSpec& spec, engine::Point cell) {
    float limit = 0.0f;
    if (spec.subject == HexSubject::Queen) {
        limit = 100.0f;
    } else if (spec.subject == HexSubject::Design) {
        limit = 50.0f;
    } else {
        return false;
    }
    // A line with fewer than two points has no segment and never matches.
    for (const std::vector<engine::Point>& line : spec.powerLines) {
        for (std::size_t i = 1; i < line.size(); ++i) {
            if (hexSegmentDistance(cell, line[i - 1], line[i]) < limit) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

float hexPartReach(engine::Size footprint, int32_t sizeCode) {
    // A 60 x 80 footprint has a diagonal of 100 and reaches 35, or 26.25 with size code 9.
    float reach = 0.35f * std::hypot(footprint.width, footprint.height);
    if (sizeCode == 9) {
        reach *= 0.75f;
    }
    return reach;
}

void hexGridSize(const HexPatternSpec& spec, int32_t& rows, float& scale) {
    rows = 100;
    scale = 0.25f;
    if (spec.subject == HexSubject::Design) {
        // Rows and scale shrink by the same factor, 0.35 for class 2 and 0.75 for class 5, so a
        // smaller hull gets both fewer and smaller cells.
        if (spec.shipClass == 2) {
            scale = 0.0875f;
            rows = 35;
        } else if (spec.shipClass == 5) {
            scale = 0.25f * 0.75f;
            rows = static_cast<int32_t>(100.0f * 0.75f);
        }
    } else {
        scale = 0.55f;
    }
    if (spec.subject == HexSubject::Swarm) {
        // Swarm ships end at 0.55 x 0.1375 = 0.075625 and queens at 0.275, both with 100 rows.
        scale *= 0.1375f;
    } else if (spec.subject == HexSubject::Queen) {
        scale *= 0.5f;
    }
}

// Five rows hold 3, 4, 5, 4 and 3 cells. An even count is lopsided: 100 rows start with 50 cells
// and end with 51, 7500 in all. At scale 0.25, r is 32, rows are 48 apart and cells about 55.4.
std::vector<engine::Point> hexCellPositions(int32_t rows, float scale, engine::Point centre) {
    const double r = 128.0 * static_cast<double>(scale);
    const double dx = std::cos(cellAngle) * r;
    const double dy = std::sin(cellAngle) * r;
    const int32_t half = rows / 2;
    std::vector<engine::Point> cells;
    for (int32_t w = 0; w < rows; ++w) {
        const int32_t count = rows - std::abs(w - half);
        const auto y = static_cast<int32_t>(static_cast<double>(centre.y) + (w - half) * dy * 3.0);
        for (int32_t i = 0; i < count; ++i) {
            // The factor runs from -(count - 1) to count - 1 in steps of 2, which centres the row.
            // Neighbouring rows differ by one cell and so shift by dx, half a cell, which makes
            // the hexagons interlock.
            const auto x = static_cast<int32_t>((2 * i - count + 1) * dx + static_cast<double>(centre.x));
            cells.emplace_back(static_cast<float>(x), static_cast<float>(y));
        }
    }
    return cells;
}

float hexSegmentDistance(engine::Point cell, engine::Point start, engine::Point end) {
    const engine::Point d = start - end;
    // Truncation turns a segment shorter than one pixel into a point, which also keeps the
    // division below from having a zero divisor.
    const auto lengthSquared = static_cast<int64_t>(d.x * d.x + d.y * d.y);
    if (lengthSquared == 0) {
        return distance(cell, end);
    }
    const engine::Point v = cell - end;
    // t runs from 0 at the end to 1 at the start. For start (10, 0), end (0, 0) and cell (4, 3) it
    // is 40 / 100 = 0.4, so the nearest point is (4, 0) and the distance 3.
    const float t = (v.x * d.x + v.y * d.y) / static_cast<float>(lengthSquared);
    if (t < 0.0f) {
        return distance(cell, end);
    }
    if (t > 1.0f) {
        return distance(cell, start);
    }
    return distance(cell, end + d * t);
}

HexCellPlan planHexCells(const HexPatternSpec& spec) {
    HexCellPlan plan;
    hexGridSize(spec, plan.rows, plan.scale);
    const bool strain = spec.subject == HexSubject::Queen || spec.subject == HexSubject::Swarm;
    float shade = 0.15f;
    if (strain) {
        shade = 0.35f;
    } else if (spec.subject == HexSubject::Design && spec.shipClass == 0) {
        shade = 0.25f;
    }
    // Shade and threshold together set the level from which a cell is outlined: about 0.67 for
    // most designs, 0.8 for class 0 and 0.57 for queens. A swarm cell needs the full level of 1.
    float threshold = 0.95f;
    if (spec.subject == HexSubject::Swarm) {
        threshold = 1.0f;
    } else if (spec.subject == HexSubject::Queen) {
        threshold = 0.85f;
    }

    for (const engine::Point& cell : hexCellPositions(plan.rows, plan.scale, spec.centre)) {
        float e = hexNoFeature;
        float falloff = 200.0f;
        featureDistance(spec, cell, e, falloff);
        float level = std::isinf(e) ? 1.0f : std::min(e, falloff) / falloff;
        if (strain) {
            level = std::clamp(level, 0.0f, 1.0f);
            // Smooths the ramp so that it is flat at both ends: 0.25 becomes about 0.10, while 0.5
            // stays 0.5.
            level = level * level * level * (level * (6.0f * level - 15.0f) + 10.0f);
        }
        // Swarm ships have no feature distance, so their level is replaced by a straight ramp from
        // the edge. With centre.x 200 the ramp is 50 pixels long, and a cell 25 from the edge gets
        // 0.5.
        if (spec.subject == HexSubject::Swarm) {
            level = std::min(edgeDistance(spec.edge, cell) / (spec.centre.x * 0.25f), 1.0f);
        }
        const float brightness = 1.0f - shade * (1.0f - level);
        const HexCell placed{static_cast<int32_t>(cell.x), static_cast<int32_t>(cell.y), spec.color};
        // A power line forces a cell into the filled list however bright it is.
        if (brightness >= threshold && !nearPowerLine(spec, cell)) {
            HexCell outlined = placed;
            outlined.color = spec.subject == HexSubject::Queen ? scaledColor(spec.color, 1.0f - 0.05f * level)
                                                               : scaledColor(spec.color, brightness);
            plan.deferred.push_back(outlined);
        } else {
            HexCell filled = placed;
            // Filled cells darken as the level rises, the reverse of brightness: with shade 0.15 a
            // cell at a feature keeps the full colour and one at level 0.6 gets 0.91 of it.
            filled.color = scaledColor(spec.color, 1.0f - shade * level);
            plan.filled.push_back(filled);
        }
        ++plan.cellCount;
    }
    return plan;
}

}  // namespace game
