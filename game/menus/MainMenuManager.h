#pragma once
// MainMenuManager is the menu scene: the screen of everything outside a
// battle. It holds one full-screen MainMenuWindow per MenuWindowId,
// cross-fades between them with showMenuWindow, draws the shared animated
// background (gas clouds and 150 stars) as the scene's backdrop, straight
// into the scene's target, which is the blur source of every window
// (BackgroundLayer), keeps the mouse
// cursor on top (MenuHUD), plays the ambience loop and runs the 1/120 s menu
// tick that advances menuClock and updates every window, shown or hidden.
//
// Windows come from the makers registered by id (MenuWindowMakers.h): the
// scene's init makes 5, 8 and 9 and, unless skipTitleWindows is set, 0, 3, 6
// and 7; createGalaxyWindows makes 1, 4 and, in waves mode, 10. An id whose
// maker is missing or fails keeps a null entry; showing it logs and changes
// nothing.
//
// A creator selects the post-process and fades in:
//     auto* menu = MainMenuManager::create(MenuWindowMainMenu);
//     menu->setShockwaveShader(false);
//     Director::instance()->replaceScene(TransitionFade::create(1.0f, menu));
//
// Ownership: the windows, the background layer and the HUD are children; the
// window map and the current/previous references do not retain; the star
// batch is retained (drawn by the background layer, not a child). currentMenuManager
// points at the scene from its construction to its destruction. Main thread
// only.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/gui/AAScene.h"

namespace engine {
class SpriteBatchNode;
}

namespace game {

class BackgroundLayer;
class MainMenuWindow;
class MenuHUD;
class MenuStarField;
class PerlinNoise;

class MainMenuManager : public AAScene {
public:
    // The tick interval of the menu scene and its windows.
    static constexpr float tickInterval = 1.0f / 120.0f;

    MainMenuManager();
    ~MainMenuManager() override;

    // The scene with its windows, showing `firstWindowId`; autoreleased, null
    // when it cannot be built.
    static MainMenuManager* create(int32_t firstWindowId);
    bool initWithWindow(int32_t firstWindowId);

    // Makes the ship designer (1), the galaxy map (4) and, in waves mode, the
    // waves window (10) from their makers, replacing the map entries (existing
    // windows are not removed).
    void createGalaxyWindows();
    // The same, one at a time: the index-th of the designer, the map and the
    // waves window (0 to galaxyWindowCount - 1), so that a loading screen can
    // give each a frame of its own.
    static constexpr std::size_t galaxyWindowCount = 3;
    void createGalaxyWindow(std::size_t index);
    // The values the index-th galaxy window's set-up draws from the game
    // stream, as createGalaxyWindow makes it (MenuWindowMakers.h).
    static int galaxyWindowGameDraws(std::size_t index);
    // Removes the window from the scene with clean-up and nulls its entry;
    // clears the current or previous reference when it is that window.
    void removeMenuWindow(int32_t windowId);
    // Places the stars for a background offset (the galaxy map and designer
    // pass their camera offset x 0.25 every frame); the first call creates
    // them.
    void scrollMenuStars(const engine::Point& offset);
    // The scheduled tick.
    void menuTick(float dt);
    // The backdrop into the scene's target, unless the target holds it as
    // it stands (BackgroundLayer::standsIn; the backdrop is all it holds).
    void renderScene() override;
    // The target holds only its clear when the backdrop drew nothing into
    // it: no clouds and stars (off, left out, or left to the current window
    // that draws them under its own picture, as the galaxy map at rest
    // does) and no window painting a backdrop of its own.
    bool targetHoldsOnlyItsClear() override;

    // The window held under the id, or null.
    MainMenuWindow* getWindow(int32_t windowId) const;
    MainMenuWindow* getCurrentWindow() const { return currentWindow_; }
    MainMenuWindow* getPreviousWindow() const { return previousWindow_; }
    const std::map<int32_t, MainMenuWindow*>& getWindows() const { return windows_; }
    BackgroundLayer* getBackgroundLayer() const { return backgroundLayer_; }
    MenuHUD* getMenuHud() const { return menuHud_; }
    MenuStarField* getStarField() const { return stars_.get(); }
    float getSceneClock() const { return sceneClock_; }

private:
    friend void showMenuWindow(MainMenuManager* scene, int32_t windowId, float seconds);

    // A window from the id's maker, parked, added and hidden; null when none.
    MainMenuWindow* makeWindow(int32_t windowId);
    void updateNoise();

    MainMenuWindow* currentWindow_ = nullptr;
    MainMenuWindow* previousWindow_ = nullptr;
    MenuHUD* menuHud_ = nullptr;
    float sceneClock_ = 0.0f;
    // The clouds' turning missed while the current window hid them.
    float hiddenCloudSeconds_ = 0.0f;
    BackgroundLayer* backgroundLayer_ = nullptr;
    std::unique_ptr<MenuStarField> stars_;
    std::unique_ptr<PerlinNoise> noise_;
    std::map<int32_t, MainMenuWindow*> windows_;
};

// Switches the scene's windows: the window of `windowId` fades in over
// `seconds` and becomes current; the current one becomes previous and fades
// out over 0.75 s. Logs "SHOW MENU: <id>"; an id without a window changes
// nothing, and so does showing the current window again.
void showMenuWindow(MainMenuManager* scene, int32_t windowId, float seconds);

// On (the default), a current window that covers the whole menu background
// (MainMenuWindow::coversMenuBackground), with the previous one hidden, has
// the scene leave the clouds and the stars out of the backdrop; the window
// still paints its own picture there, which the GUI blur reads. Off, they
// are drawn under it.
extern bool menuBackgroundLeftOutWhenCovered;

// The menu scene from its construction to its destruction, else null.
extern MainMenuManager* currentMenuManager;
// One-shot: the next menu scene is built without windows 0, 3, 6 and 7 (the
// way back from a battle to the galaxy); cleared by that scene's init.
extern bool skipTitleWindows;
// Menu scenes built in this process.
extern int32_t menuSceneCreationCount;

}  // namespace game
