// Class, slot and build area: what a new model shows, switching with and
// without force, the refusals, the build-area upgrade and its orientation,
// and the saved designs the model keeps.
#include <gtest/gtest.h>

#include "DesignerFixture.h"
#include "game/battle/DesignSlotTable.h"
#include "game/battle/ShipDesign.h"
#include "game/designer/ArmourGroupSet.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/UnitType.h"
#include "support/LogCapture.h"

namespace designer_test {
namespace {

using engine::Point;

// These tests switch the model between classes, slots and build areas and check what is then
// shown, kept or refused. The fixture stands in for the editor's host: its showDesign hook records
// each design and copies the outline into the model, and its save hook counts calls. Both hooks
// are installed before the base SetUp, so they are in place while the model is set up. Tests store
// designs in slots or raise the profile's area, then switch; a forced switch reloads even what is
// already shown. The last test uses the slot table alone, without the fixture.
class DesignClassTest : public DesignerTest {
protected:
    void SetUp() override {
        host.showDesign = [this](game::ShipDesign& design) {
            shown.push_back(&design);
            // As the loading does: the editor shows the design's outline.
            model().clearDesign();
            for (const Point& point : design.outline) {
                model().appendOutlinePoint(point);
            }
            model().setShownDesign(&design);
        };
        host.saveCurrentDesign = [this] { ++saves; };
        DesignerTest::SetUp();
    }
    std::unique_ptr<game::ShipDesign> savedDesign(float top) {
        auto design = std::make_unique<game::ShipDesign>();
        // An open left half in three points: the top on the axis, the top left corner and the
        // bottom left at y 320, 256 units or four squares from the axis.
        design->outline = {Point(axis(), top), Point(axis() - 256.0f, top), Point(axis() - 256.0f, 320.0f)};
        return design;
    }

    std::vector<game::ShipDesign*> shown;
    int saves = 0;
};

TEST_F(DesignClassTest, ANewModelShowsAnEmptyMothershipInSlotOne) {
    EXPECT_EQ(model().shipClass(), 0);
    EXPECT_EQ(model().slot(), 1);
    EXPECT_EQ(model().areaColumns(), 20);
    EXPECT_EQ(model().areaRows(), 26);
    EXPECT_TRUE(model().parts().empty());
    EXPECT_TRUE(model().outline().leftShape.empty());
    EXPECT_FALSE(model().unsavedChanges());
    // The anchor is the centre of the area: 20 by 26 squares of 64 units are 1280 by 1664, and
    // half of that is (640, 832).
    EXPECT_EQ(model().view().gridAnchor, Point(640.0f, 832.0f));
}

TEST_F(DesignClassTest, SwitchingWithoutForceToWhatIsShownChangesNothing) {
    model().storeSlotDesign(game::UNIT_MOTHER_SHIP, 1, savedDesign(960.0f));
    // Class 0 is already shown, so force is needed to bring in the design stored a line earlier.
    ASSERT_TRUE(model().setShipClass(0, true));
    ASSERT_EQ(shown.size(), 1u);
    model().appendOutlinePoint(Point(300.0f, 200.0f));
    model().markChanged();

    EXPECT_FALSE(model().setShipClass(0, false));
    EXPECT_FALSE(model().setSlot(1, false));
    // Three points from the saved design plus the one added by hand; the refused switches have not
    // reloaded anything.
    EXPECT_EQ(model().outline().leftShape.size(), 4u);
    EXPECT_TRUE(model().unsavedChanges());

    // With force the saved design comes back and the edits are dropped.
    gameClock = 12.0f;
    EXPECT_TRUE(model().setSlot(1, true));
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(model().outline().leftShape.size(), 3u);
    EXPECT_FALSE(model().unsavedChanges());
    // A slot switch stamps this time too, not just a change of class.
    EXPECT_EQ(model().classSwitchTime(), 12.0f);
}

TEST_F(DesignClassTest, SwitchingClassesAndSlots) {
    model().storeSlotDesign(game::UNIT_FRIGATE_SHIP, 3, savedDesign(640.0f));
    ASSERT_TRUE(model().setShipClass(2, false));
    EXPECT_EQ(model().areaColumns(), 8);
    EXPECT_EQ(model().areaRows(), 10);
    // The frigate design sits in slot 3 while the model is still on slot 1, so the class switch
    // finds nothing to show.
    EXPECT_TRUE(model().outline().leftShape.empty());
    ASSERT_TRUE(model().setSlot(3, false));
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(model().outline().leftShape.size(), 3u);

    testing_support::LogCapture log;
    // Force does not help with a class that the designer does not offer; the class and slot stay
    // as they were.
    EXPECT_FALSE(model().setShipClass(1, true));
    EXPECT_EQ(model().shipClass(), 2);
    EXPECT_FALSE(model().setSlot(7, false));
    EXPECT_FALSE(model().setSlot(0, false));
    ASSERT_TRUE(model().setShipClass(0, false));
    EXPECT_FALSE(model().setSlot(7, false));
    EXPECT_TRUE(log.contains("MOTHERSHIP ONLY HAS ONE SLOT!!"));
    // Going back to class 0 keeps the slot number, and the refused request for slot 7 leaves it at
    // 3.
    EXPECT_EQ(model().slot(), 3);
}

TEST_F(DesignClassTest, WithoutSavedDesignsASlotSwitchKeepsTheEditor) {
    drawRectangleHull(4, 5, 15);
    placeAt(partArmour, centreOf(7, 8));
    placeAt(partArmour, centreOf(12, 12));
    testing_support::LogCapture log;
    EXPECT_TRUE(model().setSlot(2, false));
    EXPECT_TRUE(log.contains("PLAYER HAS NO SHIP DESIGNS"));
    EXPECT_EQ(model().slot(), 2);
    EXPECT_EQ(model().parts().size(), 2u);
    // The two armour parts do not touch, so each has its own group, and the groups survive the
    // slot switch along with the parts.
    EXPECT_EQ(model().armourGroups().groups().size(), 2u);
}

TEST_F(DesignClassTest, TheBuildAreaUpgrade) {
    profile().motherShipMaxWidth = 12;
    profile().motherShipMaxHeight = 14;
    // Forced, because class 0 is already shown and the new 12 by 14 area is taken from the profile
    // during the switch.
    model().setShipClass(0, true);
    model().view().screenSize = engine::Size(1920.0f, 1080.0f);
    model().view().zoom = 0.8f;
    gameClock = 30.0f;
    // The rank-up raises the profile's area, then tells the designer.
    profile().motherShipMaxWidth = 16;
    profile().motherShipMaxHeight = 18;
    model().setBuildAreaSize(0, 16, 18);
    // The upgrade saves the current design through the host before the area changes.
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(model().slot(), 1);
    EXPECT_EQ(model().view().zoom, 0.25f);
    EXPECT_EQ(model().view().panOffset, Point(960.0f, 540.0f));
    EXPECT_EQ(model().buildAreaUpgrade().startTime, 30.0f);
    // The new size shows once the window's animation applies it.
    EXPECT_EQ(model().areaColumns(), 12);
    model().applyBuildAreaUpgrade();
    EXPECT_EQ(model().areaColumns(), 16);
    EXPECT_EQ(model().areaRows(), 18);
    EXPECT_TRUE(model().buildAreaUpgrade().applied);

    // An upgrade of the other class switches to it at once, in slot 1.
    model().storeSlotDesign(game::UNIT_MOTHER_SHIP, 2, savedDesign(900.0f));
    model().setShipClass(2, true);
    model().setSlot(4, false);
    model().setBuildAreaSize(0, 16, 18);
    EXPECT_EQ(model().shipClass(), 0);
    EXPECT_EQ(model().slot(), 1);
    // The area asked for equals the one already applied, yet the upgrade still saves, which brings
    // the count to two.
    EXPECT_EQ(saves, 2);
}

TEST_F(DesignClassTest, TheBuildAreaAndItsOrientation) {
    profile().motherShipMaxWidth = 10;
    profile().motherShipMaxHeight = 14;
    model().setShipClass(0, true);
    const std::array<Point, 4> corners = model().buildAreaCorners();
    // Ten by fourteen squares are 640 by 896 units around the centre (640, 832), so the corners
    // run from 640 - 320 and 832 - 448 to 960 and 1280.
    EXPECT_EQ(corners[0], Point(320.0f, 384.0f));
    EXPECT_EQ(corners[2], Point(960.0f, 1280.0f));
    EXPECT_TRUE(model().isInsideBuildArea(screenOf(Point(321.0f, 385.0f))));
    // Points exactly on the left edge at 320 or on the edge at 1280 count as outside; one unit
    // further in counts as inside.
    EXPECT_FALSE(model().isInsideBuildArea(screenOf(Point(320.0f, 600.0f))));
    EXPECT_FALSE(model().isInsideBuildArea(screenOf(Point(600.0f, 1280.0f))));
    model().setBuildOrientation(1);
    EXPECT_EQ(model().areaColumns(), 14);
    EXPECT_EQ(model().areaRows(), 10);
    model().setBuildOrientation(0);
    EXPECT_EQ(model().areaColumns(), 10);
    // With no width the area has no interior, so even its centre is outside.
    profile().motherShipMaxWidth = 0;
    model().setShipClass(0, true);
    EXPECT_FALSE(model().isInsideBuildArea(screenOf(Point(640.0f, 832.0f))));
}

TEST(DesignSlotTableTest, RowsAndSlots) {
    game::DesignSlotTable table;
    EXPECT_EQ(game::DesignSlotTable::unitTypeOfClass(0), 0);
    EXPECT_EQ(game::DesignSlotTable::unitTypeOfClass(2), 5);
    EXPECT_EQ(game::DesignSlotTable::unitTypeOfClass(1), 2);
    EXPECT_TRUE(table.empty());
    testing_support::LogCapture log;
    // Unit type 2 has no row in the table, and type 5 has no slot 7; both lookups give null
    // instead of failing.
    EXPECT_EQ(table.design(2, 1), nullptr);
    EXPECT_EQ(table.design(5, 7), nullptr);
    auto refused = std::make_unique<game::ShipDesign>();
    game::ShipDesign* kept = refused.get();
    // A refused design is handed back to the caller, not destroyed. The comparison works on the
    // bare pointer while the returned owner is still alive.
    EXPECT_EQ(table.store(2, 1, std::move(refused)).get(), kept);
    EXPECT_TRUE(table.empty());
    // Null here means the design was taken and nothing came back.
    EXPECT_EQ(table.store(5, 4, std::make_unique<game::ShipDesign>()), nullptr);
    EXPECT_NE(table.design(5, 4), nullptr);
    EXPECT_EQ(table.design(0, 4), nullptr);
    EXPECT_FALSE(table.empty());
}

}  // namespace
}  // namespace designer_test
