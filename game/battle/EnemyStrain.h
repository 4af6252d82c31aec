#pragma once
// The generated blueprint of one kind of enemy unit. Every galaxy queen owns
// one strain describing the queen itself and two to five child strains
// describing the ship classes its spawners launch. A strain carries the
// unit's statistics, colour, hull outline, reactor, engine and door positions,
// its turret placements and the statistics battles add to it. It is stored as
// a JSON object inside the player's QUEENS.json.
//
// Every position a strain stores is in sprite coordinates: outline
// coordinates plus 50 on both axes, the margin the unit texture leaves around
// the outline. A strain owns its design part records and deletes them; its
// list of child strains only refers to strains the galaxy queen owns.
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Types.h"
#include "game/gui/LineRecord.h"

namespace Json {
class Value;
}

namespace game {

class GameObject;
class ShipDesignPart;

// The class of a child strain. A queen strain keeps its queen type (5 to 8)
// in the same field.
enum class EnemyClass : int32_t { Light = 0, Heavy = 1, Supply = 2 };

// One turret placement on a strain's hull.
struct StrainPart {
    // The PartSpec id in the player's catalogue: 1 on queens, 0 on heavy and
    // supply ships.
    int32_t partId = 0;
    // Degrees.
    float rotation = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    // The stepped power line from the reactor, filled when the queen's unit
    // texture is rendered in this run; not stored.
    std::vector<engine::Point> powerLine;
};

// What the turret conversion copies from a catalogue entry.
struct StrainPartSpec {
    int32_t unitType = 0;
    int32_t sizeCode = 0;
    float range = 0.0f;
};

// How the conversion finds a catalogue entry by part id; nothing when there
// is none. By default it reads the current player's catalogue
// (currentTechTree); a test may put another in its place, and null restores
// the default.
using StrainPartLookup = std::function<std::optional<StrainPartSpec>(int32_t partId)>;
void setStrainPartLookup(StrainPartLookup lookup);

class EnemyStrain {
public:
    // Takes the next strain id and the initial values below.
    EnemyStrain();
    ~EnemyStrain();
    EnemyStrain(const EnemyStrain&) = delete;
    EnemyStrain& operator=(const EnemyStrain&) = delete;

    // Adds the strain's keys to `object` (an object value the caller made).
    // Lists are written only when they hold something; of the reactor and
    // engine positions only the first is written.
    void writeJson(Json::Value& object) const;
    // Fills a freshly constructed strain from such an object and builds its
    // design parts. A missing key reads as 0; a key of the wrong type reads
    // the same and is logged. Placements come in the member order of the
    // "STRAIN_PARTS" object ("PART_10" between "PART_1" and "PART_2").
    // A name that is not a plain file name ("PNG_FILE_NAME" can be edited)
    // is replaced by defaultTextureFileName and logged.
    void readJson(const Json::Value& object);
    // "QUEEN_TEXTURE_<texture id>.png" for a queen strain, else
    // "ENEMY_TEXTURE_<texture id>.png".
    std::string defaultTextureFileName() const;
    // Turns the turret placements into design part records, once: a strain
    // that already has design parts keeps them.
    void buildDesignParts();
    // Copies of designParts moved so that `centre`, a point of the strain's
    // sprite, is their origin: the records a unit whose position stands at
    // that point mounts its modules from.
    std::vector<std::unique_ptr<ShipDesignPart>> designPartsAbout(engine::Point centre) const;

    // Identity within one run (process-wide counter); not stored.
    int32_t strainId = 0;
    // Number of the unit texture: queens 9000 + 100 n, child strains the
    // queen's number + 1, + 2, ...
    int32_t textureId = -1;
    // 22 (UNIT_ENEMY_QUEEN) for a queen strain, 10 (UNIT_ENEMY_RECON_SHIP) for a child.
    int32_t unitType = -1;
    // The difficulty score 1 to 100 the strain was generated for.
    float strainScore = 0.0f;
    // Width the outline was scaled to at generation; not stored.
    int32_t targetSize = 0;
    int32_t lineWidth = 0;
    // "QUEEN_TEXTURE_%d.png" or "ENEMY_TEXTURE_%d.png".
    std::string textureFileName;
    engine::RgbColor color{0, 0, 0};
    // A child strain's launch door on its queen, in the queen's sprite coordinates.
    engine::Point spawnPoint;
    // The hull, a closed polygon.
    std::vector<engine::Point> outline;
    std::vector<engine::Point> reactorPositions;
    std::vector<engine::Point> doorPoints;
    std::vector<engine::Point> enginePositions;
    std::vector<StrainPart> turretPlacements;
    std::vector<std::unique_ptr<ShipDesignPart>> designParts;
    bool markedForExtinction = false;
    float markedForExtinctionTime = -1.0f;
    // EnemyClass of a child strain, the queen type of a queen strain.
    int32_t enemyClass = 0;
    float swarmGroupRadius = 0.0f;
    float swarmGroupSize = 0.0f;
    // The ships' separation distance.
    float swarmGroupAvoidanceDistance = 0.0f;
    float maxSpeed = 0.0f;
    float health = 0.0f;
    float bulletDamage = 0.0f;
    // Seconds between shots.
    float fireRate = 0.0f;
    float bulletLifeTime = 0.0f;
    float attackRange = 0.0f;
    // Supply ships: percentage of the unit cap one delivery gives back to the queen.
    float supplyAmount = 0.0f;
    // As read from file; the door points themselves are what counts.
    int32_t numberOfSpawnPoints = 0;
    int32_t childStrainCount = 0;
    // Drives the turret placement; not stored.
    int32_t turretCount = 0;
    // Battle statistics.
    int32_t unitsSpawned = 0;
    int32_t damageInflicted = 0;
    int32_t deaths = 0;
    float totalLifeTime = 0.0f;
    // Distance its units have flown in this run's battles; not stored.
    float travelledDistance = 0.0f;
    int32_t batchSize = 0;
    float batchInterval = 0.0f;
    // Most units of this strain at once ("NUMBER_OF_UNITS_AT_START").
    int32_t unitCap = 0;
    // Queen strains: the power lines made when the unit texture is rendered; not stored.
    std::vector<LineRecord> powerLines;
    // Queen strains: the child strains generated for it, not owned; not stored.
    std::vector<EnemyStrain*> childStrains;
};

// The point of a strain unit's sprite coordinates its position stands for:
// the middle of its sprite, or without one the middle of its outline plus the
// unit texture's margin.
engine::Point strainSpriteCentre(const GameObject& unit);

}  // namespace game
