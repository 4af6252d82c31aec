#pragma once
// The shuffle the galaxy generator uses: for k = 2 .. n, element k-1 swaps
// with element r mod k, r drawn from 15-bit pieces of the game generator and
// drawn again while it falls in the uneven top bucket. For lists shorter than
// 32768 that is one draw per step, repeated when rejected.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/base/Random.h"

namespace game {

template <class T>
void shuffleWithDraws(std::vector<T>& list, engine::RandomGenerator& random) {
    for (uint64_t k = 2; k <= list.size(); ++k) {
        uint64_t r = 0;
        for (;;) {
            r = 0;
            uint64_t mask = 0;
            while (mask < k - 1) {
                r = (r << 15) | static_cast<uint64_t>(random.next());
                mask = (mask << 15) | 0x7FFFu;
            }
            if (r / k < mask / k || mask % k == k - 1) {
                break;
            }
        }
        std::swap(list[k - 1], list[r % k]);
    }
}

}  // namespace game
