#pragma once
// A shield generator module (UNIT_TYPE 29): holds the strength and recharge
// rate its ship gives its shield bubble (SpaceShip::createShields), and spins
// while that bubble has strength, also while disabled.

#include "game/battle/ShipPart.h"

namespace game {

class ShieldGenerator : public ShipPart {
public:
    ShieldGenerator(SpaceShip* owner, const PartSpec* entry, engine::Point mount, float rotation);
    void update(float dt) override;

    float spinnerAngle = 0.0f;

private:
    engine::Sprite* spinner_ = nullptr;
};

}  // namespace game
