/*
 * Builds a shield generator's layered sprites and turns its spinner while the linked bubble holds
 * a charge ratio above 0. The base class has already copied strength and recharge rate from the
 * catalogue entry when the constructor logs them.
 */
#include "game/units/ShieldGenerator.h"

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "game/battle/ShieldEmitter.h"
#include "game/catalogue/PartSpec.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::logMessage;

ShieldGenerator::ShieldGenerator(SpaceShip* owner, const PartSpec* entry, engine::Point mount, float rotation)
    : ShipPart(owner, entry, UNIT_SHIP_PART_SHIELD_GENERATOR, mount, rotation) {
    if (entry != nullptr) {
        range = entry->range;
    }
    logMessage("SHIELD GENERATOR CREATED STRENGHT: %f  RECHARGE_RATE: %f", static_cast<double>(shieldStrength),
               static_cast<double>(rechargeRate));
    logMessage("SET SHIELD ROTATIO TO: %f", static_cast<double>(rotation));
    engine::Sprite* base = addPartSprite(0, nullptr, 5, schemeColor(34));
    // The other layers are children of the base, so without it none are made and spinner_ stays
    // null.
    if (base != nullptr) {
        sprite = base;
        if (engine::Sprite* glow = addPartSprite(2, base, 1, schemeColor(36))) {
            glow->setOpacity(0);
        }
        addPartSprite(3, base, 2, schemeColor(37));
        spinner_ = addPartSprite(1, base, 3, schemeColor(35));
    }
}

void ShieldGenerator::update(float dt) {
    ShipPart::update(dt);
    // Without a bubble, or at ratio 0, the angle is kept, and the spinner later goes on from where
    // it stopped.
    if (shieldEmitter != nullptr && shieldEmitter->ratio > 0.0f) {
        spinnerAngle += 360.0f * dt;
        if (spinner_ != nullptr) {
            spinner_->setRotation(spinnerAngle);
        }
    }
}

}  // namespace game
