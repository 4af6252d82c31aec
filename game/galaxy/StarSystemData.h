#pragma once
// A star system, the node of the galaxy: queens travel between systems along
// neighbour links, the fleet warps to them, fortifications and extraction are
// built in them, and a battle is fought in one. The record holds the system's
// identity, its sun and its planet with moons (battle units, relative to the
// sun), its neighbour links, the queens and drones now in it, and the state of
// the campaign rules that act on it. Field comments give the galaxy-file key
// where the name differs.
//
// Ownership: the system owns its planets (by value) and nothing else: its
// neighbour, queen and drone lists point into the owning galaxy's lists, and
// `owningGalaxy` points back at the galaxy (set by the loader). System ids
// come from a process-wide counter (first 1) that loading overwrites with the
// stored id. Main thread only.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/galaxy/GalaxyObject.h"
#include "game/galaxy/PlanetData.h"

namespace engine {
class DrawNode;
class Node;
class RandomGenerator;
}  // namespace engine

namespace game {

class GalaxyData;
class GameLayer;
class GalaxyQueen;
class GalaxyResourceShip;
class GalaxyWeapon;

// Map units per battle unit: a system's extent times this is its size on the map.
inline constexpr float mapUnitsPerBattleUnit = 2.45e-4f;
// The longest neighbour link a system accepts without force.
inline constexpr float maxNeighbourDistance = 2000.0f;
// A system spawns no queen while it holds this many.
inline constexpr int maxSpawnedQueensPerSystem = 6;
// Queen places (about the planet) and drone places (a ring 240 out) of a system.
inline constexpr int systemSlotCount = 8;

// What a held system is fortified with ("fortification_type").
enum FortificationType : int32_t {
    FortificationNone = -1,
    FortificationExtraction = 0,
    FortificationDefence = 1,
};

class StarSystemData : public GalaxyObject {
public:
    // Type 4, next system id.
    StarSystemData();
    ~StarSystemData() override;

    // Appends `system` to the neighbours unless it is null, this system (by
    // id), already listed (by id), or farther than maxNeighbourDistance while
    // `force` is false. One way only: the caller links back when it wants to.
    void addNeighbour(StarSystemData* system, bool force);
    // Appends the queen (a null one does nothing). More than maxQueensPerSystem
    // only warns; a queen with an id already listed is refused. Unless
    // `keepVisitTurn`, the visit turn becomes the owning player's turn.
    void addQueen(GalaxyQueen* queen, bool keepVisitTurn);
    // Removes the queen with the same queen id, keeping the order of the others.
    void removeQueen(const GalaxyQueen* queen);
    // Appends the drone unless one with its object id is listed.
    void addDrone(GalaxyWeapon* drone);
    // Removes the drone with the same object id; silent when absent.
    void removeDrone(const GalaxyWeapon* drone);
    // Makes the system a fuel or metal resource system, its yield scaled by
    // its size; one draw.
    void rollResourceValues(engine::RandomGenerator& random);

    // Creates a queen here and sends it towards its target: its score drawn
    // between the difficulty ramp's bounds, its type by the player's turn.
    // Null while the system holds maxSpawnedQueensPerSystem queens, or
    // without an owning galaxy. QueenSpawning.cpp.
    GalaxyQueen* spawnQueen();

    // Per frame: the system's part of the map's counters, and the queen and
    // drone places rebuilt.
    void update(float dt) override;
    // Map drawing (StarSystemDrawing.cpp): the pulse rings and the
    // developer marker, then the schematic of sun, planet and moons; the
    // bodies as glowing dots; the home system's stock marker.
    void drawMap(engine::DrawNode* rings, engine::DrawNode* lines) override;
    void drawOverlay(engine::DrawNode* overlay) override;
    void updateSprite() override;
    // Whether the map shows the system's bodies at full strength whatever
    // the fog (a reward, a mission target, the end system, a point of interest).
    bool alwaysShown() const;
    // The end of a turn: queens at home damage the home stock and die; a held
    // system sends its resource ship, resets its values and, as a defence
    // fort, fires at the strongest queen here and in each neighbour.
    // StarSystemRules.cpp.
    void endOfTurnUpdate();
    // A hive (a point of interest with a metal reward) may spawn a queen.
    void updateHive();
    // Prepares the battle's mission here: the queens' mission type, 15
    // minutes of protection, one random planet as the objective and the point
    // beyond it where the player's fleet enters (the profile's missionPoint).
    // A system without planets has no objective (logged).
    void createMissionData();
    // Builds the battle world of the system in the layer: the sun, and each
    // planet with its moons, mission objectives given (number of moons of
    // the first planet + 2) x 10000 health each. SystemBattle.cpp.
    void createBattleObjects(GameLayer& layer);

    // The map position of the queen place `index` (about the first planet)
    // and the heading a queen there faces; an index outside the places (8
    // or more, or -1 for a queen not listed) takes the last place, and a
    // system without planets has its centre as its only place.
    engine::Point queenSlot(int index) const;
    float queenSlotAngle(int index) const;
    // The map position of the drone place `index` (the last for an index
    // outside the places).
    engine::Point outerSlot(int index) const;

    // The owning player's turn number, 0 without an owning galaxy or player.
    int32_t ownerTurn() const;
    bool isFuelSystem() const { return maxFuelExtraction > 0.0f; }
    bool isMetalSystem() const { return maxMetalExtraction > 0.0f; }

    // The id the next system will get, and setting it (tests reproduce the
    // numbering of a fresh process with it).
    static int32_t peekSystemCounter();
    static void setSystemCounter(int32_t next);

    GalaxyData* owningGalaxy = nullptr;
    int32_t createQueens = 0;
    int32_t systemId = 0;
    int32_t mapSize = 50000;
    // Battle units (24000 to 80000 when generated).
    float sunRadius = 0.0f;
    // "system_size_scaler": 0 to 1, the sun's place in its size range.
    float sizeScaler = 0.0f;
    // "system_name".
    std::string name;
    BodyColour sunColour;
    // Where the map last drew the system on screen.
    engine::Point screenPosition;
    // The map clock its planets last turned at (GalaxyMapView::clock); -1:
    // not drawn yet.
    float planetsTurnedAt = -1.0f;
    bool queenHeadingHere = false;
    // Above 0 marks a point of interest.
    int32_t poiPriority = -1;
    // "last_time_systm_vas_visited_by_queen": the player turn a queen last entered.
    int32_t lastQueenVisitTurn = 0;
    // 1.5 times the farthest planet's distance from the sun, battle units.
    float extent = 0.0f;
    // "num_of_queens": the stored count; the live count is queens.size().
    int32_t storedQueenCount = 0;
    int32_t poiQueensMaxCurrent = 1;
    int32_t poiQueensAlive = 0;
    int32_t prevTurnQueensCreated = 0;
    int32_t hiveType = -1;
    // "hive_lvl".
    int32_t hiveLevel = -1;
    std::vector<int32_t> hiveQueenTypes;
    int32_t maxNumberOfQueens = 1;
    // "background_color_id": selects the battle background.
    int32_t backgroundColourId = 0;
    // Reset at every end of turn of a held system.
    std::array<int32_t, 3> turnCounters{};
    int32_t prevHiveQueenCreatedTurn = 0;
    std::vector<PlanetData> planets;
    // "center_of_action_x", "center_of_action_y".
    engine::Point centreOfAction;
    // "sys_visited", "sys_fow_visited".
    bool visited = false;
    bool fogVisited = false;
    std::vector<engine::Point> protectionPoints;
    // "neighbour_systems", stored as ids.
    std::vector<StarSystemData*> neighbours;
    bool hasWarpGate = false;
    bool isStartSystem = false;
    bool isEndSystem = false;
    bool poiRewardCollected = false;
    int32_t poiRewardMetal = -1;
    int32_t poiRewardFuel = -1;
    int32_t poiRewardParts = -1;
    int32_t poiRewardXp = -1;
    int32_t poiRewardPartId = -1;
    // "hive_strenght".
    float hiveStrength = 0.0f;
    int32_t visitRewardMetal = 0;
    int32_t visitRewardPlutonium = 0;
    // Yields of a resource system; above 0 marks a fuel or a metal system.
    float maxFuelExtraction = -1.0f;
    float maxMetalExtraction = -1.0f;
    // The mission marker (-1 none), restored from the player's mission.
    int32_t isMissionTarget = -1;
    int32_t empState = -1;
    // Game-clock times of the fortification pulse.
    std::array<float, 2> fortShotTimes{};
    int32_t planetProtectionTime = -1;
    int32_t visitState = -1;
    // 2: the player holds the system with a fortification.
    int32_t conquerState = 0;
    int32_t fortificationType = FortificationNone;
    // "system_fort_lvl".
    int32_t fortLevel = 0;
    float defenseState = 0.0f;
    // The damage of each defence bullet.
    float attackState = 0.0f;
    float extractionState = 0.0f;
    int32_t turnsLeftBeforeEnemyCapture = -1;
    // "upgrade_used_for_this_turn".
    bool upgradeUsedThisTurn = false;
    // 1 forces the map alpha to 1.
    int32_t poiFlag = 0;
    std::vector<GalaxyQueen*> queens;
    std::vector<GalaxyWeapon*> drones;
    // "plut_prod_rate", "metal_prod_rate", "metal_produced", "metal_cap".
    float plutoniumProductionRate = 0.0f;
    float metalProductionRate = 0.0f;
    float metalProduced = 0.0f;
    float metalCap = 0.0f;
    // The ship carrying this system's extraction home.
    GalaxyResourceShip* resourceShip = nullptr;
    // Map positions where queens and drones sit, rebuilt every frame.
    std::vector<engine::Point> queenSlots;
    std::vector<engine::Point> outerSlots;
    // The route search's distance and predecessor of the last search, and
    // the system's place in the galaxy's order then.
    float routeDistance = 0.0f;
    StarSystemData* routePredecessor = nullptr;
    int32_t routeOrder = 0;
    // The home marker of the map: stock symbol, health symbol, stock label
    // and change label; one reference each, made on first use.
    std::array<engine::Node*, 4> homeMarker{};
};

}  // namespace game
