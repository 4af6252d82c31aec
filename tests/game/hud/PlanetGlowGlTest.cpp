// The planets' halo, under-glow and outlines on the fixture battle, in one
// battle and in order: the star has a halo but neither outline nor
// under-glow, the under-glow's entries stay packed and moons widen the glow,
// the colours wait for the first second of battle, and the outlines stay
// while the battle is stopped.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "EffectsBattleGl.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/DrawNode.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/GameLayer.h"
#include "game/battle/GameScene.h"
#include "game/hud/BattleEffectLayers.h"
#include "game/hud/EffectTargets.h"
#include "game/hud/OutlineNodes.h"
#include "game/hud/PlanetGlow.h"
#include "game/units/Planet.h"

namespace {

using engine::Point;
using PlanetGlowGlTest = hud_test::EffectsBattleGlTest;

}  // namespace

TEST_F(PlanetGlowGlTest, HalosUnderGlowColoursAndOutlines) {
    hud_test::EffectSwitches switches;
    switches.glow = true;  // halos and under-glow are glow
    useSwitches(switches);
    game::GameLayer* layer = startBattle();
    ASSERT_NE(layer, nullptr);
    game::BattleEffectLayers* effects = effectsOf(*layer);
    game::PlanetGlow* glow = effects->planetGlow();
    ASSERT_NE(glow, nullptr);
    ASSERT_NE(glow->underGlowTarget(), nullptr);
    game::BoxClipNode* clip = glow->underGlowClip();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(glow->underGlowTarget()->getParent(), clip);
    EXPECT_EQ(clip->getParent(), scene_) << "under the battle world";
    EXPECT_LT(clip->getZOrder(), layer->getZOrder());

    // The star close up in the middle of the screen: drawn into the halo.
    layer->setScale(0.5f);
    layer->centerViewOn(Point(0.0f, 0.0f));
    runTicks(*layer, 1);
    Point star = layer->toWorldSpace(Point(0.0f, 0.0f));
    engine::Image* halo = glow->glowTarget()->readBackImage(false);
    ASSERT_NE(halo, nullptr);
    const auto x = static_cast<std::size_t>(star.x / game::PlanetGlow::glowScale);
    const auto y = static_cast<std::size_t>(star.y / game::PlanetGlow::glowScale);
    EXPECT_GT(halo->getData()[(y * halo->getWidth() + x) * 4 + 3], 0) << "the star is drawn into the halo's source";
    halo->release();

    // Everything in view: no under-glow entry and no outline at the star.
    layer->setScale(0.004f);
    layer->centerViewOn(Point(0.0f, 0.0f));
    runTicks(*layer, 2);
    ASSERT_TRUE(body(*layer, 1)->onScreen);
    star = layer->toWorldSpace(Point(0.0f, 0.0f));
    const game::PlanetGlow::UnderGlow& under = glow->lastUnderGlow();
    EXPECT_EQ(under.count, 3) << "the two planets and the moon";
    for (int i = 0; i < under.count; ++i) {
        const auto k = static_cast<std::size_t>(i);
        EXPECT_GT(Point(under.x[k], under.y[k]).distanceTo(star), 50.0f);
    }
    // Drawn only over the box of its discs, the under-glow is the picture
    // the pass paints over the whole screen.
    ASSERT_FALSE(clip->isBoxEmpty());
    const std::vector<gui_test::Rgba8> clipped = draw(clip);
    clip->setBox(0.0f, 0.0f, 1.0f, 1.0f);
    const std::vector<gui_test::Rgba8> whole = draw(clip);
    EXPECT_EQ(clipped, whole);
    EXPECT_NE(std::count(whole.begin(), whole.end(), gui_test::Rgba8{}), static_cast<std::ptrdiff_t>(whole.size()))
        << "the discs show";

    const engine::DrawNode* outlines = effects->planetOutlines()->drawNode();
    ASSERT_GT(outlines->vertexCount(), 0u);
    for (uint32_t i = 0; i < outlines->vertexCount(); ++i) {
        const engine::ShapeVertex& v = outlines->vertices()[i];
        EXPECT_GT(Point(v.x, v.y).distanceTo(star), 50.0f) << "no outline round the star";
    }

    // A planet off screen leaves the entries of the others packed from 0.
    game::Planet* planet = body(*layer, 1);
    game::Planet* moon = body(*layer, 2);
    game::Planet* far = body(*layer, 3);
    planet->onScreen = false;
    glow->updateUniforms();
    ASSERT_EQ(glow->lastUnderGlow().count, 2);
    EXPECT_FLOAT_EQ(glow->lastUnderGlow().red[0], 170.0f / 255.0f) << "the moon first, at index 0";
    EXPECT_FLOAT_EQ(glow->lastUnderGlow().red[1], 200.0f / 255.0f);
    // The planet with its moon reaches 3000 beyond its size, the others 1000.
    planet->onScreen = true;
    glow->updateUniforms();
    const float zoom = layer->getScale();
    ASSERT_EQ(glow->lastUnderGlow().count, 3);
    EXPECT_NEAR(glow->lastUnderGlow().glowRadius[0] / zoom - planet->size, 3000.0f, 0.5f);
    EXPECT_NEAR(glow->lastUnderGlow().glowRadius[1] / zoom - moon->size, 1000.0f, 0.5f);
    EXPECT_NEAR(glow->lastUnderGlow().glowRadius[2] / zoom - far->size, 1000.0f, 0.5f);
    EXPECT_NEAR(glow->lastUnderGlow().radius[0] / zoom, planet->size - 200.0f, 0.5f);

    // The colours wait for the first second of battle time.
    ASSERT_LE(game::battleClock, 1.0f);
    EXPECT_FALSE(glow->coloursSent());
    startFighting(*layer);
    while (game::battleClock <= 1.0f) {
        runTicks(*layer, 10);
    }
    runTicks(*layer, 1);
    EXPECT_TRUE(glow->coloursSent());
    EXPECT_EQ(glow->colourCount(), 3) << "the blue planet, the moon and the red planet";

    // Stopped, the outlines stay drawn.
    const uint32_t drawn = outlines->vertexCount();
    game::BattleState = game::battleStateStopped;
    runTicks(*layer, 5);
    EXPECT_EQ(outlines->vertexCount(), drawn);
    game::BattleState = game::battleStateFrozen;
}
