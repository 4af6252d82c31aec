#pragma once
// The factories of the scenes the game can start with: the start-up scene,
// the start-mode selection scene and the battle scene (the battle scene is
// also what the transition and restart scenes build). Each returns an
// autoreleased scene, or null when it cannot be made.
//
// The battle scene is the real GameScene. Until the menus exist, the other
// two show a plain scene of their own colour (placeholderSceneColor), so a
// run can still tell which was chosen.

#include "engine/base/Types.h"

namespace engine {
class Scene;
}

namespace game {

enum class FirstSceneKind { GameBegins, GameDemo, Game };

engine::RgbaColor placeholderSceneColor(FirstSceneKind kind);

engine::Scene* createGameBeginsScene();
engine::Scene* createGameDemoScene();
engine::Scene* createGameScene();

}  // namespace game
