/*
 * Derives the full hull polygon and its centroid from the half outline, and resets the outline.
 */
#include "game/designer/HullOutline.h"

#include "game/gui/PolygonCentroid.h"
#include "game/gui/PolygonHelpers.h"

namespace game {

void HullOutline::rebuild(float axisX) {
    // Returning here keeps polygonCentroid from being called for an empty outline.
    if (leftShape.empty()) {
        hull.clear();
        centroid = engine::Point();
        return;
    }
    hull = removeDuplicatePoints(mirrorAndFlip(leftShape, axisX));
    centroid = polygonCentroid(hull.data(), static_cast<int>(hull.size()));
}

void HullOutline::clear() {
    leftShape.clear();
    hull.clear();
    centroid = engine::Point();
    movingPoint.reset();
    hoverPointShown = false;
}

}  // namespace game
