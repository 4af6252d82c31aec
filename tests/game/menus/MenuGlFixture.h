#pragma once
// The frame of the menu display tests: the GUI test frame (GL context,
// director and view of the window size, assets on the search path, a running
// root, time by hand) plus a game folder of its own with a conf.cfg, the GUI
// blur on, an audio manager that only records what is played (loopback, no
// device), the menu clock back at 0 and no window makers registered.
// Tear-down removes every maker and scene again.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GuiGlFixture.h"
#include "game/menus/MainMenuWindow.h"
#include "game/shell/AudioManager.h"
#include "support/TempDir.h"

namespace game {
class MainMenuManager;
}

namespace menus_test {

// A plain window: the base frame only, with the widget events it receives.
class TestWindow : public game::MainMenuWindow {
public:
    static TestWindow* create();
    void widgetEvent(int widgetTag, int eventCode, engine::Node* sender) override;
    void updateWindow(float dt) override;

    std::vector<std::pair<int, int>> events;
    // Appended to on every update (the scene's update order).
    std::vector<int>* updateLog = nullptr;
};

class MenuGlTest : public gui_test::GuiGlTest {
protected:
    // A small design keeps the full-screen passes cheap; the screenshots set
    // their own size.
    MenuGlTest() {
        windowWidth = 640;
        windowHeight = 360;
    }
    void SetUp() override;
    void TearDown() override;

    // Registers TestWindow makers for the ids.
    static void registerTestWindows(const std::vector<int>& ids);
    // The menus' own windows (main menu, options, credits) from their makers,
    // test windows for 3, 5, 8 and 9, and three listed display modes.
    static void useTitleWindows();
    // A menu scene added under the root (so it runs), showing `firstWindow`;
    // its gas clouds (tested on their own, and the dearest pass) stay off
    // unless asked for.
    game::MainMenuManager* startMenuScene(int firstWindow, bool clouds = false);
    // The title windows' main menu over its clouds, a second in, with the
    // panels' blur on and frames shown; null (and a failure) otherwise.
    game::MainMenuManager* startBlurredMainMenu();
    // Frames of the scheduler, `seconds` long in all, each `frame` long (the
    // menu's 1/120 s tick runs once a frame with the frame's time).
    void run(float seconds, float frame = 1.0f / 60.0f);
    // The sounds played since the last call, by id.
    std::vector<int> takeSounds();

    testing_support::TempDir folder_;
    std::unique_ptr<game::AudioManager> audio_;
    std::vector<std::pair<int, int>> sounds_;  // (id, channel)
};

}  // namespace menus_test
