// The glow layer on the fixture battle, in one battle and in order: chains at
// the far zoom of exactly 0.1, the bullets' least dot, the planets' ring, the
// opacity the unit fill leaves, the mothership's outline fading with the
// fleet, and shields only once the battle has started. With render_glow off
// the layer stays empty (ShadowLayerGlTest's battle with every switch off).
#include <gtest/gtest.h>

#include <cmath>

#include "EffectsBattleGl.h"
#include "engine/base/Array.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DrawNode.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/GameLayer.h"
#include "game/battle/GameScene.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/SpaceShip.h"
#include "game/hud/BattleEffectLayers.h"
#include "game/hud/GlowLayer.h"
#include "game/units/Planet.h"

namespace {

using engine::Point;

class GlowLayerGlTest : public hud_test::EffectsBattleGlTest {
protected:
    game::GlowLayer* startGlowing() {
        hud_test::EffectSwitches switches;
        switches.glow = true;
        useSwitches(switches);
        layer_ = startBattle();
        return layer_ != nullptr ? effectsOf(*layer_)->glow() : nullptr;
    }

    // The layer's zoom, copied by a tick, with the object on screen.
    void viewAt(float zoom, Point centre) {
        layer_->setScale(zoom);
        layer_->centerViewOn(centre);
        runTicks(*layer_, 1);
    }

    game::GameLayer* layer_ = nullptr;
};

}  // namespace

TEST_F(GlowLayerGlTest, OutlinesDotsRingsFillAndShields) {
    game::GlowLayer* glow = startGlowing();
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->getChildren()->count(), 4u) << "pattern, outline and fill glow, thin outlines, trail glow";

    // At zoom 0.1 the fleet gets thin chains; above it no thin outline.
    game::AIObject* mother = layer_->playerShips.front();
    glowOnly(*layer_, mother);
    viewAt(0.1f, mother->getPosition());
    ASSERT_TRUE(mother->onScreen);
    glow->buildGlowOutlines();
    EXPECT_GT(glow->thinNode()->vertexCount(), 0u) << "far out the fleet's outline is a thin chain";
    EXPECT_GT(glow->wideNode()->vertexCount(), 0u);
    viewAt(0.1001f, mother->getPosition());
    glow->buildGlowOutlines();
    EXPECT_EQ(glow->thinNode()->vertexCount(), 0u) << "closer, player ships show no thin outline";
    EXPECT_GT(glow->wideNode()->vertexCount(), 0u);

    // The mothership's outline fades with the fleet.
    viewAt(0.5f, mother->getPosition());
    glow->buildGlowOutlines();
    auto [lowFull, highFull] = vertexBox(*glow->wideNode());
    game::fleetFade = 0.1f;
    glow->buildGlowOutlines();
    auto [lowFaded, highFaded] = vertexBox(*glow->wideNode());
    game::fleetFade = 1.0f;
    EXPECT_LT(highFaded.x - lowFaded.x, highFull.x - lowFull.x);
    EXPECT_GT(highFaded.x - lowFaded.x, 0.0f) << "the hull's outline is still there";

    // A bullet's dot is never smaller than 2 plus its flicker.
    game::BulletOrder order;
    order.velocity = Point(300.0f, 0.0f);
    order.position = mother->getPosition() + Point(0.0f, 900.0f);
    game::GameObject* bullet = game::objectPool->acquireBullet(order);
    ASSERT_NE(bullet, nullptr);
    glowOnly(*layer_, bullet);
    for (float zoom : {0.005f, 0.05f, 1.0f}) {
        viewAt(zoom, bullet->getPosition());
        ASSERT_TRUE(bullet->onScreen) << zoom;
        glow->buildGlowOutlines();
        auto [low, high] = vertexBox(*glow->wideNode());
        const float flicker = game::flickerSeries[static_cast<std::size_t>(bullet->objectId % 10)];
        const float expected = flicker + std::max(bullet->dotSize * zoom, 2.0f);
        EXPECT_NEAR((high.x - low.x) / 2.0f, expected, 0.6f) << zoom;
        EXPECT_GE((high.x - low.x) / 2.0f, 2.0f + flicker - 0.01f) << zoom;
    }

    // Planets: a ring of 25 points (a closed chain far out) and no thin outline.
    game::Planet* planet = body(*layer_, 1);
    glowOnly(*layer_, planet);
    viewAt(0.02f, planet->getPosition());
    glow->buildGlowOutlines();
    EXPECT_EQ(glow->thinNode()->vertexCount(), 0u);
    EXPECT_EQ(glow->wideNode()->vertexCount(), game::GlowLayer::planetRingPoints * verticesPerSegment());
    auto [low, high] = vertexBox(*glow->wideNode());
    const float across = (high.x - low.x) / layer_->getScale();
    EXPECT_GT(across, 2.0f * planet->size) << "round the planet just beyond its size";
    EXPECT_LT(across, 2.0f * planet->size + 2000.0f);
    viewAt(0.2f, planet->getPosition());
    glow->buildGlowOutlines();
    EXPECT_EQ(glow->thinNode()->vertexCount(), 0u);
    engine::DrawNode* ring = engine::DrawNode::create();
    Point points[game::GlowLayer::planetRingPoints];
    for (int i = 0; i < game::GlowLayer::planetRingPoints; ++i) {
        const float a = static_cast<float>(i) * 6.2831853f / game::GlowLayer::planetRingPoints;
        points[i] = Point(std::cos(a), std::sin(a)) * 300.0f;
    }
    ring->appendPolygon(points, game::GlowLayer::planetRingPoints, engine::RgbaColorF{0.0f, 0.0f, 0.0f, 0.0f}, 4.0f,
                        engine::RgbaColorF{1.0f, 1.0f, 1.0f, 1.0f});
    EXPECT_EQ(glow->wideNode()->vertexCount(), ring->vertexCount()) << "the ring's polygon, not the body's outline";

    // The unit fill leaves the queens and the fleet's hulls as they were.
    ASSERT_FALSE(game::liveQueens.empty());
    engine::Sprite* queen = game::liveQueens.front()->sprite;
    engine::Sprite* hull = mother->sprite;
    ASSERT_NE(queen, nullptr);
    ASSERT_NE(hull, nullptr);
    queen->setOpacity(88);
    hull->setOpacity(77);
    glow->renderGlow();
    EXPECT_EQ(queen->getOpacity(), 88);
    EXPECT_EQ(hull->getOpacity(), 77);
    hull->setOpacity(255);

    // Shields glow only once the battle has started.
    auto* flagship = dynamic_cast<game::SpaceShip*>(mother);
    ASSERT_FALSE(flagship->shieldEmitters.empty()) << "the fixture mothership carries a shield generator";
    glowOnly(*layer_, nullptr);
    viewAt(0.5f, mother->getPosition());
    ASSERT_LE(layer_->battleStartTime, 0.0f);
    glow->buildGlowOutlines();
    EXPECT_EQ(glow->thinNode()->vertexCount(), 0u);
    startFighting(*layer_);
    runTicks(*layer_, 30);
    glow->buildGlowOutlines();
    EXPECT_GT(glow->thinNode()->vertexCount(), 0u);
    EXPECT_GT(glow->wideNode()->vertexCount(), 0u);
}
