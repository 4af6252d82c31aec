/*
 * Answers the geometric questions that arise while a hull outline is edited: whether it crosses
 * itself, whether its points keep their distance from other edges, and which edge, point or grid
 * corner lies nearest to a position. The functions hold no state and work on the point lists
 * handed in. Several share one method, projecting a point onto an edge and measuring the distance
 * to the foot.
 */
#include "game/designer/OutlineGeometry.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "game/gui/PolylineGeometry.h"

namespace game {

using engine::Point;

namespace {

float dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }

// The edge a-b pulled in by `amount` at each end; a zero-length edge stays.
void shortenEdge(Point a, Point b, float amount, Point& from, Point& to) {
    const Point d = b - a;
    const float length = std::sqrt(dot(d, d));
    if (length <= 0.0f) {
        from = a;
        to = b;
        return;
    }
    // With amount 1, an edge of length 10 keeps the stretch from 1 to 9.
    const Point step = d * (amount / length);
    from = a + step;
    to = b - step;
}

}  // namespace

bool outlineSelfIntersects(const std::vector<Point>& points) {
    const std::size_t n = points.size();
    if (n < 3) {
        return false;
    }
    // Edge k joins point k to point k + 1; the last one closes the outline.
    std::vector<Point> from(n);
    std::vector<Point> to(n);
    for (std::size_t k = 0; k < n; ++k) {
        // Neighbouring edges share an end point, which could count as a crossing; pulling every
        // end in by 1 unit separates them.
        shortenEdge(points[k], points[(k + 1) % n], 1.0f, from[k], to[k]);
    }
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            Point hit;
            if (segmentCrossesEdge(from[i], to[i], from[j], to[j], hit)) {
                return true;
            }
        }
    }
    return false;
}

bool outlineKeepsClearance(const std::vector<Point>& points) {
    constexpr float clearance = 50.0f;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 1; j < n; ++j) {
            // Skips the two edges that end in point i, whose distance to it is zero. The chain is
            // taken as open, so no edge joins the last point to the first.
            if (j == i || j - 1 == i) {
                continue;
            }
            const Point edge = points[j - 1] - points[j];
            // An edge shorter than 1 unit truncates to 0 and is treated as a single point, which
            // also avoids dividing by zero.
            const float squared = std::trunc(dot(edge, edge));
            Point nearest = points[j];
            if (squared != 0.0f) {
                // t runs from 0 at point j to 1 at point j - 1. For an edge from (0, 0) to (100,
                // 0) and a point at (30, 40), t is 0.3, the foot is (30, 0), and the distance of
                // 40 fails the clearance.
                const float t = dot(points[i] - points[j], edge) / squared;
                if (t > 1.0f) {
                    nearest = points[j - 1];
                } else if (t >= 0.0f) {
                    nearest = points[j] + edge * t;
                }
            }
            if (points[i].distanceTo(nearest) < clearance) {
                return false;
            }
        }
    }
    return true;
}

std::optional<OutlineInsertion> nearestOutlineInsertion(const std::vector<Point>& halfOutline, float axisX,
                                                        Point point) {
    const std::size_t n = halfOutline.size();
    if (n == 0) {
        return std::nullopt;
    }
    OutlineInsertion best;
    float bestDistance = FLT_MAX;
    auto consider = [&](Point a, Point b, std::size_t index) {
        const Point d = b - a;
        const float squaredLength = std::trunc(dot(d, d));
        Point nearest = a;
        if (squaredLength != 0.0f) {
            const float t = std::clamp(dot(point - a, d) / squaredLength, 0.0f, 1.0f);
            nearest = a + d * t;
        }
        const Point gap = point - nearest;
        const float distance = std::sqrt(dot(gap, gap));
        // Strictly less, so on a tie the edge considered first wins.
        if (distance < bestDistance) {
            bestDistance = distance;
            best.index = index;
            best.point = nearest;
        }
    };
    // The half outline meets its mirror image through level edges across the axis, so both ends
    // count as edges too: index 0 inserts before the first point, n after the last.
    consider(Point(axisX, halfOutline[0].y), halfOutline[0], 0);
    for (std::size_t i = 1; i < n; ++i) {
        consider(halfOutline[i - 1], halfOutline[i], i);
    }
    consider(halfOutline[n - 1], Point(axisX, halfOutline[n - 1].y), n);
    return best;
}

std::optional<std::size_t> nearestPointIndex(const std::vector<Point>& points, Point point) {
    std::optional<std::size_t> best;
    float bestDistance = FLT_MAX;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const float distance = points[i].distanceTo(point);
        // The test for an empty best accepts the first point at whatever distance; ties keep the
        // lowest index. No points give an empty result.
        if (!best || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

Point nearestGridCorner(Point grid) {
    const float cx = grid.x - std::fmod(grid.x, 64.0f);
    const float cy = grid.y - std::fmod(grid.y, 64.0f);
    // For (100, 20) the corners have x 64 or 128 and y 0 or 64, and (128, 0) is nearest. On a tie
    // the earlier corner in this list is kept.
    const Point corners[4] = {Point(cx, cy), Point(cx, cy + 64.0f), Point(cx + 64.0f, cy + 64.0f),
                              Point(cx + 64.0f, cy)};
    Point best = corners[0];
    float bestDistance = grid.distanceTo(best);
    for (int k = 1; k < 4; ++k) {
        const float distance = grid.distanceTo(corners[k]);
        if (distance < bestDistance) {
            best = corners[k];
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace game
