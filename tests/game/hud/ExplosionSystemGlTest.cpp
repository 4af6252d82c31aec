// The explosions of a battle on the fixture battle: the round-robin pools,
// what each type brings (flash, debris, sound, shockwave), the shockwave
// queue and what of it reaches the post-process program, and the freeze of a
// pause.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <string>
#include <vector>

#include "EffectsBattleGl.h"
#include "engine/render/GLProgram.h"
#include "engine/render/ParticleSystemQuad.h"
#include "engine/render/Sprite.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/GameLayer.h"
#include "game/battle/GameScene.h"
#include "game/gui/AAScene.h"
#include "game/hud/BattleEffectLayers.h"
#include "game/hud/ExplosionSystem.h"
#include "game/shell/AudioManager.h"

namespace {

using engine::Point;
using game::ExplosionSystem;

class ExplosionSystemGlTest : public hud_test::EffectsBattleGlTest {
protected:
    // The running fixture battle and its explosions; every sound asked for
    // is noted in `sounds`.
    ExplosionSystem* startExplosions() {
        layer_ = startBattle();
        if (layer_ == nullptr) {
            return nullptr;
        }
        startFighting(*layer_);
        game::AudioManager::instance()->setPlayObserver([this](game::SoundId id, game::AudioChannel channel) {
            if (channel == game::AudioChannel::Explosion) {
                sounds.push_back(id);
            }
        });
        game::BattleEffectLayers* effects = effectsOf(*layer_);
        return effects != nullptr ? effects->explosions() : nullptr;
    }

    void TearDown() override {
        if (game::AudioManager* audio = game::AudioManager::current()) {
            audio->setPlayObserver(nullptr);
        }
        EffectsBattleGlTest::TearDown();
    }

    // The float array uniform as the program holds it.
    static std::vector<float> uniformArray(engine::GLProgram* program, const char* name, int count) {
        std::vector<float> values(static_cast<std::size_t>(count), 0.0f);
        for (int i = 0; i < count; ++i) {
            const std::string element = std::string(name) + "[" + std::to_string(i) + "]";
            glGetUniformfv(program->getProgramHandle(), program->uniformLocation(element.c_str()),
                           &values[static_cast<std::size_t>(i)]);
        }
        return values;
    }

    game::GameLayer* layer_ = nullptr;
    std::vector<game::SoundId> sounds;
};

}  // namespace

TEST_F(ExplosionSystemGlTest, TheSixteenthShipExplosionRestartsTheFirstRecord) {
    ExplosionSystem* explosions = startExplosions();
    ASSERT_NE(explosions, nullptr) << "made by the first tick";
    const auto& ships = explosions->pool(game::EXPLOSION_SHIP);
    ASSERT_EQ(ships.size(), 15u);
    EXPECT_EQ(explosions->pool(game::EXPLOSION_BULLET_HIT).size(), 15u);
    EXPECT_EQ(explosions->pool(game::EXPLOSION_BIG_BULLET_HIT).size(), 5u);
    EXPECT_EQ(explosions->pool(game::EXPLOSION_LARGE).size(), 1u);
    EXPECT_EQ(explosions->pool(game::EXPLOSION_DESTROYER).size(), 1u);
    for (const auto& record : ships) {
        EXPECT_EQ(record->debrisSprites.size(), 20u) << "ship deaths throw debris";
        EXPECT_NE(record->flashSprite, nullptr);
    }
    for (int i = 0; i < 16; ++i) {
        explosions->spawnExplosion(game::EXPLOSION_SHIP, true, Point(1000.0f * static_cast<float>(i), 500.0f));
    }
    EXPECT_EQ(explosions->cursor(game::EXPLOSION_SHIP), 1u);
    const game::Explosion& first = *ships.front();
    const Point last(15000.0f, 500.0f);
    EXPECT_EQ(first.position, last) << "the sixteenth took over the first record";
    EXPECT_EQ(first.age, 0.0f);
    ASSERT_NE(first.emitter, nullptr);
    EXPECT_EQ(first.emitter->getPosition(), last * (1.0f / 3.0f)) << "the batch's scale of 3 puts it at the point";
    EXPECT_EQ(first.flashSprite->getPosition(), last);
    for (const engine::Sprite* shard : first.debrisSprites) {
        EXPECT_EQ(shard->getPosition(), last);
        EXPECT_EQ(shard->getOpacity(), 255);
    }
    EXPECT_EQ(ships[1]->position, Point(1000.0f, 500.0f)) << "the second record keeps the second explosion";
}

TEST_F(ExplosionSystemGlTest, WhatEachTypeBringsAndTheShockwaveQueue) {
    ExplosionSystem* explosions = startExplosions();
    ASSERT_NE(explosions, nullptr);

    // A bullet's hit: particles only.
    explosions->spawnExplosion(game::EXPLOSION_BULLET_HIT, false, Point(100.0f, 100.0f));
    EXPECT_EQ(explosions->pool(game::EXPLOSION_BULLET_HIT).front()->flashSprite, nullptr);
    EXPECT_TRUE(sounds.empty());
    EXPECT_TRUE(explosions->shockwaves().empty());

    // A big bullet plays its own hit sound: silent here, yet its wave comes.
    explosions->spawnExplosion(game::EXPLOSION_BIG_BULLET_HIT, true, Point(200.0f, 100.0f));
    EXPECT_TRUE(sounds.empty());
    ASSERT_EQ(explosions->shockwaves().size(), 1u);
    EXPECT_EQ(explosions->shockwaves().back().radius, 800.0f);

    explosions->spawnExplosion(game::EXPLOSION_SHIP, false, Point(300.0f, 100.0f));
    explosions->spawnExplosion(game::EXPLOSION_LARGE, false, Point(400.0f, 100.0f));
    explosions->spawnExplosion(game::EXPLOSION_DESTROYER, false, Point(500.0f, 100.0f));
    const std::vector<game::SoundId> expected = {game::SoundId::Explosion, game::SoundId::ImpactShot,
                                                 game::SoundId::DistantNuke, game::SoundId::Explosion};
    EXPECT_EQ(sounds, expected);
    ASSERT_EQ(explosions->shockwaves().size(), 4u);
    EXPECT_EQ(explosions->shockwaves()[2].radius, 3200.0f);
    EXPECT_EQ(explosions->shockwaves()[3].radius, 1600.0f);

    // 800 lasts a second, anything above 801 two.
    EXPECT_EQ(ExplosionSystem::shockwaveDuration(800.0f), 1.0f);
    EXPECT_EQ(ExplosionSystem::shockwaveDuration(801.0f), 1.0f);
    EXPECT_EQ(ExplosionSystem::shockwaveDuration(801.5f), 2.0f);
    EXPECT_EQ(explosions->shockwaves()[1].duration, 1.0f);
    EXPECT_EQ(explosions->shockwaves()[3].duration, 2.0f);

    // Twenty-one within their lifetime: the oldest goes.
    for (int i = 0; i < 16; ++i) {
        explosions->spawnExplosion(game::EXPLOSION_SHIP, true, Point(1000.0f + static_cast<float>(i), 0.0f));
    }
    ASSERT_EQ(explosions->shockwaves().size(), 20u);
    EXPECT_EQ(explosions->shockwaves().front().position, Point(200.0f, 100.0f)) << "the big bullet's is the oldest";
    explosions->spawnExplosion(game::EXPLOSION_SHIP, true, Point(2000.0f, 0.0f));
    EXPECT_EQ(explosions->shockwaves().size(), 20u);
    EXPECT_EQ(explosions->shockwaves().front().position, Point(300.0f, 100.0f));
}

TEST_F(ExplosionSystemGlTest, TheProgramGetsTheNewestTenWaves) {
    ExplosionSystem* explosions = startExplosions();
    ASSERT_NE(explosions, nullptr);
    engine::GLProgram* program = scene_->getSceneProgram();
    ASSERT_NE(program, nullptr);
    // Twelve waves: two of 3200 first, then ten of 800.
    explosions->spawnExplosion(game::EXPLOSION_LARGE, true, Point(0.0f, 0.0f));
    explosions->spawnExplosion(game::EXPLOSION_LARGE, true, Point(0.0f, 0.0f));
    for (int i = 0; i < 10; ++i) {
        explosions->spawnExplosion(game::EXPLOSION_SHIP, true, Point(100.0f * static_cast<float>(i), 0.0f));
    }
    explosions->update(0.0f);
    EXPECT_EQ(explosions->shockwaves().size(), 12u);
    EXPECT_EQ(explosions->uploadedShockwaves(), game::AAScene::maxShockwaves);
    GLint count = 0;
    glGetUniformiv(program->getProgramHandle(), program->uniformLocation("SHOCKWAVE_COUNT"), &count);
    EXPECT_EQ(count, game::AAScene::maxShockwaves);
    for (float radius : uniformArray(program, "shockwave_radiuses", game::AAScene::maxShockwaves)) {
        EXPECT_EQ(radius, 800.0f) << "the two oldest (3200) are left out";
    }
    const std::vector<float> xs = uniformArray(program, "shockwave_positions_x", game::AAScene::maxShockwaves);
    const Point firstOnScreen = layer_->toWorldSpace(Point(0.0f, 0.0f));
    EXPECT_NEAR(xs.front(), firstOnScreen.x, 0.01f) << "screen positions, oldest first";
}

TEST_F(ExplosionSystemGlTest, APauseFreezesFlashesDebrisAndShockwaves) {
    ExplosionSystem* explosions = startExplosions();
    ASSERT_NE(explosions, nullptr);
    explosions->spawnExplosion(game::EXPLOSION_SHIP, true, Point(0.0f, 0.0f));
    runTicks(*layer_, 30);
    const game::Explosion& record = *explosions->pool(game::EXPLOSION_SHIP).front();
    ASSERT_TRUE(record.active);
    ASSERT_EQ(explosions->shockwaves().size(), 1u);
    const float age = record.age;
    const uint8_t flash = record.flashSprite->getOpacity();
    const Point shard = record.debrisSprites[3]->getPosition();
    const float progress = explosions->shockwaves().front().progress;
    EXPECT_GT(progress, 0.0f);

    game::BattleState = game::battleStateFrozen;
    runTicks(*layer_, 60);
    EXPECT_EQ(record.age, age);
    EXPECT_EQ(record.flashSprite->getOpacity(), flash);
    EXPECT_EQ(record.debrisSprites[3]->getPosition(), shard);
    ASSERT_EQ(explosions->shockwaves().size(), 1u) << "nor does the wave expire";
    EXPECT_EQ(explosions->shockwaves().front().progress, progress);

    // Running again, the flash fades out within its second and the wave ends.
    game::BattleState = game::battleStateRunning;
    runTicks(*layer_, 130);
    EXPECT_FALSE(record.active);
    EXPECT_TRUE(explosions->shockwaves().empty());
}
