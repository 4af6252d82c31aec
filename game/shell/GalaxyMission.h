#pragma once
// The player's mission record: what the galaxy map offers the player and the
// player file keeps. The two links point into the loaded galaxy (never owned)
// and are set only after the galaxy is loaded (PlayerProfile::findMissionTarget);
// a record read from the player file has neither.

#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"

namespace game {

class GalaxyQueen;
class StarSystemData;

// -1 means no mission.
using MissionType = int32_t;

struct GalaxyMission {
    MissionType missionType = -1;
    engine::Point position{0.0f, 0.0f};
    StarSystemData* targetSystem = nullptr;
    int32_t queenId = -1;
    GalaxyQueen* targetQueen = nullptr;
    int32_t startTurn = -1;
    int32_t duration = -1;
    std::string description = "-";
    int32_t rewardFuel = -1;
    int32_t rewardMetal = -1;
    int32_t rewardXp = -1;
    bool hasPath = false;
    float acceptanceTime = -1.0f;
    bool accepted = false;
};

}  // namespace game
