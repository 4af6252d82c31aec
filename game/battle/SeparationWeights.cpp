/*
 * Turns a block of gathered neighbours into one push away from them. weighSeparation fills the
 * spare lanes, writes each neighbour's weight and push into the block, then sums the pushes in a
 * separate loop over the real entries. The four-lane and the plain branch follow the same steps,
 * so a change to one must be made to the other as well.
 */
#include "game/battle/SeparationWeights.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace game {

engine::Point weighSeparation(SeparationBlock& block, int32_t count, float radius) {
    // The clamp keeps the indices inside the arrays; a negative count weighs nothing and returns
    // (0, 0).
    count = std::clamp(count, 0, SeparationBlock::capacity);
#if defined(__SSE2__)
    // The last lane block's spare entries weigh a harmless neighbour.
    for (int32_t i = count; i % 4 != 0; ++i) {
        block.awayX[i] = 0.0f;
        block.awayY[i] = 0.0f;
        block.otherRadius[i] = 0.0f;
        block.margin[i] = 1.0f;
    }
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 infinity = _mm_set1_ps(std::numeric_limits<float>::infinity());
    const __m128 own = _mm_set1_ps(radius);
    for (int32_t i = 0; i < count; i += 4) {
        const __m128 x = _mm_load_ps(block.awayX + i);
        const __m128 y = _mm_load_ps(block.awayY + i);
        const __m128 distance = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(x, x), _mm_mul_ps(y, y)));
        const __m128 gap = _mm_sub_ps(_mm_sub_ps(distance, own), _mm_load_ps(block.otherRadius + i));
        // max(v, 0) gives 0 for a v not a number.
        const __m128 weight =
            _mm_min_ps(_mm_max_ps(_mm_sub_ps(one, _mm_div_ps(gap, _mm_load_ps(block.margin + i))), zero), one);
        // A direction only off the centre and for a finite distance.
        const __m128 usable = _mm_and_ps(_mm_cmpgt_ps(distance, zero), _mm_cmplt_ps(distance, infinity));
        // With radius 10, other radius 5, margin 20 and away (18, 24), the distance is 30, the gap
        // 15, the weight 1 - 15 / 20 = 0.25 and the push (0.15, 0.2).
        _mm_store_ps(block.weight + i, weight);
        _mm_store_ps(block.pushX + i, _mm_mul_ps(_mm_and_ps(usable, _mm_div_ps(x, distance)), weight));
        _mm_store_ps(block.pushY + i, _mm_mul_ps(_mm_and_ps(usable, _mm_div_ps(y, distance)), weight));
    }
#else
    for (int32_t i = 0; i < count; ++i) {
        const float x = block.awayX[i];
        const float y = block.awayY[i];
        const float distance = std::sqrt(x * x + y * y);
        const float gap = distance - radius - block.otherRadius[i];
        const float unclamped = 1.0f - gap / block.margin[i];
        const float weight = unclamped > 0.0f ? std::min(unclamped, 1.0f) : 0.0f;
        // At distance 0 or infinity the quotient can be not a number, which would spoil the sum
        // even when multiplied by weight 0.
        const bool usable = distance > 0.0f && distance < std::numeric_limits<float>::infinity();
        block.weight[i] = weight;
        block.pushX[i] = (usable ? x / distance : 0.0f) * weight;
        block.pushY[i] = (usable ? y / distance : 0.0f) * weight;
    }
#endif
    // No branch on the weight here: see the header.
    float sumX = 0.0f;
    float sumY = 0.0f;
    // Adding one entry at a time, in order, keeps the float rounding the same for both branches.
    for (int32_t i = 0; i < count; ++i) {
        sumX += block.pushX[i];
        sumY += block.pushY[i];
    }
    return engine::Point(sumX, sumY);
}

}  // namespace game
