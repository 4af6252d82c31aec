#pragma once
// The turn flow of a campaign on the galaxy map: ending a turn, the timed
// phases that play it out on menuClock (queens, player, resource ships, the
// systems' update, the closing wait), the after-turn step, the map's list of
// objects (what is updated and drawn, what is swept once removed), the
// resource ships of extraction forts, the first activation's binding of the
// model with a new campaign's first queens, and the auto-save clock.
//
// The galaxy map window owns one and calls `update` every frame; it forwards
// its GalaxyMapHost object calls (addMapObject, removeMapObject, isOnMap,
// createResourceShip) here. Messages go to the registered map host. What
// later parts of the map add (the warp, the queen strategy, fleet-slot
// building, the battle prompt, the research tip) is reached through the
// std::function seams below, each empty by default. Without a bound galaxy
// (or one without systems or home) no turn plays. Main thread only.

#include <cstdint>
#include <functional>
#include <vector>

namespace game {

class GalaxyData;
class GalaxyObject;
class PlayerProfile;
class StarSystemData;

// Seconds of the window clock between auto-saves (and before the first).
inline constexpr float autoSaveInterval = 300.0f;
// Seconds of menuClock between sweeps of removed map objects.
inline constexpr float removalSweepInterval = 0.25f;

class GalaxyTurnFlow {
public:
    // What the later parts of the map plug in; each may stay empty.
    struct Seams {
        // Plans the queens' moves at the start of the queen phase.
        std::function<void()> runQueenStrategy;
        // Starts the prepared warp at the start of the player phase.
        std::function<void()> startWarp;
        // Counts the fleet slots' builds down after a turn. Empty: the
        // rule alone (updateShipBuilding, FleetBuilding.h); the fleet panel
        // sets it to that rule followed by its labels' refresh.
        std::function<void()> updateShipBuilding;
        // Offers the battle at the fleet's system.
        std::function<void()> showBattlePrompt;
        // Queues the "research parts" tip.
        std::function<void()> showResearchTip;
        // Saves the profile and the galaxy; the default saves the profile,
        // then the galaxy set.
        std::function<void()> autoSave;
    };

    GalaxyTurnFlow() = default;
    // Deletes the map objects that belong to the map alone (nukes, defence
    // bullets, EMP strikes).
    ~GalaxyTurnFlow();
    GalaxyTurnFlow(const GalaxyTurnFlow&) = delete;
    GalaxyTurnFlow& operator=(const GalaxyTurnFlow&) = delete;

    // The model half of the window's first activation: binds galaxy and
    // player, finds home, registers every system, queen (loading its icon),
    // resource ship and drone on the map, the current system nearest the
    // fleet, and in a new campaign (no queen, turn at most 1) the first
    // queens. False (logged) when the galaxy has no systems or no home: no
    // turn will play.
    bool bind(GalaxyData& galaxy, PlayerProfile& player);
    bool isBound() const { return galaxy_ != nullptr; }

    // Ends the player's turn; refused (a message only) at the turn cap, after
    // the game was won or lost, while a turn plays, or without a bound galaxy.
    // True when a turn started.
    bool endTurn();
    // One frame: the phase machine on menuClock, the periodic sweep, then the
    // auto-save on the window clock (advanced by dt).
    void update(float dt);
    bool turnPlaying() const { return turnStartTime > 0.0f; }

    // Every map object's update, in list order (an object added meanwhile
    // is updated too): the map's frame runs it after `update`.
    void updateMapObjects(float dt);

    void addMapObject(GalaxyObject& object);
    // Takes the object off the map and out of the model, and deletes it.
    void removeMapObject(GalaxyObject& object);
    bool isOnMap(int32_t objectId) const;
    void createResourceShip(StarSystemData& system);
    // Saves the profile, then the galaxy set (the auto-save seam when set).
    void saveCampaign();
    // Removes every map object flagged removed.
    void sweepRemoved();

    Seams seams;

    // Phase stamps: 0 pending, above 0 menuClock at the start, -1 done.
    float queenPhaseStart = 0.0f;
    float playerPhaseStart = 0.0f;
    float resourcePhaseStart = 0.0f;
    float systemsUpdateStart = 0.0f;
    // menuClock when the playing turn was ended; -1 while none plays.
    float turnStartTime = -1.0f;
    // The expected length of the playing turn (logged only).
    float turnLength = 3.5f;
    float removalSweepTime = 0.0f;
    bool turnFinished = true;
    // Seconds since the map was made, and at the last auto-save (0 before).
    float windowClock = 0.0f;
    float autoSaveTime = 0.0f;
    bool gameEnded = false;
    // -1 running, 0 lost, 1 won.
    int32_t gameEndState = -1;
    bool battlePromptShown = false;
    // The fleet's system and the chosen warp target; the prepared move's
    // times and cost (-1 none).
    StarSystemData* currentSystem = nullptr;
    StarSystemData* warpTarget = nullptr;
    float turnToTargetStart = -1.0f;
    float warpFuelCost = -1.0f;
    float moveStartTime = -1.0f;
    // The research income of the last turn (credited to the player).
    float lastTurnResearch = 0.0f;
    // Not owning the model's entities.
    std::vector<GalaxyObject*> mapObjects;

    GalaxyData* galaxy() const { return galaxy_; }
    PlayerProfile* player() const { return player_; }
    StarSystemData* home() const { return home_; }

private:
    void runPhases();
    void afterTurn();
    void spawnFirstQueens();
    void cancelPreparedWarp();
    void message(const char* text, float seconds);
    bool closingWaitSettled() const;

    GalaxyData* galaxy_ = nullptr;
    PlayerProfile* player_ = nullptr;
    StarSystemData* home_ = nullptr;
};

}  // namespace game
