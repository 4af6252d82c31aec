#include "game/graphics/MountPoints.h"

#include <cmath>

#include "engine/base/Log.h"
#include "game/battle/EnemyStrain.h"
#include "game/gui/PolygonCentroid.h"
#include "game/gui/PolygonTools.h"
#include "game/gui/PolylineGeometry.h"

namespace game {

using engine::Point;

namespace {

constexpr Point spriteMargin{50.0f, 50.0f};
// The search frame: a copy of the outline moved by this much is crossed by an
// upright segment from y = 0 to y = 2 * searchShift.
constexpr float searchShift = 1024.0f;

// The walk of a door into the hull: its step, and the most steps taken (a
// walk far beyond any hull the balance makes).
constexpr float doorStep = 10.0f;
constexpr int doorStepLimit = 5000;

int countOf(const std::vector<Point>& points) { return static_cast<int>(points.size()); }

// The crossing of start-end with the closed outline nearest `start`, or (0, 0).
Point nearestCrossing(const std::vector<Point>& outline, Point start, Point end) {
    Point hit{0.0f, 0.0f};
    intersectSegmentWithPolyline(outline.data(), countOf(outline), 0.0f, hit, true, start, end);
    return hit;
}

// The first crossing in edge order, or (0, 0).
Point firstCrossing(const std::vector<Point>& outline, Point start, Point end) {
    Point hit{0.0f, 0.0f};
    intersectSegmentWithPolyline(outline.data(), countOf(outline), 0.0f, hit, false, start, end);
    return hit;
}

std::vector<Point> inSearchFrame(std::vector<Point> outline) {
    translatePoints(outline, searchShift, searchShift);
    return outline;
}

StrainPart placementAt(int32_t partId, Point position) {
    StrainPart part;
    part.partId = partId;
    part.x = position.x;
    part.y = position.y;
    return part;
}

}  // namespace

std::vector<Point> reactorPoints(const std::vector<Point>& outline) {
    return {polygonCentroid(outline.data(), countOf(outline)) + spriteMargin};
}

std::vector<Point> enginePoints(const std::vector<Point>& outline) {
    const std::vector<Point> moved = inSearchFrame(outline);
    const Point c = polygonCentroid(moved.data(), countOf(moved));
    const Point hit = nearestCrossing(moved, {c.x, 0.0f}, {c.x, 2.0f * searchShift});
    return {hit - Point(searchShift, searchShift) + spriteMargin};
}

std::vector<Point> doorPoints(const std::vector<Point>& outline, const EnemyStrain& queenStrain) {
    const Point c = polygonCentroid(outline.data(), countOf(outline));
    std::vector<Point> directions = {{0.0f, -1.0f}};
    const int children = queenStrain.childStrainCount;
    if (children == 2 || children == 3) {
        directions.insert(directions.end(), {{-1.0f, 0.0f}, {1.0f, 0.0f}});
    } else if (children == 4) {
        directions.insert(directions.end(), {{-1.0f, 0.5f}, {1.0f, 0.5f}, {-1.0f, -0.5f}, {1.0f, -0.5f}});
    }
    std::vector<Point> doors;
    for (std::size_t i = 0; i < directions.size(); ++i) {
        const Point d = directions[i];
        Point p = firstCrossing(outline, c, c + d * (3.0f * c.x));
        const float margin = i == 0 ? 450.0f : 225.0f;
        Point nearest;
        // Steps back toward the centroid until the door is far enough inside,
        // at most doorStepLimit steps: a hull too large for that keeps the
        // door where the walk stopped (a non-finite distance ends it at once).
        int steps = 0;
        while (steps < doorStepLimit &&
               nearestPointOnPolyline(outline.data(), countOf(outline), false, p, nearest) < margin) {
            p = p - d * doorStep;
            ++steps;
        }
        if (steps == doorStepLimit) {
            engine::logMessage("QUEEN DOOR %d: NO ROOM FOUND WITHIN %d STEPS; THE DOOR STAYS WHERE THE WALK ENDED",
                               static_cast<int>(i), doorStepLimit);
        }
        doors.push_back(p + spriteMargin);
    }
    return doors;
}

Point centreLineMountPoint(const std::vector<Point>& outline) {
    const std::vector<Point> moved = inSearchFrame(outline);
    const Point c = polygonCentroid(moved.data(), countOf(moved));
    const Point low = nearestCrossing(moved, {c.x, 0.0f}, {c.x, 2.0f * searchShift});
    const Point high = nearestCrossing(moved, {c.x, 2.0f * searchShift}, {c.x, 0.0f});
    return (low + high) * 0.5f - Point(searchShift, searchShift);
}

void placeTurrets(EnemyStrain& strain) {
    const std::vector<Point>& outline = strain.outline;
    const Point c = polygonCentroid(outline.data(), countOf(outline));
    if (strain.unitType == 10 && (strain.turretCount == 1 || strain.turretCount == 2)) {
        strain.turretPlacements.push_back(placementAt(0, centreLineMountPoint(outline) + spriteMargin));
    } else {
        const Point top = firstCrossing(outline, c, {c.x, 4.0f * c.y});
        const float y = (top.y + c.y + 370.0f) / 2.0f;
        std::vector<float> xs;
        switch (strain.turretCount) {
        case 1:
            xs = {c.x};
            break;
        case 2:
            xs = {c.x + 135.0f, c.x - 135.0f};
            break;
        case 3:
            xs = {c.x, c.x - 300.0f, c.x + 300.0f};
            break;
        default:
            break;
        }
        for (float x : xs) {
            strain.turretPlacements.push_back(placementAt(1, Point(x, y) + spriteMargin));
        }
    }
    strain.buildDesignParts();
}

}  // namespace game
