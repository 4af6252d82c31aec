// The effects run their passes and show their targets only over the boxes
// their light can reach. With every switch on, the fleet in the star's light
// and a swarm beside it, the frame drawn with the boxes is the frame the
// passes give over the whole screen: seen with the star on screen (god rays,
// flare and shadows all show) and with the star far off (rays and flare
// cost nothing); the unit fill's box leaves part of the screen out. The
// shadows shown, the glow and the exhaust and light trails blurred and shown
// only in the cells their sources touch give the picture of one box around
// them all, to the level, and so do the planets' halos in the box of each
// picture's farthest corner against its whole diagonal. A sheet's box
// counts only the quads within a blur's reach of the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "EffectsBattleGl.h"
#include "engine/platform/PerformanceCounter.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/GameLayer.h"
#include "game/battle/GameScene.h"
#include "game/battle/ObjectPool.h"
#include "game/hud/BattleEffectLayers.h"
#include "game/hud/EffectTargets.h"
#include "game/hud/GlowLayer.h"
#include "game/hud/PlanetGlow.h"
#include "game/hud/ShadowLayer.h"
#include "game/hud/TrailsNode.h"

using gui_test::Rgba8;

namespace {

using engine::Point;

class EffectBoxesGlTest : public hud_test::EffectsBattleGlTest {
protected:
    void TearDown() override {
        game::effectBoxesCoverScreen = false;
        game::shadowsShownInOneBox = false;
        game::glowInOneBox = false;
        game::trailsInOneBox = false;
        game::haloBoxesByDiagonal = false;
        game::glowBlursAtHalfSize = false;
        engine::resetTickCountSource();
        EffectsBattleGlTest::TearDown();
    }

    // The effect passes of a tick run again on the same battle, then the
    // scene drawn.
    std::vector<Rgba8> frame(game::GameLayer& layer, bool wholeScreen) {
        game::effectBoxesCoverScreen = wholeScreen;
        game::BattleEffectLayers* effects = effectsOf(layer);
        effects->updateEffects(0.0f);
        effects->renderGlow();
        std::vector<Rgba8> pixels = draw(scene_);
        game::effectBoxesCoverScreen = false;
        return pixels;
    }

    static int largestDifference(const std::vector<Rgba8>& a, const std::vector<Rgba8>& b) {
        int largest = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            for (const auto& [x, y] : {std::pair{a[i].r, b[i].r}, std::pair{a[i].g, b[i].g},
                                       std::pair{a[i].b, b[i].b}}) {
                largest = std::max(largest, std::abs(int{x} - int{y}));
            }
        }
        return largest;
    }

    static float area(const game::ScreenBox& box) {
        return box.isEmpty() ? 0.0f : (box.x1() - box.x0()) * (box.y1() - box.y0());
    }

    static float area(const std::vector<game::ScreenBox>& parts) {
        float sum = 0.0f;
        for (const game::ScreenBox& part : parts) {
            sum += area(part);
        }
        return sum;
    }
};

}  // namespace

TEST_F(EffectBoxesGlTest, TheBoxedPassesGiveTheWholeScreensPicture) {
    useSwitches(hud_test::EffectSwitches::allOn());
    game::GameLayer* layer = startBattle();
    ASSERT_NE(layer, nullptr);
    const Point fleet(13000.0f, -6000.0f);
    placeFleet(*layer, fleet);
    spawnSwarm(40, fleet + Point(6000.0f, 2500.0f), 2500.0f);
    for (game::AIObject* ship : game::objectPool->enemyShips) {
        ship->aliveTime = 1.5f;
    }
    startFighting(*layer);
    runTicks(*layer, 10);
    game::BattleEffectLayers* effects = effectsOf(*layer);
    const float screenArea = static_cast<float>(width * height);

    // With the star in view the fleet and the swarm are too; far off, the
    // planet alone.
    struct View {
        const char* name;
        Point centre;
        bool starInView;
    };
    for (const View& view : {View{"star in view", Point(2600.0f, -1500.0f), true},
                             View{"star far off", planetAt + Point(-6000.0f, 0.0f), false}}) {
        layer->setScale(0.04f * static_cast<float>(width) / 1920.0f);
        layer->centerViewOn(view.centre);
        runTicks(*layer, 2);
        // Held still: the passes run twice on one moment of the battle, and
        // of the wall clock the star's light flickers by (on a loaded
        // machine the two frames lay far enough apart to differ).
        game::BattleState = game::battleStateFrozen;
        engine::setTickCountSource([] { return 5000u; });
        const std::vector<Rgba8> boxed = frame(*layer, false);
        const game::GlowLayer* glow = effects->glow();
        const game::ShadowLayer* shadows = effects->shadows();
        EXPECT_LT(area(glow->fillBox()), screenArea) << view.name;
        if (view.starInView) {
            EXPECT_GT(area(glow->fillBox()), 0.0f) << "the fleet and the swarm in view";
        }
        EXPECT_GT(area(shadows->shadowBox()), 0.0f) << view.name << ": the fleet and the planets cast shadows";
        EXPECT_EQ(shadows->godRaysBox().isEmpty(), !view.starInView) << view.name;
        EXPECT_EQ(shadows->flareBox().isEmpty(), !view.starInView) << view.name;
        const game::PlanetGlow* planetGlow = effects->planetGlow();
        ASSERT_NE(planetGlow, nullptr);
        EXPECT_FALSE(planetGlow->haloBox().isEmpty()) << view.name;
        std::printf("%s: halos %.2f, unit fill %.2f of the screen\n", view.name,
                    static_cast<double>(area(planetGlow->haloBox()) / screenArea),
                    static_cast<double>(area(glow->fillBox()) / screenArea));
        // The shadow and glow targets are clear outside their sources'
        // reach: the cells change where they are drawn, never what shows.
        float shadowCells = 0.0f;
        for (const game::ScreenBox& part : shadows->shadowParts()) {
            shadowCells += area(part);
        }
        EXPECT_GT(shadowCells, 0.0f) << view.name;
        EXPECT_LT(shadowCells, area(shadows->shadowBox())) << view.name;
        game::ScreenBox glowBox = glow->outlineBox();
        glowBox.add(glow->fillBox());
        float glowCells = 0.0f;
        for (const game::ScreenBox& part : glow->shownParts()) {
            glowCells += area(part);
        }
        EXPECT_GT(glowCells, 0.0f) << view.name;
        EXPECT_LE(glowCells, area(glowBox.onScreen(game::effectScreenSize()))) << view.name;
        const game::TrailsNode* trails = effects->trails();
        ASSERT_NE(trails, nullptr);
        if (view.starInView) {
            EXPECT_GT(area(trails->shownParts()), 0.0f) << "the fleet's trails";
        }
        const float halos = area(planetGlow->haloBox());
        game::shadowsShownInOneBox = true;
        game::glowInOneBox = true;
        game::trailsInOneBox = true;
        game::haloBoxesByDiagonal = true;
        const std::vector<Rgba8> oneBox = frame(*layer, false);
        EXPECT_LT(halos, area(planetGlow->haloBox())) << view.name << ": the halos' box by the diagonal is larger";
        game::shadowsShownInOneBox = false;
        game::glowInOneBox = false;
        game::trailsInOneBox = false;
        game::haloBoxesByDiagonal = false;
        EXPECT_TRUE(shadows->shadowParts().empty()) << view.name;
        EXPECT_TRUE(glow->shownParts().empty()) << view.name;
        EXPECT_TRUE(trails->shownParts().empty()) << view.name;
        EXPECT_TRUE(glow->trailParts().empty()) << view.name;
        EXPECT_EQ(largestDifference(boxed, oneBox), 0) << view.name;
        // At the glow's half-size blurs too (the cells on whole texels of
        // either size).
        game::glowBlursAtHalfSize = true;
        const std::vector<Rgba8> halfInCells = frame(*layer, false);
        game::glowInOneBox = true;
        const std::vector<Rgba8> halfInOneBox = frame(*layer, false);
        game::glowInOneBox = false;
        game::glowBlursAtHalfSize = false;
        EXPECT_EQ(largestDifference(halfInCells, halfInOneBox), 0) << view.name << ", half-size blurs";
        std::printf("%s: shadows' cells %.2f of their box, glow's %.2f, trails' %.2f, light trails' %.2f\n",
                    view.name, static_cast<double>(shadowCells / std::max(area(shadows->shadowBox()), 1.0f)),
                    static_cast<double>(glowCells / std::max(area(glowBox.onScreen(game::effectScreenSize())), 1.0f)),
                    static_cast<double>(area(trails->shownParts()) / std::max(area(trails->shownBox()), 1.0f)),
                    static_cast<double>(area(glow->trailParts()) / std::max(area(glow->trailBox()), 1.0f)));
        const std::vector<Rgba8> whole = frame(*layer, true);
        EXPECT_LE(largestDifference(boxed, whole), 2) << view.name;
        engine::resetTickCountSource();
        game::BattleState = game::battleStateRunning;
    }
}

// Quads in view, one far off to the left and one just past the right edge:
// the far one neither counts nor stretches the box over the screen to the
// others; the near one counts as far as the blur's reach past the edge.
TEST_F(EffectBoxesGlTest, ASheetsBoxHoldsOnlyTheQuadsWithinReachOfTheScreen) {
    engine::SpriteBatchNode* batch = engine::SpriteBatchNode::createFromFile("stars_sprite_batch.png");
    ASSERT_NE(batch, nullptr);
    const engine::Size screen = game::effectScreenSize();
    const float reach = 20.0f;
    const float side = 40.0f;
    const auto add = [&](Point at) {
        engine::Sprite* sprite = engine::Sprite::createFromTexture(batch->getTexture());
        sprite->setScaleX(side / sprite->getContentSize().width);
        sprite->setScaleY(side / sprite->getContentSize().height);
        sprite->setPosition(at);
        batch->addChild(sprite);
    };
    const Point inView(screen.width * 0.5f, screen.height * 0.5f);
    add(inView);
    add(Point(-5000.0f, inView.y));
    add(Point(screen.width + 10.0f, inView.y + 100.0f));
    batch->visit();
    const game::ScreenBox box = game::batchBox(*batch, screen, reach);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_NEAR(box.x0(), inView.x - side / 2.0f, 0.5f) << "the far quad is left out";
    EXPECT_NEAR(box.x1(), screen.width + reach, 0.5f) << "the near quad counts up to the reach";
    EXPECT_NEAR(box.y0(), inView.y - side / 2.0f, 0.5f);
    EXPECT_NEAR(box.y1(), inView.y + 100.0f + side / 2.0f, 0.5f);
}
