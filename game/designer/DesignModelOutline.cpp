// The hull outline half of DesignModel: appending, inserting, deleting and
// dragging the points of the half outline, snapping, and clearing the editor.

#include "game/designer/DesignModel.h"

#include "engine/base/Log.h"
#include "game/battle/ShipDesignPart.h"
#include "game/designer/ArmourGroupSet.h"
#include "game/designer/BuildGrid.h"
#include "game/designer/OutlineGeometry.h"
#include "game/gui/PolylineGeometry.h"

namespace game {

using engine::Point;

namespace {

// How near the mouse must be to a point (or its mirror image) to drag it,
// and how near a drag's start must be to the point it takes, in grid units.
constexpr float pickDistance = 50.0f;
// pickOutlinePoint hands over the found point's own position, so on that path this only has to
// absorb the rounding of the trip to screen coordinates and back.
constexpr float grabDistance = 5.0f;

}  // namespace

// The edits below change leftShape alone, so each of them calls this before it marks squares or
// reads outline_.hull.
void DesignModel::rebuildHull() { outline_.rebuild(view_.gridAnchor.x); }

// Adds the point at the end of the left half. A refusal at the vertex limit returns false and
// leaves leftShape as it was. The second rebuild must come before the marking and the stats, so
// that both work from the outline with the new point.
bool DesignModel::appendOutlinePoint(Point grid) {
    rebuildHull();
    if (outline_.atVertexLimit()) {
        message("MAX VERTEX COUNT REACHED", 3.0f);
        return false;
    }
    engine::logMessage("ADDING POIN TO LEFT SHAPE X: %f  Y: %f", static_cast<double>(grid.x),
                       static_cast<double>(grid.y));
    outline_.leftShape.push_back(grid);
    outline_.outlineChangeTime = windowClock();
    rebuildHull();
    markHullSquares();
    updateDesignStats();
    return true;
}

bool DesignModel::appendOutlinePointAtScreen(Point screen) {
    engine::logMessage("ADD POINT WITH TRANSLATION %f %f", static_cast<double>(screen.x),
                       static_cast<double>(screen.y));
    if (!appendOutlinePoint(view_.toGrid(screen))) {
        return false;
    }
    // Fewer than three points enclose no area. A point that makes the outline cross itself is
    // still kept and reported as added, but lastValidHull stays at the last hull that passed this
    // test.
    if (outline_.hull.size() >= 3 && !outlineSelfIntersects(outline_.hull)) {
        outline_.lastValidHull = outline_.hull;
    }
    return true;
}

// nearestOutlineInsertion chooses both the index and the position, so the stored point can differ
// from the one passed in. An index equal to the size of leftShape appends.
bool DesignModel::insertOutlinePoint(Point grid) {
    rebuildHull();
    if (outline_.atVertexLimit()) {
        message("MAX VERTEX COUNT REACHED", 3.0f);
        return false;
    }
    engine::logMessage("ADD POINT MID SHAPE X:%f Y:%f", static_cast<double>(grid.x), static_cast<double>(grid.y));
    const std::optional<OutlineInsertion> insertion =
        nearestOutlineInsertion(outline_.leftShape, view_.gridAnchor.x, grid);
    if (!insertion) {
        return false;
    }
    if (insertion->index == outline_.leftShape.size()) {
        engine::logMessage("INSERT POINT AT THE END OF CURRENT SHAPE!");
    }
    Point point = insertion->point;
    if (outline_.snapToGrid) {
        // snapToGridCorner takes and returns screen coordinates, while leftShape holds grid
        // coordinates, hence the conversion on both sides.
        point = view_.toGrid(snapToGridCorner(view_.toScreen(point)));
    }
    const auto at = static_cast<std::ptrdiff_t>(insertion->index);
    outline_.leftShape.insert(outline_.leftShape.begin() + at, point);
    // The drag is remembered as an index, so it must follow its point. With point 3 being dragged,
    // an insertion at 1 or at 3 itself moves it to 4; an insertion at 4 leaves it alone.
    if (outline_.movingPoint && *outline_.movingPoint >= insertion->index) {
        ++*outline_.movingPoint;
    }
    outline_.lastInsertTime = windowClock();
    outline_.lastInsertPoint = point;
    rebuildHull();
    markHullSquares();
    updateDesignStats();
    return true;
}

// Takes the nearest point however far away it is; a caller that wants a limit has to test the
// distance first.
bool DesignModel::removeNearestOutlinePoint(Point grid) {
    const std::optional<std::size_t> nearest = nearestPointIndex(outline_.leftShape, grid);
    if (!nearest) {
        return false;
    }
    // Done before the erase so that the drag keeps its point. While point 4 is dragged, removing
    // point 2 makes it 3, and removing point 4 ends the drag.
    if (outline_.movingPoint) {
        if (*outline_.movingPoint == *nearest) {
            outline_.movingPoint.reset();
        } else if (*outline_.movingPoint > *nearest) {
            --*outline_.movingPoint;
        }
    }
    outline_.leftShape.erase(outline_.leftShape.begin() + static_cast<std::ptrdiff_t>(*nearest));
    rebuildHull();
    markHullSquares();
    updateDesignStats();
    return true;
}

// Only the left half is stored, so a mouse on the right is reflected before the search. With the
// centre at 400, a mouse at 460 searches from 2 * 400 - 460 = 340. The hover point is set even
// when the mouse then proves too far away to start a drag.
bool DesignModel::pickOutlinePoint(Point mouseScreen) {
    Point mirrored = mouseScreen;
    const float centreX = view_.toScreen(outline_.centroid).x;
    if (mirrored.x > centreX) {
        mirrored.x = 2.0f * centreX - mirrored.x;
    }
    const std::optional<std::size_t> nearest = nearestPointIndex(outline_.leftShape, view_.toGrid(mirrored));
    if (!nearest) {
        return false;
    }
    outline_.hoverPoint = outline_.leftShape[*nearest];
    outline_.hoverPointShown = false;
    const Point mouse = view_.toGrid(mouseScreen);
    if (mouse.distanceTo(outline_.hoverPoint) > pickDistance &&
        mouse.distanceTo(mirroredAbout(outline_.hoverPoint, view_.gridAnchor.x)) > pickDistance) {
        return false;
    }
    // Starts from the point, not from the mouse: the mouse may be up to pickDistance away, which
    // the tighter grabDistance test would refuse.
    return beginMoveOutlinePoint(view_.toScreen(outline_.hoverPoint));
}

bool DesignModel::beginMoveOutlinePoint(Point screen) {
    const Point grid = view_.toGrid(screen);
    const std::optional<std::size_t> nearest = nearestPointIndex(outline_.leftShape, grid);
    if (!nearest || outline_.leftShape[*nearest].distanceTo(grid) > grabDistance) {
        return false;
    }
    outline_.movingPoint = *nearest;
    outline_.unsnappedPos = outline_.leftShape[*nearest];
    outline_.moveStartTime = windowClock();
    return true;
}

// Moves the point by the mouse's step, not to the mouse, so the offset at the grab is kept. The
// step is divided by the zoom: 10 pixels at zoom 2 are 5 grid units.
void DesignModel::updateMovingOutlinePoint(Point mouseScreen, Point previousMouseScreen) {
    if (!outline_.movingPoint) {
        return;
    }
    Point movement((mouseScreen.x - previousMouseScreen.x) / view_.zoom,
                   (mouseScreen.y - previousMouseScreen.y) / view_.zoom);
    // On the right the user drags the mirror image, so the stored left point must move the
    // opposite way in x.
    if (mouseScreen.x > view_.toScreen(outline_.centroid).x) {
        movement.x = -movement.x;
    }
    Point& point = outline_.leftShape[*outline_.movingPoint];
    if (outline_.snapToGrid) {
        // The free position adds up apart from the snapped one. Were the steps added to the
        // snapped point, any step shorter than half the way to the next corner would snap back and
        // slow drags would never move it.
        outline_.unsnappedPos = outline_.unsnappedPos + movement;
        const Point snapped = snapToGridCorner(view_.toScreen(outline_.unsnappedPos));
        if (isInsideBuildArea(snapped)) {
            point = view_.toGrid(snapped);
        } else {
            const std::array<Point, 4> area = buildAreaCorners();
            nearestPointOnPolyline(area.data(), 4, false, outline_.unsnappedPos, point);
        }
    } else {
        const Point moved = point + movement;
        if (isInsideBuildArea(view_.toScreen(moved))) {
            point = moved;
        } else {
            message("can't move point there", 1.0f, -2);
        }
    }
    rebuildHull();
    // The hull follows each step, but the squares are marked on every 16th, so they can lag until
    // endMoveOutlinePoint marks them again.
    if (++outline_.dragFrames % 16 == 0) {
        markHullSquares();
    }
}

void DesignModel::endMoveOutlinePoint() {
    outline_.movingPoint.reset();
    markHullSquares();
    updateDesignStats();
    unsavedChanges_ = true;
    if (outline_.hull.size() > 2 && !outlineSelfIntersects(outline_.hull)) {
        outline_.lastValidHull = outline_.hull;
    }
    updateHullLights();
}

Point DesignModel::snapToGridCorner(Point screen) const {
    return view_.toScreen(nearestGridCorner(view_.toGrid(screen)));
}

// Host calls come first, while the records still exist and parts_ still lists them.
void DesignModel::clearDesign() {
    for (ShipDesignPart* part : parts_) {
        if (host_.partRemoving) {
            host_.partRemoving(*part);
        }
    }
    // The groups point to the records; they go before any record does.
    resetGridMarks();
    parts_.clear();
    partStates_.clear();
    // Destroys the records the editor owns itself. Those of a design were only listed in parts_
    // and stay with that design.
    ownedParts_.clear();
    shownDesign_ = nullptr;
    preview_.movedPart = nullptr;
    preview_.movedPartMirror = nullptr;
    preview_.partSquares.clear();
    preview_.mirrorSquares.clear();
    preview_.canPlace = false;
    outline_.clear();
    outline_.lastValidHull.clear();
    markHullSquares();
    updateDesignStats();
    if (host_.validatorCleared) {
        host_.validatorCleared();
    }
}

}  // namespace game
