// The star's light on the fixture battle: with every switch off only the
// star sprite remains (placed every tick; no trails, glow or planet halos), the
// flare's ghosts only while the star is strictly inside the screen, the kinds
// that never cast a shadow, and shadow_detail clamped.
#include <gtest/gtest.h>

#include <set>

#include "EffectsBattleGl.h"
#include "engine/base/Array.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/GameLayer.h"
#include "game/battle/GameScene.h"
#include "game/battle/ObjectPool.h"
#include "game/hud/BattleEffectLayers.h"
#include "game/hud/GlowLayer.h"
#include "game/hud/ShadowLayer.h"
#include "game/shell/UnitType.h"

namespace {

using engine::Point;

// Each test sets its effect switches first and then starts the battle, because what the battle
// builds depends on them: trail quality 0, for instance, leaves no trails at all.
class ShadowLayerGlTest : public hud_test::EffectsBattleGlTest {
protected:
    // Starts the battle and leaves its layer in layer_ for the test to scroll, scale and tick. The
    // result is null when the battle did not start, so callers assert on it before they touch
    // layer_.
    game::ShadowLayer* startWith(const hud_test::EffectSwitches& switches) {
        useSwitches(switches);
        layer_ = startBattle();
        return layer_ != nullptr ? effectsOf(*layer_)->shadows() : nullptr;
    }

    // Null until startWith has run; nothing here deletes it.
    game::GameLayer* layer_ = nullptr;
};

}  // namespace

TEST_F(ShadowLayerGlTest, EverySwitchOffLeavesTheStarPlacedEveryTickAndNoTrailsGlowOrHalos) {
    // A default EffectSwitches is the state with every effect off; the other tests turn on single
    // switches from there.
    game::ShadowLayer* shadows = startWith(hud_test::EffectSwitches{});
    ASSERT_NE(shadows, nullptr);
    game::BattleEffectLayers* effects = effectsOf(*layer_);
    EXPECT_EQ(effects->trails(), nullptr) << "trail quality 0";
    EXPECT_EQ(effects->effectNode(game::EffectNode::Trails), nullptr);
    ASSERT_NE(effects->glow(), nullptr) << "made all the same";
    EXPECT_EQ(effects->glow()->getParent(), scene_);
    // A node without children may have no child array at all, so null and an empty array both
    // count as no glow.
    EXPECT_TRUE(effects->glow()->getChildren() == nullptr || effects->glow()->getChildren()->count() == 0);
    EXPECT_EQ(effects->glow()->wideNode(), nullptr);
    // Halos and under-glow are glow: no planet glow, so none of its
    // full-screen passes.
    EXPECT_EQ(effects->planetGlow(), nullptr);
    EXPECT_EQ(effects->effectNode(game::EffectNode::PlanetGlow), nullptr);
    ASSERT_NE(effects->planetOutlines(), nullptr) << "the outlines stay";
    ASSERT_EQ(shadows->lights().size(), 1u);
    engine::Sprite* star = shadows->lights().front()->sprite;
    ASSERT_NE(star, nullptr);
    // One child in all, and that child the star's sprite, also rules out any leftover shadow or
    // flare node.
    ASSERT_EQ(shadows->getChildren()->count(), 1u);
    EXPECT_EQ(shadows->getChildren()->objectAt(0), star);
    EXPECT_EQ(shadows->lightTarget(), nullptr);
    EXPECT_EQ(shadows->shadowTarget(), nullptr);
    EXPECT_EQ(shadows->flareTarget(), nullptr);

    // The view is moved well away from the star at the origin, and one tick then has to place the
    // sprite anew. The light's position is in the battle layer's space, so it is converted through
    // the layer before it is compared with the sprite.
    layer_->centerViewOn(Point(3000.0f, -2000.0f));
    runTicks(*layer_, 1);
    const Point expected = layer_->toWorldSpace(shadows->lights().front()->position());
    EXPECT_NEAR(star->getPosition().x, expected.x, 0.01f);
    EXPECT_NEAR(star->getPosition().y, expected.y, 0.01f);
    EXPECT_GT(star->getScale(), 0.0f);
}

TEST_F(ShadowLayerGlTest, TheFlareNeedsTheStarOnScreenAndSomeKindsCastNoShadow) {
    hud_test::EffectSwitches switches;
    switches.lensFlare = true;
    switches.shadows = true;
    game::ShadowLayer* shadows = startWith(switches);
    ASSERT_NE(shadows, nullptr);
    ASSERT_NE(shadows->flareTarget(), nullptr);
    ASSERT_NE(shadows->shadowTarget(), nullptr);
    layer_->setScale(0.05f);
    struct View {
        const char* where;
        Point starOnScreen;
        int ghosts;
    };
    // The comparison is strict: a star exactly at x = 0 or y = 0 already counts as outside. The
    // inside case comes first and draws 5 ghosts, so the zeros after it also show that the count
    // starts afresh with each frame.
    for (const View& view : {View{"inside", Point(300.0f, 200.0f), 5}, View{"left edge", Point(0.0f, 200.0f), 0},
                             View{"bottom edge", Point(300.0f, 0.0f), 0}, View{"outside", Point(-40.0f, 200.0f), 0}}) {
        // The star stands at the battle's origin.
        layer_->setPosition(view.starOnScreen);
        // Drawn directly, without a tick, so the frame uses exactly the layer position set above.
        shadows->renderFrame();
        EXPECT_EQ(shadows->flareGhostsDrawn(), view.ghosts) << view.where;
    }


    // The star, the swarm ships, bullets and missiles cast no shadow.
    startFighting(*layer_);
    // The loop over the kinds proves nothing about a kind that is absent from the battle, so a
    // swarm and a bullet are added before the records are built.
    spawnSwarm(12, Point(20000.0f, 0.0f), 3000.0f);
    game::BulletOrder order;
    order.kind = 1;
    order.velocity = Point(100.0f, 0.0f);
    order.position = Point(15000.0f, 0.0f);
    ASSERT_NE(game::objectPool->acquireBullet(order), nullptr);
    runTicks(*layer_, 2);

    shadows->buildShadowRecords(*shadows->lights().front());
    ASSERT_GT(shadows->recordsBuilt(), 0u) << "the fleet and the planets cast shadows";
    // Collected by object id, so several records of one object would count once.
    std::set<int32_t> casters;
    // Only the first recordsBuilt() entries belong to this build. The array itself has the fixed
    // size maxShadowRecords, so walking all of it would read entries that were not filled now.
    for (std::size_t i = 0; i < shadows->recordsBuilt(); ++i) {
        casters.insert(shadows->shadowRecords()[i].objectId);
    }
    for (game::GameObject* object : layer_->objects) {
        // The star is recognised by pointer, the others by unit type. Objects outside this list
        // are not required to have a record; the mothership check below is what keeps an empty
        // result from passing.
        const bool never = object == layer_->sun || object->unitType == game::UNIT_ENEMY_RECON_SHIP ||
                           object->unitType == game::UNIT_FRIENDLY_BULLET ||
                           object->unitType == game::UNIT_ENEMY_BULLET ||
                           object->unitType == game::UNIT_MISSILE_FRIENDLY;
        if (never) {
            EXPECT_EQ(casters.count(object->objectId), 0u) << "type " << object->unitType;
        }
    }
    EXPECT_EQ(casters.count(layer_->playerShips.front()->objectId), 1u) << "the mothership does";
}

TEST_F(ShadowLayerGlTest, ShadowDetailIsClampedToOneToFour) {
    struct Case {
        int detail;
        float divisor;
    };
    // 6 is cut to 4 and 0 is raised to 1, so the divisor can never be zero; 4 and 2 pass through
    // unchanged.
    for (const Case& c : {Case{6, 4.0f}, Case{4, 4.0f}, Case{2, 2.0f}, Case{0, 1.0f}}) {
        hud_test::EffectSwitches switches;
        switches.shadows = true;
        switches.shadowDetail = c.detail;
        useSwitches(switches);
        // No battle is needed here: the layer takes the switches in force when it is created.
        game::ShadowLayer* shadows = game::ShadowLayer::create();
        ASSERT_NE(shadows, nullptr);
        EXPECT_EQ(shadows->shadowDivisor, c.divisor) << c.detail;
        ASSERT_NE(shadows->shadowTarget(), nullptr);
        // The target's width is the window width over the divisor, cut to a whole number: 1001
        // over 4 would give 250, not 250.25.
        EXPECT_EQ(shadows->shadowTarget()->getSprite()->getContentSize().width,
                  static_cast<float>(static_cast<int>(static_cast<float>(width) / c.divisor)))
            << c.detail;
        // The record array has its full size from creation, whatever the detail.
        EXPECT_EQ(shadows->shadowRecords().size(), game::ShadowLayer::maxShadowRecords);
    }
}
