#pragma once
// The battle's flicker noise (BattleServices::createNoise) served by
// PerlinNoise: each battle gets an instance seeded with its battle seed.

#include <cstdint>

#include "game/battle/BattleServices.h"
#include "game/graphics/PerlinNoise.h"

namespace game {

class PerlinBattleNoise : public BattleNoise {
public:
    explicit PerlinBattleNoise(uint32_t seed) : noise_(seed) {}
    double noise(double x, double y, double z) const override { return noise_.noise(x, y, z); }

private:
    PerlinNoise noise_;
};

// Registers PerlinBattleNoise as the battle's noise source (start-up).
void registerBattleNoise();

}  // namespace game
