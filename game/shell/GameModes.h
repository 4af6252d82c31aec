#pragma once
// The two game modes, conquest and waves, and what moves with them: the
// process-wide mode and difficulty values, the mode's starting resources of a
// new profile, the end-of-turn step that raises the difficulty and the largest
// queen-fleet class with the turn count, and the two generators of the queens
// waves mode fights. Queen generation draws from the game generator: per
// queen its type, then its score, then whatever the queen factory draws.

#include <cstdint>

namespace game {

class PlayerProfile;

inline constexpr int32_t gameModeConquest = 0;
inline constexpr int32_t gameModeWaves = 1;

// The mode of the game in play (copied from the profile when a game is loaded).
extern int32_t GameMode;
// The current difficulty; rises with the turns towards difficultyCeiling.
extern float difficultyRamp;
// The difficulty chosen for the profile in play.
extern float difficultyCeiling;
// The largest queen-fleet class, 1 to 4.
extern int32_t maxQueenFleetClass;

// Stores the mode (an invalid one is logged and stored) and, with a profile,
// applies the mode's metal cap and, once per new profile, its starting metal.
void setGameMode(int mode, PlayerProfile* profile);

// The end-of-turn step of the galaxy map: one more turn, weapons usable
// again, the difficulty ramp and the largest queen-fleet class updated.
void updateMaxQueenFleetState(PlayerProfile& profile);
// The same on currentPlayer (nothing, logged, without one).
void updateMaxQueenFleetState();

// Waves mode: replaces the profile's queens with the next wave, drawn from
// the player's seed and the wave number, so a wave always comes out the same.
// A wave below every entry of the balance's queen-type table takes the type
// of its first entry (type 5 when the table is empty), logged.
void createNextWaveQueens(PlayerProfile& profile);
void createNextWaveQueens();

// Replaces the profile's queens with `count` queens whose scores lie between
// the two difficulties (fractions of 100), and opens every fleet slot.
void createSandboxQueens(PlayerProfile* profile, int count, float maxDifficulty, float minDifficulty);

// Waves mode: refills metal and research points, and lifts the part limits.
void topUpWavesModeResources(PlayerProfile& profile);
void topUpWavesModeResources();

}  // namespace game
