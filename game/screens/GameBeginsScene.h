#pragma once
// GameBeginsScene is the first scene of a normal start: it clears the image
// caches, shows the maker's logo (fade in 1 s, hold 1.5 s, fade out 1 s while
// growing to 1.05 over 4 s) and at 4.5 s fades over 2 s into the menu scene
// at the main menu. After a restart asked for by the options it shows
// "LOADING..." and switches on its first tick, caches untouched. On an Intel
// graphics processor (the vendor string contains "intel" in any case) it
// shows why the game does not run there, counts down from 15 s and ends the
// program; the menu is never opened.
//
// The vendor string is given at creation (createGameBeginsScene reads the GL
// context's), so the refusal can be exercised on any machine. Main thread
// only.

#include <string>

#include "engine/scene/Scene.h"

namespace engine {
class LabelBMFont;
class Sprite;
}  // namespace engine

namespace game {

class GameBeginsScene : public engine::Scene {
public:
    static constexpr float tickInterval = 1.0f / 30.0f;
    // When the menu scene takes over on a normal start.
    static constexpr float menuAfterSeconds = 4.5f;
    static constexpr float menuFadeSeconds = 2.0f;
    // How long the refusal stays before the program ends.
    static constexpr float refusalSeconds = 15.0f;

    // Autoreleased; null when init fails. Takes (and clears) the game
    // state's restartedByOptions.
    static GameBeginsScene* create(const std::string& glVendor);
    bool initWithVendor(const std::string& glVendor);

    void tick(float dt);

    bool menuStarted = false;
    float clock = 0.0f;
    engine::LabelBMFont* countdownLabel = nullptr;
    bool restarted = false;
    bool unsupportedGraphics = false;
    // The logo on a normal start, else null.
    engine::Sprite* logoSprite = nullptr;

private:
    void startMenu();
};

// The start-up scene for the GL context's vendor (autoreleased, or null).
engine::Scene* createGameBeginsScene();

// Whether a GL vendor string names an Intel graphics processor.
bool isIntelVendor(const std::string& glVendor);

}  // namespace game
