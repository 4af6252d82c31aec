/*
 * Supplies the neutral answers of a HUD that shows nothing, the global entry point for battle
 * messages, and the bare layer used when no real HUD exists. Queries answer false, null or a zero
 * vector, so a derived HUD overrides only what it has. PlainBattleHud keeps all these defaults and
 * adds just a registered mouse layer.
 */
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
// The centre is left untouched on false, so a caller must test the result before reading it.
bool BattleHud::selectedShipsCentre(engine::Point&) const {
    return false;
}
bool BattleHud::isKeyHeld(int) const {
    return false;
}
engine::Point BattleHud::facingDragDirection() const {
    return {};
}
void BattleHud::setRepairSwitch(bool) {}
void BattleHud::setAttackSwitch(bool) {}
void BattleHud::announceCoreReady() {}
void BattleHud::coreCommandSpent(int) {}
void BattleHud::hideCoreChargeReminder() {}
void BattleHud::createShipStatePanel() {}
// The highlight is written even when no part is hovered, so the caller never reads an unset value.
GameObject* BattleHud::hoveredPart(float& highlight) const {
    highlight = 0.0f;
    return nullptr;
}
engine::RgbaColorF BattleHud::guardColor() const {
    return {0.0f, 1.0f, 0.0f, 1.0f};
}
engine::Node* BattleHud::pausedLabel() const {
    return nullptr;
}
engine::Node* BattleHud::pressEnterLabel() const {
    return nullptr;
}
engine::Node* BattleHud::startPrompt() const {
    return nullptr;
}
engine::Node* BattleHud::fleetPositioningNode(int) const {
    return nullptr;
}
void BattleHud::handleKeyPressed(int) {}
void BattleHud::handleKeyReleased(int) {}
void BattleHud::handleLeftMousePressed() {}
void BattleHud::handleLeftMouseReleased() {}
void BattleHud::handleRightMousePressed() {}
void BattleHud::handleRightMouseReleased() {}

// Goes through the running layer to its HUD's virtual method of the same name; the text is
// dropped, not kept for later, when either is null.
void showBattleMessage(const std::string& text, float seconds) {
    if (currentGameLayer != nullptr && currentGameLayer->hud != nullptr) {
        currentGameLayer->hud->showBattleMessage(text, seconds);
    }
}

// The caller gets an autoreleased layer and must retain it to keep it; a layer whose init failed
// is deleted here and null returned.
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
    // Registered only once the base layer is initialised, so a failed init leaves no registration
    // behind.
    registerMouseLayer();
    return true;
}

}  // namespace game
