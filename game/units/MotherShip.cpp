#include "game/units/MotherShip.h"

#include "game/battle/BattleGlobals.h"
#include "game/battle/GameLayer.h"
#include "game/battle/PowerLinePulse.h"
#include "game/battle/ShipDesignPart.h"
#include "game/shell/UnitType.h"

namespace game {

MotherShip::MotherShip(ShipDesign* shipDesign) : PlayerShip(shipDesign, UNIT_MOTHER_SHIP, speed, turnRate) {
    if (currentGameLayer != nullptr) {
        currentGameLayer->motherShip = this;
    }
}

void MotherShip::update(float dt) {
    PlayerShip::update(dt);
    if (isObjectGone(this)) {
        return;
    }
    for (ShipDesignPart* part : designParts) {
        if (!part->powerLine.empty()) {
            updatePowerLine(*part, gameTime);
        }
    }
}

void MotherShip::onKilled() {
    explode();
    if (currentGameLayer != nullptr) {
        currentGameLayer->triggerDefeat();
    }
}

}  // namespace game
