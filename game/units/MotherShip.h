#pragma once
// The player's flagship: its loss is the defeat, and while the HUD's retreat
// countdown runs it is retreating (a defeat then is a retreat). It becomes
// the battle's flagship (getMotherShip) when made in a running battle and
// runs the pulses on its modules' power lines. Main thread only.

#include "game/units/PlayerShip.h"

namespace game {

class MotherShip : public PlayerShip {
public:
    static constexpr float speed = 500.0f;
    static constexpr float turnRate = 25.0f;

    explicit MotherShip(ShipDesign* shipDesign);
    void update(float dt) override;

    bool retreating = false;

protected:
    void onKilled() override;
};

}  // namespace game
