#pragma once
// A radar module (UNIT_TYPE 27): its dish turns half a turn a second, also
// while the module is disabled.

#include "game/battle/ShipPart.h"

namespace game {

class Radar : public ShipPart {
public:
    Radar(SpaceShip* owner, const PartSpec* entry, engine::Point mount);
    void update(float dt) override;

    float dishAngle = 0.0f;

private:
    engine::Sprite* dish_ = nullptr;
};

}  // namespace game
