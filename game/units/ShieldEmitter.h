#pragma once
// A shield bubble (UNIT_TYPE 30) in front of a ship's hull: a player ship has
// one per shield generator, shaped as the generator's arc; a queen has one
// that follows its whole hull. The ship builds them (SpaceShip::createShields)
// and they live as long as it; the battle layer lists and owns them. The
// collision pass tests their outline polylines, given in the ship's frame.
//
// This holds the bubble's state; how it recharges and takes hits is the
// shield kind's behaviour, added by deriving from it.

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/battle/GameObject.h"
#include "game/battle/ShieldSource.h"

namespace game {

class ShipPart;
class SpaceShip;

class ShieldEmitter : public GameObject, public ShieldSource {
public:
    ShieldEmitter();

    GameObject* shieldObject() override { return this; }
    float shieldStrength() const override { return strength; }
    float shieldCharge() const override { return charge; }
    engine::Sprite* shieldSprite() const override { return nullptr; }
    const std::vector<std::vector<engine::Point>>& shieldPolylines() const override { return outlines; }

    SpaceShip* ship = nullptr;
    bool playerSide = false;
    float strength = 0.0f;
    float maxStrength = 0.0f;
    float rechargeRate = 0.0f;
    float charge = 1.0f;
    std::vector<ShipPart*> generators;
    // Open polylines in the ship's frame.
    std::vector<std::vector<engine::Point>> outlines;
};

}  // namespace game
