/*
 * Grows random circuit lines inside a part's outline and renders them as glowing sprites.
 * generateCircuits picks directions and a target for each, buildCircuitPath walks towards that
 * target, and renderCircuitPattern draws the walks, trims their ends and adds dots.
 * renderGroupedLines skips the walking and draws ready-made lines; both renderers finish in
 * withGlow. All randomness comes from the one generator passed in, so adding, removing or
 * reordering a draw changes everything generated after it from the same seed.
 */
#include "game/graphics/CircuitPattern.h"

#include <GL/glew.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DrawNode.h"
#include "game/graphics/TextureTools.h"
#include "game/gui/PolygonCentroid.h"
#include "game/gui/PolylineGeometry.h"
#include "game/shell/UnitType.h"

namespace game {

namespace {

constexpr float radiansPerDegree = 0.0174532924f;
constexpr float quarterPi = 0.785398163f;
const engine::RgbaColorF white{1.0f, 1.0f, 1.0f, 1.0f};

float distance(engine::Point a, engine::Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A zero vector stays zero instead of dividing by zero. buildCircuitPath meets this when start and
// end coincide.
engine::Point unit(engine::Point v) {
    const float length = std::hypot(v.x, v.y);
    return length > 0.0f ? engine::Point(v.x / length, v.y / length) : engine::Point(0.0f, 0.0f);
}

engine::Point rotated(engine::Point v, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Both values start at 0, so negative coordinates never count. That suits canvas sizes, which are
// measured from the origin.
void largestCoordinates(const std::vector<engine::Point>& points, float& maxX, float& maxY) {
    maxX = 0.0f;
    maxY = 0.0f;
    for (const engine::Point& p : points) {
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
}

// The crossing of the segment with the outline, or `fallback`.
engine::Point outlineCrossing(const std::vector<engine::Point>& outline, engine::Point from, engine::Point to,
                              engine::Point fallback) {
    // The result of the intersection call is not checked: hit already holds the fallback, which
    // stands when no crossing is written over it.
    engine::Point hit = fallback;
    intersectSegmentWithPolyline(outline.data(), static_cast<int>(outline.size()), 0.0f, hit, false, from, to);
    return hit;
}

// These kinds still get their walks generated; only the visible width and the dots are suppressed.
bool drawsNoTrace(int32_t unitType) {
    return unitType == UNIT_SHIP_PART_REACTOR || unitType == UNIT_SHIP_PART_SHIELD_GENERATOR;
}

engine::DrawNode* antialiasedNode() {
    engine::DrawNode* node = engine::DrawNode::create();
    if (node != nullptr) {
        node->setPosition(engine::Point(0.0f, 0.0f));
        node->installAntialiasProgram();
    }
    return node;
}

// The lines drawn on a canvas, blurred, and the blur laid under them on a
// second canvas; returns that canvas's sprite, retained.
engine::Sprite* withGlow(engine::DrawNode* node, int width, int height, float strength) {
    engine::RenderTexture* canvas = makeCanvas(width, height);
    engine::RenderTexture* result = makeCanvas(width, height);
    // Also covers a node that antialiasedNode could not create, so the renderers can pass theirs
    // on without a check of their own.
    if (canvas == nullptr || result == nullptr || node == nullptr) {
        return nullptr;
    }
    captureNodes(canvas, {node}, true);
    engine::Sprite* lines = engine::Sprite::createFromTexture(canvas->getTexture());
    if (lines == nullptr) {
        return nullptr;
    }
    engine::Sprite* blurred = renderBlurredSprite(lines, 20, strength, 6.0f);
    if (blurred != nullptr) {
        blurred->setAnchorPoint(engine::Point(0.5f, 0.5f));
        blurred->setPosition(engine::Point(static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f));
        blurred->setVerticalFlip(true);
    }
    lines->setAnchorPoint(engine::Point(0.0f, 0.0f));
    lines->setPosition(engine::Point(0.0f, 0.0f));
    lines->setBlendFunc(engine::blendPremultiplied);
    // The blur comes first in the list and the sharp lines second, so the lines lie over their own
    // glow.
    captureNodes(result, {blurred, lines}, true);
    if (blurred != nullptr) {
        // The blurred sprite arrives with a reference owned here. It is given up only after the
        // capture has drawn it.
        blurred->release();
    }
    engine::Sprite* sprite = engine::Sprite::createFromTexture(result->getTexture());
    if (sprite != nullptr) {
        sprite->setBlendFunc(engine::blendPremultiplied);
        // The extra reference keeps the sprite alive past the autorelease of its create; the
        // caller must release it.
        sprite->retain();
    }
    return sprite;
}

}  // namespace

// Sizes are compared exactly, which works for whole pixel sizes. A size between 128 and 256 other
// than 200 gets no angle unless the part is a reactor. Entries add up: a reactor of 512 can choose
// 22.5 or 45, while one of 256 holds 45 twice.
std::vector<float> circuitStepAngles(float size, int32_t unitType) {
    std::vector<float> angles;
    if (size < 128.0f) {
        angles.push_back(90.0f);
    } else if (size == 128.0f) {
        angles.push_back(60.0f);
    } else if (size == 256.0f) {
        angles.push_back(45.0f);
    } else if (size > 256.0f) {
        angles.push_back(22.5f);
    }
    if (unitType == UNIT_SHIP_PART_REACTOR) {
        angles.push_back(45.0f);
    }
    if (size == 200.0f) {
        angles.push_back(45.0f);
    }
    return angles;
}

std::vector<LineRecord> generateCircuits(const CircuitSource& part, engine::RandomGenerator& random) {
    std::vector<LineRecord> lines;
    const std::vector<float> steps = circuitStepAngles(part.size, part.unitType);
    if (steps.empty()) {
        engine::logMessage("NO CIRCUIT STEP ANGLE FOR PART SIZE: %f", static_cast<double>(part.size));
        return lines;
    }
    const engine::Point centre = polygonCentroid(part.shape.data(), static_cast<int>(part.shape.size()));
    float maxX = 0.0f;
    float maxY = 0.0f;
    largestCoordinates(part.shape, maxX, maxY);

    // One draw is spent here even when there is a single angle to choose from.
    const float step = steps[static_cast<std::size_t>(random.next()) % steps.size()];
    std::vector<float> angles;
    // A step of 90 gives 4 directions, 60 gives 6, 45 gives 8 and 22.5 gives 16. The bound keeps
    // 360 out, which would repeat direction 0.
    for (float a = 0.0f; static_cast<int>(a) < 360; a += step) {
        angles.push_back(a);
    }
    // Fisher-Yates over the game generator, as the classic random shuffle.
    for (std::size_t i = 1; i < angles.size(); ++i) {
        std::swap(angles[i], angles[static_cast<std::size_t>(random.next()) % (i + 1)]);
    }
    std::size_t count = angles.size();
    if (part.size > 256.0f) {
        // Drops 0 to 3 directions from the end of the list, so 16 become 13 to 16. Because the
        // list was shuffled first, the gaps fall at random places around the part.
        count -= std::min(count, static_cast<std::size_t>(random.next() % 4));
    }
    for (std::size_t i = 0; i < count; ++i) {
        const engine::Point direction = rotated(engine::Point(1.0f, 0.0f), angles[i] * radiansPerDegree);
        // The target lies at most half of maxX from the centroid. If the outline is crossed
        // sooner, the crossing becomes the target, so thin parts get shorter walks.
        const engine::Point far = centre + direction * (maxX * 0.5f);
        const engine::Point end = outlineCrossing(part.shape, centre, far, far);
        LineRecord line = buildCircuitPath(part, centre, end, maxX, maxY, random);
        line.color = white;
        // An empty line is a walk that buildCircuitPath rejected as too long; it is left out and
        // not retried.
        if (!line.points.empty()) {
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

LineRecord buildCircuitPath(const CircuitSource& part, engine::Point start, engine::Point end, float maxX,
                            float /*maxY*/, engine::RandomGenerator& random) {
    // A draw of 32767 adds 1.5 here, for a width of 3. The draw happens before the size is looked
    // at, so sizes 64 and 128 use one although their width is fixed, and 256 uses a second one,
    // where 32767 adds 0.5.
    float width = 1.5f + static_cast<float>(random.next()) / 21844.666f;
    if (part.size == 64.0f || part.size == 128.0f) {
        width = 1.5f;
    } else if (part.size == 256.0f) {
        width = 1.5f + static_cast<float>(random.next()) / 65534.0f;
    }
    // A step is a twentieth of maxX: 10 pixels when maxX is 200. Large reactors take half steps,
    // which makes their traces finer.
    float stepLength = maxX * 0.05f;
    if (part.unitType == UNIT_SHIP_PART_REACTOR && part.size > 256.0f) {
        stepLength *= 0.5f;
    }
    const engine::Point toEnd = unit(end - start);
    // Rounds the direction up to a multiple of 45 degrees: 30 becomes 45, and -30 becomes 0. The
    // true direction therefore lies between the first two candidates, and the walk can approach
    // the target by alternating them.
    const float heading = std::ceil(atan2Float(toEnd.y, toEnd.x) / quarterPi) * quarterPi;
    engine::Point ahead(std::cos(heading), std::sin(heading));
    if (part.unitType == UNIT_SHIP_PART_ENGINE) {
        // Engine traces run towards smaller y whatever their target is. They may move away from it
        // and end by leaving the shape instead.
        ahead = engine::Point(0.0f, -1.0f);
    }
    const std::array<engine::Point, 3> candidates = {rotated(ahead, -quarterPi), ahead, rotated(ahead, quarterPi)};

    LineRecord line;
    line.points.push_back(start);
    line.widths.push_back(width);
    engine::Point p = start;
    int previous = -1;
    int beforePrevious = -1;
    const int shapeCount = static_cast<int>(part.shape.size());
    // The walk ends once it is less than a step from the target, since another step could only
    // jump around it.
    for (int steps = 0; distance(p, end) >= stepLength && steps < circuitStepLimit;) {
        ++steps;
        // Tests the point reached by the previous step, so a point outside the shape is already in
        // the line when the walk stops.
        if (!isPointInPolygon(part.shape.data(), shapeCount, p.x, p.y)) {
            engine::logMessage("CIRCUIT OUTSIDE PART SHAPE");
            break;
        }
        int chosen = -1;
        float chosenDistance = 0.0f;
        // Greedy choice: of the allowed directions, the one whose next point is nearest the target
        // wins, and a tie keeps the lower index. Something is always allowed. After 1, 1 the
        // choice is 0 or 2; after 0, 0 only 1 remains, because 2 would be a right angle.
        for (int i = 0; i < 3; ++i) {
            if (i == previous && i == beforePrevious) {
                continue;  // no third step the same way
            }
            if (previous >= 0 && std::abs(i - previous) > 1) {
                continue;  // no right-angle turn
            }
            const float d = distance(p + candidates[static_cast<std::size_t>(i)] * stepLength, end);
            if (chosen < 0 || d < chosenDistance) {
                chosen = i;
                chosenDistance = d;
            }
        }
        if (chosen < 0) {
            break;
        }
        const engine::Point direction = candidates[static_cast<std::size_t>(chosen)];
        engine::logMessage("PREV_SEG_DIR %f %f", static_cast<double>(direction.x), static_cast<double>(direction.y));
        beforePrevious = previous;
        previous = chosen;
        p = p + direction * stepLength;
        line.points.push_back(p);
        line.widths.push_back(width);
    }

    if (line.points.size() >= 2) {
        const engine::Point last = line.points.back();
        const engine::Point secondLast = line.points[line.points.size() - 2];
        const engine::Point lastDirection = unit(last - secondLast);
        engine::logMessage("LAST_SEG_DISTANCE: %f", static_cast<double>(distance(last, secondLast)));
        // Carries the last step straight on for 1000 pixels, far enough to pass the outline of the
        // listed part sizes, and ends the line where it crosses. The target is used when nothing
        // is crossed.
        line.points.push_back(outlineCrossing(part.shape, last, last + lastDirection * 1000.0f, end));
    } else {
        // A walk that never stepped has no direction to carry on in.
        line.points.push_back(end);
    }
    // Start and closing point count too, so 48 steps give 50 points and are kept, while 49 steps
    // are thrown away. Walks that circle their target are removed this way.
    if (line.points.size() > 50) {
        line.points.clear();
        line.widths.clear();
    }
    line.closed = false;
    return line;
}

engine::Sprite* renderCircuitPattern(const CircuitSource& part, engine::RandomGenerator& random) {
    engine::DrawNode* node = antialiasedNode();
    if (part.unitType == UNIT_SHIP_PART_SHIELD_GENERATOR) {
        engine::logMessage("CREATIONG ENGINE CIRCUIT PATTERN");
    }
    std::vector<LineRecord> lines = generateCircuits(part, random);
    const bool noTrace = drawsNoTrace(part.unitType);
    // Parts of 64 or less draw no segments, but their circuits were generated above, so the
    // generator advances for them as well.
    if (!lines.empty() && part.size > 64.0f && node != nullptr) {
        for (LineRecord& line : lines) {
            const std::size_t n = line.points.size();
            // Stops two points before the end, leaving out the last step and the run to the
            // outline. With 6 points, the segments 0-1, 1-2 and 2-3 are drawn.
            for (std::size_t i = 1; i + 3 <= n; ++i) {
                const float halfWidth = noTrace || i - 1 >= line.widths.size() ? 0.0f : line.widths[i - 1];
                const engine::Point& from = line.points[i - 1];
                const engine::Point& to = line.points[i];
                engine::logMessage("RENDER_CIRCUIT_SEGMENT P X:%f Y:%f  P1 X:%f Y:%f  WIDTH: %f",
                                   static_cast<double>(from.x), static_cast<double>(from.y), static_cast<double>(to.x),
                                   static_cast<double>(to.y), static_cast<double>(halfWidth));
                node->appendSegment(from, to, halfWidth, line.color);
            }
            // Drops the two undrawn points, so that the dots below fall only on visible corners.
            // Of 6 points, 0 to 3 remain.
            line.points.resize(n >= 2 ? n - 2 : 0);
        }
    }
    float maxX = 0.0f;
    float maxY = 0.0f;
    largestCoordinates(part.shape, maxX, maxY);
    if (part.size > 128.0f && node != nullptr) {
        for (const LineRecord& line : lines) {
            bool placed = false;
            const float radius = line.widths.empty() ? 0.0f : 2.0f * line.widths[0];
            for (std::size_t k = 0; k < line.points.size(); ++k) {
                bool dot = true;
                if (k + 1 < line.points.size()) {
                    // No two neighbouring points both get a dot, except that the last point gets
                    // one regardless. Right after a dot the test short-circuits without a draw.
                    // For kinds without traces placed stays false, so every point but the last
                    // costs a draw.
                    if (placed || static_cast<float>(random.next()) / 32767.0f > 0.5f) {
                        placed = false;
                        dot = false;
                    }
                }
                if (dot && !noTrace) {
                    node->appendDot(line.points[k], radius, line.color);
                    placed = true;
                }
            }
        }
    }
    // The shape is already shifted by 25, so a width of maxX + 50 leaves room for the glow on the
    // right.
    return withGlow(node, static_cast<int>(maxX + 50.0f), static_cast<int>(maxY + 25.0f), 1.0f);
}

engine::Sprite* renderGroupedLines(const CircuitSource& part, float width, float height) {
    engine::DrawNode* node = antialiasedNode();
    float base = 1.5f;
    // Holds pointers into the part's own groups to avoid copying them. Other unit types leave it
    // empty and get a blank canvas.
    std::vector<const std::vector<LineRecord>*> groups;
    if (part.unitType == UNIT_SHIP_PART_ENGINE) {
        base = 0.0f;
        for (const std::vector<LineRecord>& group : part.engineLineGroups) {
            groups.push_back(&group);
        }
    } else if ((part.unitType == UNIT_SHIP_PART_TURRET_BASIC || part.unitType == UNIT_SHIP_PART_TURRET_MISSILE ||
                part.unitType == UNIT_SHIP_PART_TURRET_LASER) &&
               !part.turretStripeGroups.empty()) {
        groups.push_back(&part.turretStripeGroups.front());
    }
    if (node != nullptr) {
        for (std::size_t k = 0; k < groups.size(); ++k) {
            // Each further group would be half a unit thinner, but never below 0. The turret's
            // single group keeps 1.5, and the engine's base of 0 holds all of its groups at 0.
            const float halfWidth = std::max(base - 0.5f * static_cast<float>(k), 0.0f);
            for (const LineRecord& line : *groups[k]) {
                for (std::size_t i = 1; i < line.points.size(); ++i) {
                    node->appendSegment(line.points[i], line.points[i - 1], halfWidth, white);
                }
            }
        }
    }
    const float strength = part.unitType == UNIT_SHIP_PART_ENGINE ? 1.0f : 0.5f;
    return withGlow(node, static_cast<int>(width), static_cast<int>(height), strength);
}

}  // namespace game
