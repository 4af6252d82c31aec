#pragma once
// The two waits a player sits through between screens: a fleet picked on the
// fleet screen until the galaxy map is there, and the deploy on the map until
// the battle's first frame. Each is started where the player acts and logged
// once where it ends, in wall time and in the process's CPU time over the
// same span (every thread's: the software rasteriser's threads included), so
// that a figure taken on a busy machine still says how much work the wait was.

namespace game {

enum class PlayerWait { FleetToMap, DeployToBattle };

// Starts (or starts again) the wait's clocks.
void startPlayerWait(PlayerWait wait);
// Logs "WAIT DURATION <name> <stage>: <wall> MS WALL  <cpu> MS CPU" for a
// started wait, measured from its start, once per stage (a stage reached
// again logs nothing until the wait starts again); nothing for one not
// started. `last` ends the wait: a later stage logs nothing until it is
// started again.
void logPlayerWait(PlayerWait wait, const char* stage, bool last);

}  // namespace game
