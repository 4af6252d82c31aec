/*
 * Checks where a queen's map icon puts its hull, door dots and border, working on numbers alone
 * with no picture drawn. Most tests generate a queen from a seed and the shipped data, have
 * queenIconLayout fill a QueenIconLayout, and compare that with values worked out here from the
 * queen's strain. The enemy balance and the part lookup are global, so the fixture sets both
 * before each test and puts the balance back afterwards. The remaining tests cover the size
 * formula, queens with no usable hull, and the choice of a free icon name.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <string>

#include "ProfileTestSupport.h"
#include "game/battle/EnemyStrain.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/galaxy/QueenGeneration.h"
#include "game/galaxy/QueenIcon.h"
#include "game/graphics/EnemyShapeLibrary.h"
#include "game/gui/PolygonCentroid.h"
#include "game/shell/EnemyBalance.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using engine::Point;
using game::GalaxyQueen;
using game::QueenIconLayout;

namespace {

const std::string shippedAssets = TESSARY_SOURCE_ASSETS;

// The icon's geometry needs no drawing: the shipped ranges and shapes, no
// profile, no renderer.
class QueenIconTest : public profile_test::ProfileTest {
protected:
    QueenIconTest() : shapes_(shippedAssets + "/enemy_shapes.shp") {}

    void SetUp() override {
        profile_test::ProfileTest::SetUp();
        // The copy must be taken before the next line, because loading the shipped ranges
        // overwrites the one shared balance object that other tests also read.
        savedRanges_ = game::enemyBalance();
        game::loadEnemyDifficultyRangesFrom(shippedAssets + "/BALANCE/DIFFICULTY.json");
        game::GameState::instance().profile = nullptr;
        game::setQueenIconRenderer(nullptr);
        // Each part id resolves to no part, so generation cannot depend on strain parts left
        // behind by another test.
        game::setStrainPartLookup([](int32_t) { return std::optional<game::StrainPartSpec>(); });
    }
    void TearDown() override {
        game::setStrainPartLookup(nullptr);
        game::enemyBalance() = savedRanges_;
        profile_test::ProfileTest::TearDown();
    }

    // The seed is fixed, so score and type alone decide the queen, and the exact pixel and door
    // counts expected below stay stable. The type has to be set before generating, since the
    // generator reads it from the queen and takes no argument for it.
    std::unique_ptr<GalaxyQueen> generate(float score, int queenType) {
        auto queen = std::make_unique<GalaxyQueen>();
        queen->queenType = queenType;
        engine::RandomGenerator random(11);
        game::generateGalaxyQueen(*queen, score, random, shapes_);
        return queen;
    }

    game::EnemyShapeLibrary shapes_;

private:
    game::EnemyBalance savedRanges_;
};

struct Extent {
    // The bounds start inverted, so the first point replaces both corners. An empty list leaves
    // low above high.
    Point low{FLT_MAX, FLT_MAX};
    Point high{-FLT_MAX, -FLT_MAX};
};

Extent extentOf(const std::vector<Point>& points) {
    Extent e;
    for (const Point& p : points) {
        e.low = {std::fmin(e.low.x, p.x), std::fmin(e.low.y, p.y)};
        e.high = {std::fmax(e.high.x, p.x), std::fmax(e.high.y, p.y)};
    }
    return e;
}

}  // namespace

TEST_F(QueenIconTest, IconSizeRunsFromSixteenToSixtyFour) {
    const game::EnemyBalance& b = game::enemyBalance();
    EXPECT_EQ(game::queenIconSize(b.QUEEN_SIZE_MIN), 16.0f);
    EXPECT_EQ(game::queenIconSize(b.QUEEN_SIZE_MAX), 64.0f);
    // Halfway through the range gives 16 + (64 - 16) / 2 = 40, so the size grows linearly with the
    // input.
    EXPECT_FLOAT_EQ(game::queenIconSize((b.QUEEN_SIZE_MIN + b.QUEEN_SIZE_MAX) / 2.0f), 40.0f);
    EXPECT_EQ(game::queenIconSize(0.0f), 16.0f) << "kept within the range";
    EXPECT_EQ(game::queenIconSize(1.0e9f), 64.0f);
    // NaN fails every ordered comparison, so a clamp may let it through; here it has to come out
    // as the smallest size.
    EXPECT_EQ(game::queenIconSize(std::nanf("")), 16.0f);
}

TEST_F(QueenIconTest, LayoutFitsTheHullIntoTheSquareWithItsCentroidInTheMiddle) {
    struct Case {
        float score;
        int pixels;
    };
    // The picture is the icon size plus 5 on each side: the largest size 64 gives 74 pixels and
    // the smallest 16 gives 26.
    for (const Case& c : {Case{100.0f, 74}, Case{1.0f, 26}, Case{50.0f, 50}}) {
        SCOPED_TRACE(c.score);
        const auto queen = generate(c.score, 5);
        QueenIconLayout layout;
        ASSERT_TRUE(game::queenIconLayout(*queen, layout));
        EXPECT_EQ(layout.pixels, c.pixels);
        const Extent e = extentOf(layout.outline);
        const float longest = std::fmax(e.high.x - e.low.x, e.high.y - e.low.y);
        // The outline's size is truncated to whole units before scaling.
        EXPECT_GE(longest, layout.size - 0.01f);
        // Truncation drops less than one unit, so the scaled outline can exceed the size by at
        // most 1 part in its length. The factor 1.002 therefore allows for hulls of 500 units or
        // more.
        EXPECT_LE(longest, layout.size * 1.002f);
        EXPECT_GE(e.low.x, 0.0f);
        EXPECT_GE(e.low.y, 0.0f);
        EXPECT_LE(e.high.x, static_cast<float>(layout.pixels));
        EXPECT_LE(e.high.y, static_cast<float>(layout.pixels));
        const Point centre = game::polygonCentroid(layout.outline.data(), static_cast<int>(layout.outline.size()));
        // At the middle, or moved in by a fraction of a pixel to keep the border whole.
        EXPECT_NEAR(centre.x, layout.size / 2.0f + 5.0f, 1.0f);
        EXPECT_NEAR(centre.y, layout.size / 2.0f + 5.0f, 1.0f);
    }
}

TEST_F(QueenIconTest, DotsMarkTheDoorsInUse) {
    // Three child strains: two share door 1, so two of the three dots coincide;
    // type 6 adds the supply strain's dot at the rear door.
    const auto queen = generate(50.0f, 6);
    QueenIconLayout layout;
    ASSERT_TRUE(game::queenIconLayout(*queen, layout));
    ASSERT_EQ(layout.doorDots.size(), 4u);
    EXPECT_EQ(layout.doorDots[0], layout.doorDots[1]);
    EXPECT_NE(layout.doorDots[1], layout.doorDots[2]);
    // The icon is the outline scaled by k and moved by o; a door, in sprite
    // coordinates, lands at (door - 50) k + o.
    const std::vector<Point>& outline = queen->queenStrain->outline;
    // Solves icon = outline * k + o for o. One point is enough, because the whole outline shares a
    // single scale and offset.
    const Point offset = layout.outline[0] - outline[0] * layout.scale;
    // Subtracting 50 takes the door from sprite coordinates to those of the outline, so a door at
    // (50, 50) would land exactly on the offset. The supply strain's dot comes last in the list,
    // after the three child dots.
    const Point rear = (queen->queenStrain->doorPoints[0] - Point(50.0f, 50.0f)) * layout.scale + offset;
    EXPECT_NEAR(layout.doorDots[3].x, rear.x, 0.01f);
    EXPECT_NEAR(layout.doorDots[3].y, rear.y, 0.01f);
    for (const Point& dot : layout.doorDots) {
        EXPECT_GT(dot.x, 0.0f);
        EXPECT_GT(dot.y, 0.0f);
        EXPECT_LT(dot.x, static_cast<float>(layout.pixels));
        EXPECT_LT(dot.y, static_cast<float>(layout.pixels));
    }
    EXPECT_EQ(layout.dot, (engine::RgbaColorF{1.0f, 1.0f, 0.0f, 1.0f}));
    EXPECT_EQ(layout.borderRadius, 1.5f);
}

TEST_F(QueenIconTest, DotRadiusAndBorderColourFollowScoreAndType) {
    struct Case {
        float score;
        int type;
        float dotRadius;
        bool golden;
    };
    // Scores 29 and 29.9 on one side and 30 on the other pin the step in dot radius to exactly 30.
    // Types 7 and 8 get the golden border, while 5 and 6 repeat the fill colour.
    for (const Case& c : {Case{29.0f, 5, 2.0f, false}, Case{30.0f, 6, 3.0f, false}, Case{29.9f, 7, 2.0f, true},
                          Case{90.0f, 8, 3.0f, true}}) {
        SCOPED_TRACE(c.type);
        const auto queen = generate(c.score, c.type);
        QueenIconLayout layout;
        ASSERT_TRUE(game::queenIconLayout(*queen, layout));
        EXPECT_EQ(layout.dotRadius, c.dotRadius);
        const engine::RgbColor color = queen->queenStrain->color;
        const engine::RgbaColorF fill{color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, 1.0f};
        EXPECT_EQ(layout.fill, fill);
        const engine::RgbaColorF gold{240.0f / 255.0f, 186.0f / 255.0f, 10.0f / 255.0f, 1.0f};
        EXPECT_EQ(layout.border, c.golden ? gold : fill);
    }
}

TEST_F(QueenIconTest, QueenWithoutAHullGetsNoLayout) {
    GalaxyQueen bare;
    QueenIconLayout layout;
    testing_support::LogCapture log;
    EXPECT_FALSE(game::queenIconLayout(bare, layout));
    bare.queenStrain = std::make_unique<game::EnemyStrain>();
    // The strain now exists but its three points coincide, so the longest side is 0 and no scale
    // could stretch it to the icon size.
    bare.queenStrain->outline = {{0, 0}, {0, 0}, {0, 0}};
    EXPECT_FALSE(game::queenIconLayout(bare, layout)) << "a hull without extent";
    EXPECT_TRUE(log.contains("NO ICON DRAWN"));
    // Without a GL context the renderer is never reached: rendering the
    // hull-less queen stops at the layout.
    EXPECT_EQ(game::renderQueenIcon(bare), "");
    // The failed render must not leave the queen with the name of an icon that does not exist.
    EXPECT_EQ(bare.spriteName, "-");
}

TEST_F(QueenIconTest, NewIconNamesAreFreePlainNames) {
    testing_support::TempDir dir;
    // A name is taken when its .png exists in the folder. The bare name is tried first, then
    // suffixes counting up from 2.
    EXPECT_EQ(game::newQueenIconName(dir.path(), 9300), "QUEEN_ICON_9300");
    dir.write("QUEEN_ICON_9300.png", "x");
    EXPECT_EQ(game::newQueenIconName(dir.path(), 9300), "QUEEN_ICON_9300_2");
    dir.write("QUEEN_ICON_9300_2.png", "x");
    EXPECT_EQ(game::newQueenIconName(dir.path(), 9300), "QUEEN_ICON_9300_3");
    // Files for 9300 do not affect another number, which still gets its name without a suffix.
    EXPECT_EQ(game::newQueenIconName(dir.path(), 9400), "QUEEN_ICON_9400");
}

TEST_F(QueenIconTest, HullAndBorderStayInsideThePicture) {
    for (int type : {5, 6, 7, 8}) {
        for (float score : {1.0f, 23.0f, 45.0f, 67.0f, 89.0f, 100.0f}) {
            // Covers 4 types, 6 scores and 8 seeds, 192 queens in all. The generate helper is not
            // used because it would give every round the same seed.
            for (uint32_t seed = 1; seed <= 8; ++seed) {
                auto queen = std::make_unique<GalaxyQueen>();
                queen->queenType = type;
                engine::RandomGenerator random(seed * 31u);
                game::generateGalaxyQueen(*queen, score, random, shapes_);
                QueenIconLayout layout;
                ASSERT_TRUE(game::queenIconLayout(*queen, layout));
                const Extent e = extentOf(layout.outline);
                const float pixels = static_cast<float>(layout.pixels);
                // The border extends past the outline by its radius, so the outline has to keep
                // that distance from each edge. With a radius of 1.5 and 74 pixels, coordinates
                // must lie between 1.5 and 72.5.
                EXPECT_GE(e.low.x, layout.borderRadius) << type << " " << score << " " << seed;
                EXPECT_GE(e.low.y, layout.borderRadius) << type << " " << score << " " << seed;
                EXPECT_LE(e.high.x, pixels - layout.borderRadius) << type << " " << score << " " << seed;
                EXPECT_LE(e.high.y, pixels - layout.borderRadius) << type << " " << score << " " << seed;
            }
        }
    }
}
