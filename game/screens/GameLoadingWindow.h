#pragma once
// GameLoadingWindow is menu window 8, the battle loading window: shown, it
// either starts loading the save slot GameState holds pending (that path
// always wins), or, once the window has existed for more than 1 s, prepares
// the battle (BattlePreparation.h: statistic, save, designs, mission) on the
// first update and fades into the transition scene that starts it. Each path
// runs once per window. The window has no back arrow and Escape does
// nothing. The galaxy map's deploy and the save/load panel's slot load show
// it (showBattleLoadingWindow).
//
// Main thread only.

#include "game/menus/MainMenuWindow.h"

namespace game {

class GameLoadingWindow : public MainMenuWindow {
public:
    static constexpr float fadeSeconds = 1.0f;
    // The battle path waits until the window has existed this long.
    static constexpr float battleDelay = 1.0f;

    static GameLoadingWindow* create();
    bool init() override;
    void updateWindow(float dt) override;

    bool gameSaved = false;
    bool slotLoadStarted = false;
};

// Shows the battle loading window of the running menu scene over 0.75 s
// (the save/load panel's SaveLoadPanelHost::showBattleLoadingWindow).
void showBattleLoadingWindow();

}  // namespace game
