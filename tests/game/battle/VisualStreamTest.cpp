// What only shows or sounds never changes the battle: particles, sounds and
// the other looks draw from the visual stream, so a seeded battle hashes the
// same tick by tick whether they run or not (a window or none, sound or
// silence).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/render/ParticleSystem.h"
#include "game/battle/BattleServices.h"
#include "game/battle/GameLayer.h"
#include "game/shell/AudioManager.h"
#include "support/SetupBattle.h"

namespace {

constexpr float battleSeconds = 20.0f;

// A busy emitter: every particle it makes draws a dozen random values.
engine::RefPtr<engine::ParticleSystem> busyEmitter() {
    engine::RefPtr<engine::ParticleSystem> system(new engine::ParticleSystem());
    system->release();
    EXPECT_TRUE(system->initWithTotalParticles(400));
    system->setLife(0.5f);
    system->setLifeVar(0.25f);
    system->setEmissionRate(600.0f);
    system->setDuration(engine::ParticleSystem::durationInfinity);
    system->setAngleVar(180.0f);
    system->setSpeed(100.0f);
    system->setSpeedVar(50.0f);
    system->setStartSize(8.0f);
    system->setStartSizeVar(4.0f);
    return system;
}

struct BattleRun {
    std::vector<uint64_t> hashes;
    // The game generator moved while the looks ran: rules drew from it too.
    bool rulesDrew = false;
};

BattleRun runBattle(bool looks) {
    BattleRun run;
    battle_fixture::SetupBattle battle(2024u, 2);
    std::unique_ptr<game::AudioManager> audio;
    engine::RefPtr<engine::ParticleSystem> particles;
    if (looks) {
        audio = std::make_unique<game::AudioManager>(game::AudioManager::Output::Loopback);
        audio->farZoomFactor = 1.0f;
        particles = busyEmitter();
    }
    uint32_t firstState = 0;
    game::battleServices().tickObserver = [&](game::GameLayer& layer) {
        if (run.hashes.empty()) {
            firstState = engine::threadRandom().state();
        }
        if (looks) {
            particles->update(1.0f / 120.0f);
            audio->playSound(game::SoundId::PointDefence, game::AudioChannel::Turrets, false, false, nullptr, 10.0f,
                             10.0f);
            audio->frameTick(1.0f / 120.0f);
        }
        run.hashes.push_back(layer.stateHash());
    };
    battle.start();
    battle.runUntil(battleSeconds);
    game::battleServices().tickObserver = nullptr;
    run.rulesDrew = engine::threadRandom().state() != firstState;
    return run;
}

TEST(VisualStreamTest, ParticlesAndSoundsLeaveTheSeededBattleAsItIs) {
    const BattleRun quiet = runBattle(false);
    const BattleRun lively = runBattle(true);
    ASSERT_GT(quiet.hashes.size(), 120u * 15u);
    EXPECT_TRUE(lively.rulesDrew) << "the battle drew from the game's generator while the looks ran";
    EXPECT_EQ(quiet.hashes, lively.hashes);
}

}  // namespace
