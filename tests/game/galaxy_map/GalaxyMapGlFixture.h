#pragma once
// The frame of the galaxy map's display tests: the menu test frame with the
// build's balance and shape files, the game's services and the galaxy
// windows registered, and openMap, which generates the smallest galaxy,
// loads it as the loading window would and shows the map on it (for a
// profile that has seen the galaxy slides, unless slidesSeen is cleared).

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "MenuGlFixture.h"
#include "engine/render/Image.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "game/app/GameServices.h"
#include "game/catalogue/InitPartBalance.h"
#include "game/catalogue/PlayerRankNode.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyGeneration.h"
#include "game/galaxy/StarSystemData.h"
#include "game/galaxy_map/GalaxyLoadingWindow.h"
#include "game/galaxy_map/GalaxyViewWindow.h"
#include "game/gui/MenuClock.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MenuWindowId.h"
#include "game/menus/MenuWindowMakers.h"
#include "game/screens/WavesFleetAndBattleView.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/GameModes.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "support/LogCapture.h"

namespace galaxy_test {

using game::GalaxyLoadingWindow;
using game::GalaxyViewWindow;
using menus_test::MenuGlTest;

class GalaxyMapGlTest : public MenuGlTest {
protected:
    void SetUp() override {
        MenuGlTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        std::filesystem::copy(std::string(TESSARY_ASSETS_DIR) + "/BALANCE", folder_.path() + "/BALANCE",
                              std::filesystem::copy_options::recursive);
        for (const char* shapes : {"PART_SHAPES.json", "enemy_shapes.shp", "def_shapes.shp"}) {
            std::filesystem::copy_file(std::string(TESSARY_ASSETS_DIR) + "/" + shapes, folder_.path() + "/" + shapes);
        }
        game::loadDifficultyValues();
        game::initPartBalance();
        game::registerGameServices();
        // The designer's window is tested on its own; the map runs without it
        // unless the fixture keeps it.
        if (!designerWindow) {
            game::setMenuWindowMaker(game::MenuWindowShipDesigner, nullptr);
        }
        useTitleWindows();
        game::registerGalaxyWindows();
        game::GameState& state = game::GameState::instance();
        state.playerNameToLoad = "Ada";
        state.selectedGalaxySize = 0;
        state.returningFromBattle = false;
        state.galaxyLoaded = false;
        game::setGameMode(game::gameModeConquest, nullptr);
    }
    void TearDown() override {
        game::setGameMode(game::gameModeConquest, nullptr);
        leaveGame();
        game::GameState& state = game::GameState::instance();
        state.galaxyLoaded = false;
        state.returningFromBattle = false;
        state.playerNameToLoad.clear();
        MenuGlTest::TearDown();
    }

    // The scene, the galaxy and the profile in use let go of.
    void leaveGame() {
        if (root_ != nullptr) {
            root_->removeAllChildNodesAndCleanup();
        }
        drainPool();
        scene_ = nullptr;
        game::GameState& state = game::GameState::instance();
        state.setGalaxyObjects(nullptr);
        if (game::currentPlayer == state.profile) {
            game::currentPlayer = nullptr;
        }
        delete state.profile;
        state.profile = nullptr;
    }

    // Set before SetUp: the menu scene makes the game's designer window.
    bool designerWindow = false;

    GalaxyLoadingWindow* loadingWindow() const {
        return dynamic_cast<GalaxyLoadingWindow*>(scene_->getWindow(game::MenuWindowGalaxyLoading));
    }
    // A menu scene showing the loading window; null when either cannot be made.
    GalaxyLoadingWindow* startLoading() {
        scene_ = startMenuScene(game::MenuWindowGalaxyLoading);
        return scene_ != nullptr ? loadingWindow() : nullptr;
    }
    GalaxyViewWindow* mapWindow() const {
        return dynamic_cast<GalaxyViewWindow*>(scene_->getWindow(game::MenuWindowGalaxyMap));
    }
    bool mapShown() const {
        return scene_->getCurrentWindow() != nullptr && scene_->getCurrentWindow()->windowId == game::MenuWindowGalaxyMap;
    }

    // The loading window shown; frames until the map shows (or `limit` s).
    float runUntilMapShown(float limit, float frame = 1.0f / 30.0f) {
        float seconds = 0.0f;
        while (!mapShown() && seconds < limit) {
            step(frame);
            seconds += frame;
        }
        return seconds;
    }

    // A new profile "Ada" in use, its catalogue counted as made.
    static game::PlayerProfile& newProfile() {
        game::GameState& state = game::GameState::instance();
        auto* profile = new game::PlayerProfile("Ada", game::ColorScheme{});
        state.profile = profile;
        game::currentPlayer = profile;
        profile->techTreeProgress = 100;
        return *profile;
    }
    // The profile's galaxy of the smallest size generated and loaded as the
    // loading window loads it (systems only; the map loads the rest); null
    // when it cannot be made.
    static game::GalaxyData* generatedGalaxy(game::PlayerProfile& profile) {
        if (!game::createGalaxy(15000, profile.seed, profile)) {
            return nullptr;
        }
        auto* galaxy = new game::GalaxyData();
        galaxy->load(profile);
        game::GameState::instance().setGalaxyObjects(galaxy);
        return galaxy;
    }
    // The menu scene on a plain window, as after the loading window, with
    // the galaxy windows made; false when the scene cannot be made.
    bool startGalaxyScene(float frame) {
        game::GameState::instance().galaxyLoaded = true;
        scene_ = startMenuScene(game::MenuWindowGameEnd);
        if (scene_ == nullptr) {
            return false;
        }
        // A window hidden at the scene's first instant would never finish its hide.
        run(0.5f, frame);
        scene_->createGalaxyWindows();
        return true;
    }

    // A generated galaxy of the smallest size, loaded as the loading window
    // loads it, and the map shown on it for a second and a half.
    // `prepare` runs on the loaded profile and galaxy before the map is shown.
    GalaxyViewWindow* openMap(float frame = 1.0f / 30.0f,
                              const std::function<void(game::PlayerProfile&, game::GalaxyData&)>& prepare = {}) {
        game::PlayerProfile& profile = newProfile();
        // A returning player: the galaxy slides and the tutorial objectives
        // are behind them, so no slide show or tip covers the map.
        profile.helpSlidesShown[game::HelpSlidesGalaxy] = true;
        profile.tutorialFlags.fill(true);
        game::GalaxyData* galaxy = generatedGalaxy(profile);
        if (galaxy == nullptr) {
            return nullptr;
        }
        galaxy->loadQueens(profile);
        galaxy->placeQueens();
        galaxy->loadResourceShips(profile);
        galaxy->loadDrones(profile);
        // The galaxy slides open over a first visit unless they were seen.
        profile.helpSlidesShown[game::HelpSlidesGalaxy] = slidesSeen;
        if (prepare) {
            prepare(profile, *galaxy);
        }
        if (!startGalaxyScene(frame)) {
            return nullptr;
        }
        game::showMenuWindow(scene_, game::MenuWindowGalaxyMap, 0.75f);
        run(1.5f, frame);
        GalaxyViewWindow* map = mapWindow();
        return map != nullptr && map->bound() ? map : nullptr;
    }

    // A waves profile on a generated galaxy with the waves window (window
    // 10) shown for two seconds, its slide show seen; `prepare` runs on the
    // profile before the window shows.
    game::WavesFleetAndBattleView* openWaves(const std::function<void(game::PlayerProfile&)>& prepare = {},
                                             float frame = 0.1f) {
        game::registerWavesWindow();
        game::PlayerProfile& profile = newProfile();
        game::setGameMode(game::gameModeWaves, &profile);
        if (generatedGalaxy(profile) == nullptr) {
            return nullptr;
        }
        // The slide show is tested on its own; it would hold the panels out.
        profile.helpSlidesShown[game::HelpSlidesWaves] = true;
        if (prepare) {
            prepare(profile);
        }
        if (!startGalaxyScene(frame)) {
            return nullptr;
        }
        auto* view = dynamic_cast<game::WavesFleetAndBattleView*>(scene_->getWindow(game::MenuWindowWavesMode));
        if (view == nullptr) {
            return nullptr;
        }
        // As the loading window's final preparation does.
        loadingWindow()->prepareDesigner();
        game::showMenuWindow(scene_, game::MenuWindowWavesMode, 0.75f);
        run(2.0f, frame);
        return view;
    }

    // Lit pixels of the map texture.
    static int litMapPixels(GalaxyViewWindow& map) {
        std::unique_ptr<engine::Image> image(map.mapPicture()->readBackImage(false));
        if (image == nullptr) {
            return 0;
        }
        int lit = 0;
        const unsigned char* data = image->getData();
        for (std::size_t i = 0; i + 3 < image->getDataLength(); i += 4) {
            lit += data[i + 3] > 20 ? 1 : 0;
        }
        return lit;
    }

    game::MainMenuManager* scene_ = nullptr;
    // Whether the profile of openMap has seen the galaxy slides already.
    bool slidesSeen = true;
};

class GalaxyMapScreenshotTest : public GalaxyMapGlTest {
protected:
    GalaxyMapScreenshotTest() {
        windowWidth = 1920;
        windowHeight = 1080;
    }
    void shoot(const std::string& name) {
        drawFrame();
        const std::string path = saveScreenshot(name);
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
    }
};

}  // namespace galaxy_test
