/*
 * Makes the battle scene so callers need not include GameScene.h.
 */
#include "game/app/SceneFactories.h"

#include "game/battle/GameScene.h"

namespace game {

engine::Scene* createGameScene() { return GameScene::create(); }

}  // namespace game
