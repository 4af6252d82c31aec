#pragma once
// MainMenu is menu window 0, the title screen: the game's title image under
// an animated shader effect and four buttons left of it: play (fleet
// creation, window 3), options (6), about (credits, 7) and quit. Play,
// options and about act on release; quit ends the program on any event of
// its button, already on the press. Every widget event is ignored while the
// window's input is disabled (its fade-out).
//
// The title effect ("title_effect_shader.fsh") gets the menu clock, the fast
// menu noise and the title's size every tick while shown; every 1 to 5 s
// (the first after 5 s) it starts a burst of 0.1 to 0.5 s.
//
// Developer keys, with "dev_cheats" on: 'T' replays the start-up scene, Space
// hides the main menu (leaving only the animated background). Main thread
// only.

#include <cstdint>

#include "game/menus/MainMenuWindow.h"

namespace engine {
class GLProgram;
class Sprite;
}  // namespace engine

namespace game {

class MainMenu : public MainMenuWindow {
public:
    static constexpr int playTag = 11;
    static constexpr int quitTag = 13;
    static constexpr int optionsTag = 187;
    static constexpr int aboutTag = 188;
    static constexpr int nodeTag = 80;

    static MainMenu* create();
    bool init() override;

    void widgetEvent(int widgetTag, int eventCode, engine::Node* sender) override;
    void onKeyUp(int gameKeyCode) override;
    void updateWindow(float dt) override;

    engine::Sprite* titleSprite = nullptr;
    engine::GLProgram* titleProgram = nullptr;
    // Seconds from one title effect to the next.
    float effectInterval = 5.0f;
    // menuClock of the last title effect's start.
    float lastEffectStart = 0.0f;
    // An effect seen due by more than this (less than the shortest
    // interval, longer than the longest frame) starts when seen.
    static constexpr float lateEffectSeconds = 0.5f;

private:
    void buildTitle();
    void buildButtons();
    void updateTitleEffect();
};

}  // namespace game
