#pragma once
// What the battle loading window (GameLoadingWindow) does before a battle,
// apart from the window: one more battle in the profile's statistics, the
// game saved, the fleet's designs loaded and the mission of the battle's star
// system made.
//
// Conquest saves the player file and the four galaxy files as one set
// (GalaxyData::saveAll, which stages the player file with them): a kill at
// any instant of the save leaves the profile and its galaxy loadable, both
// old or both new. Without a galaxy only the player file is written. Waves
// mode saves the player file, then fights in the star system the waves
// window chose, against exactly the profile's wave queens.
//
// "GAME STATE SAVED" is logged only after a save that worked; a failed one
// logs "GAME STATE NOT SAVED" (the save itself tells the player) and the
// battle goes ahead. Main thread only.

#include <cstdint>
#include <functional>

#include "engine/base/Geometry.h"

namespace game {

class GalaxyData;
class PlayerProfile;
class StarSystemData;

// What the battle loading window needs of the galaxy side that is not built
// yet. Each empty entry is skipped.
struct BattleLoadingServices {
    // Prepares the mission target of the battle's star system
    // (StarSystemData::createMissionData).
    std::function<void(StarSystemData& system)> createMissionData;
    // The galaxy map's camera offset, for the menu stars behind the window.
    std::function<engine::Point()> galaxyCameraOffset;
};

BattleLoadingServices& battleLoadingServices();

// The statistic and the save of the coming battle; true when saved.
bool saveBeforeBattle(PlayerProfile& profile, GalaxyData* galaxy, int32_t gameMode);
// Everything before a battle of the game mode on GameState's profile,
// galaxy and current star system. A mode other than 0 and 1 does nothing.
void prepareBattle(int32_t gameMode);

}  // namespace game
