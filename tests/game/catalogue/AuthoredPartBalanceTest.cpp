/*
 * Reads the shipped part and difficulty balance into the process-wide balance objects before a
 * test body runs, then checks the figures there. The tests read them through partBalance() and
 * difficultyBalance(), so a changed number in either JSON file can fail a test with no code
 * touched. Two tests compare fields directly, by size and by score range; the others follow the
 * keys through the loader, add up sample ships with figuresOf and mobilityOf, or weigh research
 * costs against income. The bounds are design limits, so retuning the balance may mean moving them
 * on purpose.
 */
#include <gtest/gtest.h>
#include <json/value.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "CatalogueTestSupport.h"
#include "engine/platform/GamePath.h"
#include "game/catalogue/PartRanges.h"
#include "game/catalogue/PartSize.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/EnemyBalance.h"
#include "game/shell/JsonIo.h"
#include "game/shell/UnitType.h"
#include "support/LogCapture.h"

// Checks the part balance file the game ships (assets/BALANCE) against the
// loader, and against the rest of the game: the ships a new commander can
// build from the starting catalogue, the research income of the difficulty
// file and the research panel's costs.

using namespace game;
using catalogue_test::shippedPartBalancePath;
using testing_support::LogCapture;

namespace {

// The balance objects are global, so this fixture copies the difficulty and enemy figures before
// loading and puts them back afterwards; other tests in the same program then see the values they
// had before. The part figures are loaded by the inherited loadShippedBalance.
class AuthoredPartBalanceTest : public catalogue_test::PartBalanceFixture {
protected:
    void SetUp() override {
        PartBalanceFixture::SetUp();
        // The copies must be taken before the load below, or TearDown would restore the shipped
        // values instead of the earlier ones.
        savedDifficulty_ = difficultyBalance();
        savedEnemies_ = enemyBalance();
        loadShippedBalance();
        // A fatal failure in SetUp skips the test body but still runs TearDown. Both copies exist
        // by this point, so the restore is valid even when the difficulty file can't be parsed.
        ASSERT_TRUE(loadDifficultyValuesFrom(std::string(TESSARY_SOURCE_ASSETS) + "/BALANCE/DIFFICULTY.json").parsed);
    }
    void TearDown() override {
        // Undoes SetUp in reverse: this class's figures first, the base class last.
        difficultyBalance() = savedDifficulty_;
        enemyBalance() = savedEnemies_;
        PartBalanceFixture::TearDown();
    }

private:
    DifficultyBalance savedDifficulty_;
    EnemyBalance savedEnemies_;
};

// A part of the starting catalogue: the worst end of its kind's and size's ranges.
struct StarterPart {
    // Kind and pixel size together are the key for partRanges and partSizeForPixels, so a pair
    // without an entry there can't be used in a design.
    int32_t unitType;
    int sizePixels;
    int count;
};

// What a design of starter parts adds up to.
struct DesignFigures {
    // Summed from reactors only; the power of the other kinds goes to draw.
    float production = 0.0f;
    float draw = 0.0f;
    float price = 0.0f;
    float mass = 0.0f;
    float thrust = 0.0f;
    // Area in cells of 64 by 64 pixels, the unit that the hull width and height are compared in.
    float squares = 0.0f;
    int parts = 0;
};

// Adds up a design part by part, each figure multiplied by the part's count. Both table lookups
// are dereferenced without a check, so each entry must name a known kind and size. An empty design
// returns all zeros, which mobilityOf can't use because it divides by mass.
DesignFigures figuresOf(const std::vector<StarterPart>& design) {
    DesignFigures f;
    for (const StarterPart& part : design) {
        const PartRanges ranges = *partRanges(partBalance(), part.unitType, part.sizePixels);
        // The sum below picks its target by kind: reactors add to production, all else to draw.
        // Damage absorbers land on the draw side but add 0.
        const auto n = static_cast<float>(part.count);
        (part.unitType == UNIT_SHIP_PART_REACTOR ? f.production : f.draw) +=
            part.unitType == UNIT_SHIP_PART_DAMAGE_ABSORBER ? 0.0f : n * ranges.power.min;
        // A tenth is added to the lowest price: two parts with a minimum of 100 count as 220.
        f.price += n * ranges.price.min * 1.1f;
        // Highest mass here and lowest thrust below make the mobility figure a cautious one.
        f.mass += n * ranges.mass.max;
        f.thrust += n * ranges.thrust.min;
        const engine::Size footprint = partSizeToPixels(*partSizeForPixels(part.unitType, part.sizePixels));
        // A footprint of 128 by 128 pixels gives 16384 / 4096 = 4 squares for each part.
        f.squares += n * footprint.width * footprint.height / (64.0f * 64.0f);
        f.parts += part.count;
    }
    return f;
}

// The designer's mobility: 100 at a thrust of 14 per unit of mass.
float mobilityOf(const DesignFigures& f) { return std::min(f.thrust / f.mass * 100.0f / 1400.0f, 1.0f) * 100.0f; }

}  // namespace

// Works from the file towards the members: each key must be known to the loader, be numeric and
// have arrived unchanged in the loaded balance. The second load then checks the other direction
// through the loader's own report.
TEST_F(AuthoredPartBalanceTest, EveryKeyOfTheFileFillsItsMember) {
    Json::Value file;
    ASSERT_TRUE(readJsonFile(shippedPartBalancePath(), file));
    const std::vector<std::string> names = file.getMemberNames();
    // Pins the number of keys, so adding or removing one in the file needs this figure changed
    // too. The check isn't fatal, and the loop still names the key that has no member.
    EXPECT_EQ(names.size(), 286u);
    const std::vector<std::string> keys = partBalanceKeyNames();
    const std::set<std::string> known(keys.begin(), keys.end());
    for (const std::string& key : names) {
        SCOPED_TRACE(key);
        ASSERT_EQ(known.count(key), 1u) << "no member reads this key";
        ASSERT_TRUE(file[key].isNumeric());
        double member = 0.0;
        ASSERT_TRUE(partBalanceValue(partBalance(), key, member));
        // The file's number is narrowed to float before comparing, since a value such as 0.1 loses
        // digits in a float member and would differ from the double that was read. With the same
        // rounding on both sides, exact equality can be asked for.
        EXPECT_EQ(member, static_cast<double>(static_cast<float>(file[key].asDouble())));
    }

    // Capturing starts just before a repeated load, so that load's messages are the ones searched
    // below. The load in SetUp happened too early to be seen here.
    LogCapture capture;
    const BalanceLoadReport report = loadPartBalanceFrom(shippedPartBalancePath());
    EXPECT_TRUE(report.missingKeys.empty());
    EXPECT_TRUE(report.wrongTypeKeys.empty());
    EXPECT_FALSE(capture.contains("BALANCE VALUE"));
    EXPECT_FALSE(capture.contains("ERROR IN SCORE"));
}

TEST_F(AuthoredPartBalanceTest, RangesPricesAndCountsAreUsable) {
    // Each problem becomes a failure of its own that doesn't stop the test, so one run lists them
    // all.
    const std::vector<std::string> problems = partBalanceProblems(partBalance());
    for (const std::string& problem : problems) {
        ADD_FAILURE() << problem;
    }
    // Every range that generation reads is a real range.
    for (const GeneratedKindSize& kind : generatedKindsAndSizes()) {
        // The lookup is dereferenced unchecked, so each generated kind and size needs an entry in
        // the range table.
        const PartRanges r = *partRanges(partBalance(), kind.unitType, kind.sizePixels);
        SCOPED_TRACE(testing::Message() << kind.unitType << " at " << kind.sizePixels);
        EXPECT_LT(r.scores.lowest, r.scores.highest);
        EXPECT_GT(r.mass.min, 0.0f);
        if (kind.unitType == UNIT_SHIP_PART_DAMAGE_ABSORBER) {
            // figuresOf relies on the same rule when it adds no draw for absorbers.
            EXPECT_EQ(r.power.min, 0.0f) << "armour takes no power";
        } else {
            EXPECT_GT(r.power.min, 0.0f);
        }
    }
}

// Holds neighbouring sizes apart by comparing the top of the smaller size's range with the bottom
// of the larger one's. If the best medium reactor gave 100 energy, the weakest large one would
// have to give more than 100.
TEST_F(AuthoredPartBalanceTest, BiggerPartsOfAKindAreStrongerHeavierAndDearer) {
    const PartBalance& b = partBalance();
    struct Step {
        const char* what;
        float smaller;
        float larger;
    };
    // The missile count row differs from the rest: it sets maximum against maximum, so those two
    // ranges may overlap.
    const Step steps[] = {
        {"reactor energy", b.MEDIUM_REACTOR_MAX_ENERGY, b.LARGE_REACTOR_MIN_ENERGY},
        {"engine thrust", b.MEDIUM_ENGINE_MAX_THRUST, b.LARGE_ENGINE_MIN_THRUST},
        {"artillery damage S-M", b.SMALL_ARTILLERY_MAX_DAMAGE, b.MEDIUM_ARTILLERY_MIN_DAMAGE},
        {"artillery damage M-L", b.MEDIUM_ARTILLERY_MAX_DAMAGE, b.LARGE_ARTILLERY_MIN_DAMAGE},
        {"artillery range S-M", b.SMALL_ARTILLERY_MAX_RANGE, b.MEDIUM_ARTILLERY_MIN_RANGE},
        {"artillery range M-L", b.MEDIUM_ARTILLERY_MAX_RANGE, b.LARGE_ARTILLERY_MIN_RANGE},
        {"laser damage", b.MEDIUM_LASER_MAX_DAMAGE, b.LARGE_LASER_MIN_DAMAGE},
        {"missile damage", b.MEDIUM_MISSILE_MAX_DAMAGE, b.LARGE_MISSILE_MIN_DAMAGE},
        {"shield strength", b.SMALL_SHIELD_GENERATOR_MAX_STRENGHT, b.MEDIUM_SHIELD_GENERATOR_MIN_STRENGHT},
        {"armour strength", b.SMALL_DAMAGE_ABSORBER_MAX_STRENGHT, b.MEDIUM_DAMAGE_ABSORBER_MIN_STRENGHT},
        {"artillery price M-L", b.MEDIUM_ARTILLERY_TURRET_MAX_PRICE, b.LARGE_ARTILLERY_TURRET_MIN_PRICE},
        {"reactor price", b.MEDIUM_REACTOR_MAX_PRICE, b.LARGE_REACTOR_MIN_PRICE},
        {"engine mass", b.MEDIUM_ENGINE_MAX_MASS, b.LARGE_ENGINE_MIN_MASS},
        {"missile count", static_cast<float>(b.MEDIUM_MISSILE_MAX_MISSILE_COUNT),
         static_cast<float>(b.LARGE_MISSILE_MAX_MISSILE_COUNT)},
    };
    for (const Step& step : steps) {
        // Strictly less, so ranges that merely touch fail as well.
        EXPECT_LT(step.smaller, step.larger) << step.what;
    }
    // Close-in guns fire fastest and reach least; large guns fire on command.
    EXPECT_GT(b.SMALL_ARTILLERY_MIN_FIRE_RATE, b.MEDIUM_ARTILLERY_MAX_FIRE_RATE);
    // The order is turned round from the table: the smaller size's minimum must lie above the
    // larger size's maximum.
    EXPECT_GT(b.MEDIUM_ARTILLERY_MIN_FIRE_RATE, b.LARGE_ARTILLERY_MAX_FIRE_RATE);
    EXPECT_LE(b.SMALL_ARTILLERY_MAX_FOV, 360.0f);
}

// Builds sample ships from figuresOf and holds them against the starting limits on power, part
// count, area, price and mobility. The ships are cumulative in price: the mothership check also
// pays for the destroyer.
TEST_F(AuthoredPartBalanceTest, ANewCommanderCanBuildWorkingShipsFromTheStartingParts) {
    const DifficultyBalance& d = difficultyBalance();
    // A destroyer: a medium reactor and engine, three close-in guns, a medium
    // gun and two small armour plates.
    const DesignFigures destroyer = figuresOf({{UNIT_SHIP_PART_REACTOR, 256, 1},
                                               {UNIT_SHIP_PART_ENGINE, 128, 1},
                                               {UNIT_SHIP_PART_TURRET_BASIC, 64, 3},
                                               {UNIT_SHIP_PART_TURRET_BASIC, 128, 1},
                                               {UNIT_SHIP_PART_DAMAGE_ABSORBER, 64, 2}});
    EXPECT_GT(destroyer.production, destroyer.draw);
    // The design has 1 + 1 + 3 + 1 + 2 = 8 parts, so a frigate limit below 8 fails.
    EXPECT_LE(destroyer.parts, d.START_PART_COUNT_LIMIT_FRIGATE);
    // Compares total area only; it doesn't show that the parts can be laid out within the hull's
    // outline.
    EXPECT_LE(destroyer.squares, static_cast<float>(d.START_FRIGATE_WIDTH * d.startFrigateHeight));
    // The hull is charged for its full width times height, not for the squares the parts cover.
    const float hull = static_cast<float>(d.START_FRIGATE_WIDTH * d.startFrigateHeight) * d.SHIP_RES_COST_PER_SQUARE;
    // With 1000 starting resources, parts and hull together would have to stay under 300.
    EXPECT_LT(destroyer.price + hull, 0.3f * static_cast<float>(d.START_RESOURCE_VALUE_CONQUEST));
    // By the formula in mobilityOf, 20 needs a thrust of more than 2.8 per unit of mass, and the
    // upper bound of 60 means less than 8.4.
    EXPECT_GT(mobilityOf(destroyer), 20.0f);
    EXPECT_LT(mobilityOf(destroyer), 60.0f) << "better engines are worth researching";

    // A mothership: two medium reactors and engines, six close-in guns, two
    // medium guns, a small shield and armour; then a large gun on top.
    std::vector<StarterPart> mothership = {{UNIT_SHIP_PART_REACTOR, 256, 2},
                                           {UNIT_SHIP_PART_ENGINE, 128, 2},
                                           {UNIT_SHIP_PART_TURRET_BASIC, 64, 6},
                                           {UNIT_SHIP_PART_TURRET_BASIC, 128, 2},
                                           {UNIT_SHIP_PART_SHIELD_GENERATOR, 128, 1},
                                           {UNIT_SHIP_PART_DAMAGE_ABSORBER, 128, 2},
                                           {UNIT_SHIP_PART_DAMAGE_ABSORBER, 64, 3}};
    const DesignFigures mother = figuresOf(mothership);
    EXPECT_GT(mother.production, mother.draw);
    // Counts 2 + 2 + 6 + 2 + 1 + 2 + 3 = 18 parts.
    EXPECT_LE(mother.parts, d.START_PART_COUNT_LIMIT);
    EXPECT_LE(mother.squares, static_cast<float>(d.START_MOTHERSHIP_WIDTH * d.START_MOTHERSHIP_HEIGHT));
    const float motherHull =
        static_cast<float>(d.START_MOTHERSHIP_WIDTH * d.START_MOTHERSHIP_HEIGHT) * d.SHIP_RES_COST_PER_SQUARE;
    EXPECT_LT(mother.price + motherHull + destroyer.price + hull,
              static_cast<float>(d.START_RESOURCE_VALUE_CONQUEST))
        << "the first mothership and destroyer fit the starting metal";
    // The earlier figures in mother were summed before this gun was added and stay without it. The
    // armed design is checked for power and mass only, not for price, area or part count.
    mothership.push_back({UNIT_SHIP_PART_TURRET_BASIC, 384, 1});
    const DesignFigures armed = figuresOf(mothership);
    EXPECT_GT(armed.production, armed.draw) << "two medium reactors carry a large gun";
    EXPECT_LT(armed.mass, 2500.0f) << "the designer's mass bar";

    // The best large reactor powers the hungriest large weapons, four at a time.
    const PartBalance& b = partBalance();
    // Halved, this says that one best large reactor must outdo two large lasers and one large
    // engine at their highest use.
    EXPECT_GT(2.0f * b.LARGE_REACTOR_MAX_ENERGY, 4.0f * b.LARGE_LASER_MAX_POWER_USE + 2.0f * b.LARGE_ENGINE_POWER_USE_MAX);
    // Any single part is affordable from the starting store.
    for (const GeneratedKindSize& kind : generatedKindsAndSizes()) {
        // Measured against the resource cap, a different field from the starting amount used for
        // the ships above, and against the top of the price range.
        EXPECT_LT(partRanges(b, kind.unitType, kind.sizePixels)->price.max,
                  static_cast<float>(d.START_RESOURCE_CAP_CONQUEST));
    }
}

// Checks each research tag alone, then the average of all tags against a whole campaign's income.
// Costs are taken at half of a tag's total, standing for a part at middle settings.
TEST_F(AuthoredPartBalanceTest, ResearchCostsFitTheResearchIncome) {
    const PartBalance& b = partBalance();
    const DifficultyBalance& d = difficultyBalance();
    // The research panel's tags: the total, and the ratios of the rows it shows.
    struct Tag {
        const char* what;
        float total;
        std::vector<float> shownRatios;
        // Kept apart from the shown ratios because it isn't part of the sum that must reach 1.
        float massEfficiency;
    };
    // The number of ratios varies by row. Missile rows have no FOV ratio, and engine, reactor and
    // armour rows have a single one, which must then be 1 by itself. The armour labels sit one
    // size below the field names they read: "small armour" uses the MEDIUM fields and "medium
    // armour" the LARGE ones.
    const Tag tags[] = {
        {"CIWS", b.SMALL_ARTILLERY_TURRET_RESEARCH_COST_TOTAL,
         {b.SMALL_ARTILLERY_TURRET_COST_RATIO_DMG, b.SMALL_ARTILLERY_TURRET_COST_RATIO_RANGE,
          b.SMALL_ARTILLERY_TURRET_COST_RATIO_FOV},
         b.SMALL_ARTILLERY_TURRET_COST_RATIO_MASS_EFFICENCY},
        {"medium artillery", b.MEDIUM_ARTILLERY_TURRET_RESEARCH_COST_TOTAL,
         {b.MEDIUM_ARTILLERY_TURRET_COST_RATIO_DMG, b.MEDIUM_ARTILLERY_TURRET_COST_RATIO_RANGE,
          b.MEDIUM_ARTILLERY_TURRET_COST_RATIO_FOV},
         b.MEDIUM_ARTILLERY_TURRET_COST_RATIO_MASS_EFFICENCY},
        {"large artillery", b.LARGE_ARTILLERY_TURRET_RESEARCH_COST_TOTAL,
         {b.LARGE_ARTILLERY_TURRET_COST_RATIO_DMG, b.LARGE_ARTILLERY_TURRET_COST_RATIO_RANGE,
          b.LARGE_ARTILLERY_TURRET_COST_RATIO_FOV},
         b.LARGE_ARTILLERY_TURRET_COST_RATIO_MASS_EFFICENCY},
        {"medium laser", b.MEDIUM_LASER_TURRET_RESEARCH_COST_TOTAL,
         {b.MEDIUM_LASER_TURRET_COST_RATIO_DMG, b.MEDIUM_LASER_TURRET_COST_RATIO_RANGE,
          b.MEDIUM_LASER_TURRET_COST_RATIO_FOV},
         b.MEDIUM_LASER_TURRET_COST_RATIO_MASS_EFFICENCY},
        {"large laser", b.LARGE_LASER_TURRET_RESEARCH_COST_TOTAL,
         {b.LARGE_LASER_TURRET_COST_RATIO_DMG, b.LARGE_LASER_TURRET_COST_RATIO_RANGE,
          b.LARGE_LASER_TURRET_COST_RATIO_FOV},
         b.LARGE_LASER_TURRET_COST_RATIO_MASS_EFFICENCY},
        {"medium missile", b.MEDIUM_MISSILE_TURRET_RESEARCH_COST_TOTAL,
         {b.MEDIUM_MISSILE_TURRET_COST_RATIO_DMG, b.MEDIUM_MISSILE_TURRET_COST_RATIO_RANGE},
         b.MEDIUM_MISSILE_TURRET_COST_RATIO_MASS_EFFICENCY},
        {"large missile", b.LARGE_MISSILE_TURRET_RESEARCH_COST_TOTAL,
         {b.LARGE_MISSILE_TURRET_COST_RATIO_DMG, b.LARGE_MISSILE_TURRET_COST_RATIO_RANGE},
         b.LARGE_MISSILE_TURRET_COST_RATIO_MASS_EFFICENCY},
        {"medium engine", b.MEDIUM_ENGINE_RESEARCH_COST_TOTAL, {b.MEDIUM_ENGINE_COST_RATIO_THRUST},
         b.MEDIUM_ENGINE_COST_RATIO_MASS_EFFICENCY},
        {"large engine", b.LARGE_ENGINE_RESEARCH_COST_TOTAL, {b.LARGE_ENGINE_COST_RATIO_THRUST},
         b.LARGE_ENGINE_COST_RATIO_MASS_EFFICENCY},
        {"medium reactor", b.MEDIUM_REACTOR_RESEARCH_COST_TOTAL, {b.MEDIUM_REACTOR_COST_RATIO_POWER},
         b.MEDIUM_REACTOR_COST_RATIO_MASS_EFFICENCY},
        {"large reactor", b.LARGE_REACTOR_RESEARCH_COST_TOTAL, {b.LARGE_REACTOR_COST_RATIO_POWER},
         b.LARGE_REACTOR_COST_RATIO_MASS_EFFICENCY},
        {"large shield", b.LARGE_SHIELD_GENERATOR_RESEARCH_COST_TOTAL,
         {b.LARGE_SHIELD_GENERATOR_COST_RATIO_STRENGTH, b.LARGE_SHIELD_GENERATOR_COST_RATIO_RANGE,
          b.LARGE_SHIELD_GENERATOR_COST_RATIO_ARC},
         b.LARGE_SHIELD_GENERATOR_COST_RATIO_MASS_EFFICENCY},
        {"medium shield", b.MEDIUM_SHIELD_GENERATOR_RESEARCH_COST_TOTAL,
         {b.MEDIUM_SHIELD_GENERATOR_COST_RATIO_STRENGTH, b.MEDIUM_SHIELD_GENERATOR_COST_RATIO_RANGE,
          b.MEDIUM_SHIELD_GENERATOR_COST_RATIO_ARC},
         b.MEDIUM_SHIELD_GENERATOR_COST_RATIO_MASS_EFFICENCY},
        {"small armour", b.MEDIUM_ARMOR_RESEARCH_COST_TOTAL, {b.MEDIUM_DAMAGE_ABSORBER_COST_RATIO_STRENGTH},
         b.MEDIUM_DAMAGE_ABSORBER_COST_RATIO_MASS_EFFICENCY},
        {"medium armour", b.LARGE_ARMOR_RESEARCH_COST_TOTAL, {b.LARGE_DAMAGE_ABSORBER_COST_RATIO_STRENGTH},
         b.LARGE_DAMAGE_ABSORBER_COST_RATIO_MASS_EFFICENCY},
    };
    float midCosts = 0.0f;
    for (const Tag& tag : tags) {
        SCOPED_TRACE(tag.what);
        // Float ratios rarely add up to exactly 1, hence the small tolerance in the check after
        // the loop.
        float shown = 0.0f;
        for (float ratio : tag.shownRatios) {
            shown += ratio;
        }
        // The total is what the best part costs at full probability.
        EXPECT_NEAR(shown, 1.0f, 1e-5f);
        // A researched part keeps the heaviest mass of its range, never none.
        EXPECT_GT(tag.massEfficiency, 0.0f);
        // A part at middle settings costs from one turn's research to a dozen.
        const float mid = tag.total * 0.5f;
        // For a total of 100 the middle cost is 50, so the lowest income of a turn may be at most
        // 50 and twelve turns at the highest income must reach at least 50.
        EXPECT_GE(mid, d.MIN_RESEARCH_POINT_PER_TURN);
        EXPECT_LE(mid, 12.0f * d.MAX_RESEARCH_POINT_PER_TURN);
        midCosts += mid;
    }
    // A campaign's turn income buys a good share of the research buttons, not all.
    const float campaignIncome = static_cast<float>(d.TURN_COUNT_TO_REACH) *
                                 (d.MIN_RESEARCH_POINT_PER_TURN + d.MAX_RESEARCH_POINT_PER_TURN) * 0.5f;
    // The divisor is the number of rows in the table, so a new tag shifts the average and can move
    // the two checks below.
    const float averageMid = midCosts / static_cast<float>(std::size(tags));
    // The quotient is how many average researches a campaign can pay for. At an average cost of
    // 100, the income must lie above 800 and below 4000.
    EXPECT_GT(campaignIncome / averageMid, 8.0f);
    EXPECT_LT(campaignIncome / averageMid, 40.0f);
}
