#include "game/battle/BattleHud.h"

#include "game/battle/BattleGlobals.h"
#include "game/battle/GameLayer.h"

namespace game {

void BattleHud::setBattleLayer(GameLayer*) {}
void BattleHud::createOverlayDrawNodes() {}
void BattleHud::setOverlayCanvas(engine::RenderTexture*) {}
void BattleHud::createPanels() {}
void BattleHud::hideHud() {}
void BattleHud::updateHud(float) {}
bool BattleHud::isMouseOverPanel() const {
    return false;
}
void BattleHud::showBattleMessage(const std::string&, float) {}
bool BattleHud::isRetreatCountdownRunning() const {
    return false;
}
bool BattleHud::selectedShipsCentre(engine::Point&) const {
    return false;
}
void BattleHud::handleKeyPressed(int) {}
void BattleHud::handleKeyReleased(int) {}
void BattleHud::handleLeftMousePressed() {}
void BattleHud::handleLeftMouseReleased() {}
void BattleHud::handleRightMousePressed() {}
void BattleHud::handleRightMouseReleased() {}

void showBattleMessage(const std::string& text, float seconds) {
    if (currentGameLayer != nullptr && currentGameLayer->hud != nullptr) {
        currentGameLayer->hud->showBattleMessage(text, seconds);
    }
}

PlainBattleHud* PlainBattleHud::create() {
    auto* hud = new PlainBattleHud();
    if (hud->init()) {
        return engine::autoreleased(hud);
    }
    delete hud;
    return nullptr;
}

bool PlainBattleHud::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    registerMouseLayer();
    return true;
}

}  // namespace game
