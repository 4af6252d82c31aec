#pragma once
// What the battle's set-up, end check and free-position search read of a
// planet, moon or sun (UNIT_TYPE 13). The planet kinds of the units derive
// from it and fill these values when the star system builds its battle
// objects. Main thread only.

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/battle/GameObject.h"

namespace game {

class BattlePlanet : public GameObject {
public:
    BattlePlanet();
    BattlePlanet* asBattlePlanet() override { return this; }
    // An enemy ship that reached the planet takes `amount` off its
    // resources; the planet kind keeps them. Nothing here.
    virtual void drainResource(float amount, GameObject* ship);
    // The radius a star's heat is measured from (ships closer than twice
    // it burn): the body's size here.
    virtual float heatRadius() const { return size; }

    // A moon circles another planet; a flagged body (the sun, special
    // bodies) is neither a target nor an obstacle of the set-up.
    bool isMoon = false;
    bool flaggedBody = false;
    // The planet's size (its radius in battle units).
    float size = 0.0f;
    // Non-zero for a body that moves on an orbit (the free-position search
    // skips such moons and flagged bodies).
    float orbitValue = 0.0f;
    // The queens' target: it falls when its defended health reaches 0.
    bool defended = false;
    float defendedHealth = 0.0f;
    float defendedMaxHealth = 0.0f;
    std::vector<BattlePlanet*> moons;
    // Distances from this planet of the bodies on its orbits.
    std::vector<float> orbitDistances;
    // Where escorts approach a defended body (set-up).
    std::vector<engine::Point> guardApproachPoints;
};

}  // namespace game
