// Placing parts: the footprint table, the placement preview's rules (inside
// squares, mirror images, engines, full armour groups, sizes without
// footprint) and the limits on creating parts.
#include <gtest/gtest.h>

#include <cmath>

#include "DesignerFixture.h"
#include "game/battle/ShipDesign.h"
#include "game/battle/ShipDesignPart.h"
#include "game/catalogue/PartSize.h"
#include "game/designer/ArmourGroupSet.h"
#include "game/designer/BuildGrid.h"
#include "game/designer/PartFootprints.h"

namespace designer_test {
namespace {

using engine::Point;
using game::BuildSquare;

// Checks the rules that decide whether a part may be placed, from the footprint table up to the
// limits on creation. A test usually takes a palette part, runs updatePlacementPreview at a screen
// point and reads the result from placement() and from the flags on the grid squares. Drops act on
// that preview, whereas createPart is called directly where only its limits matter. Mirror mode is
// state of the model, so it has to be set before the preview that is to use it.
TEST(PartFootprintTest, TableSizesAndOrder) {
    game::buildPartFootprints();
    // Codes 1, 2, 3, 4 and 16 have no footprint and must give an empty list, not fail.
    const std::pair<int32_t, std::size_t> sizes[] = {{0, 1}, {5, 4},  {6, 9},   {7, 16},  {8, 36},  {9, 64},
                                                     {10, 9}, {11, 4}, {12, 1}, {13, 16}, {14, 6},  {15, 4},
                                                     {17, 4}, {1, 0},  {2, 0},  {3, 0},   {4, 0},   {16, 0}};
    for (const auto& [code, count] : sizes) {
        EXPECT_EQ(game::partFootprint(code).size(), count) << "code " << code;
    }
    // Offsets run from the part's centre to the centres of its squares, 64 apart. Six squares
    // across start at -2.5 * 64 = -160, and eight end at 3.5 * 64 = 224.
    EXPECT_EQ(game::partFootprint(8).front(), Point(-160.0f, -160.0f));
    // The second entry differs in y alone, so the squares run up a column before moving to the
    // next.
    EXPECT_EQ(game::partFootprint(8)[1], Point(-160.0f, -96.0f));
    EXPECT_EQ(game::partFootprint(9).back(), Point(224.0f, 224.0f));
    // Two-by-two keeps an order of its own and starts at the positive corner.
    EXPECT_EQ(game::partFootprint(5).front(), Point(32.0f, 32.0f));
    // Reading a code without footprint adds nothing; a second fill changes nothing.
    const std::size_t entries = game::partFootprintTable().size();
    game::buildPartFootprints();
    EXPECT_EQ(game::partFootprintTable().size(), entries);
    EXPECT_EQ(entries, 13u);
}

// Gives the tests a hull with known edges, so that a square can be named as inside, outside, on
// the rear row or beside the axis.
class PlacementTest : public DesignerTest {
protected:
    void SetUp() override {
        DesignerTest::SetUp();
        // Inside squares: columns 6 to 13, rows 5 to 14 (the axis between 9 and 10).
        drawRectangleHull(4, 5, 15);
    }
};

TEST_F(PlacementTest, PreviewTable) {
    struct Case {
        const char* what;
        int32_t part;
        Point at;
        bool mirror;
        bool fits;
    };
    // A two-by-two part is given by the corner its squares share: x = 448 covers columns 6 and 7,
    // x = 384 columns 5 and 6, of which 5 is outside. At x = 640 it covers columns 9 and 10 and
    // would overlap its own mirror image; at 576 it covers 8 and 9, and the image takes 10 and 11.
    const Case cases[] = {
        {"one square inside", partSmallTurret, centreOf(7, 8), false, true},
        {"one square outside the hull", partSmallTurret, centreOf(5, 8), false, false},
        {"two by two, all four inside", partLargeTurret, Point(448.0f, 512.0f), false, true},
        {"two by two, two outside", partLargeTurret, Point(384.0f, 512.0f), false, false},
        {"two by two across the axis, mirrored", partLargeTurret, Point(640.0f, 512.0f), true, false},
        {"two by two beside the axis, mirrored", partLargeTurret, Point(576.0f, 512.0f), true, true},
        {"engine with hull behind", partEngine, centreOf(7, 8), false, false},
        {"engine on the rear row", partEngine, centreOf(7, 5), false, true},
        {"two by four engine on the rear row", partWideEngine, Point(448.0f, 416.0f), false, true},
        {"two by four engine a row forward", partWideEngine, Point(448.0f, 480.0f), false, false},
        {"size code 1", partSplitPart, centreOf(7, 8), false, false},
        {"size code 16", partTripleRadar, centreOf(7, 8), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set for each case, since the mode would otherwise carry over from the case before.
        model().setMirrorMode(c.mirror);
        const game::PalettePart part = palette(c.part);
        model().updatePlacementPreview(&part, screenOf(c.at));
        const game::PlacementPreview& preview = model().placement();
        EXPECT_EQ(preview.canPlace, c.fits);
        // The position must be a finite number for refused parts too, including sizes that have no
        // squares.
        EXPECT_TRUE(std::isfinite(preview.placePos.x) && std::isfinite(preview.placePos.y));
        if (c.fits) {
            EXPECT_EQ(preview.partSquares.size(), game::partFootprint(part.sizeCode).size());
            // The mirror image needs as many squares as the part; without mirror mode its list has
            // to be empty, with nothing left from an earlier case.
            EXPECT_EQ(preview.mirrorSquares.size(), c.mirror ? preview.partSquares.size() : 0u);
        }
    }
    // No size without footprint ever fits, whatever the catalogue says.
    model().setMirrorMode(false);
    for (int32_t code : {1, 2, 3, 4, 16}) {
        game::PalettePart part = palette(partSplitPart);
        part.sizeCode = code;
        model().updatePlacementPreview(&part, screenOf(centreOf(7, 8)));
        EXPECT_FALSE(model().placement().canPlace) << "size code " << code;
        // The drop must refuse as well, so that a size without squares cannot get in past the
        // preview.
        EXPECT_FALSE(model().placeHeldPart(part));
    }
}

TEST_F(PlacementTest, RefusedSquaresShowAsBlocked) {
    const game::PalettePart part = palette(partLargeTurret);
    // The part covers columns 5 and 6, rows 7 and 8. Column 5 lies outside the hull, so just the
    // two squares of column 6 can show the refusal.
    model().updatePlacementPreview(&part, screenOf(Point(384.0f, 512.0f)));
    const game::BuildGrid& grid = model().grid();
    EXPECT_TRUE(grid.squareAt(6, 7)->marked && grid.squareAt(6, 7)->blocked);
    EXPECT_TRUE(grid.squareAt(6, 8)->marked && grid.squareAt(6, 8)->blocked);
    EXPECT_FALSE(grid.squareAt(5, 8)->marked);
    // The next frame starts afresh.
    model().updatePlacementPreview(&part, screenOf(Point(448.0f, 512.0f)));
    EXPECT_FALSE(grid.squareAt(6, 7)->blocked);
    EXPECT_TRUE(model().placement().canPlace);
    EXPECT_TRUE(samePoint(model().placement().placePos, Point(448.0f, 512.0f)));
}

TEST_F(PlacementTest, ArmourCannotJoinAFullGroup) {
    // Four armour parts side by side join into one group, which is then full.
    for (int32_t column = 6; column <= 9; ++column) {
        ASSERT_NE(placeAt(partArmour, centreOf(column, 8)), nullptr);
    }
    ASSERT_EQ(model().armourGroups().groups().size(), 1u);
    const game::PalettePart armour = palette(partArmour);
    // Square (6, 9) touches the armour at (6, 8), so a part there would be the group's fifth.
    // Square (6, 11) lies three rows off and touches none of it.
    model().updatePlacementPreview(&armour, screenOf(centreOf(6, 9)));
    EXPECT_FALSE(model().placement().canPlace);
    model().updatePlacementPreview(&armour, screenOf(centreOf(6, 11)));
    EXPECT_TRUE(model().placement().canPlace);
    // Other kinds may stand beside the group.
    const game::PalettePart turret = palette(partSmallTurret);
    model().updatePlacementPreview(&turret, screenOf(centreOf(6, 9)));
    EXPECT_TRUE(model().placement().canPlace);
}

TEST_F(PlacementTest, AMirroredDropMakesTwoPartsOnTheirOwnSquares) {
    model().setMirrorMode(true);
    ASSERT_TRUE(dropAt(partSmallTurret, centreOf(7, 8)));
    ASSERT_EQ(model().parts().size(), 2u);
    const game::ShipDesignPart& left = *model().parts()[0];
    const game::ShipDesignPart& right = *model().parts()[1];
    EXPECT_EQ(left.squares, std::vector<Point>{Point(7.0f, 8.0f)});
    // The hull spans columns 6 to 13, so column 7 mirrors to 6 + 13 - 7 = 12.
    EXPECT_EQ(right.squares, std::vector<Point>{Point(12.0f, 8.0f)});
    EXPECT_TRUE(samePoint(right.position, centreOf(12, 8)));
    // Each half of the pair is a part with its own number, not a second view of the first.
    EXPECT_NE(left.serial, right.serial);
    EXPECT_TRUE(model().grid().squareAt(12, 8)->occupied);
    EXPECT_TRUE(model().unsavedChanges());
    // The squares are taken now.
    EXPECT_FALSE(dropAt(partSmallTurret, centreOf(7, 8)));
}

TEST_F(PlacementTest, DropsNeedAShape) {
    model().clearDesign();
    // A single point on the axis encloses nothing, so it does not count as a shape.
    model().appendOutlinePoint(Point(axis(), 900.0f));
    EXPECT_FALSE(dropAt(partSmallTurret, centreOf(9, 13)));
    EXPECT_TRUE(sawMessage("design shape before placing parts"));
    EXPECT_TRUE(model().parts().empty());
}

TEST_F(PlacementTest, CreatingAPartTakesTheCatalogueEntry) {
    // This point is left of the hull, which starts at x = 384: creating a part this way does not
    // apply the preview's hull rule.
    game::ShipDesignPart* engine = placeAt(partEngine, Point(320.0f, 320.0f));
    ASSERT_NE(engine, nullptr);
    // The engine ends up 32 units, half a square, below the point asked for.
    EXPECT_EQ(engine->position, Point(320.0f, 288.0f));
    EXPECT_EQ(engine->unitType, 17);
    EXPECT_EQ(engine->partCounter, -1);
    const game::ShipDesignPart* shield = placeAt(partShield, centreOf(8, 10));
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->fieldOfView, 90.0f);
    EXPECT_EQ(shield->range, 300.0f);
    EXPECT_EQ(shield->squares, std::vector<Point>{Point(8.0f, 10.0f)});
    // A part without a catalogue entry gives null and adds nothing, so the count below stays at 2.
    EXPECT_EQ(placeAt(partUnknown, centreOf(8, 11)), nullptr);
    EXPECT_EQ(model().parts().size(), 2u);
}

TEST_F(PlacementTest, LimitsOnParts) {
    const game::PalettePart huge = palette(partHugeTurret);
    // The empty square lists let the parts be stacked at one point, as createPart does not check
    // for overlap.
    for (int i = 0; i < 8; ++i) {
        ASSERT_NE(model().createPart(huge, {}, centreOf(9, 9)), nullptr);
    }
    EXPECT_EQ(model().createPart(huge, {}, centreOf(9, 9)), nullptr);
    EXPECT_TRUE(sawMessage("max number of large turrets is 8!"));
    // Other sizes are not limited by it.
    const game::PalettePart turret = palette(partSmallTurret);
    // Fills up with small turrets to one below the limit: 8 + 119 = 127 of 128.
    while (model().parts().size() < static_cast<std::size_t>(game::ShipDesign::maxParts) - 1) {
        ASSERT_NE(model().createPart(turret, {}, centreOf(9, 9)), nullptr);
    }
    // A mirrored pair that would pass the part limit is refused whole.
    model().setMirrorMode(true);
    // Two more would make 129, so neither is placed, although one alone would still fit.
    EXPECT_FALSE(dropAt(partSmallTurret, centreOf(7, 8)));
    EXPECT_EQ(model().parts().size(), 127u);
    model().setMirrorMode(false);
    // The single part is number 128 and fits; square (7, 8) is free because the stacked parts
    // claimed no squares.
    EXPECT_TRUE(dropAt(partSmallTurret, centreOf(7, 8)));
    EXPECT_EQ(model().createPart(turret, {}, centreOf(9, 9)), nullptr);
    EXPECT_EQ(model().parts().size(), 128u);
}

}  // namespace
}  // namespace designer_test
