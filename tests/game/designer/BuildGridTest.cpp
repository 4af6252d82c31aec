// The build grid: squares and keys, neighbours, which squares lie inside a
// hull (with the corner tolerance), the shown list, and the armour coverage
// rule the grid installs while it lives.
#include <gtest/gtest.h>

#include <memory>

#include "engine/base/Random.h"
#include "game/battle/AbsorberGroup.h"
#include "game/designer/BuildGrid.h"
#include "support/LogCapture.h"

namespace {

using engine::Point;
using game::BuildGrid;
using game::BuildSquare;

TEST(BuildGridTest, CoversTheLargestAreaBothBoundsIncluded) {
    engine::RandomGenerator random(3);
    testing_support::LogCapture log;
    const BuildGrid grid(30, 22, random);
    EXPECT_EQ(grid.squares().size(), 713u);
    EXPECT_TRUE(log.contains("NUM_OF_SQUARES: 713"));

    const BuildSquare* square = grid.squareAt(2, 3);
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->position, Point(128.0f, 192.0f));
    EXPECT_EQ(square->corners[2], Point(192.0f, 256.0f));
    EXPECT_EQ(grid.squareAt(1, 0)->serial - grid.squareAt(0, 0)->serial, 2);
    EXPECT_EQ(grid.squareAt(30, 22), grid.squares().back().get());
    EXPECT_EQ(grid.squareAt(31, 0), nullptr);
    EXPECT_EQ(grid.squareAt(0, -1), nullptr);

    // Positions fall into squares by truncation toward zero.
    EXPECT_EQ(grid.squareContaining(Point(127.9f, 64.0f)), grid.squareAt(1, 1));
    EXPECT_EQ(grid.squareContaining(Point(-10.0f, 5.0f)), grid.squareAt(0, 0));
    EXPECT_EQ(grid.squareContaining(Point(1.0e30f, 0.0f)), nullptr);
}

TEST(BuildGridTest, NeighboursComeInTheFixedOrderAndStopAtTheEdges) {
    engine::RandomGenerator random(3);
    BuildGrid grid(6, 6, random);
    grid.resetGridMarks();  // every square inside
    const BuildSquare& middle = *grid.squareAt(3, 3);
    const std::vector<BuildSquare*> expected{grid.squareAt(2, 4), grid.squareAt(3, 4), grid.squareAt(4, 4),
                                             grid.squareAt(4, 3), grid.squareAt(4, 2), grid.squareAt(3, 2),
                                             grid.squareAt(2, 2), grid.squareAt(2, 3)};
    EXPECT_EQ(grid.validNeighbours(middle), expected);
    EXPECT_EQ(grid.neighbourAt(*grid.squareAt(0, 3), -1, 0), nullptr);
    EXPECT_EQ(grid.neighbourAt(*grid.squareAt(3, 0), 0, -1), nullptr);
    EXPECT_EQ(grid.neighbours(*grid.squareAt(0, 0)).size(), 3u);

    grid.squareAt(2, 4)->insideHull = false;
    EXPECT_EQ(grid.validNeighbours(middle).size(), 7u);
    EXPECT_EQ(grid.neighbours(middle).size(), 8u);
}

// A square whose left corners lie `gap` units left of the hull's left edge.
bool squareCountsWithGap(float gap) {
    engine::RandomGenerator random(3);
    BuildGrid grid(10, 10, random);
    const float left = 128.0f + gap;
    grid.markHullSquares({Point(left, 128.0f), Point(left, 384.0f), Point(512.0f, 384.0f), Point(512.0f, 128.0f)},
                         1.0f);
    return grid.squareAt(2, 3)->insideHull;
}

TEST(BuildGridTest, CornersMayLieUpToFiveUnitsOutsideTheHull) {
    EXPECT_TRUE(squareCountsWithGap(0.0f));
    EXPECT_TRUE(squareCountsWithGap(4.0f));
    EXPECT_FALSE(squareCountsWithGap(6.0f));
}

TEST(BuildGridTest, HullSquaresAndTheShownList) {
    engine::RandomGenerator random(3);
    BuildGrid grid(10, 10, random);
    // Squares (2..5, 2..4) inside.
    const std::vector<Point> hull{Point(128.0f, 128.0f), Point(128.0f, 320.0f), Point(384.0f, 320.0f),
                                  Point(384.0f, 128.0f)};
    grid.markHullSquares(hull, 2.0f);
    ASSERT_EQ(grid.insideCount(), 12);
    EXPECT_EQ(grid.hullSquares().front(), grid.squareAt(2, 2));
    EXPECT_EQ(grid.hullSquares().back(), grid.squareAt(5, 4));
    EXPECT_EQ(grid.squareAt(2, 2)->insideHullTime, 2.0f);
    // The inside squares and the ring of their neighbours: 6 x 5 squares.
    EXPECT_EQ(grid.shownSquares().size(), 30u);

    // A grown hull keeps the time of squares already shown; a square that
    // drops out of the shown list fades in anew later.
    grid.markHullSquares({Point(128.0f, 128.0f), Point(128.0f, 384.0f), Point(384.0f, 384.0f), Point(384.0f, 128.0f)},
                         3.0f);
    EXPECT_EQ(grid.squareAt(2, 2)->insideHullTime, 2.0f);
    EXPECT_EQ(grid.squareAt(2, 5)->insideHullTime, 3.0f);
    grid.markHullSquares({}, 4.0f);
    EXPECT_EQ(grid.insideCount(), 0);
    EXPECT_TRUE(grid.shownSquares().empty());
    EXPECT_EQ(grid.squareAt(2, 2)->insideHullTime, 0.0f);
    EXPECT_FALSE(grid.squareAt(2, 2)->insideHull);

    // Fewer than 3 points enclose nothing; squares near the line still show.
    grid.markHullSquares({Point(128.0f, 128.0f), Point(128.0f, 384.0f)}, 5.0f);
    EXPECT_EQ(grid.insideCount(), 0);
    EXPECT_FALSE(grid.shownSquares().empty());
    for (const BuildSquare* square : grid.shownSquares()) {
        EXPECT_LE(square->column, 2);
        EXPECT_GE(square->column, 1);
    }
}

TEST(BuildGridTest, ArmourCoverageFollowsTheHullWhileTheGridLives) {
    const auto before = game::AbsorberGroup::squareIsValid;
    {
        engine::RandomGenerator random(3);
        BuildGrid grid(10, 10, random);
        grid.markHullSquares({Point(128.0f, 128.0f), Point(128.0f, 320.0f), Point(384.0f, 320.0f),
                              Point(384.0f, 128.0f)},
                             1.0f);
        EXPECT_TRUE(game::AbsorberGroup::squareIsValid(2, 2));
        EXPECT_FALSE(game::AbsorberGroup::squareIsValid(1, 2));
        EXPECT_FALSE(game::AbsorberGroup::squareIsValid(40, 2));
    }
    // The default answer is back: columns and rows from 0.
    ASSERT_TRUE(game::AbsorberGroup::squareIsValid);
    EXPECT_TRUE(game::AbsorberGroup::squareIsValid(1, 2));
    EXPECT_TRUE(game::AbsorberGroup::squareIsValid(40, 2));
    EXPECT_FALSE(game::AbsorberGroup::squareIsValid(-1, 2));
    EXPECT_EQ(static_cast<bool>(before), static_cast<bool>(game::AbsorberGroup::squareIsValid));
}

}  // namespace
