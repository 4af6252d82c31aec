/*
 * Plays a galaxy campaign on simulated frames and reports its state as JSON. The constructor saves
 * the process-wide game state, puts a freshly generated galaxy in its place and binds the turn
 * flow to it; the destructor puts the saved values back. Each turn advances menuClock, the flow
 * and the map objects together until the flow says the turn is over. Calls meant for the galaxy
 * map reach a small host that hands map objects and resource ships back to the same flow. The
 * clock, galaxy, profile and host are shared by the whole process, so only one campaign can be in
 * play at a time.
 */
#include "game/galaxy/HeadlessCampaign.h"

#include <string>

#include "engine/base/Log.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyGeneration.h"
#include "game/galaxy/GalaxyMapHost.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/galaxy/GalaxyResourceShip.h"
#include "game/galaxy/QueenStrategy.h"
#include "game/galaxy/StarSystemData.h"
#include "game/gui/MenuClock.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/GameModes.h"
#include "game/shell/GameState.h"
#include "game/shell/JsonIo.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::logMessage;

namespace {

// A turn that has not ended after this many seconds is taken as stuck.
constexpr float turnLimitSeconds = 60.0f;
// menuClock at the start, the same on every run.
constexpr float startClock = 10.0f;

Json::Value pointValue(engine::Point point) {
    Json::Value value(Json::arrayValue);
    value.append(jsonReal(point.x));
    value.append(jsonReal(point.y));
    return value;
}

// The snapshot writes -1 for a queen or ship whose system pointer is null.
int32_t systemIdOf(const StarSystemData* system) {
    return system == nullptr ? -1 : system->systemId;
}

// Whether anything has happened to a system that the snapshot should show.
bool systemTouched(const StarSystemData& system) {
    // One sign is enough. A system with no queens left is still listed if its last queen visit was
    // in turn 3, while a visit turn of 0 does not count.
    return !system.queens.empty() || system.conquerState != 0 || system.fortificationType != FortificationNone ||
           system.hiveLevel >= 0 || system.turnsLeftBeforeEnemyCapture >= 0 || system.lastQueenVisitTurn > 0;
}

}  // namespace

// The map stand-in: the turn flow keeps the map's objects; messages and
// counters only go to the log.
class HeadlessCampaign::Host : public GalaxyMapHost {
public:
    // Registers itself as the process's map host for exactly as long as it lives; afterwards the
    // host is null. It keeps only a reference to the flow, which must outlive it.
    explicit Host(GalaxyTurnFlow& flow) : flow_(flow) { setGalaxyMapHost(this); }
    ~Host() override { setGalaxyMapHost(nullptr); }
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    void addMapObject(GalaxyObject& object) override { flow_.addMapObject(object); }
    void removeMapObject(GalaxyObject& object) override { flow_.removeMapObject(object); }
    bool isOnMap(int32_t objectId) const override { return flow_.isOnMap(objectId); }
    void createResourceShip(StarSystemData& system) override { flow_.createResourceShip(system); }
    void showMessage(const std::string& text, float) override { logMessage("MAP MESSAGE: %s", text.c_str()); }
    void enemyFleetDestroyed() override {}
    bool pendingKillsAllowed() const override { return false; }
    void countSystem(int, int) override {}
    void resourceShipArrived() override {}
    void weaponStruck(GalaxyWeaponKind, engine::Point) override {}
    void setWeaponEffect(GalaxyWeaponKind, float) override {}
    // The view keeps its default values, as nothing here pans or zooms it.
    const GalaxyMapView& view() const override { return view_; }

private:
    GalaxyTurnFlow& flow_;
    GalaxyMapView view_;
};

// The constructor fills this by position, so the field order must match its list. Swapping two
// fields of the same type, such as profile and player, would still compile and restore the wrong
// pointers.
struct HeadlessCampaign::SavedState {
    GalaxyData* galaxy = nullptr;
    PlayerProfile* profile = nullptr;
    PlayerProfile* player = nullptr;
    GalaxyData* playerGalaxy = nullptr;
    float clock = 0.0f;
    int32_t mode = 0;
    float ramp = 0.0f;
    float ceiling = 0.0f;
    int32_t fleetClass = 0;
};

HeadlessCampaign::HeadlessCampaign(PlayerProfile& player, int radius, int seed, float difficulty)
    : player_(player), radius_(radius), seed_(seed), saved_(std::make_unique<SavedState>()) {
    // The old values are copied before the first of them is overwritten below; a value saved later
    // would be restored as the campaign's own.
    GameState& state = GameState::instance();
    *saved_ = {state.galaxy,  state.profile, currentPlayer,  player.galaxy,     menuClock,
               GameMode,      difficultyRamp, difficultyCeiling, maxQueenFleetClass};
    GameMode = gameModeConquest;
    menuClock = startClock;
    difficultyCeiling = difficulty;
    difficultyRamp = 0.0f;
    maxQueenFleetClass = difficultyBalance().MAX_NUMBER_OF_QUEENS_PER_SYSTEM_AT_STRAT;
    // Both counters are set before the galaxy is created, so that a second campaign in the same
    // process does not carry on the numbering of the first. The ids appear in the snapshot, which
    // would otherwise differ for the same seed.
    StarSystemData::setSystemCounter(1);
    GalaxyQueen::setQueenCounter(0);

    // As a new campaign starts: the generator writes the galaxy's files and
    // play starts from them.
    galaxy_ = std::make_unique<GalaxyData>();
    player.galaxyPosition = {-100000.0f, -100000.0f};
    // Loading is tried only when creation succeeded. A failure is logged and construction carries
    // on, so callers check started() before playing turns.
    if (!createGalaxy(radius, seed, player) || !galaxy_->load(player)) {
        logMessage("ERROR! HEADLESS CAMPAIGN OF SEED %d HAS NO GALAXY", seed);
    }
    // The global pointers, the host and the seams are all in place before flow_.bind, so whatever
    // runs during binding already sees this campaign.
    player.galaxy = galaxy_.get();
    state.galaxy = galaxy_.get();
    state.profile = &player;
    currentPlayer = &player;

    host_ = std::make_unique<Host>(flow_);
    // Captures this, which stays valid because a campaign can be neither copied nor moved.
    flow_.seams.runQueenStrategy = [this] { runQueenStrategy(*galaxy_, player_); };
    // Saving is the caller's business: the harness writes snapshots only.
    flow_.seams.autoSave = [] {};
    flow_.bind(*galaxy_, player);
    logMessage("HEADLESS CAMPAIGN - SEED: %d RADIUS: %d SYSTEMS: %d QUEENS: %d", seed, radius,
               static_cast<int>(galaxy_->systems.size()), static_cast<int>(galaxy_->queens.size()));
}

HeadlessCampaign::~HeadlessCampaign() {
    // The host goes first, while the flow it refers to still exists. The global pointers are
    // restored in this body, before the members are destroyed, so none is left pointing at the
    // freed galaxy.
    host_.reset();
    GameState& state = GameState::instance();
    state.galaxy = saved_->galaxy;
    state.profile = saved_->profile;
    currentPlayer = saved_->player;
    player_.galaxy = saved_->playerGalaxy;
    menuClock = saved_->clock;
    GameMode = saved_->mode;
    difficultyRamp = saved_->ramp;
    difficultyCeiling = saved_->ceiling;
    maxQueenFleetClass = saved_->fleetClass;
}

bool HeadlessCampaign::playTurn() {
    if (!flow_.endTurn()) {
        return false;
    }
    // The limit counts menuClock seconds, not real time: at the default frame of 1/60 it allows
    // about 3600 frames. The frame must be above 0, or the clock stands still and the limit is
    // never reached.
    const float start = menuClock;
    while (flow_.turnPlaying()) {
        if (menuClock - start > turnLimitSeconds) {
            logMessage("ERROR! HEADLESS TURN %d DID NOT END", player_.turnCount);
            return false;
        }
        // The clock moves first, so the flow and then the map objects work with the new time
        // within the same frame.
        menuClock += frame;
        flow_.update(frame);
        flow_.updateMapObjects(frame);
    }
    // The sweep and the objects' settling of the frame after the turn.
    menuClock += frame;
    flow_.update(frame);
    flow_.updateMapObjects(frame);
    return true;
}

// Stops at the first turn that fails and does not count it: asked for 5 with the third refused, it
// returns 2. A count of 0 or less plays nothing.
int HeadlessCampaign::playTurns(int count) {
    int played = 0;
    while (played < count && playTurn()) {
        ++played;
    }
    return played;
}

Json::Value HeadlessCampaign::snapshot() const {
    Json::Value root(Json::objectValue);
    root["seed"] = seed_;
    root["radius"] = radius_;
    root["system_count"] = static_cast<int>(galaxy_->systems.size());

    Json::Value& player = root["player"];
    player["turn"] = player_.turnCount;
    player["metal"] = jsonReal(player_.resourceAmount);
    player["fuel"] = jsonReal(player_.fuelAmount);
    player["research"] = jsonReal(player_.researchPoints);
    player["home_stock"] = jsonReal(player_.homeSystemResources);
    player["queens_reached_home"] = player_.queensReachedHome;
    player["game_failed"] = player_.gameFailed;
    player["game_complete"] = player_.gameComplete;
    player["position"] = pointValue(player_.galaxyPosition);
    Json::Value& slots = player["fleet_slots"];
    // Made an array explicitly, so that a player without slots gives an empty list and not null.
    // The systems, queens and ships lists below do the same.
    slots = Json::Value(Json::arrayValue);
    for (const auto& [number, slot] : player_.fleetSlots) {
        Json::Value entry;
        entry["slot"] = number;
        entry["open"] = slot.open;
        entry["health"] = jsonReal(slot.healthRatio);
        entry["build_turns_left"] = slot.buildDuration;
        slots.append(entry);
    }

    Json::Value& systems = root["systems"];
    systems = Json::Value(Json::arrayValue);
    // Untouched systems are left out to keep the snapshot short, so this list can be shorter than
    // system_count, which counts them all.
    for (const StarSystemData* system : galaxy_->systems) {
        if (!systemTouched(*system)) {
            continue;
        }
        Json::Value entry;
        entry["id"] = system->systemId;
        entry["name"] = system->name;
        Json::Value queens(Json::arrayValue);
        for (const GalaxyQueen* queen : system->queens) {
            queens.append(queen->queenId);
        }
        entry["queens"] = queens;
        entry["conquer_state"] = system->conquerState;
        entry["fortification"] = system->fortificationType;
        entry["hive_level"] = system->hiveLevel;
        entry["last_queen_visit"] = system->lastQueenVisitTurn;
        entry["turns_before_capture"] = system->turnsLeftBeforeEnemyCapture;
        systems.append(entry);
    }

    Json::Value& queens = root["queens"];
    queens = Json::Value(Json::arrayValue);
    // Lists the galaxy's queens in full, including those in no system; the systems above hold only
    // queen ids, which refer to these entries.
    for (const GalaxyQueen* queen : galaxy_->queens) {
        Json::Value entry;
        entry["id"] = queen->queenId;
        entry["type"] = queen->queenType;
        entry["score"] = jsonReal(queen->queenScore);
        entry["health"] = jsonReal(queen->health);
        entry["fleet_size"] = queen->fleetSize;
        entry["system"] = systemIdOf(queen->currentSystem);
        entry["target"] = queen->targetSystemId;
        entry["arrived_turn"] = queen->arrivedAtTargetTurn;
        entry["position"] = pointValue(queen->position);
        queens.append(entry);
    }

    Json::Value& ships = root["resource_ships"];
    ships = Json::Value(Json::arrayValue);
    for (const GalaxyResourceShip* ship : galaxy_->resourceShips) {
        Json::Value entry;
        entry["from"] = systemIdOf(ship->parentSystem);
        entry["at"] = systemIdOf(ship->currentSystem);
        entry["metal"] = jsonReal(ship->resourceAmount);
        entry["fuel"] = jsonReal(ship->fuelAmount);
        ships.append(entry);
    }
    return root;
}

}  // namespace game
