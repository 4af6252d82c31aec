#pragma once
// The arithmetic of a swarm ship's separation from its neighbours, done on a
// gathered block rather than neighbour by neighbour: the steering first
// copies what it needs of each live neighbour (the vector from it, its
// radius, its margin), then weighSeparation weighs the whole block without a
// branch, four neighbours at a time where the processor has 4-wide float
// arithmetic. Every lane does the very operations the plain loop would (one
// root, divisions, no reciprocal estimates), so the result is the same to the
// bit on every machine. Pure; any thread.

#include <cstdint>

#include "engine/base/Geometry.h"

namespace game {

struct SeparationBlock {
    // Room for every neighbour a unit keeps, a whole number of lanes.
    static constexpr int32_t capacity = 32;

    // Filled by the caller for entries 0..count-1.
    alignas(16) float awayX[capacity];
    alignas(16) float awayY[capacity];
    alignas(16) float otherRadius[capacity];
    alignas(16) float margin[capacity];
    // Filled by weighSeparation: the neighbour's weight, 0 beyond its margin
    // (or for a weight not a number), 1 within touching distance, and the
    // unit vector away from it times that weight ((0, 0) on its centre).
    alignas(16) float weight[capacity];
    alignas(16) float pushX[capacity];
    alignas(16) float pushY[capacity];
};

// Weighs entries 0..count-1 (count at most capacity) for a unit of `radius`:
// gap = |away| - radius - otherRadius, weight = clamp(1 - gap / margin, 0, 1);
// returns the pushes' sum, added in order. An entry of weight 0 adds exactly
// nothing: its push is a zero, and a sum that starts at +0 never becomes -0.
engine::Point weighSeparation(SeparationBlock& block, int32_t count, float radius);

}  // namespace game
