// Fleet positioning: the first short tick after the set-up freezes the
// battle, blinks nothing, shows the positioning nodes and, in the first
// conquest battle, the tutorial; starting the battle lets it run again with
// the ships held on their spots for one more second.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "engine/platform/KeyCodes.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/NodeRGBA.h"
#include "game/battle/BattleEffects.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleHud.h"
#include "game/battle/BattleServices.h"
#include "game/battle/BattleWorkers.h"
#include "game/battle/GameLayer.h"
#include "game/battle/MotionBody.h"
#include "game/shell/GameModes.h"
#include "game/shell/PlayerProfile.h"
#include "game/units/MotherShip.h"
#include "support/DesignFixture.h"
#include "support/LogCapture.h"
#include "support/SetupBattle.h"

namespace {

using battle_fixture::SetupBattle;
using engine::Point;

// A HUD with the nodes the battle drives, counting what it is asked.
class PositioningHud : public game::PlainBattleHud {
public:
    static PositioningHud* make() {
        auto* hud = new PositioningHud();
        hud->init();
        for (engine::NodeRGBA*& node : hud->nodes) {
            node = engine::NodeRGBA::create();
            hud->addChild(node);
        }
        return hud;
    }
    engine::Node* pausedLabel() const override { return nodes[0]; }
    engine::Node* pressEnterLabel() const override { return nodes[1]; }
    engine::Node* startPrompt() const override { return nodes[2]; }
    engine::Node* fleetPositioningNode(int index) const override {
        return index >= 0 && index < 3 ? nodes[static_cast<std::size_t>(index) + 3] : nullptr;
    }
    void hideHud() override { ++hides; }
    // As the battle HUD's Enter after fleet positioning.
    void handleKeyPressed(int key) override {
        if (key == engine::KeyEnter && game::currentGameLayer != nullptr) {
            game::currentGameLayer->startBattle();
        }
    }

    std::array<engine::NodeRGBA*, 6> nodes{};
    int hides = 0;
};

class CountingEffects : public game::BattleEffects {
public:
    explicit CountingEffects(int& starInits) : starInits_(starInits) {}
    void initStars() override { ++starInits_; }

private:
    int& starInits_;
};

class FleetPositioningTest : public ::testing::Test {
protected:
    void SetUp() override {
        hud_ = PositioningHud::make();
        layer().hud = hud_;
        layer().effects = std::make_unique<CountingEffects>(starInits_);
        game::battleServices().openBattleTutorial = [this](game::GameLayer&) { ++tutorialOpens_; };
    }
    void TearDown() override {
        layer().hud = nullptr;
        hud_->release();
        game::battleTutorialActive = false;
    }

    game::GameLayer& layer() const { return battle_.layer(); }
    game::MotherShip& mother() const { return *dynamic_cast<game::MotherShip*>(layer().playerShips.at(0)); }
    game::PlayerProfile& profile() const { return battle_.player().profile(); }

    void setUpFleet() { layer().battleTick(SetupBattle::tickStep); }
    // The set-up tick, then the first short tick.
    void enterPositioning() {
        setUpFleet();
        layer().battleTick(SetupBattle::tickStep);
    }
    static std::size_t actionsOn(const engine::Node* node) {
        return engine::Director::current()->getActionManager()->actionCountForTarget(node);
    }

    SetupBattle battle_;
    PositioningHud* hud_ = nullptr;
    int starInits_ = 0;
    int tutorialOpens_ = 0;
};

TEST_F(FleetPositioningTest, FirstShortTickFreezesTheBattleForPositioning) {
    setUpFleet();
    mother().outlineRingCounter = 7;
    for (int i = 3; i < 6; ++i) {
        hud_->nodes[static_cast<std::size_t>(i)]->setVisible(false);
    }
    testing_support::LogCapture log;
    layer().battleTick(SetupBattle::tickStep);

    EXPECT_EQ(game::BattleState, game::battleStateFrozen);
    EXPECT_GT(game::gameTime, 0.0f);
    EXPECT_EQ(layer().loadingFadeStart, game::gameTime);
    EXPECT_EQ(game::battleStartGameTime, game::gameTime);
    // Headless, the ring has no sprite; the display test checks its opacity.
    EXPECT_EQ(mother().outlineRingCounter, 0);
    EXPECT_TRUE(engine::Director::current()->particlesPaused);
    // The blink was started and stopped again: both labels transparent and still.
    for (int i = 0; i < 2; ++i) {
        const engine::NodeRGBA* label = hud_->nodes[static_cast<std::size_t>(i)];
        EXPECT_EQ(label->getOpacity(), 0) << i;
        EXPECT_EQ(actionsOn(label), 0u) << i;
    }
    for (int i = 3; i < 6; ++i) {
        EXPECT_TRUE(hud_->nodes[static_cast<std::size_t>(i)]->isVisible()) << i;
    }
    // The frozen tick does not update the mothership; its first tick runs here.
    EXPECT_TRUE(log.contains("MOTHERHSIP FIRST TICK!"));
    EXPECT_TRUE(log.contains("GAMELAYER FIRST TICK CALLED"));
    EXPECT_EQ(starInits_, 1);
    EXPECT_FALSE(game::battleTutorialActive);
    EXPECT_EQ(tutorialOpens_, 0);

    // Later ticks only fade the loading screen.
    layer().battleTick(SetupBattle::tickStep);
    EXPECT_EQ(starInits_, 1);
    EXPECT_EQ(game::battleStartGameTime, layer().loadingFadeStart);
}

// A slow machine's frame of half a second right after the set-up, through
// the frame (cut into short ticks) or handed to the tick whole.
class SlowFramePositioningTest : public FleetPositioningTest, public testing::WithParamInterface<bool> {};

TEST_P(SlowFramePositioningTest, AHalfSecondAfterTheSetUpStillStartsPositioning) {
    setUpFleet();
    ASSERT_EQ(game::BattleState, game::battleStateRunning);
    hud_->nodes[3]->setVisible(false);
    testing_support::LogCapture log;
    GetParam() ? layer().tick(0.5f) : layer().battleTick(0.5f);
    EXPECT_EQ(game::BattleState, game::battleStateFrozen);
    EXPECT_TRUE(log.contains("GAMELAYER FIRST TICK CALLED"));
    EXPECT_GT(layer().loadingFadeStart, 0.0f);
    EXPECT_TRUE(hud_->nodes[3]->isVisible());
}

INSTANTIATE_TEST_SUITE_P(FrameOrTick, SlowFramePositioningTest, testing::Bool());

TEST_F(FleetPositioningTest, DecidedBattleIsNotFrozenButStillShowsPositioning) {
    setUpFleet();
    layer().victoryTime = game::gameTime;
    hud_->nodes[3]->setVisible(false);
    layer().battleTick(SetupBattle::tickStep);

    EXPECT_EQ(game::BattleState, game::battleStateRunning);
    EXPECT_FALSE(engine::Director::current()->particlesPaused);
    EXPECT_TRUE(hud_->nodes[3]->isVisible());
    EXPECT_EQ(hud_->nodes[0]->getOpacity(), 0);
    // Nothing to start: the battle already runs.
    layer().startBattle();
    EXPECT_EQ(layer().holdStamp, 0.0f);
}

TEST_F(FleetPositioningTest, StartedBattleHoldsTheFleetOnItsSpotsForOneSecond) {
    enterPositioning();
    layer().warpShipsTo(30000.0f, -10000.0f);
    // The warp-in blend ends while the battle is still frozen.
    battle_.runTicks(90);
    ASSERT_EQ(game::BattleState, game::battleStateFrozen);
    const Point spot = mother().homePosition;
    ASSERT_EQ(spot, Point(30000.0f, -10000.0f));

    // Enter reaches the HUD through the input queue on the next tick.
    layer().onKeyDown(engine::KeyEnter);
    battle_.runTicks(1);
    EXPECT_EQ(game::BattleState, game::battleStateRunning);
    EXPECT_GT(layer().holdStamp, 0.0f);
    EXPECT_LE(game::gameTime - layer().holdStamp, SetupBattle::tickStep);
    EXPECT_FALSE(engine::Director::current()->particlesPaused);
    EXPECT_FALSE(hud_->nodes[2]->isVisible());
    EXPECT_FALSE(hud_->nodes[3]->isVisible());

    // A push during the held second is undone by the next physics pass.
    game::waitForPhysics();
    mother().motionBody->position = spot + Point(800.0f, 0.0f);
    battle_.runTicks(1);
    EXPECT_EQ(mother().motionBody->position, spot);

    // Once the second is over the ship is free.
    battle_.runTicks(120);
    mother().motionBody->position = spot + Point(800.0f, 0.0f);
    battle_.runTicks(1);
    EXPECT_GT(mother().motionBody->position.distanceTo(spot), 400.0f);

    // A second start changes nothing.
    const float stamp = layer().holdStamp;
    layer().startBattle();
    EXPECT_EQ(layer().holdStamp, stamp);
}

TEST(FleetPositioningTutorialTest, OnlyTheFirstConquestBattleOpensTheTutorial) {
    struct Case {
        float battles;
        int32_t mode;
        bool tutorial;
    };
    const Case cases[] = {
        {1.0f, game::gameModeConquest, true},
        {1.0f, game::gameModeWaves, false},
        {0.0f, game::gameModeConquest, false},
        {2.0f, game::gameModeConquest, false},
        {1.5f, game::gameModeConquest, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "battles " << c.battles << " mode " << c.mode);
        SetupBattle battle;
        auto* hud = PositioningHud::make();
        battle.layer().hud = hud;
        int opens = 0;
        game::battleServices().openBattleTutorial = [&opens](game::GameLayer&) { ++opens; };
        game::PlayerProfile& player = battle.player().profile();
        player.statistics[game::StatBattles] = c.battles;
        player.gameMode = c.mode;
        game::battleTutorialActive = false;

        battle.layer().battleTick(SetupBattle::tickStep);
        battle.layer().battleTick(SetupBattle::tickStep);

        EXPECT_EQ(game::battleTutorialActive, c.tutorial);
        EXPECT_EQ(opens, c.tutorial ? 1 : 0);
        EXPECT_EQ(hud->hides, c.tutorial ? 1 : 0);
        // The paused and press-enter labels and the start prompt give way to the tutorial.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(hud->nodes[static_cast<std::size_t>(i)]->isVisible(), !c.tutorial) << i;
        }
        // The positioning nodes show either way, and the battle is frozen.
        EXPECT_TRUE(hud->nodes[3]->isVisible());
        EXPECT_EQ(game::BattleState, game::battleStateFrozen);
        battle.layer().hud = nullptr;
        hud->release();
    }
    game::battleTutorialActive = false;
}

}  // namespace
