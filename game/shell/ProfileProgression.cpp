/*
 * Keeps the player's fuel, metal, research and rank, looks up the first mission's target and works
 * out what a battle pays. Gains change the profile's fields, feed the statistics and pulse the
 * resource panels. What lies outside the profile, such as panels, catalogue, galaxy and queens, is
 * reached through profileServices(), whose entries are tested before they are called. Rewards go
 * from facts about queens through the formula into pending fields, not straight into the balances.
 */
#include "game/shell/ProfileProgression.h"

#include <cmath>

#include "engine/base/Log.h"
#include "game/shell/AudioManager.h"
#include "game/shell/BalanceReader.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/GameModes.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::logMessage;

namespace {
// t is not clamped: above 1 the result runs past high.
float lerp(float low, float high, float t) {
    return low + (high - low) * t;
}

// A queen's weight in the rewards: 0.5 at strain score 0, 1.0 at 100.
float queenWeight(const QueenRewardFacts& queen) {
    return 0.5f + 0.5f * (queen.strainScore / 100.0f);
}
}  // namespace

void PlayerProfile::logIdentity() const {
    logMessage("NAME: %s", name.c_str());
    logMessage("SEED: %d", seed);
}

void PlayerProfile::notifyResourcePanels(ResourceChange change, float amount) const {
    const auto& show = profileServices().showResourceChange;
    if (!show) {
        return;
    }
    for (auto panel = resourcePanels.rbegin(); panel != resourcePanels.rend(); ++panel) {
        if (*panel != nullptr) {
            show(*panel, change, amount);
        }
    }
}

void PlayerProfile::addFuel(float amount) {
    fuelAmount += amount;
    lastGainTimes[CounterFuelGained] = engine::currentTimeSeconds();
    // The statistic and the panel get the full amount, even the part the cap cuts off: at 95 of
    // 100, a gain of 10 leaves 100 but counts 10.
    statistics[StatFuelCollected] += amount;
    if (fuelAmount > static_cast<float>(fuelCap)) {
        fuelAmount = static_cast<float>(fuelCap);
    }
    if (amount > 0.0f) {
        notifyResourcePanels(ResourceChange::Fuel, amount);
    }
}

void PlayerProfile::addResources(float amount) {
    resourceAmount += amount;
    lastGainTimes[CounterMetalGained] = engine::currentTimeSeconds();
    statistics[StatResourcesCollected] += amount;
    if (resourceAmount > static_cast<float>(resourceCap)) {
        resourceAmount = static_cast<float>(resourceCap);
    }
    // The shown figures are set after the cap is applied, so they match the stored balance, cut to
    // a whole number.
    displayedResources.fill(truncateToInt(resourceAmount));
    if (amount > 0.0f) {
        notifyResourcePanels(ResourceChange::Metal, amount);
    }
}

void PlayerProfile::addResearchPoints(float amount) {
    researchPoints += amount;
    statistics[StatResearchPointsTotal] += amount;
    if (amount > 0.0f) {
        notifyResourcePanels(ResourceChange::Research, amount);
    }
}

bool PlayerProfile::spendFuel(float amount) {
    // Spending the exact balance is allowed; a refusal leaves the balance and the spend time as
    // they were.
    if (amount > fuelAmount) {
        return false;
    }
    lastGainTimes[CounterFuelSpent] = engine::currentTimeSeconds();
    fuelAmount -= amount;
    return true;
}

bool PlayerProfile::spendResources(float amount) {
    if (amount > resourceAmount) {
        return false;
    }
    lastGainTimes[CounterMetalSpent] = engine::currentTimeSeconds();
    resourceAmount -= amount;
    displayedResources.fill(truncateToInt(resourceAmount));
    return true;
}

// Raises one rank per call without testing whether the progress has reached the cap, so that
// decision is the caller's.
void PlayerProfile::rankUp() {
    const DifficultyBalance& balance = difficultyBalance();
    playerRank += 1;
    rankPoints += 1;
    // The old cap must come off before it grows below: 120 points against a cap of 100 carry 20
    // into the next rank.
    xpProgress -= xpCap;
    statistics[StatRankPointsTotal] += 1.0f;
    notifyResourcePanels(ResourceChange::Rank, 1.0f);
    partCountLimitMother = std::min(partCountLimitMother + 3, balance.PART_COUNT_MAX_LIMIT);
    partCountLimitFrigate = std::min(partCountLimitFrigate + 2, balance.PART_COUNT_MAX_LIMIT_FRIGATE);
    if (AudioManager* audio = AudioManager::current()) {
        audio->playSound(SoundId::ResourceAdd, AudioChannel::Hud);
    }
    xpCap = std::min(xpCap + balance.XP_CAP_INC, balance.MAX_XP_CAP);
}

// Without a factory the tree stays null and the next call tries again, so callers must test
// techTree afterwards.
void PlayerProfile::ensureTechTree() {
    if (techTree != nullptr) {
        return;
    }
    if (const auto& create = profileServices().createTechTree) {
        techTree = create(*this);
    } else {
        logMessage("NO TECH TREE FACTORY REGISTERED: THE PROFILE HAS NO CATALOGUE");
    }
}

// Runs at most one stage per call. True comes back at once when progress is 100 or more; otherwise
// the result is the generator's own, or false when the tree or the generator is not there. The
// progress is only read here.
bool PlayerProfile::advanceTechTreeGeneration(float clockNow) {
    ensureTechTree();
    if (techTree == nullptr) {
        return false;
    }
    if (techTreeProgress >= 100) {
        return true;
    }
    const auto& generate = profileServices().generatePartStage;
    if (!generate) {
        logMessage("NO PART GENERATION REGISTERED: THE CATALOGUE STAYS AT STAGE %d", techTreeProgress);
        return false;
    }
    return generate(*techTree, *this, techTreeProgress, clockNow);
}

void PlayerProfile::findMissionTarget() {
    if (missions.empty()) {
        return;
    }
    GalaxyMission& mission = missions.front();
    const ProfileServices& services = profileServices();
    const float fromOrigin = std::hypot(mission.position.x, mission.position.y);
    // A mission within 10 units of the origin gets no system look-up, though its queen is still
    // searched for below.
    if (fromOrigin > 10.0f && services.starSystems) {
        const std::vector<StarSystemFacts> systems = services.starSystems();
        const StarSystemFacts* nearest = nullptr;
        float nearestDistance = 0.0f;
        for (const StarSystemFacts& system : systems) {
            const float distance =
                std::hypot(system.position.x - mission.position.x, system.position.y - mission.position.y);
            // The strict comparison keeps the earlier system when two are equally near. The
            // pointer refers into the local list, so only the system handle is stored in the
            // mission.
            if (nearest == nullptr || distance < nearestDistance) {
                nearest = &system;
                nearestDistance = distance;
            }
        }
        if (nearest != nullptr) {
            mission.targetSystem = nearest->system;
            if (services.markMissionSystem) {
                services.markMissionSystem(nearest->system, mission.missionType);
            }
            logMessage("MISSION SYSTEM FOUND AT %f %f", static_cast<double>(nearest->position.x),
                       static_cast<double>(nearest->position.y));
        }
    }
    if (mission.queenId > 0 && services.galaxyQueens) {
        for (const GalaxyQueenFacts& queen : services.galaxyQueens()) {
            if (queen.id != mission.queenId) {
                continue;
            }
            if (services.markMissionQueen) {
                services.markMissionQueen(queen.queen);
            }
            mission.targetQueen = queen.queen;
            logMessage("MISSION QUEEN FOUND AT %f %f", static_cast<double>(queen.position.x),
                       static_cast<double>(queen.position.y));
            break;
        }
    }
}

BattleRewards computeBattleRewards(const std::vector<QueenRewardFacts>& queens, bool includeAll, int gameMode) {
    const DifficultyBalance& balance = difficultyBalance();
    float sum = 0.0f;
    for (const QueenRewardFacts& queen : queens) {
        sum += queenWeight(queen);
    }
    // Four queens at score 100 give s = 1 and so the full maximum; scores 0 and 100 together give
    // 0.25 * 1.5 = 0.375. A fifth queen at 100 goes past the maximum, and an empty list still pays
    // the minimum.
    const float s = 0.25f * sum;
    BattleRewards rewards;
    if (gameMode == gameModeWaves) {
        rewards.research = lerp(balance.BATTLE_REWARD_RESEARCH_WAVES_MIN, balance.BATTLE_REWARD_RESEARCH_WAVES_MAX, s);
        rewards.metal = lerp(balance.BATTLE_REWARD_METAL_WAVES_MIN, balance.BATTLE_REWARD_METAL_WAVES_MAX, s);
    } else {
        rewards.experience = lerp(balance.BATTLE_REWARD_XP_DEFENSE_MIN, balance.BATTLE_REWARD_XP_DEFENSE_MAX, s);
        rewards.metal = lerp(balance.BATTLE_REWARD_METAL_DEFENSE_MIN, balance.BATTLE_REWARD_METAL_DEFENSE_MAX, s);
        rewards.fuel = lerp(balance.BATTLE_REWARD_FUEL_DEFENSE_MIN, balance.BATTLE_REWARD_FUEL_DEFENSE_MAX, s);
    }
    for (const QueenRewardFacts& queen : queens) {
        if (!includeAll && !queen.destroyedInBattle) {
            continue;
        }
        // Each kill is weighted by that queen alone. As the weight starts at 0.5, a score of 0
        // already pays halfway between minimum and maximum. This part adds experience, metal and
        // fuel in either mode, but no research.
        const float b = queenWeight(queen);
        rewards.experience += lerp(balance.BATTLE_REWARD_XP_QUEEN_KILL_MIN, balance.BATTLE_REWARD_XP_QUEEN_KILL_MAX, b);
        rewards.metal +=
            lerp(balance.BATTLE_REWARD_METAL_QUEEN_KILL_MIN, balance.BATTLE_REWARD_METAL_QUEEN_KILL_MAX, b);
        rewards.fuel += lerp(balance.BATTLE_REWARD_FUEL_QUEEN_KILL_MIN, balance.BATTLE_REWARD_FUEL_QUEEN_KILL_MAX, b);
    }
    return rewards;
}

BattleRewards computeBattleRewards(const std::vector<GalaxyQueen*>& queens, bool includeAll) {
    std::vector<QueenRewardFacts> facts;
    const auto& read = profileServices().queenRewardFacts;
    if (!read && !queens.empty()) {
        logMessage("NO QUEEN REWARD READER REGISTERED: QUEENS COUNT AS SCORE 0, NOT DESTROYED");
    }
    for (const GalaxyQueen* queen : queens) {
        // Null queens are left out altogether, so they do not raise the base reward. Without a
        // reader, each real queen still adds a weight of 0.5 to it.
        if (queen != nullptr) {
            facts.push_back(read ? read(queen) : QueenRewardFacts{});
        }
    }
    return computeBattleRewards(facts, includeAll, GameMode);
}

void storeBattleRewardsInProfile(PlayerProfile& profile, const BattleRewards& rewards, int gameMode) {
    // Amounts are added, so rewards still waiting from earlier battles are kept.
    profile.pendingXp += rewards.experience;
    profile.pendingFuel += rewards.fuel;
    profile.pendingResources += rewards.metal;
    if (gameMode == gameModeWaves) {
        profile.pendingResearch += rewards.research;
    }
}

}  // namespace game
