#include "game/units/PlayerShip.h"

#include "game/battle/MotionBody.h"
#include "game/battle/ShipDesign.h"
#include "game/battle/ShipDesignPart.h"
#include "game/battle/UnitSetup.h"
#include "game/shell/UnitType.h"

namespace game {

PlayerShip::PlayerShip(ShipDesign* shipDesign, int32_t type, float speed, float turnRate) {
    unitType = type;
    aiMode = modePlayerShip;
    design = shipDesign;
    // The fleet flies in formation through its own shields.
    ignoreCollisionWith[UNIT_MOTHER_SHIP] = 1;
    ignoreCollisionWith[UNIT_FRIGATE_SHIP] = 1;
    if (design == nullptr) {
        return;
    }
    const UnitLook look = lookOfDesign(*design);
    setupUnitData(*this, false, &look, shipFrameName(design, type != UNIT_MOTHER_SHIP));
    if (motionBody != nullptr) {
        motionBody->movementMode = MotionBody::modePlayerShip;
        motionBody->rampTo = speed;
        motionBody->turnRate = turnRate;
    }
    for (const std::unique_ptr<ShipDesignPart>& part : design->parts) {
        designParts.push_back(part.get());
    }
    createPartObjects(designParts);
    health = maxHealth = static_cast<float>(design->shipHealth);
    computeMinWeaponRange();
    clearOrders();
    createShields();
    linkTurretsToArmour();
    linkAbsorberGroups();
}

void PlayerShip::update(float dt) {
    SpaceShip::update(dt);
    if (isObjectGone(this)) {
        return;
    }
    updateHealthFromAbsorbers();
    if (isObjectGone(this)) {
        return;
    }
    pursueAttackTargets();
    followEscortTarget();
    startEngineSound();
}

}  // namespace game
