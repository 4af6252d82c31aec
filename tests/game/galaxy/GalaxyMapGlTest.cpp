// The galaxy loading window and the galaxy map on the test display, with the
// game's own services, balance and pictures: a new profile through the
// stages into a living map, the return from a battle, the locked galaxy
// sizes, hundreds of map frames, the rank menu on the map, the campaign's
// end, and screenshots at 1920 x 1080 (galaxy_*.png in this build folder).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "MenuGlFixture.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Image.h"
#include "game/app/GameServices.h"
#include "game/catalogue/DifficultyBalance.h"
#include "game/catalogue/InitPartBalance.h"
#include "game/catalogue/PlayerRankNode.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyGeneration.h"
#include "game/galaxy/GalaxyLoadingWindow.h"
#include "game/galaxy/GalaxyViewWindow.h"
#include "game/galaxy/StarSystemData.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MenuClock.h"
#include "game/menus/MenuWindowId.h"
#include "game/menus/MenuWindowMakers.h"
#include "game/shell/GameModes.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "support/LogCapture.h"

using game::GalaxyLoadingWindow;
using game::GalaxyViewWindow;
using menus_test::MenuGlTest;

namespace {

// Runs the loading window and the map window through simulated frames and checks their fields, the
// shared game state and the pictures they draw. SetUp fills the test folder with the game's data,
// registers the services and windows, and resets the GameState singleton. A test then either
// starts the loading window and steps until the map shows, or calls openMap, which builds the
// profile and galaxy directly. Both paths keep the menu manager in scene_, which the window
// helpers dereference without a check, so it must be set first. TearDown removes the nodes before
// it releases the galaxy and profile they may still point to.
class GalaxyMapGlTest : public MenuGlTest {
protected:
    void SetUp() override {
        MenuGlTest::SetUp();
        // A skip in the base SetUp leaves just that function, so this one has to return by itself
        // before it touches the folder.
        if (IsSkipped()) {
            return;
        }
        // The data goes into the test folder before the balance loaders below are called.
        std::filesystem::copy(std::string(TESSARY_ASSETS_DIR) + "/BALANCE", folder_.path() + "/BALANCE",
                              std::filesystem::copy_options::recursive);
        for (const char* shapes : {"PART_SHAPES.json", "enemy_shapes.shp", "def_shapes.shp"}) {
            std::filesystem::copy_file(std::string(TESSARY_ASSETS_DIR) + "/" + shapes, folder_.path() + "/" + shapes);
        }
        game::loadDifficultyValues();
        game::initPartBalance();
        // Comes before the designer's maker is cleared, so nothing registered here can put that
        // maker back.
        game::registerGameServices();
        // The designer's window is tested on its own; the map runs without it.
        game::setMenuWindowMaker(game::MenuWindowShipDesigner, nullptr);
        useTitleWindows();
        game::registerGalaxyWindows();
        // GameState outlives a single test, so the fields that steer loading are set afresh
        // instead of being inherited from the test before.
        game::GameState& state = game::GameState::instance();
        state.playerNameToLoad = "Ada";
        state.selectedGalaxySize = 0;
        state.returningFromBattle = false;
        state.galaxyLoaded = false;
        game::setGameMode(game::gameModeConquest, nullptr);
    }
    // The order matters: nodes go first, then the pool is drained, and after that the galaxy and
    // profile are released. GoogleTest also calls this after a skipped SetUp, hence the null check
    // on root_; the profile may be null too, which delete accepts.
    void TearDown() override {
        if (root_ != nullptr) {
            root_->removeAllChildNodesAndCleanup();
        }
        drainPool();
        game::GameState& state = game::GameState::instance();
        state.setGalaxyObjects(nullptr);
        // The global is cleared when it points at the profile about to be deleted; otherwise it
        // would dangle into the next test.
        if (game::currentPlayer == state.profile) {
            game::currentPlayer = nullptr;
        }
        delete state.profile;
        state.profile = nullptr;
        state.galaxyLoaded = false;
        state.returningFromBattle = false;
        state.playerNameToLoad.clear();
        MenuGlTest::TearDown();
    }

    // Gives null both when the manager has no such window and when the window is of another type.
    GalaxyLoadingWindow* loadingWindow() const {
        return dynamic_cast<GalaxyLoadingWindow*>(scene_->getWindow(game::MenuWindowGalaxyLoading));
    }
    GalaxyViewWindow* mapWindow() const {
        return dynamic_cast<GalaxyViewWindow*>(scene_->getWindow(game::MenuWindowGalaxyMap));
    }
    bool mapShown() const {
        return scene_->getCurrentWindow() != nullptr && scene_->getCurrentWindow()->windowId == game::MenuWindowGalaxyMap;
    }

    // The loading window shown; frames until the map shows (or `limit` s).
    float runUntilMapShown(float limit, float frame = 1.0f / 30.0f) {
        // Sums simulated frame time, not wall time: 2.5 s at the default frame is 75 steps. It
        // also returns when the limit runs out, so a caller has to check mapShown() to tell the
        // two apart.
        float seconds = 0.0f;
        while (!mapShown() && seconds < limit) {
            step(frame);
            seconds += frame;
        }
        return seconds;
    }

    // A generated galaxy of the smallest size, loaded as the loading window
    // loads it, and the map shown on it for a second and a half.
    GalaxyViewWindow* openMap(float frame = 1.0f / 30.0f) {
        game::GameState& state = game::GameState::instance();
        auto* profile = new game::PlayerProfile("Ada", game::ColorScheme{});
        // The state holds the profile from here on, so TearDown frees it even when a later step
        // returns null.
        state.profile = profile;
        game::currentPlayer = profile;
        // 100 is the value the part stage ends on in the loading test, so this profile counts as
        // having its parts.
        profile->techTreeProgress = 100;
        if (!game::createGalaxy(15000, profile->seed, *profile)) {
            return nullptr;
        }
        // The systems are loaded before anything that lives among them, and the queens are loaded
        // before they are placed. The model is handed to the state, and TearDown lets go of it
        // through setGalaxyObjects(nullptr).
        auto* galaxy = new game::GalaxyData();
        galaxy->load(*profile);
        state.setGalaxyObjects(galaxy);
        galaxy->loadQueens(*profile);
        galaxy->placeQueens();
        galaxy->loadResourceShips(*profile);
        galaxy->loadDrones(*profile);
        state.galaxyLoaded = true;
        // A plain window first, as the loading window would be.
        scene_ = startMenuScene(game::MenuWindowGameEnd);
        if (scene_ == nullptr) {
            return nullptr;
        }
        // A window hidden at the scene's first instant would never finish its hide.
        run(0.5f, frame);
        scene_->createGalaxyWindows();
        game::showMenuWindow(scene_, game::MenuWindowGalaxyMap, 0.75f);
        run(1.5f, frame);
        // A map that exists but did not bind to the galaxy also comes back as null, so one
        // ASSERT_NE in the caller covers both failures.
        GalaxyViewWindow* map = mapWindow();
        return map != nullptr && map->bound() ? map : nullptr;
    }

    // Lit pixels of the map texture.
    static int litMapPixels(GalaxyViewWindow& map) {
        // The read-back image belongs to the caller; the unique_ptr frees it on both returns.
        std::unique_ptr<engine::Image> image(map.mapTexture->readBackImage(false));
        if (image == nullptr) {
            return 0;
        }
        int lit = 0;
        const unsigned char* data = image->getData();
        // Steps four bytes a pixel and counts those whose fourth byte is above 20. The i + 3 bound
        // keeps the read inside the buffer: with 8 bytes, i takes 0 and 4 and then stops.
        for (std::size_t i = 0; i + 3 < image->getDataLength(); i += 4) {
            lit += data[i + 3] > 20 ? 1 : 0;
        }
        return lit;
    }

    game::MainMenuManager* scene_ = nullptr;
};

// The loading window's runs, a suite of their own so that they run beside the map's.
class GalaxyLoadingGlTest : public GalaxyMapGlTest {};

TEST_F(GalaxyLoadingGlTest, ANewProfileRunsThroughTheStagesIntoALivingMap) {
    // The catalogue keeps its two part decor pictures for the process.
    skipLeakCheck_ = true;
    testing_support::LogCapture log;
    scene_ = startMenuScene(game::MenuWindowGalaxyLoading);
    ASSERT_NE(scene_, nullptr);
    GalaxyLoadingWindow* loading = loadingWindow();
    ASSERT_NE(loading, nullptr);

    // The part stage first: the label counts, the galaxy waits.
    bool sawPercentage = false;
    // The window creates the profile itself, so it is null at first. The 600 frames of 1/30 s
    // bound the wait at 20 s if the stage never ends.
    for (int i = 0; i < 600 && (game::GameState::instance().profile == nullptr ||
                                game::GameState::instance().profile->techTreeProgress < 100);
         ++i) {
        step(1.0f / 30.0f);
        const std::string text = loading->stageLabels[0]->getLabelText();
        // The flag sticks once set, because the label may show another text by the last frame.
        // rfind with position 0 tests for a prefix.
        sawPercentage = sawPercentage || text.rfind("GENERATING PARTS: ", 0) == 0;
        // A negative stamp means the stage has not started, so the galaxy stage must still be
        // waiting in each of these frames.
        EXPECT_LT(loading->stageTimes[1], 0.0f);
    }
    game::PlayerProfile* profile = game::GameState::instance().profile;
    ASSERT_NE(profile, nullptr);
    EXPECT_TRUE(sawPercentage);
    EXPECT_EQ(profile->techTreeProgress, 100);

    runUntilMapShown(20.0f);
    ASSERT_TRUE(mapShown());
    EXPECT_TRUE(profile->galaxyCreated);
    EXPECT_TRUE(log.contains("CREATING GALAXY WITH SEED"));
    // Galaxy and queens each at least 0.5 s after the stage before, the map
    // about 2 s after the last.
    EXPECT_GT(loading->stageTimes[1] - loading->stageTimes[0], 0.5f);
    EXPECT_GT(loading->stageTimes[2] - loading->stageTimes[1], 0.5f);
    EXPECT_NEAR(loading->windowClock - loading->stageTimes[2], 2.0f, 0.15f);

    // The map binds at its first showing and runs.
    run(1.0f);
    GalaxyViewWindow* map = mapWindow();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->bound());
    EXPECT_EQ(map->galaxy(), game::GameState::instance().galaxy);
    EXPECT_NE(map->flow.home(), nullptr);
    EXPECT_NE(map->flow.currentSystem, nullptr);
    EXPECT_FALSE(map->flow.mapObjects.empty());
    EXPECT_TRUE(map->panelsShown);
}

TEST_F(GalaxyLoadingGlTest, AReturnFromBattleShowsTheMapAfterTwoAndAHalfSecondsAndCreditsWaveResearchOnce) {
    // A galaxy already loaded, as a battle leaves it.
    game::GameState& state = game::GameState::instance();
    auto* profile = new game::PlayerProfile("Ada", game::ColorScheme{});
    state.profile = profile;
    game::currentPlayer = profile;
    profile->techTreeProgress = 100;
    auto* galaxy = new game::GalaxyData();
    state.setGalaxyObjects(galaxy);
    state.returningFromBattle = true;
    profile->pendingResearch = 30.0f;
    // Read before the window runs, so the credit can be measured as exactly the 30 pending points.
    const float research = profile->researchPoints;

    scene_ = startMenuScene(game::MenuWindowGalaxyLoading);
    const float seconds = runUntilMapShown(10.0f);
    EXPECT_TRUE(mapShown());
    EXPECT_NEAR(seconds, 2.5f, 0.1f);
    // No stage ran: the same model and profile are in use.
    EXPECT_EQ(state.galaxy, galaxy);
    EXPECT_EQ(state.profile, profile);
    // The first stage was never stamped, which shows that the window went round the stages.
    EXPECT_LT(loadingWindow()->stageTimes[0], 0.0f);
    EXPECT_FLOAT_EQ(profile->researchPoints, research + 30.0f);
    EXPECT_FLOAT_EQ(profile->pendingResearch, 0.0f);
    // A further second of frames would reveal a second credit.
    run(1.0f);
    EXPECT_FLOAT_EQ(profile->researchPoints, research + 30.0f);
}

TEST_F(GalaxyLoadingGlTest, AGalaxyThatFailedToLoadOpensAnEmptyMapWithAMessage) {
    game::GameState& state = game::GameState::instance();
    auto* profile = new game::PlayerProfile("Ada", game::ColorScheme{});
    state.profile = profile;
    // The model is handed over without load() being called, so the map window opens but does not
    // bind to it.
    state.setGalaxyObjects(new game::GalaxyData());
    state.returningFromBattle = true;
    testing_support::LogCapture log;
    scene_ = startMenuScene(game::MenuWindowGalaxyLoading);
    runUntilMapShown(10.0f);
    ASSERT_TRUE(mapShown());
    run(2.0f);
    GalaxyViewWindow* map = mapWindow();
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(map->bound());
    EXPECT_TRUE(log.contains("THE GALAXY COULD NOT BE SHOWN"));
    EXPECT_EQ(std::string(map->infoLabel->getLabelText()), "the galaxy could not be loaded!");
}

TEST_F(GalaxyLoadingGlTest, OnlyTheSmallestGalaxySizeCanBeChosen) {
    scene_ = startMenuScene(game::MenuWindowMainMenu);
    game::MainMenuWindow* owner = scene_->getCurrentWindow();
    ASSERT_NE(owner, nullptr);
    game::GalaxySizeSelector* selector = game::GalaxySizeSelector::create(owner);
    ASSERT_NE(selector, nullptr);
    owner->addChild(selector);
    selector->setPosition(engine::Point(100.0f, 100.0f));
    const engine::Point indicatorAt = selector->indicator->getPosition();
    game::GameState::instance().selectedGalaxySize = 0;
    for (const int marker : {1, 2}) {
        // Puts the mouse at a fraction of the frame's width: marker 1 at 2/4, marker 2 at 3/4. The
        // 100 is the selector's own x position.
        selector->mousePosition = engine::Point(100.0f + selector->frameWidth * static_cast<float>(marker + 1) / 4.0f, 120.0f);
        selector->onLeftMouseUp();
        run(0.6f);
        EXPECT_EQ(std::string(owner->infoLabel->getLabelText()), "galaxy size is locked!") << marker;
        EXPECT_EQ(selector->selected, 0);
        EXPECT_EQ(selector->indicator->getPosition(), indicatorAt);
        EXPECT_EQ(game::GameState::instance().selectedGalaxySize, 0);
        // Clears the text so that the next marker, and the check after the loop, cannot pass on a
        // message left from before.
        owner->showInfoMessage("", 0.1f, game::MainMenuWindow::infoSoundSilent);
    }
    // Disabled, or outside its frame, it does nothing.
    selector->disabled = true;
    // The mouse still rests on marker 2, so it is the disabled flag that has to stop the click.
    selector->onLeftMouseUp();
    EXPECT_EQ(std::string(owner->infoLabel->getLabelText()), "");
}

TEST_F(GalaxyMapGlTest, SixHundredFramesOfALoadedGalaxyRunCleanWithTurnsZoomAndTheRankMenu) {
    GalaxyViewWindow* map = openMap();
    ASSERT_NE(map, nullptr);
    game::PlayerProfile& profile = *map->player();
    const int turn = profile.turnCount;
    for (int frame = 0; frame < 600; ++frame) {
        // True at frames 10 and 310, which gives the two turns expected after the loop.
        if (frame % 300 == 10) {
            EXPECT_TRUE(map->endTurn());
        }
        // A notch every 40 frames, alternating: down at 0, 80, 160, up at 40, 120, 200.
        if (frame % 40 == 0) {
            frame % 80 == 0 ? map->onWheelDown(1) : map->onWheelUp(1);
        }
        step(1.0f / 60.0f);
        ASSERT_GE(map->camera.zoom, game::GalaxyCamera::minZoom);
        ASSERT_LE(map->camera.zoom, game::GalaxyCamera::maxZoom);
    }
    EXPECT_EQ(profile.turnCount, turn + 2);
    EXPECT_GT(litMapPixels(*map), 500);
    // The rank menu opens on the map.
    ASSERT_NE(map->rankNode, nullptr);
    map->rankNode->showUpgradeMenu();
    run(1.0f);
    EXPECT_TRUE(map->rankNode->isUpgradeMenuShown());
}

TEST_F(GalaxyMapGlTest, TheTurnCapAndAnEmptyStockInOneFrameGiveOneDefeat) {
    GalaxyViewWindow* map = openMap();
    ASSERT_NE(map, nullptr);
    testing_support::LogCapture log;
    game::PlayerProfile& profile = *map->player();
    // Either of these two lines alone loses the game; together they must still end it once.
    profile.homeSystemResources = 0.0f;
    profile.turnCount = profile.turnCap;
    run(2.0f);
    EXPECT_EQ(map->flow.gameEndState, 0);
    EXPECT_TRUE(profile.gameFailed);
    EXPECT_EQ(log.count("GAME LOST"), 1);
    ASSERT_NE(map->endTitle, nullptr);
    EXPECT_EQ(std::string(map->endTitle->getLabelText()), "defeat");
    // Winning afterwards builds nothing more.
    profile.homeSystemResources = static_cast<float>(profile.survivalResourceTarget) + 100.0f;
    profile.turnCount = 1;
    run(0.5f);
    EXPECT_EQ(map->flow.gameEndState, 0);
    EXPECT_FALSE(profile.gameComplete);
}

TEST_F(GalaxyMapGlTest, EndlessModeGoesOnWhileQueensLiveAndAVictoryCountsOnce) {
    GalaxyViewWindow* map = openMap();
    ASSERT_NE(map, nullptr);
    game::PlayerProfile& profile = *map->player();
    // Endless mode holds back the victory only while queens live, so without queens the next check
    // would prove nothing.
    ASSERT_FALSE(map->galaxy()->queens.empty());
    profile.endlessMode = true;
    profile.homeSystemResources = static_cast<float>(profile.survivalResourceTarget) + 10.0f;
    run(0.5f);
    EXPECT_EQ(map->flow.gameEndState, -1);

    // Nothing else changes: the stock is already past the target, so dropping endless mode is what
    // lets the victory through.
    profile.endlessMode = false;
    game::GameSettings& settings = game::GameSettings::instance();
    // Starts from a known value; the following 6 s of frames may raise it by one, from 2 to 3, and
    // no further.
    settings.gameCompleteCounter = 2;
    run(6.0f);
    EXPECT_EQ(map->flow.gameEndState, 1);
    EXPECT_TRUE(profile.gameComplete);
    EXPECT_EQ(settings.gameCompleteCounter, 3);
    EXPECT_NE(map->continueButton, nullptr);
    EXPECT_GE(map->endViewRadius, 4000.0f);
    // The title has faded in and shrunk to its size.
    ASSERT_NE(map->endTitle, nullptr);
    EXPECT_EQ(map->endTitle->getOpacity(), 255);
    EXPECT_FLOAT_EQ(map->endTitle->getScale(), 1.0f);
}

class GalaxyMapScreenshotTest : public GalaxyMapGlTest {
protected:
    // Set in the constructor because it runs before SetUp, so the size is already in place when
    // the base set-up starts.
    GalaxyMapScreenshotTest() {
        windowWidth = 1920;
        windowHeight = 1080;
    }
    // Draws a frame first so that the picture shows the state the test has just reached.
    void shoot(const std::string& name) {
        drawFrame();
        const std::string path = saveScreenshot(name);
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
    }
};

TEST_F(GalaxyMapScreenshotTest, Loading) {
    // The catalogue keeps its two part decor pictures for the process.
    skipLeakCheck_ = true;
    scene_ = startMenuScene(game::MenuWindowGalaxyLoading);
    ASSERT_NE(scene_, nullptr);
    run(1.6f, 0.1f);
    shoot("galaxy_loading");
}

TEST_F(GalaxyMapScreenshotTest, MapZoomedInAndOutAndVictory) {
    const float frame = 0.1f;
    GalaxyViewWindow* map = openMap(frame);
    ASSERT_NE(map, nullptr);
    shoot("galaxy_map");
    // Copied once, so the zoomed-in and the victory pictures aim at the same spot.
    const engine::Point fleet = map->player()->galaxyPosition;
    map->camera.zoom = 0.6f;
    map->zoomAtPoint(0.3f, fleet.x, fleet.y);
    run(0.6f, frame);
    shoot("galaxy_map_zoomed_in");
    map->camera.zoom = 0.03f;
    map->zoomAtPoint(0.3f, 0.0f, 0.0f);
    run(0.6f, frame);
    shoot("galaxy_map_zoomed_out");
    map->camera.zoom = 0.1f;
    map->zoomAtPoint(0.3f, fleet.x, fleet.y);
    game::PlayerProfile& profile = *map->player();
    // Ten above the target, because a stock exactly equal to it does not win.
    profile.homeSystemResources = static_cast<float>(profile.survivalResourceTarget) + 10.0f;
    run(7.0f, frame);
    EXPECT_EQ(map->flow.gameEndState, 1);
    shoot("galaxy_victory");
}

TEST_F(GalaxyMapScreenshotTest, Defeat) {
    const float frame = 0.1f;
    GalaxyViewWindow* map = openMap(frame);
    ASSERT_NE(map, nullptr);
    // An empty stock is enough for defeat, whatever the turn count.
    map->player()->homeSystemResources = 0.0f;
    run(7.0f, frame);
    EXPECT_EQ(map->flow.gameEndState, 0);
    shoot("galaxy_defeat");
}

}  // namespace
