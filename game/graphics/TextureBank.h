#pragma once
// TextureBank is the process-wide store of unit data (UnitData) and the
// builder of a battle's two run-time sprite sheets. A sheet build empties the
// bank, renders the bullet and missile shapes of "def_shapes.shp", the queens
// and strains of the current star system and the player's ships, gathers
// those pictures, the part sprites of every ship and strain and the fixed
// effect pictures, packs and writes the player sheet ("BATCH") and the enemy
// sheet ("BATCH_ENEMY") into the player's folder, and loads them into the
// sprite-frame cache and two batch nodes. The build runs one step per call so
// a battle's loading ticks share the work (the enemy step one strain drawn a
// call); when no new sheets are asked for, one call reloads those of the last
// build. Strains' pictures are kept for the next build (StrainPictures.h).
//
// The record list owns every UnitData; the map refers to records of the list
// by texture key (an entry may be empty, a record may be under no key). A
// record is detached from the list before it is destroyed. The bank lives
// from its first use to process exit. Main thread only, with a GL context
// for everything that renders.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/graphics/BatchEntry.h"

namespace Json {
class Value;
}

namespace engine {
class SpriteBatchNode;
}

namespace game {

class EnemyStrain;
class PlayerProfile;
class UnitData;
struct ShipDrawing;
struct ShipHullFacts;

// Whether a build's enemy step draws one strain anew a call (the default:
// a battle's loading frames keep coming while its queens are drawn) or all
// of them in one call, as before.
extern bool strainsDrawnOnePerStep;

// The states of a sheet build.
enum BatchBuildState : int32_t {
    BatchBuildStart = 0,
    BatchBuildFixedShapes = 10,
    BatchBuildEnemies = 15,
    BatchBuildPlayerShips = 20,
    BatchBuildFixedImages = 30,
    BatchBuildPlayerSheet = 50,
    BatchBuildEnemySheet = 51,
    BatchBuildLoad = 52,
    BatchBuildDone = 100,
};

class TextureBank {
public:
    // Texture key of the player's mothership design.
    static constexpr int32_t motherShipKey = 5023;
    // Times a sheet step is tried before the build gives that sheet up.
    static constexpr int sheetAttempts = 3;

    static TextureBank& instance();
    ~TextureBank();
    TextureBank(const TextureBank&) = delete;
    TextureBank& operator=(const TextureBank&) = delete;

    // --- Unit data ------------------------------------------------------

    // Takes a new record into the list (UnitData::createFromOutline).
    UnitData* adopt(std::unique_ptr<UnitData> record);
    // Detaches the record from the list, then destroys it; map entries that
    // pointed to it become empty. Nothing for a record the bank does not hold.
    void destroyRecord(UnitData* record);
    // Destroys every record (each detached first) and empties list and map.
    void clearUnitData();
    // The record under the key, or null.
    UnitData* unitData(int32_t key) const;
    std::map<int32_t, UnitData*>& unitDataMap() { return unitDataMap_; }
    std::size_t recordCount() const { return records_.size(); }
    const std::vector<std::unique_ptr<UnitData>>& records() const { return records_; }

    // Reads "def_shapes.shp" and renders the enemy bullet (12), friendly
    // bullet (11) and friendly missile (19) records.
    void init();
    // One shape of the parsed file under its unit type, or null (the map
    // entry then empty) when it has fewer than 3 points.
    UnitData* createUnitDataFromShape(int32_t unitType, const Json::Value& root);
    // A player's ship design, rendered and stored under its texture key (5023
    // for the mothership), replacing an older record there.
    UnitData* createUnitDataForShip(const ShipHullFacts& ship);
    // Every queen of the current star system and her strains, stored under
    // their texture ids.
    void createQueenUnitData();
    // The same a piece at a time, in the same order: the strains not drawn
    // yet, up to and including the next one drawn anew (a kept picture is
    // quick to take); true once every strain is there.
    bool createNextQueenUnitData();
    // Called when the battle layer is left for the menu; only logs.
    void detachFromGameLayer();

    // --- Run-time sprite sheets --------------------------------------------

    // One step of the build (or the whole reload) on `state`, the battle's
    // build state. A sheet that cannot be written is retried on the next
    // calls, then given up (logged): the build then finishes without it.
    void buildBatchSheets(int32_t& state);
    // The enemy sheet's entries: each strain's picture (drawn before, by
    // createQueenUnitData or its pieces) and its part sprites.
    void createEnemyUnitData(PlayerProfile& profile);
    void createPlayerUnitData(PlayerProfile& profile);
    // Packs, renders and writes one sheet; true only when both the PNG and
    // the property list were written. A pack that fails, a sheet larger than
    // the GPU's largest texture or a canvas that cannot be made writes
    // nothing and returns false (logged).
    bool writeBatchSheet(const std::vector<BatchEntry>& entries, const std::string& pngPath,
                         const std::string& plistPath);
    // Appends the part-sprite entries of the catalogue parts to the list.
    void addPartSpriteEntries(const std::vector<int32_t>& partIds, std::vector<BatchEntry>& list,
                              PlayerProfile& profile);

    // The sheet batch nodes of the last load (retained here; the battle
    // layer adds them), or null.
    engine::SpriteBatchNode* playerSheetBatch() const { return playerSheetBatch_; }
    engine::SpriteBatchNode* enemySheetBatch() const { return enemySheetBatch_; }
    // Lets go of the two batch nodes (the battle layer keeps its own references).
    void releaseSheetBatches();

    std::vector<BatchEntry> playerBatchEntries;
    std::vector<BatchEntry> enemyBatchEntries;
    // Paths of the last build: empty at start, "-" once a build has begun.
    std::string lastPlayerPng;
    std::string lastEnemyPng;
    std::string lastPlayerPlist;
    std::string lastEnemyPlist;
    // Whether each sheet of the last build was written whole.
    bool playerSheetWritten = false;
    bool enemySheetWritten = false;
    // Diagnostic counts, reset when a build starts and on a reload.
    int32_t retainBalance = 0;
    int32_t unitDataCounter = 0;

private:
    TextureBank() = default;

    void eraseOldBatch();
    void addFixedImages();
    void buildPaths(PlayerProfile& profile);
    bool writeSheetStep(int32_t& state, bool player);
    void giveBackEntries(std::vector<BatchEntry>& entries);
    void loadSheets(bool player, bool enemy);
    void reloadLastSheets(int32_t& state);

    std::vector<std::unique_ptr<UnitData>> records_;
    std::map<int32_t, UnitData*> unitDataMap_;
    engine::SpriteBatchNode* playerSheetBatch_ = nullptr;
    engine::SpriteBatchNode* enemySheetBatch_ = nullptr;
    int failedAttempts_ = 0;
    // Strains of the current system drawn so far in this build, in order.
    std::size_t strainsDrawn_ = 0;
};

// Renders the record's outline into its sprite (with the design or strain
// drawn on the hull when given) and sets its anchor and flip flag.
void renderUnitData(UnitData& record, const ShipDrawing* design, EnemyStrain* strain);

// A strain's record (queen or enemy ship class), rendered; not stored under
// any key. A queen's render leaves her generated power lines in the strain
// and gives each turret placement left of her reactor (and its mirror
// partner) the points of its line.
UnitData* createUnitDataForEnemyShip(EnemyStrain& strain);

}  // namespace game
