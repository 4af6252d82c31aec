#pragma once
// The developer start straight into a battle (the boot_to_game setting): a
// profile, a freshly generated galaxy, a star system filled with test queens,
// and the battle scene. The battle is fought with a profile of its own,
// testBattlePlayerName, so that regenerating its galaxy never replaces the
// campaign of the default player (or of anyone else).

namespace game {

class GalaxyData;
class PlayerProfile;
class StarSystemData;

inline constexpr const char* testBattlePlayerName = "TEST_BATTLE";

// Builds the test profile and makes it GameState's profile and the current
// player (the previous one is deleted), seeds the generators, prepares the
// galaxy and the battle system, and runs the battle scene. False when no
// battle scene could be made.
bool startTestBattle();

// Generates and saves the galaxy of the profile (radius 15000, the seed),
// loads it into GameState with its queens and resource ships, picks the
// battle system (testBattleSystem), replaces its queens with
// num_of_test_queens test queens generated from the game generator as seeded,
// makes its mission and makes it GameState's current star system. False
// (logged) when the galaxy could not be saved or loaded, or has no system.
bool prepareTestBattleGalaxy(PlayerProfile& profile, int seed);

// The test battle's system: the first whose first planet has more than two
// moons (with the mode_flag setting, the first with a sun of red 255 and
// green 150 or more, when there is one); when no planet has three moons, the
// first of those with the most moons (logged). Null without systems.
StarSystemData* testBattleSystem(const GalaxyData& galaxy, bool modeFlag);

}  // namespace game
