// The developer's test battle on the test display: a freshly generated
// galaxy, its battle system with the planet, its moons and the test queens,
// built by the star system itself and drawn from the run-time sprite sheets
// (pictures kept in the build folder).
#include <gtest/gtest.h>

#include <algorithm>

#include "SheetBattleGl.h"
#include "game/app/TestBattle.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattlePlanet.h"
#include "game/battle/EnemyStrain.h"
#include "game/battle/GameLayer.h"
#include "game/battle/GameScene.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyServices.h"
#include "game/galaxy/StarSystemData.h"
#include "game/graphics/EnemyShapeLibrary.h"
#include "game/shell/EnemyBalance.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "game/units/SystemBattle.h"
#include "support/DesignFixture.h"

namespace {

using engine::Point;

// Every global the test touches is put back here, since the settings, the enemy balance and the
// current player outlive a single test. SetUp fills them only after the base fixture has set
// itself up, and TearDown restores them before the base fixture goes.
class TestBattleGlTest : public battle_gl_test::SheetBattleGlTest {
protected:
    void SetUp() override {
        SheetBattleGlTest::SetUp();
        // A skip in the base SetUp returns only from that function, so this one has to stop by
        // itself.
        if (IsSkipped()) {
            return;
        }
        // Both values are copied before the load below overwrites the enemy balance.
        savedQueens_ = game::GameSettings::instance().numOfTestQueens;
        savedRanges_ = game::enemyBalance();
        game::loadEnemyDifficultyRangesFrom(std::string(TESSARY_ASSETS_DIR) + "/BALANCE/DIFFICULTY.json");
        game::ensureEnemyShapeLibrary();
        game::registerGalaxyModelServices();
        game::currentPlayer = &player->profile();
    }
    void TearDown() override {
        // After a skip nothing was saved, so restoring would write the members' defaults, such as
        // 0 queens, over the real settings.
        if (!IsSkipped()) {
            // The scene goes first, while the galaxy objects and the current player are still set.
            releaseScene();
            game::GameState::instance().setGalaxyObjects(nullptr);
            game::GameState::setObjectDestroyers(nullptr, nullptr);
            game::currentPlayer = nullptr;
            game::enemyBalance() = savedRanges_;
            game::GameSettings::instance().numOfTestQueens = savedQueens_;
        }
        SheetBattleGlTest::TearDown();
    }

private:
    int32_t savedQueens_ = 0;
    game::EnemyBalance savedRanges_;
};

TEST_F(TestBattleGlTest, TheTestBattleIsFoughtAtThePlanetAndMoonsOfAGeneratedSystem) {
    game::GameSettings::instance().numOfTestQueens = 3;
    engine::gameSrand(2024);
    ASSERT_TRUE(game::prepareTestBattleGalaxy(player->profile(), 2024));
    game::StarSystemData* system = game::GameState::instance().currentStarSystem;
    ASSERT_NE(system, nullptr);
    // The system itself builds the battle and names its queens for the sheets.
    game::registerGalaxyBattleServices();

    game::GameLayer* layer = startBattle();
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->planets.size(), 1u);
    auto* planet = layer->planets.front()->asBattlePlanet();
    ASSERT_NE(planet, nullptr);
    // Taken from the generated data, so the checks below follow whatever number of moons the
    // galaxy produced.
    const std::size_t moons = system->planets.front().moons.size();
    EXPECT_GE(moons, 3u);
    EXPECT_EQ(planet->moons.size(), moons);
    EXPECT_TRUE(planet->defended) << "the mission's objective";
    // The expected health grows with the moons: three of them give (3 + 2) * 10000 = 50000.
    EXPECT_EQ(planet->defendedMaxHealth, static_cast<float>(moons + 2) * 10000.0f);
    EXPECT_EQ(layer->system.missionObjectiveHealth, planet->defendedMaxHealth);
    ASSERT_EQ(game::liveQueens.size(), 3u);
    ASSERT_FALSE(layer->playerShips.empty());
    const Point fleet = layer->playerShips.front()->getPosition();
    EXPECT_LT(fleet.distanceTo(player->profile().missionPoint), 1.0f) << "the fleet enters at the mission point";

    // The whole system: the planet with its moons, the fleet and the queens.
    layer->setScale(0.0016f);
    layer->centerViewOn(planet->getPosition());
    std::vector<gui_test::Rgba8> pixels = draw(scene_);
    savePng(pixels, "test_battle_system.png");
    EXPECT_GT(brightness(colourAt(pixels, layer, planet->getPosition())), 60) << "the planet shows";
    for (const game::BattlePlanet* moon : planet->moons) {
        EXPECT_GT(brightness(colourAt(pixels, layer, moon->getPosition())), 60) << "a moon shows";
    }

    // Closer: the queens facing the planet.
    Point queens;
    for (const game::GameObject* queen : game::liveQueens) {
        // Each queen adds her share of the mean position. With three queens at x = 0, 300 and 600
        // the shares are 0, 100 and 200, which sum to 300. The size is known to be 3 from the
        // assertion above, so the division is never by zero.
        queens = queens + queen->getPosition() * (1.0f / static_cast<float>(game::liveQueens.size()));
    }
    layer->setScale(0.006f);
    // Halfway between the queens' mean position and the planet.
    layer->centerViewOn((queens + planet->getPosition()) * 0.5f);
    pixels = draw(scene_);
    savePng(pixels, "test_battle_queens.png");
    for (const game::GameObject* queen : game::liveQueens) {
        EXPECT_GT(brightness(colourAt(pixels, layer, queen->getPosition())), 40) << "a queen shows";
    }
}

}  // namespace
