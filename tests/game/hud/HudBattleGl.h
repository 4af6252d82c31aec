#pragma once
// The sheet battle with the battle HUD on the test display: the fixture
// battle of the display tests, started through the real scene with
// GameHUDLayer as its HUD, up to fleet positioning.
//
// HudBattleGlTest builds that battle for each case. SharedHudBattleGlTest
// lets the cases of a suite share one: the first case that asks builds it,
// the next ones reuse it (tidied: no selection, no orders, the pause menu
// closed and parked) as long as it is in the stage they ask for, and the
// suite's end tears it down. A case that fails drops it, so the next case
// starts from a new one; so does a case that retires it.

#include "SheetBattleGl.h"
#include "engine/base/Geometry.h"

namespace game {
class GameHUDLayer;
class GameLayer;
class SpaceShip;
}  // namespace game

namespace hud_test {

// The HUD's panels where their slides end and the shown help arrows at full
// opacity: what the scheduler (not stepped by the battle ticks) would have
// made of them, for a screenshot or a timed frame.
void panelsAtRest(game::GameHUDLayer& hud);

class HudBattleGlTest : public battle_gl_test::SheetBattleGlTest {
protected:
    void SetUp() override;

    // The battle up to fleet positioning, with its HUD; null (a failure)
    // when either is missing.
    game::GameHUDLayer* startHudBattle();
    // The camera at scale 1 with the battle's origin at the window's origin,
    // so battle points and HUD points are the same numbers.
    void identityView();
    // The pointer at a HUD point.
    void pointAt(engine::Point hudPoint);
    // Enter as the player presses it, replayed by the next tick.
    void pressEnter();
    game::SpaceShip* ship(std::size_t index) const;
    // panelsAtRest on the battle's HUD.
    void panelsShown() { panelsAtRest(*hud_); }

    game::GameLayer* layer_ = nullptr;
    game::GameHUDLayer* hud_ = nullptr;
};

class HudBattleHost;

// The case's own set-up is not run: the director, the game folder, the
// player and the scene belong to the suite's battle. The window size is the
// fixture's (windowWidth, windowHeight, set in its constructor).
class SharedHudBattleGlTest : public HudBattleGlTest {
protected:
    void SetUp() override;
    void TearDown() override;
    static void TearDownTestSuite();

    // The suite's battle at fleet positioning (not started yet).
    game::GameHUDLayer* positioningBattle();
    // The suite's battle running with the HUD shown; when it has to be
    // started here (Enter), `ticksAfterStart` ticks follow the start.
    game::GameHUDLayer* runningBattle(int ticksAfterStart = 0);
    // The suite's battle in whichever stage it is (at fleet positioning
    // when it has to be built).
    game::GameHUDLayer* anyStageBattle();
    // The battle in use is not handed on to the next case (for a case that
    // changes it beyond tidying, such as a thousand more ships).
    void retireBattleAfterCase() { retireAfterCase_ = true; }

    // The set-up's queen records of the battle in use.
    const battle_gl_test::QueenRecords& queenRecords() const;

private:
    enum class Stage { Positioning, Running, Any };
    game::GameHUDLayer* battleAt(Stage stage);
    static void dropBattle();

    bool retireAfterCase_ = false;
    static inline HudBattleHost* host_ = nullptr;
};

}  // namespace hud_test
