/*
 * Sets the process-wide engine and game state for a battle without a window, and makes and
 * releases battle layers on top of it. The constructor prepares that state, startLayer() puts a
 * new layer in place of any earlier one, and the destructor takes the layer down before it resets
 * the globals. The state is shared, so two of these objects alive at once would overwrite each
 * other's settings.
 */
#include "support/HeadlessBattle.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/GamePath.h"
#include "engine/platform/Headless.h"
#include "engine/scene/Director.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleServices.h"
#include "game/battle/BattleWorkers.h"
#include "game/battle/CollisionWorld.h"
#include "game/battle/GameLayer.h"
#include "game/shell/GameSettings.h"
#include "game/units/BattleUnitServices.h"

namespace battle_test {

HeadlessBattle::HeadlessBattle(uint32_t seed, std::function<void()> onUnusableSettings) {
    engine::AutoreleasePoolStack::purge();
    folder_.write("PLAYERS/conf.cfg", "{}");
    engine::setGameFolder(folder_.path());
    engine::setLogFolder(folder_.path());
    engine::setHeadless(true);
    game::GameSettings::setExitHandler(std::move(onUnusableSettings));
    engine::Director* director = engine::Director::instance();
    director->setWinSize(engine::Size(1280.0f, 720.0f));
    director->setDesignScale(1.0f, 1.0f, 1280.0f, 720.0f);
    game::battleSeeding = {true, seed};
}

HeadlessBattle::~HeadlessBattle() {
    endLayer();
    game::battleServices() = game::BattleServices{};
    game::battleSeeding = game::BattleSeeding{};
    game::setSynchronousWorkers(false);
    if (engine::Director* director = engine::Director::current()) {
        director->end();
        director->mainLoop();
    }
    game::GameSettings::setExitHandler(nullptr);
    engine::setGameFolder("");
    engine::setLogFolder("");
}

game::GameLayer* HeadlessBattle::startLayer(std::unique_ptr<game::CollisionWorld> world) {
    endLayer();
    game::batchBuildStep = game::batchBuildDone;
    game::registerBattleUnits();
    layer_ = game::GameLayer::create();
    if (layer_ == nullptr) {
        return nullptr;
    }
    // This reference is the one endLayer() gives back; it holds the layer when the autorelease
    // pool is emptied.
    layer_->retain();
    layer_->adoptCollisionWorld(std::move(world));
    return layer_;
}

void HeadlessBattle::endLayer() {
    if (layer_ != nullptr) {
        // The scheduler holds the layer while its tick is scheduled.
        layer_->cleanup();
        layer_->release();
        layer_ = nullptr;
    }
    // Runs even without a layer, because objects from a failed create() or from the test itself
    // may still wait in the pool.
    if (engine::AutoreleasePool* pool = engine::AutoreleasePoolStack::instance()->currentPool()) {
        pool->clear();
    }
}

}  // namespace battle_test
