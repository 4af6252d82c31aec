// The score screen after a battle: its texts and buttons by outcome and game
// mode, the count-ups ending on the rewards, the retreat's cost written only
// by continue, the test battle's refusal shown once, and the three screens at
// 1920 x 1080 kept in the build folder to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GuiGlFixture.h"
#include "engine/base/Array.h"
#include "engine/platform/GamePath.h"
#include "engine/platform/Headless.h"
#include "engine/render/LabelBMFont.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleServices.h"
#include "game/gui/AAScene.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiWidget.h"
#include "game/gui/MouseCursor.h"
#include "game/gui/TexturedLayer.h"
#include "game/hud/GasCloudsNode.h"
#include "game/hud/ScoreScene.h"
#include "game/hud/StarsLayer.h"
#include "game/shell/AchievementStore.h"
#include "game/shell/ColorScheme.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/GameModes.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "support/KeptFogCases.h"
#include "support/KeptPictureCheck.h"
#include "support/KeptTargetCheck.h"
#include "support/PixelDifference.h"
#include "support/TempDir.h"

namespace {

using engine::Point;

class ScoreScreenGlTest : public gui_test::GuiGlTest {
protected:
    void SetUp() override {
        GuiGlTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        folder_.write("PLAYERS/conf.cfg", "{}");
        engine::setGameFolder(folder_.path());
        engine::setHeadless(true);
        profile_ = std::make_unique<game::PlayerProfile>("Tester", game::ColorScheme{});
        game::GameState::instance().profile = profile_.get();
        game::GameMode = game::gameModeConquest;
        kept_ = game::difficultyBalance();
    }

    void TearDown() override {
        game::GameState& state = game::GameState::instance();
        state.profile = nullptr;
        state.mouseCursor = nullptr;
        state.testBattle = false;
        state.returningFromBattle = false;
        game::battleServices() = game::BattleServices{};
        game::battleOutcome = game::battleOutcomeNone;
        game::GameMode = game::gameModeConquest;
        game::difficultyBalance() = kept_;
        profile_.reset();
        engine::setGameFolder("");
        GuiGlTest::TearDown();
    }

    game::ScoreScene* open(int32_t outcome) {
        game::battleOutcome = outcome;
        // As the battle makes it: with its plain copy post-process.
        auto* scene = dynamic_cast<game::ScoreScene*>(game::createScoreScene());
        EXPECT_NE(scene, nullptr);
        if (scene != nullptr) {
            root_->addChild(scene);
            step(0.0f);
        }
        return scene;
    }

    void close(game::ScoreScene* scene) {
        root_->removeChildNode(scene, true);
        game::GameState::instance().mouseCursor = nullptr;
        drainPool();
    }

    void run(float seconds, float frame = 1.0f / 30.0f) { steps(static_cast<int>(seconds / frame), frame); }

    testing_support::TempDir folder_;
    std::unique_ptr<game::PlayerProfile> profile_;
    game::DifficultyBalance kept_;
};

TEST_F(ScoreScreenGlTest, TextsAndButtonsFollowTheOutcomeAndTheMode) {
    struct Case {
        int32_t outcome;
        int32_t mode;
        const char* title;
        const char* subtitle;
        bool restart;
        const char* hover;
    };
    const Case cases[] = {
        {game::battleOutcomeVictory, game::gameModeConquest, "Your reward", "mission complete", true,
         "return to galaxy map"},
        {game::battleOutcomeVictory, 1, "all queens successfully destroyed", "mission complete", true,
         "return to fleet manager"},
        {game::battleOutcomeDefeat, game::gameModeConquest, "You were unable to defend the system", "mission failed",
         true, "retreat from this mission with cost to your XP"},
        {game::battleOutcomeRetreat, game::gameModeConquest, "You have retreated from battle!", "retreat", false,
         "retreat from this mission with cost to your XP"},
        {game::battleOutcomeRetreat, 1, "You have retreated from battle!", "retreat", false,
         "retreat from this battle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        game::GameMode = c.mode;
        game::ScoreScene* scene = open(c.outcome);
        ASSERT_NE(scene, nullptr);
        game::ScoreScreen* screen = scene->screen;
        EXPECT_EQ(screen->titleLabel->getLabelText(), c.title);
        EXPECT_EQ(screen->subtitleLabel->getLabelText(), c.subtitle);
        EXPECT_EQ(screen->restartButton != nullptr, c.restart);
        ASSERT_NE(screen->continueButton, nullptr);
        EXPECT_EQ(screen->continueButton->tooltip, c.hover);
        EXPECT_EQ(screen->metalValue != nullptr, c.outcome == game::battleOutcomeVictory && c.mode == 0)
            << "rewards in a conquest victory only";
        close(scene);
    }
}

TEST_F(ScoreScreenGlTest, AConquestVictoryWithoutRewardsEndsOnZeroAndCountsTowardVeteran) {
    profile_->pendingXp = 0.0f;
    profile_->pendingResources = 0.0f;
    const int before = game::AchievementStore::instance().counter("VETERAN");
    game::ScoreScene* scene = open(game::battleOutcomeVictory);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(game::AchievementStore::instance().counter("VETERAN"), before + 1);
    run(10.0f, 0.1f);
    EXPECT_EQ(scene->screen->metalValue->getLabelText(), "0");
    EXPECT_EQ(scene->screen->experienceValue->getLabelText(), "0");
    EXPECT_EQ(scene->screen->titleLabel->getOpacity(), 255);
    close(scene);
}

TEST_F(ScoreScreenGlTest, AConquestRetreatChargesItsCostOnlyOnContinue) {
    game::difficultyBalance().RETREAT_XP_COST = -10.5f;
    engine::Scene* next = nullptr;
    game::battleServices().createGalaxyTransitionScene = [&next] {
        next = engine::Scene::create();
        return next;
    };
    profile_->pendingXp = 5.0f;
    game::ScoreScene* scene = open(game::battleOutcomeRetreat);
    ASSERT_NE(scene, nullptr);
    run(10.0f, 0.1f);
    EXPECT_EQ(scene->screen->experienceValue->getLabelText(), "-10");
    EXPECT_EQ(profile_->pendingXp, 5.0f) << "the screen only shows the cost";
    EXPECT_FALSE(profile_->retreated);
    scene->screen->widgetEvent(game::ScoreScreen::continueTag, game::GuiEventPressed, nullptr);
    EXPECT_EQ(profile_->pendingXp, 5.0f) << "the release counts";
    scene->screen->widgetEvent(game::ScoreScreen::continueTag, game::GuiEventReleased, nullptr);
    EXPECT_EQ(profile_->pendingXp, -10.0f);
    EXPECT_TRUE(profile_->retreated);
    EXPECT_TRUE(game::GameState::instance().returningFromBattle);
    auto* fade = dynamic_cast<engine::TransitionFade*>(director_->getNextScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->getIncomingScene(), next);
    fade->getIncomingScene()->cleanup();
    close(scene);
}

TEST_F(ScoreScreenGlTest, ContinueInATestBattleIsRefusedWithOneLabel) {
    game::GameState::instance().testBattle = true;
    game::ScoreScene* scene = open(game::battleOutcomeDefeat);
    ASSERT_NE(scene, nullptr);
    for (int press = 0; press < 3; ++press) {
        scene->screen->widgetEvent(game::ScoreScreen::continueTag, game::GuiEventReleased, nullptr);
    }
    ASSERT_NE(scene->screen->refusalLabel, nullptr);
    int refusals = 0;
    const engine::Array* children = scene->screen->getChildren();
    for (uint32_t i = 0; children != nullptr && i < children->count(); ++i) {
        const auto* label = dynamic_cast<const engine::LabelBMFont*>(children->objectAt(i));
        refusals += label != nullptr && label->getLabelText() == "can't go back to galaxy when testing battles" ? 1 : 0;
    }
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(director_->getNextScene(), nullptr);
    EXPECT_FALSE(profile_->retreated);
    close(scene);
}

// The star field's fog kept in two pictures and the scene's target shown by
// a blit, against the fog run and the target drawn through the copy program
// at the same instant, every frame over a second at 60 and at 5 frames a
// second, with the pictures at half size (the game's way) and at full size
// (the menu's own comparison tells the tolerances).
TEST_F(ScoreScreenGlTest, TheKeptFogAndTheBlittedSceneShowTheFullDrawing) {
    game::ScoreScene* scene = open(game::battleOutcomeVictory);
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->starField, nullptr);
    game::GasCloudsNode* clouds = scene->starField->gasClouds;
    ASSERT_GT(clouds->keptFogSeconds, 0.0f);
    const float kept = clouds->keptFogSeconds;
    run(10.0f, 0.1f);
    ASSERT_TRUE(clouds->keptFogHalfSize);
    // The fog of every frame, not the star field kept between steps (below).
    game::scoreBackdropKeptPerStep = false;
    for (const auto& [half, fps, tolerance] : testing_support::keptFogCases) {
        SCOPED_TRACE(testing::Message() << fps << " frames a second, " << (half ? "half" : "full") << " size");
        clouds->keptFogHalfSize = half;
        int largest = 0;
        std::ptrdiff_t translucent = 0;
        int cutFrames = 0;
        for (int i = 0; i < fps; ++i) {
            director_->setFrameShown(true);
            step(1.0f / static_cast<float>(fps));
            drawFrame();
            const std::vector<testing_support::Rgba8> cut = window_->pixels();
            // The target is opaque: the blit leaves the frame opaque, as the
            // program does over the game's opaque black frame.
            translucent += std::count_if(cut.begin(), cut.end(), [](const auto& p) { return p.a != 255; });
            cutFrames += clouds->showsKeptFog() && scene->blittedLastShow() ? 1 : 0;
            clouds->keptFogSeconds = 0.0f;
            game::sceneShownByBlit = false;
            clouds->renderClouds(0.0f);
            drawFrame();
            const std::vector<testing_support::Rgba8> full = window_->pixels();
            clouds->keptFogSeconds = kept;
            game::sceneShownByBlit = true;
            largest = std::max(largest, testing_support::largestChannelDifference(cut, full));
        }
        EXPECT_EQ(cutFrames, fps);
        EXPECT_EQ(translucent, 0);
        EXPECT_LE(largest, tolerance);
        std::printf("score screen kept fog (%s size) at %d frames a second: largest difference %d\n",
                    half ? "half" : "full", fps, largest);
    }
    game::scoreBackdropKeptPerStep = true;
    close(scene);
}

// The star field kept in the scene's target between steps of its clouds'
// clock against it drawn at every frame, over a second at 60 and at 5 frames
// a second: at least one drawing a step, more while the stars twinkle fast,
// fewer than frames at 60, every frame at 5; and each kept frame
// within a few levels of that instant's drawing (the clouds drift about a
// level in a step, a twinkling star's rim some levels more: measured 6 at
// 60, none at 5, where every frame draws).
TEST_F(ScoreScreenGlTest, TheStarFieldStandsInTheTargetBetweenStepsOfTheCloudsClock) {
    game::ScoreScene* scene = open(game::battleOutcomeVictory);
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->starField, nullptr);
    game::GasCloudsNode* clouds = scene->starField->gasClouds;
    engine::RenderTexture* target = scene->getSceneTarget();
    ASSERT_NE(target, nullptr);
    run(10.0f, 0.1f);
    for (const int fps : {60, 5}) {
        SCOPED_TRACE(testing::Message() << fps << " frames a second");
        testing_support::KeptTargetCheck check(
            *target, game::scoreBackdropKeptPerStep,
            [&] {
                clouds->renderClouds(0.0f);
                drawFrame();
            },
            [this] { return window_->pixels(); });
        const auto second = check.runSecond(
            fps,
            [this](float seconds) {
                director_->setFrameShown(true);
                step(seconds);
            },
            [this] { drawFrame(); }, [&] { return scene->targetDraws(); },
            [&] { return game::GasCloudsNode::keptStep(clouds->clock()); });
        ASSERT_TRUE(second.compared);
        const int draws = second.draws;
        const std::set<int64_t>& steps = second.steps;
        EXPECT_GE(static_cast<std::size_t>(draws), steps.size());
        if (fps == 5) {
            EXPECT_EQ(draws, fps);
        } else {
            EXPECT_LT(draws, fps * 2 / 3);
        }
        EXPECT_LE(check.largest, 24);
        std::printf("score star field kept per step at %d frames a second: %d draws, largest difference %d\n", fps,
                    draws, check.largest);
    }
    // Hidden within a step: drawn at once.
    const int before = scene->targetDraws();
    scene->starField->setVisible(false);
    drawFrame();
    EXPECT_EQ(scene->targetDraws(), before + 1);
    close(scene);
}

// The screen keeps its picture while nothing on it changes: every frame, at
// 60 and at 5 frames a second, while the windows slide in, while the figures
// count up, in place and while the pointer lights the continue button, is
// the frame the screen draws afresh at that instant. At 60 frames a second
// most frames in place keep it (the blur's passes redraw it every 0.1 s); at
// 5 the passes run at every frame and none does.
TEST_F(ScoreScreenGlTest, TheKeptPictureIsTheScreenDrawnAfresh) {
    profile_->pendingXp = 56.0f;
    profile_->pendingResources = 1234.0f;
    game::GameSettings& settings = game::GameSettings::instance();
    const bool blurWasOn = settings.renderGuiBlur;
    settings.renderGuiBlur = true;
    for (const int fps : {60, 5}) {
        SCOPED_TRACE(testing::Message() << fps << " frames a second");
        game::ScoreScene* scene = open(game::battleOutcomeVictory);
        ASSERT_NE(scene, nullptr);
        ASSERT_TRUE(scene->screen->isKeptWhileStill());
        const float dt = 1.0f / static_cast<float>(fps);
        testing_support::KeptPictureCheck check(
            *scene->screen, fps, [this](float seconds) { step(seconds); }, [this] { drawFrame(); },
            [this] { return window_->pixels(); });
        run(1.9f, dt);
        ASSERT_NE(scene->screen->getMergeTexture(), nullptr) << "the blur is built";
        check.frames(0.5f);  // the score window sliding in
        run(2.6f, dt);
        check.frames(0.5f);  // the figures counting up
        run(5.0f, dt);
        check.standing = true;
        check.frames(1.0f);  // in place
        check.standing = false;
        moveMouse(scene->screen->continueButton->toWorldSpace(Point(25.0f, 25.0f)));
        check.frames(0.6f);
        check.expectFaithful("score screen");
        close(scene);
    }
    settings.renderGuiBlur = blurWasOn;
}

class ScoreScreenShotsGlTest : public ScoreScreenGlTest {
protected:
    void SetUp() override {
        windowWidth = 1920;
        windowHeight = 1080;
        ScoreScreenGlTest::SetUp();
    }
};

TEST_F(ScoreScreenShotsGlTest, VictoryDefeatAndRetreat) {
    profile_->pendingXp = 56.0f;
    profile_->pendingResources = 1234.0f;
    game::difficultyBalance().RETREAT_XP_COST = -10.0f;
    struct Shot {
        int32_t outcome;
        const char* name;
    };
    for (const Shot& shot :
         {Shot{game::battleOutcomeVictory, "score_victory"}, Shot{game::battleOutcomeDefeat, "score_defeat"},
          Shot{game::battleOutcomeRetreat, "score_retreat"}}) {
        SCOPED_TRACE(shot.name);
        game::ScoreScene* scene = open(shot.outcome);
        ASSERT_NE(scene, nullptr);
        scene->record.kills = 42;
        scene->record.shipsLost = 1;
        run(9.0f, 0.1f);
        // The continue button's tooltip, the longest at the right.
        const Point button = scene->screen->continueButton->toWorldSpace(Point(25.0f, 25.0f));
        moveMouse(button);
        run(0.6f, 0.1f);
        drawFrame();
        const std::string path = saveScreenshot(shot.name);
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
        EXPECT_EQ(scene->screen->killsValue->getLabelText(), "42");
        close(scene);
    }
}

// The score screen's texture is clear outside its panels and texts: shown
// only inside their boxes it gives the frame it gives shown whole, while the
// screen comes in and once the count-ups have changed the texts; in place it
// is shown over a quarter of the screen or so.
TEST_F(ScoreScreenShotsGlTest, TheTextureShownInItsBoxesIsTheWholeTexture) {
    profile_->pendingXp = 56.0f;
    profile_->pendingResources = 1234.0f;
    game::ScoreScene* scene = open(game::battleOutcomeVictory);
    ASSERT_NE(scene, nullptr);
    float shown = 0.0f;
    for (const float seconds : {1.5f, 9.0f}) {
        SCOPED_TRACE(testing::Message() << seconds << " s");
        run(seconds, 0.1f);
        drawFrame();
        drawFrame();
        const std::vector<testing_support::Rgba8> boxed = window_->pixels();
        shown = 0.0f;
        for (const engine::Rect& box : scene->screen->getShownBoxes()) {
            shown += box.size.width * box.size.height;
        }
        game::layerTextureShownWhole = true;
        drawFrame();
        const std::vector<testing_support::Rgba8> whole = window_->pixels();
        game::layerTextureShownWhole = false;
        EXPECT_LE(testing_support::largestChannelDifference(boxed, whole), 1);
    }
    EXPECT_GT(shown, 0.0f);
    EXPECT_LT(shown, 0.5f * 1920.0f * 1080.0f);
    close(scene);
}

}  // namespace
