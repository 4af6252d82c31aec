#pragma once
// The rules of the player's mission (GalaxyMission) without GL: the kind's
// name, the progress text, the experience a cancel costs and the tooltip that
// announces it, accepting (marking the target system and queen), and ending
// a mission (unmarking, the penalty with the usual rank check, the list
// emptied). The mission window applies them to its labels.

#include <cstdint>
#include <optional>
#include <string>

namespace game {

class PlayerProfile;
struct GalaxyMission;

// "protect", "transport", "liberate", "destroy" for 1 to 4; none otherwise.
std::optional<std::string> missionKindName(int32_t type);
// "%d/%d": turns since the start against the duration (not capped).
std::string missionProgressText(int32_t turnCount, int32_t startTurn, int32_t duration);
// The experience a cancel takes: a quarter of the reward.
float missionCancelPenalty(int32_t rewardXp);
// "cancel current mission. XP penalty: %d" with the penalty's whole part.
std::string missionCancelTooltip(int32_t rewardXp);

// Marks the first mission's targets and accepts it at `clock`. False when the
// profile holds no mission.
bool acceptFirstMission(PlayerProfile& profile, float clock);
// Unmarks the targets, takes the penalty when asked (experience may fall
// below 0; a rank-up when it reaches the cap) and empties the mission list.
// False when the profile holds no mission.
bool endMission(PlayerProfile& profile, bool penalty);

}  // namespace game
