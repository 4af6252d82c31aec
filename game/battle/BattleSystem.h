#pragma once
// What the battle's set-up reads of the star system it is fought in: how the
// system's objects are made, whether it has a warp gate, its queens' galaxy
// records with their mission, the escape point and the planets' protection
// time. The galaxy model describes the coming battle's system through
// battleServices().describeSystem; without it a battle has an empty system.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Types.h"

namespace game {

class GalaxyQueen;
class GameLayer;

struct BattleSystem {
    // Fills the layer's sun, planets and objects (BattlePlanet objects for
    // planets and moons).
    std::function<void(GameLayer& layer)> createBattleObjects;
    bool hasWarpGate = false;
    // The system's queens, in their stored order; the first one's mission
    // and point are the battle's.
    std::vector<GalaxyQueen*> queens;
    int32_t missionType = 4;
    engine::Point escapePoint;
    // Where the mothership enters (the profile's stored fleet position).
    engine::Point fleetPosition;
    // Minutes before the defended planet falls on its own; 0 or less: never.
    float planetProtectionMinutes = 0.0f;
    // The colour of the system's star (its light and the light's shader).
    engine::RgbColor starColor{255, 214, 150};
    // The summed health of the mission's objective bodies (the mission
    // panel's total), filled by createBattleObjects; 0 without an objective,
    // when the panel has no ratio to show.
    float missionObjectiveHealth = 0.0f;
    // The colour of the gas clouds behind the battle (the system's
    // background colour id, 0 to 4).
    int32_t gasCloudColorId = 0;
};

}  // namespace game
