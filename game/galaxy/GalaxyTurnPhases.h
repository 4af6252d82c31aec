#pragma once
// The lengths of the turn's timed phases on the galaxy map. The turn engine
// plays each phase this long; the entities time their moves to them (a
// queen's glide ends 0.05 s before its phase does, a resource ship's the
// same). Process-wide; main thread only.

namespace game {

// Seconds: the queens plan and move.
extern float queenPhaseDuration;
// Seconds: the player's fleet warps (the move itself is 0.05 s shorter).
extern float playerPhaseDuration;
// Seconds: the resource ships fly.
extern float resourcePhaseDuration;

// A move timed to a phase ends this much before the phase does.
inline constexpr float phaseMoveMargin = 0.05f;

}  // namespace game
