#pragma once
// GameEndWindow is menu window 9, the end of a campaign on the galaxy map:
// a large "victory" or "defeat" over a panel of ten campaign statistics that
// count up together (3 s after the window is shown, over 5 s), and a "main
// menu" button that saves the galaxy (unless "debug_save_mode" is set) and
// returns through MainMenuManagerLoader. The galaxy map's "end game" button
// calls showResult on it and then shows it with a 2 s transition.
//
// The rows' clocks run only while the window is shown. Escape does nothing
// here and the back arrow is hidden. Once "main menu" has been released the
// scene's layers hear no more mouse input, so the save runs once.
//
// Main thread only.

#include <cstdint>
#include <map>
#include <vector>

#include "game/menus/MainMenuWindow.h"

namespace engine {
class LabelBMFont;
}

namespace game {

class GuiWindow;
class StatsNode;

class GameEndWindow : public MainMenuWindow {
public:
    static constexpr int mainMenuTag = 165;
    static constexpr int rowCount = 10;
    static constexpr float countDelay = 3.0f;
    static constexpr float countSeconds = 5.0f;

    static GameEndWindow* create();
    bool init() override;
    void widgetEvent(int widgetTag, int eventCode, engine::Node* sender) override;
    void updateWindow(float dt) override;
    void onKeyUp(int gameKeyCode) override;

    // 0 defeat, 1 victory (any other value keeps the label); fills the rows
    // from GameState's profile and restarts their counts.
    void showResult(int32_t result);

    int32_t outcome = 0;
    GuiWindow* panel = nullptr;
    engine::LabelBMFont* outcomeLabel = nullptr;
    std::vector<StatsNode*> statsNodes;
    std::map<int32_t, StatsNode*> statsNodeByIndex;
    // "main menu" was released: the save and the way out have run.
    bool leaving = false;
};

}  // namespace game
