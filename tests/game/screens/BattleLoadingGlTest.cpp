// The way into and out of a battle: the battle loading window (8) with its
// save-slot and battle paths, the transition scene's three journeys and the
// restart scene's wall-clock wait.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "MenuGlFixture.h"
#include "engine/scene/Director.h"
#include "engine/scene/TransitionFade.h"
#include "game/galaxy/BattlePreparation.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyServices.h"
#include "game/gui/GuiButton.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MenuWindowId.h"
#include "game/menus/MenuWindowMakers.h"
#include "game/screens/GameLoadingWindow.h"
#include "game/screens/GameToGalaxyTransitionScene.h"
#include "game/shell/GameModes.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "support/LogCapture.h"

using game::GameLoadingWindow;
using game::GameToGalaxyTransitionScene;
using menus_test::MenuGlTest;
using testing_support::LogCapture;

namespace {

class BattleLoadingTest : public MenuGlTest {
protected:
    void SetUp() override {
        MenuGlTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        useTitleWindows();
        game::setMenuWindowMaker(game::MenuWindowBattleLoading, [] { return GameLoadingWindow::create(); });
        game::registerGalaxyModelServices();
        game::GameState& state = game::GameState::instance();
        state.profile = new game::PlayerProfile("Ada", game::ColorScheme{});
        state.profile->gameMode = game::gameModeConquest;
        game::setGameMode(game::gameModeConquest, nullptr);
        game::transitionToBattle = false;
        game::transitionLoadsSaveSlot = false;
        game::setBattleSceneMaker([this] {
            ++battlesStarted_;
            return engine::Scene::create();
        });
    }
    void TearDown() override {
        game::GameState& state = game::GameState::instance();
        state.setGalaxyObjects(nullptr);
        state.currentStarSystem = nullptr;
        delete state.profile;
        state.profile = nullptr;
        state.pendingSaveSlot = -1;
        game::transitionToBattle = false;
        game::transitionLoadsSaveSlot = false;
        game::RestartScene::setClock(nullptr);
        game::setBattleSceneMaker(nullptr);
        MenuGlTest::TearDown();
    }

    // A menu scene that has run `seconds`, then window 8 shown.
    GameLoadingWindow* showLoadingAfter(float seconds) {
        game::MainMenuManager* scene = startMenuScene(game::MenuWindowMainMenu);
        run(seconds);
        game::showMenuWindow(scene, game::MenuWindowBattleLoading, 0.75f);
        return dynamic_cast<GameLoadingWindow*>(scene->getWindow(game::MenuWindowBattleLoading));
    }

    int battlesStarted_ = 0;

    float battles() const { return game::GameState::instance().profile->statistics[game::StatBattles]; }

    // Ticks a transition scene made on its own for `seconds` (1/120 s each).
    static void tickFor(GameToGalaxyTransitionScene* scene, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 120.0f + 0.5f); ++i) {
            scene->tick(1.0f / 120.0f);
        }
    }
};

TEST_F(BattleLoadingTest, APendingSlotWinsOverTheBattlePath) {
    game::GameState::instance().pendingSaveSlot = 2;
    game::transitionToBattle = true;
    GameLoadingWindow* window = showLoadingAfter(1.5f);  // the clock is past 1 s
    ASSERT_NE(window, nullptr);
    run(0.5f);
    EXPECT_TRUE(window->slotLoadStarted);
    EXPECT_FALSE(window->gameSaved);
    EXPECT_TRUE(game::transitionLoadsSaveSlot);
    EXPECT_FALSE(game::transitionToBattle);
    EXPECT_EQ(battles(), 0.0f) << "nothing saved";
    EXPECT_NE(dynamic_cast<engine::TransitionFade*>(director_->getNextScene()), nullptr);
    EXPECT_FALSE(window->backButton->isVisible());
}

TEST_F(BattleLoadingTest, TheBattlePathCountsSavesOnTheFirstShownUpdateAndClearsTheSlotFlag) {
    game::transitionLoadsSaveSlot = true;  // left from a slot load
    auto* galaxy = new game::GalaxyData();
    game::GameState::instance().setGalaxyObjects(galaxy);
    LogCapture log;
    GameLoadingWindow* window = showLoadingAfter(1.5f);
    ASSERT_NE(window, nullptr);
    step(1.0f / 60.0f);
    // "SHOW MENU: 8" and "GAME STATE SAVED" one frame apart; the time the
    // save takes is a benchmark's (bench_game_galaxy saveBeforeBattle).
    const auto& lines = log.lines();
    std::size_t shown = lines.size();
    std::size_t saved = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        shown = lines[i].find("SHOW MENU: 8") != std::string::npos ? i : shown;
        saved = lines[i].find("GAME STATE SAVED") != std::string::npos ? i : saved;
    }
    ASSERT_LT(shown, lines.size());
    ASSERT_LT(saved, lines.size());
    EXPECT_LT(shown, saved);
    EXPECT_TRUE(window->gameSaved);
    EXPECT_EQ(battles(), 1.0f);
    EXPECT_TRUE(game::transitionToBattle);
    EXPECT_FALSE(game::transitionLoadsSaveSlot);
    run(1.0f);
    EXPECT_EQ(battles(), 1.0f) << "once per window";
    EXPECT_EQ(log.count("GAME STATE SAVED"), 1);
    game::PlayerProfile reread("Ada", game::ColorScheme{});
    EXPECT_EQ(reread.statistics[game::StatBattles], 1.0f);
}

TEST_F(BattleLoadingTest, AYoungMenuWaitsForItsSecondAndOtherModesGoWithoutSaving) {
    GameLoadingWindow* window = showLoadingAfter(0.1f);
    ASSERT_NE(window, nullptr);
    step(1.0f / 60.0f);
    EXPECT_FALSE(window->gameSaved) << "the window clock is not yet past 1 s";
    run(1.0f);
    EXPECT_TRUE(window->gameSaved);
    EXPECT_EQ(battles(), 1.0f);

    game::setGameMode(5, nullptr);
    game::GameState::instance().profile->statistics[game::StatBattles] = 0.0f;
    GameLoadingWindow* other = showLoadingAfter(1.5f);
    step(1.0f / 60.0f);
    EXPECT_TRUE(other->gameSaved);
    EXPECT_TRUE(game::transitionToBattle);
    EXPECT_EQ(battles(), 0.0f);
}

TEST_F(BattleLoadingTest, BackFromABattleTheGalaxyMenuReplacesTheTransitionOnce) {
    registerTestWindows({game::MenuWindowGalaxyLoading});
    auto* scene = GameToGalaxyTransitionScene::create();
    ASSERT_NE(scene, nullptr);
    scene->retain();
    LogCapture log;
    tickFor(scene, 2.9f);
    EXPECT_EQ(director_->getNextScene(), nullptr);
    tickFor(scene, 0.2f);
    EXPECT_TRUE(scene->done);
    EXPECT_EQ(log.count("GALAXY VIEW REPALCED"), 1);
    auto* fade = dynamic_cast<engine::TransitionFade*>(director_->getNextScene());
    ASSERT_NE(fade, nullptr);
    tickFor(scene, 1.0f);
    EXPECT_EQ(log.count("GALAXY VIEW REPALCED"), 1);
    EXPECT_EQ(log.count("GALAXY_TRANSITION_TIME"), 492) << "one line a tick";
    scene->release();
}

TEST_F(BattleLoadingTest, ARefusedSlotIsReportedAndTheProfileStaysAsItWas) {
    registerTestWindows({game::MenuWindowGalaxyLoading});
    game::GameState& state = game::GameState::instance();
    state.profile->seed = 77;
    ASSERT_TRUE(state.profile->save());
    state.pendingSaveSlot = 3;  // never written
    state.returningFromBattle = true;
    game::transitionLoadsSaveSlot = true;
    auto* scene = GameToGalaxyTransitionScene::create();
    ASSERT_NE(scene, nullptr);
    scene->retain();
    LogCapture log;
    tickFor(scene, 3.1f);
    EXPECT_TRUE(log.contains("LOADING GAME FROM SAVED STATE AND OVERWRITING OLD DATA FOR PLAYER"));
    EXPECT_TRUE(log.contains("SAVE SLOT 3 NOT RESTORED"));
    EXPECT_EQ(state.pendingSaveSlot, -1);
    EXPECT_FALSE(state.returningFromBattle);
    EXPECT_TRUE(game::transitionLoadsSaveSlot) << "kept until the next battle loading";
    EXPECT_NE(director_->getNextScene(), nullptr);
    game::PlayerProfile reread("Ada", game::ColorScheme{});
    EXPECT_EQ(reread.seed, 77);
    scene->release();
}

TEST_F(BattleLoadingTest, TheRestartSceneWaitsTwoSecondsOfWallClock) {
    uint32_t now = 50000;
    game::RestartScene::setClock([&now] { return now; });
    auto* scene = game::RestartScene::create();
    ASSERT_NE(scene, nullptr);
    scene->retain();
    scene->onEnterFinished();
    // Frames of game time do not count; the wall clock does, paused or not.
    for (int i = 0; i < 600; ++i) {
        scene->draw();
    }
    EXPECT_FALSE(scene->done);
    now += 2000;
    scene->draw();
    EXPECT_FALSE(scene->done);
    EXPECT_EQ(battlesStarted_, 0);
    now += 1;
    scene->draw();
    EXPECT_TRUE(scene->done);
    EXPECT_EQ(battlesStarted_, 1);
    scene->draw();
    EXPECT_EQ(battlesStarted_, 1);
    EXPECT_NE(director_->getNextScene(), nullptr);
    scene->release();
    drainPool();
}

// The score screen's restart brings the restart scene in through a fade; a
// machine slow enough to spend the two seconds inside the fade must still
// get its battle: a battle started during the fade would be replaced by the
// restart scene again when the fade ends, and the game would hang on it.
TEST_F(BattleLoadingTest, TheRestartSceneStartsItsBattleOnlyOnceTheFadeBringingItInIsOver) {
    uint32_t now = 50000;
    game::RestartScene::setClock([&now] { return now; });
    auto* scene = game::RestartScene::create();
    ASSERT_NE(scene, nullptr);
    scene->retain();
    // The fade that brings it in still runs when the wait is over.
    now += 2500;
    scene->draw();
    EXPECT_FALSE(scene->done);
    EXPECT_EQ(battlesStarted_, 0) << "no battle while the fade runs";
    // The fade over (the scene has fully entered): the battle follows at once.
    scene->onEnterFinished();
    scene->draw();
    EXPECT_TRUE(scene->done);
    EXPECT_EQ(battlesStarted_, 1);
    scene->release();
    drainPool();
}

TEST_F(BattleLoadingTest, IntoBattleTheBattleSceneFollowsAtThreeSecondsWithoutAFade) {
    game::transitionToBattle = true;
    auto* scene = GameToGalaxyTransitionScene::create();
    ASSERT_NE(scene, nullptr);
    scene->retain();
    tickFor(scene, 2.95f);
    EXPECT_EQ(battlesStarted_, 0);
    tickFor(scene, 0.1f);
    EXPECT_EQ(battlesStarted_, 1);
    EXPECT_FALSE(game::transitionToBattle);
    EXPECT_EQ(dynamic_cast<engine::TransitionFade*>(director_->getNextScene()), nullptr);
    EXPECT_NE(director_->getNextScene(), nullptr);
    tickFor(scene, 1.0f);
    EXPECT_EQ(battlesStarted_, 1);
    scene->release();
}

// Into a battle the loading screen is held only while the fade brings the
// transition in (the battle scene shows the same screen); back to the galaxy
// the hold stays 3 s, and the old hold comes back with the switch off.
TEST_F(BattleLoadingTest, IntoBattleTheBattleSceneFollowsOnceTheFadeIsOver) {
    struct Case {
        bool cut;
        bool intoBattle;
        float fadeSeconds;
        bool followsTheFade;  // false: the switch at 3 s
    };
    const Case cases[] = {
        {true, true, 1.0f, true},
        {true, true, 0.25f, true},    // a short fade: at its end
        {false, true, 1.0f, false},   // the old hold
        {true, false, 1.0f, false},   // back to the galaxy: the hold stays
    };
    registerTestWindows({game::MenuWindowGalaxyLoading});
    for (const Case& c : cases) {
        const std::string name = std::string(c.cut ? "cut" : "old") + (c.intoBattle ? " into battle" : " to galaxy") +
                                 " fade " + std::to_string(c.fadeSeconds);
        game::battleFollowsTheFade = c.cut;
        game::transitionToBattle = c.intoBattle;
        battlesStarted_ = 0;
        auto* scene = GameToGalaxyTransitionScene::create();
        ASSERT_NE(scene, nullptr);
        scene->retain();
        tickFor(scene, c.fadeSeconds - 1.0f / 120.0f);
        EXPECT_FALSE(scene->done) << name << ": not while the fade runs";
        scene->onEnterFinished();
        tickFor(scene, 2.0f / 120.0f);
        EXPECT_EQ(scene->done, c.followsTheFade) << name;
        tickFor(scene, 3.1f - c.fadeSeconds);
        EXPECT_TRUE(scene->done) << name;
        EXPECT_EQ(battlesStarted_, c.intoBattle ? 1 : 0) << name;
        scene->release();
        drainPool();
    }
    game::battleFollowsTheFade = true;
}

}  // namespace
