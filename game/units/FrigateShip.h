#pragma once
// A destroyer of a fleet slot: as fast and agile as its design's top speed
// rating says (between the limits below, by rating / 100), and it orbits
// what it is told to guard. Main thread only.

#include "game/units/PlayerShip.h"

namespace game {

class FrigateShip : public PlayerShip {
public:
    static constexpr float minSpeed = 500.0f;
    static constexpr float maxSpeed = 1400.0f;
    static constexpr float minTurnRate = 10.0f;
    static constexpr float maxTurnRate = 40.0f;

    explicit FrigateShip(ShipDesign* shipDesign);
    void update(float dt) override;
};

}  // namespace game
