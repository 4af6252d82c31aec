#pragma once
// A ship design as the player built it in the designer: the hull outline,
// the placed modules (ShipDesignPart records) with their grid squares, power
// lines and armour groups, and a few ship-wide values. It travels as the
// "ship" JSON file "PLAYERS/<player>/SHIPS/<name>.json" from the designer
// into battle (the ships are built from it) and back (the armour damage is
// written into the file after the battle, ShipDamageState.cpp).
//
// File rules: at most maxParts parts ("part_0" ... "part_127"); a design with
// more is refused, on saving and on reading, rather than cut. A stored part
// whose number the player's catalogue lacks is left out with a log line;
// values of the wrong JSON type read as missing (logged). Squares are
// (column, row) pairs. Writing goes through a temporary file: a design that
// could not be written is reported as not saved and the profile is not told
// it was.
//
// Ownership: the design owns its part records and armour groups; whoever
// made the design owns it (the profile keeps the fleet's loaded designs).
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <json/value.h>

#include "engine/base/Geometry.h"
#include "engine/base/Types.h"

namespace game {

class AbsorberGroup;
class PlayerProfile;
class ShipDesignPart;
class TechTree;
struct PartSpec;

class ShipDesign {
public:
    static constexpr int32_t maxParts = 128;

    ShipDesign();
    ~ShipDesign();
    ShipDesign(const ShipDesign&) = delete;
    ShipDesign& operator=(const ShipDesign&) = delete;

    // "PLAYERS/<player>/SHIPS/<name>.json" in the game folder; empty when the
    // player's name or the design's name may not become a path.
    static std::string designFilePath(const PlayerProfile& profile, const std::string& name);

    // Writes the design to its file in the profile's SHIPS folder (the
    // profile in use when none is given). True only after a good write; then
    // a mothership sets the profile's "mother ship created" flag and the
    // profile is saved. A design of more than maxParts parts, a missing
    // profile or name, or a failed write: false, logged, nothing changed.
    bool saveToFile(PlayerProfile* profile = nullptr);
    // Reads a design into this fresh record. byFullPath false: `name` is a
    // design of the profile's SHIPS folder; true: `name` is a file the player
    // chose to import, whose parts are matched to the catalogue by score.
    // False (logged) when the file is missing, not JSON, not a design or has
    // too many parts; the record then keeps its initial values.
    bool loadFromFile(bool byFullPath, const std::string& name, PlayerProfile* profile = nullptr);
    // The document as the writer lays it out (the in-memory form of the file).
    Json::Value toJson(const TechTree* catalogue) const;

    // Stores the groups' live health as their stored health, in the kept
    // document and its file, and in the fleet slot of the profile in use
    // (clearing a destroyer's slot when the ship was lost). False when the
    // file could not be written (logged; the slot is still updated).
    bool saveDamageState(PlayerProfile* profile = nullptr);
    // Every group to its maximum, then saveDamageState.
    bool repairToFull(PlayerProfile* profile = nullptr);

    // Takes a part record out of the design and out of its armour groups (a
    // group left empty goes); null when no part has that serial.
    std::unique_ptr<ShipDesignPart> takePart(int32_t serial);

    // The sum of the groups' health and maxima, and their ratio (0 when the
    // maxima sum to 0).
    float totalGroupHealth() const;
    float totalGroupMaximum() const;

    engine::RgbColor color{0, 0, 0};
    std::vector<std::unique_ptr<ShipDesignPart>> parts;
    std::vector<engine::Point> outline;
    engine::Point offset;
    int32_t unitType = -1;
    int32_t slot = 0;
    int32_t shipPrice = 101;
    int32_t topSpeed = -1;
    int32_t shipHealth = 1;
    int32_t shipMass = 0;
    int32_t hullType = 1;
    int32_t hullDensity = 1;
    int32_t orientation = -1;
    int32_t buildAreaSizeX = -1;
    int32_t buildAreaSizeY = -1;
    bool valid = false;
    // 5023 the mothership, 5003 + k fleet slot k; set by the profile's loader.
    int32_t fleetSlotCode = -1;
    std::string name;
    std::string filePath;
    std::string shipIdString = "-";
    std::vector<std::unique_ptr<AbsorberGroup>> absorberGroups;
    // The whole document last read or written; the damage rewrite edits it.
    Json::Value document;
    // The design's generated unit data in the texture bank; not owned.
    void* unitData = nullptr;

private:
    bool readDocument(const Json::Value& root, bool importing, const TechTree* catalogue);
    void buildAbsorberGroups();
};

// The catalogue entry an imported part is matched to: same UNIT_TYPE and
// PartSize, nearest part score (the first of equally near entries), never a
// reserved entry (one being researched); null when there is none.
const PartSpec* findMatchingPartSpec(int32_t unitType, int32_t sizeCode, float score, const TechTree* catalogue);

// The catalogue a design is read against: the profile's, else the current one.
TechTree* designCatalogue(const PlayerProfile* profile);
// The profile in use (GameState's), when none is given.
PlayerProfile* designProfile(PlayerProfile* given);

}  // namespace game
