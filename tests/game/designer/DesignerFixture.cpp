/*
 * Gives designer tests a model with its own player, temporary game folder and hand-set clocks.
 * SetUp prepares the folder and global settings first, then the player's catalogue and limits, and
 * finally builds the model, which draws on all of them. Tests then draw a hull and add parts,
 * either through the placement preview as a player would or straight onto chosen squares. Messages
 * the model shows are collected in a list for tests to search.
 */
#include "DesignerFixture.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/GamePath.h"
#include "engine/platform/Headless.h"
#include "game/catalogue/TechTree.h"
#include "game/designer/BuildGrid.h"
#include "game/designer/PartFootprints.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/UnitType.h"

namespace designer_test {

using engine::Point;

::testing::AssertionResult samePoint(Point actual, Point expected) {
    // Each axis is compared by itself. A coordinate that is not a number fails the comparison and
    // so is reported as a mismatch.
    if (std::fabs(actual.x - expected.x) <= 0.01f && std::fabs(actual.y - expected.y) <= 0.01f) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", "
                                         << expected.y << ")";
}

void DesignerTest::SetUp() {
    // The settings file is written before the folder is made the game's, so an empty but valid
    // configuration is there from the start.
    folder_.write("PLAYERS/conf.cfg", "{}");
    engine::setGameFolder(folder_.path());
    engine::setLogFolder(folder_.path());
    engine::setHeadless(true);
    // Unusable settings now fail the test through this handler.
    game::GameSettings::setExitHandler([] { ADD_FAILURE() << "conf.cfg was not usable"; });
    game::GameState::instance().searchPath.clear();
    player_ = std::make_unique<design_fixture::DesignProfile>();
    player_->addEntry(partHugeTurret, game::UNIT_SHIP_PART_TURRET_BASIC, "PART_SIZE_SIX_BY_SIX", 80.0f, 45.0f, 3000.0f);
    player_->addEntry(partWideEngine, game::UNIT_SHIP_PART_ENGINE, "PART_SIZE_TWO_BY_FOUR", 40.0f);
    player_->addEntry(partBigReactor, game::UNIT_SHIP_PART_REACTOR, "PART_SIZE_FOUR_BY_FOUR", 60.0f);
    player_->addEntry(partSplitPart, game::UNIT_SHIP_PART_RADAR, "PART_SIZE_TWO_SQUARES_HORIZONTAL_LEFT", 10.0f);
    player_->addEntry(partTripleRadar, game::UNIT_SHIP_PART_RADAR, "PART_SIZE_THREE_SQUARES_HORIZONTAL_CENTER", 10.0f);
    // The fixture's entries are changed in place, so tests can count on these strengths, thrusts
    // and productions in their sums.
    catalogue().partSpec(partArmour)->absorber_strenght = 30.0f;
    catalogue().partSpec(partEngine)->engine_thrust = 70.0f;
    catalogue().partSpec(partReactor)->power_production = 30.0f;
    catalogue().partSpec(partBigReactor)->power_production = 120.0f;
    profile().motherShipMaxWidth = 20;
    profile().motherShipMaxHeight = 26;
    // Frigates get a smaller limit than the 20 x 26 model built below; a test that wants a model
    // of that size calls rebuildModel.
    profile().frigateMaxWidth = 8;
    profile().frigateMaxHeight = 10;
    // The host is handed over when the model is built, so this hook must be set before
    // rebuildModel runs.
    host.showInfoMessage = [this](const std::string& text, float, int) { messages.push_back(text); };
    rebuildModel(20, 26);
}

void DesignerTest::TearDown() {
    // The model uses the profile that player_ owns, so it is destroyed first. The handler and
    // folders are global and are reset so that they do not reach the next test.
    model_.reset();
    player_.reset();
    game::GameSettings::setExitHandler(nullptr);
    engine::setGameFolder("");
    engine::setLogFolder("");
}

// Starts again with a fresh model, so pointers to parts or squares of the old one are no longer
// valid. The clocks are read through the fixture: changing windowClock or gameClock in a test
// takes effect at the model's next reading.
void DesignerTest::rebuildModel(int32_t columns, int32_t rows) {
    model_.reset();
    game::DesignModelServices services;
    services.windowClock = [this] { return windowClock; };
    services.gameClock = [this] { return gameClock; };
    services.random = &random;
    services.profile = &profile();
    model_ = std::make_unique<game::DesignModel>(columns, rows, services, host);
}

// A number missing from the catalogue, such as partUnknown, still gives a palette part, with its
// id set and the other fields left at their defaults.
game::PalettePart DesignerTest::palette(int32_t partNumber) const {
    game::PalettePart part;
    part.partId = partNumber;
    if (const game::PartSpec* entry = catalogue().findPartSpec(partNumber)) {
        part.unitType = entry->unit_type;
        part.sizeCode = entry->part_size;
        part.powerDraw = entry->power_draw;
        part.powerProduction = entry->power_production;
    }
    return part;
}

// For example, column 3 and row 5 give (224, 352).
Point DesignerTest::centreOf(int32_t column, int32_t row) {
    return Point(64.0f * static_cast<float>(column) + 32.0f, 64.0f * static_cast<float>(row) + 32.0f);
}

// Passes only the left half, from the axis round to the axis again. With 4 half columns and rows 5
// to 15, the left side is 256 units from the axis and runs from y = 960 down to 320. A failed
// ASSERT leaves only this helper, and the calling test carries on.
void DesignerTest::drawRectangleHull(int32_t halfColumns, int32_t bottomRow, int32_t topRow) {
    const float left = axis() - 64.0f * static_cast<float>(halfColumns);
    const float top = 64.0f * static_cast<float>(topRow);
    const float bottom = 64.0f * static_cast<float>(bottomRow);
    for (const Point& point : {Point(axis(), top), Point(left, top), Point(left, bottom), Point(axis(), bottom)}) {
        ASSERT_TRUE(model_->appendOutlinePoint(point));
    }
}

bool DesignerTest::dropAt(int32_t partNumber, Point grid) {
    const game::PalettePart part = palette(partNumber);
    // The preview must be updated first, because placeHeldPart relies on it for the position. It
    // takes a screen point, so the grid point is converted with the current zoom and pan.
    model_->updatePlacementPreview(&part, screenOf(grid));
    return model_->placeHeldPart(part);
}

// Skips the preview and whatever it would refuse. Offsets that hit no square are dropped, and a
// size code without a footprint gives an empty list of squares.
game::ShipDesignPart* DesignerTest::placeAt(int32_t partNumber, Point grid) {
    const game::PalettePart part = palette(partNumber);
    std::vector<game::BuildSquare*> squares;
    for (const Point& offset : game::partFootprint(part.sizeCode)) {
        if (game::BuildSquare* square = model_->squareAt(grid + offset)) {
            squares.push_back(square);
        }
    }
    return model_->createPart(part, squares, grid);
}

bool DesignerTest::sawMessage(const std::string& text) const {
    // The whole text must match, and messages from earlier in the test count too unless the test
    // clears the list.
    return std::find(messages.begin(), messages.end(), text) != messages.end();
}

}  // namespace designer_test
