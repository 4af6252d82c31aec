/*
 * Reads and changes the mission at the front of the profile's list. Accepting writes the mission
 * type into the target system and a flag into the target queen, which is how other code sees the
 * target; ending resets both marks and then empties the list.
 */
#include "game/galaxy_panels/MissionRules.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/galaxy/StarSystemData.h"
#include "game/shell/GalaxyMission.h"
#include "game/shell/PlayerProfile.h"

namespace game {

std::optional<std::string> missionKindName(int32_t type) {
    switch (type) {
        case 1:
            return "protect";
        case 2:
            return "transport";
        case 3:
            return "liberate";
        case 4:
            return "destroy";
        default:
            return std::nullopt;
    }
}

std::string missionProgressText(int32_t turnCount, int32_t startTurn, int32_t duration) {
    // Turn 12 of a mission begun on turn 10 with duration 5 reads "2/5".
    return std::to_string(turnCount - startTurn) + "/" + std::to_string(duration);
}

float missionCancelPenalty(int32_t rewardXp) { return static_cast<float>(rewardXp) * 0.25f; }

std::string missionCancelTooltip(int32_t rewardXp) {
    char text[96];
    std::snprintf(text, sizeof text, "cancel current mission. XP penalty: %d",
                  static_cast<int>(missionCancelPenalty(rewardXp)));
    return text;
}

bool acceptFirstMission(PlayerProfile& profile, float clock) {
    if (profile.missions.empty()) {
        return false;
    }
    engine::logMessage("ACCEPT MISSION");
    GalaxyMission& mission = profile.missions.front();
    // A mission may lack a system, a queen or both, so each is checked separately.
    if (mission.targetSystem != nullptr) {
        mission.targetSystem->isMissionTarget = mission.missionType;
    }
    if (mission.targetQueen != nullptr) {
        mission.targetQueen->isMissionTarget = true;
    }
    mission.accepted = true;
    mission.acceptanceTime = clock;
    return true;
}

bool endMission(PlayerProfile& profile, bool penalty) {
    if (profile.missions.empty()) {
        return false;
    }
    const GalaxyMission& mission = profile.missions.front();
    if (mission.targetSystem != nullptr) {
        mission.targetSystem->isMissionTarget = -1;
    }
    if (mission.targetQueen != nullptr) {
        mission.targetQueen->isMissionTarget = false;
    }
    if (penalty) {
        profile.xpProgress -= missionCancelPenalty(mission.rewardXp);
        if (profile.xpProgress >= profile.xpCap) {
            profile.rankUp();
        }
    }
    // Must come last, since `mission` refers to an element of this list.
    profile.missions.clear();
    return true;
}

}  // namespace game
