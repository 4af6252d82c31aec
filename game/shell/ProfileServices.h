#pragma once
// What the player profile asks of subsystems that are built on top of it: the
// galaxy map's panels and message line, the ship designs of the fleet, the
// part catalogue, the queens of waves mode and the loaded galaxy. Each owner
// registers its entries when it comes into being (the galaxy map its message
// line while the window exists, the galaxy model its queries at start-up:
// they answer for the galaxy GameState holds, with nothing while it holds
// none) and clears them when it goes. An entry left empty means that
// service is not there: the profile then skips the call, and where skipping
// loses something it logs it. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

namespace game {

class GalaxyQueen;
class PlayerProfile;
class ResourcePanel;
class ShipDesign;
class StarSystemData;
class TechTree;

// Which label of a resource panel pulses.
enum class ResourceChange { Metal, Fuel, Research, Rank };

// What the end-of-turn step reads of one star system of the loaded galaxy.
struct StarSystemFacts {
    StarSystemData* system = nullptr;
    std::string name;
    engine::Point position;
    int32_t queenCount = 0;
    float maxMetalExtraction = 0.0f;
};

// What the mission lookup reads of one queen of the loaded galaxy.
struct GalaxyQueenFacts {
    GalaxyQueen* queen = nullptr;
    int32_t id = -1;
    engine::Point position;
};

// What the battle rewards read of a queen: its strain's "STRAIN_SCORE"
// (0 to 100) and whether its battle unit died.
struct QueenRewardFacts {
    float strainScore = 0.0f;
    bool destroyedInBattle = false;
};

// One queen of waves mode to be made: the factory builds a galaxy queen with
// these fields, makes sure the enemy shape library exists, generates the queen
// from the score and loads its icon. The profile then owns the queen.
struct WaveQueenOrder {
    int32_t queenType = 0;
    float score = 0.0f;
    int32_t queenNumber = 0;
    int32_t fleetSize = 1;
    int32_t fleetFuel = 1;
    int32_t missionType = 4;
};

struct ProfileServices {
    // Galaxy panels: pulse a label of one resource panel.
    std::function<void(ResourcePanel* panel, ResourceChange change, float amount)> showResourceChange;
    // Ship collection panel: a ship in that fleet slot has been built.
    std::function<void(int32_t slot)> shipBuildComplete;
    // The galaxy map's message line (MainMenuWindow::showInfoMessage on the
    // galaxy map window); registered only while that window exists.
    std::function<void(const std::string& text, float seconds, int soundCode)> galaxyViewMessage;

    // Ship designs of the fleet: build a design, load it from
    // "PLAYERS/<player>/SHIPS/<baseName>.json" and give it the object id. The
    // result is never null (a design the loader could not read stays as far as
    // it got) and is freed through destroyShipDesign.
    std::function<ShipDesign*(const std::string& baseName, int32_t objectId)> loadShipDesign;
    std::function<void(ShipDesign* design)> destroyShipDesign;
    std::function<std::string(const ShipDesign* design)> shipDesignIdString;
    std::function<int32_t(const ShipDesign* design)> shipDesignPrice;
    // Sets every armour group of the design to full health and saves it.
    std::function<void(ShipDesign* design)> repairShipDesign;

    // The part catalogue the profile owns.
    std::function<TechTree*(PlayerProfile& profile)> createTechTree;
    std::function<void(TechTree* tree)> destroyTechTree;
    // Runs one stage of a new catalogue's generation (TechTree::generatePartStage);
    // false when the stage could not be done.
    std::function<bool(TechTree& tree, PlayerProfile& profile, int32_t stage, float clockNow)> generatePartStage;

    // Queens of waves mode, owned by the profile.
    std::function<GalaxyQueen*(const WaveQueenOrder& order)> createWaveQueen;
    std::function<void(GalaxyQueen* queen)> destroyGalaxyQueen;
    std::function<QueenRewardFacts(const GalaxyQueen* queen)> queenRewardFacts;

    // The loaded galaxy: systems and queens in their stored order, a system's
    // position, and the marks the mission lookup leaves on its targets.
    std::function<std::vector<StarSystemFacts>()> starSystems;
    std::function<std::vector<GalaxyQueenFacts>()> galaxyQueens;
    std::function<engine::Point(const StarSystemData* system)> starSystemPosition;
    std::function<void(StarSystemData* system, int32_t missionType)> markMissionSystem;
    std::function<void(GalaxyQueen* queen)> markMissionQueen;

    // Whether the text of one file of a save would be read whole, asked
    // before a save slot is switched in: the galaxy model judges its four
    // files by name (other names are sound), the catalogue TECH_TREE.json.
    // Registered at start-up; a file nobody judges need only be there.
    std::function<bool(const std::string& fileName, const std::string& text)> galaxySaveFileIsSound;
    std::function<bool(const std::string& text)> techTreeFileIsSound;

    // The fleet's marker on the galaxy map (a sprite of "empty_sprite.png"),
    // autoreleased; the profile retains it. Registered at start-up
    // (registerFleetMarker, game/shell/FleetMarker.h).
    std::function<engine::Node*()> createFleetMarkerSprite;
};

// The process-wide registry.
ProfileServices& profileServices();

}  // namespace game
