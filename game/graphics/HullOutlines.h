#pragma once
// The hull outlines of generated queens and enemy ships, assembled from random
// pieces of the enemy shape library: a hull top and a hull bottom are placed
// as mirrored halves and united, and a wing is attached to each side (cut
// into the sides for supply ships). Outlines are float points in pixels, y up
// (small y is the rear of the unit), moved so their smallest x and y are 0,
// and scaled so their width is the target width (three quarters of it for
// supply ships). Pieces are placed around (512, 512) before clipping so no
// coordinate becomes negative on the way through the clipper.
//
// When a set the builder needs is empty, a clipper step leaves nothing, or
// the scaled hull reaches beyond the unit coordinates (FileValueRanges.h),
// the builder logs why and returns an empty outline: generation must refuse.

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Random.h"
#include "game/graphics/EnemyShapeLibrary.h"

namespace game {

class EnemyStrain;

// A queen hull of the given width. A strain whose enemy class is not 0 (every
// queen strain carries its queen type there) draws wing, top and bottom;
// class 0 draws top, bottom and wing.
std::vector<engine::Point> queenHullOutline(int targetWidth, const EnemyStrain& strain,
                                            engine::RandomGenerator& random = engine::threadRandom(),
                                            const EnemyShapeLibrary& shapes = enemyShapeLibrary());

// An enemy ship hull for the strain's class (0 light, 1 heavy, 2 supply).
std::vector<engine::Point> strainHullOutline(int targetWidth, const EnemyStrain& strain,
                                             engine::RandomGenerator& random = engine::threadRandom(),
                                             const EnemyShapeLibrary& shapes = enemyShapeLibrary());

// The midpoint of the outermost upright edge (within 1 degree of vertical)
// of the closed polygon: the one with the largest mean x (rightmost) or the
// smallest (leftmost). Of two edges whose mean x differ by less than 0.1 a
// later one wins when it is longer. No upright edge gives (0, 0); fewer than
// three points log "ERROR IN EDGE FIND FUNCTION" and give (0, 0).
engine::Point findVerticalEdgeMidpoint(const engine::Point* points, int count, bool rightmost);

}  // namespace game
