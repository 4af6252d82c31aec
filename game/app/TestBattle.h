#pragma once
// The developer start straight into a battle (the boot_to_game setting): a
// profile, a freshly generated galaxy, a star system filled with test queens,
// and the battle scene. The battle is fought with a profile of its own,
// testBattlePlayerName, so that regenerating its galaxy never replaces the
// campaign of the default player (or of anyone else).

#include <vector>

namespace game {

class GalaxyQueen;
class PlayerProfile;

inline constexpr const char* testBattlePlayerName = "TEST_BATTLE";

// Builds the test profile and makes it GameState's profile (the previous one
// is deleted), seeds the generators, prepares the galaxy and the battle
// system, and runs the battle scene. False when no battle scene could be made.
bool startTestBattle();

// What the galaxy model and the queen generator contribute: generate and save
// the galaxy of the profile with the seed, load it into GameState, pick the
// battle system and fill it with the test queens (num_of_test_queens of
// them, generated from the game generator as seeded). While the galaxy model
// is not part of the game there is no system: the queens are generated all
// the same and held for the battle (testBattleQueens), and the result is
// false (logged).
bool prepareTestBattleGalaxy(PlayerProfile& profile, int seed);

// The test queens of the last prepareTestBattleGalaxy that found no star
// system to put them in, in creation order; the battle set-up takes its
// queens from here when it has no battle system. They stay owned here until
// the next test battle replaces them or releaseTestBattleQueens.
std::vector<GalaxyQueen*> testBattleQueens();
void releaseTestBattleQueens();

}  // namespace game
