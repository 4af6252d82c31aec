// A mothership designed and saved in the designer, made the fleet's
// mothership and flown in a headless battle: every part is mounted, and a
// turret the player turned keeps its turn on the ship.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/Image.h"
#include "game/battle/GameLayer.h"
#include "game/battle/ShipDesign.h"
#include "game/battle/ShipDesignPart.h"
#include "game/battle/ShipPart.h"
#include "game/battle/ShipSlotFiles.h"
#include "game/catalogue/TechTree.h"
#include "game/designer/BuildGrid.h"
#include "game/designer/DesignFiles.h"
#include "game/designer/DesignImages.h"
#include "game/designer/DesignModel.h"
#include "game/designer/PartFootprints.h"
#include "game/designer/PartPlacement.h"
#include "game/shell/PlayerProfile.h"
#include "game/units/MotherShip.h"
#include "support/DesignFixture.h"
#include "support/SetupBattle.h"

namespace {

using engine::Point;

// Placeholder pictures: the fleet copy needs every picture file, not its look.
bool writePlaceholderPictures(const game::ShipDesign& design, game::PlayerProfile* profile) {
    // One opaque white pixel stands for each picture. The size is passed as 1 x 1, so the four
    // bytes are the whole RGBA buffer.
    const unsigned char pixel[4] = {255, 255, 255, 255};
    for (const game::DesignImageFile& file : game::designImageFiles(design, *profile)) {
        // The image is created by hand, so it is released before the result is looked at. That way
        // the early return on a failed write does not leak it.
        auto* image = new engine::Image();
        const bool written = image->initWithRawData(pixel, 1, 1) && image->writeToFile(file.path);
        image->release();
        if (!written) {
            return false;
        }
    }
    return true;
}

// Builds the palette entry from the catalogue and creates the part directly on the model, without
// the placement preview. The part number must be in the catalogue, because the entry is read
// straight away.
game::ShipDesignPart* place(game::DesignModel& model, const game::TechTree& catalogue, int32_t partNumber,
                            Point at) {
    const game::PartSpec* entry = catalogue.findPartSpec(partNumber);
    const game::PalettePart part{entry->unit_type, partNumber, entry->part_size, entry->power_draw,
                                 entry->power_production};
    std::vector<game::BuildSquare*> squares;
    for (const Point& offset : game::partFootprint(part.sizeCode)) {
        // A footprint offset that hits no square is left out, so near the edge of the area a part
        // may be given fewer squares than its footprint has.
        if (game::BuildSquare* square = model.squareAt(at + offset)) {
            squares.push_back(square);
        }
    }
    return model.createPart(part, squares, at);
}

TEST(DesignFleetTest, ASavedMothershipFliesWithEveryPartMounted) {
    battle_fixture::SetupBattle battle;
    game::PlayerProfile& profile = battle.player().profile();
    const game::TechTree& catalogue = battle.player().catalogue();
    // The same 20 x 26 limits are given to the model below, so the profile and the model agree on
    // the largest hull.
    profile.motherShipMaxWidth = 20;
    profile.motherShipMaxHeight = 26;
    std::size_t placed = 0;
    {
        // This clock never advances. The model and the files both read it by reference, so it must
        // be declared before them.
        float clock = 10.0f;
        game::DesignModelServices services;
        services.gameClock = [&clock] { return clock; };
        services.profile = &profile;
        game::DesignModel model(20, 26, services);
        game::DesignFilesHost host;
        // Validation is answered with a plain yes, so this test says nothing about whether the
        // layout obeys the design rules.
        host.validate = [] { return true; };
        host.writeImages = writePlaceholderPictures;
        game::DesignFiles files(model, &profile, [&clock] { return clock; }, host);

        const float axis = model.view().gridAnchor.x;
        // The outline starts and ends on the axis, and the two points between lie 5 and 6 squares
        // to its left.
        for (const Point& p : {Point(axis, 1400), Point(axis - 320, 1100), Point(axis - 384, 300), Point(axis, 200)}) {
            ASSERT_TRUE(model.appendOutlinePoint(p));
        }
        // Squares are 64 units wide, so centre(9, 10) is (608, 672).
        const auto centre = [](float column, float row) { return Point(64.0f * column + 32.0f, 64.0f * row + 32.0f); };
        // A two by two part is centred on a corner between squares: 1024 is 16 x 64, a line
        // between rows, unlike the square centres used for the small parts.
        game::ShipDesignPart* turned = place(model, catalogue, design_fixture::partLargeTurret, Point(axis, 1024));
        ASSERT_NE(turned, nullptr);
        turned->rotation = 90.0f;
        ASSERT_NE(place(model, catalogue, design_fixture::partReactor, centre(9, 10)), nullptr);
        ASSERT_NE(place(model, catalogue, design_fixture::partSmallTurret, centre(8, 14)), nullptr);
        ASSERT_NE(place(model, catalogue, design_fixture::partShieldGenerator, centre(10, 10)), nullptr);
        ASSERT_NE(place(model, catalogue, design_fixture::partEngine, centre(9, 4)), nullptr);
        ASSERT_NE(place(model, catalogue, design_fixture::partArmour, centre(8, 8)), nullptr);
        ASSERT_NE(place(model, catalogue, design_fixture::partArmour, centre(8, 7)), nullptr);
        // The count is kept outside the block because the model is gone by the time the flown ship
        // is compared with it.
        placed = model.parts().size();
        ASSERT_TRUE(files.constructShipForPlayer());
    }
    // Only the slot number and the profile are passed on, so the ship that flies comes from what
    // was saved, not from the live model. The copy must come before loadShips, and both before the
    // battle starts.
    ASSERT_TRUE(game::copyMotherShipSlotFiles(1, &profile));
    profile.loadShips();
    battle.start();

    ASSERT_FALSE(battle.layer().playerShips.empty());
    auto* mother = dynamic_cast<game::MotherShip*>(battle.layer().playerShips[0]);
    ASSERT_NE(mother, nullptr);
    EXPECT_EQ(battle.motherDesign()->parts.size(), placed);
    ASSERT_EQ(mother->parts.size(), placed);
    int turnedMounts = 0;
    for (const game::ShipPart* part : mother->parts) {
        ASSERT_NE(part->designPart, nullptr);
        if (part->designPart->rotation == 90.0f) {
            ++turnedMounts;
            // The mount's heading is the ship's angle plus the part's own turn, so a ship at 45
            // degrees should give 135.
            EXPECT_NEAR(part->mountHeading(), mother->getAngle() + 90.0f, 1e-3f);
        }
    }
    // Without this count a lost rotation would pass unnoticed, since the loop would then find no
    // part to check.
    EXPECT_EQ(turnedMounts, 1);
}

}  // namespace
