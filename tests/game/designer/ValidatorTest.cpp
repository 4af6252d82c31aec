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
    // A point far left whose two edges meet at `degrees`.
    for (const auto& [degrees, sharp] : {std::pair{20.0f, false}, {19.9f, true}, {45.0f, false}}) {
        model().clearDesign();
        const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
        const Point apex(100.0f, 800.0f);
        const Point back = apex + Point(300.0f * std::cos(radians), -300.0f * std::sin(radians));
        drawHalf({Point(axis(), 800.0f), apex, back, Point(axis(), back.y)});
        validate();
        EXPECT_EQ(count(game::SharpCorner), sharp ? 2 : 0) << degrees;
        if (sharp) {
            EXPECT_TRUE(samePoint(markersOf(game::SharpCorner)[0], apex) ||
                        samePoint(markersOf(game::SharpCorner)[1], apex));
        }
    }
}

TEST_F(ValidatorTest, ASpikeIsTooSharpWhicheverWayItPoints) {
    // A thin spike of the half outline pointing up (+y), then down.
    for (const float direction : {1.0f, -1.0f}) {
        model().clearDesign();
        const Point tip(400.0f, 800.0f + direction * 500.0f);
        drawHalf({Point(axis(), 800.0f), Point(380.0f, 800.0f), tip, Point(420.0f, 800.0f),
                  Point(axis(), 800.0f - direction * 200.0f)});
        validate();
        const std::vector<Point> sharp = markersOf(game::SharpCorner);
        EXPECT_NE(std::find_if(sharp.begin(), sharp.end(), [&](Point p) { return samePoint(p, tip); }), sharp.end())
            << "spike pointing " << (direction > 0.0f ? "up" : "down");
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
