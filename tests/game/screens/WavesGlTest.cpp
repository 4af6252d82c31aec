// The waves window on the test display, over a generated galaxy in waves
// mode: deploying (refused without a mothership design), generating waves
// (rows, scores from the difficulty range, the numbered wave repeating for
// a seed), the return from a won or lost battle, the system selector and its
// size label, Escape and "I" only while the window is shown, the in-game menu
// and the save before quitting, the star system's kept glow and the
// window's picture against its older drawing, the glow's passes drawn round
// its dots; then a screenshot at
// 1920 x 1080 (waves_window.png in this build folder).
#include <GL/glew.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "GalaxyMapGlFixture.h"
#include "engine/platform/DesignSize.h"
#include "engine/platform/KeyCodes.h"
#include "engine/platform/PerformanceCounter.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Director.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/galaxy_panels/FleetManagerPanel.h"
#include "game/galaxy_panels/QueenHoverData.h"
#include "game/gui/ConfirmDialog.h"
#include "game/gui/GuiSlider.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/MenuClock.h"
#include "game/gui/TexturedLayer.h"
#include "game/hud/GasCloudsNode.h"
#include "game/menus/BackgroundLayer.h"
#include "game/menus/GameOptionsPanel.h"
#include "game/menus/TutorialPanel.h"
#include "game/screens/WavesFleetAndBattleView.h"
#include "support/KeptPictureCheck.h"
#include "support/LogCapture.h"
#include "support/PixelDifference.h"

using namespace galaxy_test;
using engine::Point;
using game::WavesFleetAndBattleView;

namespace {

constexpr float tick = 0.1f;

class WavesGlTest : public GalaxyMapGlTest {
protected:
    WavesGlTest() {
        windowWidth = 960;
        windowHeight = 540;
    }
    bool shown(int id) const {
        return scene_->getCurrentWindow() != nullptr && scene_->getCurrentWindow()->windowId == id;
    }
    static std::string info(const WavesFleetAndBattleView& view) { return view.infoLabel->getLabelText(); }
    static game::PlayerProfile& profile() { return *game::GameState::instance().profile; }
    static void release(WavesFleetAndBattleView& view, int tag) { view.widgetEvent(tag, 1003, nullptr); }
    static void setDifficulty(WavesFleetAndBattleView& view, float maximum, float minimum) {
        view.difficultyMaxSlider->setValueAtOnce(maximum);
        view.difficultyMinSlider->setValueAtOnce(minimum);
    }
    // Type and score of every queen of the wave.
    static std::vector<std::pair<int, float>> waveFacts() {
        std::vector<std::pair<int, float>> facts;
        for (const game::GalaxyQueen* queen : profile().waveQueens) {
            facts.emplace_back(queen->queenType, queen->queenScore);
        }
        return facts;
    }
    // Frames of `frame` seconds once the window is open.
    void checkBattleReturn(bool retreated, float frame);
    void checkKeptGlowAndBoxes(int fps);
    void checkKeptPicture(int fps);
    void checkBlurWaitsForBackdrop(int fps);
    void checkGlowRoundItsDots(int fps);
    // The sun flickers by the menu scene's noise, seeded with the clock's
    // second when the scene is made: opened with that second held, so that
    // how far the flicker moves in a tenth of a second does not hang on how
    // long the tests before this one took.
    WavesFleetAndBattleView* openWavesWithHeldFlicker(float frame) {
        engine::setTickCountSource([] { return 1000u; });
        WavesFleetAndBattleView* view = openWaves({}, frame);
        engine::resetTickCountSource();
        return view;
    }
};

TEST_F(WavesGlTest, DeployNeedsAMothershipDesignAndThenOpensTheBattleWithADestroyMission) {
    testing_support::LogCapture log;
    WavesFleetAndBattleView* view = openWaves();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(log.contains("WAVES VIEW SHOWN"));
    game::GameState& state = game::GameState::instance();

    release(*view, WavesFleetAndBattleView::deployTag);
    run(0.3f, tick);
    EXPECT_EQ(info(*view), "build ship first");
    EXPECT_TRUE(shown(game::MenuWindowWavesMode));

    profile().currentShipName = "MOTHERSHIP";
    profile().retreated = true;
    state.returningFromBattle = true;
    release(*view, WavesFleetAndBattleView::deployTag);
    EXPECT_TRUE(shown(game::MenuWindowBattleLoading));
    EXPECT_EQ(profile().currentMissionType, 4);
    EXPECT_FALSE(profile().retreated);
    EXPECT_FALSE(state.returningFromBattle);
}

TEST_F(WavesGlTest, GeneratedWavesListTheirQueensAndTakeTheirScoresFromTheDifficultyRange) {
    testing_support::LogCapture log;
    WavesFleetAndBattleView* view = openWaves();
    ASSERT_NE(view, nullptr);
    // The starting defaults of the sliders.
    EXPECT_FLOAT_EQ(view->difficultyMaxSlider->getValue(), 0.5f);
    EXPECT_FLOAT_EQ(view->difficultyMinSlider->getValue(), 0.2f);

    // Five queens: five rows, 50 apart from the top of the window.
    for (int i = 0; i < 6; ++i) {
        release(*view, WavesFleetAndBattleView::countUpTag);
    }
    EXPECT_EQ(view->queenCount, 5);
    setDifficulty(*view, 1.0f, 1.0f);
    step(tick);
    const auto started = std::chrono::steady_clock::now();
    release(*view, WavesFleetAndBattleView::generateTag);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    std::printf("WAVES GENERATE OF 5 QUEENS AT DIFFICULTY 1.0 TOOK %f S\n", took.count());
    RecordProperty("generate_five_queens_seconds", std::to_string(took.count()));
    EXPECT_TRUE(log.contains("WAVE QUEENS GENERATED: 5"));
    ASSERT_EQ(view->queenRows.size(), 5u);
    for (std::size_t k = 1; k < view->queenRows.size(); ++k) {
        EXPECT_FLOAT_EQ(view->queenRows[k - 1]->getPosition().y - view->queenRows[k]->getPosition().y, 50.0f);
        EXPECT_EQ(view->queenRows[k]->queen(), profile().waveQueens[k]);
        EXPECT_NE(view->queenRows[k]->queen()->icon, nullptr);
    }
    // The list fades in over a second after a generation.
    step(tick);
    EXPECT_LT(view->queenRows[0]->healthLabel()->getOpacity(), 255);
    run(1.0f, tick);
    EXPECT_EQ(view->queenRows[0]->healthLabel()->getOpacity(), 255);
    EXPECT_EQ(profile().shipSlotsOpen, 6);

    // Score bounds: a minimum above the maximum is lowered to it, and
    // nothing falls below one.
    struct Range {
        float maximum, minimum, low, high;
    };
    for (const Range& range : {Range{0.5f, 0.8f, 50.0f, 50.0f}, Range{1.0f, 0.01f, 1.0f, 100.0f},
                               Range{0.0f, 0.0f, 1.0f, 1.0f}}) {
        setDifficulty(*view, range.maximum, range.minimum);
        step(tick);
        release(*view, WavesFleetAndBattleView::generateTag);
        ASSERT_EQ(profile().waveQueens.size(), 5u);
        for (const auto& [type, score] : waveFacts()) {
            EXPECT_GE(score, range.low) << range.maximum << " " << range.minimum;
            EXPECT_LE(score, range.high) << range.maximum << " " << range.minimum;
        }
    }

    // One queen again leaves one row; the count stops at one.
    for (int i = 0; i < 6; ++i) {
        release(*view, WavesFleetAndBattleView::countDownTag);
    }
    release(*view, WavesFleetAndBattleView::generateTag);
    EXPECT_EQ(view->queenCount, 1);
    EXPECT_EQ(view->queenRows.size(), 1u);
    step(tick);
    EXPECT_EQ(view->queenCountLabel->getLabelText(), "1/5");
}

TEST_F(WavesGlTest, TheKeyIAdvancesTheWaveTheSameWayForASeedButOnlyWhileTheWindowIsShown) {
    WavesFleetAndBattleView* view = openWaves();
    ASSERT_NE(view, nullptr);
    profile().waveCount = 6;
    view->onKeyUp('I');
    EXPECT_EQ(profile().waveCount, 7);
    const auto first = waveFacts();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(view->queenRows.size(), first.size());

    profile().waveCount = 6;
    view->onKeyUp('I');
    EXPECT_EQ(waveFacts(), first);

    // Another window in front: neither "I" nor Escape reach this one.
    game::showMenuWindow(scene_, game::MenuWindowGameEnd, 0.75f);
    run(1.5f, tick);
    view->onKeyUp('I');
    view->onKeyUp(engine::KeyEscape);
    EXPECT_EQ(profile().waveCount, 7);
    EXPECT_FALSE(view->gameMenuOpen);
}

// A battle comes back: won (the return is processed once the menu clock
// passes 4 s, the wave number pops in) or lost (the list shows at once).
void WavesGlTest::checkBattleReturn(bool retreated, float frame) {
    testing_support::LogCapture log;
    WavesFleetAndBattleView* view = openWaves([retreated](game::PlayerProfile& player) {
        player.retreated = retreated;
        player.waveCount = 3;
        game::createSandboxQueens(&player, 2, 0.2f, 0.1f);
        game::GameState::instance().returningFromBattle = true;
    });
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->queenRows.size(), 2u);
    ASSERT_LT(game::menuClock, WavesFleetAndBattleView::afterBattleMenuClock);
    if (retreated) {
        EXPECT_FALSE(view->afterBattlePending);
        EXPECT_EQ(view->queenRows[0]->healthLabel()->getOpacity(), 255);
    } else {
        EXPECT_TRUE(view->afterBattlePending);
        EXPECT_EQ(view->queenRows[0]->healthLabel()->getOpacity(), 0);
    }
    // The return is processed at any frame rate.
    while (game::menuClock <= WavesFleetAndBattleView::afterBattleMenuClock) {
        step(frame);
    }
    step(frame);
    if (retreated) {
        EXPECT_FALSE(log.contains("AFTER BATTLE WAVES GAME MODE"));
        EXPECT_FALSE(view->afterBattleDone);
    } else {
        EXPECT_EQ(log.count("AFTER BATTLE WAVES GAME MODE"), 1);
        EXPECT_FALSE(game::GameState::instance().returningFromBattle);
        EXPECT_EQ(view->waveNumberLabel->getLabelText(), "3");
        EXPECT_GT(view->waveNumberLabel->getScale(), 1.5f);
        EXPECT_EQ(view->queenRows[0]->healthLabel()->getOpacity(), 255);
        run(1.2f, tick);
        EXPECT_FLOAT_EQ(view->waveNumberLabel->getScale(), 1.0f);
        EXPECT_EQ(view->waveNumberLabel->getOpacity(), 255);
        EXPECT_EQ(log.count("AFTER BATTLE WAVES GAME MODE"), 1);
    }
    // The counter's window stays invisible in this mode.
    EXPECT_FALSE(view->waveWindow->isVisible());
}

// At 8 frames a second.
TEST_F(WavesGlTest, AWonBattlePopsTheWaveNumberInOnceTheMenuClockPassesFourSeconds) {
    checkBattleReturn(false, 1.0f / 8.0f);
}

TEST_F(WavesGlTest, ALostBattleShowsTheQueenListAtOnceWithoutAPopIn) {
    checkBattleReturn(true, 1.0f / 30.0f);
}

TEST_F(WavesGlTest, TheSystemSelectorStepsWithinTheGalaxyResolvesAtMostEveryQuarterSecondAndColoursTheSize) {
    WavesFleetAndBattleView* view = openWaves();
    ASSERT_NE(view, nullptr);
    const auto& systems = game::GameState::instance().galaxy->systems;
    ASSERT_GE(systems.size(), 3u);
    EXPECT_EQ(view->selectedSystem, systems[0]);

    // Down from the first stays there; two quick presses up move the number
    // twice but resolve the system of the first only.
    release(*view, WavesFleetAndBattleView::systemDownTag);
    EXPECT_EQ(view->selectedSystemNumber, 1);
    run(0.3f, tick);
    release(*view, WavesFleetAndBattleView::systemUpTag);
    step(tick);
    release(*view, WavesFleetAndBattleView::systemUpTag);
    step(tick);
    EXPECT_EQ(view->selectedSystemNumber, 3);
    EXPECT_EQ(view->selectedSystem, systems[1]);
    EXPECT_EQ(profile().selectedSystemIndex, 1);
    EXPECT_EQ(view->systemNumberLabel->getLabelText(), "3/" + std::to_string(systems.size()));
    // The number never passes the last system.
    for (std::size_t i = 0; i < systems.size() + 2; ++i) {
        release(*view, WavesFleetAndBattleView::systemUpTag);
    }
    EXPECT_EQ(view->selectedSystemNumber, static_cast<int>(systems.size()));

    // The size: the smallest sun green, the largest red.
    struct Size {
        float diameter;
        const char* text;
        engine::RgbColor colour;
    };
    for (const Size& size : {Size{24000.0f, "0%", {0, 255, 0}}, Size{80000.0f, "100%", {255, 0, 0}},
                             Size{52000.0f, "50%", {255, 255, 0}}}) {
        game::StarSystemData* system = view->selectedSystem;
        const float kept = system->sunRadius;
        system->sunRadius = size.diameter;
        view->drawHomeSystemState();
        EXPECT_EQ(view->systemSizeLabel->getLabelText(), size.text);
        const engine::RgbColor shownColour = view->systemSizeLabel->getColor();
        EXPECT_NEAR(shownColour.r, size.colour.r, 2) << size.text;
        EXPECT_NEAR(shownColour.g, size.colour.g, 2) << size.text;
        EXPECT_NEAR(shownColour.b, size.colour.b, 2) << size.text;
        system->sunRadius = kept;
    }
}

TEST_F(WavesGlTest, EscapeOpensTheMenuAfterASecondTheSidePanelsGiveWayAndQuitSavesFirst) {
    WavesFleetAndBattleView* view = openWaves();
    ASSERT_NE(view, nullptr);
    // Escape within a second of the opening is ignored.
    view->openedAt = game::menuClock - 0.5f;
    view->onKeyUp(engine::KeyEscape);
    EXPECT_FALSE(view->gameMenuOpen);
    view->openedAt = game::menuClock - 1.5f;
    view->onKeyUp(engine::KeyEscape);
    EXPECT_TRUE(view->gameMenuOpen);
    run(1.0f, tick);
    EXPECT_LT(view->queensWindow->getPosition().x, 0.0f);
    EXPECT_GT(view->systemWindow->getPosition().x, static_cast<float>(windowWidth));
    EXPECT_LT(view->fleetPanel->getPosition().y, 0.0f);

    // "options" closes the menu and brings the options panel; its dismissal
    // brings the panels back.
    release(*view, WavesFleetAndBattleView::optionsTag);
    EXPECT_FALSE(view->gameMenuOpen);
    run(1.0f, tick);
    EXPECT_LT(view->queensWindow->getPosition().x, 0.0f);
    EXPECT_TRUE(view->optionsPanel->isVisible());
    release(*view, game::GameOptionsPanel::dismissTag);
    run(1.2f, tick);
    EXPECT_NEAR(view->queensWindow->getPosition().x, view->queensShownPos.x, 3.0f);
    EXPECT_NEAR(view->fleetPanel->getPosition().y, view->fleetPanelShownPos.y, 3.0f);

    // Quit: "yes" writes the profile and the galaxy before the program ends.
    const std::filesystem::path galaxyFile = std::filesystem::path(folder_.path()) / "PLAYERS" / "Ada" / "GALAXY.glx";
    ASSERT_TRUE(std::filesystem::exists(galaxyFile));
    std::filesystem::remove(galaxyFile);
    profile().waveCount = 77;
    view->onKeyUp(engine::KeyEscape);
    release(*view, WavesFleetAndBattleView::quitTag);
    EXPECT_FALSE(engine::Director::instance()->isPurgeRequested());
    release(*view, game::ConfirmDialog::yesTag);
    EXPECT_TRUE(view->lastLeaveSaved);
    EXPECT_TRUE(engine::Director::instance()->isPurgeRequested());
    EXPECT_TRUE(std::filesystem::exists(galaxyFile));
    game::PlayerProfile reread("Ada", game::ColorScheme{});
    EXPECT_EQ(reread.waveCount, 77);
}

TEST_F(WavesGlTest, TheLoadingWindowStartsANewWaveGameWithOneEasyQueen) {
    WavesFleetAndBattleView* view = openWaves();
    ASSERT_NE(view, nullptr);
    // Not back from a battle: one queen between scores 5 and 10, every slot open.
    game::createSandboxQueens(&profile(), 3, 1.0f, 1.0f);
    loadingWindow()->prepareFirstWave();
    ASSERT_EQ(profile().waveQueens.size(), 1u);
    EXPECT_GE(profile().waveQueens[0]->queenScore, 5.0f);
    EXPECT_LE(profile().waveQueens[0]->queenScore, 10.0f);
    EXPECT_EQ(view->queenRows.size(), 1u);
    EXPECT_EQ(profile().shipSlotsOpen, 6);
}

TEST_F(WavesGlTest, ABattleReturnGoesThroughTheLoadingWindowToTheWavesWindowWithItsResearch) {
    game::GameState& state = game::GameState::instance();
    auto* player = new game::PlayerProfile("Ada", game::ColorScheme{});
    state.profile = player;
    game::currentPlayer = player;
    player->techTreeProgress = 100;
    player->helpSlidesShown[game::HelpSlidesWaves] = true;
    game::setGameMode(game::gameModeWaves, player);
    state.setGalaxyObjects(new game::GalaxyData());
    state.returningFromBattle = true;
    player->pendingResearch = 30.0f;
    const float research = player->researchPoints;

    scene_ = startMenuScene(game::MenuWindowGalaxyLoading);
    float seconds = 0.0f;
    while (!shown(game::MenuWindowWavesMode) && seconds < 10.0f) {
        step(tick);
        seconds += tick;
    }
    ASSERT_TRUE(shown(game::MenuWindowWavesMode));
    EXPECT_NEAR(seconds, 2.5f, 0.15f);
    EXPECT_GE(player->researchPoints, research + 30.0f);
    EXPECT_FLOAT_EQ(player->pendingResearch, 0.0f);
    auto* view = dynamic_cast<WavesFleetAndBattleView*>(scene_->getCurrentWindow());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->afterBattlePending);
    // The starting queen is made only for a new game.
    EXPECT_TRUE(player->waveQueens.empty());
}

double shownArea(const game::TexturedLayer& layer) {
    double area = 0.0;
    for (const engine::Rect& box : layer.getShownBoxes()) {
        area += static_cast<double>(box.size.width) * static_cast<double>(box.size.height);
    }
    return area;
}

// Frames of the window as the game draws them, each drawn again the older
// ways: the layer shown in the one box of each child (the corner buttons'
// menu spans the screen) gives the same pixels in less area (at this size
// the panels themselves cover most of the window); the system's glow,
// blurred into a picture of its own only when the system's drawing changed
// or 0.1 s went by, matches both passes run at that frame within the sun's
// slow flicker over 0.1 s: its glow's edge, up to 32 levels on at most 1,500
// pixels (0.3 % of the window; measured: 24 levels, 828 pixels; another
// system's glow left standing would miss by far more). At 5 frames a second
// it is blurred at every frame, the picture kept in 8 bits between the two
// passes (measured: 11 levels on 8 pixels). Another system is chosen (its drawing grows in over a second),
// the game menu slides the window out of the screen, where its glow waits,
// and back. The fleet panel's icon glow, blurred again only when the icon
// draws otherwise, is blurred at that frame too. At 60 frames a second
// every fourth frame is compared.
void WavesGlTest::checkKeptGlowAndBoxes(int fps) {
    const float dt = 1.0f / static_cast<float>(fps);
    WavesFleetAndBattleView* view = openWavesWithHeldFlicker(dt);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->glowShown, nullptr);
    view->openedAt = game::menuClock - 2.0f;
    const auto at = [fps](float seconds) { return static_cast<int>(seconds * static_cast<float>(fps)); };
    int largestBoxes = 0;
    int largestGlow = 0;
    std::size_t glowOverEight = 0;
    int standing = 0;
    int standingBlurred = 0;
    int blurredOut = 0;
    double splitArea = 0.0;
    double joinedArea = 0.0;
    for (int i = 0; i < at(2.4f); ++i) {
        if (i == at(0.5f)) {
            release(*view, WavesFleetAndBattleView::systemUpTag);
        } else if (i == at(1.0f) || i == at(1.5f)) {
            view->onKeyUp(engine::KeyEscape);
        }
        const uint64_t before = view->glowShown->captureCount();
        engine::Director::instance()->setFrameShown(true);
        step(dt);
        const bool blurred = view->glowShown->captureCount() != before;
        const bool out = view->systemWindow->getPosition().x - view->systemWindow->getContentSize().width >=
                         static_cast<float>(engine::designWidth);
        blurredOut += blurred && out ? 1 : 0;
        if (i < at(0.5f)) {
            ++standing;
            standingBlurred += blurred ? 1 : 0;
        }
        if (fps >= 60 && i % 4 != 0) {
            continue;
        }
        drawFrame();
        const std::vector<testing_support::Rgba8> shown = window_->pixels();
        splitArea += shownArea(*view);
        // The older ways drawn afresh.
        game::layerTextureKeptWhileStill = false;
        game::layerBoxesJoinedPerChild = true;
        drawFrame();
        joinedArea += shownArea(*view);
        largestBoxes = std::max(largestBoxes, testing_support::largestChannelDifference(shown, window_->pixels()));
        game::wavesSystemGlowKept = false;
        game::fleetIconGlowKept = false;
        view->renderSystemGlow(0.0f);
        view->fleetPanel->update(0.0f);
        drawFrame();
        const std::vector<testing_support::Rgba8> older = window_->pixels();
        largestGlow = std::max(largestGlow, testing_support::largestChannelDifference(shown, older));
        glowOverEight = std::max(glowOverEight, testing_support::pixelsApartBy(shown, older, 8));
        game::wavesSystemGlowKept = true;
        game::fleetIconGlowKept = true;
        game::layerBoxesJoinedPerChild = false;
        game::layerTextureKeptWhileStill = true;
    }
    EXPECT_EQ(largestBoxes, 0);
    EXPECT_LT(splitArea, joinedArea);
    EXPECT_LE(largestGlow, 32);
    EXPECT_LE(glowOverEight, 1500u);
    EXPECT_EQ(blurredOut, 0);
    if (fps >= 60) {
        EXPECT_LE(standingBlurred, standing / 6 + 1);
    } else {
        EXPECT_EQ(standingBlurred, standing);
    }
    std::printf(
        "waves at %d fps: glow blurred at %d of %d standing frames, largest %d / %d (%zu pixels over 8), "
        "shown area %.2f of the joined boxes\n",
        fps, standingBlurred, standing, largestBoxes, largestGlow, glowOverEight, splitArea / joinedArea);
}

TEST_F(WavesGlTest, TheKeptSystemGlowAndTheCornerButtonsBoxesDrawTheWindowAsBeforeAt60FramesASecond) {
    checkKeptGlowAndBoxes(60);
}

TEST_F(WavesGlTest, TheKeptSystemGlowAndTheCornerButtonsBoxesDrawTheWindowAsBeforeAt5FramesASecond) {
    checkKeptGlowAndBoxes(5);
}

// The window keeps its picture while nothing on it changes: every frame the
// same as the window drawn afresh, standing, with a wave generated (its rows
// fading in) and with the game menu sliding the panels out.
void WavesGlTest::checkKeptPicture(int fps) {
    WavesFleetAndBattleView* view = openWaves({}, 1.0f / static_cast<float>(fps));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isKeptWhileStill());
    view->openedAt = game::menuClock - 2.0f;
    testing_support::KeptPictureCheck check(
        *view, fps, [this](float dt) { step(dt); }, [this] { drawFrame(); }, [this] { return window_->pixels(); });
    check.standing = true;
    check.frames(0.6f);
    check.standing = false;
    release(*view, WavesFleetAndBattleView::generateTag);
    check.frames(0.6f);
    view->onKeyUp(engine::KeyEscape);
    check.frames(0.6f);
    check.expectFaithful("waves window");
}

TEST_F(WavesGlTest, TheKeptWavesPictureIsTheWindowDrawnAfreshAt60FramesASecond) {
    checkKeptPicture(60);
}

TEST_F(WavesGlTest, TheKeptWavesPictureIsTheWindowDrawnAfreshAt5FramesASecond) {
    checkKeptPicture(5);
}

// The window's blur and the system's glow wait for the clouds' pictures:
// over a second standing with the clouds turning, the blur's passes run for
// their age only on frames that draw a new fog picture (and with it a new
// backdrop), about one a tenth of a second; the glow's flicker is blurred
// again only on those frames; the window repaints on fewer frames than when
// each goes by its own age (their ages apart, as in the game: half as many
// repaints). On each frame before such a frame (the blur and the glow then
// at their oldest, 0.1 s) the frame is compared with both made afresh at
// that instant: the backdrop under the panels drifts a few levels in that
// time (measured 6), and the glow's edge flickers as in the glow's own test.
// How far the flicker moves in 0.1 s hangs on the noise's seed: over seeds
// 20 to 35 levels on 170 to 770 pixels a frame (0.04 % of the window), so at
// most 40 levels and 800 pixels; this seed gives 27 levels, about 510
// pixels. At 5 frames a second every frame draws a picture, blurs the
// backdrop and the glow, as before.
void WavesGlTest::checkBlurWaitsForBackdrop(int fps) {
    const float dt = 1.0f / static_cast<float>(fps);
    WavesFleetAndBattleView* view = openWavesWithHeldFlicker(dt);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->glowShown, nullptr);
    ASSERT_NE(view->getCaptureTexture(), nullptr) << "the GUI blur is on";
    game::BackgroundLayer* backdrop = scene_->getBackgroundLayer();
    game::GasCloudsNode* clouds = backdrop->getClouds();
    ASSERT_NE(clouds, nullptr);
    backdrop->cloudsEnabled = true;
    view->openedAt = game::menuClock - 2.0f;
    // Frames drawn, so that the scene's target holds the clouds.
    const auto frame = [&] {
        engine::Director::instance()->setFrameShown(true);
        step(dt);
        drawFrame();
    };
    for (int i = 0; i < fps / 2; ++i) {
        frame();
    }
    struct Count {
        int frames = 0;
        int blurs = 0;
        int blursApartFromPictures = 0;
        int glowsApartFromBlurs = 0;
        int repaints = 0;
        int compared = 0;
        int largest = 0;
        std::size_t overEight = 0;
    };
    const auto second = [&](bool cut) {
        game::guiBlurWaitsForBackdrop = cut;
        game::wavesGlowRefreshedWithBlur = cut;
        game::menuBackdropStepsWithFog = cut;
        // The glow's age apart from the blur's, as it comes in the game
        // (the glow starts again whenever the system's drawing changes).
        view->glowAge = 0.5f * WavesFleetAndBattleView::wavesGlowRefreshSeconds;
        Count count;
        for (int i = 0; i < fps; ++i) {
            const uint64_t glowBefore = view->glowShown->captureCount();
            const int picturesBefore = clouds->keptPicturesDrawn();
            frame();
            const bool blurred = view->blurRefreshedForAge();
            const bool glowed = view->glowShown->captureCount() != glowBefore;
            const bool picture = clouds->keptPicturesDrawn() != picturesBefore;
            ++count.frames;
            count.blurs += blurred ? 1 : 0;
            count.blursApartFromPictures += blurred && !picture ? 1 : 0;
            count.glowsApartFromBlurs += glowed && !blurred ? 1 : 0;
            count.repaints += view->keptLastVisit() ? 0 : 1;
            if (!cut || fps < 60 || !backdrop->fogPictureDueIn(dt)) {
                continue;
            }
            const std::vector<testing_support::Rgba8> shown = window_->pixels();
            view->renderGuiBlur(-1.0f);
            game::wavesSystemGlowKept = false;
            view->renderSystemGlow(0.0f);
            drawFrame();
            const std::vector<testing_support::Rgba8> fresh = window_->pixels();
            game::wavesSystemGlowKept = true;
            ++count.compared;
            count.largest = std::max(count.largest, testing_support::largestChannelDifference(shown, fresh));
            count.overEight += testing_support::pixelsApartBy(shown, fresh, 8);
        }
        return count;
    };
    const Count cut = second(true);
    const Count uncut = second(false);
    game::guiBlurWaitsForBackdrop = true;
    game::wavesGlowRefreshedWithBlur = true;
    game::menuBackdropStepsWithFog = true;

    EXPECT_EQ(cut.blursApartFromPictures, 0);
    EXPECT_EQ(cut.glowsApartFromBlurs, 0);
    if (fps >= 60) {
        // A picture each tenth of a second, each blurred.
        EXPECT_GE(cut.blurs, 8);
        EXPECT_LE(cut.blurs, 11);
        EXPECT_GE(cut.compared, 8);
        EXPECT_LT(cut.repaints, uncut.repaints);
    } else {
        EXPECT_EQ(cut.blurs, fps);
        EXPECT_EQ(cut.repaints, uncut.repaints);
    }
    EXPECT_LE(cut.largest, 40);
    EXPECT_LE(cut.overEight, 800u * static_cast<std::size_t>(cut.compared));
    std::printf(
        "waves at %d fps: blur for its age on %d frames, repaints %d (each by its own age: %d) of %d; against "
        "the blur and glow made afresh on %d frames: largest %d (%zu pixels over 8)\n",
        fps, cut.blurs, cut.repaints, uncut.repaints, cut.frames, cut.compared, cut.largest, cut.overEight);
}

TEST_F(WavesGlTest, TheBlurWaitsForANewBackdropAndTheGlowForTheBlurAt60FramesASecond) {
    checkBlurWaitsForBackdrop(60);
}

TEST_F(WavesGlTest, TheBlurWaitsForANewBackdropAndTheGlowForTheBlurAt5FramesASecond) {
    checkBlurWaitsForBackdrop(5);
}

// The kept glow's passes drawn round its dots only: every glow blurred, the
// first system standing with its sun flickering, the next one growing in
// over a second and then standing, at 60 and at 5 frames a second, holds
// the same pixels as the passes drawn over the whole window, and added over
// the window in their box alone adds what the whole glow adds.
void WavesGlTest::checkGlowRoundItsDots(int fps) {
    const float dt = 1.0f / static_cast<float>(fps);
    WavesFleetAndBattleView* view = openWavesWithHeldFlicker(dt);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->glowShown, nullptr);
    ASSERT_TRUE(game::wavesGlowBlurredRoundItsDots);
    view->openedAt = game::menuClock - 2.0f;
    engine::RenderTexture& glow = *view->glowShown;
    // The passes' targets have the system window's size.
    const engine::Size size = view->systemWindow->getContentSize();
    const auto pixels = [&glow, &size] {
        const auto w = static_cast<int>(size.width);
        const auto h = static_cast<int>(size.height);
        std::vector<testing_support::Rgba8> read(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        glow.beginCapture();
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
        glow.endCapture();
        return read;
    };
    // The glow as added over the window (only the glow: the window's own
    // drawing is the same both ways).
    engine::RenderTexture* over =
        engine::RenderTexture::createWithSize(static_cast<int>(size.width), static_cast<int>(size.height));
    ASSERT_NE(over, nullptr);
    over->retain();
    const auto shownPixels = [&glow, over, &size] {
        const auto w = static_cast<int>(size.width);
        const auto h = static_cast<int>(size.height);
        std::vector<testing_support::Rgba8> read(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        over->beginCaptureWithClear(0.1f, 0.2f, 0.3f, 1.0f);
        glow.getSprite()->visit();
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
        over->endCapture();
        return read;
    };
    const auto at = [fps](float seconds) { return static_cast<int>(seconds * static_cast<float>(fps)); };
    int compared = 0;
    int boxed = 0;
    int largest = 0;
    int largestShown = 0;
    double boxShare = 0.0;
    for (int i = 0; i < at(2.0f); ++i) {
        if (i == at(0.2f)) {
            release(*view, WavesFleetAndBattleView::systemUpTag);
        }
        const uint64_t before = glow.captureCount();
        engine::Director::instance()->setFrameShown(true);
        step(dt);
        if (glow.captureCount() == before) {
            continue;
        }
        const std::vector<testing_support::Rgba8> cut = pixels();
        std::vector<engine::Rect> boxes;
        if (view->glowPassBoxes(boxes)) {
            ++boxed;
            for (const engine::Rect& box : boxes) {
                boxShare += static_cast<double>(box.size.width * box.size.height / (size.width * size.height));
            }
        }
        const std::vector<testing_support::Rgba8> cutShown = shownPixels();
        game::wavesGlowBlurredRoundItsDots = false;
        view->glowDrawingValid = false;
        view->renderSystemGlow(0.0f);
        game::wavesGlowBlurredRoundItsDots = true;
        largest = std::max(largest, testing_support::largestChannelDifference(cut, pixels()));
        largestShown = std::max(largestShown, testing_support::largestChannelDifference(cutShown, shownPixels()));
        ++compared;
    }
    EXPECT_GE(compared, fps >= 60 ? 12 : at(2.0f) - 1);
    EXPECT_EQ(boxed, compared);
    EXPECT_EQ(largest, 0);
    EXPECT_LE(largestShown, 1);
    over->release();
    std::printf(
        "waves at %d fps: the glow blurred %d times round its dots (%.2f of the window on average), "
        "largest difference %d; added over the window in the box alone: largest difference %d\n",
        fps, compared, compared > 0 ? boxShare / compared : 0.0, largest, largestShown);
}

TEST_F(WavesGlTest, TheGlowsPassesRoundItsDotsGiveTheWholePassesPictureAt60FramesASecond) {
    checkGlowRoundItsDots(60);
}

TEST_F(WavesGlTest, TheGlowsPassesRoundItsDotsGiveTheWholePassesPictureAt5FramesASecond) {
    checkGlowRoundItsDots(5);
}

class WavesScreenshotTest : public WavesGlTest {
protected:
    WavesScreenshotTest() {
        windowWidth = 1920;
        windowHeight = 1080;
    }
};

TEST_F(WavesScreenshotTest, TheWavesWindow) {
    WavesFleetAndBattleView* view = openWaves([](game::PlayerProfile& player) {
        player.currentShipName = "MOTHERSHIP";
    });
    ASSERT_NE(view, nullptr);
    for (int i = 0; i < 4; ++i) {
        release(*view, WavesFleetAndBattleView::countUpTag);
    }
    release(*view, WavesFleetAndBattleView::generateTag);
    release(*view, WavesFleetAndBattleView::systemUpTag);
    run(1.5f, tick);
    // The generate button's tooltip under the pointer.
    const Point generate = view->queensWindow->toWorldSpace(Point(156.0f, 51.0f));
    moveMouse(generate);
    run(1.5f, tick);
    drawFrame();
    EXPECT_TRUE(std::filesystem::exists(saveScreenshot("waves_window")));
}

}  // namespace
