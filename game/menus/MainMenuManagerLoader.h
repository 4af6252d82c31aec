#pragma once
// The short waiting scene on the way back to the main menu (from the galaxy
// map, the end-of-game window or the waves window): after 3 s it builds a new
// menu scene at the main menu and fades into it over 1 s, once. The caller
// replaces the running scene with it. Main thread only.

#include "engine/scene/Scene.h"

namespace game {

class MainMenuManagerLoader : public engine::Scene {
public:
    static constexpr float waitSeconds = 3.0f;
    static constexpr float fadeSeconds = 1.0f;

    static MainMenuManagerLoader* create();
    bool init() override;

    void tick(float dt);

    float elapsed = 0.0f;
    bool done = false;
};

}  // namespace game
