// Power lines: the route over the inside squares to the nearest reactor, the
// cases without a route, the cut after 300 squares, and how a line grows
// when it is drawn.
#include <gtest/gtest.h>

#include <limits>

#include "DesignerFixture.h"
#include "engine/base/Random.h"
#include "game/battle/ShipDesignPart.h"
#include "game/designer/BuildGrid.h"
#include "game/designer/PowerLineRouter.h"
#include "game/shell/PlayerProfile.h"
#include "support/LogCapture.h"

namespace designer_test {
namespace {

using engine::Point;

// Checks power lines from the model down to the router and the drawing. Placing or removing parts
// makes the model route lines, which run from the reactor's end to the part. The tests then look
// at lines without a reactor, without a connection, in the game clock's first seconds and beyond
// the length limit. A plain search written here serves as the reference for PowerLineRouter, and
// the last test follows grownPowerLine as a line ages.
TEST_F(DesignerTest, LinesRunToTheNearestReactorOverInsideSquares) {
    drawRectangleHull(4, 5, 15);
    game::ShipDesignPart* turret = placeAt(partSmallTurret, centreOf(9, 10));
    ASSERT_NE(turret, nullptr);
    // No reactor yet: no line.
    EXPECT_TRUE(turret->powerLine.empty());
    // The first reactor routes every part; of two at equal distance the
    // first placed is taken.
    placeAt(partReactor, centreOf(9, 6));
    ASSERT_FALSE(turret->powerLine.empty());
    placeAt(partReactor, centreOf(9, 14));
    // Both reactors are four rows away, so the tie must leave the line with the first one.
    EXPECT_EQ(turret->powerLine.front(), centreOf(9, 6));
    EXPECT_EQ(turret->powerLine.back(), centreOf(9, 10));
    // The line holds the centres of rows 6 to 10, both ends included.
    EXPECT_EQ(turret->powerLine.size(), 5u);
    // A diagonal is taken where it is shorter.
    game::ShipDesignPart* side = placeAt(partSmallTurret, centreOf(6, 9));
    ASSERT_NE(side, nullptr);
    // From (6, 9) to (9, 6) there are three diagonal steps, hence 4 points; by straight steps
    // alone it would be 7.
    EXPECT_EQ(side->powerLine.size(), 4u);
    // Reactors and armour get no line.
    game::ShipDesignPart* armour = placeAt(partArmour, centreOf(12, 12));
    EXPECT_TRUE(armour->powerLine.empty());
    // Index 1 is the first reactor, as the turret was placed before it.
    EXPECT_TRUE(model().parts()[1]->powerLine.empty());

    // Removing the first reactor sends the lines to the other one.
    model().removePartAt(centreOf(9, 6));
    EXPECT_EQ(turret->powerLine.front(), centreOf(9, 14));
    // Removing the last empties them.
    model().removePartAt(centreOf(9, 14));
    EXPECT_TRUE(turret->powerLine.empty());
}

TEST_F(DesignerTest, NoLinesInTheGameClocksFirstFiveSeconds) {
    // Set before the parts are placed, because placing them is what would route the line.
    gameClock = 4.9f;
    drawRectangleHull(4, 5, 15);
    placeAt(partReactor, centreOf(9, 6));
    const game::ShipDesignPart* turret = placeAt(partSmallTurret, centreOf(9, 10));
    EXPECT_TRUE(turret->powerLine.empty());
    // The bound itself counts as past the wait: 5.0 routes, 4.9 did not.
    gameClock = 5.0f;
    model().routeAllPowerLines();
    EXPECT_FALSE(turret->powerLine.empty());
}

TEST_F(DesignerTest, AHullSplitInTwoLeavesAOnePointLine) {
    // An hourglass whose waist is narrower than a square.
    for (const Point& point : {Point(axis(), 1280.0f), Point(axis() - 256.0f, 1280.0f), Point(axis() - 20.0f, 832.0f),
                               Point(axis() - 256.0f, 384.0f), Point(axis(), 384.0f)}) {
        model().appendOutlinePoint(point);
    }
    placeAt(partReactor, centreOf(9, 7));
    const game::ShipDesignPart* far = placeAt(partSmallTurret, centreOf(9, 18));
    ASSERT_NE(far, nullptr);
    // With a reactor that cannot be reached the line keeps the part's own centre, whereas without
    // any reactor it is empty.
    EXPECT_EQ(far->powerLine, std::vector<Point>{centreOf(9, 18)});
    // A part without squares cannot be joined.
    testing_support::LogCapture log;
    const game::ShipDesignPart* lost = model().createPart(palette(partSmallTurret), {}, Point(100.0f, 100.0f));
    EXPECT_EQ(lost->powerLine, std::vector<Point>{Point(100.0f, 100.0f)});
    EXPECT_TRUE(log.contains("ERROR IN POWRLINE PATH CALCULATION!"));
}

TEST_F(DesignerTest, LongLinesAreCutAfterThreeHundredSquares) {
    // A hull two squares wide and 400 long.
    rebuildModel(4, 420);
    // The profile's limits are raised along with the grid, before the ship class is set and the
    // hull drawn.
    profile().motherShipMaxWidth = 4;
    profile().motherShipMaxHeight = 420;
    model().setShipClass(0, true);
    drawRectangleHull(1, 5, 405);
    placeAt(partReactor, centreOf(1, 5));
    const game::ShipDesignPart* turret = placeAt(partSmallTurret, centreOf(1, 404));
    // 300 squares from the reactor's end, then the part's own square.
    ASSERT_EQ(turret->powerLine.size(), 301u);
    EXPECT_EQ(turret->powerLine.front(), centreOf(1, 5));
    // Index 299 is row 5 + 299 = 304; the next point jumps straight to the part.
    EXPECT_EQ(turret->powerLine[299], centreOf(1, 304));
    EXPECT_EQ(turret->powerLine.back(), centreOf(1, 404));
}

TEST_F(DesignerTest, LargePartsMayStartFromTheSquaresAtTheirCentre) {
    drawRectangleHull(4, 5, 15);
    game::BuildGrid const& grid = model().grid();
    const std::vector<game::BuildSquare*> none;
    // The point is the corner shared by columns 7 and 8 and rows 9 and 10. Size code 7 has a
    // footprint of 16 squares and may use these four even with no squares of its own, while code 5
    // gets none.
    const std::vector<game::BuildSquare*> candidates =
        game::PowerLineRouter::candidateSquares(grid, none, Point(512.0f, 640.0f), 7);
    const std::vector<game::BuildSquare*> expected{grid.squareAt(7, 9), grid.squareAt(7, 10), grid.squareAt(8, 9),
                                                   grid.squareAt(8, 10)};
    EXPECT_EQ(candidates, expected);
    EXPECT_TRUE(game::PowerLineRouter::candidateSquares(grid, none, Point(512.0f, 640.0f), 5).empty());
}

// The search as a plain scan of the hull-square list for the next square:
// the router must find exactly its path.
std::vector<Point> scanRoute(const game::BuildGrid& grid, game::BuildSquare* start, game::BuildSquare* goal) {
    const std::size_t count = grid.squares().size();
    // The largest float marks squares not reached yet. Adding a step to it does not change it, so
    // such a square cannot improve a neighbour.
    std::vector<float> cost(count, std::numeric_limits<float>::max());
    std::vector<game::BuildSquare*> previous(count, nullptr);
    std::vector<char> visited(count, 0);
    auto at = [](const game::BuildSquare* square) { return static_cast<std::size_t>(square->index); };
    game::BuildSquare* current = start;
    cost[at(start)] = 0.0f;
    while (current != goal) {
        for (game::BuildSquare* next : grid.validNeighbours(*current)) {
            // Steps cost the distance between centres: 64 straight, about 90.5 diagonally.
            const float d = cost[at(current)] + current->centre().distanceTo(next->centre());
            // Strictly greater: on equal cost the predecessor found first stays. The paths are
            // compared point by point, so the router has to settle ties the same way.
            if (visited[at(next)] == 0 && cost[at(next)] > d) {
                cost[at(next)] = d;
                previous[at(next)] = current;
            }
        }
        visited[at(current)] = 1;
        current = nullptr;
        for (game::BuildSquare* square : grid.hullSquares()) {
            // Among equal costs the first in the hull-square list wins, which also decides between
            // paths of equal length.
            if (visited[at(square)] == 0 && (current == nullptr || cost[at(square)] < cost[at(current)])) {
                current = square;
            }
        }
        // No square is left to visit and the goal was not met.
        if (current == nullptr) {
            break;
        }
    }
    std::vector<Point> line;
    // Walks back from the goal. The start has no predecessor, so it ends the loop and is added
    // afterwards; an unreachable goal leaves the start alone in the line.
    for (const game::BuildSquare* walk = goal; previous[at(walk)] != nullptr && line.size() < 300;
         walk = previous[at(walk)]) {
        line.push_back(walk->centre());
    }
    line.push_back(start->centre());
    return line;
}

TEST(PowerLineRouterTest, FindsThePathAScanWouldFind) {
    // The fixed seed gives the same hulls and pairs on each run.
    engine::RandomGenerator random(21);
    game::BuildGrid grid(16, 16, random);
    // One router serves all the searches, so anything left over from an earlier one would show as
    // a wrong path.
    game::PowerLineRouter router;
    int compared = 0;
    for (int shape = 0; shape < 12; ++shape) {
        // A jagged hull: a zigzag left half mirrored about x = 512.
        std::vector<Point> left;
        for (int k = 0; k <= 8; ++k) {
            left.emplace_back(512.0f - 64.0f - static_cast<float>(random.next() % 400),
                              960.0f - static_cast<float>(k) * 110.0f);
        }
        std::vector<Point> hull = left;
        // The right half is added backwards, so the polygon runs round the hull without crossing
        // from bottom to top.
        for (auto it = left.rbegin(); it != left.rend(); ++it) {
            hull.emplace_back(1024.0f - it->x, it->y);
        }
        grid.markHullSquares(hull, 1.0f);
        const auto& inside = grid.hullSquares();
        // Too few squares for a useful pair, and an empty list would make the remainder below
        // divide by zero.
        if (inside.size() < 2) {
            continue;
        }
        for (int pair = 0; pair < 10; ++pair) {
            // The two picks may be the same square or lie in separate pieces of the hull; both
            // routes must still agree.
            game::BuildSquare* from = inside[static_cast<std::size_t>(random.next()) % inside.size()];
            game::BuildSquare* to = inside[static_cast<std::size_t>(random.next()) % inside.size()];
            const auto routed = router.route(grid, {from}, {to});
            ASSERT_TRUE(routed.has_value());
            EXPECT_EQ(*routed, scanRoute(grid, from, to)) << "shape " << shape << " pair " << pair;
            ++compared;
        }
    }
    // Hulls with too few squares are skipped, so this makes sure that enough of the 120 possible
    // pairs were compared.
    EXPECT_GT(compared, 50);
}

TEST(PowerLineGrowthTest, FivePointsGrowASegmentEveryFifthOfASecond) {
    const std::vector<Point> line{Point(0, 0), Point(10, 0), Point(20, 0), Point(30, 0), Point(40, 0)};
    struct Case {
        float age;
        std::size_t segments;
        float reach;
    };
    // A segment starts every 0.2 seconds from 0.2 on and takes 0.2 to grow. At 0.7 the third,
    // begun at 0.6 from x = 20, is half grown and reaches 25; from 1.0 on the whole line stands.
    const Case cases[] = {{0.1f, 0, 0.0f},  {0.2f, 1, 0.0f},  {0.3f, 1, 5.0f},  {0.4f, 2, 10.0f},
                          {0.7f, 3, 25.0f}, {1.0f, 4, 40.0f}, {5.0f, 4, 40.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        const auto segments = game::grownPowerLine(line, c.age);
        ASSERT_EQ(segments.size(), c.segments);
        if (!segments.empty()) {
            // The last segment is the growing one, so its end shows how far the line has come.
            EXPECT_NEAR(segments.back().second.x, c.reach, 1e-3f);
        }
    }
    // A line of one point, as a part that cannot be joined has, gives no segment at any age.
    EXPECT_TRUE(game::grownPowerLine({Point(5, 5)}, 3.0f).empty());
}

}  // namespace
}  // namespace designer_test
