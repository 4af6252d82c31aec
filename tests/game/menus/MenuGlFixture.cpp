/*
 * Prepares the settings, folders, search paths, menu clock and window makers that a menu test
 * reads, then starts and steps a menu scene inside it. SetUp builds on the base fixture and
 * TearDown takes the scene apart before handing back to it. In between, a test registers its
 * windows, starts a scene under the root node and advances it in fixed steps. Sounds played
 * meanwhile collect in a list that the test empties when it reads it.
 */
#include "MenuGlFixture.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GamePath.h"
#include "engine/platform/Headless.h"
#include "engine/scene/Director.h"
#include "game/gui/LineSprites.h"
#include "game/gui/MenuClock.h"
#include "game/menus/BackgroundLayer.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MenuWindowId.h"
#include "game/menus/MenuWindowMakers.h"
#include "game/screens/MenuServices.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"

namespace menus_test {

// Construction and init are separate, so a window whose init fails is released here and the caller
// gets null.
TestWindow* TestWindow::create() {
    auto* window = new TestWindow();
    if (!window->init()) {
        window->release();
        return nullptr;
    }
    return engine::autoreleased(window);
}

void TestWindow::widgetEvent(int widgetTag, int eventCode, engine::Node*) { events.emplace_back(widgetTag, eventCode); }

// The id is logged after the base update, so windows given the same log show the order in which
// their updates finished.
void TestWindow::updateWindow(float dt) {
    MainMenuWindow::updateWindow(dt);
    if (updateLog != nullptr) {
        updateLog->push_back(windowId);
    }
}

void MenuGlTest::SetUp() {
    GuiGlTest::SetUp();
    // A skipped test leaves here with no audio manager made, and TearDown still has to cope with
    // that.
    if (IsSkipped()) {
        return;
    }
    folder_.write("PLAYERS/conf.cfg", "{}");
    engine::setGameFolder(folder_.path());
    engine::setLogFolder(folder_.path());
    engine::setHeadless(true);
    game::GameSettings::setExitHandler([] { ADD_FAILURE() << "conf.cfg was not usable"; });
    game::GameSettings& settings = game::GameSettings::instance();
    settings.renderGuiBlur = true;
    settings.crtEffect = false;
    settings.bypassSceneShader = false;
    settings.devCheats = false;
    settings.resWidth = windowWidth;
    settings.resHeight = windowHeight;
    game::hudScale = -1.0f;
    game::GameState::instance().searchPath = folder_.path();
    engine::FileUtils::instance()->setSearchPaths({folder_.path() + "/", std::string(TESSARY_ASSETS_DIR) + "/"});
    game::menuClock = 0.0f;
    game::clearMenuWindowMakers();
    // No sound files here: the manager only records what is asked of it.
    engine::setLogMuted(true);
    audio_ = std::make_unique<game::AudioManager>(game::AudioManager::Output::Loopback, 48000);
    engine::setLogMuted(false);
    // The observer holds this fixture's pointer, so the manager must not outlive the fixture;
    // TearDown resets it.
    audio_->setPlayObserver([this](game::SoundId id, game::AudioChannel channel) {
        sounds_.emplace_back(static_cast<int>(id), static_cast<int>(channel));
    });
}

void MenuGlTest::TearDown() {
    // The nodes go before the pool is drained, so references dropped by their cleanup are gone
    // before the line textures are released.
    if (root_ != nullptr) {
        root_->removeAllChildNodesAndCleanup();
    }
    drainPool();
    game::releaseLineTextures();
    audio_.reset();
    game::clearMenuWindowMakers();
    game::skipTitleWindows = false;
    game::GameState::instance().restartRequested = false;
    game::GameState::instance().restartedByOptions = false;
    game::GameSettings::setExitHandler(nullptr);
    engine::setGameFolder("");
    engine::setLogFolder("");
    GuiGlTest::TearDown();
}

void MenuGlTest::registerTestWindows(const std::vector<int>& ids) {
    for (const int id : ids) {
        game::setMenuWindowMaker(id, [] { return TestWindow::create(); });
    }
}

void MenuGlTest::useTitleWindows() {
    game::registerMenuServices();
    registerTestWindows({3, 5, 8, 9});
    game::GameSettings::instance().availableResolutions = {{2560, 1440}, {1920, 1080}, {1600, 900}};
}

// Returns null if the scene can't be created. The cloud and shockwave switches are set before the
// first step runs.
game::MainMenuManager* MenuGlTest::startMenuScene(int firstWindow, bool clouds) {
    game::MainMenuManager* scene = game::MainMenuManager::create(firstWindow);
    if (scene != nullptr) {
        scene->getBackgroundLayer()->cloudsEnabled = clouds;
        scene->setShockwaveShader(false);
        root_->addChild(scene);
        step(0.0f);  // a new timer starts its clock at its first frame
    }
    return scene;
}

game::MainMenuManager* MenuGlTest::startBlurredMainMenu() {
    useTitleWindows();
    game::MainMenuManager* scene = startMenuScene(game::MenuWindowMainMenu, true);
    if (scene == nullptr) {
        ADD_FAILURE() << "the menu scene did not start";
        return nullptr;
    }
    run(1.0f, 0.1f);
    if (scene->getWindow(game::MenuWindowMainMenu)->getCaptureTexture() == nullptr) {
        ADD_FAILURE() << "the GUI blur is off";
        return nullptr;
    }
    director_->setFrameShown(true);
    return scene;
}

void MenuGlTest::run(float seconds, float frame) {
    // Adding a half rounds to the nearest whole step: 1.0 s at 0.1 s gives 10.5, cut to 10. The
    // frame length must not be zero.
    steps(static_cast<int>(seconds / frame + 0.5f), frame);
}

// Gives the ids in the order played, without their channels, and empties the record so the next
// call reports only later sounds.
std::vector<int> MenuGlTest::takeSounds() {
    std::vector<int> ids;
    for (const auto& [id, channel] : sounds_) {
        ids.push_back(id);
    }
    sounds_.clear();
    return ids;
}

}  // namespace menus_test
