/*
 * Stacks the reactor's five tinted layers on one base sprite and turns two of them on each update.
 * Without a base the part has no picture, and the spin angles still count on.
 */
#include "game/units/ShipReactor.h"

#include "engine/render/Sprite.h"
#include "game/catalogue/PartSize.h"
#include "game/shell/UnitType.h"

namespace game {

ShipReactor::ShipReactor(SpaceShip* owner, const PartSpec* entry, engine::Point mount)
    : ShipPart(owner, entry, UNIT_SHIP_PART_REACTOR, mount, 0.0f) {
    engine::Sprite* base = addPartSprite(0, nullptr, 5, schemeColor(38));
    if (base != nullptr) {
        sprite = base;
        addPartSprite(3, base, 1, schemeColor(41));
        addPartSprite(4, base, 2, schemeColor(42));
        backward_ = addPartSprite(1, base, 3, schemeColor(39));
        forward_ = addPartSprite(2, base, 4, schemeColor(40));
    }
    hasForwardSpinner = moduleSizeCode != PART_SIZE_FOUR_BY_FOUR;
    if (forward_ != nullptr && !hasForwardSpinner) {
        forward_->setVisible(false);
    }
}

void ShipReactor::update(float dt) {
    ShipPart::update(dt);
    if (disabled) {
        return;
    }
    // The step is added per call, not scaled by dt: 720 updates make one full turn. The angles are
    // never wrapped here.
    forwardSpin += spinPerTick;
    backwardSpin -= spinPerTick;
    if (forward_ != nullptr) {
        forward_->setRotation(forwardSpin);
    }
    if (backward_ != nullptr) {
        backward_->setRotation(backwardSpin);
    }
}

}  // namespace game
