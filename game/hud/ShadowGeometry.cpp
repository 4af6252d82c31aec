/*
 * Turns a unit's outline and the star's position into the few points and edges its shadow is built
 * from. Outline edges with the light on their left come first; their end points then give the two
 * widest directions on either side of the light-to-object line, and these in turn bound the near
 * end of the shadow's body. The steps must share one light and one object, because the plus and
 * minus sides are defined by the line between them. No state is kept between calls.
 */
#include "game/hud/ShadowGeometry.h"

#include <algorithm>
#include <cmath>

#include "game/battle/BattlePlanet.h"
#include "game/battle/GameObject.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::Point;

namespace {

constexpr float crossingReach = 400.0f;

float cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }
float dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }

// The crossing of segments a0-a1 and b0-b1 when both parameters lie in [0, 1].
bool segmentsCross(Point a0, Point a1, Point b0, Point b1, Point& at) {
    const Point r = a1 - a0;
    const Point s = b1 - b0;
    const float denominator = cross(r, s);
    // Parallel or zero-length segments end here with the output point untouched, so the caller's
    // default stands.
    if (denominator == 0.0f) {
        return false;
    }
    const Point d = b0 - a0;
    // Crossing a0 + r t = b0 + s u with s removes u and leaves t; crossing it with r leaves u.
    const float t = cross(d, s) / denominator;
    const float u = cross(d, r) / denominator;
    if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f) {
        return false;
    }
    at = a0 + r * t;
    return true;
}

}  // namespace

Point unitVector(Point v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > 0.0f ? v * (1.0f / length) : Point();
}

std::vector<ShadowEdge> findSilhouetteEdges(const std::vector<Point>& outline, Point light) {
    std::vector<ShadowEdge> edges;
    const std::size_t n = outline.size();
    if (n < 2) {
        return edges;
    }
    // A counter-clockwise outline has its inside on the left too, so the edges kept are on the far
    // side from the light. For the square (0, 0) to (10, 10) lit from (5, -20), the bottom edge
    // gives -200 and drops out while the other three stay.
    auto facesLight = [&](Point a, Point b) { return cross(b - a, light - a) > 0.0f; };
    for (std::size_t i = 1; i < n; ++i) {
        if (facesLight(outline[i - 1], outline[i])) {
            edges.push_back({outline[i - 1], outline[i]});
        }
    }
    if (facesLight(outline[n - 1], outline[0])) {
        edges.push_back({outline[n - 1], outline[0]});
    }
    return edges;
}

TangentPoints findTangentPoints(const std::vector<ShadowEdge>& edges, Point object, Point light) {
    TangentPoints tangents;
    float minusAngle = 0.0f;
    float plusAngle = 0.0f;
    const Point v = object - light;
    const float vLength = std::sqrt(dot(v, v));
    auto consider = [&](Point e) {
        const Point w = e - light;
        const float lengths = vLength * std::sqrt(dot(w, w));
        // With the light on the object or on this end point there is no angle to measure.
        if (lengths <= 0.0f) {
            return;
        }
        // Rounding must not push the cosine past 1 (no NaN angle).
        const float angle = std::acos(std::clamp(dot(v, w) / lengths, -1.0f, 1.0f));
        if (cross(v, w) > 0.0f) {
            if (angle > minusAngle) {
                minusAngle = angle;
                tangents.minus = e;
            }
        } else if (angle > plusAngle) {
            plusAngle = angle;
            tangents.plus = e;
        }
    };
    for (const ShadowEdge& edge : edges) {
        consider(edge.from);
        consider(edge.to);
    }
    return tangents;
}

NearCorners findNearCorners(const std::vector<Point>& outline, Point light, Point object,
                            const TangentPoints& tangents) {
    NearCorners corners{tangents.plus, tangents.minus};
    if (outline.empty()) {
        return corners;
    }
    Point nearest = outline.front();
    // Squared distances are cut to whole numbers, so near ties go to the earlier outline point.
    auto squared = [&](Point p) { return static_cast<int64_t>(dot(p - light, p - light)); };
    int64_t best = squared(nearest);
    for (const Point& p : outline) {
        const int64_t d = squared(p);
        if (d < best) {
            best = d;
            nearest = p;
        }
    }
    const Point axis = object - light;
    const auto axisSquared = static_cast<int64_t>(dot(axis, axis));
    Point q;
    if (axisSquared != 0) {
        const float t = dot(nearest - light, axis) / static_cast<float>(axisSquared);
        q = t < 0.0f ? light : (t > 1.0f ? object : light + axis * t);
    }
    // With the light at (0, 0), the object at (100, 0) and the nearest point (80, 0), q is (80, 0)
    // and the plus side runs to (80, -400). A plus tangent at (95, -19) then gives the corner (80,
    // -16).
    const Point reach = unitVector(light - object) * crossingReach;
    const Point plusSide(-reach.y, reach.x);
    const Point minusSide(reach.y, -reach.x);
    Point crossing;
    if (segmentsCross(q, q + plusSide, tangents.plus, light, crossing)) {
        corners.plus = crossing;
    }
    if (segmentsCross(q, q + minusSide, tangents.minus, light, crossing)) {
        corners.minus = crossing;
    }
    return corners;
}

float shadowLengthOf(const GameObject& object) {
    switch (object.unitType) {
        case UNIT_ENEMY_QUEEN:
        case UNIT_MOTHER_SHIP:
            return 2048.0f;
        case UNIT_FRIGATE_SHIP:
            return 1536.0f;
        case UNIT_FIGHTER_SHIP:
            return 1024.0f;
        case UNIT_PLANET:
            if (const BattlePlanet* planet = const_cast<GameObject&>(object).asBattlePlanet()) {
                // The size loses its fraction before the tenfold: 153.7 would give 1530.
                return 10.0f * static_cast<float>(static_cast<int>(planet->size));
            }
            return 10.0f * object.radius;
        case UNIT_ASTEROID:
            return 800.0f;
        default:
            return 10000.0f;
    }
}

}  // namespace game
