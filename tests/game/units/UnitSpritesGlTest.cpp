// The sprites battle units show on the test display: the gun's muzzle flash,
// the big bullets' orb, glow and trail puffs (and the small bolt), and the
// reload marker along a turret's power line, each following the values the
// unit keeps. Frames stand in as blank 64-square sprites on the layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ModuleTestSupport.h"
#include "engine/render/Sprite.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleServices.h"
#include "game/battle/GameLayer.h"
#include "game/battle/MotionBody.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/SteeringMath.h"
#include "game/shell/UnitType.h"
#include "game/units/Bullet.h"
#include "game/units/TurretBasic.h"
#include "support/BattleTestSupport.h"
#include "support/GlTestContext.h"

namespace {

using engine::Point;
using module_test::TestShip;

// Hooks the service that makes frame sprites, so a test can count and find them by name. The
// sprites hang on the layer; the map keeps plain pointers to them.
class UnitSpritesGlTest : public battle_test::BattleTest {
protected:
    void SetUp() override {
        // Without a display context this skips and returns before the base SetUp, which is why
        // TearDown checks for a skip first.
        REQUIRE_GL_CONTEXT();
        // The shader cache the sprites make goes with the battle's director.
        battle_test::BattleTest::SetUp();
        game::battleServices().createFrameSprite = [this](game::GameLayer& layer, const std::string& name, int) {
            engine::Sprite* made = engine::Sprite::create();
            made->setContentSize(engine::Size(64.0f, 64.0f));
            layer.addChild(made);
            frames.emplace(name, made);
            return made;
        };
    }
    void TearDown() override {
        if (IsSkipped()) {
            return;
        }
        // The hook holds this fixture, so it must be gone before the fixture is; the map's
        // pointers are dropped before the battle is torn down.
        game::battleServices().createFrameSprite = nullptr;
        frames.clear();
        battle_test::BattleTest::TearDown();
    }
    game::TurretBasic* gun(game::SpaceShip* on, float damage, float reload = 0.5f) {
        // Each spec has its own allocation: the vector may grow without moving a spec whose
        // address a turret was given.
        specs.push_back(
            std::make_unique<game::PartSpec>(module_test::gunSpec(damage, 2000.0f, reload, 5000.0f, 360.0f, true)));
        auto* turret = new game::TurretBasic(on, specs.back().get(), Point(), 0.0f);
        on->parts.push_back(turret);
        layer_->addObject(turret);
        return turret;
    }
    game::Bullet* bullet(game::GameObject* shooter, int32_t kind, Point at, Point velocity = Point(0.0f, 1000.0f)) {
        game::BulletOrder order;
        order.shooter = shooter;
        order.kind = kind;
        order.damage = 10.0f;
        order.position = at;
        order.velocity = velocity;
        // The maker is set before the pool is asked, so that it can build a bullet when it has
        // none to reuse.
        game::objectPool->makeBullet = game::makeBattleBullet;
        return dynamic_cast<game::Bullet*>(game::objectPool->acquireBullet(order));
    }
    std::size_t framesNamed(const std::string& name) const { return frames.count(name); }

    // A multimap, because one name can be asked for many times, as the 20 trail puffs are.
    std::multimap<std::string, engine::Sprite*> frames;
    std::vector<std::unique_ptr<game::PartSpec>> specs;
};

TEST_F(UnitSpritesGlTest, FlashSpriteBurnsAtTheMuzzleAlongTheHead) {
    auto* ship = new TestShip(*layer_, game::UNIT_FIGHTER_SHIP, Point());
    game::TurretBasic* turret = gun(ship, 120.0f);
    // No check reads this ship, but the gun needs an enemy within its 5000 range before it fires.
    auto* target = new TestShip(*layer_, game::UNIT_ENEMY_RECON_SHIP, Point(0.0f, 1500.0f));
    (void)target;
    ASSERT_EQ(framesNamed("blue_barrel_flame_big.png"), 1u);
    engine::Sprite* flash = frames.find("blue_barrel_flame_big.png")->second;
    EXPECT_FLOAT_EQ(flash->getScaleX(), 0.0f) << "no flash before a shot";
    run();
    turret->lastTargetingTime = -10.0f;
    float largest = 0.0f;
    for (int i = 0; i < 120 && turret->shotsFired == 0; ++i) {
        tick();
    }
    ASSERT_GT(turret->shotsFired, 0);
    for (int i = 0; i < 20; ++i) {
        tick();
        EXPECT_FLOAT_EQ(flash->getScaleX(), turret->flashScale);
        largest = std::max(largest, flash->getScaleX());
        // Place and rotation are held to the muzzle only while the flash shows; at scale 0 they do
        // not matter.
        if (turret->flashScale > 0.0f) {
            EXPECT_LT(flash->getPosition().distanceTo(turret->muzzlePoint()), 1e-3f);
            EXPECT_NEAR(flash->getRotation(), game::headingOfVector(turret->headDirection()), 1e-3f);
        }
    }
    EXPECT_GT(largest, 1.0f);
    // A disabled gun's flash goes out at once.
    turret->lastShotTime = game::battleClock;
    tick();
    // No tick follows, so setDisabled itself must put out the flash that the fresh shot time has
    // lit again.
    turret->setDisabled(true);
    EXPECT_FLOAT_EQ(flash->getScaleX(), 0.0f);
}

TEST_F(UnitSpritesGlTest, BulletSpritesByKind) {
    auto* player = new TestShip(*layer_, game::UNIT_FIGHTER_SHIP, Point());
    run();
    game::Bullet* small = bullet(player, 0, Point(0.0f, 200.0f));
    EXPECT_EQ(framesNamed("friendly_bullet.png"), 1u);
    EXPECT_EQ(small->glowSprite, nullptr);
    EXPECT_EQ(small->trailSprites[0], nullptr) << "small bolts have no trail";

    // Kind 2 is the big bullet, an orb with a glow and a trail, where kind 0 above is the small
    // bolt.
    game::Bullet* orb = bullet(player, 2, Point(0.0f, 200.0f));
    ASSERT_EQ(framesNamed("big_bullet_white.png"), 1u);
    EXPECT_EQ(orb->sprite, frames.find("big_bullet_white.png")->second) << "the orb is the main sprite";
    EXPECT_EQ(orb->sprite->getColor(), (engine::RgbColor{193, 255, 36}));
    EXPECT_FLOAT_EQ(orb->sprite->getScaleX(), 2.0f);
    ASSERT_NE(orb->glowSprite, nullptr);
    EXPECT_EQ(orb->glowSprite->getParent(), orb->sprite);
    EXPECT_EQ(framesNamed("big_bullet_trail_white_0.png"), 20u);
    // The body's outline sits on the orb's centre.
    Point sum;
    for (const Point& p : orb->motionBody->localOutline) {
        sum = sum + p;
    }
    // A quarter of the sum is the mean of the outline's four corners; (32, 32) is the middle of
    // the 64-square sprite.
    EXPECT_LT((sum * 0.25f).distanceTo(Point(32.0f, 32.0f)), 1e-3f);

    // 12 ticks are 0.1 s, well inside the half second of growth, so the oldest puff must already
    // be above zero and the newest ahead of it.
    ticks(12);
    ASSERT_EQ(orb->trailPoints.size(), 20u);
    for (std::size_t j = 0; j < orb->trailPoints.size(); ++j) {
        EXPECT_EQ(orb->trailSprites[j]->getPosition(), orb->trailPoints[j]) << j;
    }
    // Newer puffs are larger; all grow in over the first half second.
    EXPECT_GT(orb->trailSprites[19]->getScaleX(), orb->trailSprites[0]->getScaleX());
    EXPECT_GT(orb->trailSprites[0]->getScaleX(), 0.0f);

    // Dead, the trail is hidden; fired again, it restarts at the bullet, unseen.
    orb->kill();
    for (engine::Sprite* puff : orb->trailSprites) {
        EXPECT_FALSE(puff->isVisible());
    }
    game::BulletOrder order;
    order.shooter = player;
    order.kind = 2;
    order.damage = 10.0f;
    order.position = Point(300.0f, 300.0f);
    order.velocity = Point(1000.0f, 0.0f);
    // The dead orb went back to the pool, which hands out the same object rather than a new one,
    // so stale trail state would show here.
    ASSERT_EQ(game::objectPool->acquireBullet(order), orb);
    for (engine::Sprite* puff : orb->trailSprites) {
        EXPECT_TRUE(puff->isVisible());
        EXPECT_FLOAT_EQ(puff->getScaleX(), 0.0f);
        EXPECT_EQ(puff->getPosition(), Point(300.0f, 300.0f));
    }
    EXPECT_EQ(framesNamed("big_bullet_white.png"), 1u) << "a revived bullet keeps its sprites";
}

TEST_F(UnitSpritesGlTest, ReloadMarkerRunsAlongThePowerLine) {
    auto* ship = new TestShip(*layer_, game::UNIT_FIGHTER_SHIP, Point());
    ship->sprite = engine::Sprite::create();
    ship->sprite->setContentSize(engine::Size(400.0f, 600.0f));
    // The anchor is off centre, at (200, 150) of 400 by 600, so a marker measured from the middle
    // or a corner would miss.
    ship->sprite->setAnchorPoint(Point(0.5f, 0.25f));
    layer_->addChild(ship->sprite);
    game::TurretBasic* turret = gun(ship, 20.0f, 1.0f);
    EXPECT_EQ(turret->rechargeDot, nullptr) << "no power line yet";
    // The marker is made with the first power line and hangs on the ship's sprite, which must
    // therefore exist already.
    turret->setPowerLine({Point(0.0f, 0.0f), Point(0.0f, 100.0f)});
    ASSERT_NE(turret->rechargeDot, nullptr);
    EXPECT_EQ(framesNamed("turret_recharge_dot_friendly.png"), 1u);
    EXPECT_EQ(turret->rechargeDot->getParent(), ship->sprite);
    turret->setPowerLine({Point(0.0f, 0.0f), Point(0.0f, 100.0f)});
    EXPECT_EQ(framesNamed("turret_recharge_dot_friendly.png"), 1u) << "one marker per part";
    run();
    // Half the reload after a shot: half way along the line, from the ship's anchor.
    turret->lastShotTime = game::battleClock - 0.5f;
    // Half of a 1 s reload over a line of 100 is 50. This tick can add 100 / 120 = 0.83, within
    // the tolerance of 1.
    tick();
    const Point anchor = ship->sprite->getAnchorPointInPoints();
    EXPECT_NEAR(turret->rechargeDot->getPosition().x, anchor.x, 1e-3f);
    EXPECT_NEAR(turret->rechargeDot->getPosition().y, anchor.y + 50.0f, 1.0f);
    EXPECT_GT(turret->rechargeDot->getRotation(), 0.0f);
}

}  // namespace
