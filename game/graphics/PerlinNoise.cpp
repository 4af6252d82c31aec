/*
 * Shuffles the numbers 0 to 255 once from the seed, then samples by hashing the eight corners of
 * the unit cube around a point through that table. Each corner's hash picks a gradient, and the
 * corner values are blended along x, then y, then z.
 */
#include "game/graphics/PerlinNoise.h"

#include <cmath>
#include <random>
#include <utility>

namespace game {

namespace {

// A whole number from 0 to k, uniform: draws until the output falls in a
// whole number of buckets of size k + 1.
uint32_t drawUpTo(std::mt19937& generator, uint32_t k) {
    constexpr uint32_t top = 4294967295u;
    const uint32_t buckets = k + 1;
    for (;;) {
        const uint32_t r = static_cast<uint32_t>(generator());
        // With k = 2 there are 3 buckets and top is a multiple of 3, so the single output
        // 4294967295 is drawn again; keeping it would favour 0. When k + 1 is a power of two, top
        // % buckets equals k and no output is refused.
        if (r / buckets < top / buckets || top % buckets == k) {
            return r % buckets;
        }
    }
}

double fade(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }

double lerp(double t, double a, double b) { return a + t * (b - a); }

double grad(int hash, double x, double y, double z) {
    const int h = hash & 15;
    const double a = h < 8 ? x : y;
    const double b = h < 4 ? y : (h == 12 || h == 14 ? x : z);
    return ((h & 1) == 0 ? a : -a) + ((h & 2) == 0 ? b : -b);
}

}  // namespace

PerlinNoise::PerlinNoise(uint32_t seed) {
    // std::mt19937 is fixed by the standard: the same stream everywhere.
    std::mt19937 generator(seed == 0 ? 1u : seed);
    for (int i = 0; i < 256; ++i) {
        permutation_[static_cast<std::size_t>(i)] = i;
    }
    // Entry k swaps with one of 0 to k, itself included. Another loop order or number of draws
    // would change the noise of existing seeds.
    for (uint32_t k = 1; k < 256; ++k) {
        const uint32_t j = drawUpTo(generator, k);
        std::swap(permutation_[k], permutation_[j]);
    }
    // The second half spares the lookups a wrap: the highest index is 255 + 255 + 1 = 511.
    for (std::size_t i = 0; i < 256; ++i) {
        permutation_[i + 256] = permutation_[i];
    }
}

double PerlinNoise::noise(double x, double y, double z) const {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
        return 0.0;
    }
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const double fz = std::floor(z);
    // Whole parts wrap to 0..255; far-off coordinates are folded first so the
    // conversion to int stays defined.
    auto cell = [](double whole) { return static_cast<int>(static_cast<long long>(std::fmod(whole, 256.0)) & 255); };
    // A whole part of -1 becomes cell 255, so the pattern runs on smoothly below zero.
    const int X = cell(fx);
    const int Y = cell(fy);
    const int Z = cell(fz);
    x -= fx;
    y -= fy;
    z -= fz;
    const double u = fade(x);
    const double v = fade(y);
    const double w = fade(z);
    const auto& p = permutation_;
    auto at = [&p](int i) { return p[static_cast<std::size_t>(i)]; };
    const int A = at(X) + Y;
    const int AA = at(A) + Z;
    const int AB = at(A + 1) + Z;
    const int B = at(X + 1) + Y;
    const int BA = at(B) + Z;
    const int BB = at(B + 1) + Z;
    return lerp(w,
                lerp(v, lerp(u, grad(at(AA), x, y, z), grad(at(BA), x - 1, y, z)),
                     lerp(u, grad(at(AB), x, y - 1, z), grad(at(BB), x - 1, y - 1, z))),
                lerp(v, lerp(u, grad(at(AA + 1), x, y, z - 1), grad(at(BA + 1), x - 1, y, z - 1)),
                     lerp(u, grad(at(AB + 1), x, y - 1, z - 1), grad(at(BB + 1), x - 1, y - 1, z - 1))));
}

}  // namespace game
