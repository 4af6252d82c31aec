// Editing placed parts: picking the part under the mouse, moving a part (and
// its mirror partner) with the slide that follows, drops that do not fit,
// and removing parts from the editor and from the design that owns them.
#include <gtest/gtest.h>

#include <algorithm>

#include "DesignerFixture.h"
#include "game/battle/AbsorberGroup.h"
#include "game/battle/DesignSlotTable.h"
#include "game/battle/ShipDesign.h"
#include "game/battle/ShipDesignPart.h"
#include "game/designer/ArmourGroupSet.h"
#include "game/designer/BuildGrid.h"
#include "game/shell/UnitType.h"

namespace designer_test {
namespace {

using engine::Point;

// Runs edits through the model on a rectangular hull and checks both the parts and the grid
// squares they occupy. A move goes through beginMovePart, updatePlacementPreview and dropHeldPart
// in that order; advancePartSlides then carries the part along as windowClock advances. Squares
// change hands at the lift and the drop, while the position and power line follow with the slide.
// Removal works by nearest part, and for a shown design it also reaches the design's own records
// and absorber groups.
class PartEditingTest : public DesignerTest {
protected:
    // The hull covers columns 6 to 13 and rows 5 to 14, with the axis at x = 640, so column c
    // mirrors to column 19 - c.
    void SetUp() override {
        DesignerTest::SetUp();
        drawRectangleHull(4, 5, 15);
    }
};

TEST_F(PartEditingTest, PickingThePartUnderTheMouse) {
    game::ShipDesignPart* small = placeAt(partSmallTurret, centreOf(7, 8));
    // The centre of a two-by-two part lies on a corner shared by four squares: here columns 8 and
    // 9, rows 9 and 10.
    game::ShipDesignPart* large = placeAt(partLargeTurret, Point(576.0f, 640.0f));
    ASSERT_TRUE(small != nullptr && large != nullptr);
    model().view().zoom = 1.0f;
    EXPECT_EQ(model().partAtScreenPoint(screenOf(centreOf(7, 8) + Point(20.0f, -20.0f))), small);
    // A two-by-two part picks within 48 of its centre, then 10 screen units more.
    EXPECT_EQ(model().partAtScreenPoint(screenOf(Point(576.0f + 47.0f, 640.0f))), large);
    // The limit is 48 + 10 = 58 units from the centre along x: 57 still hits, 59 misses.
    EXPECT_EQ(model().partAtScreenPoint(screenOf(Point(576.0f + 57.0f, 640.0f))), large);
    EXPECT_EQ(model().partAtScreenPoint(screenOf(Point(576.0f + 59.0f, 640.0f))), nullptr);
    // At zoom 0.5 the 10 units are screen units: 20 grid units.
    model().view().zoom = 0.5f;
    // Now the limit is 48 + 10 / 0.5 = 68 grid units, so 66 hits and 70 misses.
    EXPECT_EQ(model().partAtScreenPoint(screenOf(Point(576.0f + 66.0f, 640.0f))), large);
    EXPECT_EQ(model().partAtScreenPoint(screenOf(Point(576.0f + 70.0f, 640.0f))), nullptr);
    // The rectangle is in grid units and leaves out the 10 unit margin, so zoom does not change
    // it: 576 - 48 = 528 and 640 + 48 = 688.
    const std::array<Point, 4> box = model().partPickRectangle(*large);
    EXPECT_EQ(box[0], Point(528.0f, 592.0f));
    EXPECT_EQ(box[2], Point(624.0f, 688.0f));
}

TEST_F(PartEditingTest, AMovedPartSlidesToItsNewSquares) {
    // The reactor is there so that the turret gets a power line; without one the line would be
    // empty and its later checks would mean nothing.
    game::ShipDesignPart* reactor = placeAt(partReactor, centreOf(9, 6));
    game::ShipDesignPart* turret = placeAt(partSmallTurret, centreOf(7, 8));
    ASSERT_TRUE(reactor != nullptr && turret != nullptr);
    // A copy, because the part's own line is replaced once it arrives.
    const std::vector<Point> oldLine = turret->powerLine;
    ASSERT_FALSE(oldLine.empty());

    // Lifting frees the part's squares at once, so that it does not block its own new place.
    ASSERT_TRUE(model().beginMovePart(turret));
    EXPECT_FALSE(model().grid().squareAt(7, 8)->occupied);
    EXPECT_EQ(model().placement().movedPart, turret);
    // No palette part is passed: the preview works with the lifted part instead.
    model().updatePlacementPreview(nullptr, screenOf(centreOf(7, 12)));
    ASSERT_TRUE(model().placement().canPlace);
    // The clock is set before the drop because the slide starts from it: begun at 3.0, it is half
    // done at 3.25 and over at 3.5.
    windowClock = 3.0f;
    ASSERT_TRUE(model().dropHeldPart());
    EXPECT_EQ(model().placement().movedPart, nullptr);
    EXPECT_TRUE(model().grid().squareAt(7, 12)->occupied);
    // The new squares belong to the part from the drop on, though its position still has to slide
    // there.
    EXPECT_EQ(turret->squares, std::vector<Point>{Point(7.0f, 12.0f)});
    EXPECT_TRUE(model().unsavedChanges());

    // Half way through the slide it is on its way and may not be lifted.
    windowClock = 3.25f;
    model().advancePartSlides();
    EXPECT_GT(turret->position.y, centreOf(7, 8).y);
    EXPECT_LT(turret->position.y, centreOf(7, 12).y);
    EXPECT_FALSE(model().beginMovePart(turret));
    EXPECT_TRUE(sawMessage("wait for the part to move"));
    // The old line stays during the slide, since routing waits for the arrival.
    EXPECT_EQ(turret->powerLine, oldLine);
    // Once there, its line is routed from where it stands.
    windowClock = 3.5f;
    model().advancePartSlides();
    EXPECT_EQ(turret->position, centreOf(7, 12));
    EXPECT_EQ(turret->powerLine.back(), centreOf(7, 12));
    // The line's time is set to the moment of arrival, not to that of the drop.
    EXPECT_EQ(model().editState(*turret)->powerLineTime, 3.5f);
    EXPECT_TRUE(model().beginMovePart(turret));
}

TEST_F(PartEditingTest, ADropThatDoesNotFitPutsThePartBack) {
    game::ShipDesignPart* turret = placeAt(partSmallTurret, centreOf(7, 8));
    // This second turret occupies the square on which the drop is tried.
    ASSERT_NE(placeAt(partSmallTurret, centreOf(7, 10)), nullptr);
    ASSERT_TRUE(model().beginMovePart(turret));
    model().updatePlacementPreview(nullptr, screenOf(centreOf(7, 10)));
    EXPECT_FALSE(model().placement().canPlace);
    // A refused drop ends the move as well: the old square is occupied again and the position is
    // back without any slide.
    EXPECT_FALSE(model().dropHeldPart());
    EXPECT_TRUE(model().grid().squareAt(7, 8)->occupied);
    EXPECT_EQ(turret->position, centreOf(7, 8));
    EXPECT_EQ(model().placement().movedPart, nullptr);
    // Nothing is held any more.
    EXPECT_FALSE(model().dropHeldPart());
}

TEST_F(PartEditingTest, InMirrorModeThePartnerMovesAlong) {
    model().setMirrorMode(true);
    ASSERT_TRUE(dropAt(partSmallTurret, centreOf(7, 8)));
    // A mirrored drop adds the part under the mouse first and its partner second.
    game::ShipDesignPart* left = model().parts()[0];
    game::ShipDesignPart* right = model().parts()[1];
    ASSERT_TRUE(model().beginMovePart(left));
    EXPECT_EQ(model().placement().movedPartMirror, right);
    // Lifting one part frees the partner's square too: column 7 mirrors to 19 - 7 = 12.
    EXPECT_FALSE(model().grid().squareAt(12, 8)->occupied);
    model().updatePlacementPreview(nullptr, screenOf(centreOf(6, 9)));
    ASSERT_TRUE(model().dropHeldPart());
    EXPECT_EQ(left->squares, std::vector<Point>{Point(6.0f, 9.0f)});
    // The partner's target follows from the mouse: column 6 mirrors to 19 - 6 = 13, on the same
    // row 9.
    EXPECT_EQ(right->squares, std::vector<Point>{Point(13.0f, 9.0f)});
    EXPECT_FALSE(model().grid().squareAt(12, 8)->occupied);
}

TEST_F(PartEditingTest, RemovingTakesTheNearestPart) {
    placeAt(partSmallTurret, centreOf(7, 8));
    game::ShipDesignPart* far = placeAt(partSmallTurret, centreOf(12, 13));
    std::vector<const game::ShipDesignPart*> leaving;
    // The hook is told of a part that is about to go. The pointers are only counted afterwards,
    // not followed.
    model().host().partRemoving = [&](const game::ShipDesignPart& part) { leaving.push_back(&part); };
    // Distance sets no limit here: a point far outside the grid still removes the nearest part,
    // the one at (7, 8).
    model().removePartAt(Point(-1000.0f, -1000.0f));
    ASSERT_EQ(model().parts().size(), 1u);
    EXPECT_EQ(model().parts()[0], far);
    EXPECT_EQ(leaving.size(), 1u);
    EXPECT_FALSE(model().grid().squareAt(7, 8)->occupied);
    // Removal clears the occupation but leaves the square part of the hull, ready for another
    // part.
    EXPECT_TRUE(model().grid().squareAt(7, 8)->insideHull);
    model().removePartAt(Point(0.0f, 0.0f));
    // The call before took the last part; this one finds none and must do nothing.
    model().removePartAt(Point(0.0f, 0.0f));
    EXPECT_TRUE(model().parts().empty());
}

TEST_F(PartEditingTest, RemovingAShownPartTakesItOutOfItsDesign) {
    // A saved design whose records the editor shows.
    auto design = std::make_unique<game::ShipDesign>();
    design->unitType = game::UNIT_MOTHER_SHIP;
    // Two armour records on neighbouring squares, so that both can belong to one group.
    for (int32_t column : {6, 7}) {
        auto record = std::make_unique<game::ShipDesignPart>();
        record->unitType = game::UNIT_SHIP_PART_DAMAGE_ABSORBER;
        record->partId = partArmour;
        record->squares = {Point(static_cast<float>(column), 8.0f)};
        record->position = centreOf(column, 8);
        design->parts.push_back(std::move(record));
    }
    auto group = std::make_unique<game::AbsorberGroup>();
    for (const auto& record : design->parts) {
        // The design owns the records, and the group holds plain pointers to them, so removing a
        // record must also remove it from the group.
        group->members.push_back(record.get());
    }
    design->absorberGroups.push_back(std::move(group));
    // Taken before the design is moved into its slot; the slot's owner keeps the object at the
    // same address.
    game::ShipDesign* shown = design.get();
    model().storeSlotDesign(game::UNIT_MOTHER_SHIP, 1, std::move(design));
    model().setShownDesign(shown);
    for (const auto& record : shown->parts) {
        ASSERT_NE(model().adoptPart(record.get()), nullptr);
        // The editor keeps its own armour groups beside the design's, so adopted armour is sorted
        // into them here.
        model().findAbsorberGroupForPart(*record);
    }
    EXPECT_TRUE(model().grid().squareAt(6, 8)->occupied);

    // The number is copied because the record leaves the design with the removal, after which
    // parts[0] is the former second record.
    const int32_t serial = shown->parts[0]->serial;
    model().removePartAt(centreOf(6, 8));
    ASSERT_EQ(shown->parts.size(), 1u);
    EXPECT_NE(shown->parts[0]->serial, serial);
    ASSERT_EQ(shown->absorberGroups.size(), 1u);
    EXPECT_EQ(shown->absorberGroups[0]->members, std::vector<game::ShipDesignPart*>{shown->parts[0].get()});
    EXPECT_EQ(model().armourGroups().groups().size(), 1u);

    // Replacing the shown design clears the editor first.
    model().storeSlotDesign(game::UNIT_MOTHER_SHIP, 1, std::make_unique<game::ShipDesign>());
    EXPECT_TRUE(model().parts().empty());
    EXPECT_EQ(model().shownDesign(), nullptr);
    EXPECT_TRUE(model().outline().leftShape.empty());
}

}  // namespace
}  // namespace designer_test
