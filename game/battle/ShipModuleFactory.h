#pragma once
// How a ship's modules are made from its design: one maker per module kind
// (UNIT_TYPE 14 gun turret, 15 missile turret, 17 engine, 18 reactor, 21
// laser, 27 radar, 28 armour, 29 shield generator). The module kinds register
// their makers at start-up; a kind without one is made as a plain ShipPart,
// so a ship always has its armour, its shield generators and its turret
// links. Main thread only.

#include <cstdint>
#include <functional>

#include "engine/base/Geometry.h"

namespace game {

class ShipDesignPart;
class ShipPart;
class SpaceShip;
struct PartSpec;

// (ship, catalogue entry, design position, rotation) -> a new module, owned
// by the caller (the ship hands it to the battle layer).
using ShipModuleMaker = std::function<ShipPart*(SpaceShip& ship, const PartSpec* entry, engine::Point position,
                                                float rotation)>;

// Registers (or, with an empty maker, removes) the maker of a kind.
void setShipModuleMaker(int32_t unitType, ShipModuleMaker maker);
// True for the eight module kinds.
bool isShipModuleType(int32_t unitType);
// The module of the record's kind; null for a kind that is no module.
ShipPart* makeShipModule(SpaceShip& ship, const PartSpec* entry, const ShipDesignPart& record);

}  // namespace game
