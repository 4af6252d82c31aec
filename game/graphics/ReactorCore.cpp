// PartBlueprint: the reactor's core, four rings about the base's centroid,
// three of them notched or bumped, two ring bands with marker dots, and the
// glow ring around them.

#include <cfloat>
#include <cmath>

#include "engine/base/Log.h"
#include "game/catalogue/PartBlueprint.h"
#include "game/catalogue/PartGeometryShift.h"
#include "game/gui/PolygonCentroid.h"
#include "game/gui/PolygonClipping.h"
#include "game/gui/PolygonHelpers.h"
#include "game/gui/PolygonTools.h"

namespace game {

using engine::Point;

namespace {

constexpr double fullTurn = 6.283185307179586;

Point centroidOf(const std::vector<Point>& polygon) {
    return polygonCentroid(polygon.data(), static_cast<int>(polygon.size()));
}

// A notch of size k, its centroid on `centre` (one draw): a square, an
// octagon (corners cut by k / 4) or a 20-point circle.
std::vector<Point> randomCoreShape(float k, Point centre, engine::RandomGenerator& random) {
    std::vector<Point> notch;
    switch (random.next() % 3) {
        case 0:
            notch = {{0.0f, 0.0f}, {0.0f, k}, {k, k}, {k, 0.0f}};
            break;
        case 1: {
            const float q = k / 4.0f;
            // With k = 8 the cut q is 2: the corner at the origin becomes the edge from (2, 0) to
            // (0, 2).
            notch = {{q, 0.0f}, {0.0f, q}, {0.0f, k - q}, {q, k}, {k - q, k}, {k, k - q}, {k, q}, {k - q, 0.0f}};
            break;
        }
        default:
            // Starts at (k, k / 2) and goes round a circle of radius k / 2 in 18-degree steps.
            for (int degrees = 0; degrees < 360; degrees += 18) {
                const double angle = degrees * 0.017453292519943295;
                notch.emplace_back(static_cast<float>(k / 2.0f + k / 2.0f * std::cos(angle)),
                                   static_cast<float>(k / 2.0f + k / 2.0f * std::sin(angle)));
            }
            shiftPolygonToOrigin(notch);
            break;
    }
    // The shapes above are built near the origin, so the measured centroid gives the shift needed
    // to reach the wanted centre.
    const Point at = centroidOf(notch);
    translatePoints(notch, centre.x - at.x, centre.y - at.y);
    return notch;
}

// Three dots of radius 5 at distance `radius` from the centre, 20 degrees
// apart about the quarter angle.
void appendDots(std::vector<CoreDot>& dots, Point centre, float radius, float quarterDegrees) {
    for (float offset : {-20.0f, 0.0f, 20.0f}) {
        // Each dot starts directly right of the centre and is then turned, which keeps its
        // distance. A quarter angle of 45 gives dots at 25, 45 and 65 degrees.
        std::vector<Point> at = {Point(centre.x + radius, centre.y)};
        rotatePoints(at, quarterDegrees + offset, centre);
        dots.push_back(CoreDot{at[0].x, at[0].y, 5.0f});
    }
}

}  // namespace

std::vector<Point> coreRing(Point centre, float radius, float step) {
    std::vector<Point> ring;
    const Point start(centre.x + radius, centre.y);
    // The step must be above 0 or the loop would not end. The start point is not repeated at the
    // full turn, as the outline counts as closed.
    for (float angle = 0.0f; static_cast<double>(angle) < fullTurn; angle += step) {
        Point turned;
        start.rotateAroundPivot(angle, turned, centre);
        ring.push_back(turned);
    }
    return ring;
}

// Measures to the nearest corner, not the nearest edge: a square of side 10 gives about 7.07,
// though its edges lie 5 away. Too few points are logged but still measured, and an empty list
// gives FLT_MAX.
float polygonInnerRadius(const std::vector<Point>& polygon) {
    if (polygon.size() < 3) {
        engine::logMessage("ERROR IN SHAPE");
    }
    const Point centre = centroidOf(polygon);
    float nearest = FLT_MAX;
    for (const Point& p : polygon) {
        nearest = std::fmin(nearest, p.distanceTo(centre));
    }
    return nearest;
}

// Turns the notch about the base's centroid to four places a quarter turn apart, then cuts all
// copies out of the base or joins them on. The notch must already sit at its place on the ring,
// since it is only turned here.
std::vector<Point> stampRotatedCopies(const std::vector<Point>& base, const std::vector<Point>& notch,
                                      float angleOffset, bool cut) {
    const Point centre = centroidOf(base);
    std::vector<PointList> copies;
    for (float quarter : {0.0f, 90.0f, 180.0f, 270.0f}) {
        std::vector<Point> copy = notch;
        rotatePoints(copy, quarter + angleOffset, centre);
        copies.push_back(std::move(copy));
    }
    std::vector<PointList> result = clipClosedPolygons({base}, copies, cut ? ClipOperation::Difference : ClipOperation::Union,
                                                       100.0, "CORE NOTCHES");
    // Keeps just the first outline of the result. An empty list means nothing was left, which
    // buildReactorShape treats as failure.
    return result.empty() ? std::vector<Point>() : std::move(result.front());
}

// Works in stages: radii, plain rings, dots, notches, filled bands, then a shift of each band into
// its own frame. The order of the draws decides what a given random sequence produces. Dots are
// appended, so both dot lists must be empty on entry. On false the radii and dots may already be
// set, so the part is not usable.
bool PartBlueprint::buildReactorShape(engine::RandomGenerator& random) {
    if (shape.size() < 3) {
        engine::logMessage("ERROR IN SHAPE");
        engine::logMessage("NO REACTOR CORE: THE BASE HAS NO OUTLINE");
        return false;
    }
    // The norm scales the core between 80 and 100 percent of the inner radius. With e = 100, r1 is
    // 72.5; if r2 comes out as 60, r3 is 55 and r4 is drawn between 25 and 27.5.
    const float e = polygonInnerRadius(shape) * (norm() * 0.2f + 0.8f);
    const float r1 = 0.725f * e;
    const float r2 = drawBetween(random, 0.45f * e, 0.65f * e);
    float r3 = r2 - 0.05f * e;
    float r4 = drawBetween(random, 0.25f * e, 0.5f * r3);
    const bool largeCore = size == 256.0f;
    // The draws for r2 and r4 are made at this size too, and only then are r3 and r4 replaced: 75
    // and 25 for e = 100.
    if (largeCore) {
        r3 = 0.75f * e;
        r4 = 0.25f * e;
    }
    coreRadii = {r1, r2, r3, r4};

    const Point c = centroidOf(shape);
    std::vector<Point> ringA = coreRing(c, r1);
    std::vector<Point> ringB = coreRing(c, r2);
    std::vector<Point> ringC = coreRing(c, r3);
    std::vector<Point> ringD = coreRing(c, r4);
    // Two draws no part of the core takes; they keep the sequence of draws.
    random.next();
    random.next();

    for (float quarter : {45.0f, 135.0f, 225.0f, 315.0f}) {
        // Dots sit midway across their band: radii 72.5 and 60 put the outer ones at 66.25.
        appendDots(coreOuterDots, c, (r1 + r2) / 2.0f, quarter);
        appendDots(coreInnerDots, c, (r3 + r4) / 2.0f, quarter);
    }

    // A notch is centred on its ring, so half of it reaches into the band. Radii 72.5 and 60 give
    // a size of 9.375: the cut in A and the bump on B each take about 4.7 of the 12.5, leaving a
    // quarter of the width between them.
    const float outerNotch = 0.75f * (r1 - r2);
    const std::vector<Point> notchA = randomCoreShape(outerNotch, Point(c.x + r1, c.y), random);
    const std::vector<Point> notchB = randomCoreShape(outerNotch, Point(c.x + r2, c.y), random);
    const float innerNotch = 0.6f * (r3 - r4) * (largeCore ? 1.25f : 1.0f);
    std::vector<Point> notchC = randomCoreShape(innerNotch, Point(c.x + r3, c.y), random);
    // Drawn for ring D, which stays plain.
    randomCoreShape(innerNotch, Point(c.x + r4, c.y), random);
    // Sizes above 256 replace the notch with a larger one and so use one more draw than the other
    // sizes.
    if (size > 256.0f) {
        notchC = randomCoreShape(0.8f * (r3 - r4), Point(c.x + r3, c.y), random);
    }
    ringA = stampRotatedCopies(ringA, notchA, 0.0f, true);
    ringB = stampRotatedCopies(ringB, notchB, 0.0f, false);
    ringC = stampRotatedCopies(ringC, notchC, 0.0f, true);
    if (ringA.empty() || ringB.empty() || ringC.empty()) {
        engine::logMessage("NO REACTOR CORE: A NOTCHED RING VANISHED");
        return false;
    }

    if (!largeCore) {
        coreOuterTriangles = triangulatePolygonWithHole(ringA, ringB);
    }
    coreInnerTriangles = triangulatePolygonWithHole(ringC, ringD);

    // Each band in its own frame, its outer ring touching the axes.
    const Point outerMin = shiftPolygonToOrigin(ringA);
    // The call above has already moved ring A; its partner ring, triangles and dots must follow by
    // the same amount or the band would come apart.
    translatePoints(ringB, -outerMin.x, -outerMin.y);
    translateTriangles(coreOuterTriangles, -outerMin.x, -outerMin.y);
    translateCoreDots(coreOuterDots, -outerMin.x, -outerMin.y);
    const Point innerMin = shiftPolygonToOrigin(ringC);
    translatePoints(ringD, -innerMin.x, -innerMin.y);
    translateTriangles(coreInnerTriangles, -innerMin.x, -innerMin.y);
    translateCoreDots(coreInnerDots, -innerMin.x, -innerMin.y);
    // Has to wait until the inner band is shifted, so that the copied triangles are in its final
    // frame.
    if (largeCore) {
        // A 256-pixel core is one band: both layers draw the inner one.
        coreOuterTriangles = coreInnerTriangles;
    }
    if (coreInnerTriangles.empty() || coreOuterTriangles.empty()) {
        engine::logMessage("NO REACTOR CORE: A RING BAND CANNOT BE FILLED");
        return false;
    }

    coreOuterRingA = std::move(ringA);
    coreOuterRingB = std::move(ringB);
    coreInnerRingA = std::move(ringC);
    coreInnerRingB = std::move(ringD);
    // Unlike the two bands, this ring stays in the base's own coordinates, 10 outside r1.
    insetShape = coreRing(c, r1 + 10.0f);
    return true;
}

}  // namespace game
