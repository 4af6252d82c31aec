/*
 * Checks the geometry behind power lines without drawing anything: the stepped path between two
 * points, its reflection, the lines of a queen and of a ship design, and the cutting of lines into
 * segments with half-widths. Everything passes through LineRecord, so the queen test also covers
 * how stepped paths and their mirrors end up in one list. The tests build their input by hand and
 * share nothing but the heading helper, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/graphics/LineRendering.h"
#include "game/graphics/PowerLineOverlay.h"
#include "game/graphics/ShipDrawing.h"
#include "game/shell/UnitType.h"

using engine::Point;
using namespace game;

namespace {

// Rounds the direction of a move to the nearest of eight compass steps, 0 to 7, where odd steps
// are diagonals. C++ keeps the sign in a remainder, hence the added 8: a move along negative y is
// -90 degrees, step -2, and becomes 6. Two equal points give 0.
int headingOf(Point from, Point to) {
    const float degrees = std::atan2(to.y - from.y, to.x - from.x) * 180.0f / 3.14159265f;
    return (static_cast<int>(std::lround(degrees / 45.0f)) % 8 + 8) % 8;
}

}  // namespace

TEST(PowerLineTest, StepPathZigzagsAndEndsExactlyAtTheEnd) {
    const LineRecord path = buildStepPath(Point(0.0f, 0.0f), Point(100.0f, 0.0f));
    // An assertion that stops the test, because the checks below index the first three points
    // directly.
    ASSERT_GE(path.points.size(), 4u);
    EXPECT_EQ(path.points[0], Point(0.0f, 0.0f));
    EXPECT_NEAR(path.points[1].x, 10.0f, 1e-4f);
    EXPECT_NEAR(path.points[1].y, 0.0f, 1e-4f);
    EXPECT_NE(headingOf(path.points[1], path.points[2]) % 2, 0);  // the second move is diagonal
    EXPECT_EQ(path.points.back(), Point(100.0f, 0.0f));
    // Compares the two moves that meet at points[i - 1], which must differ in heading while that
    // joint is more than 30 from the end. The bound leaves out the closing move, which has to land
    // on the end point whatever its direction.
    for (std::size_t i = 2; i + 1 < path.points.size(); ++i) {
        const float away = std::hypot(path.points[i - 1].x - 100.0f, path.points[i - 1].y);
        if (away > 30.0f) {
            EXPECT_NE(headingOf(path.points[i - 2], path.points[i - 1]), headingOf(path.points[i - 1], path.points[i]))
                << i;
        }
    }
    EXPECT_FALSE(path.closed);
    EXPECT_FALSE(path.tapered);
    EXPECT_EQ(path.width, 1.0f);
    EXPECT_EQ(path.minWidth, 1.0f);

    // With start and end equal there is no direction to follow, and the path must be one point
    // rather than a doubled one.
    const LineRecord still = buildStepPath(Point(5.0f, 5.0f), Point(5.0f, 5.0f));
    EXPECT_EQ(still.points, std::vector<Point>{Point(5.0f, 5.0f)});
}

TEST(PowerLineTest, MirrorReflectsAcrossTheAxisAndDropsWidths) {
    LineRecord record;
    record.points = {Point(10.0f, 1.0f), Point(30.0f, 2.0f)};
    record.widths = {3.0f, 4.0f};
    record.tapered = true;
    record.width = 10.0f;
    record.minWidth = 4.0f;
    // Reflection about x = 50 maps x to 100 - x, so 10 becomes 90 and 30 becomes 70, with y and
    // the point order kept. The per-point widths go, while the taper settings stay.
    const LineRecord mirrored = mirrorLineRecord(record, 50.0f);
    EXPECT_EQ(mirrored.points, (std::vector<Point>{Point(90.0f, 1.0f), Point(70.0f, 2.0f)}));
    EXPECT_TRUE(mirrored.widths.empty());
    EXPECT_TRUE(mirrored.tapered);
    EXPECT_EQ(mirrored.width, 10.0f);
    EXPECT_EQ(mirrored.minWidth, 4.0f);
}

TEST(PowerLineTest, QueenLinesSkipSupplyDoorsAndPairTurretsAcrossTheReactor) {
    QueenLineLayout layout;
    layout.centre = Point(500.0f, 500.0f);
    // The child of class 2 gets no door line, so the second line in the result belongs to the
    // third door.
    layout.childClasses = {0, 2, 1};
    layout.childDoors = {Point(300.0f, 300.0f), Point(700.0f, 300.0f), Point(500.0f, 200.0f)};
    layout.reactor = Point(500.0f, 600.0f);
    layout.turrets = {
        Point(300.0f, 700.0f),  // left: own line, mirror goes to turret 3
        Point(500.0f, 650.0f),  // on the reactor's line: nothing
        Point(350.0f, 400.0f),  // left, no partner within 5 in height
        Point(700.0f, 703.0f),  // right partner of turret 0
    };
    const QueenPowerLines lines = buildQueenPowerLines(layout);
    // Door lines come first, then each left turret's line followed by its mirror: 2 and 3 for
    // turret 0, 4 and 5 for turret 2. The mirror of turret 2 stays in the list although no turret
    // claims it.
    ASSERT_EQ(lines.lines.size(), 2u + 4u);  // two door lines, two pairs
    EXPECT_EQ(lines.lines[0].points.front(), layout.centre);
    EXPECT_EQ(lines.lines[0].points.back(), layout.childDoors[0]);
    EXPECT_EQ(lines.lines[1].points.back(), layout.childDoors[2]);
    EXPECT_TRUE(lines.lines[0].tapered);
    EXPECT_EQ(lines.lines[0].width, 15.0f);
    EXPECT_EQ(lines.lines[0].minWidth, 2.0f);
    EXPECT_EQ(lines.lines[2].width, 10.0f);
    EXPECT_EQ(lines.lines[2].minWidth, 4.0f);
    EXPECT_EQ(lines.lines[3].points.back(), Point(700.0f, 700.0f));  // the mirror of turret 0's line

    // This list runs parallel to layout.turrets, so a turret without a line keeps an empty entry.
    ASSERT_EQ(lines.turretLines.size(), 4u);
    EXPECT_EQ(lines.turretLines[0], lines.lines[2].points);
    EXPECT_TRUE(lines.turretLines[1].empty());
    EXPECT_EQ(lines.turretLines[2], lines.lines[4].points);
    EXPECT_EQ(lines.turretLines[3], lines.lines[3].points);
}

TEST(PowerLineTest, DesignLinesLeaveOutArmour) {
    ShipDrawing design;
    design.parts.push_back({UNIT_SHIP_PART_ENGINE, 3, Point(), engine::Size(), 0, {Point(1, 1), Point(2, 2)}});
    design.parts.push_back({UNIT_SHIP_PART_DAMAGE_ABSORBER, 4, Point(), engine::Size(), 0, {Point(3, 3)}});
    design.parts.push_back({UNIT_SHIP_PART_TURRET_BASIC, 5, Point(), engine::Size(), 0, {}});
    const std::vector<LineRecord> lines = designPowerLines(design);
    // The armour in the middle is dropped and the turret moves up to index 1, so an index here is
    // not a part index.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].points.size(), 2u);
    EXPECT_TRUE(lines[1].points.empty());  // kept: it draws nothing
}

TEST(PowerLineTest, TaperedSegmentsShrinkByOneOrByAHalfInAGlow) {
    LineRecord tapered;
    tapered.points = {Point(0, 0), Point(1, 0), Point(2, 0), Point(3, 0), Point(4, 0), Point(5, 0), Point(6, 0)};
    tapered.tapered = true;
    tapered.width = 6.0f;
    tapered.minWidth = 2.0f;
    LineRecord closed;
    closed.points = {Point(0, 0), Point(5, 0), Point(5, 5)};
    closed.closed = true;
    closed.tapered = true;

    const std::vector<LineSegment> outline = lineSegments({tapered, closed}, 9.0f, LineStyle::Outline);
    ASSERT_EQ(outline.size(), 6u);  // the closed record is drawn as a polygon
    // In an outline the width falls by 1 per segment from 6 and is held at minWidth: the last
    // would be 1 and stays 2.
    const float outlineWidths[] = {6.0f, 5.0f, 4.0f, 3.0f, 2.0f, 2.0f};
    for (std::size_t i = 0; i < outline.size(); ++i) {
        EXPECT_EQ(outline[i].halfWidth, outlineWidths[i]);
    }
    EXPECT_EQ(outline[0].from, Point(1, 0));  // from point i back to point i - 1
    EXPECT_EQ(outline[0].to, Point(0, 0));

    const std::vector<LineSegment> glow = lineSegments({tapered}, 9.0f, LineStyle::Glow);
    // In a glow the step is 0.5, so six segments end at 3.5 and never reach the minimum of 2.
    const float glowWidths[] = {6.0f, 5.5f, 5.0f, 4.5f, 4.0f, 3.5f};
    for (std::size_t i = 0; i < glow.size(); ++i) {
        EXPECT_EQ(glow[i].halfWidth, glowWidths[i]);
    }
    EXPECT_EQ(glow[0].from, Point(0, 0));

    // Without a taper the half-width passed in applies and the record's own 6 is ignored; the
    // tapered record above ignored the 9.
    LineRecord plain = tapered;
    plain.tapered = false;
    EXPECT_EQ(lineSegments({plain}, 9.0f, LineStyle::Outline)[3].halfWidth, 9.0f);
}
