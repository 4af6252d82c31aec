#pragma once
// The developer start straight into a battle (the boot_to_game setting): a
// profile, a freshly generated galaxy, a star system filled with test queens,
// and the battle scene. The battle is fought with a profile of its own,
// testBattlePlayerName, so that regenerating its galaxy never replaces the
// campaign of the default player (or of anyone else).

namespace game {

class PlayerProfile;

inline constexpr const char* testBattlePlayerName = "TEST_BATTLE";

// Builds the test profile and makes it GameState's profile (the previous one
// is deleted), seeds the generators, prepares the galaxy and the battle
// system, and runs the battle scene. False when no battle scene could be made.
bool startTestBattle();

// What the galaxy model and the queen generator contribute: generate and save
// the galaxy of the profile with the seed, load it into GameState, pick the
// battle system and fill it with the test queens. False (logged) while the
// galaxy model is not part of the game; the battle then starts without them.
bool prepareTestBattleGalaxy(PlayerProfile& profile, int seed);

}  // namespace game
