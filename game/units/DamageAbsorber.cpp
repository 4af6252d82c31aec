/*
 * Ties an armour module's look to its armour group: the constructor stacks two sprites, and each
 * update turns the group's remaining health into the upper one's opacity.
 */
#include "game/units/DamageAbsorber.h"

#include <algorithm>

#include "engine/render/Sprite.h"
#include "game/battle/ShipDesignPart.h"
#include "game/shell/UnitType.h"

namespace game {

DamageAbsorber::DamageAbsorber(SpaceShip* owner, const PartSpec* entry, engine::Point mount)
    : ShipPart(owner, entry, UNIT_SHIP_PART_DAMAGE_ABSORBER, mount, 0.0f) {
    engine::Sprite* base = addPartSprite(0, nullptr, 5, schemeColor(25));
    if (base != nullptr) {
        sprite = base;
        overlay_ = addPartSprite(1, base, 1, schemeColor(25));
    }
}

void DamageAbsorber::update(float dt) {
    ShipPart::update(dt);
    if (designPart == nullptr) {
        return;
    }
    const float maximum = designPart->groupHealthMax;
    // A maximum of 0 gives ratio 0 instead of a division by zero. Health 50 of 200 gives 0.25,
    // stored as 63.
    const float ratio = maximum > 0.0f ? std::clamp(designPart->groupHealthLive / maximum, 0.0f, 1.0f) : 0.0f;
    overlayOpacity = static_cast<uint8_t>(ratio * 255.0f);
    if (overlay_ != nullptr) {
        overlay_->setOpacity(overlayOpacity);
    }
}

}  // namespace game
