#pragma once
// The start-mode selection scene of the developer switch "boot_to_selection":
// the keyboard picks how the game starts. "1" opens the menu scene at the
// main menu; "4" starts a test battle for the default player (conf.cfg
// "def_player"), refused with an on-screen notice while none is set. The
// chosen option grows, and half a second later the scene hands over. One
// choice per scene (startModeChosen, cleared when a new scene is built).
//
// The test battle lives above the menus: game/app registers how it is
// started (setTestBattleStarter). Main thread only.

#include <cstdint>
#include <functional>

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace engine {
class LabelBMFont;
}

namespace game {

// Set once a mode is chosen; cleared by the scene's construction.
extern bool startModeChosen;

// How mode 4 starts its battle. Empty: the choice is logged and nothing starts.
void setTestBattleStarter(std::function<void()> starter);

class GameDemoLayer : public engine::Layer {
public:
    static constexpr float tickInterval = 1.0f / 60.0f;
    // The chosen mode starts this long after the key.
    static constexpr float handOverSeconds = 0.5f;

    static GameDemoLayer* create();
    bool init() override;

    void onKeyDown(int gameKeyCode) override;
    void tick(float dt);

    int32_t chosenMode = -1;
    float choiceTime = 0.0f;
    float layerClock = 0.0f;
    engine::LabelBMFont* menuOptionLabel = nullptr;
    engine::LabelBMFont* battleOptionLabel = nullptr;

private:
    void choose(int32_t mode, engine::LabelBMFont* label);
    void startChosenMode();

    bool started_ = false;
};

class GameDemoScene : public engine::Scene {
public:
    GameDemoScene();
    static GameDemoScene* create();
    bool init() override;

    GameDemoLayer* getLayer() const { return layer_; }

private:
    GameDemoLayer* layer_ = nullptr;
};

// Autoreleased, or null.
engine::Scene* createGameDemoScene();

}  // namespace game
