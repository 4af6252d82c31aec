#pragma once
// The galaxy model: every star system, queen fleet, resource ship and drone of
// one campaign, with the galaxy's own values. It is not a scene node and draws
// nothing; the galaxy map shows it.
//
// The model has two lives. The generator (GalaxyGeneration.h) builds one,
// saves it and drops it. Play always starts from the saved files: the loading
// window constructs an empty model, fills it with load (and the queen,
// resource-ship and drone loaders) and hands it to GameState, from which the
// galaxy map takes it.
//
// Ownership: the model owns its systems, queens, resource ships and drones and
// deletes them in its destructor, systems first (nothing runs between the
// steps, so the plain pointers that queens and weapons keep to systems are
// never used after their system is gone). A system's neighbour, queen and
// drone lists and the point-of-interest list point into these lists and own
// nothing. `owningPlayer` is not owned. Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Json {
class Value;
}

#include "engine/base/Geometry.h"

namespace engine {
class RandomGenerator;
}

namespace game {

class GalaxyObject;
class GalaxyQueen;
class GalaxyResourceShip;
class GalaxyWeapon;
class PlayerProfile;
class StarSystemData;

// An end point of the galaxy: a position and a third value that the file does
// not carry (0 after loading).
struct GalaxyEndPoint {
    float x = 0.0f;
    float y = 0.0f;
    float value = 0.0f;
};

class GalaxyData {
public:
    GalaxyData();
    // Deletes the systems, then the queens, resource ships and drones; logs
    // "GALAXY DATA DELETED".
    ~GalaxyData();
    GalaxyData(const GalaxyData&) = delete;
    GalaxyData& operator=(const GalaxyData&) = delete;

    // Gives back every queen's icon; the galaxy map calls it when it goes, so
    // that the next map can load them again.
    void releaseQueenIcons();
    // Empties each system's queen list, then lists there every queen strictly
    // within 240 map units (in queen order), making it the queen's current
    // system; a queen near two systems ends in the later one.
    void assignQueensToSystems();

    // Takes an entity out of the model's lists without deleting it: a queen
    // from the queen list and its current system's, a resource ship from the
    // ship list and its extraction system's link, a drone from the weapon
    // list and its system's drones. Systems and the other weapons belong to
    // no list here.
    void detach(GalaxyObject& object);

    // A queen generated from the score at the system, listed there and in
    // this galaxy, numbered with the player's count of created queens (which
    // advances). QueenSpawning.cpp.
    GalaxyQueen* createQueenAtSystem(int score, int queenType, StarSystemData& system);
    // After the queens file is loaded: binds each queen's stored target and
    // puts it into the system nearest to it. A target id naming no system
    // leaves the queen without a target (logged).
    void placeQueens();

    // The system whose "is_start_system" is set (the first), or null.
    StarSystemData* homeSystem() const;
    // The system nearest to a map point (the first of equals), or null.
    StarSystemData* nearestSystem(engine::Point at) const;
    // The system of that id, or null (the id map is never extended by a look-up).
    StarSystemData* systemById(int32_t id) const;

    // Writes the whole campaign of the galaxy side for the player: GALAXY.glx,
    // the player file (with "galaxy_created" true), QUEENS.json,
    // RESOURCE_SHIPS.json and DRONES.json are built beside the live files and
    // switched in together, so that after a failure or a kill at any instant
    // the profile folder holds the old set or the new one, whole. False
    // (logged, and shown on the galaxy map) when anything failed or saving is
    // refused (an invalid player name, a damaged player or galaxy file that
    // could not be kept); the player's galaxy-created flag then stays as it was.
    bool saveAll(PlayerProfile& player);
    // Fills this empty model from the player's GALAXY.glx; nothing while the
    // player has no galaxy. False (logged) when the file is missing, is not
    // valid JSON, or states counts below 0 or beyond the file limits: the
    // model then stays empty. A damaged file is copied aside first
    // (DamagedFile.h); when no copy can be kept, saving is refused. Values of
    // the wrong type read as missing; they, a system id given twice (the
    // later system takes it, the earlier one a free id past every other) and
    // a link to an id no system has (not linked) make the file a damaged one
    // that still loads.
    bool load(PlayerProfile& player);
    // Whether the text of one of the four galaxy files (GALAXY.glx,
    // QUEENS.json, RESOURCE_SHIPS.json, DRONES.json, by name) reads whole: it
    // parses, GALAXY.glx reads without a refusal or a damaged value, each
    // other file holds nothing or a list of entries within its limit. Reads
    // nothing from disk and keeps nothing; other names are sound.
    static bool isSoundSaveFile(const std::string& fileName, const std::string& text);
    // False when a damaged galaxy, queens, resource-ship or drone file could
    // not be kept aside.
    bool canSave() const { return !damagedFileUnkept_; }

    // The other three files of the save set, read into this galaxy after
    // load (QueensFile.cpp, ShipsAndDronesFiles.cpp). Each does nothing when
    // its list holds something already, and a file that is missing or not
    // valid JSON leaves it empty (logged; a damaged file is kept aside
    // first). The queens file also raises the queen counter past every
    // loaded id and deletes the generated icons in the player's QUEEN_ICONS
    // folder that no loaded queen names. An entry naming a system that does
    // not exist makes its file a damaged one (logged, kept aside): a queen
    // keeps the id, a resource ship without its current system and a drone
    // without its system are left out.
    void loadQueens(PlayerProfile& player);
    void loadResourceShips(PlayerProfile& player);
    void loadDrones(PlayerProfile& player);

    // The generator's steps after the systems are placed (GalaxyGeneration.h),
    // each drawing from `random` in a fixed order.
    //
    // Links every pair of systems that share a triangle of the Delaunay
    // triangulation of their positions (inside a square 1.1 radius out) and
    // lie at most 2000 apart; a system left without links gets a one-way link
    // to every system closer than 2100. Draws nothing.
    void buildNeighbourGraph();
    // Deletes the systems that the links do not reach from the system nearest
    // the centre; every kept system is marked visited. Draws nothing.
    void removeUnreachableSystems();
    // When the player's fleet has no position yet: a random system within
    // 4000 of the centre (the nearest one when none is) becomes home, with no
    // extraction, and the fleet is placed 330 to its right.
    void chooseStartSystem(PlayerProfile& player, engine::RandomGenerator& random);
    // Makes up to PERCENTAGE_OF_SYSTEMS_WITH_RESOURCES (a count, truncated)
    // systems fuel or metal resource systems, away from home, from points of
    // interest, from other metal systems and from the rim.
    void chooseResourceSystems(engine::RandomGenerator& random);

    // The GALAXY.glx document of the model; recounts the point-of-interest count.
    Json::Value document();
    // The documents of the other three galaxy files: the living queens (a
    // dying one is left out), the resource ships, the drones; each null when
    // it has nothing to hold.
    Json::Value queensDocument() const;
    Json::Value resourceShipsDocument() const;
    Json::Value dronesDocument() const;

    // Every system in creation (or file) order: the order of every rule that
    // walks the systems.
    std::vector<StarSystemData*> systems;
    // System id to system; filled by the loader only.
    std::map<int32_t, StarSystemData*> idMap;
    // Systems with "poi_priority" above 0, filled by the loader.
    std::vector<StarSystemData*> pointsOfInterest;
    std::vector<GalaxyEndPoint> endPoints;
    std::vector<GalaxyQueen*> queens;
    std::vector<GalaxyResourceShip*> resourceShips;
    // Drones only.
    std::vector<GalaxyWeapon*> weapons;
    // "num_of_pois", recounted when saving.
    int32_t pointOfInterestCount = 0;
    // "pois_determined".
    bool pointsDetermined = false;
    // Map units (15000, 20000 or 25000).
    float radius = 0.0f;
    // "rims"; nothing fills it.
    std::vector<float> rims;
    // The generator's seed; a loaded galaxy has the file's (0 in every file the game writes).
    int32_t seed = 0;
    std::string name;
    PlayerProfile* owningPlayer = nullptr;

private:
    // Reads the "galaxy" object of a parsed file; false when the file is refused.
    bool readDocument(const Json::Value& galaxy, int& problems);
    // Numbers each system whose id a later one took anew, past every id the
    // file names (the systems' and their links').
    void giveFreeIds(const std::vector<StarSystemData*>& displaced,
                     const std::vector<std::vector<int32_t>>& neighbourIds);
    void deleteSystems();
    // Reads one of the player's galaxy files (logging `loading` with its
    // path); false when it is missing or not valid JSON (logged with
    // `failure`; a damaged file is kept aside).
    bool readSaveFile(const PlayerProfile& player, const char* file, const char* loading, const char* failure,
                      Json::Value& root);
    // A file read but holding unusable values is kept aside too.
    void keepDamaged(const PlayerProfile& player, const char* file);
    // The list object `listKey` of one of the queens, resource-ship and drone
    // files (read with readSaveFile), or null: `noEntries` is set for a file
    // as the game writes it with nothing to hold (null, or no list), and a
    // file that is neither (another type, a list beyond `limit` entries) is
    // kept aside.
    const Json::Value* readEntityList(const PlayerProfile& player, const char* file, const char* loading,
                                      const char* failure, const char* listKey, int32_t limit, Json::Value& root,
                                      bool& noEntries);


    bool damagedFileUnkept_ = false;
};

}  // namespace game
