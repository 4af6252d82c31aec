/*
 * Builds a seeded battle in a real window, drives it by fixed ticks and takes it down again. SetUp
 * prepares the profile and system that startBattle's scene is made from; startBattle holds a
 * reference to the scene until releaseScene gives it back. TearDown then resets the global state.
 */
#include "FixtureBattleGl.h"

#include "engine/base/AutoreleasePool.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleServices.h"
#include "game/battle/BattleWorkers.h"
#include "game/battle/GameLayer.h"
#include "game/battle/GameScene.h"
#include "game/gui/LineSprites.h"
#include "game/shell/AudioManager.h"
#include "game/app/SceneFactories.h"
#include "support/DesignFixture.h"
#include "support/SetupBattle.h"

namespace battle_gl_test {

// Defined here because the header only forward-declares DesignProfile, and the unique_ptr member
// needs the complete type.
FixtureBattleGlTest::FixtureBattleGlTest() = default;
FixtureBattleGlTest::~FixtureBattleGlTest() = default;

void FixtureBattleGlTest::SetUp() {
    // The size must be in place before the base SetUp runs.
    width = windowWidth;
    height = windowHeight;
    DirectorGlTest::SetUp();
    // A skip in the base SetUp only returns from that function, so it has to be tested here.
    // GoogleTest still runs TearDown, which therefore copes with a null scene and player.
    if (IsSkipped()) {
        return;
    }
    game::battleSeeding = {true, 1234u};
    player = std::make_unique<design_fixture::DesignProfile>();
    battle_fixture::saveFixtureFleet(*player);
    battle_fixture::registerSetupSystem(1, records);
}

void FixtureBattleGlTest::releaseScene() {
    // Clearing the pointer makes a second call harmless, so a test may release the scene itself
    // before TearDown does.
    if (scene_ != nullptr) {
        scene_->cleanup();
        scene_->release();
        scene_ = nullptr;
        engine::AutoreleasePoolStack::instance()->currentPool()->clear();
    }
}

void FixtureBattleGlTest::TearDown() {
    // Goes first, while the services and the profile still exist.
    releaseScene();
    game::battleServices() = game::BattleServices{};
    player.reset();
    game::AudioManager::destroyInstance();
    game::battleSeeding = game::BattleSeeding{};
    game::releaseLineTextures();
    DirectorGlTest::TearDown();
}

game::GameLayer* FixtureBattleGlTest::startBattle(float contentFrame) {
    auto* scene = dynamic_cast<game::GameScene*>(game::createGameScene());
    EXPECT_NE(scene, nullptr);
    if (scene == nullptr) {
        return nullptr;
    }
    scene_ = scene;
    scene_->retain();
    while (scene_->getGameLayer() == nullptr) {
        scene_->updateContentTimer(contentFrame);
    }
    game::GameLayer* layer = scene_->getGameLayer();
    for (int i = 0; i < 20 && layer->setupPending; ++i) {
        layer->battleTick(tickStep);
    }
    // 130 ticks of 1/120 s are about 1.08 seconds of battle.
    runTicks(*layer, 130);
    return layer;
}

void FixtureBattleGlTest::runTicks(game::GameLayer& layer, int count) {
    for (int i = 0; i < count; ++i) {
        layer.battleTick(tickStep);
    }
    game::waitForPhysics();
}

gui_test::Rgba8 FixtureBattleGlTest::colourAt(const std::vector<gui_test::Rgba8>& pixels, game::GameLayer* layer,
                                              engine::Point battlePoint) const {
    // Uses the layer's transform at the time of the call, so the layer must not move between
    // drawing the pixels and sampling them.
    const engine::Point p = engine::pointApplyAffineTransform(battlePoint, layer->localToWorldTransform());
    return at(pixels, static_cast<int>(p.x), static_cast<int>(p.y));
}

}  // namespace battle_gl_test
