// The battle HUD on the sheet battle: fleet positioning and the start, the
// player's orders (formation move, facing, drag box, keys), the pause menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "HudBattleGl.h"
#include "engine/platform/KeyCodes.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DrawNode.h"
#include "game/battle/BattleEffects.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleQueen.h"
#include "game/battle/GameLayer.h"
#include "game/battle/SpaceShip.h"
#include "game/gui/GuiWindow.h"
#include "game/hud/GameHUDLayer.h"
#include "game/hud/GameNotificationSystemPanel.h"
#include "game/shell/GameSettings.h"
#include "support/LogCapture.h"

namespace {

using engine::Point;

// Effects that only note the explosions asked of them.
class ExplosionRecorder : public game::BattleEffects {
public:
    struct Spawn {
        Point at;
        int kind;
        bool silent;
    };
    void spawnExplosion(const Point& at, int kind, bool silent) override { spawns.push_back({at, kind, silent}); }
    std::vector<Spawn> spawns;
};

class BattleHudCommandsGlTest : public hud_test::SharedHudBattleGlTest {
protected:
    std::string notification() const { return hud_->notificationPanel->messageLabel->getLabelText(); }
};

TEST_F(BattleHudCommandsGlTest, FleetPositioningThenEnterStartsTheBattle) {
    ASSERT_NE(positioningBattle(), nullptr);
    ASSERT_EQ(game::BattleState, game::battleStateFrozen);
    EXPECT_TRUE(hud_->positionFleetLabel->isVisible());
    EXPECT_EQ(hud_->positionFleetLabel->getLabelText(), "POSITION YOUR FLEET");
    EXPECT_TRUE(hud_->readyHintLabel->isVisible());

    // The placement zone is drawn around the first body: a valid point is
    // green and a click warps the fleet there.
    identityView();
    const Point valid(40000.0f, 0.0f);
    pointAt(valid);
    hud_->drawTacticalOverlay();
    EXPECT_TRUE(hud_->placementValid);
    EXPECT_GT(hud_->orbitNode->vertexCount(), 0u) << "the zone's fill";
    ASSERT_NE(hud_->overlayCanvas, nullptr);
    EXPECT_TRUE(hud_->overlayCanvas->isVisible()) << "the canvas shows what it holds";
    // A hidden HUD leaves the canvas empty, and an empty canvas is not drawn.
    hud_->setVisible(false);
    hud_->drawTacticalOverlay();
    EXPECT_FALSE(hud_->overlayCanvas->isVisible());
    hud_->setVisible(true);
    hud_->drawTacticalOverlay();
    EXPECT_TRUE(hud_->overlayCanvas->isVisible());
    hud_->handleLeftMousePressed();
    EXPECT_EQ(ship(0)->warpTargetPosition, valid);

    // Too close to the star: red, and the click moves nothing.
    const Point tooClose(20000.0f, 0.0f);
    pointAt(tooClose);
    hud_->drawTacticalOverlay();
    EXPECT_FALSE(hud_->placementValid);
    hud_->handleLeftMousePressed();
    EXPECT_EQ(ship(0)->warpTargetPosition, valid);

    // A move and a click that arrive in one frame (no overlay drawn between)
    // are judged at the click's point, as the ring there will show it.
    struct SameFrame {
        Point drawnAt;
        Point clickedAt;
        bool moves;
    };
    const Point alsoValid(0.0f, 45000.0f);
    for (const SameFrame& c : {SameFrame{valid, tooClose, false}, SameFrame{tooClose, alsoValid, true}}) {
        SCOPED_TRACE(c.moves);
        pointAt(c.drawnAt);
        hud_->drawTacticalOverlay();
        pointAt(c.clickedAt);
        hud_->handleLeftMousePressed();
        EXPECT_EQ(hud_->placementValid, c.moves);
        EXPECT_EQ(ship(0)->warpTargetPosition, c.moves ? c.clickedAt : valid);
        hud_->drawTacticalOverlay();
        EXPECT_EQ(hud_->placementValid, c.moves) << "the ring agrees";
    }
    pointAt(valid);
    hud_->drawTacticalOverlay();
    hud_->handleLeftMousePressed();
    ASSERT_EQ(ship(0)->warpTargetPosition, valid);

    // Escape before the start only reminds.
    layer_->onKeyDown(engine::KeyEscape);
    runTicks(*layer_, 1);
    layer_->onKeyUp(engine::KeyEscape);
    EXPECT_EQ(notification(), "select fleet position first!");
    EXPECT_FALSE(hud_->pauseMenuOpen);
    EXPECT_EQ(game::BattleState, game::battleStateFrozen);

    testing_support::LogCapture log;
    pressEnter();
    EXPECT_TRUE(log.contains("SHOW GAME HUD")) << "Enter shows the HUD";
    EXPECT_EQ(game::BattleState, game::battleStateRunning);
    EXPECT_GT(layer_->battleStartTime, 0.0f);
    EXPECT_TRUE(hud_->hudShown);
    EXPECT_FALSE(hud_->positionFleetLabel->isVisible());
    const float clockBefore = game::battleClock;
    runTicks(*layer_, 10);
    EXPECT_GT(game::battleClock, clockBefore) << "the battle runs";
}

TEST_F(BattleHudCommandsGlTest, FormationMoveFacingAndDragBox) {
    ASSERT_NE(runningBattle(), nullptr);
    identityView();
    game::SpaceShip* mother = ship(0);
    game::SpaceShip* destroyer = ship(1);
    mother->setPositionAndAngle(Point(30000.0f, -30000.0f), 0.0f);
    destroyer->setPositionAndAngle(Point(36000.0f, -30000.0f), 0.0f);

    // Of two selected ships the nearer one gets the clicked point.
    hud_->selectShip(mother);
    hud_->selectShip(destroyer);
    ASSERT_EQ(hud_->selectedShips.size(), 2u);
    const Point target(40000.0f, -30000.0f);
    pointAt(target);
    hud_->handleRightMousePressed();
    ASSERT_EQ(destroyer->waypoints.size(), 1u);
    ASSERT_EQ(mother->waypoints.size(), 1u);
    EXPECT_EQ(destroyer->waypoints.front(), target) << "the nearer ship takes the point";
    EXPECT_NE(mother->waypoints.front(), target) << "the other is placed around it";
    EXPECT_EQ(hud_->battleOrderMode, 2);

    // A right drag of exactly the threshold gives no facing; a little more does.
    struct Drag {
        float length;
        bool faces;
    };
    for (const Drag& drag : {Drag{500.0f, false}, Drag{500.1f, true}}) {
        SCOPED_TRACE(drag.length);
        pointAt(target);
        hud_->handleRightMousePressed();
        pointAt(target + Point(0.0f, drag.length));
        hud_->handleRightMouseReleased();
        const Point facing = hud_->facingDragDirection();
        EXPECT_EQ(facing.x != 0.0f || facing.y != 0.0f, drag.faces);
        if (drag.faces) {
            EXPECT_NEAR(facing.y, 1.0f, 1e-5f);
        }
        EXPECT_EQ(hud_->rightPressWorld, Point());
    }

    // A click that moves 10 points opens no box; one that moves further does.
    const Point press(400.0f, 300.0f);
    hud_->clickCount = 1;
    hud_->leftPressPosition = press;
    hud_->leftButtonHeld = true;
    game::mouseOverHud = false;
    pointAt(press + Point(10.0f, 0.0f));
    hud_->runDragBox();
    EXPECT_FALSE(hud_->dragSelecting);
    pointAt(press + Point(10.0f, 1.0f));
    hud_->runDragBox();
    EXPECT_TRUE(hud_->dragSelecting);
    // The box spans both ships: they are selected on the release.
    hud_->dragStartWorld = Point(29000.0f, -31000.0f);
    pointAt(Point(37000.0f, -29000.0f));
    hud_->leftButtonHeld = false;
    hud_->clearSelection();
    hud_->handleLeftMouseReleased();
    EXPECT_FALSE(hud_->dragSelecting);
    EXPECT_EQ(hud_->selectedShips.size(), 2u);
}

TEST_F(BattleHudCommandsGlTest, KeysCentreHoldQueensAndEraseWaypoints) {
    ASSERT_NE(runningBattle(), nullptr);
    game::GameObject* flagship = game::getMotherShip();
    ASSERT_NE(flagship, nullptr);
    for (int key : {int{'C'}, 99}) {
        SCOPED_TRACE(key);
        layer_->glideStartAt = -1.0f;
        hud_->handleKeyPressed(key);
        EXPECT_GE(layer_->glideStartAt, 0.0f) << "a glide starts";
        EXPECT_EQ(layer_->glideTarget, flagship->getPosition());
    }

    std::vector<game::BattleQueen*> queens;
    for (game::GameObject* object : layer_->objects) {
        if (auto* queen = dynamic_cast<game::BattleQueen*>(object)) {
            queen->holding = false;
            queens.push_back(queen);
        }
    }
    ASSERT_FALSE(queens.empty());
    for (bool held : {true, false}) {
        hud_->handleKeyReleased('B');
        for (const game::BattleQueen* queen : queens) {
            EXPECT_EQ(queen->holding, held);
        }
    }

    // L (and the developers' own release code 108) puts the destroyer-loss
    // explosion under the pointer, without its sound.
    identityView();
    pointAt(Point(3000.0f, 1000.0f));
    game::GameSettings& settings = game::GameSettings::instance();
    const bool developer = settings.devCheats;
    std::unique_ptr<game::BattleEffects> effects = std::move(layer_->effects);
    for (const bool cheats : {false, true}) {
        settings.devCheats = cheats;
        for (const int key : {int{'L'}, 108}) {
            auto recorder = std::make_unique<ExplosionRecorder>();
            const ExplosionRecorder& explosions = *recorder;
            layer_->effects = std::move(recorder);
            hud_->handleKeyReleased(key);
            const bool spawns = key == 'L' || cheats;
            EXPECT_EQ(explosions.spawns.size(), spawns ? 1u : 0u) << key << " cheats " << cheats;
            for (const ExplosionRecorder::Spawn& spawn : explosions.spawns) {
                EXPECT_EQ(spawn.kind, 4);
                EXPECT_TRUE(spawn.silent) << key;
                EXPECT_EQ(spawn.at, hud_->mouseWorldPoint());
            }
        }
    }
    layer_->effects = std::move(effects);
    settings.devCheats = developer;

    // Delete erases the waypoint nearest the pointer; the last one takes
    // the path with it.
    game::SpaceShip* mother = ship(0);
    hud_->selectShip(mother);
    mother->waypoints = {Point(1000.0f, 0.0f), Point(5000.0f, 0.0f)};
    mother->pathPoints = {Point(500.0f, 0.0f)};
    pointAt(Point(4800.0f, 0.0f));
    hud_->handleKeyPressed(engine::KeyDelete);
    ASSERT_EQ(mother->waypoints.size(), 1u);
    EXPECT_EQ(mother->waypoints.front(), Point(1000.0f, 0.0f));
    EXPECT_FALSE(mother->pathPoints.empty());
    hud_->handleKeyPressed(engine::KeyDelete);
    EXPECT_TRUE(mother->waypoints.empty());
    EXPECT_TRUE(mother->pathPoints.empty());
}

TEST_F(BattleHudCommandsGlTest, PauseMenuEnterOptionsAndVictoryTimer) {
    ASSERT_NE(runningBattle(), nullptr);
    ASSERT_EQ(game::BattleState, game::battleStateRunning);

    hud_->handleKeyPressed(engine::KeyEscape);
    EXPECT_TRUE(hud_->pauseMenuOpen);
    EXPECT_EQ(game::BattleState, game::battleStateFrozen);
    EXPECT_FALSE(hud_->hudShown);
    // Enter resumes while the menu stays open.
    hud_->handleKeyPressed(engine::KeyEnter);
    EXPECT_EQ(game::BattleState, game::battleStateRunning);
    EXPECT_TRUE(hud_->pauseMenuOpen);
    hud_->handleKeyPressed(engine::KeyEscape);
    EXPECT_FALSE(hud_->pauseMenuOpen);
    EXPECT_TRUE(hud_->hudShown);

    // "options" keeps the battle paused; its back button brings the menu back.
    hud_->handleKeyPressed(engine::KeyEscape);
    ASSERT_EQ(game::BattleState, game::battleStateFrozen);
    hud_->deferredWidgetEvent(nullptr, game::GameHUDLayer::TagOptions, 1003);
    EXPECT_FALSE(hud_->pauseMenuOpen);
    EXPECT_EQ(game::BattleState, game::battleStateFrozen);
    hud_->deferredWidgetEvent(nullptr, game::GameHUDLayer::TagOptionsBack, 1003);
    EXPECT_TRUE(hud_->pauseMenuOpen);
    EXPECT_EQ(game::BattleState, game::battleStateFrozen);
    hud_->closePauseMenu(false);
    ASSERT_EQ(game::BattleState, game::battleStateRunning);

    // The quit dialog's "no" only hides it; "yes" outside the menu does nothing.
    hud_->deferredWidgetEvent(nullptr, 10010, 1003);
    EXPECT_EQ(game::BattleState, game::battleStateRunning);

    // During the victory timer the menu hides the HUD but does not freeze.
    layer_->victoryTime = game::gameTime;
    hud_->openPauseMenu(false);
    EXPECT_TRUE(hud_->pauseMenuOpen);
    EXPECT_EQ(game::BattleState, game::battleStateRunning);
    EXPECT_FALSE(hud_->hudShown);
    layer_->victoryTime = -1.0f;
}

// The pause menu counts as a panel under the pointer where it is shown, so
// a click on its buttons selects nothing in the battle behind it; slid out
// of sight it covers nothing.
TEST_F(BattleHudCommandsGlTest, ThePauseMenuTakesTheClicksOverIt) {
    ASSERT_NE(runningBattle(), nullptr);
    ASSERT_NE(hud_->pauseWindow, nullptr);
    const engine::Size screen = hud_->getContentSize();
    const Point centre(screen.width / 2.0f, screen.height / 2.0f);
    const Point hidden = hud_->pauseWindow->getPosition();
    pointAt(centre);
    EXPECT_FALSE(hud_->isMouseOverPanel());
    hud_->pauseWindow->setPosition(centre);
    EXPECT_TRUE(hud_->isMouseOverPanel());
    hud_->pauseWindow->setPosition(hidden);
    EXPECT_FALSE(hud_->isMouseOverPanel());
}

// The developer key T, which playthroughs press to win a battle quickly:
// nothing without the developer switch; with it every queen dies (she
// explodes and fades out first) and the battle is left without queens.
TEST_F(BattleHudCommandsGlTest, DeveloperKeyTDestroysEveryQueen) {
    ASSERT_NE(runningBattle(), nullptr);
    retireBattleAfterCase();
    const auto liveQueens = [this] {
        return std::count_if(layer_->objects.begin(), layer_->objects.end(), [](const game::GameObject* object) {
            return object->unitType == game::UNIT_ENEMY_QUEEN && !game::isObjectGone(object);
        });
    };
    ASSERT_GT(liveQueens(), 0);
    game::GameSettings& settings = game::GameSettings::instance();
    const bool developer = settings.devCheats;

    settings.devCheats = false;
    hud_->handleKeyPressed('T');
    runTicks(*layer_, 150);
    EXPECT_GT(liveQueens(), 0) << "players have no such key";

    settings.devCheats = true;
    {
        testing_support::LogCapture log;
        hud_->handleKeyPressed('T');
        EXPECT_TRUE(log.contains("DEVELOPER KEY T: ")) << "the key logs what it struck";
    }
    // Her death takes a second of battle time.
    runTicks(*layer_, 150);
    EXPECT_EQ(liveQueens(), 0);
    settings.devCheats = developer;
}

TEST_F(BattleHudCommandsGlTest, FlagshipArrowFadesBeyondHalfTheWidth) {
    ASSERT_NE(anyStageBattle(), nullptr);
    game::GameObject* flagship = game::getMotherShip();
    ASSERT_NE(flagship, nullptr);
    hud_->updateFlagshipArrow();
    ASSERT_NE(hud_->flagshipArrow, nullptr);
    const float w = static_cast<float>(width);
    const Point centre(w / 2.0f, static_cast<float>(height) / 2.0f);
    struct Case {
        float distance;
        int opacity;
    };
    for (const Case& c : {Case{0.0f, 0}, Case{w / 2.0f, 0}, Case{w / 2.0f + 100.0f, 127}, Case{w / 2.0f + 200.0f, 255},
                          Case{w * 3.0f, 255}}) {
        SCOPED_TRACE(c.distance);
        layer_->setScale(1.0f);
        layer_->setPosition(centre + Point(c.distance, 0.0f) - flagship->getPosition());
        hud_->updateFlagshipArrow();
        EXPECT_NEAR(hud_->flagshipArrow->getOpacity(), c.opacity, 1);
        if (c.distance > 0.0f) {
            EXPECT_NEAR(hud_->flagshipArrow->getPositionX(), centre.x + 0.375f * static_cast<float>(height), 0.01f);
        }
    }
}

}  // namespace
