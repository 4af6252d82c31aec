#pragma once
// Seeded three-dimensional gradient noise (improved Perlin noise: quintic
// fade, twelve edge gradients picked by a hash of the lattice corner), for
// smooth pseudo-random variation over time or space: glow passes, missiles,
// planets, the star field and the menu each sample an instance of their own.
//
// The permutation table is shuffled from a 32-bit Mersenne Twister by our own
// rejection draw, never by the standard library's distributions, so one seed
// gives the same values with every compiler and library. Immutable after
// construction; any thread may sample it.

#include <array>
#include <cstdint>

namespace game {

class PerlinNoise {
public:
    // Seed 0 is taken as 1.
    explicit PerlinNoise(uint32_t seed);

    // Roughly within -1 to 1; 0 at every lattice point (all coordinates whole)
    // and periodic with period 256 on each axis.
    double noise(double x, double y, double z) const;

    // Entries 0 to 255 are a permutation of 0..255, entries 256 to 511 repeat them.
    const std::array<int, 512>& permutation() const { return permutation_; }

private:
    std::array<int, 512> permutation_{};
};

}  // namespace game
