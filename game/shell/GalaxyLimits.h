#pragma once
// Process-wide limits of the galaxy model that other subsystems reset, and
// the limits on what a galaxy file may hold.

#include <cstdint>

namespace game {

// Queens a star system holds before adding one more is warned about; every
// new player profile sets it back to 4.
extern int32_t maxQueensPerSystem;

// The largest counts the galaxy files may hold; a file beyond them is refused.
// The generator makes at most 667 systems of one planet with 3 moons.
inline constexpr int32_t maxStoredSystems = 5000;
inline constexpr int32_t maxStoredPlanets = 16;
inline constexpr int32_t maxStoredMoons = 16;
inline constexpr int32_t maxStoredEndPoints = 5000;
// The most queens, resource ships and drones the other galaxy files may hold
// (a queen's child strains: at most 5 are generated).
inline constexpr int32_t maxStoredQueens = 5000;
inline constexpr int32_t maxStoredChildStrains = 64;
inline constexpr int32_t maxStoredResourceShips = 5000;
inline constexpr int32_t maxStoredDrones = 5000;

}  // namespace game
