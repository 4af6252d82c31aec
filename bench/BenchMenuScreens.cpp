/*
 * Brings the game's menu, map, designer and end-of-game screens into a settled state and runs
 * frames of them for timing. begin() prepares the fixture and the drawing switches; one of the
 * show methods then builds a screen and lets simulated time pass until its slides and fades are
 * over, returning false when a piece it needs is missing. Screens that have to keep changing leave
 * a callback in beforeFrame_, which each of the frame methods calls ahead of its step. Many show
 * methods start from another: the designer's open over the galaxy map, the ship manager over the
 * waves screen. end() puts the globals back and tears the fixture down.
 */
#include "BenchMenuScreens.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "PassTimes.h"
#include "ShownWindow.h"
#include "engine/base/Array.h"
#include "engine/platform/KeyCodes.h"
#include "engine/render/FrameTarget.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/WindowWayStorage.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/ShipDesignPart.h"
#include "game/catalogue/TechTreePanel.h"
#include "game/designer/BuildGrid.h"
#include "game/designer/BuildSquare.h"
#include "game/designer/DesignModel.h"
#include "game/designer/DesignerCanvas.h"
#include "game/designer/DesignerPanels.h"
#include "game/designer/DesignerTeaching.h"
#include "game/designer/GuiBuilderPartButton.h"
#include "game/designer/ShipBuilder.h"
#include "game/designer/ShipImportPanel.h"
#include "game/designer/ShipPartsPanel.h"
#include "game/galaxy/StarSystemData.h"
#include "game/galaxy_map/GalaxyLoadingWindow.h"
#include "game/galaxy_map/GalaxyViewWindow.h"
#include "game/galaxy_panels/FleetManagerPanel.h"
#include "game/galaxy_panels/ShipCollectionPanel.h"
#include "game/graphics/LineRendering.h"
#include "game/graphics/TextureTools.h"
#include "game/gui/AAScene.h"
#include "game/gui/FramePictures.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/GuiWidget.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/HollowSprite.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PictureKey.h"
#include "game/gui/TexturedLayer.h"
#include "game/hud/GasCloudsNode.h"
#include "game/hud/ScoreScene.h"
#include "game/menus/BackgroundLayer.h"
#include "game/menus/GameTipsSystem.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MainMenuWindow.h"
#include "game/menus/TransitionProgram.h"
#include "game/screens/CharacterCreator.h"
#include "game/screens/GameEndScene.h"
#include "game/screens/GameEndWindow.h"
#include "game/screens/WavesFleetAndBattleView.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/UnitType.h"
#include "support/DesignerScenario.h"
#include "support/GlTestContext.h"

namespace bench_menus {

namespace {

// Each frame advances the game by this fixed time however long it took to draw, so slow and fast
// machines run the same steps. 45 frames are 0.75 s.
constexpr float frameSeconds = 1.0f / 60.0f;

// The switches of the menu-family cuts: on = cut (the game's defaults).
void useCuts(bool on) {
    // The local statics in this function are filled on its first call, before the flag in question
    // is overwritten, and keep what the game had chosen. Without them a call with false would lose
    // that choice: a later call with true would compute on && false and leave the cut off for
    // good.
    static const float cutRefresh = game::guiBlurRefreshSeconds;
    static const bool frameCopiedOnceAsked = engine::frameCopiedOnce;
    // The pattern for a switch the game may have turned off itself: if it was off at the first
    // call, it stays off with on either true or false.
    engine::frameCopiedOnce = on && frameCopiedOnceAsked;
    static const bool windowWayAsked = engine::targetsKeptWindowWay;
    engine::targetsKeptWindowWay = on && windowWayAsked;
    game::plainProgramAtRest = on;
    // Off too with TESSARY_TRANSITION_REACHED_ROWS=0, to weigh that cut alone.
    static const bool reachedRowsAsked = game::transitionDrawnOverReachedRows;
    game::transitionDrawnOverReachedRows = on && reachedRowsAsked;
    // Likewise with TESSARY_FADE_OUT_NEAR_PANELS=0.
    static const bool nearPanelsAsked = game::fadeOutDrawnNearItsPanels;
    game::fadeOutDrawnNearItsPanels = on && nearPanelsAsked;
    // Likewise with TESSARY_TRANSITION_READS_ONCE=0.
    static const bool readsOnceAsked = game::transitionProgramReadsOnce;
    game::transitionProgramReadsOnce = on && readsOnceAsked;
    // Likewise with TESSARY_TRANSITION_ROW_TABLE=0.
    static const bool rowTableAsked = game::transitionRowsFromTable;
    game::transitionRowsFromTable = on && rowTableAsked;
    // Switches without a remembered value, like this one, simply follow on, whatever they held
    // before.
    game::layerTextureShownWhereProgramDraws = on;
    // Likewise with TESSARY_BOTTOM_WHERE_SHOWN=0.
    static const bool bottomWhereShownAsked = game::layerBottomDrawnWhereProgramShows;
    game::layerBottomDrawnWhereProgramShows = on && bottomWhereShownAsked;
    // Likewise with TESSARY_LENT_PICTURE_WHERE_SHOWN=0 and
    // TESSARY_TRANSITION_FRONT_EXACT=0.
    static const bool lentWhereShownAsked = game::pictureLentWhereFadeShows;
    game::pictureLentWhereFadeShows = on && lentWhereShownAsked;
    static const bool frontExactAsked = game::transitionFrontReachExact;
    game::transitionFrontReachExact = on && frontExactAsked;
    game::sceneShownByBlit = on;
    // Off is a time of zero here rather than a flag.
    game::stillFogKeptSeconds = on ? 0.1f : 0.0f;
    game::stillFogKeptAtHalfSize = on;
    // Switches that name the way without the cut take !on, so in this list true does not mean the
    // same for every line.
    game::menuBackdropCanvas = !on;
    // On brings back the refresh time found at the first call, not a number repeated here.
    game::guiBlurRefreshSeconds = on ? cutRefresh : 0.0f;
    game::guiBlurJoinedBoxes = !on;
    game::guiBlurMaskRedrawn = !on;
    game::hollowSpritesDrawnWhole = !on;
    game::layerTextureShownWhole = !on;
    game::layerTextureReadNearestInPlace = on;
    game::mapGlowCellsInOneDraw = on;
    game::mapGlowKeptWhileStill = on;
    // The game's choice (off unless TESSARY_MAP_GLOW_FITTED_CELLS asks).
    static const bool fittedCellsAsked = game::mapGlowCellsFitTheBlur;
    game::mapGlowCellsFitTheBlur = on && fittedCellsAsked;
    game::starMapBuiltEveryFrame = !on;
    game::mapBackdropDrawnUnder = on;
    game::mapBackdropKeptUnderStill = on;
    game::mapCloudsMixedPerStep = on;
    game::menuBackdropKeptPerStep = on;
    game::menuBackdropStepsWithFog = on;
    game::guiBlurWaitsForBackdrop = on;
    game::wavesGlowRefreshedWithBlur = on;
    game::scoreBackdropKeptPerStep = on;
    game::mapOrbitsKeptWithBackdrop = on;
    // The game's choice (on unless TESSARY_MAP_STAR_MAP_ONE_PASS=0).
    static const bool onePassAsked = game::mapGradientInStarMapPass;
    game::mapGradientInStarMapPass = on && onePassAsked;
    // Likewise with TESSARY_MAP_INTO_LAYER_TEXTURE=0.
    static const bool intoLayerAsked = game::mapDrawnIntoLayerTexture;
    game::mapDrawnIntoLayerTexture = on && intoLayerAsked;
    // Likewise with TESSARY_MAP_STILL_STRAIGHT_WHEN_MOVING=0.
    static const bool stillStraightAsked = game::mapStillDrawnStraightWhenMoving;
    game::mapStillDrawnStraightWhenMoving = on && stillStraightAsked;
    // These two are static members of the window class, so they too act on the whole process and
    // can be set before any loading window exists.
    game::GalaxyLoadingWindow::workRunsDuringPauses = on;
    game::GalaxyLoadingWindow::galaxyWindowsSpread = on;
    game::partGlowsAtHalfSize = on;
    game::picturesFlushedLater = on;
    game::layerBottomCopiedIn = !on;
    game::layerTextureBlendedOverBottom = !on;
    game::layerTextureRepaintedWhole = !on;
    game::layerRepaintSplitsHolders = on;
    game::layerRepaintSplitsMarkedHolders = on;
    game::layerTextureBlittedOverBottomInBoxes = !on;
    game::layerMaskReadWhole = !on;
    game::designerCanvasRedrawsChangedParts = on;
    game::designerCanvasRedrawsChangedShapes = on;
    game::sceneShownUnderCoveringLayer = !on;
    game::sceneBareTargetCopied = !on;
    game::windowGlowInTwoTargets = on;
    game::windowGlowBlurredByAxis = on;
    game::windowGlowSkipsInside = on;
    game::framePicturesKept = on;
    game::layerTextureKeptWhileStill = on;
    game::guiBlurRepaintedWholeWhenPanelsMove = !on;
    game::layerBoxesJoinedPerChild = !on;
    game::wavesSystemGlowKept = on;
    // Likewise with TESSARY_WAVES_GLOW_ROUND_DOTS=0 and TESSARY_WAVES_GLOW_SHOWN_ROUND_DOTS=0.
    static const bool glowRoundDotsAsked = game::wavesGlowBlurredRoundItsDots;
    game::wavesGlowBlurredRoundItsDots = on && glowRoundDotsAsked;
    static const bool glowShownRoundDotsAsked = game::wavesGlowShownRoundItsDots;
    game::wavesGlowShownRoundItsDots = on && glowShownRoundDotsAsked;
    game::fleetIconGlowKept = on;
    game::endSceneDrawnStraight = on;
    game::ownDrawingTold = on;
    game::designerLayerKeptWindowWay = on;
    game::layerChildrenDrawnOverTexture = on;
    // The game's choice (on unless TESSARY_IMPORT_PREVIEW_KEPT,
    // TESSARY_BLUR_MASK_IN_BOXES, TESSARY_REPAINT_CLIPPED or
    // TESSARY_BLUR_KEPT_WHILE_SOURCE_STANDS switch it off), for an A/B of
    // one cut.
    static const bool previewKeptAsked = game::importPreviewKept;
    static const bool maskInBoxesAsked = game::guiBlurMaskDrawnInChangedBoxes;
    static const bool repaintClippedAsked = game::layerRepaintClipsChildren;
    static const bool blurKeptAsked = game::guiBlurKeptWhileSourceStands;
    game::importPreviewKept = on && previewKeptAsked;
    game::guiBlurMaskDrawnInChangedBoxes = on && maskInBoxesAsked;
    game::layerRepaintClipsChildren = on && repaintClippedAsked;
    game::guiBlurKeptWhileSourceStands = on && blurKeptAsked;
}

}  // namespace

// Set at construction, so it stands before begin() calls SetUp().
BenchMenuScreens::BenchMenuScreens() {
    designerWindow = true;
}

BenchMenuScreens::~BenchMenuScreens() = default;

bool BenchMenuScreens::begin() {
    std::string why;
    if (testing_support::GlTestContext::acquire(why) != testing_support::GlTestContext::Status::Ready) {
        return false;
    }
    SetUp();
    // A test fixture's SetUp() reports a skip or a failure through these two calls rather than a
    // return value. In either case began_ stays false, nothing below is prepared, and end() will
    // not call TearDown().
    began_ = !IsSkipped() && !HasFailure();
    // The catalogue, the designer and the score screen keep pictures and
    // programs for the process, as in the game.
    skipLeakCheck_ = true;
    if (began_) {
        const char* uncut = std::getenv("TESSARY_BENCH_UNCUT");
        uncut_ = uncut != nullptr && std::string(uncut) == "1";
        // Has to come before the window target is chosen below, because useCuts() sets the
        // targetsKeptWindowWay that the choice reads.
        useCuts(!uncut_);
        // The frames land where the game's do: in a framebuffer kept the
        // window's way (as before the scene targets were, in one kept as
        // theirs).
        if (engine::targetsKeptWindowWay) {
            window_ = std::make_unique<testing_support::OffscreenTarget>(
                windowWidth, windowHeight, testing_support::OffscreenTarget::Rows::WindowWay);
        }
        game::GameSettings& settings = game::GameSettings::instance();
        // Remembered for end(), which writes it back. Tips are then off, so none slides into a
        // screen that is meant to stand still.
        tipsWereOff_ = settings.disableGameTips;
        settings.disableGameTips = true;
    }
    return began_;
}

bool BenchMenuScreens::showMainMenu() {
    scene_ = startMenuScene(game::MenuWindowMainMenu, true);
    // scene_ is what the show methods look windows up in, while shown_ is what profiledFrame()
    // draws. For menu screens they are the same object.
    shown_ = scene_;
    if (scene_ == nullptr) {
        return false;
    }
    // Past the fade-in, with the stars made.
    run(2.0f);
    return true;
}

void BenchMenuScreens::takeTurnsEachTransition(int first, int second) {
    game::MainMenuManager* scene = scene_;
    beforeFrame_ = [scene, first, second, frames = 0]() mutable {
        constexpr int transitionFrames = 45;
        if (frames++ % transitionFrames == 0) {
            // frames has already been incremented here: the first call sees 1 / 45 = 0 and goes to
            // first, the 46th sees 46 / 45 = 1 and goes to second, the 91st sees 2 and goes to
            // first again.
            const bool toFirst = frames / transitionFrames % 2 == 0;
            game::showMenuWindow(scene, toFirst ? first : second, 0.75f);
        }
    };
}

bool BenchMenuScreens::showMenuTransition() {
    if (!showMainMenu()) {
        return false;
    }
    // The main menu is on screen now, so the options come first.
    takeTurnsEachTransition(game::MenuWindowOptions, game::MenuWindowMainMenu);
    return true;
}

// Opens the waves screen through the fixture and has it generate a system with three queens. The
// prepare function is handed on to openWaves(); a null result means the screen could not be
// opened, and the callers turn that into false.
game::WavesFleetAndBattleView* BenchMenuScreens::openWavesWithThreeQueens(
    const std::function<void(game::PlayerProfile&)>& prepare) {
    game::WavesFleetAndBattleView* view = openWaves(prepare, frameSeconds);
    if (view == nullptr) {
        return nullptr;
    }
    shown_ = scene_;
    scene_->getBackgroundLayer()->cloudsEnabled = true;
    // The count has to be set before the next line, which sends the view the release of its
    // generate button as a click would.
    view->queenCount = 3;
    view->widgetEvent(game::WavesFleetAndBattleView::generateTag, game::GuiEventReleased, nullptr);
    run(1.5f);
    return view;
}

bool BenchMenuScreens::showWavesDesignerTransition() {
    if (openWavesWithThreeQueens(design_fixture::prepareScenarioProfile) == nullptr) {
        return false;
    }
    // getWindow() may give null or another kind of window; the cast turns both into null.
    auto* designer = dynamic_cast<game::ShipBuilder*>(scene_->getWindow(game::MenuWindowShipDesigner));
    if (designer == nullptr) {
        return false;
    }
    game::showMenuWindow(scene_, game::MenuWindowShipDesigner, 0.75f);
    run(1.0f);
    // The sample ship is built only after the 0.75 s transition has ended, and a further second
    // passes before the turns begin.
    design_fixture::buildSampleMothership(designer->model(), *game::GameState::instance().profile->techTree);
    run(1.0f);
    // The designer is the window on screen at this point, so the waves screen is first.
    takeTurnsEachTransition(game::MenuWindowWavesMode, game::MenuWindowShipDesigner);
    return true;
}

bool BenchMenuScreens::showFleetScreen() {
    // Registered before the scene starts, so that the scene's request for this window finds a
    // maker.
    game::setMenuWindowMaker(game::MenuWindowFleetCreation, [] { return game::CharacterCreator::create(); });
    // Three saved fleets, written before the screen is built so that it has something to list.
    // Each goes into a folder of its own name, such as PLAYERS/NOVA/NOVA.plr, and all hold the
    // same state.
    for (const char* name : {"ALPHA1", "NOVA", "BRAVO7"}) {
        folder_.write(std::string("PLAYERS/") + name + "/" + name + ".plr",
                      "{\"player\":{\"seed\":1234,\"turn_count\":12,\"game_complete\":false,"
                      "\"game_failed\":false,\"game_mode\":0,\"difficulty_factor\":1.0}}");
    }
    scene_ = startMenuScene(game::MenuWindowFleetCreation, true);
    shown_ = scene_;
    if (scene_ == nullptr) {
        return false;
    }
    run(2.0f);
    return true;
}

bool BenchMenuScreens::showOptions() {
    scene_ = startMenuScene(game::MenuWindowOptions, true);
    shown_ = scene_;
    if (scene_ == nullptr) {
        return false;
    }
    run(2.0f);
    return true;
}

bool BenchMenuScreens::showCredits() {
    scene_ = startMenuScene(game::MenuWindowCredits, true);
    shown_ = scene_;
    if (scene_ == nullptr) {
        return false;
    }
    // Its text scrolling.
    run(3.0f);
    return true;
}

// Opens the form on top of the fleet screen and types a name into it, so the frames show a
// filled-in form.
bool BenchMenuScreens::showNewFleetForm() {
    if (!showFleetScreen()) {
        return false;
    }
    auto* creator = dynamic_cast<game::CharacterCreator*>(scene_->getWindow(game::MenuWindowFleetCreation));
    if (creator == nullptr) {
        return false;
    }
    creator->openForm();
    for (const char key : std::string("ECHO9")) {
        // Down and up for every character, sent through the director as keyboard input rather than
        // written into the form.
        director_->dispatchKeyDown(key);
        director_->dispatchKeyUp(key);
    }
    run(1.0f);
    return true;
}

bool BenchMenuScreens::showGameEndWindow() {
    game::setMenuWindowMaker(game::MenuWindowGameEnd, [] { return game::GameEndWindow::create(); });
    // The statistics are filled in before the window exists, so they are there whenever it reads
    // them.
    game::PlayerProfile& profile = newProfile();
    for (const game::ProfileStatistic row : {game::StatQueensKilled, game::StatEnemiesKilled, game::StatBattles,
                                             game::StatShipsBuilt, game::StatGameTime}) {
        profile.statistics[row] = 1234.0f;
    }
    // As the map hands over to it: from a window other than the title's.
    scene_ = startMenuScene(game::MenuWindowFleetCreation, true);
    shown_ = scene_;
    auto* end = scene_ != nullptr ? dynamic_cast<game::GameEndWindow*>(scene_->getWindow(game::MenuWindowGameEnd))
                                  : nullptr;
    if (end == nullptr) {
        return false;
    }
    // The result is set before the transition starts, so the window does not slide in without it.
    // The 10 s run afterwards includes the 2 s of the transition.
    end->showResult(1);
    game::showMenuWindow(scene_, game::MenuWindowGameEnd, 2.0f);
    // Past its figures' count-ups.
    run(10.0f);
    return true;
}

bool BenchMenuScreens::showTheEnd() {
    newProfile();
    engine::Scene* theEnd = game::createGameEndScene();
    // This screen is not a menu scene, so scene_ is left alone and only shown_ is set. The cast
    // gives null for a null scene as well, so one test covers both failures.
    shown_ = dynamic_cast<game::AAScene*>(theEnd);
    if (shown_ == nullptr) {
        return false;
    }
    // The scene is hung under root_ by hand, the node that frameOnWindow() visits.
    root_->addChild(theEnd);
    step(0.0f);
    run(3.0f);
    return true;
}

// Shows the waves screen, optionally with its menu or its options open. The menu wins when both
// are asked for, since the options are only looked at in the else branch.
bool BenchMenuScreens::showWaves(bool menuOpen, bool optionsOpen) {
    game::WavesFleetAndBattleView* view = openWavesWithThreeQueens({});
    if (view == nullptr) {
        return false;
    }
    if (menuOpen) {
        view->onKeyUp(engine::KeyEscape);
    } else if (optionsOpen) {
        view->widgetEvent(game::WavesFleetAndBattleView::optionsTag, game::GuiEventReleased, nullptr);
    }
    // Past the slides.
    run(1.5f);
    return true;
}

bool BenchMenuScreens::showShipManager() {
    if (!showWaves()) {
        return false;
    }
    // showWaves() returns only a bool, so the view is taken from the game's global. A null view,
    // fleet panel or collection panel all end in the same false.
    const game::WavesFleetAndBattleView* view = game::currentWavesView;
    game::ShipCollectionPanel* manager =
        view != nullptr && view->fleetPanel != nullptr ? view->fleetPanel->shipCollectionPanel() : nullptr;
    if (manager == nullptr) {
        return false;
    }
    manager->open(-1, false);
    run(1.5f);
    return true;
}

// Stops in the middle of the loading, so that the frames timed afterwards still have loading work
// in them.
bool BenchMenuScreens::showGalaxyLoading() {
    scene_ = startMenuScene(game::MenuWindowGalaxyLoading, true);
    shown_ = scene_;
    if (scene_ == nullptr || loadingWindow() == nullptr) {
        return false;
    }
    // Past the fade-in, into the part stage, and past its first steps (the
    // reserved parts and the first bands): both stagings are then timed over
    // the same steps, the screen showing the part stage.
    run(1.0f);
    // A reference, so the loop sees the profile as soon as the loading makes one; until then the
    // pointer may be null.
    const game::GameState& state = game::GameState::instance();
    // Runs until the progress reaches 25, for at most 600 steps, which is 10 s of game time.
    for (int i = 0; i < 600 && (state.profile == nullptr || state.profile->techTreeProgress < 25); ++i) {
        step(frameSeconds);
    }
    // At 100 the stage is over and there would be nothing left to time, so that counts as a
    // failure too.
    return state.profile != nullptr && state.profile->techTreeProgress < 100;
}

// Opens the map with the player's fleet as the centre of the zoom. The other map screens and all
// the designer's begin here, so a change to this state changes their figures as well.
bool BenchMenuScreens::showGalaxyMap(float zoom) {
    // The designer's room and parts, for the designer shown over this map.
    const auto designerParts = [](game::PlayerProfile& profile, game::GalaxyData&) {
        design_fixture::prepareScenarioProfile(profile);
    };
    game::GalaxyViewWindow* map = openMap(frameSeconds, designerParts);
    if (map == nullptr) {
        return false;
    }
    shown_ = scene_;
    scene_->getBackgroundLayer()->cloudsEnabled = true;
    // The zoom is written straight into the camera, and zoomAtPoint() then starts from it, about
    // the fleet's position.
    map->camera.zoom = zoom;
    const engine::Point fleet = map->player()->galaxyPosition;
    map->zoomAtPoint(0.3f, fleet.x, fleet.y);
    // Past the glide, the panels in their places.
    run(1.5f);
    return true;
}

bool BenchMenuScreens::showGalaxyMapPanning() {
    if (!showGalaxyMap(0.1f)) {
        return false;
    }
    auto* map = dynamic_cast<game::GalaxyViewWindow*>(scene_->getWindow(game::MenuWindowGalaxyMap));
    if (map == nullptr) {
        return false;
    }
    // Back and forth, so the view stays over the same part of the galaxy.
    beforeFrame_ = [map, step = 0]() mutable {
        step = (step + 1) % 40;
        // Of every 40 frames 20 move by (6, 3) and 20 by (-6, -3), which is 120 and 60 units each
        // way and a sum of zero, so the view does not drift however many frames are run.
        map->camera.pan(engine::Point(step < 20 ? 6.0f : -6.0f, step < 20 ? 3.0f : -3.0f));
    };
    return true;
}

bool BenchMenuScreens::showGalaxyMapWarpTarget() {
    if (!showGalaxyMap(0.1f)) {
        return false;
    }
    auto* map = dynamic_cast<game::GalaxyViewWindow*>(scene_->getWindow(game::MenuWindowGalaxyMap));
    // The order of the tests matters: front() is reached only with a current system that has
    // neighbours. The last test also does the work, as it selects the target.
    if (map == nullptr || map->flow.currentSystem == nullptr || map->flow.currentSystem->neighbours.empty() ||
        !map->warp.selectWarpTarget(map->flow.currentSystem->neighbours.front())) {
        return false;
    }
    // Past the marker's scaling in.
    run(1.5f);
    // Asked after the run, so true means that the marker is really on screen.
    return map->warpMarkerShown();
}

// Opens the map's menu with Escape and, if asked, its save panel from there.
bool BenchMenuScreens::showGalaxyMapMenu(bool savePanel) {
    if (!showGalaxyMap(0.1f)) {
        return false;
    }
    auto* map = dynamic_cast<game::GalaxyViewWindow*>(scene_->getWindow(game::MenuWindowGalaxyMap));
    if (map == nullptr) {
        return false;
    }
    map->onKeyDown(engine::KeyEscape);
    map->onKeyUp(engine::KeyEscape);
    if (savePanel) {
        // The menu's "save" button.
        constexpr int saveButtonTag = 145;
        // Sends the map the button's release directly, with no button as the sender.
        map->widgetEvent(saveButtonTag, game::GuiEventReleased, nullptr);
    }
    // Past the slides.
    run(1.5f);
    return true;
}

// Switches from the map to the designer and builds the sample ship there, with the part palette
// shown or hidden and the research panel open if asked. Success also means that the ShipBuilder
// cast, its panels and the palette were all there, which the screens built on this one rely on.
bool BenchMenuScreens::showDesigner(bool paletteShown, bool researchShown) {
    if (!showGalaxyMap(0.1f)) {
        return false;
    }
    auto* designer = dynamic_cast<game::ShipBuilder*>(scene_->getWindow(game::MenuWindowShipDesigner));
    game::DesignerPanels* panels = designer != nullptr ? game::DesignerPanels::of(*designer) : nullptr;
    if (panels == nullptr || panels->palette() == nullptr) {
        return false;
    }
    game::showMenuWindow(scene_, game::MenuWindowShipDesigner, 0.5f);
    run(1.0f);
    game::PlayerProfile& profile = *game::GameState::instance().profile;
    // The ship is built after the transition of 0.5 s has run out, so the build does not fall into
    // it.
    design_fixture::buildSampleMothership(designer->model(), *profile.techTree);
    // Set either way, so the palette's state does not depend on what the designer had chosen.
    panels->palette()->setVisible(paletteShown);
    if (researchShown) {
        game::TechTreePanel* research = designer->builtResearchPanel();
        if (research == nullptr) {
            return false;
        }
        research->show();
    }
    run(1.0f);
    return true;
}

bool BenchMenuScreens::showDesignerHelpArrows() {
    if (!showDesigner(true)) {
        return false;
    }
    // Not tested for null: showDesigner() returns true only after this same cast has succeeded.
    // The other designer screens count on that too.
    auto* designer = dynamic_cast<game::ShipBuilder*>(scene_->getWindow(game::MenuWindowShipDesigner));
    game::createDesignerHelpArrows(*designer);
    if (designer->helpArrow() == nullptr || designer->researchArrow() == nullptr) {
        return false;
    }
    // Creating the arrows is not relied on to show them; both are made visible here.
    designer->helpArrow()->setVisible(true);
    designer->researchArrow()->setVisible(true);
    run(0.5f);
    return true;
}

// Changes the scale of one menu button in every frame, so that a single small child keeps altering
// while the rest of the designer stands still.
bool BenchMenuScreens::showDesignerButtonPulsing() {
    if (!showDesigner(true)) {
        return false;
    }
    auto* designer = dynamic_cast<game::ShipBuilder*>(scene_->getWindow(game::MenuWindowShipDesigner));
    engine::Array* children = designer->getChildren();
    game::GuiMenu* menu = nullptr;
    for (uint32_t i = 0; i < children->count(); ++i) {
        auto* child = static_cast<engine::Node*>(children->objectAt(i));
        // The exact type is compared, so classes derived from GuiMenu are passed over. Among the
        // matches the one with the most children wins, and the first of them on a tie.
        if (typeid(*child) == typeid(game::GuiMenu) && child->getChildren() != nullptr &&
            (menu == nullptr || child->getChildren()->count() > menu->getChildren()->count())) {
            menu = static_cast<game::GuiMenu*>(child);
        }
    }
    engine::Node* button = nullptr;
    // Takes the first visible child. Without a menu the loop never starts, button stays null and
    // the method returns false.
    for (uint32_t i = 0; menu != nullptr && button == nullptr && i < menu->getChildren()->count(); ++i) {
        auto* child = static_cast<engine::Node*>(menu->getChildren()->objectAt(i));
        button = child->isVisible() ? child : nullptr;
    }
    if (button == nullptr) {
        return false;
    }
    const float scale = button->getScale();
    beforeFrame_ = [button, scale, step = 0]() mutable {
        step = (step + 1) % 10;
        // Worked out from the scale the button had at the start, so nothing adds up over time: the
        // factor climbs from 1.01 to 1.09, drops back to 1.00 and starts again.
        button->setScale(scale * (1.0f + 0.01f * static_cast<float>(step)));
    };
    return true;
}

// Keeps the layers of the palette's reactor picture turning, for a change inside a button in every
// frame.
bool BenchMenuScreens::showDesignerReactorTurning() {
    if (!showDesigner(true)) {
        return false;
    }
    auto* designer = dynamic_cast<game::ShipBuilder*>(scene_->getWindow(game::MenuWindowShipDesigner));
    const auto& parts = designer->model().parts();
    // The first reactor among the sample ship's parts tells which palette button to use. A ship
    // without one leaves the button null and ends in false below.
    const auto reactor = std::find_if(parts.begin(), parts.end(), [](const game::ShipDesignPart* part) {
        return part->unitType == game::UNIT_SHIP_PART_REACTOR;
    });
    game::GuiBuilderPartButton* button =
        reactor != parts.end() ? game::DesignerPanels::of(*designer)->palette()->buttonFor((*reactor)->partId) : nullptr;
    engine::Node* picture = button != nullptr ? button->partPicture() : nullptr;
    if (picture == nullptr) {
        return false;
    }
    if (picture->getChildren() == nullptr) {
        // A catalogue without the reactor's layer pictures: a stand-in layer.
        const engine::Size size = picture->getContentSize();
        game::createSprite("build_direction_arrow.png", engine::Point(0.5f, 0.5f),
                           engine::Point(size.width * 0.5f, size.height * 0.5f), picture, game::noZOrder, 1.0f);
    }
    if (picture->getChildren() == nullptr) {
        return false;
    }
    // Its layers turn both ways, as the palette's button turns them.
    beforeFrame_ = [picture] {
        for (uint32_t i = 0; i < picture->getChildren()->count(); ++i) {
            auto* layer = static_cast<engine::Node*>(picture->getChildren()->objectAt(i));
            const float turn = game::GuiBuilderPartButton::reactorSpin * frameSeconds;
            // Even layers turn one way and odd ones the other, each by a sixtieth of the speed per
            // second.
            layer->setRotation(layer->getRotation() + (i % 2 == 0 ? turn : -turn));
        }
    };
    return true;
}

bool BenchMenuScreens::showDesignerImportPanel() {
    if (!showDesigner(true)) {
        return false;
    }
    auto* designer = dynamic_cast<game::ShipBuilder*>(scene_->getWindow(game::MenuWindowShipDesigner));
    if (designer->importPanel() == nullptr) {
        return false;
    }
    designer->importPanel()->show();
    run(1.0f);
    return true;
}

bool BenchMenuScreens::showDesignerImportPreview() {
    // The preview shows each part by its catalogue part's icon.
    if (!showDesignerImportPanel() || game::GameState::instance().profile == nullptr ||
        !design_fixture::writePlainPartIcons(*game::GameState::instance().profile)) {
        return false;
    }
    auto* designer = dynamic_cast<game::ShipBuilder*>(scene_->getWindow(game::MenuWindowShipDesigner));
    game::ShipImportPanel* panel = designer->importPanel();
    if (panel->entries().empty()) {
        return false;
    }
    constexpr int released = 1003;
    game::GuiButton* first = panel->entries().front().button;
    // Picks the first design as a click would, with the first entry's tag and that entry's own
    // button as the sender.
    panel->widgetEvent(game::ShipImportPanel::firstEntryTag, released, first);
    run(0.5f);
    return panel->previewedDesign() != nullptr;
}

bool BenchMenuScreens::showDesignerImportPanelSliding() {
    if (!showDesignerImportPanel()) {
        return false;
    }
    auto* designer = dynamic_cast<game::ShipBuilder*>(scene_->getWindow(game::MenuWindowShipDesigner));
    // Out and in again, each slide (0.75 s) a step further every frame.
    beforeFrame_ = [designer, frames = 0]() mutable {
        constexpr int slideFrames = 45;
        if (frames++ % slideFrames == 0) {
            // The panel is asked for its state instead of counting turns. It is open at the start,
            // so the first slide goes out.
            if (designer->importPanel()->isShown()) {
                designer->importPanel()->hide();
            } else {
                designer->importPanel()->show();
            }
        }
    };
    return true;
}

bool BenchMenuScreens::showDesignerTipUnderImportPanel() {
    if (!showDesignerImportPanel()) {
        return false;
    }
    auto* designer = dynamic_cast<game::ShipBuilder*>(scene_->getWindow(game::MenuWindowShipDesigner));
    game::GameTipsSystem* tips = designer->teaching().tips;
    // queueTip is a callback that may be unset, so it is tested here, before the frames call it.
    if (tips == nullptr || !designer->host().queueTip) {
        return false;
    }
    // Tips are on for this screen alone (end() puts the setting back).
    game::GameSettings::instance().disableGameTips = false;
    // A tip in (1 s; it sends the panel away) and standing a quarter of a
    // second; then dismissed as the panel opens again, as a click on the
    // panel's button does, the tip sliding out under it. The next tip waits
    // its second after the dismissal.
    beforeFrame_ = [designer, tips, frames = 0]() mutable {
        constexpr int cycleFrames = 150;
        // A cycle is 150 frames, or 2.5 s. The tip is queued at frame 0 and dismissed at frame 75,
        // after 1.25 s: one second of sliding in and a quarter standing. The other 1.25 s outlast
        // the second that the next tip has to wait.
        const int at = frames++ % cycleFrames;
        if (at == 0) {
            designer->host().queueTip(9000, 100.0f, "TIP", "A tip the import panel slides over.");
        } else if (at == cycleFrames / 2) {
            tips->dismissTip();
            designer->importPanel()->show();
        }
    };
    return true;
}

bool BenchMenuScreens::showDesignerSquaresFading() {
    if (!showDesigner(true)) {
        return false;
    }
    auto* designer = dynamic_cast<game::ShipBuilder*>(scene_->getWindow(game::MenuWindowShipDesigner));
    const game::BuildGrid& grid = designer->model().grid();
    if (grid.hullSquares().empty()) {
        return false;
    }
    // Ten steps through the fade, over and over.
    beforeFrame_ = [designer, &grid, step = 0]() mutable {
        step = (step + 1) % 10;
        const float age = game::DesignerCanvas::squareFadeSeconds * 0.1f * static_cast<float>(step);
        for (game::BuildSquare* square : grid.hullSquares()) {
            // Set anew in every frame, because windowClock moves on. At step 3 each square looks
            // as if it had come inside the hull three tenths of the fade time ago.
            square->insideHullTime = designer->windowClock - age;
        }
    };
    return true;
}

bool BenchMenuScreens::showScoreScreen() {
    newProfile();
    // Set before the score scene is created, so the scene finds a victory. It is a global and
    // keeps this value until end() resets it.
    game::battleOutcome = game::battleOutcomeVictory;
    engine::Scene* score = game::createScoreScene();
    // Only score decides about failure here. If it were not an AAScene, shown_ would be null and
    // profiledFrame() alone would refuse to run.
    shown_ = dynamic_cast<game::AAScene*>(score);
    if (score == nullptr) {
        return false;
    }
    root_->addChild(score);
    step(0.0f);
    // The count-ups ended.
    run(10.0f);
    return true;
}

// One complete frame: the screen's own change, a step of game time, the drawing, then the drain.
// glFinish() waits until the drawing is done, so a caller timing this method measures it and not
// just the queuing of commands.
void BenchMenuScreens::frame() {
    if (beforeFrame_) {
        beforeFrame_();
    }
    director_->setFrameShown(true);
    step(frameSeconds);
    drawFrame();
    glFinish();
    // Done every frame, so autoreleased objects do not pile up over a long run; its cost is part
    // of the frame.
    drainPool();
}

void BenchMenuScreens::frameOnWindow() {
    if (beforeFrame_) {
        beforeFrame_();
    }
    director_->setFrameShown(true);
    step(frameSeconds);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
    glClearColor(0.01f, 0.03f, 0.06f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The GL calls above went past the engine's cache of GL state, so what it remembers may no
    // longer hold and is dropped before the engine draws.
    engine::invalidateGLStateCache();
    director_->setProjectionMode(engine::Projection2D);
    root_->visit();
    bench_window::present();
    glFinish();
    drainPool();
}

// Steps and draws with times taking both apart. It visits shown_ directly rather than root_, and
// returns false without running anything when no screen is set.
bool BenchMenuScreens::profiledFrame(bench_passes::PassTimes& times, int depth) {
    if (shown_ == nullptr) {
        return false;
    }
    if (beforeFrame_) {
        beforeFrame_();
    }
    director_->setFrameShown(true);
    times.begin();
    step(frameSeconds);
    // Closes the step's share before any drawing of the scene begins, so the two are not mixed.
    times.end("tick (clouds, stars, window updates, GUI blur passes)");
    window_->bind();
    glClear(GL_COLOR_BUFFER_BIT);
    engine::invalidateGLStateCache();
    director_->setProjectionMode(engine::Projection2D);
    times.visitScene(*shown_, depth);
    glFinish();
    drainPool();
    return true;
}

// Draws a single quad of the window's size, as a measure to weigh the screens' drawing against.
// The quad is made on the first call and kept for later ones, so that call costs more; if it
// cannot be made, nothing is drawn.
void BenchMenuScreens::unitPass() {
    if (unitQuad_ == nullptr) {
        unitQuad_ = engine::RenderTexture::createWithSize(windowWidth, windowHeight);
        if (unitQuad_ == nullptr) {
            return;
        }
        // Holds the quad beyond the drains at the end of each frame; end() gives this reference
        // back.
        unitQuad_->retain();
        unitQuad_->setPosition(engine::Point(static_cast<float>(windowWidth) / 2.0f,
                                             static_cast<float>(windowHeight) / 2.0f));
        // Half-covering grey: every pixel is read, blended and written.
        unitQuad_->beginCaptureWithClear(0.25f, 0.25f, 0.25f, 0.5f);
        unitQuad_->endCapture();
    }
    window_->bind();
    engine::invalidateGLStateCache();
    director_->setProjectionMode(engine::Projection2D);
    unitQuad_->visit();
    glFinish();
}

// The quad is released before TearDown(), and apart from began_. The settings are put back only if
// begin() succeeded, since tipsWereOff_ holds nothing of use otherwise.
void BenchMenuScreens::end() {
    if (unitQuad_ != nullptr) {
        unitQuad_->release();
        unitQuad_ = nullptr;
    }
    if (began_) {
        game::battleOutcome = game::battleOutcomeNone;
        game::GameSettings::instance().disableGameTips = tipsWereOff_;
        // Gives back the switches as the game had chosen them where useCuts() remembers a value,
        // and turns the other cuts on.
        useCuts(true);
        TearDown();
        began_ = false;
    }
}

}  // namespace bench_menus
