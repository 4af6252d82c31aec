/*
 * Checks how a research tag becomes a build order and how that order becomes a stored part. Each
 * test computes research at middle settings, turns it into an order and, where a part is wanted,
 * passes that to buildResearchPart together with the profile and its tree. The outcome is read
 * both from the tree's typed record and from its JSON document. The part balance and the tree's
 * clock are shared by the whole process, so the fixture replaces them before the profile is made
 * and puts them back afterwards.
 */
#include <gtest/gtest.h>
#include <json/value.h>

#include <cmath>
#include <memory>
#include <string>

#include "CatalogueGenerationSupport.h"
#include "CatalogueTestSupport.h"
#include "ProfileTestSupport.h"
#include "game/catalogue/PartResearch.h"
#include "game/catalogue/PartSize.h"
#include "game/catalogue/ResearchPartBuilder.h"
#include "game/catalogue/ResearchTags.h"
#include "game/catalogue/TechTree.h"
#include "game/shell/UnitType.h"

using namespace game;
using namespace profile_test;

namespace {

// A profile "Ada" with its (empty) catalogue, the shipped part balance and
// part shapes.
class ResearchPartBuilderTest : public ProfileTest {
protected:
    void SetUp() override {
        catalogue_test::ensureShippedShapeLibrary();
        ProfileTest::SetUp();
        // Copied before the load below overwrites the shared balance, so that TearDown can restore
        // it.
        savedBalance_ = partBalance();
        // A fixed clock keeps whatever the tree derives from the time the same on every run.
        TechTree::setClock([] { return int64_t{1700000000}; });
        ASSERT_TRUE(loadPartBalanceFrom(catalogue_test::shippedPartBalancePath()).parsed);
        // Places the same balance in the test's own folder as well, before the profile and its
        // tree are created.
        folder.write("BALANCE/SHIP_PART_SPECS.json", readFile(catalogue_test::shippedPartBalancePath()));
        registerTechTreeServices();
        profile = std::make_unique<PlayerProfile>("Ada", scheme());
        profile->ensureTechTree();
        ASSERT_NE(profile->techTree, nullptr);
    }
    void TearDown() override {
        // The profile goes first, while the clock, the balance and the test folder it was made
        // with are still in place.
        profile.reset();
        TechTree::setClock(nullptr);
        partBalance() = savedBalance_;
        ProfileTest::TearDown();
    }

    // The order of a tag for its research at middle settings.
    static ResearchBuildOrder orderFor(int tag) {
        // Fills all statistics, including those for which the tag shows no row. This suits tests
        // that compare the order with the record and not with a price on screen.
        PartStatValues settings{};
        settings.fill(0.5f);
        const PartResearch research = computePartResearch(tag, settings, 1.0f);
        // The tag must be in the table, because the result of findResearchTag is dereferenced
        // without a check.
        return researchBuildOrder(tag, researchGeneratedPart(*findResearchTag(tag), research));
    }

    // Looks into the tree's own document, for keys such as "for_mother" and "shape" that the tests
    // do not read from the typed record.
    const Json::Value& stored(int32_t part) const {
        return profile->techTree->document()["tech_tree"]["SHIP_PART_" + std::to_string(part)];
    }

    std::unique_ptr<PlayerProfile> profile;

private:
    PartBalance savedBalance_;
};

}  // namespace

TEST_F(ResearchPartBuilderTest, OrdersCarryTheFlagsOfTheirKindAndSize) {
    const PartBalance& b = partBalance();
    struct Case {
        int tag;
        PartBuilderKind builder;
        bool playerControlled;
        bool forMother;
        float speed;
    };
    // In this table the large turrets 195 and 197 carry both flags, while engine 201 and shield
    // 205 are for the mother without being player controlled. A projectile speed appears with the
    // artillery tags only.
    const Case cases[] = {
        {193, PartBuilderKind::Artillery, false, false, 3000.0f},
        {194, PartBuilderKind::Artillery, false, false, 4000.0f},
        {195, PartBuilderKind::Artillery, true, true, 4000.0f},
        {197, PartBuilderKind::Laser, true, true, 0.0f},
        {198, PartBuilderKind::Missile, false, false, 0.0f},
        {201, PartBuilderKind::Engine, false, true, 0.0f},
        {202, PartBuilderKind::Reactor, false, false, 0.0f},
        {205, PartBuilderKind::Shield, false, true, 0.0f},
        {207, PartBuilderKind::Armor, false, false, 0.0f},
    };
    for (const Case& c : cases) {
        const ResearchBuildOrder order = orderFor(c.tag);
        EXPECT_EQ(order.tag, c.tag);
        EXPECT_EQ(order.builder, c.builder) << c.tag;
        EXPECT_EQ(order.playerControlled, c.playerControlled) << c.tag;
        EXPECT_EQ(order.forMother, c.forMother) << c.tag;
        EXPECT_FLOAT_EQ(order.projectileSpeed, c.speed) << c.tag;
        // Orders ask for a locked part; unlocking is left to the panel's reveal.
        EXPECT_EQ(order.unlockState, PartLocked) << c.tag;
        EXPECT_EQ(order.projectileColor, (engine::RgbColor{255, 255, 255}));
    }
    EXPECT_EQ(orderFor(193).part.barrelCount, 1) << "every gun has a barrel";
    EXPECT_EQ(orderFor(196).part.barrelCount, 1);
    EXPECT_FLOAT_EQ(orderFor(196).part.beamDuration, b.MEDIUM_LASER_MIN_BEAM_DURATION);
    EXPECT_EQ(orderFor(199).part.barrelCount, static_cast<int32_t>(b.LARGE_MISSILE_MAX_MISSILE_COUNT));
    // Tag 192 has no research. The order then carries tag -1, the mark by which buildResearchPart
    // refuses it.
    EXPECT_EQ(researchBuildOrder(192, GeneratedPart{}).tag, -1);
}

TEST_F(ResearchPartBuilderTest, TheBuilderOfItsKindWritesALockedPartWithItsOutlineAndKeys) {
    const ResearchBuildOrder order = orderFor(194);
    const int32_t part = buildResearchPart(order, *profile->techTree, *profile);
    ASSERT_GE(part, 0);
    const PartSpec* record = profile->techTree->findPartSpec(part);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->unlock_state, PartLocked);
    EXPECT_EQ(record->unit_type, UNIT_SHIP_PART_TURRET_BASIC);
    EXPECT_EQ(record->part_size, PART_SIZE_TWO_BY_TWO);
    EXPECT_EQ(record->part_name, "ARTILLERY TURRET");
    EXPECT_EQ(record->barrel_count, 1);
    EXPECT_FLOAT_EQ(record->projectile_damage, order.part.damage);
    // The order holds a rate and the record its inverse scaled by 60: a rate of 30 would be stored
    // as 2.
    EXPECT_FLOAT_EQ(record->fire_rate, 60.0f / order.part.fireRate);
    EXPECT_FLOAT_EQ(record->projectile_speed, 4000.0f);
    EXPECT_FLOAT_EQ(record->range, order.part.range);
    // Power loses its fraction on the way into the record, and so does the price below, so 12.7
    // would be kept as 12.
    EXPECT_FLOAT_EQ(record->power_draw, std::trunc(order.part.power));
    EXPECT_EQ(record->part_price, static_cast<int32_t>(order.part.partPrice));
    EXPECT_FALSE(stored(part)["for_mother"].asBool());
    // Three entries are the least that can describe a closed outline.
    EXPECT_GE(stored(part)["shape"].size(), 3u) << "the gun got its outline";
    EXPECT_GT(stored(part)["barrel_attach_p_y"].asFloat(), 25.0f);

    // A reactor's power has to land in production with a draw of 0; filing it as draw would make
    // the reactor a consumer.
    const int32_t reactor = buildResearchPart(orderFor(203), *profile->techTree, *profile);
    EXPECT_GT(profile->techTree->findPartSpec(reactor)->power_production, 0.0f);
    EXPECT_FLOAT_EQ(profile->techTree->findPartSpec(reactor)->power_draw, 0.0f);
    const int32_t shield = buildResearchPart(orderFor(205), *profile->techTree, *profile);
    EXPECT_TRUE(stored(shield)["for_mother"].asBool());
    EXPECT_GT(profile->techTree->findPartSpec(shield)->shield_max_value, 0.0f);
    const int32_t missile = buildResearchPart(orderFor(198), *profile->techTree, *profile);
    // The full circle does not come from the settings, which stood at the middle.
    EXPECT_FLOAT_EQ(profile->techTree->findPartSpec(missile)->fov, 360.0f);
}

TEST_F(ResearchPartBuilderTest, AnOrderWithoutATagBuildsNothing) {
    // The count is compared as well as the result, since a refused order must not use up a part
    // number.
    const int32_t before = profile->techTree->partIdCount();
    EXPECT_EQ(buildResearchPart(researchBuildOrder(300, GeneratedPart{}), *profile->techTree, *profile), -1);
    EXPECT_EQ(profile->techTree->partIdCount(), before);
}
