// A seeded campaign played headless with the shipped balance: the same seed
// plays the same turns (two runs give one snapshot), and the snapshot of the
// committed seed is the golden one. Set TESSARY_WRITE_GOLDEN=1 to rewrite the
// golden file after a deliberate change of the rules.

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "GalaxyTestSupport.h"
#include "game/galaxy/HeadlessCampaign.h"
#include "game/shell/JsonIo.h"

namespace {

constexpr int goldenSeed = 7;
constexpr int goldenRadius = 10000;
constexpr int goldenTurns = 50;
// A hard campaign: queen fleets grow, split and attack without waiting for
// the player's first fort.
constexpr float goldenDifficulty = 1.5f;
const std::string goldenFile = TESSARY_GALAXY_FIXTURES_DIR "/headless_campaign_seed7.json";

class HeadlessCampaignTest : public galaxy_test::GalaxyRulesTest {
protected:
    void SetUp() override {
        GalaxyRulesTest::SetUp();
        const std::string assets = TESSARY_SOURCE_ASSETS;
        game::loadDifficultyValuesFrom(assets + "/BALANCE/DIFFICULTY.json");
        game::loadEnemyDifficultyRangesFrom(assets + "/BALANCE/DIFFICULTY.json");
    }

    // The snapshot after `turns` turns of a fresh player's campaign.
    std::string play(int seed, int turns, int* played = nullptr) {
        game::PlayerProfile fresh("Bo", scheme());
        game::HeadlessCampaign campaign(fresh, goldenRadius, seed, goldenDifficulty);
        EXPECT_TRUE(campaign.started());
        const int count = campaign.playTurns(turns);
        if (played != nullptr) {
            *played = count;
        }
        return game::writeJsonString(campaign.snapshot());
    }
};

TEST_F(HeadlessCampaignTest, OneSeedPlaysOneCampaign) {
    int played = 0;
    const std::string first = play(goldenSeed, goldenTurns, &played);
    EXPECT_GT(played, 10);
    EXPECT_EQ(play(goldenSeed, goldenTurns), first);
    EXPECT_NE(play(goldenSeed + 1, 3), play(goldenSeed, 3));

    Json::Value snapshot;
    ASSERT_TRUE(game::parseJson(first, snapshot));
    EXPECT_EQ(snapshot["player"]["turn"].asInt(), played) << "a new campaign starts at turn 0";
    EXPECT_FALSE(snapshot["queens"].empty()) << "the first queens were spawned and live";

    if (std::getenv("TESSARY_WRITE_GOLDEN") != nullptr) {
        std::ofstream(goldenFile, std::ios::binary) << first;
    }
    EXPECT_EQ(first, profile_test::readFile(goldenFile))
        << "the rules changed the campaign of seed " << goldenSeed << "; if on purpose, rewrite the golden file";
}

}  // namespace
