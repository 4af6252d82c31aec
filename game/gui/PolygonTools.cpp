/*
 * Moves, turns and mirrors point lists in place, and builds new outlines by handing lists to the
 * polygon clipper. The closed-polygon operations pass their result through firstOutline, so they
 * yield one outline or an empty list. assembleTwoRows chains translatePoints, mirrorPoints and
 * unitePolygons, while cutOutlineStripes clips the outline as an open line and returns line
 * records instead. The only state touched is the random generator handed to cutOutlineStripes,
 * which advances by three draws.
 */
#include "game/gui/PolygonTools.h"

#include <algorithm>
#include <cfloat>

#include "engine/base/Log.h"
#include "game/gui/PolygonCentroid.h"
#include "game/gui/PolygonClipping.h"
#include "game/gui/PolygonHelpers.h"

namespace game {

using engine::Point;

namespace {

// Takes the list by value so that the first outline can be moved out rather than copied.
std::vector<Point> firstOutline(std::vector<PointList> outlines) {
    if (outlines.empty()) {
        return {};
    }
    return std::move(outlines.front());
}

LineRecord lineOf(std::vector<Point> points, bool closed) {
    LineRecord record;
    record.points = std::move(points);
    record.closed = closed;
    return record;
}

}  // namespace

void translatePoints(std::vector<Point>& polygon, float dx, float dy) {
    for (Point& p : polygon) {
        p.x += dx;
        p.y += dy;
    }
}

void rotatePoints(std::vector<Point>& polygon, float degrees, Point pivot) {
    const float radians = degrees * 0.0174532924f;
    for (Point& p : polygon) {
        Point turned;
        p.rotateAroundPivot(radians, turned, pivot);
        p = turned;
    }
}

void mirrorPoints(std::vector<Point>& polygon, bool mirrorX, bool mirrorY) {
    if (mirrorX) {
        // The axis is never below 0, so x 2..10 mirrors about 10 to 10..18, but a list lying
        // wholly at negative x mirrors about 0.
        const float axis = polygonMaxCorner(polygon).x;
        for (Point& p : polygon) {
            p.x = 2.0f * axis - p.x;
        }
    }
    if (mirrorY) {
        float axis = FLT_MAX;
        for (const Point& p : polygon) {
            axis = std::min(axis, p.y);
        }
        for (Point& p : polygon) {
            p.y = 2.0f * axis - p.y;
        }
    }
    // One mirroring turns clockwise into counter-clockwise, and walking the list backwards undoes
    // that; two mirrorings cancel out by themselves.
    if (mirrorX != mirrorY) {
        std::reverse(polygon.begin(), polygon.end());
    }
}

std::vector<Point> unitePolygons(const std::vector<std::vector<Point>>& polygons, bool keepPosition, float factor) {
    if (polygons.empty()) {
        return {};
    }
    const std::vector<PointList> subject(polygons.begin(), polygons.begin() + 1);
    const std::vector<PointList> clips(polygons.begin() + 1, polygons.end());
    std::vector<Point> outline =
        firstOutline(clipClosedPolygons(subject, clips, ClipOperation::Union, 1.0, "UNITE POLYGONS"));
    if (keepPosition || outline.empty()) {
        return outline;
    }
    shiftPolygonToOrigin(outline);
    const int count = static_cast<int>(outline.size());
    outline = scalePolygon(outline.data(), count, factor, polygonCentroid(outline.data(), count));
    // Scaling about the centroid moves the minimum corner away from the origin: a square 0..10 at
    // factor 0.5 shrinks to 2.5..7.5, and this shift brings it to 0..5.
    shiftPolygonToOrigin(outline);
    return outline;
}

std::vector<Point> assembleTwoRows(const std::vector<Point>& top, const std::vector<Point>& bottom, float factor,
                                   const TwoRowPlacement& placement) {
    std::vector<Point> topLeft = top;
    translatePoints(topLeft, placement.left, placement.top);
    std::vector<Point> topRight = top;
    translatePoints(topRight, placement.right, placement.top);
    // Mirroring must follow the move, because the axis is the largest x of the piece where it now
    // lies. With the default placement a half 40 wide covers 514..554 on the left; its copy is
    // placed at 510..550 and mirrors to 550..590. The shared 4 units let the union fuse both
    // halves into one outline, the only one kept.
    mirrorPoints(topRight, true, false);
    std::vector<Point> bottomLeft = bottom;
    translatePoints(bottomLeft, placement.left, placement.bottom);
    std::vector<Point> bottomRight = bottom;
    translatePoints(bottomRight, placement.right, placement.bottom);
    mirrorPoints(bottomRight, true, false);
    return unitePolygons({topLeft, topRight, bottomLeft, bottomRight}, false, factor);
}

std::vector<Point> subtractPolygons(const std::vector<Point>& a, const std::vector<Point>& b,
                                    const std::vector<Point>& c) {
    return firstOutline(clipClosedPolygons({a}, {b, c}, ClipOperation::Difference, 1.0, "SUBTRACT POLYGONS"));
}

std::vector<LineRecord> cutOutlineStripes(const std::vector<Point>& polygon, engine::RandomGenerator& random) {
    const Point largest = polygonMaxCorner(polygon);
    const Point centre = polygonCentroid(polygon.data(), static_cast<int>(polygon.size()));
    // The bar is sized from the largest coordinates, measured from 0 and not from the polygon's
    // own minimum: a largest corner of (100, 60) gives a bar 20 wide and 240 long.
    const float halfWidth = 0.1f * largest.x;
    const float halfLength = 2.0f * largest.y;
    const std::vector<Point> bar = {{centre.x - halfWidth, centre.y - halfLength},
                                    {centre.x - halfWidth, centre.y + halfLength},
                                    {centre.x + halfWidth, centre.y + halfLength},
                                    {centre.x + halfWidth, centre.y - halfLength}};

    float angles[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (int i = 1; i < 4; ++i) {
        // Maps a draw of 0..32767 to 0..180 degrees, so 16384 gives about 90. Entry 0 stays at 0
        // for the upright bar.
        angles[i] = static_cast<float>(random.next()) / (32767.0f / 180.0f);
        if (i == 1) {
            engine::logMessage("CLIPPER ANGLE: %f", static_cast<double>(angles[i]));
        }
    }
    std::vector<PointList> bars;
    for (float angle : angles) {
        PointList turned;
        for (const Point& corner : bar) {
            Point out;
            corner.rotateAroundPivot(angle * 0.0174532924f, out, centre);
            turned.push_back(out);
        }
        bars.push_back(std::move(turned));
    }

    std::vector<LineRecord> stripes;
    for (PointList& piece :
         clipOpenPolylines({polygon}, bars, ClipOperation::Difference, 1.0, "CUT OUTLINE STRIPES")) {
        // A single point right of the centre drops the whole piece; the mirroring below supplies
        // the right side, so both halves match.
        const bool rightOfCentre =
            std::any_of(piece.begin(), piece.end(), [&](const Point& p) { return p.x > centre.x; });
        if (rightOfCentre) {
            continue;
        }
        const int count = static_cast<int>(piece.size());
        engine::logMessage("NUM OF POINTS BEFORE SIMPLIFICATION: %d AFTER: %d", count, count);
        stripes.push_back(lineOf(std::move(piece), false));
    }
    // The count is fixed before the loop because the loop appends to the same list: three kept
    // pieces sit at 0..2 and their mirror images at 3..5. Each record is copied first, since
    // appending can move the list's storage.
    const std::size_t kept = stripes.size();
    for (std::size_t i = 0; i < kept; ++i) {
        LineRecord mirrored = stripes[i];
        for (Point& p : mirrored.points) {
            p.x = 2.0f * centre.x - p.x;
        }
        stripes.push_back(std::move(mirrored));
    }
    return stripes;
}

std::vector<LineRecord> wrapOutlineAsLine(const std::vector<Point>& polygon) {
    return {lineOf(polygon, true)};
}

std::vector<Point> offsetPolygonInward(const Point* points, int count, int margin, int distance) {
    constexpr double precision = 10000.0;
    std::vector<Point> inset = firstOutline(offsetClosedPolygon(points, count, -static_cast<double>(distance),
                                                                OffsetJoin::Square, precision, "OFFSET POLYGON INWARD"));
    // The margin is converted before halving, so an odd margin keeps its half: 5 shifts by 2.5.
    const float shift = static_cast<float>(margin) * 0.5f;
    translatePoints(inset, shift, shift);
    return inset;
}

}  // namespace game
