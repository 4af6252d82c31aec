/*
 * Runs the real loaders on the shipped difficulty file and looks at the result from two sides.
 * load() fills the global balances, which the range, ladder and pacing checks then read, while
 * root() parses the same file as plain JSON for checks on key names and raw arrays, and leaves the
 * globals alone. The fixture resets those globals before each test, so a test that reads a balance
 * has to call load() first or it sees only defaults. The folder and the balances are put back
 * afterwards, so other tests in the program are not affected.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "engine/platform/GamePath.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/EnemyBalance.h"
#include "game/shell/JsonIo.h"
#include "support/LogCapture.h"

// Checks the difficulty balance file the game ships (assets/BALANCE) against
// the loaders: every key they read is there under its exact name, nothing else
// is, and the numbers hang together the way the game's rules need them to.

using namespace game;
using testing_support::LogCapture;

namespace {

// Holds the resolved path and the two ways of reading it. The game folder and both balances are
// process-wide, so the fixture keeps copies for the length of a test.
class AuthoredBalanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedFolder_ = engine::gameFolder();
        savedBalance_ = difficultyBalance();
        savedEnemies_ = enemyBalance();
        // Starting from defaults keeps values loaded by an earlier test from standing in for a key
        // that this load did not set.
        difficultyBalance() = DifficultyBalance{};
        enemyBalance() = EnemyBalance{};
        engine::setGameFolder(TESSARY_SOURCE_ASSETS);
        // The folder has to be switched first, since the path is resolved against it. The first
        // test checks that the result lies in the source assets.
        path_ = engine::resolveGamePath(difficultyBalanceFile);
    }
    void TearDown() override {
        engine::setGameFolder(savedFolder_);
        difficultyBalance() = savedBalance_;
        enemyBalance() = savedEnemies_;
    }

    // Uses EXPECT because a fatal assertion cannot be used in a function that returns a value.
    // After a failed parse the calling test therefore goes on, and its later checks may fail too.
    BalanceLoadReport load() {
        BalanceLoadReport report = loadDifficultyValuesFrom(path_);
        EXPECT_TRUE(report.parsed);
        return report;
    }
    // Reads the file afresh on each call and does not touch the balances. A failed read is
    // reported, and the caller still gets whatever value holds.
    Json::Value root() const {
        Json::Value value;
        EXPECT_TRUE(readJsonFile(path_, value));
        return value;
    }

    std::string path_;

private:
    // Copies, not references: the tests overwrite the very objects these were taken from.
    std::string savedFolder_;
    DifficultyBalance savedBalance_;
    EnemyBalance savedEnemies_;
};

// Serves the failure messages only; each name is followed by a space, and an empty list gives an
// empty string.
std::string joined(const std::vector<std::string>& names) {
    std::ostringstream out;
    for (const std::string& name : names) {
        out << name << ' ';
    }
    return out.str();
}

// The key with its MIN word turned into MAX ("ENEMY_SIZE_MIN_LIGHT" ->
// "ENEMY_SIZE_MAX_LIGHT"), or empty when the key has no MIN word.
std::string maxPartnerOf(const std::string& key) {
    // The key is split at its underscores so that only a whole word MIN counts.
    // FORT_DEFENSE_MIN_VALUE becomes FORT_DEFENSE_MAX_VALUE, while a word that merely begins with
    // those letters is left as it is.
    std::vector<std::string> words;
    std::stringstream in(key);
    for (std::string word; std::getline(in, word, '_');) {
        words.push_back(word);
    }
    bool found = false;
    std::string partner;
    for (std::string& word : words) {
        if (word == "MIN") {
            word = "MAX";
            found = true;
        }
        // The underscore is put in only once there is something before it, so the partner does not
        // start with one.
        partner += (partner.empty() ? "" : "_") + word;
    }
    return found ? partner : std::string();
}

}  // namespace

TEST_F(AuthoredBalanceTest, LoadsEveryKeyWithoutMissingOrWrongTypedValues) {
    // Has to exist before the load, or the loader's lines would go by unseen.
    LogCapture capture;
    BalanceLoadReport report = load();

    EXPECT_TRUE(report.missingKeys.empty()) << joined(report.missingKeys);
    EXPECT_FALSE(capture.contains("BALANCE VALUE")) << "a value of the wrong type";
    EXPECT_FALSE(capture.contains("ERROR IN LOADING DIFFICULTY FILE"));
    EXPECT_EQ(path_, std::string(TESSARY_SOURCE_ASSETS) + "/BALANCE/DIFFICULTY.json");

    // The loader's fixed lines, in their order.
    const std::string loaded = "DIFFICULTY VALUES LOADED: " + path_;
    const DifficultyBalance& balance = difficultyBalance();
    // The path line stands here twice, so the log has to hold it at least twice before the drone
    // upgrade lines.
    const std::vector<std::string> expected = {
        loaded,
        loaded,
        "LOADING DRONE UPGRADE VALUES VALUES",
        "1 - COST: 1  VALUE: 2",
        "2 - COST: 2  VALUE: 3",
        "3 - COST: 3  VALUE: 4",
        "PROBABILITY OF FUEL SYSTEM!",
        "TURNS WHEN MAX QUEEN FLEET SIZES INCREASED: 1 12 28 45",
        "QUEEN_EVOLUTION_PROBABILITY_PER_TURN1: 0.060000",
        "CURRENT QUEEN EVOLUTION PROB: 0.060000   INCREASE_PROB: 0.080000   QUEEN_PRODUCTION_INTERVAL: 6",
        "ACHIEVEMENT LIMITS 25 20 10 25 15",
        "WAVE NUM THAT INCREASES QUEEN COUNT -  1 = 1",
        "WAVE MODE DIFFICULTY DATA LOADED\nMIN_MAX_REACHED: 40 MAX_MAX_REACHED: 20",
    };
    std::size_t next = 0;
    // The expected lines must appear in this order, but other lines may stand between them. The
    // position moves on only at a match, so a missing line stops it for good: without the
    // achievement line it stays at 10, and the message below names expected[10].
    for (const std::string& line : capture.lines()) {
        if (next < expected.size() && line == expected[next]) {
            ++next;
        }
    }
    // The min keeps the index inside the list even when every line was found and next equals the
    // size.
    EXPECT_EQ(next, expected.size()) << "first line not seen in order: " << expected[std::min(next, expected.size() - 1)];
    EXPECT_EQ(balance.rankUpgradeTables[UpgradeDroneCap].size(), 3u);
}

TEST_F(AuthoredBalanceTest, HoldsNoKeyThatNoLoaderReads) {
    std::set<std::string> known;
    for (const std::string& key : enemyBalanceKeyNames()) {
        known.insert(key);
    }
    for (const std::string& key : difficultyBalanceKeyNames()) {
        // Inserting a name that is already in the set returns false, so this also catches a name
        // listed twice by the difficulty loader itself.
        EXPECT_TRUE(known.insert(key).second) << "read by both loaders: " << key;
    }
    for (const std::string& key : root().getMemberNames()) {
        // This covers one direction, keys in the file that nobody reads. The other, keys that are
        // read but absent, is covered by missingKeys in the test above.
        EXPECT_EQ(known.count(key), 1u) << "no loader reads " << key;
    }
}

TEST_F(AuthoredBalanceTest, EveryMinimumIsBelowItsMaximum) {
    Json::Value file = root();
    int pairs = 0;
    for (const std::string& key : file.getMemberNames()) {
        std::string partner = maxPartnerOf(key);
        // Skips keys without a MIN word, those whose MAX partner is not in the file, and those
        // whose value is not a number, such as the arrays.
        if (partner.empty() || !file.isMember(partner) || !file[key].isNumeric()) {
            continue;
        }
        ++pairs;
        EXPECT_LT(file[key].asDouble(), file[partner].asDouble()) << key << " / " << partner;
    }
    // 53 queen and enemy pairs and 27 economy pairs.
    EXPECT_EQ(pairs, 80);

    // The loop above needed only the JSON; the comparisons from here on read the loaded balance.
    load();
    const DifficultyBalance& b = difficultyBalance();
    // The name rule above cannot find these pairs, as their lower key has no MIN word, so they are
    // written out one by one.
    EXPECT_LT(b.QUEEN_FLEET_SPLIT_PROBABILITY_AT_START, b.QUEEN_FLEET_SPLIT_PROBABILITY_MAX);
    EXPECT_LT(b.START_PART_COUNT_LIMIT, b.PART_COUNT_MAX_LIMIT);
    EXPECT_LT(b.START_PART_COUNT_LIMIT_FRIGATE, b.PART_COUNT_MAX_LIMIT_FRIGATE);
    EXPECT_LT(b.HOME_SYSTEM_RESOURCE_START, static_cast<float>(b.HOME_SYSTEM_RESOURCE_TARGET));
    // Equality is allowed here: a campaign may start with its storage full.
    EXPECT_LE(b.START_RESOURCE_VALUE_CONQUEST, b.START_RESOURCE_CAP_CONQUEST);
    EXPECT_LE(b.START_RESOURCE_VALUE_WAVES, b.START_RESOURCE_CAP_WAVES);
    EXPECT_LT(b.XP_CAP_INC, b.MAX_XP_CAP);
}

TEST_F(AuthoredBalanceTest, CapsTargetsAndDivisorsAreAboveZero) {
    load();
    const DifficultyBalance& b = difficultyBalance();
    // Each value travels with its name so that a failure says which key is wrong. A new cap or
    // divisor has to be added by hand, as nothing here finds it by itself.
    const std::pair<const char*, int> whole[] = {
        {"START_FUEL_CAP", b.START_FUEL_CAP},
        {"START_RESOURCE_CAP_CONQUEST", b.START_RESOURCE_CAP_CONQUEST},
        {"START_RESOURCE_CAP_WAVES", b.START_RESOURCE_CAP_WAVES},
        {"START_FLEET_SIZE", b.START_FLEET_SIZE},
        {"START_MOTHERSHIP_WIDTH", b.START_MOTHERSHIP_WIDTH},
        {"START_MOTHERSHIP_HEIGHT", b.START_MOTHERSHIP_HEIGHT},
        {"START_FRIGATE_WIDTH", b.START_FRIGATE_WIDTH},
        {"START_BUILD_SPEED", b.START_BUILD_SPEED},
        {"START_FORTIFIED_SYSTEMS_CAP", b.START_FORTIFIED_SYSTEMS_CAP},
        {"START_DRONE_CAP", b.START_DRONE_CAP},
        {"HOME_SYSTEM_RESOURCE_TARGET", b.HOME_SYSTEM_RESOURCE_TARGET},
        {"TURN_COUNT_TO_REACH", b.TURN_COUNT_TO_REACH},
        {"START_PART_COUNT_LIMIT", b.START_PART_COUNT_LIMIT},
        {"START_PART_COUNT_LIMIT_FRIGATE", b.START_PART_COUNT_LIMIT_FRIGATE},
        {"DRONE_LIFETIME", b.DRONE_LIFETIME},
        {"MAX_NUMBER_OF_QUEENS_PER_SYSTEM_AT_STRAT", b.MAX_NUMBER_OF_QUEENS_PER_SYSTEM_AT_STRAT},
        {"WAVE_LIMIT_QUEEN_SCORE_MAX_REACEHS_MAX", b.WAVE_LIMIT_QUEEN_SCORE_MAX_REACEHS_MAX},
        {"WAVE_LIMIT_QUEEN_SCORE_MIN_REACHES_MAX", b.WAVE_LIMIT_QUEEN_SCORE_MIN_REACHES_MAX},
        {"ACHIEVEMENT_ENGINEER_TARGET", b.ACHIEVEMENT_ENGINEER_TARGET},
        {"ACHIEVEMENT_RESEARCHER_TARGET", b.ACHIEVEMENT_RESEARCHER_TARGET},
        {"ACHIEVEMENT_CONQUEROR_TARGET", b.ACHIEVEMENT_CONQUEROR_TARGET},
        {"ACHIEVEMENT_VETERAN_TARGET", b.ACHIEVEMENT_VETERAN_TARGET},
        {"ACHIEVEMENT_BUILDER_TARGET", b.ACHIEVEMENT_BUILDER_TARGET},
        {"PART_COUNT_MAX_CIW_TURRET", b.PART_COUNT_MAX_CIW_TURRET},
        {"PART_COUNT_MAX_MEDIUM_ARTILLERY_TURRET", b.PART_COUNT_MAX_MEDIUM_ARTILLERY_TURRET},
        {"PART_COUNT_MAX_LARGE_ARTILLERY_TURRET", b.PART_COUNT_MAX_LARGE_ARTILLERY_TURRET},
        {"PART_COUNT_MAX_MEDIUM_LASER_TURRET", b.PART_COUNT_MAX_MEDIUM_LASER_TURRET},
        {"PART_COUNT_MAX_LARGE_LASER_TURRET", b.PART_COUNT_MAX_LARGE_LASER_TURRET},
        {"PART_COUNT_MAX_MEDIUM_MISSILE_TURRET", b.PART_COUNT_MAX_MEDIUM_MISSILE_TURRET},
        {"PART_COUNT_MAX_LARGE_MISSILE_TURRET", b.PART_COUNT_MAX_LARGE_MISSILE_TURRET},
        {"PART_COUNT_MAX_LARGE_REACTOR", b.PART_COUNT_MAX_LARGE_REACTOR},
        {"PART_COUNT_MAX_MEDIUM_REACTOR", b.PART_COUNT_MAX_MEDIUM_REACTOR},
        {"PART_COUNT_MAX_LARGE_ENGINE", b.PART_COUNT_MAX_LARGE_ENGINE},
        {"PART_COUNT_MAX_MEDIUM_ENGINE", b.PART_COUNT_MAX_MEDIUM_ENGINE},
        {"PART_COUNT_MAX_MEDIUM_SHIELD_GENERATOR", b.PART_COUNT_MAX_MEDIUM_SHIELD_GENERATOR},
        {"PART_COUNT_MAX_SMALL_SHIELD_GENERATOR", b.PART_COUNT_MAX_SMALL_SHIELD_GENERATOR},
        {"PART_COUNT_MAX_MEDIUM_ARMOR", b.PART_COUNT_MAX_MEDIUM_ARMOR},
        {"PART_COUNT_MAX_SMALL_ARMOR", b.PART_COUNT_MAX_SMALL_ARMOR},
    };
    for (auto [key, value] : whole) {
        EXPECT_GT(value, 0) << key;
    }
    const EnemyBalance& e = enemyBalance();
    const std::pair<const char*, float> real[] = {
        {"HOME_SYSTEM_RESOURCE_START", b.HOME_SYSTEM_RESOURCE_START},
        {"DIFFICULTY_MAX_REACH_TURN", b.DIFFICULTY_MAX_REACH_TURN},
        {"FORT_DEFENSE_MIN_VALUE", b.FORT_DEFENSE_MIN_VALUE},
        {"FORT_EXTRACTION_MIN_VALUE", b.FORT_EXTRACTION_MIN_VALUE},
        {"GALAXY_WEAPON_FORTIFY_DEFENSE_PRICE", b.GALAXY_WEAPON_FORTIFY_DEFENSE_PRICE},
        {"GALAXY_WEAPON_FORTIFY_EXTRACTION_PRICE", b.GALAXY_WEAPON_FORTIFY_EXTRACTION_PRICE},
        {"XP_CAP_INC", b.XP_CAP_INC},
        {"POWER_CORE_RECHARGE_DURATION", b.POWER_CORE_RECHARGE_DURATION},
        {"LARGE_TURRET_RECHARGE_DURATION", b.LARGE_TURRET_RECHARGE_DURATION},
        {"QUEEN_HEALTH_MIN", e.QUEEN_HEALTH_MIN},
        {"QUEEN_SIZE_MIN", e.QUEEN_SIZE_MIN},
        {"QUEEN_GALAXY_ATTACK_MIN", e.QUEEN_GALAXY_ATTACK_MIN},
        {"QUEEN_TURRET_FIRE_RATE_MIN", e.QUEEN_TURRET_FIRE_RATE_MIN},
        {"ENEMY_VELOCITY_MIN_LIGHT", e.ENEMY_VELOCITY_MIN_LIGHT},
    };
    for (auto [key, value] : real) {
        EXPECT_GT(value, 0.0f) << key;
    }
    // Both ends are excluded, so a value of exactly 0 or exactly 1 fails.
    const std::pair<const char*, float> probabilities[] = {
        {"PROBABILITY_OF_FUEL_SYSTEM", b.PROBABILITY_OF_FUEL_SYSTEM},
        {"QUEEN_EVOLUTION_PROBABILITY_PER_TURN", b.QUEEN_EVOLUTION_PROBABILITY_PER_TURN},
        {"QUEEN_FLEET_REPAIR_PROBABILITY_PER_TURN", b.QUEEN_FLEET_REPAIR_PROBABILITY_PER_TURN},
        {"QUEEN_FLEET_SIZE_INCREASE_PROBABILITY_PER_TURN", b.QUEEN_FLEET_SIZE_INCREASE_PROBABILITY_PER_TURN},
        {"QUEEN_FLEET_SPLIT_PROBABILITY_MAX", b.QUEEN_FLEET_SPLIT_PROBABILITY_MAX},
        {"DIFFICULTY_INTERVAL", b.DIFFICULTY_INTERVAL},
    };
    for (auto [key, value] : probabilities) {
        EXPECT_GT(value, 0.0f) << key;
        EXPECT_LT(value, 1.0f) << key;
    }
    // A retreat costs experience; extraction is a percentage.
    EXPECT_LT(b.RETREAT_XP_COST, 0.0f);
    EXPECT_FLOAT_EQ(b.FORT_EXTRACTION_MAX_VALUE, 100.0f);
    EXPECT_GE(e.QUEEN_TURRETS_MIN, 1);
}

TEST_F(AuthoredBalanceTest, RankUpgradeLaddersCostMoreAndGrantMoreWithEachLevel) {
    load();
    const DifficultyBalance& b = difficultyBalance();
    const std::pair<RankUpgradeType, int> startingValues[] = {
        {UpgradeFleetSlots, b.START_FLEET_SIZE},
        {UpgradeResourceStorage, b.START_RESOURCE_CAP_CONQUEST},
        {UpgradeFuelStorage, b.START_FUEL_CAP},
        {UpgradeFortifiedSystems, b.START_FORTIFIED_SYSTEMS_CAP},
        {UpgradeDroneCap, b.START_DRONE_CAP},
        {UpgradeBuildSpeed, b.START_BUILD_SPEED},
    };
    for (auto [type, start] : startingValues) {
        SCOPED_TRACE(type);
        UpgradeTable table = rankUpgradeTable(type);
        // The fuel table's fourth row repeats its third.
        std::size_t distinct = type == UpgradeFuelStorage ? table.size() - 1 : table.size();
        // Seeded with what the player starts with, so the first row already has to grant more than
        // that. If the start is 2, a first row of 2 fails and one of 3 passes.
        float previousValue = static_cast<float>(start);
        // The first row has to cost at least 1. Later rows may cost the same as the one before,
        // but not less.
        int previousCost = 1;
        for (std::size_t i = 0; i < distinct; ++i) {
            EXPECT_GE(table[i].cost, previousCost) << "row " << i;
            EXPECT_GT(table[i].value, previousValue) << "row " << i;
            previousCost = table[i].cost;
            previousValue = table[i].value;
        }
    }
    // Six destroyer slots at most.
    EXPECT_FLOAT_EQ(rankUpgradeTable(UpgradeFleetSlots).back().value, 6.0f);

    // Sizes have two sides, so these tables are compared by columns and rows instead of a single
    // value.
    const std::pair<RankUpgradeType, std::pair<int, int>> startingAreas[] = {
        {UpgradeMothershipSize, {b.START_MOTHERSHIP_WIDTH, b.START_MOTHERSHIP_HEIGHT}},
        {UpgradeDestroyerSize, {b.START_FRIGATE_WIDTH, b.startFrigateHeight}},
    };
    for (auto [type, area] : startingAreas) {
        SCOPED_TRACE(type);
        float columns = static_cast<float>(area.first);
        float rows = static_cast<float>(area.second);
        int previousCost = 1;
        for (const UpgradeLevel& row : rankUpgradeTable(type)) {
            EXPECT_GE(row.cost, previousCost);
            // Neither side may shrink and the area has to grow. From 4 by 6, a row of 4 by 7
            // passes (28 against 24), but 5 by 5 fails on its rows although 25 is more than 24.
            EXPECT_GE(row.sizeX, columns);
            EXPECT_GE(row.sizeY, rows);
            EXPECT_GT(row.sizeX * row.sizeY, columns * rows);
            previousCost = row.cost;
            columns = row.sizeX;
            rows = row.sizeY;
        }
    }
}

TEST_F(AuthoredBalanceTest, DroneLevelsGrowWithLevelAndAreAffordable) {
    load();
    const DifficultyBalance& b = difficultyBalance();
    ASSERT_EQ(b.droneLevels.size(), 4u);
    for (std::size_t i = 0; i < b.droneLevels.size(); ++i) {
        const UpgradeLevel& row = b.droneLevels[i];
        SCOPED_TRACE(i);
        EXPECT_GT(row.priceResource, 0.0f);
        EXPECT_GT(row.priceFuel, 0.0f);
        // A level dearer than the starting fuel cap could not be paid for even with a full tank
        // until the storage had been upgraded.
        EXPECT_LE(row.priceFuel, static_cast<float>(b.START_FUEL_CAP));
        EXPECT_GT(row.count, 0);
        // The first level has no level below it to compare with.
        if (i > 0) {
            const UpgradeLevel& below = b.droneLevels[i - 1];
            EXPECT_GT(row.cost, below.cost);
            EXPECT_GT(row.attack, below.attack);
            EXPECT_GT(row.defense, below.defense);
            EXPECT_GT(row.range, below.range);
            // The count alone may stay the same from one level to the next; cost, attack, defence
            // and range have to rise.
            EXPECT_GE(row.count, below.count);
        }
    }
}

TEST_F(AuthoredBalanceTest, FortificationsWavesAndQueenPacingFitTheCampaign) {
    load();
    const DifficultyBalance& b = difficultyBalance();

    // A repaired level-3 defence fort stays within the range a fort can be built to.
    EXPECT_LE(fortificationLevel(3).defenceFortStrength, b.FORT_DEFENSE_MAX_VALUE);
    EXPECT_GT(fortificationLevel(2).defenceFortStrength, b.FORT_DEFENSE_MIN_VALUE);

    // The queen-fleet classes and the difficulty ramp arrive within the campaign.
    EXPECT_LT(b.TURN_NUMBER_WHEN_MAX_QUEEN_COUNT_INCREASED_TO_2, b.TURN_NUMBER_WHEN_MAX_QUEEN_COUNT_INCREASED_TO_3);
    EXPECT_LT(b.TURN_NUMBER_WHEN_MAX_QUEEN_COUNT_INCREASED_TO_3, b.TURN_NUMBER_WHEN_MAX_QUEEN_COUNT_INCREASED_TO_4);
    EXPECT_LT(b.TURN_NUMBER_WHEN_MAX_QUEEN_COUNT_INCREASED_TO_4, b.TURN_COUNT_TO_REACH);
    EXPECT_LE(b.DIFFICULTY_MAX_REACH_TURN, static_cast<float>(b.TURN_COUNT_TO_REACH));
    const int perSystem[] = {b.TURN_NUMBER_WHEN_MAX_QUEENS_PER_SYSTEM_1, b.TURN_NUMBER_WHEN_MAX_QUEENS_PER_SYSTEM_2,
                             b.TURN_NUMBER_WHEN_MAX_QUEENS_PER_SYSTEM_3, b.TURN_NUMBER_WHEN_MAX_QUEENS_PER_SYSTEM_4,
                             b.TURN_NUMBER_WHEN_MAX_QUEENS_PER_SYSTEM_5};
    // Equal neighbours pass this check, so two steps may fall on the same turn, unlike the strict
    // comparisons above.
    EXPECT_TRUE(std::is_sorted(std::begin(perSystem), std::end(perSystem)));

    // Each wave table pairs its arrays one to one, waves in rising order.
    Json::Value file = root();
    // The arrays are read from the JSON because their lengths and order are to be checked as
    // written in the file.
    for (const char* stem : {"WAVES_THAT_INCREASE_QUEEN_COUNTS", "WAVES_THAT_INCREASE_QUEEN_TYPES",
                             "WAVES_THAT_INCREASE_FLEET_SLOTS"}) {
        const Json::Value& keys = file[std::string(stem) + "_KEYS"];
        const Json::Value& values = file[std::string(stem) + "_VALUES"];
        EXPECT_EQ(keys.size(), values.size()) << stem;
        // Starts at the second entry, as each one is compared with its predecessor. Strictly
        // rising keys also rule out the same wave appearing twice.
        for (Json::ArrayIndex i = 1; i < keys.size(); ++i) {
            EXPECT_LT(keys[i - 1].asInt(), keys[i].asInt()) << stem;
        }
        // With the first entry at wave 1, every wave from 1 on has an entry at or before it.
        EXPECT_EQ(keys[0].asInt(), 1) << stem;
    }
    for (auto [wave, type] : b.wavesQueenTypeIncrease) {
        EXPECT_TRUE(type >= 5 && type <= 8) << "wave " << wave;
    }
    for (auto [wave, slots] : b.wavesFleetSlotIncrease) {
        EXPECT_TRUE(slots >= 1 && slots <= 6) << "wave " << wave;
    }
    // The lower queen score of a wave stays below the upper one until both reach 100.
    for (int wave = 1; wave <= 60; ++wave) {
        // The casts keep the division in floating point. With divisors of 40 for the lower score
        // and 20 for the upper, wave 10 gives 10 * 100 / 40 = 25 and 10 * 95 / 20 + 5 = 52.5.
        float low = static_cast<float>(wave) * 100.0f / static_cast<float>(b.WAVE_LIMIT_QUEEN_SCORE_MIN_REACHES_MAX);
        float high = static_cast<float>(wave) * 95.0f / static_cast<float>(b.WAVE_LIMIT_QUEEN_SCORE_MAX_REACEHS_MAX) + 5;
        // Both lines go on rising past 100, so they are cut off there before they are compared.
        // With the same divisors, wave 50 gives 125 and 242.5, both cut to 100, which is why
        // equality has to pass.
        EXPECT_LE(std::min(low, 100.0f), std::min(high, 100.0f)) << "wave " << wave;
    }
}
