// The explosions of a battle on the fixture battle, in one battle and in
// order: what each type brings (flash, debris, sound, shockwave), the
// shockwave queue and the newest ten waves the post-process program gets,
// the round-robin pools, and the freeze of a pause.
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

// The fixture logs explosion sounds in `sounds` through an observer that captures `this`, so the
// observer must not outlive the fixture.
class ExplosionSystemGlTest : public hud_test::EffectsBattleGlTest {
protected:
    void TearDown() override {
        // With no current audio manager there is nothing to detach. Otherwise the observer goes
        // first, before the base class takes the battle down, or a later sound would call into a
        // destroyed fixture.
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
            // One location yields one array element, hence a query per index under a name such as
            // "shockwave_radiuses[3]". An element the program lacks leaves its 0.0f in place,
            // which the caller's comparison with 800 then catches.
            glGetUniformfv(program->getProgramHandle(), program->uniformLocation(element.c_str()),
                           &values[static_cast<std::size_t>(i)]);
        }
        return values;
    }

    std::vector<game::SoundId> sounds;
};

}  // namespace

// The blocks depend on each other: the wave queue and the pool cursors carry over from one to the
// next. No tick runs between the first spawn and the pause part, so no wave ages out and the
// counts add up exactly. An extra spawn or tick in between shifts the later numbers.
TEST_F(ExplosionSystemGlTest, TypesShockwavesPoolsAndThePause) {
    game::GameLayer* layer = startBattle();
    ASSERT_NE(layer, nullptr);
    startFighting(*layer);
    // Other channels are filtered out, so battle sounds such as weapon fire on them cannot disturb
    // the exact list compared below.
    game::AudioManager::instance()->setPlayObserver([this](game::SoundId id, game::AudioChannel channel) {
        if (channel == game::AudioChannel::Explosion) {
            sounds.push_back(id);
        }
    });
    ExplosionSystem* explosions = effectsOf(*layer)->explosions();
    ASSERT_NE(explosions, nullptr) << "made by the first tick";
    // The 15 ship records set the wrap-around tested further down: the sixteenth spawn in a row
    // lands on the record of the first.
    EXPECT_EQ(explosions->pool(game::EXPLOSION_SHIP).size(), 15u);
    EXPECT_EQ(explosions->pool(game::EXPLOSION_BULLET_HIT).size(), 15u);
    EXPECT_EQ(explosions->pool(game::EXPLOSION_BIG_BULLET_HIT).size(), 5u);
    EXPECT_EQ(explosions->pool(game::EXPLOSION_LARGE).size(), 1u);
    EXPECT_EQ(explosions->pool(game::EXPLOSION_DESTROYER).size(), 1u);
    for (const auto& record : explosions->pool(game::EXPLOSION_SHIP)) {
        EXPECT_EQ(record->debrisSprites.size(), 20u) << "ship deaths throw debris";
    }
    EXPECT_TRUE(explosions->pool(game::EXPLOSION_LARGE).front()->debrisSprites.empty());

    // A bullet's hit: particles only.
    explosions->spawnExplosion(game::EXPLOSION_BULLET_HIT, false, Point(100.0f, 100.0f));
    // The first spawn of a type takes the front record of its pool.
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
    // Three spawns log four sounds, so the list is not one entry per explosion. Comparing whole
    // vectors checks the order as well as the content.
    const std::vector<game::SoundId> expected = {game::SoundId::Explosion, game::SoundId::ImpactShot,
                                                 game::SoundId::DistantNuke, game::SoundId::Explosion};
    EXPECT_EQ(sounds, expected);
    // Queue order is spawn order: big bullet, ship, large, destroyer. The plain bullet hit added
    // nothing.
    ASSERT_EQ(explosions->shockwaves().size(), 4u);
    EXPECT_EQ(explosions->shockwaves()[2].radius, 3200.0f);
    EXPECT_EQ(explosions->shockwaves()[3].radius, 1600.0f);

    // 800 lasts a second, anything above 801 two.
    EXPECT_EQ(ExplosionSystem::shockwaveDuration(800.0f), 1.0f);
    EXPECT_EQ(ExplosionSystem::shockwaveDuration(801.0f), 1.0f);
    EXPECT_EQ(ExplosionSystem::shockwaveDuration(801.5f), 2.0f);
    EXPECT_EQ(explosions->shockwaves()[1].duration, 1.0f);
    // The destroyer's 1600 is above 801, so its wave lasts two seconds, while the ship's 800 at
    // index 1 lasts one.
    EXPECT_EQ(explosions->shockwaves()[3].duration, 2.0f);

    // Twenty-one within their lifetime: the oldest goes.
    for (int i = 0; i < 16; ++i) {
        // The x values 1000 to 1015 tell these waves apart later. With the 4 already queued they
        // make exactly 20, so nothing is dropped yet.
        explosions->spawnExplosion(game::EXPLOSION_SHIP, true, Point(1000.0f + static_cast<float>(i), 0.0f));
    }
    ASSERT_EQ(explosions->shockwaves().size(), 20u);
    EXPECT_EQ(explosions->shockwaves().front().position, Point(200.0f, 100.0f)) << "the big bullet's is the oldest";
    explosions->spawnExplosion(game::EXPLOSION_SHIP, true, Point(2000.0f, 0.0f));
    EXPECT_EQ(explosions->shockwaves().size(), 20u);
    EXPECT_EQ(explosions->shockwaves().front().position, Point(300.0f, 100.0f));

    // Of the twenty the program gets the newest ten (all 800, oldest first).
    engine::GLProgram* program = scene_->getSceneProgram();
    ASSERT_NE(program, nullptr);
    // A zero step hands the queue to the program without ageing any wave.
    explosions->update(0.0f);
    EXPECT_EQ(explosions->uploadedShockwaves(), game::AAScene::maxShockwaves);
    GLint count = 0;
    glGetUniformiv(program->getProgramHandle(), program->uniformLocation("SHOCKWAVE_COUNT"), &count);
    EXPECT_EQ(count, game::AAScene::maxShockwaves);
    for (float radius : uniformArray(program, "shockwave_radiuses", game::AAScene::maxShockwaves)) {
        EXPECT_EQ(radius, 800.0f) << "the large and the destroyer's waves are older";
    }
    const std::vector<float> xs = uniformArray(program, "shockwave_positions_x", game::AAScene::maxShockwaves);
    // The newest ten are the wave at 2000 and the nine at 1015 down to 1007, so oldest first the
    // array starts at 1007. The layer's transform is applied to the expected value because the
    // program holds screen coordinates.
    EXPECT_NEAR(xs.front(), layer->toWorldSpace(Point(1007.0f, 0.0f)).x, 0.01f) << "screen positions";

    // Sixteen more ship explosions: the sixteenth takes over the record the
    // first took, at its own point.
    const std::size_t first = explosions->cursor(game::EXPLOSION_SHIP);
    const auto& ships = explosions->pool(game::EXPLOSION_SHIP);
    for (int i = 0; i < 16; ++i) {
        explosions->spawnExplosion(game::EXPLOSION_SHIP, true, Point(3000.0f * static_cast<float>(i), 500.0f));
    }
    // Sixteen steps through 15 records end one past the start: (first + 16) % 15 equals (first +
    // 1) % 15.
    EXPECT_EQ(explosions->cursor(game::EXPLOSION_SHIP), (first + 1) % ships.size());
    const game::Explosion& restarted = *ships[first];
    // The last pass has i = 15, and 3000 * 15 = 45000.
    const Point last(45000.0f, 500.0f);
    EXPECT_EQ(restarted.position, last);
    EXPECT_EQ(restarted.age, 0.0f);
    ASSERT_NE(restarted.emitter, nullptr);
    // The emitter's position is local to a batch scaled by 3, so it holds 15000 for x, while the
    // flash and debris hold the point itself.
    EXPECT_EQ(restarted.emitter->getPosition(), last * (1.0f / 3.0f)) << "its batch's scale of 3 puts it at the point";
    EXPECT_EQ(restarted.flashSprite->getPosition(), last);
    for (const engine::Sprite* shard : restarted.debrisSprites) {
        EXPECT_EQ(shard->getPosition(), last);
        // Full opacity shows that the reused record's debris starts afresh.
        EXPECT_EQ(shard->getOpacity(), 255);
    }

    // A pause freezes the flash, the debris and the waves.
    runTicks(*layer, 30);
    ASSERT_TRUE(restarted.active);
    // These are copies, since `restarted` refers to the live record and would show any change on
    // both sides of the comparison.
    const float age = restarted.age;
    const uint8_t flash = restarted.flashSprite->getOpacity();
    const Point shard = restarted.debrisSprites[3]->getPosition();
    const std::size_t waves = explosions->shockwaves().size();
    const float progress = explosions->shockwaves().back().progress;
    EXPECT_GT(progress, 0.0f);
    game::BattleState = game::battleStateFrozen;
    runTicks(*layer, 60);
    EXPECT_EQ(restarted.age, age);
    EXPECT_EQ(restarted.flashSprite->getOpacity(), flash);
    EXPECT_EQ(restarted.debrisSprites[3]->getPosition(), shard);
    ASSERT_EQ(explosions->shockwaves().size(), waves) << "nor does a wave expire";
    EXPECT_EQ(explosions->shockwaves().back().progress, progress);

    // Running again, the flash fades within its second and the waves end.
    game::BattleState = game::battleStateRunning;
    // The sixteen later spawns pushed the 3200 and 1600 waves out of the queue, so what remains
    // are 800 waves of one second each.
    runTicks(*layer, 250);
    EXPECT_FALSE(restarted.active);
    EXPECT_TRUE(explosions->shockwaves().empty());
}
