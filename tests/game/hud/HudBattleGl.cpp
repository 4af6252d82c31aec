#include "HudBattleGl.h"

#include <gtest/gtest.h>

#include "engine/platform/KeyCodes.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/GameLayer.h"
#include "game/battle/SpaceShip.h"
#include "game/hud/GameHUDLayer.h"

namespace hud_test {

void HudBattleGlTest::SetUp() {
    SheetBattleGlTest::SetUp();
    if (IsSkipped()) {
        return;
    }
    game::registerBattleHud();
}

game::GameHUDLayer* HudBattleGlTest::startHudBattle() {
    layer_ = startBattle();
    if (layer_ == nullptr) {
        return nullptr;
    }
    hud_ = dynamic_cast<game::GameHUDLayer*>(layer_->hud);
    EXPECT_NE(hud_, nullptr) << "the battle HUD is the scene's HUD";
    return hud_;
}

void HudBattleGlTest::identityView() {
    layer_->setScale(1.0f);
    layer_->setPosition(engine::Point(0.0f, 0.0f));
    game::zoomLevel = 1.0f;
}

void HudBattleGlTest::pointAt(engine::Point hudPoint) {
    hud_->mousePosition = hudPoint;
}

void HudBattleGlTest::pressEnter() {
    layer_->onKeyDown(engine::KeyEnter);
    runTicks(*layer_, 1);
    layer_->onKeyUp(engine::KeyEnter);
}

game::SpaceShip* HudBattleGlTest::ship(std::size_t index) const {
    return dynamic_cast<game::SpaceShip*>(layer_->playerShips.at(index));
}

}  // namespace hud_test
