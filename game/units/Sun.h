#pragma once
// The star of the battle's system: a Planet with the star flag at the origin,
// size 100, that neither spins nor shows its own sprites (the battle effects
// draw the star). Its construction starts the battle's planet-colour list.

#include <cstdint>

#include "game/units/Planet.h"

namespace game {

class Sun : public Planet {
public:
    // The star system's star type, truncated to a whole number by the caller.
    explicit Sun(int type);
    // The star system's sun radius (the star's body keeps its small planet
    // size: the battle effects draw the star).
    float heatRadius() const override { return static_cast<float>(starType); }

    int32_t starType = 0;
};

}  // namespace game
