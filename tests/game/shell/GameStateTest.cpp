/*
 * Checks the game's shared state object: the table from unit codes to names, the values a fresh
 * object starts with, which galaxy and star system objects are destroyed when replaced, and what
 * the batch sprite switch logs. Apart from one check that instance() gives the same object twice,
 * the tests work on a local GameState, so its values don't pass from test to test. The destroy
 * hooks belong to the class instead, so the ownership fixture sets them before a test and clears
 * them after it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/shell/GameState.h"
#include "game/shell/UnitType.h"
#include "support/LogCapture.h"

using namespace game;
using testing_support::LogCapture;

namespace {

TEST(GameStateTest, UnitTypeNamesAreTheShapeKeys) {
    const std::pair<int32_t, const char*> expected[] = {
        {0, "UNIT_MOTHER_SHIP"},
        {1, "UNIT_RESOURCE_COLLECTOR_SHIP"},
        {2, "UNIT_FIGHTER_SHIP"},
        {3, "UNIT_RECON_SHIP"},
        {4, "UNIT_BOMBER_SHIP"},
        {5, "UNIT_FRIGATE_SHIP"},
        {6, "UNIT_ASTEROID"},
        {7, "UNIT_RESOURCE_SMALL"},
        {8, "UNIT_RESOURCE_MEDIUM"},
        {9, "UNIT_RESOURCE_LARGE"},
        {10, "UNIT_ENEMY_RECON_SHIP"},
        {11, "UNIT_FRIENDLY_BULLET"},
        {12, "UNIT_ENEMY_BULLET"},
        {13, "UNIT_PLANET"},
        {14, "UNIT_SHIP_PART_TURRET_BASIC"},
        {15, "UNIT_SHIP_PART_TURRET_MISSILE"},
        {16, "UNIT_SHIP_PART_TURRET_EMP"},
        {17, "UNIT_SHIP_PART_ENGINE"},
        {18, "UNIT_SHIP_PART_REACTOR"},
        {19, "UNIT_MISSILE_FRIENDLY"},
        {20, "UNIT_ENEMY_NEST"},
        {21, "UNIT_SHIP_PART_TURRET_LASER"},
        {22, "UNIT_ENEMY_QUEEN"},
        {27, "UNIT_SHIP_PART_RADAR"},
        {28, "UNIT_SHIP_PART_DAMAGE_ABSORBER"},
        {29, "UNIT_SHIP_PART_SHIELD_GENERATOR"},
        {30, "UNIT_SHIP_PART_SHIELD_EMITTER"},
        {32, "UNIT_QUEEN_REACTOR"},
        {33, "UNIT_CAPTURE_POINT"},
        {34, "UNIT_ESCAPE_SHIP"},
        {35, "UNIT_ESCAPE_WARP_GATE"},
        {36, "UNIT_PROTECTION_POINT"},
        {37, "UNITS_SIZE"},
    };
    GameState state;
    state.fillUnitTypeNames();
    state.fillUnitTypeNames();  // every start-up pass fills it again
    // Codes 0 to 22 give 23 names, 27 to 30 four and 32 to 37 six: 33 in all, and the second fill
    // adds none. The size is checked first because operator[] of a standard map inserts a missing
    // key.
    ASSERT_EQ(state.unitTypeNames.size(), 33u);
    for (const auto& [code, name] : expected) {
        EXPECT_EQ(state.unitTypeNames[code], name) << code;
    }
    for (int32_t unnamed : {23, 24, 25, 26, 31}) {
        EXPECT_EQ(state.unitTypeNames.count(unnamed), 0u) << unnamed;
    }
    // These constants sit at the edges of the unnamed gaps; one that shifted would no longer match
    // the name stored under its number.
    EXPECT_EQ(UNIT_ENEMY_QUEEN, 22);
    EXPECT_EQ(UNIT_SHIP_PART_RADAR, 27);
    EXPECT_EQ(UNIT_QUEEN_REACTOR, 32);
    EXPECT_EQ(UNITS_SIZE, 37);
}

TEST(GameStateTest, StartsWithTheHandOverValuesScreensExpect) {
    GameState state;
    EXPECT_EQ(state.versionString, "-");
    EXPECT_EQ(state.pendingSaveSlot, -1);
    EXPECT_TRUE(state.createBatchSprites);
    EXPECT_TRUE(state.searchPath.empty());
    EXPECT_EQ(state.profile, nullptr);
    EXPECT_FALSE(state.returningFromBattle || state.galaxyLoaded || state.restartRequested || state.testBattle);
    EXPECT_EQ(&GameState::instance(), &GameState::instance());
}

// The hooks capture nothing, so they reach the list through this function. It outlives a single
// test, which is why SetUp clears it.
std::vector<void*>& destroyed() {
    static std::vector<void*> list;
    return list;
}

class GameStateOwnershipTest : public ::testing::Test {
protected:
    void SetUp() override {
        destroyed().clear();
        GameState::setObjectDestroyers([](GalaxyData* g) { destroyed().push_back(g); },
                                       [](StarSystemData* s) { destroyed().push_back(s); });
    }
    // Hooks set on the class would otherwise stay in force for later tests. A test's local
    // GameState is already gone when TearDown runs, so its whole life falls under the hooks.
    void TearDown() override { GameState::setObjectDestroyers(nullptr, nullptr); }

    // Stand-ins: only their addresses are used.
    int storage[4] = {};
    GalaxyData* galaxyA = reinterpret_cast<GalaxyData*>(&storage[0]);
    GalaxyData* galaxyB = reinterpret_cast<GalaxyData*>(&storage[1]);
    StarSystemData* systemA = reinterpret_cast<StarSystemData*>(&storage[2]);
    StarSystemData* systemB = reinterpret_cast<StarSystemData*>(&storage[3]);
};

TEST_F(GameStateOwnershipTest, ReplacingTheGalaxyDestroysTheOldOne) {
    GameState state;
    state.setGalaxyObjects(galaxyA);
    EXPECT_TRUE(destroyed().empty());
    state.setGalaxyObjects(galaxyA);  // the same galaxy again is kept, not destroyed under itself
    EXPECT_TRUE(destroyed().empty());
    // Replacing A with B destroys A, then null destroys B, which gives the order expected below.
    state.setGalaxyObjects(galaxyB);
    state.setGalaxyObjects(nullptr);
    EXPECT_EQ(destroyed(), (std::vector<void*>{galaxyA, galaxyB}));
    EXPECT_EQ(state.galaxy, nullptr);
}

TEST_F(GameStateOwnershipTest, AStarSystemIsOwnedOnlyWhileNoGalaxyIsHeld) {
    GameState state;
    EXPECT_EQ(state.setCurrentStarSystem(systemA), systemA);
    state.setCurrentStarSystem(systemB);
    EXPECT_EQ(destroyed(), std::vector<void*>{systemA}) << "a stand-alone system is freed";

    destroyed().clear();
    // systemB was set before a galaxy was held and systemA is set after it, yet dropping them now
    // must bring no destroy call.
    state.setGalaxyObjects(galaxyA);
    state.setCurrentStarSystem(systemA);
    state.setCurrentStarSystem(nullptr);
    EXPECT_TRUE(destroyed().empty()) << "systems of a galaxy belong to it";
}

TEST(GameStateLogTest, BatchSpriteSwitchIsLoggedTwice) {
    GameState state;
    // The capture has to exist before the call it listens to; false is logged as 0.
    LogCapture capture;
    state.setBatchSpritesEnabled(false);
    EXPECT_FALSE(state.createBatchSprites);
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"CREATE BATCH SPRITE SET TO VALUE 0",
                                                         "CREATE BATCH SPRITE SET TO VALUE 0"}));
}

}  // namespace
