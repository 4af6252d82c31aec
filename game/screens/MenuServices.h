#pragma once
// What the menus plug into the seams of the subsystems below them: the makers
// of their own windows (main menu, fleet creation, options, credits, battle
// loading, end of game), the scenes a battle leaves to (battleServices(): the
// main menu, the transition back to the galaxy, the restart and the end
// scene), and the menu clock that the window close and the crash report read. game/app calls it with the
// other service registrations on every start-up pass.

namespace engine {
class Scene;
}

namespace game {

void registerMenuServices();

// A new menu scene at the main menu with the plain post-process (autoreleased,
// null when it cannot be built); the caller fades into it.
engine::Scene* createMainMenuScene();

}  // namespace game
