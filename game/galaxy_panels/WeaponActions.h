#pragma once
// The rules of the weapon panel's aimed actions, apart from the panel: which
// map object is a valid target, and launching a drone at a star system (the
// drone cap of the whole galaxy, the places of the system, fortified queen
// positions, the prices of the player's drone level, once per turn). The
// hidden nuke and EMP strike keep their rules with the panel. Plain model
// code; a launched drone is handed to the galaxy map when one is shown.
// Main thread only.

#include <cstdint>

#include "engine/base/Geometry.h"
#include "game/galaxy_panels/PanelAction.h"

namespace game {

class GalaxyData;
class GalaxyObject;
class GalaxyWeapon;
class PlayerProfile;
class StarSystemData;

enum class AimedWeapon { None, Drone, Nuke, Emp };

// How far past the drone range a target may lie, for every aimed weapon.
inline constexpr float targetRangeMargin = 240.0f;

// The target is a star system within the drone range + 240 of the current
// system; the nuke and EMP need it fully revealed; a weapon already used this
// turn has no valid target.
bool isValidWeaponTarget(const GalaxyObject* target, AimedWeapon aimed, const StarSystemData* current,
                         const PlayerProfile& profile, float droneRange);

// Launches a drone from `from` (the fleet's map position) at the system;
// `launched` receives it. Refusals: an invalid target, the drone cap, the
// system's places, a fortified queen position, the price.
PanelAction launchDrone(bool validTarget, StarSystemData* system, const GalaxyData& galaxy, PlayerProfile& profile,
                        engine::Point from, GalaxyWeapon** launched = nullptr);

}  // namespace game
