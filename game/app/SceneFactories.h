#pragma once
// The battle scene as the start-up wiring and the tests make it: the real
// GameScene, autoreleased, or null when it cannot be made. (The start-up and
// start-mode scenes are the menus' GameBeginsScene and GameDemoScene.)

namespace engine {
class Scene;
}

namespace game {

engine::Scene* createGameScene();

}  // namespace game
