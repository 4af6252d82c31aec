/*
 * Installs a factory that gives each caller its own seeded noise object.
 */
#include "game/graphics/PerlinBattleNoise.h"

#include <memory>

namespace game {

void registerBattleNoise() {
    battleServices().createNoise = [](uint32_t seed) -> std::unique_ptr<BattleNoise> {
        return std::make_unique<PerlinBattleNoise>(seed);
    };
}

}  // namespace game
