#pragma once
// An engine module (UNIT_TYPE 17): mounts an engine trail at its rear and
// sets the width of the ship's trails (35 for engines wider than 130, else
// 20; the last engine built decides). The ship's thrust comes from the
// design, not from this module's update.

#include "game/battle/ShipPart.h"

namespace game {

class ShipEngine : public ShipPart {
public:
    ShipEngine(SpaceShip* owner, const PartSpec* entry, engine::Point mount);

    float thrust = 0.0f;
};

}  // namespace game
