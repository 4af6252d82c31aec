/*
 * Builds, mirrors, scales, shifts and measures point outlines in plain arithmetic, and hands
 * offsetting to the clipper and triangulation to the triangulator. Nothing is kept between calls.
 * The functions return new lists and leave the caller's points alone, except shiftPolygonToOrigin,
 * which moves the caller's list in place.
 */
#include "game/gui/PolygonHelpers.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

#include "engine/base/Log.h"
#include "game/gui/PolygonClipping.h"
#include "game/gui/Triangulation.h"

namespace game {

using engine::Point;

namespace {

constexpr float degreesToRadians = 0.01745329f;

// Larger offsets are refused so a round join cannot ask for millions of arc
// points.
constexpr double offsetRange = 1.0e9;

// `point` turned about `centre` by `radians`, counter-clockwise (y up).
Point rotateAround(Point point, Point centre, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float dx = point.x - centre.x;
    const float dy = point.y - centre.y;
    return {centre.x + dx * c - dy * s, centre.y + dx * s + dy * c};
}

// Eleven points from `start` clockwise about `centre`, 9 degrees apart.
void appendQuarterArc(std::vector<Point>& out, Point start, Point centre, Point origin) {
    // Both ends are included, from 0 to -90 degrees. The origin is added after the turn, so start
    // and centre are given relative to the shape.
    for (int k = 0; k <= 10; ++k) {
        const Point p = rotateAround(start, centre, static_cast<float>(k * -9) * degreesToRadians);
        out.push_back(p + origin);
    }
}

bool withinOffsetRange(double value) {
    return std::isfinite(value) && std::fabs(value) <= offsetRange;
}

}  // namespace

// Appends the mirror image in reverse order, so the outline runs on from its last point: (0, 0),
// (4, 0), (10, 6) with axis -1 gains (16, 0) and (20, 0). An axis of -1 stands for the largest x,
// cut to a whole number and at least 0; 10.7 gives axis 10.
std::vector<Point> mirrorAndFlip(std::vector<Point> points, float axis) {
    double maxX = 0.0;
    for (const Point& p : points) {
        if (p.x > maxX) {
            maxX = std::trunc(static_cast<double>(p.x));
        }
    }
    const float mirrorAxis = axis == -1.0f ? static_cast<float>(maxX) : axis;

    std::vector<Point> mirrored;
    mirrored.reserve(points.size());
    for (auto it = points.rbegin(); it != points.rend(); ++it) {
        mirrored.push_back({mirrorAxis - it->x + mirrorAxis, it->y});
    }
    if (points.empty()) {
        return points;
    }
    // Copied rather than referenced, because the push_back below may move the list's storage.
    // Mirrored points within 0.1 of it are dropped, so a last point on the axis does not appear
    // twice.
    const Point last = points.back();
    for (const Point& p : mirrored) {
        const Point offset = p - last;
        if (std::sqrt(offset.x * offset.x + offset.y * offset.y) >= 0.1f) {
            points.push_back(p);
        }
    }
    return points;
}

// Each point is compared with those kept, not with those dropped, and the first of a group stays.
// At equal y, x values 0, 0.6 and 1.2 leave 0 and 1.2.
std::vector<Point> removeDuplicatePoints(std::vector<Point> points) {
    std::vector<Point> kept;
    kept.reserve(points.size());
    for (const Point& p : points) {
        const bool nearKept = std::any_of(kept.begin(), kept.end(), [&](const Point& k) {
            return std::fabs(k.x - p.x) < 1.0f && std::fabs(k.y - p.y) < 1.0f;
        });
        if (!nearKept) {
            kept.push_back(p);
        }
    }
    return kept;
}

std::vector<Point> scalePolygon(const Point* points, int count, float scale, Point pivot) {
    std::vector<Point> result;
    if (count <= 0) {
        return result;
    }
    result.reserve(static_cast<std::size_t>(count));
    // Starting from 0 means the result is shifted only when scaling pushed a point below zero.
    // About pivot 5, the values 0 and 10 scaled by 2 become -5 and 15, then 0 and 20; scaled by
    // 0.5 they stay at 2.5 and 7.5.
    float minX = 0.0f;
    float minY = 0.0f;
    for (int i = 0; i < count; ++i) {
        const Point p = (points[i] - pivot) * scale + pivot;
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        result.push_back(p);
    }
    for (Point& p : result) {
        p = p - Point{minX, minY};
    }
    return result;
}

// Returns the corner it subtracted, so adding that to each point restores the old place. Pass at
// least one point: an empty list returns the FLT_MAX start value.
Point shiftPolygonToOrigin(std::vector<Point>& points) {
    Point minimum{FLT_MAX, FLT_MAX};
    for (const Point& p : points) {
        minimum.x = std::min(minimum.x, p.x);
        minimum.y = std::min(minimum.y, p.y);
    }
    for (Point& p : points) {
        p = p - minimum;
    }
    return minimum;
}

Point polygonMinCorner(const Point* points, int count) {
    if (count <= 0) {
        return {0.0f, 0.0f};
    }
    Point minimum{FLT_MAX, FLT_MAX};
    for (int i = 0; i < count; ++i) {
        minimum.x = std::min(minimum.x, points[i].x);
        minimum.y = std::min(minimum.y, points[i].y);
    }
    return minimum;
}

Point polygonMaxCorner(const std::vector<Point>& points) {
    // Starting from 0 keeps both results from going negative: an outline wholly below zero gives
    // (0, 0).
    Point maximum{0.0f, 0.0f};
    for (const Point& p : points) {
        maximum.x = std::max(maximum.x, p.x);
        maximum.y = std::max(maximum.y, p.y);
    }
    return maximum;
}

std::vector<DoubleTriangle> triangulateOutline(std::vector<Point> points) {
    const std::vector<Triangle> triangles = triangulatePolygon(points);
    std::vector<DoubleTriangle> result;
    result.reserve(triangles.size());
    for (const Triangle& triangle : triangles) {
        DoubleTriangle wide;
        for (std::size_t i = 0; i < 3; ++i) {
            wide[i] = {triangle[i].x, triangle[i].y};
        }
        result.push_back(wide);
    }
    return result;
}

// Four arcs of 11 points make the 44 reserved. They run clockwise from (r, 0), and the straight
// sides come from joining one arc's end to the next one's start. The arcs do not overlap while the
// radius is at most half the shorter side.
std::vector<Point> makeRoundedRectPolygon(int width, int height, int radius, Point origin) {
    auto point = [](int x, int y) { return Point{static_cast<float>(x), static_cast<float>(y)}; };
    const int w = width;
    const int h = height;
    const int r = radius;
    std::vector<Point> result;
    result.reserve(44);
    appendQuarterArc(result, point(r, 0), point(r, r), origin);
    appendQuarterArc(result, point(0, h - r), point(r, h - r), origin);
    appendQuarterArc(result, point(w - r, h), point(w - r, h - r), origin);
    appendQuarterArc(result, point(w, r), point(w - r, r), origin);
    return result;
}

// Clockwise from the bottom left for positive sizes, the same direction as the rounded rectangle.
std::vector<Point> makeRectPolygonAt(Point origin, float width, float height) {
    return {{origin.x, origin.y},
            {origin.x, origin.y + height},
            {origin.x + width, origin.y + height},
            {origin.x + width, origin.y}};
}

std::vector<Point> offsetPolygon(const Point* points, int count, float distance, bool roundJoins) {
    if (count <= 0) {
        return {};
    }
    if (!withinOffsetRange(distance)) {
        engine::logMessage("OFFSET POLYGON: DISTANCE %g OUT OF RANGE",
                           static_cast<double>(distance));
        return {};
    }
    // Scale 1 cuts each coordinate to a whole unit before offsetting, so 10.7 is handled as 10.
    std::vector<PointList> outlines = offsetClosedPolygon(
        points, count, static_cast<double>(distance),
        roundJoins ? OffsetJoin::Round : OffsetJoin::Square, 1.0, "OFFSET POLYGON");
    if (outlines.empty()) {
        return {};
    }
    // Only the first outline is returned, even when shrinking splits the shape. The explicit move
    // avoids a copy, since front() is a reference into the list.
    return std::move(outlines.front());
}

}  // namespace game
