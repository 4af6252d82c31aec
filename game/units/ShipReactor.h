#pragma once
// A reactor module (UNIT_TYPE 18): two of its layers spin against each other
// while it works (half a degree a tick each way); a four-by-four reactor has
// no second spinner. The ship's power comes from the design.

#include "game/battle/ShipPart.h"

namespace game {

class ShipReactor : public ShipPart {
public:
    static constexpr float spinPerTick = 0.5f;

    ShipReactor(SpaceShip* owner, const PartSpec* entry, engine::Point mount);
    void update(float dt) override;

    // Degrees: the backward and the forward spinner.
    float backwardSpin = 0.0f;
    float forwardSpin = 0.0f;
    bool hasForwardSpinner = true;

private:
    engine::Sprite* backward_ = nullptr;
    engine::Sprite* forward_ = nullptr;
};

}  // namespace game
