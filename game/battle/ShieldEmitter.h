#pragma once
// A shield bubble (UNIT_TYPE 30) in front of a ship's hull: a player ship has
// one per shield generator, shaped as the generator's arc; enemy ships and
// queens have one that follows the whole hull. The ship builds them
// (SpaceShip::createShields) and they live as long as it; the battle layer
// lists and owns them. The collision pass tests their outline polylines,
// given in the ship's frame.
//
// Strength: a player's bubble recharges at its rate up to its maximum, loses
// the damage of each enemy bullet and 50 for each enemy ship that rams it;
// at 0 it breaks for 10 s (no recharge, no absorption), then recharges. An
// enemy ship's bubble loses the damage of the player's normal and big
// bullets and of the player's missiles; a queen's bubble never weakens: it
// passes (1 - reserve ratio) of each hit on to the queen. A queen switches
// its bubble off when its reserve is empty. Small bullets never hurt an enemy
// bubble. Main thread only.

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
    static constexpr float brokenSeconds = 10.0f;
    static constexpr float ratioCap = 500.0f;
    static constexpr float rammingCost = 50.0f;

    ShieldEmitter();
    ~ShieldEmitter() override;

    void update(float dt) override;
    void onBulletCollision(GameObject* partner) override;
    void hashState(StateHasher& hasher) const override;
    // One tick of a laser beam on the bubble: a queen's bubble passes
    // (1 - reserve ratio) of the damage to the queen, any other loses the
    // damage (and breaks at 0). The ship records the attacker.
    void absorbBeam(float damage, GameObject* attacker);

    GameObject* shieldObject() override { return this; }
    float shieldStrength() const override { return strength; }
    float shieldCharge() const override { return charge; }
    engine::Sprite* shieldSprite() const override { return nullptr; }
    const std::vector<std::vector<engine::Point>>& shieldPolylines() const override { return outlines; }

    bool isBroken() const { return brokenTime > 0.0f; }

    SpaceShip* ship = nullptr;
    bool playerSide = false;
    bool switchedOff = false;
    float strength = 0.0f;
    float maxStrength = 0.0f;
    float rechargeRate = 0.0f;
    // Strength relative to min(maxStrength, 500), 0..1.
    float ratio = 1.0f;
    // Bullets meet the bubble while above 0 (the ratio, 1 before the first update).
    float charge = 1.0f;
    // battleClock when it broke; -1 while whole.
    float brokenTime = -1.0f;
    std::vector<ShipPart*> generators;
    // Open polylines in the ship's frame.
    std::vector<std::vector<engine::Point>> outlines;

private:
    // The strength has reached 0: broken from now.
    void checkBroken();
    // A player's missile on an enemy or queen bubble.
    void takeMissile(GameObject& missile);
};

}  // namespace game
