/*
 * Shrinks a hull outline to a small picture centred on a given point and records each step, so
 * that other points of the ship can follow. buildMiniShipView scales about the pivot, moves the
 * result to the origin and then shifts its centroid onto the view centre. mapPoint replays the
 * stored scale and both shifts on a single point, so the two must stay in step.
 */
#include "game/hud/MiniShipView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "game/gui/PolygonCentroid.h"
#include "game/gui/PolygonHelpers.h"

namespace game {

using engine::Point;

namespace {

constexpr float viewExtent = 180.0f;
constexpr float viewShrink = 0.7f;

}  // namespace

std::optional<MiniShipView> buildMiniShipView(const std::vector<Point>& hull, Point pivot, Point viewCentre) {
    // Starting from 0 leaves negative coordinates out, and the casts drop fractions. Largest
    // values of 90.7 and 60.2 count as 90 and 60, so the scale is 180 / 90 * 0.7 = 1.4.
    int largestX = 0;
    int largestY = 0;
    for (const Point& p : hull) {
        largestX = std::max(largestX, static_cast<int>(p.x));
        largestY = std::max(largestY, static_cast<int>(p.y));
    }
    const int larger = std::max(largestX, largestY);
    // Also covers an empty hull, and keeps the division below from having a zero divisor.
    if (larger <= 0) {
        engine::logMessage("MINISHIP HAS NO EXTENT: NO MINI VIEW");
        return std::nullopt;
    }
    MiniShipView view;
    const float fullScale = viewExtent / static_cast<float>(larger);
    engine::logMessage("MINISHIP SCALE: %f", static_cast<double>(fullScale));
    view.scale = fullScale * viewShrink;
    view.pivot = pivot;
    std::vector<Point> scaled = scalePolygon(hull.data(), static_cast<int>(hull.size()), view.scale, pivot);
    // The scale's own shift of negative coordinates is part of the move the
    // other points must follow: measure it from the plainly scaled first point.
    const Point plain = hull.empty() ? Point() : pivot + (hull.front() - pivot) * view.scale;
    const Point shiftedByScale = scaled.empty() ? Point() : scaled.front() - plain;
    // mapPoint subtracts this value, so a shift already added by the scaling is entered with its
    // sign reversed. If scaling moved the outline by (5, 0) and the origin step took off nothing,
    // the result is (-5, 0), and subtracting it adds the 5 back.
    view.outlineShift = shiftPolygonToOrigin(scaled) - shiftedByScale;
    const Point centroid = polygonCentroid(scaled.data(), static_cast<int>(scaled.size()));
    view.centringOffset = viewCentre - centroid;
    for (Point& p : scaled) {
        p = p + view.centringOffset;
    }
    view.outline = std::move(scaled);
    view.reference = polygonCentroid(view.outline.data(), static_cast<int>(view.outline.size()));
    return view;
}

// Scale first, then the shifts, as in the build: the offsets were measured on the scaled outline
// and would be wrong for unscaled points.
Point MiniShipView::mapPoint(Point shipPoint) const {
    return pivot + (shipPoint - pivot) * scale - outlineShift + centringOffset;
}

std::vector<Point> MiniShipView::mapShieldPolyline(const std::vector<Point>& points) const {
    std::vector<Point> mapped;
    mapped.reserve(points.size());
    for (const Point& p : points) {
        mapped.push_back(mapPoint(p));
    }
    return mapped;
}

int nearestWithin(const std::vector<Point>& points, Point at, float reach) {
    int best = -1;
    float bestDistance = reach;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const float d = points[i].distanceTo(at);
        // The first hit may lie exactly at the reach; after that only a strictly smaller distance
        // replaces it. With reach 10 and distances 10, 10 and 7, the best index goes 0, stays 0,
        // then becomes 2.
        if (d <= bestDistance && (best < 0 || d < bestDistance)) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace game
