#pragma once
// The battle-reward formula of the profile's progression. The profile's own
// economy operations (metal, fuel, research points, rank-ups, the catalogue
// on demand, the mission lookup) are members of PlayerProfile and live in
// ProfileProgression.cpp with it.
//
// A battle against queens pays a base reward that grows with the sum of the
// queens' strain scores, plus a kill reward for each queen destroyed (or for
// every queen, when showing what destroying them all would give). Conquest
// pays experience, metal and fuel; waves mode pays research points and metal.

#include <vector>

#include "game/shell/ProfileServices.h"

namespace game {

class GalaxyQueen;
class PlayerProfile;

struct BattleRewards {
    float experience = 0.0f;
    float metal = 0.0f;
    float fuel = 0.0f;
    float research = 0.0f;
};

// The formula itself, for the given game mode (1 waves, anything else conquest).
BattleRewards computeBattleRewards(const std::vector<QueenRewardFacts>& queens, bool includeAll, int gameMode);
// The same for galaxy queens (read through the registered queenRewardFacts)
// and the process-wide game mode. The list is the caller's; the queens are not touched.
BattleRewards computeBattleRewards(const std::vector<GalaxyQueen*>& queens, bool includeAll);
// A won battle's rewards into the profile's pending rewards (handed out on
// the galaxy map): experience, fuel and metal, and in waves mode (1) the
// research points.
void storeBattleRewardsInProfile(PlayerProfile& profile, const BattleRewards& rewards, int gameMode);

}  // namespace game
