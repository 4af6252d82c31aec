#pragma once
// Value noise for the picture tools: a wrapping lattice of seeded heights,
// smoothly interpolated. The same seed gives the same picture on every build.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Random.h"

namespace guiart {

class ValueNoise {
public:
    ValueNoise(int cells, uint32_t seed) : cells_(cells), heights_(static_cast<std::size_t>(cells * cells)) {
        engine::RandomGenerator random(seed);
        for (float& h : heights_) {
            h = random.nextFraction();
        }
    }

    // (u, v) in [0, 1); wraps around.
    float at(float u, float v) const {
        const float fx = u * static_cast<float>(cells_);
        const float fy = v * static_cast<float>(cells_);
        const int x0 = static_cast<int>(std::floor(fx));
        const int y0 = static_cast<int>(std::floor(fy));
        const float tx = smooth(fx - static_cast<float>(x0));
        const float ty = smooth(fy - static_cast<float>(y0));
        const float a = height(x0, y0) + (height(x0 + 1, y0) - height(x0, y0)) * tx;
        const float b = height(x0, y0 + 1) + (height(x0 + 1, y0 + 1) - height(x0, y0 + 1)) * tx;
        return a + (b - a) * ty;
    }

private:
    static float smooth(float t) { return t * t * (3.0f - 2.0f * t); }
    float height(int x, int y) const {
        const int wx = ((x % cells_) + cells_) % cells_;
        const int wy = ((y % cells_) + cells_) % cells_;
        return heights_[static_cast<std::size_t>(wy * cells_ + wx)];
    }

    int cells_;
    std::vector<float> heights_;
};

}  // namespace guiart
