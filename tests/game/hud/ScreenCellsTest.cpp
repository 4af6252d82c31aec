// The marked cells of a screen grid come back as boxes that cover them
// exactly: no cell left out, none added, no box overlapping another.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "game/hud/ScreenCells.h"

namespace {

using engine::Point;

game::ScreenBox boxOf(float x0, float y0, float x1, float y1) {
    game::ScreenBox box;
    box.add(Point(x0, y0));
    box.add(Point(x1, y1));
    return box;
}

// How many of the boxes hold the point.
int coverCount(const std::vector<game::ScreenBox>& boxes, Point at) {
    int count = 0;
    for (const game::ScreenBox& box : boxes) {
        count += at.x >= box.x0() && at.x < box.x1() && at.y >= box.y0() && at.y < box.y1() ? 1 : 0;
    }
    return count;
}

}  // namespace

// A 100 x 70 screen of 10-point cells (the last row 10 high, cut at 70).
TEST(ScreenCellsTest, TheBoxesCoverExactlyTheCellsTheAddedBoxesTouch) {
    struct Case {
        const char* name;
        std::vector<game::ScreenBox> added;
        // Cells (column, row) expected marked; every other cell is not.
        std::vector<std::pair<int, int>> marked;
        std::size_t boxes;
    };
    const std::vector<Case> cases = {
        {"nothing added", {}, {}, 0},
        {"inside one cell", {boxOf(12.0f, 12.0f, 18.0f, 18.0f)}, {{1, 1}}, 1},
        {"ending on a cell edge does not reach the next cell", {boxOf(10.0f, 10.0f, 20.0f, 20.0f)}, {{1, 1}}, 1},
        {"across a corner", {boxOf(18.0f, 18.0f, 22.0f, 22.0f)}, {{1, 1}, {2, 1}, {1, 2}, {2, 2}}, 1},
        {"partly off the left and top", {boxOf(-50.0f, 65.0f, 5.0f, 300.0f)}, {{0, 6}}, 1},
        {"wholly off screen", {boxOf(-50.0f, 10.0f, -1.0f, 20.0f), boxOf(100.0f, 0.0f, 120.0f, 10.0f)}, {}, 0},
        {"two apart on one row", {boxOf(1.0f, 1.0f, 9.0f, 9.0f), boxOf(91.0f, 1.0f, 99.0f, 9.0f)}, {{0, 0}, {9, 0}}, 2},
        // Rows 0-1 share the run of columns 0-1 and join; row 2 has a longer
        // run and stands alone.
        {"equal runs of neighbouring rows joined",
         {boxOf(1.0f, 1.0f, 19.0f, 19.0f), boxOf(1.0f, 21.0f, 29.0f, 29.0f)},
         {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {2, 2}},
         2},
    };
    for (const Case& c : cases) {
        game::ScreenCells cells(engine::Size(100.0f, 70.0f), 10.0f);
        for (const game::ScreenBox& box : c.added) {
            cells.add(box);
        }
        const std::vector<game::ScreenBox> boxes = cells.boxes();
        EXPECT_EQ(boxes.size(), c.boxes) << c.name;
        EXPECT_EQ(cells.markedCount(), static_cast<int>(c.marked.size())) << c.name;
        for (int row = 0; row < 7; ++row) {
            for (int column = 0; column < 10; ++column) {
                bool expected = false;
                for (const auto& [x, y] : c.marked) {
                    expected = expected || (x == column && y == row);
                }
                const Point centre(static_cast<float>(column) * 10.0f + 5.0f, static_cast<float>(row) * 10.0f + 5.0f);
                EXPECT_EQ(coverCount(boxes, centre), expected ? 1 : 0)
                    << c.name << ": cell " << column << ", " << row;
            }
        }
        for (const game::ScreenBox& box : boxes) {
            EXPECT_GE(box.x0(), 0.0f) << c.name;
            EXPECT_GE(box.y0(), 0.0f) << c.name;
            EXPECT_LE(box.x1(), 100.0f) << c.name;
            EXPECT_LE(box.y1(), 70.0f) << c.name;
        }
    }
}

// The grid's last column and row are cut at the screen's edge; clear
// empties it for the next frame.
TEST(ScreenCellsTest, TheEdgeCellsAreCutAtTheScreenAndClearEmptiesTheGrid) {
    game::ScreenCells cells(engine::Size(95.0f, 65.0f), 10.0f);
    cells.add(boxOf(90.0f, 60.0f, 200.0f, 200.0f));
    const std::vector<game::ScreenBox> boxes = cells.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_FLOAT_EQ(boxes[0].x0(), 90.0f);
    EXPECT_FLOAT_EQ(boxes[0].y0(), 60.0f);
    EXPECT_FLOAT_EQ(boxes[0].x1(), 95.0f);
    EXPECT_FLOAT_EQ(boxes[0].y1(), 65.0f);
    cells.clear();
    EXPECT_TRUE(cells.isEmpty());
    EXPECT_TRUE(cells.boxes().empty());
    game::ScreenCells none(engine::Size(0.0f, 0.0f), 10.0f);
    none.add(boxOf(0.0f, 0.0f, 10.0f, 10.0f));
    EXPECT_TRUE(none.isEmpty());
}
