/*
 * Decides whether a map object may be aimed at, and turns a drone launch into a new weapon on the
 * galaxy map. launchDrone takes the target verdict as a flag, runs its own refusals in a fixed
 * order and touches the profile only after the last one passes. Both functions share the profile's
 * droneUsed flag: a launch sets it, and the target check then refuses drones.
 */
#include "game/galaxy_panels/WeaponActions.h"

#include <cmath>

#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyMapHost.h"
#include "game/galaxy/GalaxyObject.h"
#include "game/galaxy/GalaxyWeapon.h"
#include "game/galaxy/StarSystemData.h"
#include "game/galaxy_panels/DroneLevels.h"
#include "game/galaxy_panels/GalaxyPanelSupport.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/UpgradeLevel.h"

namespace game {

namespace {

constexpr float messageSeconds = 3.0f;
constexpr int droneLaunchSound = 26;

int32_t dronesInGalaxy(const GalaxyData& galaxy) {
    int32_t count = 0;
    for (const GalaxyWeapon* weapon : galaxy.weapons) {
        // The list can hold null entries and weapons already marked removed; neither uses up a
        // place under the cap.
        if (weapon != nullptr && !weapon->removed && weapon->kind() == GalaxyWeaponDrone) {
            ++count;
        }
    }
    return count;
}

}  // namespace

bool isValidWeaponTarget(const GalaxyObject* target, AimedWeapon aimed, const StarSystemData* current,
                         const PlayerProfile& profile, float droneRange) {
    if (target == nullptr || aimed == AimedWeapon::None || target->type != GalaxyObjectStarSystem) {
        return false;
    }
    if (aimed != AimedWeapon::Drone && target->mapAlpha < 1.0f) {
        return false;
    }
    if (current == nullptr) {
        return false;
    }
    const engine::Point apart = target->position - current->position;
    // The comparison is strict: with a drone range of 500 a target 740 away still passes, and one
    // 741 away does not.
    if (std::hypot(apart.x, apart.y) > droneRange + targetRangeMargin) {
        return false;
    }
    return !(aimed == AimedWeapon::Drone && profile.droneUsed) && !(aimed == AimedWeapon::Nuke && profile.nukeUsed);
}

PanelAction launchDrone(bool validTarget, StarSystemData* system, const GalaxyData& galaxy, PlayerProfile& profile,
                        engine::Point from, GalaxyWeapon** launched) {
    // Cleared before the first refusal, so a caller never reads a stale pointer after a failed
    // launch.
    if (launched != nullptr) {
        *launched = nullptr;
    }
    if (!validTarget) {
        return {false, "not valid target!", messageSeconds};
    }
    const UpgradeLevel* row = droneLevelRow(profile);
    if (system == nullptr || row == nullptr) {
        return {};
    }
    // With a cap of 3, a launch passes while two drones exist and is refused once there are three.
    if (dronesInGalaxy(galaxy) >= profile.droneCap) {
        return {false, "max number of drones reached", messageSeconds};
    }
    if (static_cast<int>(system->drones.size()) >= systemSlotCount) {
        return {false, "max number of drones per system reached", messageSeconds};
    }
    if (system->maxMetalExtraction > 0.0f && !system->queens.empty() &&
        system->fortificationType != FortificationExtraction) {
        return {false, "drones have no effect on fortified queen positions", messageSeconds};
    }
    if (profile.fuelAmount < row->priceFuel || profile.resourceAmount < row->priceResource) {
        return {false, "insufficient funds", messageSeconds};
    }
    // Both prices were tested together above, so one is never spent without the other.
    profile.spendResources(row->priceResource);
    profile.spendFuel(row->priceFuel);
    auto* drone = new GalaxyWeapon(GalaxyWeaponDrone, system, from);
    if (GalaxyMapHost* map = galaxyMapHost()) {
        map->addMapObject(*drone);
    }
    drone->attackLevel = row->attack;
    drone->defenseLevel = row->defense;
    drone->level = profile.droneLevel;
    drone->turnsLeft = difficultyBalance().DRONE_LIFETIME;
    playHudSound(droneLaunchSound);
    profile.droneUsed = true;
    if (launched != nullptr) {
        *launched = drone;
    }
    return {true, "", 0.0f};
}

}  // namespace game
