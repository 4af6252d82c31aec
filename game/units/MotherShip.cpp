#include "game/units/MotherShip.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/GameLayer.h"
#include "game/battle/MotionBody.h"
#include "game/battle/PowerLinePulse.h"
#include "game/battle/ShipDesign.h"
#include "game/battle/ShipDesignPart.h"
#include "game/battle/UnitSetup.h"
#include "game/shell/UnitType.h"

namespace game {

namespace {

float ratingOf(const ShipDesign* design) {
    return design != nullptr ? std::clamp(static_cast<float>(design->topSpeed) / 100.0f, 0.0f, 1.0f) : 0.0f;
}

}  // namespace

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

FrigateShip::FrigateShip(ShipDesign* shipDesign)
    : PlayerShip(shipDesign, UNIT_FRIGATE_SHIP, minSpeed + (maxSpeed - minSpeed) * ratingOf(shipDesign),
                 minTurnRate + (maxTurnRate - minTurnRate) * ratingOf(shipDesign)) {}

void FrigateShip::update(float dt) {
    PlayerShip::update(dt);
    if (!isObjectGone(this)) {
        orbitGuardTarget();
    }
}

}  // namespace game
