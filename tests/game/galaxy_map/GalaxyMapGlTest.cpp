// The galaxy loading window and the galaxy map on the test display, with the
// game's own services, balance and pictures: a new profile through the
// stages into a living map, the return from a battle, the locked galaxy
// sizes, hundreds of map frames, the rank menu on the map, the galaxy panels
// in their places, the campaign's end, and screenshots at 1920 x 1080
// (galaxy_*.png in this build folder).
#include "GalaxyMapGlFixture.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/platform/DesignSize.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/galaxy_panels/DroneUpgradePanel.h"
#include "game/galaxy_panels/FleetManagerPanel.h"
#include "game/galaxy_panels/GalaxyWeaponNode.h"
#include "game/galaxy_panels/ResourcePanel.h"
#include "game/galaxy_panels/StarSystemInfoPanel.h"
#include "game/gui/GuiButton.h"
#include "game/gui/ProgressBar.h"
#include "game/menus/GameTipsSystem.h"
#include "game/menus/TutorialSlideTable.h"
#include "game/screens/GalaxySizeSelector.h"
#include "game/shell/PlayerWaits.h"
#include "game/shell/ProfileFolders.h"
#include "game/shell/ProfileServices.h"

using namespace galaxy_test;

namespace {

// The loading window's runs, a suite of their own so that they run beside the map's.
class GalaxyLoadingGlTest : public GalaxyMapGlTest {
protected:
    ~GalaxyLoadingGlTest() override { GalaxyLoadingWindow::galaxyWindowsSpread = true; }
};

TEST_F(GalaxyLoadingGlTest, ANewProfileRunsThroughTheStagesIntoALivingMap) {
    // The catalogue keeps its two part decor pictures for the process.
    skipLeakCheck_ = true;
    testing_support::LogCapture log;
    GalaxyLoadingWindow* loading = startLoading();
    ASSERT_NE(loading, nullptr);

    // The progress bar under the stage names moves all along: never back,
    // never still for half a second, full when the map shows.
    ASSERT_NE(loading->progressBar, nullptr);
    float shown = loading->progressBar->displayedValue;
    float stillFor = 0.0f;
    float longestStill = 0.0f;
    // The work runs during the pauses, ahead of what the screen shows: the
    // parts at once, the queens before their stage shows, then the galaxy
    // windows one a frame (the screen drawn between them) and the final
    // preparation, before the hand-over.
    game::startPlayerWait(game::PlayerWait::FleetToMap);
    int frames = 0;
    int designerFrame = -1;
    int mapFrame = -1;
    bool queensAhead = false;
    bool preparedAhead = false;
    // The windows' largest pictures are read ahead: asked for as the work
    // starts (with the player), all loaded before the first window is made.
    std::vector<std::string> readAhead{GalaxyViewWindow::backgroundGradientPicture};
    for (const int32_t set : {game::SlideSetGalaxyMap, game::SlideSetShipDesigner}) {
        for (const game::TutorialSlideEntry& slide : game::tutorialSlideTable(set)) {
            readAhead.push_back(slide.image);
        }
    }
    const auto allReadAhead = [&readAhead] {
        engine::TextureCache* cache = engine::TextureCache::instance();
        return cache->asyncRefCount() == 0 &&
               std::all_of(readAhead.begin(), readAhead.end(), [cache](const std::string& picture) {
                   return cache->textureForKey(engine::FileUtils::instance()->fullPathForFilename(picture)) != nullptr;
               });
    };
    bool askedWithThePlayer = false;
    bool loadedBeforeTheWindows = false;
    const auto frame = [&] {
        if (!log.contains("LOADING STAGE DESIGNER WINDOW")) {
            loadedBeforeTheWindows = allReadAhead();
        }
        const bool playerBefore = log.contains("LOADING STAGE PLAYER");
        step(1.0f / 30.0f);
        ++frames;
        if (!playerBefore && log.contains("LOADING STAGE PLAYER")) {
            askedWithThePlayer = engine::TextureCache::instance()->asyncRefCount() > 0;
        }
        const float now = loading->progressBar->displayedValue;
        EXPECT_GE(now, shown);
        stillFor = now > shown + 1e-4f ? 0.0f : stillFor + 1.0f / 30.0f;
        longestStill = std::max(longestStill, stillFor);
        shown = now;
        if (designerFrame < 0 && log.contains("LOADING STAGE DESIGNER WINDOW")) {
            designerFrame = frames;
            EXPECT_TRUE(log.contains("LOADING STAGE QUEENS")) << "the windows follow the queens";
        }
        if (mapFrame < 0 && log.contains("LOADING STAGE GALAXY MAP WINDOW")) {
            EXPECT_NE(mapWindow(), nullptr);
            mapFrame = frames;
        }
        queensAhead = queensAhead || (log.contains("LOADING STAGE QUEENS") && loading->stageTimes[2] < 0.0f);
        preparedAhead = preparedAhead || (!loading->pending && loading->doneTime <= 0.0f);
    };

    // The part stage first, its first step while the window still comes
    // in: the label counts, the galaxy waits.
    bool sawPercentage = false;
    float firstPartClock = -1.0f;
    for (int i = 0; i < 600 && (game::GameState::instance().profile == nullptr ||
                                game::GameState::instance().profile->techTreeProgress < 100);
         ++i) {
        frame();
        const game::PlayerProfile* generating = game::GameState::instance().profile;
        if (firstPartClock < 0.0f && generating != nullptr && generating->techTreeProgress > 0) {
            firstPartClock = loading->windowClock;
        }
        const std::string text = loading->stageLabels[0]->getLabelText();
        sawPercentage = sawPercentage || text.rfind("GENERATING PARTS: ", 0) == 0;
        EXPECT_LT(loading->stageTimes[1], 0.0f);
    }
    game::PlayerProfile* profile = game::GameState::instance().profile;
    ASSERT_NE(profile, nullptr);
    EXPECT_TRUE(sawPercentage);
    EXPECT_EQ(profile->techTreeProgress, 100);
    EXPECT_GT(firstPartClock, 0.0f);
    EXPECT_LT(firstPartClock, 0.25f) << "the parts start as the window comes in";
    EXPECT_GT(loading->loadingProgress(), 0.3f);
    EXPECT_LT(loading->loadingProgress(), 0.5f);

    for (int i = 0; i < 600 && !mapShown(); ++i) {
        frame();
    }
    ASSERT_TRUE(mapShown());
    EXPECT_GT(shown, 0.95f);
    EXPECT_LT(longestStill, 0.5f);
    EXPECT_TRUE(profile->galaxyCreated);
    EXPECT_TRUE(log.contains("CREATING GALAXY WITH SEED"));
    // Galaxy and queens each at least 0.5 s after the stage before, the map
    // about 2 s after the last.
    EXPECT_GE(loading->stageTimes[1] - loading->stageTimes[0], 0.5f - 1e-4f);
    EXPECT_GE(loading->stageTimes[2] - loading->stageTimes[1], 0.5f - 1e-4f);
    EXPECT_NEAR(loading->windowClock - loading->stageTimes[2], 2.0f, 0.15f);
    EXPECT_GT(designerFrame, 0);
    EXPECT_GT(mapFrame, designerFrame) << "a frame each";
    EXPECT_TRUE(queensAhead);
    EXPECT_TRUE(preparedAhead);
    EXPECT_TRUE(askedWithThePlayer);
    EXPECT_TRUE(loadedBeforeTheWindows);
    // The final preparation forgot only the pictures saved in the players'
    // folder: the shipped ones read ahead stay decoded.
    EXPECT_TRUE(allReadAhead());
    EXPECT_FALSE(log.contains("TEXTURE COULD NOT BE LOADED"));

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

    // The wait's stages, each once and in order: the hand-over, the map's
    // first rows through its fade-in, the fade's end.
    run(4.0f);
    const std::vector<std::string> stages = {"FLEET TO MAP HANDED OVER", "FLEET TO MAP MAP VISIBLE",
                                             "FLEET TO MAP MAP SHOWN"};
    const auto lineOf = [&log](const std::string& stage) {
        const auto& lines = log.lines();
        const auto found = std::find_if(lines.begin(), lines.end(), [&stage](const std::string& line) {
            return line.find("WAIT DURATION " + stage + ":") != std::string::npos;
        });
        return found - lines.begin();
    };
    std::ptrdiff_t after = -1;
    for (const std::string& stage : stages) {
        EXPECT_EQ(log.count("WAIT DURATION " + stage + ":"), 1) << stage;
        EXPECT_GT(lineOf(stage), after) << stage;
        after = lineOf(stage);
    }
}

// The switch back: each piece of work runs only when the screen reaches its
// stage, at five frames a second as at thirty; the stages show with the same
// pauses between them.
TEST_F(GalaxyLoadingGlTest, WithTheWorkHeldToItsStageEachPieceRunsAsItsStageShows) {
    skipLeakCheck_ = true;
    struct Switch {
        Switch() { GalaxyLoadingWindow::workRunsDuringPauses = false; }
        ~Switch() { GalaxyLoadingWindow::workRunsDuringPauses = true; }
    } heldToStages;
    testing_support::LogCapture log;
    GalaxyLoadingWindow* loading = startLoading();
    ASSERT_NE(loading, nullptr);
    const float frame = 0.2f;
    bool queensAhead = false;
    bool preparedAhead = false;
    for (int i = 0; i < 300 && !mapShown(); ++i) {
        step(frame);
        if (loading->windowClock <= GalaxyLoadingWindow::startDelay) {
            EXPECT_EQ(mapWindow(), nullptr) << "no work before the first stage";
        }
        queensAhead = queensAhead || (log.contains("LOADING STAGE QUEENS") && loading->stageTimes[2] < 0.0f);
        preparedAhead = preparedAhead || (!loading->pending && loading->doneTime <= 0.0f);
    }
    ASSERT_TRUE(mapShown());
    EXPECT_FALSE(queensAhead);
    EXPECT_FALSE(preparedAhead);
    EXPECT_GT(loading->stageTimes[1] - loading->stageTimes[0], 0.5f);
    EXPECT_GT(loading->stageTimes[2] - loading->stageTimes[1], 0.5f);
    EXPECT_NEAR(loading->doneTime - loading->stageTimes[2], 0.5f + frame, frame + 1e-3f);
    EXPECT_NEAR(loading->windowClock - loading->doneTime, 1.5f + frame, frame + 1e-3f);
}

// At five frames a second the galaxy windows, a frame each, still fit the
// pauses after the queens: the stages keep their times (to a frame), as at
// thirty. A long frame while the queens are due or after them (a window made
// on a slow machine) does not push the queens' time or the final
// preparation on: each counts from when it was due.
TEST_F(GalaxyLoadingGlTest, AtFiveFramesASecondAndAfterALongFrameTheStagesKeepTheirTimes) {
    skipLeakCheck_ = true;
    testing_support::LogCapture log;
    GalaxyLoadingWindow* loading = startLoading();
    ASSERT_NE(loading, nullptr);
    const float frame = 0.2f;
    int frames = 0;
    int designerFrame = -1;
    int mapFrame = -1;
    bool longFrame = false;
    bool longFrameWhileDue = false;
    for (int i = 0; i < 300 && !mapShown(); ++i) {
        const bool galaxyShown = loading->stageTimes[1] > 0.0f;
        const bool queensShown = loading->stageTimes[2] > 0.0f;
        if (galaxyShown && !queensShown && !longFrameWhileDue) {
            step(1.5f);
            longFrameWhileDue = true;
        } else {
            step(queensShown && !longFrame ? 2.0f : frame);
        }
        longFrame = longFrame || queensShown;
        ++frames;
        if (designerFrame < 0 && log.contains("LOADING STAGE DESIGNER WINDOW")) {
            designerFrame = frames;
        }
        if (mapFrame < 0 && log.contains("LOADING STAGE GALAXY MAP WINDOW")) {
            mapFrame = frames;
        }
    }
    ASSERT_TRUE(mapShown());
    EXPECT_GT(designerFrame, 0);
    EXPECT_GT(mapFrame, designerFrame);
    EXPECT_GE(loading->stageTimes[1] - loading->stageTimes[0], 0.5f - 1e-4f);
    EXPECT_TRUE(longFrameWhileDue);
    EXPECT_NEAR(loading->stageTimes[2] - loading->stageTimes[1], 0.5f, 1e-3f);
    EXPECT_TRUE(longFrame);
    EXPECT_NEAR(loading->doneTime - loading->stageTimes[2], 0.5f, frame + 1e-3f);
    EXPECT_GT(loading->windowClock - loading->doneTime, 1.5f);
}

// A galaxy window's set-up draws from the game stream. Made one a frame after
// the queens or all in one frame before the player, at sixty, thirty or five
// frames a second, the work started on the first frame or after the fade-in,
// the stream comes out the same: the window draws the same values, the part
// generation between gets the same ones, and the galaxy stage's reseeding is
// not hidden behind (the stream stands in the same place after the
// hand-over). The scene is new, so its stars draw from the stream on its
// first frame past 0.1 s, inside the first frame at five frames a second
// and after a few at sixty: the work started at once still comes after them.
TEST_F(GalaxyLoadingGlTest, SpreadOrInOneFrameAtAnyFrameRateTheWindowsLeaveTheGameStreamAsItWas) {
    constexpr int windowDraws = 5;
    struct Take {
        std::vector<int> windowValues;
        std::vector<int> partValues;
        float firstPartClock = -1.0f;
        uint32_t afterHandOver = 0;
        bool windowAfterQueens = false;
    };
    Take take;
    game::setMenuWindowMaker(
        game::MenuWindowShipDesigner,
        [&take]() -> game::MainMenuWindow* {
            take.windowAfterQueens = game::GameState::instance().galaxy != nullptr;
            for (int i = 0; i < windowDraws; ++i) {
                take.windowValues.push_back(engine::gameRand());
            }
            return menus_test::TestWindow::create();
        },
        windowDraws);
    // A catalogue in four steps, each drawing from the stream as the parts do.
    game::profileServices().generatePartStage = [&take](game::TechTree&, game::PlayerProfile& profile, int32_t,
                                                        float clock) {
        if (take.partValues.empty()) {
            take.firstPartClock = clock;
        }
        take.partValues.push_back(engine::gameRand());
        profile.techTreeProgress = std::min(profile.techTreeProgress + 25, 100);
        return true;
    };
    const auto load = [&](bool spread, float frame, bool atOnce = true) {
        GalaxyLoadingWindow::galaxyWindowsSpread = spread;
        GalaxyLoadingWindow::workStartsAtOnce = atOnce;
        take = Take{};
        engine::gameSrand(4321);
        EXPECT_NE(startLoading(), nullptr);
        runUntilMapShown(20.0f, frame);
        EXPECT_TRUE(mapShown());
        take.afterHandOver = engine::threadRandom().state();
        leaveGame();
        std::filesystem::remove_all(game::profileFolderPath("Ada"));
        GalaxyLoadingWindow::workStartsAtOnce = true;
        return take;
    };
    const Take inOneFrame = load(false, 1.0f / 30.0f, false);
    EXPECT_FALSE(inOneFrame.windowAfterQueens);
    EXPECT_GT(inOneFrame.firstPartClock, 0.75f);
    ASSERT_EQ(inOneFrame.windowValues.size(), static_cast<std::size_t>(windowDraws));
    ASSERT_EQ(inOneFrame.partValues.size(), 4u);
    struct Run {
        bool spread;
        float frame;
        bool atOnce;
    };
    for (const Run& run : {Run{true, 1.0f / 60.0f, true}, Run{true, 1.0f / 30.0f, true}, Run{true, 0.2f, true},
                           Run{false, 0.2f, true}, Run{true, 1.0f / 30.0f, false}}) {
        const Take loaded = load(run.spread, run.frame, run.atOnce);
        const std::string which = (run.spread ? "spread at " : "in one frame at ") + std::to_string(run.frame) +
                                  (run.atOnce ? " s, at once" : " s, after the fade-in");
        EXPECT_EQ(loaded.windowAfterQueens, run.spread) << which;
        EXPECT_EQ(loaded.windowValues, inOneFrame.windowValues) << which;
        EXPECT_EQ(loaded.partValues, inOneFrame.partValues) << which;
        EXPECT_EQ(loaded.afterHandOver, inOneFrame.afterHandOver) << which;
        if (run.atOnce) {
            // The windows made in one frame take the frame before the player's.
            const float frames = run.spread ? 1.0f : 2.0f;
            EXPECT_LT(loaded.firstPartClock, 0.1f + frames * run.frame + 1e-3f) << which;
        } else {
            EXPECT_GT(loaded.firstPartClock, 0.75f) << which;
        }
    }
}

TEST_F(GalaxyLoadingGlTest, AReturnFromBattleShowsTheMapAfterTwoAndAHalfSecondsAndCreditsWaveResearchOnce) {
    // A galaxy already loaded, as a battle leaves it.
    game::GameState& state = game::GameState::instance();
    game::PlayerProfile* profile = &newProfile();
    auto* galaxy = new game::GalaxyData();
    state.setGalaxyObjects(galaxy);
    state.returningFromBattle = true;
    profile->pendingResearch = 30.0f;
    const float research = profile->researchPoints;

    ASSERT_NE(startLoading(), nullptr);
    run(1.0f, 1.0f / 30.0f);
    ASSERT_NE(loadingWindow()->progressBar, nullptr);
    const float halfWay = loadingWindow()->progressBar->displayedValue;
    EXPECT_GT(halfWay, 0.5f) << "the bar fills over the wait for the map";
    const float seconds = 1.0f + runUntilMapShown(10.0f);
    EXPECT_TRUE(mapShown());
    EXPECT_NEAR(seconds, 2.5f, 0.1f);
    EXPECT_GT(loadingWindow()->progressBar->displayedValue, 0.95f);
    // No stage ran: the same model and profile are in use.
    EXPECT_EQ(state.galaxy, galaxy);
    EXPECT_EQ(state.profile, profile);
    EXPECT_LT(loadingWindow()->stageTimes[0], 0.0f);
    EXPECT_FLOAT_EQ(profile->researchPoints, research + 30.0f);
    EXPECT_FLOAT_EQ(profile->pendingResearch, 0.0f);
    run(1.0f);
    EXPECT_FLOAT_EQ(profile->researchPoints, research + 30.0f);
}

TEST_F(GalaxyLoadingGlTest, AGalaxyThatFailedToLoadOpensAnEmptyMapWithAMessage) {
    game::GameState& state = game::GameState::instance();
    auto* profile = new game::PlayerProfile("Ada", game::ColorScheme{});
    state.profile = profile;
    state.setGalaxyObjects(new game::GalaxyData());
    state.returningFromBattle = true;
    testing_support::LogCapture log;
    ASSERT_NE(startLoading(), nullptr);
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
        selector->mousePosition = engine::Point(100.0f + selector->frameWidth * static_cast<float>(marker + 1) / 4.0f, 120.0f);
        selector->onLeftMouseUp();
        run(0.6f);
        EXPECT_EQ(std::string(owner->infoLabel->getLabelText()), "galaxy size is locked!") << marker;
        EXPECT_EQ(selector->selected, 0);
        EXPECT_EQ(selector->indicator->getPosition(), indicatorAt);
        EXPECT_EQ(game::GameState::instance().selectedGalaxySize, 0);
        owner->showInfoMessage("", 0.1f, game::MainMenuWindow::infoSoundSilent);
    }
    // Disabled, or outside its frame, it does nothing.
    selector->disabled = true;
    selector->onLeftMouseUp();
    EXPECT_EQ(std::string(owner->infoLabel->getLabelText()), "");
}

TEST_F(GalaxyMapGlTest, SixHundredFramesOfALoadedGalaxyRunCleanWithTurnsZoomAndTheRankMenu) {
    GalaxyViewWindow* map = openMap();
    ASSERT_NE(map, nullptr);
    game::PlayerProfile& profile = *map->player();
    const int turn = profile.turnCount;
    for (int frame = 0; frame < 600; ++frame) {
        if (frame % 300 == 10) {
            EXPECT_TRUE(map->endTurn());
        }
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

TEST_F(GalaxyMapGlTest, TheGalaxyPanelsSlideWithTheHudAndServeTheMap) {
    GalaxyViewWindow* map = openMap();
    ASSERT_NE(map, nullptr);
    run(1.5f);
    ASSERT_NE(map->fleetManagerPanel, nullptr) << "a conquest map has the fleet panel";
    ASSERT_NE(map->weaponPanel, nullptr);
    ASSERT_NE(map->droneUpgradePanel, nullptr);
    ASSERT_NE(map->starSystemPanel, nullptr);
    ASSERT_NE(map->resourcePanel, nullptr);
    EXPECT_EQ(map->player()->resourcePanels[0], map->resourcePanel) << "the profile's changes reach the strip";
    EXPECT_EQ(map->weaponPanel->droneUpgradePanel, map->droneUpgradePanel);
    EXPECT_EQ(map->droneUpgradePanel->getParent(), map->weaponPanel);

    // The fleet strip, as the loading window builds it.
    map->fleetManagerPanel->refreshSlotButtons();

    const float w = static_cast<float>(engine::designWidth);
    const float h = static_cast<float>(engine::designHeight);
    const struct {
        engine::Node* node;
        engine::Point shown;
        engine::Point hidden;
    } slides[] = {{map->fleetManagerPanel, {w - 10.0f, 10.0f}, {w - 10.0f, -340.0f}},
                  {map->weaponPanel, {10.0f, 10.0f}, {10.0f, -120.0f}},
                  {map->resourcePanel, {w - 10.0f, h - 10.0f}, {w + 480.0f, h - 10.0f}},
                  // The fleet strip beside the fleet panel goes with it, its
                  // top (the title tab) below the screen's bottom edge.
                  {map->fleetManagerPanel->slotWindowHolder(), {w - 220.0f, 10.0f}, {w - 220.0f, -120.0f}},
                  // The help button at the top right, and the previous-tip
                  // button under it (40 high, a gap of 10), which goes with it.
                  {map->helpButton, {w - 14.0f, h - 185.0f}, {w + 86.0f, h - 185.0f}},
                  {map->tipsSystem != nullptr ? map->tipsSystem->previousTipButton : nullptr,
                   {w - 14.0f, h - 235.0f},
                   {w + 86.0f, h - 235.0f}}};
    ASSERT_NE(slides[3].node, nullptr);
    ASSERT_NE(slides[5].node, nullptr) << "the map has a previous-tip button";
    // The eased slide ends within a point or two of its target.
    const auto near = [](engine::Point at, engine::Point target) { return at.distanceTo(target) < 3.0f; };
    for (const auto& row : slides) {
        EXPECT_TRUE(near(row.node->getPosition(), row.shown));
    }
    // The panels in place lie apart: none of them needs a blurred backdrop
    // of its own over another one.
    ASSERT_NE(map->getCaptureTexture(), nullptr) << "the map runs with the panels' blur";
    EXPECT_EQ(map->getPanelBackdropCount(), 0);

    // A panel keeps the pointer from the map: no system is hovered through it.
    const engine::Point onWeapons = map->weaponPanel->toWorldSpace(engine::Point(40.0f, 40.0f));
    moveMouse(onWeapons);
    run(0.2f);
    EXPECT_TRUE(map->mouseOverPanel);
    EXPECT_EQ(map->hoveredSystem, nullptr);

    // The system panel comes to the middle of the screen for a system; the
    // rank menu sends it away.
    // Waiting off screen, the system and drone upgrade panels are not drawn.
    EXPECT_FALSE(map->starSystemPanel->isVisible());
    EXPECT_FALSE(map->droneUpgradePanel->isVisible());
    game::StarSystemData* home = map->flow.home();
    ASSERT_NE(home, nullptr);
    map->starSystemPanel->toggleForSystem(home);
    run(1.0f);
    EXPECT_EQ(map->starSystemPanel->shownSystem(), home);
    EXPECT_TRUE(near(map->starSystemPanel->getPosition(), map->starSystemPanel->shownPosition));
    map->rankNode->showUpgradeMenu();
    run(0.2f);
    EXPECT_EQ(map->starSystemPanel->shownSystem(), nullptr);
    map->rankNode->hideUpgradeMenu();

    // Sliding the HUD out takes every panel to its hidden place and closes
    // the drone upgrade and system panels; sliding it in brings them back.
    // (The system panel, 400 high, has its corner below this 360-high screen
    // even when shown; the drone upgrade panel comes fully into view.)
    map->droneUpgradePanel->show();
    run(1.0f);
    EXPECT_TRUE(map->droneUpgradePanel->isVisible()) << "on screen again";
    map->starSystemPanel->toggleForSystem(home);
    run(0.2f);
    map->slideOutPanels();
    run(1.6f);
    for (const auto& row : slides) {
        EXPECT_TRUE(near(row.node->getPosition(), row.hidden));
    }
    EXPECT_FALSE(map->droneUpgradePanel->isShown());
    EXPECT_TRUE(near(map->droneUpgradePanel->getPosition(), map->droneUpgradePanel->hiddenPosition));
    EXPECT_EQ(map->starSystemPanel->shownSystem(), nullptr);
    EXPECT_FALSE(map->starSystemPanel->isVisible());
    EXPECT_FALSE(map->droneUpgradePanel->isVisible());
    // A strip rebuilt while the panels are out (a new fleet slot) is made out
    // of sight and comes back with them.
    map->fleetManagerPanel->refreshSlotButtons();
    engine::Node* rebuilt = map->fleetManagerPanel->slotWindowHolder();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_TRUE(near(rebuilt->getPosition(), slides[3].hidden));
    map->slideInPanels();
    run(1.6f);
    for (const auto& row : slides) {
        if (row.node != slides[3].node) {
            EXPECT_TRUE(near(row.node->getPosition(), row.shown));
        }
    }
    EXPECT_TRUE(near(rebuilt->getPosition(), slides[3].shown));
}

// The overlay's glow runs both blur passes at half size and shows the result
// scaled up: it reads as the vertical pass run per screen pixel over the
// same horizontal pass, a few levels apart at most.
TEST_F(GalaxyMapScreenshotTest, TheHalfSizeGlowReadsAsTheVerticalPassRunPerScreenPixel) {
    GalaxyViewWindow* map = openMap();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->glowTexture, nullptr);
    const int w = engine::designWidth;
    const int h = engine::designHeight;
    engine::RenderTexture* target = engine::RenderTexture::createWithSize(w, h);
    ASSERT_NE(target, nullptr);
    // The node drawn alone into a cleared screen-size target, premultiplied.
    const auto shown = [&](engine::Node& node) {
        std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        target->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
        node.visit();
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        target->endCapture();
        return pixels;
    };
    const std::vector<unsigned char> glow = shown(*map->glowTexture);
    // The vertical pass's target holds the horizontal pass; drawn through its
    // program where the glow stands, at its size, it is the pass per pixel.
    engine::RenderTexture& pass = *map->verticalBlur;
    const engine::Point passAt = pass.getPosition();
    pass.setPosition(map->glowTexture->getPosition());
    pass.setScale(GalaxyViewWindow::glowScale);
    const std::vector<unsigned char> perPixel = shown(pass);
    pass.setPosition(passAt);
    pass.setScale(1.0f);

    // Per pixel, the largest difference of its four channels.
    int lit = 0;
    int apart = 0;
    int farthest = 0;
    for (std::size_t i = 0; i < perPixel.size(); i += 4) {
        int d = 0;
        for (std::size_t k = i; k < i + 4; ++k) {
            d = std::max(d, std::abs(static_cast<int>(glow[k]) - static_cast<int>(perPixel[k])));
        }
        farthest = std::max(farthest, d);
        apart += d > 4 ? 1 : 0;
        lit += perPixel[i + 3] > 16 ? 1 : 0;
    }
    // The fleet's marker and the queens glow at least; the two differ by a
    // few levels on a few pixels (the most on the screen's last row).
    EXPECT_GT(lit, 5000);
    EXPECT_LE(farthest, 24) << apart << " of " << lit;
    EXPECT_LT(apart, lit / 50) << farthest << " " << lit;
}

// Outside a transition the map's layer starts as a copy of the map texture;
// while the window fades the map goes through the transition program.
TEST_F(GalaxyMapGlTest, TheMapIsCopiedIntoItsLayerOnlyOutsideATransition) {
    GalaxyViewWindow* map = openMap();
    ASSERT_NE(map, nullptr);
    drawFrame();
    EXPECT_TRUE(map->copiedBottomLastVisit());
    map->startFadeOut();
    run(0.1f);
    drawFrame();
    EXPECT_FALSE(map->copiedBottomLastVisit());
}

TEST_F(GalaxyMapGlTest, TheTurnCapAndAnEmptyStockInOneFrameGiveOneDefeat) {
    GalaxyViewWindow* map = openMap();
    ASSERT_NE(map, nullptr);
    testing_support::LogCapture log;
    game::PlayerProfile& profile = *map->player();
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
    ASSERT_FALSE(map->galaxy()->queens.empty());
    profile.endlessMode = true;
    profile.homeSystemResources = static_cast<float>(profile.survivalResourceTarget) + 10.0f;
    run(0.5f);
    EXPECT_EQ(map->flow.gameEndState, -1);

    profile.endlessMode = false;
    game::GameSettings& settings = game::GameSettings::instance();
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

// Every queen the camera sees is drawn with its icon: those the map spawns,
// those of a saved campaign continued, and those the map finds when it comes
// back from a battle (the map of before is gone by then).
TEST_F(GalaxyMapGlTest, QueensOfAContinuedCampaignAndOfABattlesReturnAreDrawnWithTheirIcons) {
    GalaxyViewWindow* map = openMap();
    ASSERT_NE(map, nullptr);
    game::PlayerProfile& profile = *map->player();
    game::GameState& state = game::GameState::instance();
    ASSERT_TRUE(map->galaxy()->saveAll(profile));
    // The queens a map sees: the whole galaxy on the screen.
    const auto expectQueensDrawn = [this](const char* when) {
        SCOPED_TRACE(when);
        GalaxyViewWindow* shown = mapWindow();
        ASSERT_NE(shown, nullptr);
        ASSERT_TRUE(shown->bound());
        run(1.5f);
        shown->camera.zoom = game::GalaxyCamera::minZoom;
        shown->camera.offset = engine::Point(shown->camera.screen.width / 2.0f, shown->camera.screen.height / 2.0f);
        run(0.2f);
        int seen = 0;
        for (const game::GalaxyQueen* queen : shown->galaxy()->queens) {
            seen += queen->visible && !queen->removed ? 1 : 0;
        }
        EXPECT_GT(seen, 0);
        EXPECT_EQ(shown->queensDrawnWithIcon, seen);
    };
    expectQueensDrawn("spawned by the map");
    const std::size_t queens = map->galaxy()->queens.size();
    const auto leaveScene = [this] {
        root_->removeAllChildNodesAndCleanup();
        drainPool();
        scene_ = nullptr;
    };

    // Continued: the main menu drops the map; the campaign is loaded from its files.
    leaveScene();
    auto* loaded = new game::GalaxyData();
    ASSERT_TRUE(loaded->load(profile));
    loaded->loadQueens(profile);
    loaded->placeQueens();
    loaded->loadResourceShips(profile);
    loaded->loadDrones(profile);
    ASSERT_EQ(loaded->queens.size(), queens);
    state.setGalaxyObjects(loaded);
    {
        testing_support::LogCapture log;
        ASSERT_TRUE(startGalaxyScene(1.0f / 60.0f));
        game::showMenuWindow(scene_, game::MenuWindowGalaxyMap, 0.75f);
        run(1.5f);
        expectQueensDrawn("continued");
        EXPECT_TRUE(log.contains("MAP QUEENS WITH ICONS: " + std::to_string(queens) + " OF " + std::to_string(queens)));
    }

    // Back from a battle: the battle replaced the menu scene; the loading
    // window of a new one shows the map on the same galaxy.
    leaveScene();
    state.returningFromBattle = true;
    testing_support::LogCapture log;
    ASSERT_NE(startLoading(), nullptr);
    runUntilMapShown(10.0f);
    ASSERT_TRUE(mapShown());
    run(0.5f);
    expectQueensDrawn("back from a battle");
    EXPECT_TRUE(log.contains("MAP QUEENS WITH ICONS: " + std::to_string(queens) + " OF " + std::to_string(queens)));
}

TEST_F(GalaxyMapScreenshotTest, Loading) {
    // The catalogue keeps its two part decor pictures for the process.
    skipLeakCheck_ = true;
    ASSERT_NE(startLoading(), nullptr);
    run(1.6f, 0.1f);
    shoot("galaxy_loading");
}

TEST_F(GalaxyMapScreenshotTest, MapZoomedInAndOutAndVictory) {
    const float frame = 0.1f;
    GalaxyViewWindow* map = openMap(frame);
    ASSERT_NE(map, nullptr);
    // The panels in their places.
    run(1.5f, frame);
    shoot("galaxy_map");
    // The drone upgrade panel over the weapon panel, the system panel for a
    // fortified system.
    ASSERT_NE(map->droneUpgradePanel, nullptr);
    ASSERT_NE(map->starSystemPanel, nullptr);
    game::StarSystemData* fort = map->galaxy()->systems.at(1);
    fort->conquerState = 2;
    fort->fortificationType = game::FortificationDefence;
    map->droneUpgradePanel->show();
    map->starSystemPanel->toggleForSystem(fort);
    run(1.5f, frame);
    shoot("galaxy_map_panels");
    map->droneUpgradePanel->hide();
    map->starSystemPanel->hide();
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
    profile.homeSystemResources = static_cast<float>(profile.survivalResourceTarget) + 10.0f;
    run(7.0f, frame);
    EXPECT_EQ(map->flow.gameEndState, 1);
    shoot("galaxy_victory");
}

TEST_F(GalaxyMapScreenshotTest, Defeat) {
    const float frame = 0.1f;
    GalaxyViewWindow* map = openMap(frame);
    ASSERT_NE(map, nullptr);
    map->player()->homeSystemResources = 0.0f;
    run(7.0f, frame);
    EXPECT_EQ(map->flow.gameEndState, 0);
    shoot("galaxy_defeat");
}

}  // namespace
