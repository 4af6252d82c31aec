#pragma once
// GameState is the process-wide record that ties the screens together: the
// game folder, the version text, the profile in use, the galaxy and the star
// system of the coming battle, the flags by which one screen tells the next
// what happened, two counters for crash reports and the unit-type names. It is
// built on first use and lives until the process ends, across restarts of the
// start-up sequence. Main thread only (the crash handler only reads it).
//
// Ownership: `galaxy` is owned here and replaced through setGalaxyObjects;
// `currentStarSystem` is owned here only while no galaxy is held. The galaxy
// model registers how its objects are destroyed (setObjectDestroyers), since
// this record only knows their names.

#include <cstdint>
#include <map>
#include <string>

namespace game {

class GalaxyData;
class MouseCursor;
class PlayerProfile;
class StarSystemData;

class GameState {
public:
    using GalaxyDestroyer = void (*)(GalaxyData*);
    using StarSystemDestroyer = void (*)(StarSystemData*);

    static GameState& instance();

    GameState() = default;
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    // Puts the unit-type names into unitTypeNames (again on every start-up pass).
    void fillUnitTypeNames();
    // Destroys the galaxy held (if any) and holds `galaxy` (null allowed).
    void setGalaxyObjects(GalaxyData* galaxy);
    // Destroys the held system when no galaxy owns it, then holds `system`.
    StarSystemData* setCurrentStarSystem(StarSystemData* system);
    void setBatchSpritesEnabled(bool enabled);

    // How replaced galaxies and stand-alone systems are destroyed; without
    // them a replaced object is logged and left alone.
    static void setObjectDestroyers(GalaxyDestroyer galaxy, StarSystemDestroyer system);

    std::string searchPath;
    PlayerProfile* profile = nullptr;
    std::string versionString = "-";
    bool restartRequested = false;
    bool restartedByOptions = false;
    bool testBattle = false;
    std::string playerNameToLoad;
    int32_t selectedGalaxySize = 0;
    GalaxyData* galaxy = nullptr;
    StarSystemData* currentStarSystem = nullptr;
    MouseCursor* mouseCursor = nullptr;
    std::map<int32_t, std::string> unitTypeNames;
    bool returningFromBattle = false;
    bool galaxyLoaded = false;
    int32_t pendingSaveSlot = -1;
    bool forceShowTutorial = false;
    int32_t batchBuildCount = 0;
    int32_t galaxyViewCount = 0;
    bool steamAvailable = false;
    bool createBatchSprites = true;
};

}  // namespace game
