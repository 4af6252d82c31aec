// Armour groups in the designer: who joins which group, what removing and
// regrouping do, and the squares the "armor areas" display gives each group.
#include <gtest/gtest.h>

#include "DesignerFixture.h"
#include "game/battle/AbsorberGroup.h"
#include "game/battle/ShipDesignPart.h"
#include "game/designer/ArmourGroupSet.h"
#include "game/designer/BuildGrid.h"
#include "support/LogCapture.h"

namespace designer_test {
namespace {

using engine::Point;

class ArmourGroupTest : public DesignerTest {
protected:
    void SetUp() override {
        DesignerTest::SetUp();
        drawRectangleHull(4, 5, 15);
    }
    const game::ArmourGroupSet& groups() { return model().armourGroups(); }
    std::vector<std::size_t> memberCounts() {
        std::vector<std::size_t> counts;
        for (const auto& group : groups().groups()) {
            counts.push_back(group->members.size());
        }
        return counts;
    }
};

TEST_F(ArmourGroupTest, FiveInARowMakeAGroupOfFourAndOne) {
    for (int32_t column = 6; column <= 10; ++column) {
        ASSERT_NE(placeAt(partArmour, centreOf(column, 8)), nullptr);
    }
    EXPECT_EQ(memberCounts(), (std::vector<std::size_t>{4, 1}));
    const game::AbsorberGroup& first = *groups().groups()[0];
    EXPECT_EQ(first.strength, 120.0f);
    EXPECT_EQ(model().parts()[4]->absorberGroupId, groups().groups()[1]->id);
    EXPECT_EQ(model().figures().health, 150.0f);
    // The group covers its squares and their neighbours inside the hull.
    EXPECT_EQ(first.coveredSquares.size(), 15u);
}

TEST_F(ArmourGroupTest, APartTouchingTwoGroupsJoinsTheLaterOneCoveringItsFirstSquare) {
    placeAt(partArmour, centreOf(6, 9));
    placeAt(partArmour, centreOf(6, 11));
    ASSERT_EQ(memberCounts(), (std::vector<std::size_t>{1, 1}));
    // Row 10 borders both.
    placeAt(partArmour, centreOf(6, 10));
    EXPECT_EQ(memberCounts(), (std::vector<std::size_t>{1, 2}));
}

TEST_F(ArmourGroupTest, RemovingAndRegrouping) {
    game::ShipDesignPart* alone = placeAt(partArmour, centreOf(6, 8));
    placeAt(partArmour, centreOf(12, 12));
    placeAt(partArmour, centreOf(12, 13));
    const int32_t oldId = groups().groups()[1]->id;
    {
        testing_support::LogCapture log;
        model().removePartFromAbsorberGroup(*alone);
        EXPECT_TRUE(log.contains("DELETED EMPTY ABSORBER GROUP"));
    }
    ASSERT_EQ(memberCounts(), (std::vector<std::size_t>{2}));
    // A part whose id names no group is ignored.
    model().removePartFromAbsorberGroup(*alone);
    // Regrouping keeps the member order and takes fresh ids.
    const std::vector<game::ShipDesignPart*> members = groups().groups()[0]->members;
    model().regroupAbsorbers();
    ASSERT_EQ(groups().groups().size(), 1u);
    EXPECT_EQ(groups().groups()[0]->members, members);
    EXPECT_GT(groups().groups()[0]->id, oldId);
    EXPECT_EQ(groups().groups()[0]->strength, 60.0f);

    // Removing an armour part from the design regroups the rest.
    model().removePartAt(centreOf(12, 12));
    EXPECT_EQ(memberCounts(), (std::vector<std::size_t>{1}));
    EXPECT_EQ(model().figures().health, 30.0f);
    model().eraseAllAbsorberGroups();
    EXPECT_TRUE(groups().groups().empty());
    EXPECT_EQ(model().parts()[1]->absorberGroupId, oldId + 2);
}

TEST_F(ArmourGroupTest, ArmourAreasGoToTheNearestGroup) {
    placeAt(partArmour, centreOf(6, 6));
    placeAt(partArmour, centreOf(13, 14));
    const auto areas = model().armourGroups().armourAreas(model().grid());
    ASSERT_EQ(areas.size(), 2u);
    const int32_t lowerId = groups().groups()[0]->id;
    const int32_t upperId = groups().groups()[1]->id;
    std::size_t listed = 0;
    for (const auto& [id, squares] : areas) {
        for (const game::BuildSquare* square : squares) {
            EXPECT_FALSE(square->occupied);
            const float toLower = square->position.distanceTo(Point(384.0f, 384.0f));
            const float toUpper = square->position.distanceTo(Point(832.0f, 896.0f));
            EXPECT_EQ(id, toLower <= toUpper ? lowerId : upperId);
        }
        listed += squares.size();
    }
    // Every free inside square is listed once.
    EXPECT_EQ(listed, static_cast<std::size_t>(model().grid().insideCount()) - 2u);
}

}  // namespace
}  // namespace designer_test
