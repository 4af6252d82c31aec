// The star field behind the battle and the end scene: built once, drifting
// by depth with a camera jump counted as a step, wrapping at every edge,
// the two near classes twinkling, each layer with its own noise.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GuiGlFixture.h"
#include "engine/platform/GamePath.h"
#include "engine/platform/Headless.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "game/hud/StarsLayer.h"
#include "game/shell/GameSettings.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using game::StarRecord;
using game::StarsLayer;
using testing_support::LogCapture;

namespace {

// Gives each test a temporary game folder and known values for the global star field settings.
// Those globals outlive a test, so TearDown puts them back before the next one runs.
class StarsLayerTest : public gui_test::GuiGlTest {
protected:
    void SetUp() override {
        GuiGlTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be checked here
        // or the rest would run without the base fixture's setup.
        if (IsSkipped()) {
            return;
        }
        folder_.write("PLAYERS/conf.cfg", "{}");
        engine::setGameFolder(folder_.path());
        engine::setHeadless(true);
        game::GameSettings::instance().resWidth = windowWidth;
        game::starFieldEndOfGameMode = false;
        game::starFieldCloudColorId = 1;
    }
    void TearDown() override {
        game::starFieldEndOfGameMode = false;
        game::starFieldCloudColorId = 0;
        engine::setGameFolder("");
        GuiGlTest::TearDown();
    }

    // The new layer holds no stars yet. A test calls initStars itself, or, in end-of-game mode,
    // lets the first renderStars build them.
    StarsLayer* layer() {
        StarsLayer* stars = StarsLayer::create();
        EXPECT_NE(stars, nullptr);
        root_->addChild(stars);
        return stars;
    }

    testing_support::TempDir folder_;
};

TEST_F(StarsLayerTest, BuiltOnceInFourDepthClassesOfOneBatch) {
    StarsLayer* stars = layer();
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->cloudColorId, 1);
    stars->renderStars(0.1f);
    EXPECT_TRUE(stars->stars.empty()) << "outside the end scene the owner builds them";
    stars->scrollStars(300.0f, 300.0f);  // nothing to move yet

    stars->initStars();
    ASSERT_EQ(stars->stars.size(), 130u);
    EXPECT_EQ(stars->starCount, 130);
    // The capture starts after the first initStars, so the message can only come from the second
    // call, which must leave the 130 stars as they are.
    LogCapture log;
    stars->initStars();
    EXPECT_TRUE(log.contains("STARSLAYER ALREADY INITED"));
    EXPECT_EQ(stars->stars.size(), 130u);

    int perDepth[4] = {0, 0, 0, 0};
    for (const StarRecord& star : stars->stars) {
        ++perDepth[star.depth];
        EXPECT_EQ(star.sprite->getParent(), static_cast<engine::Node*>(stars->batch));
        EXPECT_GE(star.sprite->getOpacity(), 150);
        EXPECT_GE(star.position.x, 0.0f);
        EXPECT_LT(star.position.x, static_cast<float>(stars->width));
    }
    // The four classes add up to 130. Depths 0 and 1 together make the 60 stars that twinkle.
    EXPECT_EQ(perDepth[0], 20);
    EXPECT_EQ(perDepth[1], 40);
    EXPECT_EQ(perDepth[2], 30);
    EXPECT_EQ(perDepth[3], 40);
}

TEST_F(StarsLayerTest, EndOfGameModeBuildsTheStarsAtTheFirstFrame) {
    game::starFieldEndOfGameMode = true;
    StarsLayer* stars = layer();
    ASSERT_NE(stars, nullptr);
    EXPECT_TRUE(stars->stars.empty());
    // The flag was set before the layer was created, and this one frame has to build the whole
    // field without a call to initStars.
    stars->renderStars(1.0f / 120.0f);
    EXPECT_EQ(stars->stars.size(), 130u);
}

TEST_F(StarsLayerTest, ACameraJumpCountsAsAStepAndEachDepthDriftsByItsShare) {
    StarsLayer* stars = layer();
    ASSERT_NE(stars, nullptr);
    stars->initStars();
    // Away from every edge, so nothing wraps.
    for (StarRecord& star : stars->stars) {
        // All stars get one position far from the edges, because a wrap would add a screen size to
        // the move and spoil the differences measured below.
        star.position = engine::Point(300.0f, 300.0f);
    }
    struct Case {
        float dx;
        float dy;
        float stepX;  // the move a depth factor of 1 makes
        float stepY;
    };
    // Each axis is treated on its own. A camera move of up to 1000 shifts a star by a tenth of it,
    // so 500 gives 50 and -1000 gives -100. Beyond 1000 it counts as 500 with its sign kept, so
    // 2000 gives 50 and -1001 gives -50. In the third case x is cut while y = 40 still gives 4.
    for (const Case& c : {Case{2000.0f, 0.0f, 50.0f, 0.0f}, Case{500.0f, 0.0f, 50.0f, 0.0f},
                          Case{-2000.0f, 40.0f, -50.0f, 4.0f}, Case{0.0f, -1001.0f, 0.0f, -50.0f},
                          Case{0.0f, -1000.0f, 0.0f, -100.0f}}) {
        std::vector<engine::Point> before;
        for (const StarRecord& star : stars->stars) {
            before.push_back(star.position);
        }
        stars->scrollStars(c.dx, c.dy);
        for (std::size_t i = 0; i < stars->stars.size(); ++i) {
            const StarRecord& star = stars->stars[i];
            // The step is scaled by the depth's factor plus the star's own jitter, so two stars of
            // one depth may drift at different speeds. With no jitter, a step of 50 moves a star
            // of depth 0 by 20 and one of depth 2 by 50.
            const float factor = star.parallaxJitter + StarsLayer::depthFactor(star.depth);
            EXPECT_NEAR(star.position.x - before[i].x, c.stepX * factor, 1e-3f) << c.dx << " star " << i;
            EXPECT_NEAR(star.position.y - before[i].y, c.stepY * factor, 1e-3f) << c.dy << " star " << i;
            EXPECT_EQ(star.sprite->getPosition(), star.position);
        }
        // Put back after each case, so the moves do not add up and carry a star over an edge.
        for (StarRecord& star : stars->stars) {
            star.position = engine::Point(300.0f, 300.0f);
        }
    }
    // The factors do not rise steadily with the depth number: depth 2 moves most, and depth 3 less
    // than depth 1.
    EXPECT_FLOAT_EQ(StarsLayer::depthFactor(0), 0.4f);
    EXPECT_FLOAT_EQ(StarsLayer::depthFactor(1), 0.8f);
    EXPECT_FLOAT_EQ(StarsLayer::depthFactor(2), 1.0f);
    EXPECT_FLOAT_EQ(StarsLayer::depthFactor(3), 0.55f);
}

TEST_F(StarsLayerTest, AStarLeavingAnEdgeComesBackAtTheOppositeOne) {
    StarsLayer* stars = layer();
    ASSERT_NE(stars, nullptr);
    stars->initStars();
    StarRecord& star = stars->stars[50];  // depth 1
    const auto w = static_cast<float>(stars->width);
    const auto h = static_cast<float>(stars->height);
    // The cases scroll by 100, of which a tenth reaches the star, hence the 10. It has to exceed
    // 1, as each case starts one point from an edge.
    const float move = 10.0f * (star.parallaxJitter + StarsLayer::depthFactor(star.depth));
    struct Case {
        engine::Point from;
        float dx;
        float dy;
        bool xKept;  // the coordinate across the edge runs on; the other is drawn anew
        float expected;
    };
    // The overshoot is kept: a star at w - 1 that moves by 8 lands at 7, not at 0. At the left and
    // bottom edges the width or height is added instead.
    for (const Case& c : {Case{{w - 1.0f, 100.0f}, 100.0f, 0.0f, true, w - 1.0f + move - w},
                          Case{{1.0f, 100.0f}, -100.0f, 0.0f, true, 1.0f - move + w},
                          Case{{100.0f, h - 1.0f}, 0.0f, 100.0f, false, h - 1.0f + move - h},
                          Case{{100.0f, 1.0f}, 0.0f, -100.0f, false, 1.0f - move + h}}) {
        // The same star serves all four cases; only its position is set anew, so its jitter and
        // the move worked out above stay valid.
        star.position = c.from;
        stars->scrollStars(c.dx, c.dy);
        const float across = c.xKept ? star.position.x : star.position.y;
        const float drawn = c.xKept ? star.position.y : star.position.x;
        EXPECT_NEAR(across, c.expected, 1e-3f) << c.from.x << ", " << c.from.y;
        EXPECT_GE(drawn, 0.0f);
        EXPECT_LT(drawn, c.xKept ? h : w);
        EXPECT_EQ(drawn, std::floor(drawn)) << "a whole new coordinate";
    }
}

TEST_F(StarsLayerTest, OnlyTheSixtyNearStarsTwinkleAndEachLayerKeepsItsNoise) {
    StarsLayer* first = layer();
    // This layer is never given stars; it is there to be removed while the first one keeps
    // running.
    StarsLayer* second = layer();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    first->initStars();
    for (int frame = 0; frame < 30; ++frame) {
        first->renderStars(0.25f);
    }
    int pulsing = 0;
    for (std::size_t i = 0; i < first->stars.size(); ++i) {
        const StarRecord& star = first->stars[i];
        // A twinkling star swings by 35 percent about its base scale. The phase moves on by a
        // tenth of a turn per index, so neighbours do not pulse together, and a twinkle of 1 is a
        // full turn. At index 0 a twinkle of 0.25 gives 1.35 times the base scale. The index is
        // the star's place in the vector, so reordering the stars would change their phases.
        const float expected =
            star.depth > 1 ? star.baseScale
                           : star.baseScale + 0.35f * star.baseScale *
                                                  std::sin(0.628319f * static_cast<float>(i) + 6.28319f * first->twinkle);
        EXPECT_NEAR(star.sprite->getScale(), expected, 1e-4f) << i;
        pulsing += star.depth <= 1 ? 1 : 0;
    }
    EXPECT_EQ(pulsing, 60);

    // Another layer going away leaves this one's twinkle running.
    root_->removeChildNode(second, true);
    // Whatever the pool still holds of the removed layer is let go here, before the first layer is
    // watched.
    drainPool();
    // The noise is seeded from the clock and is flat along some lattice
    // cells, so the twinkle is watched over several cells, not one step.
    const float before = first->twinkle;
    // The loop ends at the first change and gives up after 20 frames, which is 14 units of time at
    // 0.7 each.
    bool changed = false;
    for (int frame = 0; frame < 20 && !changed; ++frame) {
        first->renderStars(0.7f);
        changed = first->twinkle != before;
    }
    EXPECT_TRUE(changed);
}

}  // namespace
