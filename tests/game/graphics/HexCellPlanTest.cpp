/*
 * Checks the plan that covers a ship with hexagonal cells and sorts them into filled and deferred
 * ones, the latter drawn as outlines. A test describes the ship in a HexPatternSpec, passes it to
 * planHexCells and asks which list the cell nearest some point landed in and in which colour.
 * Distance from parts, power lines, the reactor or the edge decides this through a level L, near 0
 * close by and 1 far away. The grid itself and the distance helper are tested on their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "game/graphics/HexCellPlan.h"

using engine::Point;
using namespace game;

namespace {

constexpr engine::RgbColor hull{200, 100, 40};

// A design centred on (600, 500) that has no parts or power lines yet; the tests add those they
// need.
HexPatternSpec designSpec(int32_t shipClass) {
    HexPatternSpec spec;
    spec.subject = HexSubject::Design;
    spec.shipClass = shipClass;
    spec.centre = Point(600.0f, 500.0f);
    spec.color = hull;
    return spec;
}

// The plan's cell nearest the point, filled or deferred.
const HexCell* nearestCell(const HexCellPlan& plan, Point at, bool& filled) {
    // For a plan without cells the result stays null and filled keeps the caller's value, so
    // callers check the pointer first.
    const HexCell* best = nullptr;
    float bestDistance = 1e30f;
    for (int pass = 0; pass < 2; ++pass) {
        // Both lists are read in place, so the returned pointer is good only while the plan lives.
        // The strict comparison below lets a filled cell win a tie.
        for (const HexCell& cell : pass == 0 ? plan.filled : plan.deferred) {
            const float d = std::hypot(static_cast<float>(cell.x) - at.x, static_cast<float>(cell.y) - at.y);
            if (d < bestDistance) {
                bestDistance = d;
                best = &cell;
                filled = pass == 0;
            }
        }
    }
    return best;
}

}  // namespace

TEST(HexCellPlanTest, HundredRowsHoldSevenThousandFiveHundredCellsInAHexagon) {
    const std::vector<Point> cells = hexCellPositions(100, 0.25f, Point(500.0f, 500.0f));
    ASSERT_EQ(cells.size(), 7500u);
    std::map<float, int> rows;
    // Rows are keyed by the exact float y, so the cells of one row must share the very same value
    // or they would count as several rows.
    for (const Point& p : cells) {
        ++rows[p.y];
    }
    ASSERT_EQ(rows.size(), 100u);
    EXPECT_EQ(rows.begin()->second, 50);   // the first row
    // Rows grow by one cell from 50 to 100 at row 50, then shrink from 99 to 51: 3825 + 3675 =
    // 7500 cells.
    EXPECT_EQ(rows.rbegin()->second, 51);  // the last row
    int middle = 0;
    for (const Point& p : cells) {
        middle += p.y == 500.0f ? 1 : 0;
    }
    EXPECT_EQ(middle, 100);  // row 50 passes through the centre
    // Rows 1.5 r apart (r = 32), symmetric about x = cx.
    EXPECT_EQ(std::next(rows.begin())->first - rows.begin()->first, 48.0f);
    float sumX = 0.0f;
    for (const Point& p : cells) {
        if (p.y == 500.0f) {
            sumX += p.x - 500.0f;
        }
    }
    EXPECT_NEAR(sumX / 100.0f, 0.0f, 1.0f);
}

TEST(HexCellPlanTest, GridSizeFollowsTheSubject) {
    struct Case {
        HexSubject subject;
        int32_t shipClass;
        int32_t rows;
        float scale;
    };
    // For designs, rows and scale shrink together: 0.25 / 100, 0.0875 / 35 and 0.1875 / 75 are all
    // 0.0025. The swarm keeps its 100 rows and shrinks the scale alone.
    const Case cases[] = {
        {HexSubject::Design, 0, 100, 0.25f},          {HexSubject::Design, 2, 35, 0.0875f},
        {HexSubject::Design, 5, 75, 0.1875f},         {HexSubject::Plain, 0, 100, 0.55f},
        {HexSubject::Queen, 0, 100, 0.275f},          {HexSubject::Swarm, 0, 100, 0.55f * 0.1375f},
    };
    for (const Case& c : cases) {
        HexPatternSpec spec;
        spec.subject = c.subject;
        spec.shipClass = c.shipClass;
        // Both start at 0, which no case expects, so an output left unwritten fails.
        int32_t rows = 0;
        float scale = 0.0f;
        hexGridSize(spec, rows, scale);
        EXPECT_EQ(rows, c.rows) << static_cast<int>(c.subject) << " class " << c.shipClass;
        EXPECT_FLOAT_EQ(scale, c.scale) << static_cast<int>(c.subject) << " class " << c.shipClass;
    }
}

TEST(HexCellPlanTest, WithoutFeaturesEveryCellIsOutlinedInTheFillColour) {
    HexPatternSpec plain;
    plain.centre = Point(300.0f, 300.0f);
    plain.color = hull;
    const HexCellPlan escape = planHexCells(plain);
    EXPECT_TRUE(escape.filled.empty());
    EXPECT_EQ(escape.cellCount, 7500);
    ASSERT_EQ(escape.deferred.size(), 7500u);
    EXPECT_EQ(escape.deferred.front().color, hull);

    const HexCellPlan bare = planHexCells(designSpec(2));  // a design without parts
    EXPECT_TRUE(bare.filled.empty());
    EXPECT_EQ(bare.rows, 35);
    // The middle row has 35 cells and each of the 17 rows on either side loses one more: 1225 - 2
    // * 153 = 919.
    EXPECT_EQ(bare.cellCount, 35 * 35 - 2 * (17 * 18 / 2));
}

TEST(HexCellPlanTest, CellsNearPartsAreFilledAndFarCellsFadeToOutlines) {
    HexPatternSpec spec = designSpec(5);
    spec.parts.push_back({Point(600.0f, 500.0f), hexPartReach(engine::Size(64.0f, 64.0f), 3)});
    const HexCellPlan plan = planHexCells(spec);
    bool filled = false;
    const HexCell* inside = nearestCell(plan, Point(600.0f, 500.0f), filled);
    ASSERT_NE(inside, nullptr);
    EXPECT_TRUE(filled);
    EXPECT_EQ(inside->color, hull);  // L = 0: the unchanged colour
    // This point is 600 above the part, while the next test lets the level of class 5 rise over
    // just 150.
    const HexCell* far = nearestCell(plan, Point(600.0f, 1100.0f), filled);
    ASSERT_NE(far, nullptr);
    EXPECT_FALSE(filled);
    EXPECT_EQ(far->color, hull);  // L = 1, Q = 1

    // A cell at L between the two gets the darkened filled colour 1 - k L.
    EXPECT_FLOAT_EQ(hexPartReach(engine::Size(30.0f, 40.0f), 9), 0.35f * 50.0f * 0.75f);
}

TEST(HexCellPlanTest, ThresholdDependsOnTheShipClass) {
    // Mothership k = 0.25: outlined from L >= 0.8; destroyers k = 0.15: from L >= 2/3.
    struct Case {
        int32_t shipClass;
        float level;
        bool outlined;
    };
    // Distances just short of and just past the limit: for class 0, 156 and 164 around 0.8 * 200 =
    // 160; for class 5, 96 and 103.5 around 150 * 2/3 = 100.
    const Case cases[] = {{0, 0.78f, false}, {0, 0.82f, true}, {5, 0.64f, false}, {5, 0.69f, true}};
    for (const Case& c : cases) {
        HexPatternSpec spec = designSpec(c.shipClass);
        // The distance over which L climbs from 0 to 1. The part has a reach of 0, so the distance
        // counts from its own position.
        const float falloff = c.shipClass == 5 ? 150.0f : 200.0f;
        // Put the part straight below the centre cell at the wanted distance.
        spec.parts.push_back({spec.centre - Point(0.0f, c.level * falloff), 0.0f});
        const HexCellPlan plan = planHexCells(spec);
        bool filled = true;
        const HexCell* cell = nearestCell(plan, spec.centre, filled);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(!filled, c.outlined) << "class " << c.shipClass << " L " << c.level;
    }
}

TEST(HexCellPlanTest, PowerLinesKeepNearbyCellsFilled) {
    HexPatternSpec spec = designSpec(0);
    // The only part is thousands of units away, so a filled cell at (600, 500) can only be the
    // work of the power line through it. The second cell checked lies 200 above the line.
    spec.parts.push_back({Point(-5000.0f, -5000.0f), 0.0f});
    spec.powerLines.push_back({Point(400.0f, 500.0f), Point(800.0f, 500.0f)});
    const HexCellPlan plan = planHexCells(spec);
    bool filled = false;
    nearestCell(plan, Point(600.0f, 500.0f), filled);
    EXPECT_TRUE(filled);
    nearestCell(plan, Point(600.0f, 700.0f), filled);
    EXPECT_FALSE(filled);
}

TEST(HexCellPlanTest, QueenReactorOverridesNearerDoorsAndTurrets) {
    HexPatternSpec spec;
    spec.subject = HexSubject::Queen;
    spec.centre = Point(1000.0f, 1000.0f);
    spec.color = hull;
    spec.hasReactor = true;
    spec.reactor = Point(1000.0f, 1400.0f);  // 400 from the centre cell
    spec.turrets = {Point(1000.0f, 1010.0f)};  // 10 from it
    const HexCellPlan plan = planHexCells(spec);
    bool filled = false;
    const HexCell* centre = nearestCell(plan, spec.centre, filled);
    ASSERT_NE(centre, nullptr);
    // e = about 400 with falloff 800 (not the turret's 10 or so): L near
    // smooth(0.5) = 0.5, Q = 1 - 0.35 L < 0.85, filled in 1 - 0.35 L.
    EXPECT_TRUE(filled);
    // Measured from the cell found, since it need not lie exactly on the centre. At exactly 400
    // the level is 0.5 and the red 200 * 0.825 = 165; the turret's distance of 10 would leave it
    // close to 200.
    float level = std::hypot(static_cast<float>(centre->x) - 1000.0f, static_cast<float>(centre->y) - 1400.0f) / 800.0f;
    level = level * level * level * (level * (6.0f * level - 15.0f) + 10.0f);
    EXPECT_EQ(centre->color.r, static_cast<uint8_t>(200.0f * (1.0f - 0.35f * level)));
}

TEST(HexCellPlanTest, SwarmShipsOutlineOnlyCellsAQuarterOfTheCentreFromTheEdge) {
    HexPatternSpec spec;
    spec.subject = HexSubject::Swarm;
    spec.centre = Point(200.0f, 200.0f);
    spec.color = hull;
    spec.edge = {Point(0.0f, 200.0f), Point(400.0f, 200.0f)};
    const HexCellPlan plan = planHexCells(spec);
    auto edgeDistance = [](const HexCell& cell) {
        // Clamping x gives the nearest point of the level edge. A cell at (430, 240) measures from
        // (400, 200), which is 50, and so belongs among the deferred ones.
        const float x = std::clamp(static_cast<float>(cell.x), 0.0f, 400.0f);
        return std::hypot(static_cast<float>(cell.x) - x, static_cast<float>(cell.y) - 200.0f);
    };
    for (const HexCell& cell : plan.deferred) {
        EXPECT_GE(edgeDistance(cell), 50.0f);
    }
    for (const HexCell& cell : plan.filled) {
        EXPECT_LT(edgeDistance(cell), 50.0f);
    }
    // The loops above pass on empty lists, so this makes sure that some cells were compared.
    EXPECT_FALSE(plan.filled.empty());
}

TEST(HexCellPlanTest, SegmentDistanceMeasuresFromTheEnds) {
    struct Case {
        Point cell, start, end;
        float distance;
    };
    // Beyond an end, the endless line would give too small a distance: 3 instead of 5 in the
    // second case, 4 instead of 5 in the third. In the last, 0.04 + 0.04 truncates to 0, and
    // measuring from the start instead of the end would give 4.72.
    const Case cases[] = {
        {{5.0f, 3.0f}, {0.0f, 0.0f}, {10.0f, 0.0f}, 3.0f},    // beside the middle
        {{-4.0f, 3.0f}, {0.0f, 0.0f}, {10.0f, 0.0f}, 5.0f},   // beyond the start
        {{13.0f, 4.0f}, {0.0f, 0.0f}, {10.0f, 0.0f}, 5.0f},   // beyond the end
        {{3.0f, 4.0f}, {0.2f, 0.2f}, {0.0f, 0.0f}, 5.0f},     // squared length truncates to 0: the end
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(hexSegmentDistance(c.cell, c.start, c.end), c.distance, 1e-4f);
    }
}
