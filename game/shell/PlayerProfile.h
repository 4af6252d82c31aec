#pragma once
// PlayerProfile is the player's whole campaign state: identity, economy,
// progression, fleet, galaxy turn state, game mode, statistics, tutorial flags
// and the owned part catalogue. One profile is in use at a time (GameState's
// `profile`; `currentPlayer` caches it for the galaxy map and the designer).
//
// Building a profile settles its storage: when "PLAYERS/<name>" exists in the
// game folder its player file is loaded (PlayerFile), otherwise the folder
// tree is created and a first player file written. The name becomes a folder
// and file name, so a name that fails isValidPlayerName is refused: such a
// profile keeps its starting values and never touches the disk. Deleting a
// profile never touches its folder or file.
//
// Ownership: the profile owns its strings, lists and maps, its TechTree, the
// queens of `waveQueens`, the designs loaded into `fleetShips` and one
// reference to `fleetMarkerSprite`. `resourcePanels` point into the galaxy
// map's panels and are never released here. Main thread only.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/shell/ColorScheme.h"
#include "game/shell/FleetSlot.h"
#include "game/shell/GalaxyMission.h"

namespace engine {
class Node;
}

namespace game {

class GalaxyData;
class GalaxyQueen;
class ResourcePanel;
enum class ResourceChange;
class ShipDesign;
class TechTree;

// Entries of PlayerProfile::statistics.
enum ProfileStatistic : int {
    StatQueensKilled = 0,
    StatEnemiesKilled,
    StatSystemsCaptured,
    StatSystemsLost,
    StatBattles,
    StatResourcesCollected,
    StatFuelCollected,
    StatRankPointsTotal,
    StatResearchPointsTotal,
    StatPartsResearched,
    StatShipsBuilt,
    StatGameTime,
    profileStatisticCount
};

// Entries of PlayerProfile::lastGainTimes that the counters use.
enum CounterTime : int {
    CounterMetalGained = 0,
    CounterFuelGained = 1,
    CounterMetalSpent = 3,
    // Research points last spent on a part.
    CounterResearchSpent = 4,
    CounterFuelSpent = 5,
};

inline constexpr int partScoreCount = 14;
inline constexpr int tutorialFlagCount = 14;
inline constexpr int helpSlideFlagCount = 3;

// Entries of PlayerProfile::tutorialFlags, in the player file's key order:
// the tips shown once, then the eight galaxy tutorial objectives.
enum TutorialFlag : int {
    FlagTipFortifySystem = 0,
    FlagTipResearchParts = 1,
    FlagTipSpendRankPoints = 2,
    FlagTipExpandFleet = 3,
    FlagTipLaunchDrones = 4,
    FlagTipPartCountIncrease = 5,
    FlagObjectiveDesignMothership = 6,
    FlagObjectiveBuildMothership = 7,
    FlagObjectiveFlyToSystem = 8,
    FlagObjectiveBuildExtractorFort = 9,
    FlagObjectiveBuildDefenseFort = 10,
    FlagObjectiveLaunchDrone = 11,
    FlagObjectiveBuildDestroyer = 12,
    FlagObjectiveResearchPart = 13,
};

// Entries of PlayerProfile::helpSlidesShown.
enum HelpSlideFlag : int { HelpSlidesGalaxy = 0, HelpSlidesWaves = 1, HelpSlidesBattle = 2 };

// The health of one destroyer at the end of a battle.
struct FrigateHealth {
    int32_t slot = -1;
    float health = 0.0f;
    float maxHealth = 0.0f;
};

class PlayerProfile {
public:
    PlayerProfile(std::string playerName, ColorScheme scheme);
    ~PlayerProfile();
    PlayerProfile(const PlayerProfile&) = delete;
    PlayerProfile& operator=(const PlayerProfile&) = delete;

    // Writes the player file. False, logged and shown on the galaxy map, when
    // nothing could be written; "game saved!" only after a good write.
    bool save();
    // Fills this profile from the player file of that name (called by the
    // constructor). False when the file was missing or unusable; the profile
    // then keeps its starting values. A damaged file is copied aside first.
    bool load(const std::string& playerName);

    // "PLAYERS/<name>" and its player file in the game folder.
    std::string profileFolder() const;
    std::string playerFilePath() const;
    // False for a profile whose name was refused, or whose damaged player file
    // could not be kept: saving is then refused rather than lose it.
    bool canSave() const { return storageUsable_ && !damagedFileUnkept_; }
    // False for a profile whose name was refused or whose folder may not be
    // used (isProfileFolderUsable): nothing of it is read from disk either.
    bool hasStorage() const { return storageUsable_; }

    // Economy and progression.
    void logIdentity() const;
    void addFuel(float amount);
    void addResources(float amount);
    void addResearchPoints(float amount);
    // False and no change when the amount exceeds what is held.
    bool spendFuel(float amount);
    bool spendResources(float amount);
    // One rank; the caller calls it once xpProgress has reached xpCap.
    void rankUp();
    void ensureTechTree();
    // One stage further in the generation of the catalogue (made first when
    // missing); the galaxy loading window calls it once a frame, at least
    // 0.05 s after techTreeStageTime, while techTreeProgress is below 100.
    // True when a stage ran or the catalogue was complete already; false
    // (logged) when the stage failed or there is no catalogue to generate.
    bool advanceTechTreeGeneration(float clockNow);
    // Links the first mission to its star system and queen in the loaded galaxy.
    void findMissionTarget();
    // Tells both resource panels, the second first.
    void notifyResourcePanels(ResourceChange change, float amount) const;

    // Fleet slots. A negative slot stands for the mothership's (1000).
    bool isSlotUnderConstruction(int32_t slot) const;
    void startSlotConstruction(int32_t slot, int32_t duration, float cost);
    void resetFleetSlot(int32_t slot);
    void resetMotherShipSlot();
    void storeFrigateStates(const std::vector<FrigateHealth>& ships);
    // Frees the loaded designs, then loads the mothership's and those of the
    // open destroyer slots.
    void loadShips();
    // Kind 0: the current mothership design's price; kind 5: that slot's
    // design's price; -1 otherwise or without a design.
    float slotShipPrice(int kind, int32_t slot) const;
    void addDesignedShip(int32_t designId);
    void addDesignedMotherShip(int32_t designId);
    // Frees every design of fleetShips and empties both lists.
    void releaseFleetShips();
    // Deletes the queens of waves mode and empties the list.
    void releaseWaveQueens();

    int32_t arrivalTurn = 0;
    float shipConstructSpeed = 0.0f;
    int32_t maxAtOnce = 2;
    int32_t turnCount = 0;
    int32_t turnCap = 50;
    int32_t partCountLimitMother = 0;
    int32_t partCountLimitFrigate = 0;
    int32_t waveCount = 1;
    float pendingXp = 0.0f;
    float pendingFuel = 0.0f;
    float pendingResources = 0.0f;
    // Research points of a won battle in waves mode, not yet handed out.
    float pendingResearch = 0.0f;
    int32_t maxFortifiedSystems = 0;
    int32_t droneCap = 0;
    bool gameComplete = false;
    bool gameFailed = false;
    bool endlessMode = false;
    int32_t gameMode = 0;
    // Set by the character creator; 1.0 until then.
    float difficultyFactor = 1.0f;
    bool retreated = false;
    int32_t playerRank = 1;
    float xpProgress = 0.0f;
    float xpCap = 50.0f;
    int32_t currentMissionType = -1;
    // Where the fleet enters a mission battle, in battle units (set when the
    // battle's star system prepares its mission; not saved).
    engine::Point missionPoint;
    bool showBattlePrompt = false;
    int32_t previousSystemId = -1;
    int32_t motherShipMaxHeight = 0;
    int32_t motherShipMaxWidth = 0;
    int32_t frigateMaxHeight = 0;
    int32_t frigateMaxWidth = 0;
    // Small, medium, large engine; small, medium, large reactor; medium
    // shield; small, medium, large artillery; medium, large laser; medium,
    // large missile.
    std::array<float, partScoreCount> partScores{};
    int32_t frigateHullLevel = 1;
    int32_t motherHullLevel = 1;
    // The game mode's starting metal is still to be applied (setGameMode).
    bool firstCreated = true;
    int32_t survivalResourceTarget = 0;
    float homeSystemResources = 0.0f;
    int32_t queensCreated = 0;
    int32_t upgradeLevelFuel = 0;
    int32_t upgradeLevelResource = 0;
    int32_t upgradeLevelFleetSize = 0;
    int32_t upgradeLevelFortified = 0;
    int32_t upgradeLevelDroneCap = 0;
    int32_t upgradeLevelMotherShipSize = 0;
    int32_t upgradeLevelFrigateSize = 0;
    int32_t upgradeLevelBuildSpeed = 0;
    int32_t droneLevel = 0;
    std::string name;
    std::string currentShipName = "-";
    int32_t colorSchemeId = 1;
    ColorScheme colorScheme;
    int32_t seed = 20;
    bool galaxyCreated = false;
    // The galaxy last loaded for this profile (GalaxyData::load); not owned.
    GalaxyData* galaxy = nullptr;
    bool motherShipCreated = false;
    // Slot -> health ratio its destroyer ended the last battle with; emptied by every save.
    std::map<int32_t, float> frigateStates;
    int32_t shipSlotsOpen = 0;
    std::vector<int32_t> shipsDesigned;
    std::vector<int32_t> motherShipsDesigned;
    std::map<int32_t, FleetSlot> fleetSlots;
    // Loaded designs: in load order, and by key (1000, or slot + 5003).
    std::vector<ShipDesign*> fleetShipList;
    std::map<int32_t, ShipDesign*> fleetShips;
    std::vector<float> hullSegments;
    int32_t techTreeProgress = 0;
    // The loading window's clock when the last generation stage finished (not saved).
    float techTreeStageTime = -1.0f;
    int32_t partIdWhenTechTreeCreated = -1;
    TechTree* techTree = nullptr;
    int32_t missionCounter = 3;
    // Only the first mission is stored in the player file.
    std::vector<GalaxyMission> missions;
    engine::Point galaxyPosition{-100000.0f, -100000.0f};
    engine::Node* fleetMarkerSprite = nullptr;
    float fleetMarkerRotation = 0.0f;
    std::array<ResourcePanel*, 2> resourcePanels{};
    // Wall-clock seconds of the last counter changes (CounterTime); -1 never.
    std::array<float, 6> lastGainTimes{};
    float homeDamageTime = -1.0f;
    int32_t homeDamageAmount = -1;
    std::vector<GalaxyQueen*> waveQueens;
    int32_t selectedSystemIndex = 0;
    bool nukeUsed = false;
    bool droneUsed = false;
    bool empUsed = false;
    std::array<float, profileStatisticCount> statistics{};
    int32_t queensReachedHome = 0;
    int32_t conqueredAtEnd = 0;
    // Six tips shown, then eight objectives done.
    std::array<bool, tutorialFlagCount> tutorialFlags{};
    int32_t partCountAtBuilderExit = 0;
    // Help slides shown in the galaxy, in waves mode, in battle.
    std::array<bool, helpSlideFlagCount> helpSlidesShown{};
    std::array<int32_t, 2> displayedResources{-1, -1};
    int32_t rankPoints = 0;
    int32_t fuelCap = 0;
    int32_t resourceCap = 0;
    float fuelAmount = 0.0f;
    float resourceAmount = 0.0f;
    float researchPoints = 0.0f;

private:
    friend class PlayerFile;

    void createStorage();

    bool storageUsable_ = true;
    bool damagedFileUnkept_ = false;
};

// The profile in use by the galaxy map, its panels and the ship designer; not owning.
extern PlayerProfile* currentPlayer;

}  // namespace game
