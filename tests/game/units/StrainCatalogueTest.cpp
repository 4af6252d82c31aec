/*
 * Turns an enemy strain's turret placements into design parts and checks them against a part put
 * in the catalogue. The strain is handed no tree: it finds the part by number in the current
 * catalogue, so the tree must exist and hold the part first. The fixture puts the global part
 * balance back after each test.
 */
#include <gtest/gtest.h>

#include "ProfileTestSupport.h"
#include "game/battle/EnemyStrain.h"
#include "game/battle/ShipDesignPart.h"
#include "game/catalogue/PartBalance.h"
#include "game/catalogue/PartSpec.h"
#include "game/catalogue/TechTree.h"
#include "support/LogCapture.h"

namespace {

// A profile with its catalogue; building the tree reads the part balance
// again, so it is kept aside.
class StrainCatalogueTest : public profile_test::ProfileTest {
protected:
    void SetUp() override {
        profile_test::ProfileTest::SetUp();
        savedBalance_ = game::partBalance();
    }
    void TearDown() override {
        game::partBalance() = savedBalance_;
        profile_test::ProfileTest::TearDown();
    }

private:
    game::PartBalance savedBalance_;
};

}  // namespace

TEST_F(StrainCatalogueTest, DesignPartsTakeTheirValuesFromTheCurrentCatalogue) {
    game::PlayerProfile profile("Ada", scheme());
    game::TechTree tree(profile);
    game::PartSpec gun;
    gun.part_num = 1;
    gun.unit_type = 14;
    gun.part_size = 7;
    gun.range = 1500.0f;
    gun.fov = 40.0f;
    tree.insertPart(&gun, 1);

    game::EnemyStrain queen;
    game::StrainPart known;
    known.partId = 1;
    known.x = 310.0f;
    known.y = 620.0f;
    game::StrainPart unknown;
    unknown.partId = 9;
    queen.turretPlacements = {known, unknown};
    testing_support::LogCapture log;
    queen.buildDesignParts();

    ASSERT_EQ(queen.designParts.size(), 2u);
    const game::ShipDesignPart& part = *queen.designParts[0];
    EXPECT_EQ(part.unitType, 14);
    EXPECT_EQ(part.sizeCode, 7);
    EXPECT_EQ(part.range, 1500.0f);
    // The spec's arc of 40 is not carried over, unlike its range: the design part gets 180.
    EXPECT_EQ(part.fieldOfView, 180.0f);
    EXPECT_EQ(part.position, engine::Point(310.0f, 620.0f));
    // An unknown number still leaves an entry, with unit type 0, so the two lists keep matching
    // indices.
    EXPECT_EQ(queen.designParts[1]->unitType, 0);
    EXPECT_TRUE(log.contains("ERROR IN ENEMY STRAIN PART LOADING! PART_ID: 9"));
}
