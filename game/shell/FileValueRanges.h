#pragma once
// The ranges numbers read from the game's unit files are held to: the part
// catalogue, ship designs, enemy strains, shape files and the enemy ranges
// of the difficulty balance. A damaged or
// hostile file may hold any number; their readers clamp each one into the
// range the battle, the renderers and the generators can use (JsonIo's
// jsonFloatWithin and friends, one log line per value held), so that no
// loop, allocation or conversion downstream follows an absurd value. The
// ranges lie far beyond anything the game itself writes.

namespace game {

// A coordinate in a unit's own frame: hull outlines, module positions and
// squares, power lines, doors, mounts and shape pieces. The largest hulls
// the balance makes are a few thousand units across.
inline constexpr float maxUnitCoordinate = 20000.0f;
// A weapon's or shield's range, a swarm's radius or spacing.
inline constexpr float maxUnitRange = 50000.0f;
// Masses, power, thrust, damage, speeds, strengths, health, rates, times
// and scores.
inline constexpr float maxUnitStatistic = 1.0e7f;
// A field of view or a shield's arc, in degrees.
inline constexpr float maxFieldOfView = 360.0f;
// A rotation in degrees: any turn means something, ten turns are plenty.
inline constexpr float maxRotation = 3600.0f;
// Barrels of a turret, missiles of a salvo.
inline constexpr int maxBarrelCount = 64;
// A drawn border or gradient, in pixels.
inline constexpr int maxLineWidth = 64;
// Units of one enemy strain at once, and of one launch.
inline constexpr int maxStrainUnits = 1000;
// Turrets of a queen, child strains of a queen.
inline constexpr int maxQueenPartCount = 64;

}  // namespace game
