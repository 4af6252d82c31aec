// The design validator on designs drawn and placed through the model: what
// each rule reports, where its markers stand, and the lines the player reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "DesignerFixture.h"
#include "game/battle/ShipDesignPart.h"
#include "game/catalogue/TechTree.h"
#include "game/designer/ShipDesignValidator.h"

namespace designer_test {
namespace {

using engine::Point;
using game::DesignErrorKind;
using game::ShipDesignValidator;

class ValidatorTest : public DesignerTest {
protected:
    void SetUp() override {
        DesignerTest::SetUp();
        rules.partLimit = 40;
    }

    void validate(bool full = false) { validator.validate(model(), full, rules, gameClock); }
    int count(DesignErrorKind kind) const { return validator.count(kind); }
    void drawHalf(const std::vector<Point>& points) {
        for (const Point& p : points) {
            ASSERT_TRUE(model().appendOutlinePoint(p));
        }
    }
    // The markers of a kind, by place.
    std::vector<Point> markersOf(DesignErrorKind kind) const {
        std::vector<Point> places;
        for (const game::DesignErrorMarker& marker : validator.markers()) {
            if (marker.kind == kind) {
                places.push_back(marker.position);
            }
        }
        return places;
    }

    ShipDesignValidator validator;
    game::ValidationRules rules;
};

TEST_F(ValidatorTest, WithTheCheckSwitchedOffEveryDesignIsValid) {
    rules.enabled = false;
    placeAt(partSmallTurret, centreOf(1, 1));  // outside any hull
    validate(true);
    EXPECT_TRUE(validator.valid());
    EXPECT_TRUE(validator.markers().empty());
    EXPECT_TRUE(validator.errorLines().empty());
    EXPECT_FALSE(validator.captionShown());
    EXPECT_EQ(validator.lastRunTime(), gameClock);
}

TEST_F(ValidatorTest, AnEmptyDesignLacksWhatAFullCheckWants) {
    validate(false);
    EXPECT_TRUE(validator.valid()) << "a quick check of nothing finds nothing";

    validate(true);
    EXPECT_FALSE(validator.valid());
    EXPECT_TRUE(validator.captionShown());
    EXPECT_EQ(validator.errorLines(),
              (std::vector<std::string>{"- ship design has no engines", "- ship needs at least two armor groups",
                                        "- mothership has no heavy turret",
                                        "- ship has no small artillery turrets (CIWS)"}));
    for (const game::DesignErrorMarker& marker : validator.markers()) {
        EXPECT_TRUE(marker.global);
        EXPECT_EQ(marker.radius, 200.0f);
    }

    // A destroyer never wants a heavy turret.
    ASSERT_TRUE(model().setShipClass(2, false));
    validate(true);
    EXPECT_EQ(count(game::NoHeavyTurret), 0);
    EXPECT_EQ(count(game::NoEngines), 1);
    EXPECT_EQ(validator.errorLines().size(), 3u);

    // clear() hides the result but keeps the verdict.
    validator.clear();
    EXPECT_TRUE(validator.markers().empty());
    EXPECT_TRUE(validator.errorLines().empty());
    EXPECT_FALSE(validator.captionShown());
    EXPECT_FALSE(validator.valid());
}

TEST_F(ValidatorTest, ACrossingIsFoundFromBothEdges) {
    // The second edge crosses its own mirror image on the axis.
    drawHalf({Point(axis(), 1000.0f), Point(400.0f, 600.0f), Point(700.0f, 800.0f)});
    validate();
    ASSERT_EQ(count(game::IntersectingLines), 2);
    for (const Point& place : markersOf(game::IntersectingLines)) {
        EXPECT_TRUE(samePoint(place, Point(axis(), 760.0f)));
    }
    EXPECT_FALSE(validator.valid());
    EXPECT_EQ(validator.errorLines(), std::vector<std::string>{"- intersecting lines"});

    // A rectangle has corners but no crossing.
    model().clearDesign();
    drawRectangleHull(4, 5, 15);
    validate();
    EXPECT_TRUE(validator.valid());
}

TEST_F(ValidatorTest, CornersNarrowerThanTwentyDegreesAreTooSharp) {
    // A point far left whose two edges meet at `degrees`; its mirror image is
    // the hull's last point, which is not judged.
    for (const auto& [degrees, sharp] : {std::pair{20.0f, false}, {19.9f, true}, {45.0f, false}}) {
        model().clearDesign();
        const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
        const Point apex(100.0f, 800.0f);
        const Point back = apex + Point(300.0f * std::cos(radians), -300.0f * std::sin(radians));
        drawHalf({Point(axis(), 800.0f), apex, back, Point(axis(), back.y)});
        validate();
        ASSERT_EQ(count(game::SharpCorner), sharp ? 1 : 0) << degrees;
        if (sharp) {
            EXPECT_TRUE(samePoint(markersOf(game::SharpCorner)[0], apex));
        }
    }
}

TEST_F(ValidatorTest, TheCornerRuleReadsTheAngleAsItComes) {
    // Corners are the difference of the edges' directions measured from +y,
    // not folded, and the hull's first and last point are not judged.
    struct Case {
        const char* hull;
        std::vector<Point> half;
        int sharp;
    };
    const float a = axis();
    // A nose of 14 degrees on the axis: the hull's first point.
    const float noseHalfWidth = 700.0f * std::tan(7.0f * std::numbers::pi_v<float> / 180.0f);
    const Case cases[] = {
        {"narrow nose on the axis",
         {Point(a, 1400.0f), Point(a - noseHalfWidth, 700.0f), Point(a - noseHalfWidth, 500.0f), Point(a, 500.0f)},
         0},
        // A thin spike (11 degrees) standing forward (+y) on the hull's top
        // edge: both its edges leave the tip backwards, on either side of
        // straight back, and differ by nearly 360 degrees.
        {"spike forward",
         {Point(a, 800.0f), Point(430.0f, 800.0f), Point(400.0f, 1100.0f), Point(370.0f, 800.0f), Point(200.0f, 800.0f),
          Point(200.0f, 400.0f), Point(a, 400.0f)},
         0},
        // The same spike pointing back from the hull's bottom edge: its tip
        // and the tip's mirror image.
        {"spike back",
         {Point(a, 1100.0f), Point(200.0f, 1100.0f), Point(200.0f, 700.0f), Point(370.0f, 700.0f),
          Point(400.0f, 400.0f), Point(430.0f, 700.0f), Point(a, 700.0f)},
         2},
    };
    for (const Case& c : cases) {
        model().clearDesign();
        drawHalf(c.half);
        validate();
        EXPECT_EQ(count(game::SharpCorner), c.sharp) << c.hull;
        EXPECT_EQ(validator.valid(), c.sharp == 0) << c.hull;
    }
}

TEST_F(ValidatorTest, HalfOutlinePointsMustKeepFiftyApart) {
    for (const auto& [gap, close] : {std::pair{50.0f, false}, {49.9f, true}}) {
        model().clearDesign();
        drawHalf({Point(axis(), 1000.0f), Point(500.0f, 1000.0f), Point(500.0f - gap, 1000.0f),
                  Point(500.0f - gap, 600.0f), Point(axis(), 600.0f)});
        validate();
        // Each close pair is reported from both of its points.
        EXPECT_EQ(count(game::PointsTooClose), close ? 2 : 0) << gap;
    }
    // One point alone skips the outline checks.
    model().clearDesign();
    drawHalf({Point(axis(), 1000.0f)});
    validate();
    EXPECT_TRUE(validator.valid());
}

TEST_F(ValidatorTest, PartsMustStandInsideTheHullAndEnginesAtItsRear) {
    drawRectangleHull(4, 5, 15);
    game::ShipDesignPart* outside = placeAt(partSmallTurret, centreOf(1, 2));
    game::ShipDesignPart* inside = placeAt(partSmallTurret, centreOf(8, 10));
    game::ShipDesignPart* rearEngine = placeAt(partEngine, centreOf(9, 5));
    game::ShipDesignPart* frontEngine = placeAt(partEngine, centreOf(7, 9));
    ASSERT_TRUE(outside != nullptr && inside != nullptr && rearEngine != nullptr && frontEngine != nullptr);
    validate();
    const std::vector<Point> invalid = markersOf(game::InvalidPartPosition);
    ASSERT_EQ(invalid.size(), 2u);
    EXPECT_EQ(invalid[0], outside->position);
    EXPECT_EQ(invalid[1], frontEngine->position);
    EXPECT_FALSE(validator.markers()[0].global);
}

TEST_F(ValidatorTest, ArmourPowerAndThePartLimit) {
    drawRectangleHull(4, 5, 15);
    placeAt(partArmour, centreOf(6, 8));
    validate(true);
    EXPECT_EQ(count(game::TooFewArmorGroups), 1);
    placeAt(partArmour, centreOf(10, 12));
    validate(true);
    EXPECT_EQ(count(game::TooFewArmorGroups), 0) << "two groups pass";

    catalogue().partSpec(partSmallTurret)->power_draw = 5.0f;
    placeAt(partSmallTurret, centreOf(8, 10));
    validate();
    EXPECT_EQ(count(game::NotEnoughPower), 1);
    placeAt(partReactor, centreOf(8, 12));
    validate();
    EXPECT_EQ(count(game::NotEnoughPower), 0);

    // Four parts: a limit of four passes, three fails.
    rules.partLimit = 4;
    validate();
    EXPECT_EQ(count(game::PartLimitExceeded), 0);
    rules.partLimit = 3;
    validate();
    EXPECT_EQ(count(game::PartLimitExceeded), 1);
    EXPECT_EQ(validator.errorLines(), std::vector<std::string>{"- current ship part limit exceeded"});
}

}  // namespace
}  // namespace designer_test
