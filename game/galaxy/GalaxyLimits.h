#pragma once
// Process-wide limits of the galaxy model that other subsystems reset, and
// the limits on what a galaxy file may hold.

#include <cstdint>

namespace game {

// Queens a star system holds before adding one more is warned about; every
// new player profile sets it back to 4.
extern int32_t maxQueensPerSystem;

// The largest counts a galaxy file may state; a file beyond them is refused.
// The generator makes at most 667 systems of one planet with 3 moons.
inline constexpr int32_t maxStoredSystems = 5000;
inline constexpr int32_t maxStoredPlanets = 16;
inline constexpr int32_t maxStoredMoons = 16;
inline constexpr int32_t maxStoredEndPoints = 5000;

}  // namespace game
