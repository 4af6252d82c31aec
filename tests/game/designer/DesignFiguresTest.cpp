// The design's figures: power balance, price, mass, shield, mobility and the
// hull density factor.
#include <gtest/gtest.h>

#include "DesignerFixture.h"
#include "game/catalogue/TechTree.h"
#include "game/designer/DesignFigures.h"

namespace designer_test {
namespace {

// Checks the ratio behind mobility on its own with plain numbers, then the whole set of figures on
// a model as parts are placed, the hull density changes and the design is cleared. In the table 70
// on 10 is a ratio of 7 and gives 50, and 140 on 40 is 3.5 and gives 25. A ratio of 70 stops at
// 100, and a mass of 1 gives 0 even with thrust.
TEST(DesignFiguresTest, MobilityIsThrustPerMass) {
    struct Case {
        float thrust;
        float mass;
        float mobility;
    };
    const Case cases[] = {{70.0f, 10.0f, 50.0f}, {700.0f, 10.0f, 100.0f}, {500.0f, 1.0f, 0.0f},
                          {0.0f, 10.0f, 0.0f},   {140.0f, 40.0f, 25.0f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(game::mobilityFor(c.thrust, c.mass), c.mobility) << c.thrust << " on " << c.mass;
    }
}

TEST_F(DesignerTest, FiguresFollowThePartsPlaced) {
    drawRectangleHull(4, 5, 15);
    catalogue().partSpec(partSmallTurret)->power_draw = 10.0f;
    catalogue().partSpec(partLargeTurret)->power_draw = 25.0f;
    catalogue().partSpec(partSmallTurret)->part_price = 100;
    catalogue().partSpec(partReactor)->part_price = 250;
    catalogue().partSpec(partEngine)->mass = 4.0f;
    catalogue().partSpec(partReactor)->mass = 6.0f;
    int notices = 0;
    model().host().figuresChanged = [&notices] { ++notices; };

    placeAt(partReactor, centreOf(9, 6));
    placeAt(partSmallTurret, centreOf(7, 8));
    placeAt(partLargeTurret, engine::Point(448.0f, 640.0f));
    // A reference, so the later checks read the model's current figures without fetching them
    // again.
    const game::DesignFigures& figures = model().figures();
    // The turrets draw 10 + 25 = 35, so -5 means 30 is supplied. The price is 250 for the reactor
    // plus 100 for the small turret.
    EXPECT_FLOAT_EQ(figures.powerBalance, -5.0f);
    EXPECT_FLOAT_EQ(figures.price, 350.0f);
    EXPECT_GT(notices, 0);

    // Thrust 70 on mass 10.
    placeAt(partEngine, centreOf(12, 5));
    // Reactor 6 plus engine 4.
    EXPECT_FLOAT_EQ(figures.mass, 10.0f);
    EXPECT_FLOAT_EQ(figures.mobility, 50.0f);
    placeAt(partShield, centreOf(12, 10));
    EXPECT_FLOAT_EQ(figures.shieldTotal, 200.0f);

    // The hull density only widens the drawn outline.
    model().setHullDensityLevel(1.5f);
    EXPECT_FLOAT_EQ(figures.hullDensityFactor, 1.3f);
    EXPECT_FLOAT_EQ(figures.mass, 10.0f);

    model().clearDesign();
    EXPECT_FLOAT_EQ(figures.mass, 0.0f);
    EXPECT_FLOAT_EQ(figures.shieldTotal, 0.0f);
    EXPECT_FLOAT_EQ(figures.powerBalance, 0.0f);
    EXPECT_FLOAT_EQ(figures.mobility, 0.0f);
}

}  // namespace
}  // namespace designer_test
