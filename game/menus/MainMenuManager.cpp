/*
 * Builds the menu windows, the backdrop and the HUD, then drives them from one tick. windows_ is
 * the list everything works from: makeWindow fills it through its callers, showMenuWindow looks
 * windows up in it to swap the current and previous ones, and menuTick walks it. Each tick goes
 * from the clock to the noise and stars, then the cursor, the windows and last the backdrop, so
 * later steps see values of the same tick. renderScene can then skip the drawing when the target
 * still holds the backdrop.
 */
#include "game/menus/MainMenuManager.h"

#include "engine/base/Log.h"
#include "engine/platform/DesignSize.h"
#include "engine/platform/PerformanceCounter.h"
#include "engine/render/RenderTexture.h"
#include "game/graphics/PerlinNoise.h"
#include "game/gui/LineSprites.h"
#include "game/gui/MenuClock.h"
#include "game/gui/MouseCursor.h"
#include "game/menus/BackgroundLayer.h"
#include "game/menus/MainMenuWindow.h"
#include "game/menus/MenuHUD.h"
#include "game/menus/MenuStarField.h"
#include "game/menus/MenuWindowId.h"
#include "game/menus/MenuWindowMakers.h"
#include "game/shell/AudioManager.h"
#include "game/shell/GameModes.h"

namespace game {

using engine::logMessage;

MainMenuManager* currentMenuManager = nullptr;
bool skipTitleWindows = false;
bool menuBackgroundLeftOutWhenCovered = true;
int32_t menuSceneCreationCount = 0;

namespace {

// Keeps the cursor above the windows, which are added without a z-order of their own.
constexpr int menuHudZ = 100;
// The stars appear once the scene has run this long.
constexpr float starsAfterSeconds = 0.1f;
// The ambience loop starts only while sounds are audible at all.
constexpr float audibleVolumeScale = 0.01f;

// Parked out of the mouse's reach until shown.
engine::Point parkingPlace() {
    return {static_cast<float>(engine::designWidth) / 2.0f, 4.0f * static_cast<float>(engine::designHeight)};
}

}  // namespace

MainMenuManager::MainMenuManager() {
    // Set before any window is made, so code run by a window's maker already finds this scene
    // here.
    currentMenuManager = this;
    menuClock = 0.0f;
    ++menuSceneCreationCount;
    noise_ = std::make_unique<PerlinNoise>(engine::tickCount() / 1000u);
    stars_ = std::make_unique<MenuStarField>();
    setContentSize(engine::Size(static_cast<float>(engine::designWidth), static_cast<float>(engine::designHeight)));
}

MainMenuManager::~MainMenuManager() {
    // A newer scene may have taken the pointer while this one was still alive; then it must stay
    // as it is.
    if (currentMenuManager == this) {
        currentMenuManager = nullptr;
    }
    windows_.clear();
    menuClock = 0.0f;
}

MainMenuManager* MainMenuManager::create(int32_t firstWindowId) {
    auto* scene = new MainMenuManager();
    if (!scene->initWithWindow(firstWindowId)) {
        scene->release();
        return nullptr;
    }
    return engine::autoreleased(scene);
}

MainMenuWindow* MainMenuManager::makeWindow(int32_t windowId) {
    MainMenuWindow* window = makeMenuWindow(windowId);
    if (window == nullptr) {
        return nullptr;
    }
    // Assigned after the maker has returned, so set-up done inside the maker can't count on this
    // method having filled in the id or the scene. The caller stores the result in windows_; until
    // then getWindow doesn't find it.
    window->windowId = windowId;
    window->menuManager = this;
    window->setPosition(parkingPlace());
    addChild(window);
    window->hideNow();
    return window;
}

bool MainMenuManager::initWithWindow(int32_t firstWindowId) {
    if (!AAScene::init()) {
        return false;
    }
    // The windows bypass the target: it holds the backdrop alone, opaque.
    setShownByBlitWhenStill(true);
    loadLineTextures();
    logMessage("MAINMENU CREATION COUNTER: %d", menuSceneCreationCount);

    backgroundLayer_ = BackgroundLayer::create(this);
    // Fatal, because menuTick uses the background layer without a null test. A missing HUD is
    // tolerated: it is tested before each use.
    if (backgroundLayer_ == nullptr) {
        return false;
    }
    backgroundLayer_->setAnchorPoint(engine::Point(0.0f, 0.0f));
    backgroundLayer_->setPosition(engine::Point(0.0f, 0.0f));
    addChildWithZAndTag(backgroundLayer_, 0, MenuBackgroundTag);

    menuHud_ = MenuHUD::create();
    if (menuHud_ != nullptr) {
        addChildWithZ(menuHud_, menuHudZ);
    }

    // Every id gets an entry, null where no window is made.
    for (const int32_t id : {MenuWindowMainMenu, MenuWindowShipDesigner, MenuWindowGalaxyMap, MenuWindowWavesMode,
                             MenuWindowGalaxyLoading, MenuWindowFleetCreation, MenuWindowCredits, MenuWindowOptions,
                             MenuWindowBattleLoading, MenuWindowGameEnd}) {
        windows_[id] = nullptr;
    }
    // Made whatever skipTitleWindows says. With that switch set the title ids keep their null
    // entries, and showing one changes nothing.
    for (const int32_t id : {MenuWindowGalaxyLoading, MenuWindowBattleLoading, MenuWindowGameEnd}) {
        windows_[id] = makeWindow(id);
    }
    if (!skipTitleWindows) {
        for (const int32_t id : {MenuWindowMainMenu, MenuWindowFleetCreation, MenuWindowOptions, MenuWindowCredits}) {
            windows_[id] = makeWindow(id);
        }
    }

    // Comes after the windows are made, since it looks the id up in windows_. The designer, map
    // and waves window don't exist yet at this point, so passing one of their ids leaves the scene
    // without a current window.
    showMenuWindow(this, firstWindowId, MainMenuWindow::defaultTransitionSeconds);
    // Reached only when the steps above succeeded; a scene that fails earlier leaves the switch
    // set for the next attempt.
    skipTitleWindows = false;
    scheduleRepeating(&MainMenuManager::menuTick, tickInterval);

    AudioManager* audio = AudioManager::current();
    if (audio != nullptr && audio->zoomVolume > audibleVolumeScale) {
        // The manager logs "BG TRACK STARTED!" as it starts the loop.
        audio->playSound(SoundId::Ambience, AudioChannel::Ambience, true);
    } else {
        // Written when the loop isn't started as well, so this log line doesn't prove that the
        // ambience is playing.
        logMessage("BG TRACK STARTED!");
    }
    return true;
}

void MainMenuManager::createGalaxyWindows() {
    for (std::size_t i = 0; i < galaxyWindowCount; ++i) {
        createGalaxyWindow(i);
    }
}

// Overwrites the entry without looking at the old one. A window replaced this way stays a child
// but is no longer ticked, because menuTick walks the map; calling removeMenuWindow first avoids
// that. Index 2 outside waves mode stores null, and an index of 3 or more does nothing.
void MainMenuManager::createGalaxyWindow(std::size_t index) {
    switch (index) {
    case 0: windows_[MenuWindowShipDesigner] = makeWindow(MenuWindowShipDesigner); break;
    case 1: windows_[MenuWindowGalaxyMap] = makeWindow(MenuWindowGalaxyMap); break;
    case 2:
        windows_[MenuWindowWavesMode] = GameMode == gameModeWaves ? makeWindow(MenuWindowWavesMode) : nullptr;
        break;
    default: break;
    }
}

// Has to follow the same cases and the same GameMode test as createGalaxyWindow, or the count no
// longer matches the draws made there. No waves window means 0 draws.
int MainMenuManager::galaxyWindowGameDraws(std::size_t index) {
    switch (index) {
    case 0: return menuWindowSetUpGameDraws(MenuWindowShipDesigner);
    case 1: return menuWindowSetUpGameDraws(MenuWindowGalaxyMap);
    case 2: return GameMode == gameModeWaves ? menuWindowSetUpGameDraws(MenuWindowWavesMode) : 0;
    default: return 0;
    }
}

void MainMenuManager::removeMenuWindow(int32_t windowId) {
    const auto found = windows_.find(windowId);
    if (found == windows_.end() || found->second == nullptr) {
        return;
    }
    MainMenuWindow* window = found->second;
    // The entry and both references are cleared before the node is removed, because none of them
    // retains the window and the removal may free it. The entry itself stays, holding null.
    found->second = nullptr;
    if (currentWindow_ == window) {
        currentWindow_ = nullptr;
    }
    if (previousWindow_ == window) {
        previousWindow_ = nullptr;
    }
    removeChildNode(window, true);
}

// Null stands both for an unknown id and for a known id without a window.
MainMenuWindow* MainMenuManager::getWindow(int32_t windowId) const {
    const auto found = windows_.find(windowId);
    return found != windows_.end() ? found->second : nullptr;
}

void MainMenuManager::scrollMenuStars(const engine::Point& offset) { stars_->scroll(offset, menuClock); }

void MainMenuManager::updateNoise() {
    const double t = sceneClock_;
    // Adds 0.5 to centre the noise on one half: a sample of -0.2 becomes 0.3. The result isn't
    // clamped.
    auto n = [this](double x) { return static_cast<float>(noise_->noise(x, 0.0, 0.0) + 0.5); };
    menuFlickerValues.clear();
    // The offsets 10 and 5 read other stretches of the same noise, so those lights don't flicker
    // in step: at t = 1 the samples are taken at 12.2, 7.2, 2.2 and 2.2. The last two entries are
    // equal. The list is cleared first and so stays four long.
    menuFlickerValues.push_back(n(2.2 * t + 10.0));
    menuFlickerValues.push_back(n(2.2 * t + 5.0));
    menuFlickerValues.push_back(n(2.2 * t));
    menuFlickerValues.push_back(n(2.2 * t));
    menuNoiseFast = n(8.0 * t);
    menuNoiseSlow = n(0.8 * t);
}

void MainMenuManager::menuTick(float dt) {
    sceneClock_ += dt;
    // The scene keeps its own clock and copies it out each tick. If the destructor of an older
    // scene zeroes menuClock, the next tick here restores it.
    menuClock = sceneClock_;
    updateNoise();
    // Runs before the windows' updates, so an offset that a window passes to scrollMenuStars
    // during its update replaces this zero one before the backdrop is drawn.
    if (menuClock > starsAfterSeconds) {
        scrollMenuStars(engine::Point(0.0f, 0.0f));
    }
    if (menuHud_ != nullptr && menuHud_->getCursor() != nullptr) {
        menuHud_->getCursor()->setPosition(menuHud_->mousePosition);
    }
    // A copy: a window's update may remove windows or make new ones.
    const std::map<int32_t, MainMenuWindow*> windows = windows_;
    // The scene's target is made after the first windows' blur.
    engine::RenderTexture* blurSource = backgroundLayer_->blurSource();
    for (const auto& [id, window] : windows) {
        // The pointer from the copy is only compared, not used, until the live map confirms it: an
        // earlier window's update may have removed or replaced this one. Windows added during the
        // loop get their first update on the next tick.
        if (window != nullptr && getWindow(id) == window) {
            if (window->getCaptureTexture() != nullptr) {
                window->setBlurSource(blurSource);
            }
            window->updateWindow(dt);
        }
    }
    // The previous window has to be hidden too, since during a cross-fade the backdrop can still
    // show.
    const bool covered = menuBackgroundLeftOutWhenCovered && currentWindow_ != nullptr &&
                         currentWindow_->coversMenuBackground() &&
                         (previousWindow_ == nullptr || !previousWindow_->isVisible());
    // Covered, the backdrop is the windows' own pictures only (the GUI blur
    // still reads them), and the clouds turn on by the time they missed once
    // they show again.
    backgroundLayer_->cloudsAndStarsLeftOut = covered;
    if (covered) {
        // Gathers the time the clouds missed. After 3 s covered, the first open tick passes dt + 3
        // and the sum goes back to 0, so the clouds stand where they would have been.
        hiddenCloudSeconds_ += dt;
        backgroundLayer_->renderBackground(0.0f, nullptr, currentWindow_, previousWindow_);
        return;
    }
    backgroundLayer_->renderBackground(dt + hiddenCloudSeconds_, stars_->getBatch(), currentWindow_, previousWindow_);
    hiddenCloudSeconds_ = 0.0f;
}

void MainMenuManager::renderScene() {
    engine::RenderTexture* target = getSceneTarget();
    const bool alone = target != nullptr && targetHoldsOnly(backgroundLayer_);
    // Nothing is drawn when the target holds the backdrop alone and the layer accepts the picture
    // already there.
    if (alone && backgroundLayer_->standsIn(target)) {
        return;
    }
    AAScene::renderScene();
    if (backgroundLayer_ != nullptr && target != nullptr) {
        // Null is passed when the target held more than the backdrop, so that this target isn't
        // named to the layer as one holding its picture alone.
        backgroundLayer_->drawnInto(alone ? target : nullptr);
    }
}

// A wrong true would pass off a painted target as empty, so the conditions must be kept in step
// with what the backdrop draws. When other nodes share the target or menuBackdropCanvas is set,
// the answer is false.
bool MainMenuManager::targetHoldsOnlyItsClear() {
    const BackgroundLayer* backdrop = backgroundLayer_;
    if (backdrop == nullptr || menuBackdropCanvas || !targetHoldsOnly(backdrop)) {
        return false;
    }
    // As BackgroundLayer::drawBackdrop draws: the clouds and stars, then
    // whatever the two windows paint.
    const bool cloudsAndStars = backdrop->isVisible() && backdrop->cloudsEnabled && backdrop->getClouds() != nullptr &&
                                !backdrop->cloudsAndStarsLeftOut && !backdrop->leftCloudsAndStarsToWindow();
    if (cloudsAndStars) {
        return false;
    }
    for (const MainMenuWindow* window : {currentWindow_, previousWindow_}) {
        if (window != nullptr && window->isVisible() && window->paintsMenuBackground()) {
            return false;
        }
    }
    return true;
}

void showMenuWindow(MainMenuManager* scene, int32_t windowId, float seconds) {
    logMessage("SHOW MENU: %d", windowId);
    if (scene == nullptr) {
        return;
    }
    MainMenuWindow* window = scene->getWindow(windowId);
    if (window == nullptr || window == scene->currentWindow_) {
        return;
    }
    // Only one outgoing window is remembered. In a quick change from 0 to 6 to 7, window 6 becomes
    // the previous one; window 0 is still ticked through windows_ but no longer counts in the
    // covered test.
    scene->previousWindow_ = scene->currentWindow_;
    scene->currentWindow_ = window;

    // Brings the window back from the parking place above the screen, where makeWindow left it.
    window->setPosition(engine::Point(0.0f, 0.0f));
    window->transitionDuration = seconds;
    window->startFadeIn();
    window->showWindow();

    if (MainMenuWindow* previous = scene->previousWindow_) {
        previous->beginHide();
        previous->transitionDuration = MainMenuWindow::defaultTransitionSeconds;
        previous->startFadeOut();
    }
    // Sets the blur up at the first showing only; once the window has a capture texture, menuTick
    // hands it the current source each tick.
    if (scene->backgroundLayer_ != nullptr && window->getCaptureTexture() == nullptr) {
        window->initGuiBlur(scene->backgroundLayer_->blurSource());
    }
}

}  // namespace game
