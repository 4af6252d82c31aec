#pragma once
// The hull the player draws in the designer: only its left half, an open
// chain of points in grid coordinates (leftShape), which rebuild() mirrors
// about the symmetry axis into the full, left-right symmetric hull polygon.
// The hull decides which squares can carry parts, what the validator checks
// and the outline a design is saved with.
//
// An outline point being dragged is kept as an index into leftShape, so
// deleting points or clearing the outline can never leave the drag on a
// point that is gone (the designer model ends or shifts the drag).
// Plain state; the editing operations live on DesignModel.

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/base/Geometry.h"

namespace game {

struct HullOutline {
    // Appends and inserts are refused once the hull has this many points.
    static constexpr std::size_t maxHullPoints = 255;

    // The editable half outline, in chain order.
    std::vector<engine::Point> leftShape;
    // The full hull polygon and its centroid, grid coordinates.
    std::vector<engine::Point> hull;
    engine::Point centroid;
    // The hull as it was after the last appended point that left it with at
    // least 3 points and no crossing edges.
    std::vector<engine::Point> lastValidHull;

    // New and moved points snap to grid corners.
    bool snapToGrid = false;
    // Window clock of the last append (the newest edges fade in from it).
    float outlineChangeTime = 0.0f;
    // Window clock (-1 = none) and place of the last point inserted mid-shape.
    float lastInsertTime = -1.0f;
    engine::Point lastInsertPoint;

    // The point being dragged (an index into leftShape), its start (window
    // clock) and, while snapping, the position before snapping.
    std::optional<std::size_t> movingPoint;
    float moveStartTime = 0.0f;
    engine::Point unsnappedPos;
    // Frames dragged, shared by all drags: every 16th re-analyses the grid.
    int dragFrames = 0;

    // The point pickOutlinePoint found last; the window draws it while the
    // flag is set.
    bool hoverPointShown = false;
    engine::Point hoverPoint;

    bool isMovingPoint() const { return movingPoint.has_value(); }
    bool atVertexLimit() const { return hull.size() >= maxHullPoints; }

    // Rebuilds hull and centroid from leftShape: the points, then their
    // mirror images about x = axisX in reverse order (one copy where the
    // halves meet), without near-duplicates. No point: an empty hull.
    void rebuild(float axisX);
    // Every point gone, the drag ended.
    void clear();
};

}  // namespace game
