#pragma once
// The part catalogue of one player: every PartSpec the player can place,
// research or find, kept in the player's TECH_TREE.json. The tree holds the
// file's parsed document (the reference copy), the part number counter, the
// records it owns in the order they were read or made, and a map from part
// number to record. The document reaches the disk only through save(); new
// parts go into the document first (writePartSpec) and are read back from it.
//
// File: "PLAYERS/<name>/TECH_TREE.json" in the game folder, one object
// "tech_tree" with a member "SHIP_PART_<n>" per part, and "part_id_count", the
// number the next part receives. Written in the project's JSON layout
// (members in key order, so part 10 comes before part 2) through a temporary
// file renamed over the old one.
//
// Outside data is read defensively: a value of the wrong type reads as
// missing and is logged; a file that cannot be read as a catalogue keeps the
// records the tree had, is copied aside as "TECH_TREE.json.corrupt" and is
// never replaced by an empty catalogue. A part number the catalogue lacks
// gives no record and a log line.
//
// Ownership and lifetime: the tree owns its records and frees them in clear()
// and on destruction; the profile owns the tree (through ProfileServices).
// Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/catalogue/PartSpec.h"

namespace Json {
class Value;
}

namespace game {

class PlayerProfile;
struct GeneratedPart;

// The common keys TechTree::writePartSpec writes for a new part.
struct PartWriteRequest {
    int32_t unitType = 0;
    // Size in pixels; its name comes from partSizeForPixels.
    int32_t sizePixels = 0;
    float mass = 0.0f;
    float powerDraw = 0.0f;
    float powerProduction = 0.0f;
    int32_t partPrice = 0;
    int32_t unlockPrice = 0;
    float range = 0.0f;
    float fov = 0.0f;
    bool playerControlled = false;
    bool forMother = false;
    int32_t unlockState = PartUnlocked;
    std::string partName;
    std::string description;
    // The layer images, "part_sprite_0" to "part_sprite_4".
    std::array<std::string, partSpriteLayerCount> layers;
};

class TechTree {
public:
    // Remembers the profile and becomes currentTechTree; a profile whose
    // catalogue is complete ("tech_tree_progress" 100 or more) has its file
    // loaded. A catalogue still being generated resumes from its file, which
    // records the stage its parts reached; without a usable file the
    // generation starts again at stage 0 (the profile's progress follows).
    // Then the part balance is read again (initPartBalance).
    explicit TechTree(PlayerProfile& profile);
    ~TechTree();
    TechTree(const TechTree&) = delete;
    TechTree& operator=(const TechTree&) = delete;

    // Frees every record and empties the list and the map.
    void clear();

    // The record of a part number, or null (logged). A number without a
    // record gets an empty map entry, which never counts as a part.
    PartSpec* partSpec(int32_t partNumber);
    // The same without touching the map.
    const PartSpec* findPartSpec(int32_t partNumber) const;
    // The listed records (unlock state neither hidden nor reserved) of that
    // UNIT_TYPE and PartSize code, lowest part_score first.
    std::vector<PartSpec*> partsOfKindAndSize(int32_t unitType, int32_t partSize) const;
    // Unlocks a part in the document and saves the file; the in-memory record
    // keeps its state (the caller sets it). False when the number is negative
    // or not in the file (logged), or when the save failed.
    bool markPartPickedUp(int32_t partNumber);
    // Enters a record into the part map; refused (logged) when the number
    // already holds a record, which keeps it.
    void insertPart(PartSpec* record, int32_t partNumber);

    // Completes the part object with the request's keys and the generated
    // part's scores, outline and barrel point, stores it in the document as
    // the next part number, renders its icon files (renderPartIconFiles),
    // reads it back into a record and enters that record. Returns the new
    // part number. Nothing is written to disk.
    int32_t writePartSpec(const PartWriteRequest& request, const Json::Value& partObject, const GeneratedPart& part);
    // A new record from a part object of the file, appended to the owned list.
    // Numbers are held to what the game can use (FileValueRanges.h, one log
    // line each); a picture name that would lead out of the game folder is
    // refused (logged) and read as empty.
    PartSpec* readPartSpec(const Json::Value& object);

    // One stage of a new catalogue's generation, called with the profile's
    // "tech_tree_progress" until it reaches 100, one call per frame (the
    // galaxy loading window shows min(progress / 85, 1) as its percentage):
    //   below 10: the five reserved parts of the opponents' arsenal (numbers
    //             0 to 4, unlock state 4), then 10;
    //   10 to 84: one unlocked part of each generated kind and size at the
    //             lowest score of its range, a band of five stages each;
    //   85 on:    the catalogue is complete: progress 100, the tree and the
    //             profile saved, the tree read back from its file.
    // Every stage saves the file with the stage reached, so an interrupted
    // generation resumes where it stopped. A stage whose part could not be
    // built changes nothing and returns false (logged); so does a finishing
    // save that failed. `clockNow` becomes the profile's stage time. Each
    // stage logs its duration in milliseconds.
    bool generatePartStage(PlayerProfile& profile, int32_t stage, float clockNow = 0.0f);

    // Writes the document to the player's file. False (logged) when it could
    // not be written, and when writing is refused: a refused player name, a
    // damaged file that could not be copied aside, or a damaged file that an
    // empty catalogue would replace.
    bool save();
    // Replaces the document by the file's and rebuilds the records. False
    // (logged) for a missing or damaged file, which leaves the tree as it was.
    bool load();
    // Whether the text of a catalogue file is one load takes (JSON, an
    // object, its "tech_tree" an object or missing).
    static bool isSoundFile(const std::string& text);
    // Rebuilds the records and the counter from the document in memory.
    void loadPartSpecs();

    // "PLAYERS/<name>/TECH_TREE.json"; empty for a profile whose name was refused.
    std::string filePath() const;
    // The owned records in the order they were read or made.
    const std::vector<std::unique_ptr<PartSpec>>& parts() const { return parts_; }
    // The number the next new part receives.
    int32_t partIdCount() const { return partIdCount_; }
    // The document as it stands in memory.
    const Json::Value& document() const { return *document_; }
    PlayerProfile& profile() const { return profile_; }

    // "time_created" of new parts, in seconds since 1970; tests fix it. Null
    // restores the system clock.
    static void setClock(std::function<int64_t()> clock);

private:
    PartSpec* record(int32_t partNumber) const;
    // Empties the document and the records; numbering starts again at 0.
    void restartCatalogue();
    // Parses a catalogue file's text; the problem that makes load refuse it,
    // or empty.
    static std::string readFileText(const std::string& text, Json::Value& parsed);
    void resumeGeneration();
    bool makeReservedParts(PlayerProfile& profile);
    bool finishGeneration(PlayerProfile& profile);
    bool runPartStage(PlayerProfile& profile, int32_t stage, float clockNow);

    std::unique_ptr<Json::Value> document_;
    int32_t partIdCount_ = 0;
    std::vector<std::unique_ptr<PartSpec>> parts_;
    PlayerProfile& profile_;
    std::unordered_map<int32_t, PartSpec*> partMap_;
    // The file on disk was found damaged by the last load.
    bool fileDamaged_ = false;
    // ... and no copy of it could be kept: saving is refused.
    bool damagedFileUnkept_ = false;
};

// The most recently built tree (null once it is destroyed); the part builders
// write into it.
extern TechTree* currentTechTree;

// Enters a record into currentTechTree's part map (see TechTree::insertPart);
// nothing without a current tree.
void insertPartIntoCurrentTree(PartSpec* record, int32_t partNumber);

// Makes the player profile build, free and generate its catalogue through
// this class (the ProfileServices entries createTechTree, destroyTechTree
// and generatePartStage).
void registerTechTreeServices();

}  // namespace game
