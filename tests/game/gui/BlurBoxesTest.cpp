/*
 * Checks the box arithmetic of joinedBoxes, drawnBox and disjointBoxes on plain rectangles and
 * nodes, with no drawing. One function merges boxes that lie near each other, one measures what a
 * node tree covers, and one cuts overlapping boxes into pieces that share no area. Results are
 * compared as corner lists, so the order of the boxes counts as well as their edges. A last test
 * compares the cut with its input point by point.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Node.h"
#include "game/gui/BlurBoxes.h"

using engine::Rect;

namespace {

// Every box of the result, as (x0, y0, x1, y1).
std::vector<std::vector<float>> corners(const std::vector<Rect>& boxes) {
    // A Rect holds an origin and a size, while the tables give edges: Rect(29, 0, 10, 10) becomes
    // 29, 0, 39, 10. The floats are compared exactly, which works because the expected edges are
    // whole numbers.
    std::vector<std::vector<float>> out;
    for (const Rect& box : boxes) {
        out.push_back({box.getMinX(), box.getMinY(), box.getMaxX(), box.getMaxY()});
    }
    return out;
}

}  // namespace

TEST(BlurBoxesTest, BoxesWhoseGrownReachesOverlapAreJoinedUntilNoneDo) {
    // The gap grows each box on every side, so two boxes join when less than twice the gap lies
    // between them: 19 is under 20 and joins, 20 does not. The growth only decides who joins; the
    // result is the union of the boxes as given.
    const struct {
        const char* name;
        std::vector<Rect> boxes;
        float gap;
        std::vector<std::vector<float>> joined;
    } cases[] = {
        {"none", {}, 10.0f, {}},
        {"empty boxes are dropped", {Rect(5, 5, 0, 10), Rect(0, 0, 10, -1)}, 10.0f, {}},
        {"far apart stay apart, sorted by x",
         {Rect(300, 0, 10, 10), Rect(0, 0, 10, 10)},
         10.0f,
         {{0, 0, 10, 10}, {300, 0, 310, 10}}},
        {"within twice the gap join", {Rect(0, 0, 10, 10), Rect(29, 0, 10, 10)}, 10.0f, {{0, 0, 39, 10}}},
        {"exactly twice the gap apart only touch",
         {Rect(0, 0, 10, 10), Rect(30, 0, 10, 10)},
         10.0f,
         {{0, 0, 10, 10}, {30, 0, 40, 10}}},
        // The first and the third join; their union then reaches the second,
        // which neither reached alone.
        {"a join that reaches a third box takes it too",
         {Rect(0, 0, 10, 10), Rect(0, 21, 5, 5), Rect(12, 8, 10, 10)},
         2.0f,
         {{0, 0, 22, 26}}},
        {"one inside another", {Rect(0, 0, 100, 100), Rect(20, 20, 10, 10)}, 0.0f, {{0, 0, 100, 100}}},
    };
    // In the three-box case the first and third give 0, 0, 22, 18. The second starts at y 21, only
    // 3 above that and within 2 * 2, so a single pass over the original pairs would miss it.
    for (const auto& c : cases) {
        EXPECT_EQ(corners(game::joinedBoxes(c.boxes, c.gap)), c.joined) << c.name;
    }
}

TEST(BlurBoxesTest, DrawnBoxTakesVisibleDescendantsThroughTheirTransforms) {
    // The nodes come from create and are not released by hand, so the pools are emptied before and
    // after; no node may be used past the last purge.
    engine::AutoreleasePoolStack::purge();
    engine::Node* frame = engine::Node::create();
    frame->setContentSize(engine::Size(100, 50));
    engine::Node* poking = engine::Node::create();  // sticks out right and up
    poking->setContentSize(engine::Size(20, 20));
    poking->setPosition(engine::Point(90, 40));
    poking->setScale(2.0f);
    frame->addChild(poking);
    engine::Node* hidden = engine::Node::create();  // far off, but not drawn
    hidden->setContentSize(engine::Size(10, 10));
    hidden->setPosition(engine::Point(-500, -500));
    hidden->setVisible(false);
    frame->addChild(hidden);
    engine::Node* skipped = engine::Node::create();
    skipped->setContentSize(engine::Size(10, 10));
    skipped->setPosition(engine::Point(0, -300));
    frame->addChild(skipped);

    frame->setPosition(engine::Point(10, 20));
    // The transform passed in carries the frame's own position, so the box comes out in the
    // parent's space. The scaled child covers 40 x 40 from (90, 40), which shifted by (10, 20)
    // ends at (140, 100). The hidden and the skipped child would both pull the lower edges down.
    const Rect box = game::drawnBox(*frame, frame->localToParentTransform(), skipped);
    EXPECT_EQ(corners({box}), (std::vector<std::vector<float>>{{10, 20, 10 + 90 + 40, 20 + 40 + 40}}));

    // With nothing to skip, the third child counts again and lowers the bottom edge to -280.
    const Rect withSkipped = game::drawnBox(*frame, frame->localToParentTransform(), nullptr);
    EXPECT_FLOAT_EQ(withSkipped.getMinY(), 20.0f - 300.0f);
    engine::AutoreleasePoolStack::purge();
}

TEST(BlurBoxesTest, DisjointBoxesCoverTheUnionOnTheGridAndMeetNowhere) {
    const Rect screen(0, 0, 100, 60);
    const struct {
        const char* name;
        std::vector<Rect> boxes;
        float grid;
        std::vector<std::vector<float>> cut;
    } cases[] = {
        {"none", {}, 2.0f, {}},
        {"empty and off-screen boxes are dropped", {Rect(5, 5, 0, 10), Rect(200, 0, 10, 10)}, 2.0f, {}},
        {"edges move outwards to the grid, then are clipped",
         {Rect(3, 5.5f, 10, 10), Rect(95, 50, 20, 20)},
         2.0f,
         {{2, 4, 14, 16}, {94, 50, 100, 60}}},
        // An L round an empty corner stays an L: the corner is not drawn.
        {"an L is two boxes, not the box holding it",
         {Rect(0, 0, 100, 10), Rect(80, 0, 20, 60)},
         1.0f,
         {{0, 0, 100, 10}, {80, 10, 100, 60}}},
        {"overlapping boxes are cut into rows",
         {Rect(0, 0, 20, 20), Rect(10, 10, 20, 20)},
         1.0f,
         {{0, 0, 20, 10}, {0, 10, 30, 20}, {10, 20, 30, 30}}},
        {"rows of the same span are one box", {Rect(0, 0, 10, 30), Rect(0, 10, 10, 5)}, 1.0f, {{0, 0, 10, 30}}},
        {"boxes side by side in a row join", {Rect(0, 0, 10, 10), Rect(10, 0, 10, 10)}, 1.0f, {{0, 0, 20, 10}}},
    };
    // Cutting goes by rows between neighbouring y edges. For the two overlapping squares the edges
    // 0, 10, 20 and 30 give three rows, and the middle one spans both, 0 to 30. On a grid of 2,
    // the box from 3 to 13 widens to 2 to 14, while 95 to 115 widens to 94 to 116 and is then
    // clipped at 100.
    for (const auto& c : cases) {
        EXPECT_EQ(corners(game::disjointBoxes(c.boxes, screen, c.grid)), c.cut) << c.name;
    }
}

// Many boxes scattered over the screen: every point of the screen is in
// exactly as many cut boxes as it is in any of the boxes (one or none).
TEST(BlurBoxesTest, DisjointBoxesOfScatteredBoxesCountEachPointOnce) {
    const Rect screen(0, 0, 64, 48);
    std::vector<Rect> boxes;
    // The formulas give the same boxes on each run, and some cross the screen's edges: box 0 lies
    // wholly outside, from -4 to -1 in x, and box 8 runs from 52 to 73, past the right edge at 64.
    for (int i = 0; i < 24; ++i) {
        boxes.emplace_back(static_cast<float>((i * 37) % 60) - 4.0f, static_cast<float>((i * 23) % 44) - 3.0f,
                           static_cast<float>(3 + (i * 7) % 19), static_cast<float>(2 + (i * 11) % 13));
    }
    const std::vector<Rect> cut = game::disjointBoxes(boxes, screen, 1.0f);
    const auto in = [](const Rect& box, float x, float y) {
        return x > box.getMinX() && x < box.getMaxX() && y > box.getMinY() && y < box.getMaxY();
    };
    // All edges are whole numbers, so each unit cell is either fully inside or fully outside a box
    // and its centre speaks for the whole cell. The centres never fall on an edge, which keeps the
    // strict comparisons unambiguous.
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            int covering = 0;
            for (const Rect& box : cut) {
                covering += in(box, px, py) ? 1 : 0;
            }
            bool any = false;
            for (const Rect& box : boxes) {
                // The boxes' edges lie on whole points already.
                any = any || in(box, px, py);
            }
            // A count of 2 would mean that two cut boxes overlap, and 0 where a source box lies
            // would mean a hole. The sources need no clipping here, since only points on the
            // screen are tried.
            ASSERT_EQ(covering, any ? 1 : 0) << x << "," << y;
        }
    }
}
