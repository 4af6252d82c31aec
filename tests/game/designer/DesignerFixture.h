#pragma once
// The designer model on a player of its own: profile "Ada" in a temporary
// game folder with the design fixture's catalogue and a few more entries, a
// build area of 20 x 26 squares for both classes, hand-driven clocks (the
// game clock past the first 5 s, so power lines are routed) and the
// messages the model shows. Helpers draw hulls and place parts by square.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Random.h"
#include "game/designer/DesignModel.h"
#include "support/DesignFixture.h"
#include "support/TempDir.h"

namespace designer_test {

// Part numbers: the design fixture's 1 to 6, then these.
enum DesignerPart : int32_t {
    partArmour = design_fixture::partArmour,              // 28, strength 30
    partSmallTurret = design_fixture::partSmallTurret,    // 14, one square
    partLargeTurret = design_fixture::partLargeTurret,    // 14, two by two
    partEngine = design_fixture::partEngine,              // 17, one square, thrust 70
    partShield = design_fixture::partShieldGenerator,     // 29, shield 200
    partReactor = design_fixture::partReactor,            // 18, one square, production 30
    partHugeTurret = 10,                                  // 14, six by six
    partWideEngine = 11,                                  // 17, two by four
    partBigReactor = 12,                                  // 18, four by four
    partSplitPart = 13,                                   // 27, size code 1 (no footprint)
    partTripleRadar = 14,                                 // 27, size code 16 (no footprint)
    partUnknown = 99,                                     // not in the catalogue
};

// Points equal within a hundredth (screen round trips round a little).
::testing::AssertionResult samePoint(engine::Point actual, engine::Point expected);

class DesignerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    game::DesignModel& model() { return *model_; }
    // A new model on a largest area of columns x rows (the fixture's is 20 x 26).
    void rebuildModel(int32_t columns, int32_t rows);
    game::TechTree& catalogue() const { return player_->catalogue(); }
    game::PlayerProfile& profile() const { return player_->profile(); }
    game::PalettePart palette(int32_t partNumber) const;

    // The axis x in grid units and the grid point of a square's centre.
    float axis() const { return model_->view().gridAnchor.x; }
    static engine::Point centreOf(int32_t column, int32_t row);
    engine::Point screenOf(engine::Point grid) const { return model_->view().toScreen(grid); }

    // A rectangular hull: columns axis - halfColumns to axis + halfColumns
    // (in squares from the axis), rows bottom to top (exclusive), drawn from
    // the axis at the top.
    void drawRectangleHull(int32_t halfColumns, int32_t bottomRow, int32_t topRow);
    // Places a part by the preview at a grid point (true when placed).
    bool dropAt(int32_t partNumber, engine::Point grid);
    // Places a part straight onto the squares of its footprint about a grid point.
    game::ShipDesignPart* placeAt(int32_t partNumber, engine::Point grid);
    bool sawMessage(const std::string& text) const;

    float windowClock = 0.0f;
    float gameClock = 10.0f;
    engine::RandomGenerator random{7};
    std::vector<std::string> messages;
    game::DesignModelHost host;

private:
    testing_support::TempDir folder_;
    std::unique_ptr<design_fixture::DesignProfile> player_;
    std::unique_ptr<game::DesignModel> model_;
};

}  // namespace designer_test
