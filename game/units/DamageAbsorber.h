#pragma once
// An armour module (UNIT_TYPE 28): one member of an armour group. Its
// overlay shows the group's health: opacity 255 at full health, 0 once the
// group is broken. The ship routes hits to the groups (SpaceShip).

#include <cstdint>

#include "game/battle/ShipPart.h"

namespace game {

class DamageAbsorber : public ShipPart {
public:
    DamageAbsorber(SpaceShip* owner, const PartSpec* entry, engine::Point mount);
    void update(float dt) override;

    uint8_t overlayOpacity = 255;

private:
    engine::Sprite* overlay_ = nullptr;
};

}  // namespace game
