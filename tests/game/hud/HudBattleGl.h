#pragma once
// The sheet battle with the battle HUD on the test display: the fixture
// battle of the display tests, started through the real scene with
// GameHUDLayer as its HUD, up to fleet positioning.

#include "SheetBattleGl.h"
#include "engine/base/Geometry.h"

namespace game {
class GameHUDLayer;
class GameLayer;
class SpaceShip;
}  // namespace game

namespace hud_test {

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

    game::GameLayer* layer_ = nullptr;
    game::GameHUDLayer* hud_ = nullptr;
};

}  // namespace hud_test
