/*
 * Shows a radar module as a base sprite with a dish on it, and turns the dish on each update.
 */
#include "game/units/Radar.h"

#include "engine/render/Sprite.h"
#include "game/shell/UnitType.h"

namespace game {

Radar::Radar(SpaceShip* owner, const PartSpec* entry, engine::Point mount)
    : ShipPart(owner, entry, UNIT_SHIP_PART_RADAR, mount, 0.0f) {
    engine::Sprite* base = addPartSprite(0, nullptr, 4, schemeColor(4));
    if (base != nullptr) {
        sprite = base;
        dish_ = addPartSprite(1, base, 1, schemeColor(5));
    }
}

void Radar::update(float dt) {
    ShipPart::update(dt);
    // Scaled by dt, so half a second adds 90 degrees at any frame rate.
    dishAngle += 180.0f * dt;
    if (dish_ != nullptr) {
        dish_->setRotation(dishAngle);
    }
}

}  // namespace game
