/*
 * Checks how queens are generated for the waves mode and for the test battle, what a queen is
 * worth in battle rewards, which star system the test battle picks and which icon path a queen
 * asks for. The fixture puts a fresh profile into the game state, since code such as icon loading
 * finds the profile there and not through an argument. Queen numbers and texture ids follow the
 * profile's count of created queens, so a repeatable result needs that count put back as well as
 * the same seed. Comparisons of whole queens go through the JSON text of their strains.
 */
#include <gtest/gtest.h>
#include <json/value.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ProfileTestSupport.h"
#include "game/app/TestBattle.h"
#include "game/battle/EnemyStrain.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/galaxy/GalaxyServices.h"
#include "game/galaxy/GalaxySprites.h"
#include "game/galaxy/QueenGeneration.h"
#include "game/galaxy/QueenIcon.h"
#include "game/galaxy/StarSystemData.h"
#include "game/graphics/EnemyShapeLibrary.h"
#include "game/shell/EnemyBalance.h"
#include "game/shell/GameSettings.h"
#include "game/shell/JsonIo.h"
#include "game/shell/ProfileProgression.h"
#include "game/units/QueenFactories.h"
#include "support/LogCapture.h"

using game::GalaxyQueen;
using testing_support::LogCapture;

namespace {

const std::string shippedAssets = TESSARY_SOURCE_ASSETS;

// A game folder holding the shipped hull pieces (the process-wide library is
// read from the first test's folder and kept), the shipped enemy ranges, a
// profile in use, the factories registered, and no icon graphics.
class QueenFactoriesTest : public profile_test::ProfileTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the copy below already needs its folder. The balance
        // is saved before the shipped ranges overwrite it, so TearDown can put back what the
        // process held before this test.
        profile_test::ProfileTest::SetUp();
        std::filesystem::copy_file(shippedAssets + "/enemy_shapes.shp", folder.file("enemy_shapes.shp"));
        game::ensureEnemyShapeLibrary();
        savedRanges_ = game::enemyBalance();
        game::loadEnemyDifficultyRangesFrom(shippedAssets + "/BALANCE/DIFFICULTY.json");
        game::setQueenIconRenderer(nullptr);
        game::setGalaxySpriteLoader(nullptr);
        // The counter belongs to the process and not to the fixture, so it goes back to 0 to keep
        // one test's queens from shifting the next test's numbers.
        game::setQueenTextureCounter(0);
        // An empty optional for each number means that no strain part is ever found, which keeps
        // the generated strains independent of a parts catalogue.
        game::setStrainPartLookup([](int32_t) { return std::optional<game::StrainPartSpec>(); });
        game::registerGalaxyQueenServices();
        profile = std::make_unique<game::PlayerProfile>("Ada", scheme());
        // The game state gets a plain pointer while the fixture keeps ownership, so the profile
        // has to outlive its use there.
        game::GameState::instance().profile = profile.get();
    }
    void TearDown() override {
        // The shared pointer is cleared before the profile is destroyed, so the game state never
        // points at a dead object. The base class goes last, mirroring SetUp.
        game::GameState::instance().profile = nullptr;
        profile.reset();
        game::setGalaxySpriteLoader(nullptr);
        game::setStrainPartLookup(nullptr);
        game::enemyBalance() = savedRanges_;
        profile_test::ProfileTest::TearDown();
    }

    // Writes the queen's own strain first and then the children in their stored order. Two queens
    // give equal text only if their strains match in number, order and written values, so one
    // string comparison covers them all. The queen must have a strain, as the pointer is followed
    // without a check.
    static std::string strainsJson(const GalaxyQueen& queen) {
        Json::Value all(Json::arrayValue);
        Json::Value object(Json::objectValue);
        queen.queenStrain->writeJson(object);
        all.append(object);
        for (const auto& child : queen.childStrains) {
            Json::Value childObject(Json::objectValue);
            child->writeJson(childObject);
            all.append(childObject);
        }
        return game::writeJsonString(all);
    }

    std::unique_ptr<game::PlayerProfile> profile;

private:
    game::EnemyBalance savedRanges_;
};

}  // namespace

TEST_F(QueenFactoriesTest, WavesModeGetsGeneratedQueensThatTheProfileOwns) {
    // The limits are set by hand so the expected values can be worked out. Wave 4 lies past the
    // last step of both tables: {3, 3} gives three queens, and the type steps at waves 1, 2 and 3
    // have by then admitted types 5, 6 and 8.
    game::DifficultyBalance& balance = game::difficultyBalance();
    balance.WAVE_LIMIT_QUEEN_SCORE_MIN_REACHES_MAX = 10;
    balance.WAVE_LIMIT_QUEEN_SCORE_MAX_REACEHS_MAX = 10;
    balance.wavesQueenCountIncrease = {{1, 1}, {3, 3}};
    balance.wavesQueenTypeIncrease = {{1, 5}, {2, 6}, {3, 8}};
    game::difficultyCeiling = 1.0f;
    profile->seed = 77;
    profile->waveCount = 4;

    game::createNextWaveQueens(*profile);
    ASSERT_EQ(profile->waveQueens.size(), 3u);
    EXPECT_EQ(profile->queensCreated, 3);
    // Keeps text and not pointers, because the second call replaces the queens in the profile's
    // list.
    std::vector<std::string> firstWave;
    for (std::size_t i = 0; i < 3; ++i) {
        const GalaxyQueen& queen = *profile->waveQueens[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(queen.queenNumber, static_cast<int>(i));
        EXPECT_EQ(queen.fleetSize, 1);
        EXPECT_EQ(queen.fleetFuel, 1);
        EXPECT_EQ(queen.missionType, 4);
        EXPECT_TRUE(queen.queenType == 5 || queen.queenType == 6 || queen.queenType == 8);
        ASSERT_NE(queen.queenStrain, nullptr);
        // Wave 4 of 10 at full difficulty: scores between 40 and 43.
        EXPECT_GE(queen.queenScore, 40.0f);
        EXPECT_LE(queen.queenScore, 43.0f);
        // Texture ids are 100 apart, so the three queens get 9000, 9100 and 9200.
        EXPECT_EQ(queen.queenStrain->textureId, 9000 + 100 * static_cast<int>(i)) << "numbered by the profile's count";
        EXPECT_GE(queen.childStrains.size(), 3u);
        EXPECT_EQ(queen.health, queen.queenStrain->health);
        firstWave.push_back(strainsJson(queen));
    }

    // The same wave again (the count of created queens put back) comes out the same.
    profile->queensCreated = 0;
    // Seed and wave number are unchanged and the count is 0 again, so each input of the first call
    // is repeated. The list must hold 3 queens afterwards and not 6, which shows that a new wave
    // replaces the old one.
    game::createNextWaveQueens(*profile);
    ASSERT_EQ(profile->waveQueens.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(strainsJson(*profile->waveQueens[i]), firstWave[i]) << i;
    }
    // Releasing them frees every queen with its strains (the sanitizer checks).
    profile->releaseWaveQueens();
    EXPECT_TRUE(profile->waveQueens.empty());
}

TEST_F(QueenFactoriesTest, BattleRewardsReadTheQueenStrainsScore) {
    game::WaveQueenOrder order;
    order.queenType = 7;
    order.score = 60.0f;
    // This queen is handed to no profile or galaxy, so the test itself has to destroy it at the
    // end.
    GalaxyQueen* queen = game::createWaveQueen(order);
    game::QueenRewardFacts facts = game::queenRewardFacts(queen);
    EXPECT_EQ(facts.strainScore, 60.0f);
    EXPECT_FALSE(facts.destroyedInBattle);
    // A death time of exactly 0 already counts as destroyed, so a living queen has to carry some
    // other value, and a test for "greater than 0" would miss this one.
    queen->deathTime = 0.0f;
    EXPECT_TRUE(game::queenRewardFacts(queen).destroyedInBattle);
    EXPECT_EQ(game::queenRewardFacts(nullptr).strainScore, 0.0f);

    const game::BattleRewards all = game::computeBattleRewards(std::vector<GalaxyQueen*>{queen}, true);
    const game::BattleRewards none = game::computeBattleRewards(std::vector<GalaxyQueen*>{}, true);
    // Only "not less" is asked of the metal, so the test holds even where a queen of this score
    // adds none.
    EXPECT_GE(all.metal, none.metal);
    game::destroyGalaxyQueen(queen);
    // Destroying no queen has to be harmless, just as asking for the facts of no queen gives a
    // score of 0 above.
    game::destroyGalaxyQueen(nullptr);
}

TEST_F(QueenFactoriesTest, TestBattleQueensHaveTheirTypesAndScoreAfterOneDiscardedDraw) {
    game::GalaxyData galaxy;
    auto* system = new game::StarSystemData();
    system->owningGalaxy = &galaxy;
    galaxy.systems.push_back(system);
    // Seeded right before the call, because the replay further down has to start from the same
    // point in the random sequence.
    engine::gameSrand(1234);
    const std::vector<GalaxyQueen*> queens = game::createTestBattleQueens(*profile, 6, galaxy, *system);
    ASSERT_EQ(queens.size(), 6u);
    EXPECT_EQ(galaxy.queens, queens) << "the galaxy owns them";
    EXPECT_EQ(system->queens, queens);
    EXPECT_EQ(profile->queensCreated, 6);
    // The types come from a fixed order and not from the random draws. A sixth queen repeats type
    // 1, and types 6 and 8 bring five child strains where the others bring four.
    const int types[] = {5, 8, 6, 7, 1, 1};
    for (std::size_t i = 0; i < queens.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(queens[i]->queenType, types[i]);
        EXPECT_EQ(queens[i]->queenNumber, static_cast<int>(i));
        EXPECT_EQ(queens[i]->queenScore, game::testBattleQueenScore);
        EXPECT_EQ(queens[i]->queenStrain->textureId, 9000 + 100 * static_cast<int>(i));
        EXPECT_EQ(queens[i]->childStrains.size(), types[i] == 6 || types[i] == 8 ? 5u : 4u);
        EXPECT_EQ(queens[i]->owningGalaxy, &galaxy);
    }

    // The first queen is what the generator makes after one discarded draw.
    profile->queensCreated = 0;
    engine::gameSrand(1234);
    // Stands for the discarded draw. Without it the replay would start one number early in the
    // sequence and its strains would differ from those of the first queen.
    engine::gameRand();
    GalaxyQueen replay;
    replay.queenType = 5;
    game::generateGalaxyQueen(replay, game::testBattleQueenScore);
    EXPECT_EQ(strainsJson(replay), strainsJson(*queens[0]));

    // A count of zero or below gives an empty list and is not treated as an error.
    EXPECT_TRUE(game::createTestBattleQueens(*profile, 0, galaxy, *system).empty());
    EXPECT_TRUE(game::createTestBattleQueens(*profile, -3, galaxy, *system).empty());
}

TEST_F(QueenFactoriesTest, TheTestBattleIsFoughtInAGeneratedSystemWithMoonsItsQueensAndAMission) {
    game::registerGalaxyModelServices();
    game::GameSettings& settings = game::GameSettings::instance();
    // The settings are one object for the whole process, so the count is kept here and put back at
    // the end.
    const int32_t savedCount = settings.numOfTestQueens;
    settings.numOfTestQueens = 3;
    game::GameState& state = game::GameState::instance();
    game::currentPlayer = profile.get();
    engine::gameSrand(99);
    ASSERT_TRUE(game::prepareTestBattleGalaxy(*profile, 99));
    game::GalaxyData* galaxy = state.galaxy;
    ASSERT_NE(galaxy, nullptr);
    game::StarSystemData* system = state.currentStarSystem;
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->owningGalaxy, galaxy);
    EXPECT_EQ(system, game::testBattleSystem(*galaxy, false));
    EXPECT_GE(system->planets.front().moons.size(), 3u);
    EXPECT_EQ(profile->currentMissionType, 4);
    ASSERT_EQ(system->queens.size(), 3u);
    EXPECT_EQ(galaxy->queens, system->queens);
    // The same fixed order of types as above, 5, 8, 6, so the queen at index 1 has type 8, and the
    // one at index 2 has texture id 9000 + 2 x 100.
    EXPECT_EQ(system->queens[1]->queenType, 8);
    EXPECT_EQ(system->queens[2]->queenStrain->textureId, 9200);
    EXPECT_EQ(system->planets.front().missionObjective, 4);
    EXPECT_EQ(system->planetProtectionTime, 15);
    EXPECT_NE(profile->missionPoint, engine::Point()) << "where the fleet enters";

    // The next test battle replaces the galaxy and the system.
    settings.numOfTestQueens = 1;
    // From here on the local galaxy and system pointers belong to the replaced battle, so the
    // checks below read the game state instead.
    ASSERT_TRUE(game::prepareTestBattleGalaxy(*profile, 100));
    EXPECT_NE(state.currentStarSystem, nullptr);
    EXPECT_EQ(state.currentStarSystem->queens.size(), 1u);
    // The galaxy is let go while the object destroyers are still set; clearing them first would
    // leave nothing to dispose of it with.
    state.setGalaxyObjects(nullptr);
    EXPECT_EQ(state.currentStarSystem, nullptr) << "it went with its galaxy";
    game::GameState::setObjectDestroyers(nullptr, nullptr);
    settings.numOfTestQueens = savedCount;
}

TEST_F(QueenFactoriesTest, WithoutAPlanetOfThreeMoonsTheTestBattleTakesTheSystemWithTheMostMoons) {
    game::GalaxyData galaxy;
    std::vector<game::StarSystemData*> systems;
    // Two systems tie at two moons, at index 1 and 3, so the test can tell the first of the most
    // from the last.
    for (std::size_t moons : {1u, 2u, 0u, 2u}) {
        auto* system = new game::StarSystemData();
        system->planets.resize(1);
        system->planets.front().moons.resize(moons);
        galaxy.systems.push_back(system);
        systems.push_back(system);
    }
    // The system with this sun has no moons at all, so when the flag is set its choice can only
    // come from the sun and not from the moon count.
    systems[2]->sunColour = {255, 150, 10};
    LogCapture log;
    EXPECT_EQ(game::testBattleSystem(galaxy, false), systems[1]) << "the first of the most";
    EXPECT_TRUE(log.contains("NO PLANET WITH THREE MOONS"));
    EXPECT_EQ(game::testBattleSystem(galaxy, true), systems[2]) << "the mode flag's sun";
    // Three moons now meet the wish in full, so index 3 wins although index 1 comes earlier in the
    // list.
    systems[3]->planets.front().moons.resize(3);
    EXPECT_EQ(game::testBattleSystem(galaxy, false), systems[3]);
    EXPECT_EQ(game::testBattleSystem(game::GalaxyData(), false), nullptr);
}

TEST_F(QueenFactoriesTest, IconNamesFromTheQueensFileNeverReachAPathUnchecked) {
    std::vector<std::string> asked;
    // Records each path and loads nothing, so loadIcon has to go on to its fallback and the list
    // shows the full order of attempts.
    game::setGalaxySpriteLoader([&asked](const std::string& path) -> engine::Sprite* {
        asked.push_back(path);
        return nullptr;
    });
    const std::string icons = profile->profileFolder() + "/QUEEN_ICONS/";
    struct Case {
        std::string spriteName;
        std::vector<std::string> expected;
    };
    // A plain file name is looked for in the profile's icon folder first and then replaced by the
    // symbol. Names with a path in them, a backslash or only dots skip the first step, so just the
    // symbol is asked for.
    const Case cases[] = {
        {"QUEEN_ICON_9000.png", {icons + "QUEEN_ICON_9000.png", game::queenSymbolPicture}},
        {"-", {game::queenSymbolPicture}},
        {"../../Bob/Bob.plr", {game::queenSymbolPicture}},
        {"/etc/passwd", {game::queenSymbolPicture}},
        {"..", {game::queenSymbolPicture}},
        {"a\\b.png", {game::queenSymbolPicture}},
        {"", {game::queenSymbolPicture}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spriteName);
        asked.clear();
        GalaxyQueen queen;
        queen.spriteName = c.spriteName;
        // A new capture for each case, so the message has to come from this queen and not from an
        // earlier one.
        LogCapture log;
        EXPECT_FALSE(queen.loadIcon()) << "nothing loads here";
        EXPECT_EQ(asked, c.expected);
        EXPECT_TRUE(log.contains("QUEEN SYMBOL queen_symbol.png NOT LOADED"));
    }

    // No profile in use, or one whose name was refused: only the symbol.
    game::PlayerProfile refused("../Eve", scheme());
    // The cast gives both entries of the braced list the same type; a bare nullptr beside a
    // profile pointer would not let the compiler deduce one.
    for (game::PlayerProfile* owner : {static_cast<game::PlayerProfile*>(nullptr), &refused}) {
        game::GameState::instance().profile = owner;
        asked.clear();
        GalaxyQueen queen;
        queen.spriteName = "QUEEN_ICON_9000.png";
        queen.loadIcon();
        EXPECT_EQ(asked, std::vector<std::string>{game::queenSymbolPicture});
    }

    // Without a loader (headless) nothing is asked at all.
    game::setGalaxySpriteLoader(nullptr);
    asked.clear();
    GalaxyQueen queen;
    EXPECT_FALSE(queen.loadIcon());
    EXPECT_TRUE(asked.empty());
}
