/*
 * Plays a campaign turn over many frames and keeps the list of objects on the map. bind() must
 * succeed first; endTurn() then only arms a turn, and update() drives it through the queen, player
 * and resource phases, the systems update and the closing work. Each phase has a start time that
 * doubles as its state: 0 for not begun, positive for running, -1 for done. Objects are marked as
 * removed by their own code and deleted here by a sweep. The seams are optional hooks, and for
 * saving and ship building there is a default when none is set.
 */
#include "game/galaxy/GalaxyTurnFlow.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/base/Log.h"
#include "game/battle/EnemyStrain.h"
#include "game/galaxy/FleetBuilding.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyMapHost.h"
#include "game/galaxy/GalaxyObject.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/galaxy/GalaxyResourceShip.h"
#include "game/galaxy/GalaxyTurnPhases.h"
#include "game/galaxy/GalaxyWeapon.h"
#include "game/galaxy/StarSystemData.h"
#include "game/gui/MenuClock.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/GameModes.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::logMessage;

namespace {

// Objects only the map holds; the model's lists own the rest.
bool ownedByMap(const GalaxyObject& object) {
    return object.type == GalaxyObjectNuke || object.type == GalaxyObjectDefenceBullet ||
           object.type == GalaxyObjectEmpStrike;
}

// A queen without a strain counts as 0 and so sorts among the weakest.
float strainScoreOf(const GalaxyQueen& queen) {
    return queen.queenStrain ? queen.queenStrain->strainScore : 0.0f;
}

}  // namespace

GalaxyTurnFlow::~GalaxyTurnFlow() {
    for (GalaxyObject* object : mapObjects) {
        if (ownedByMap(*object)) {
            delete object;
        }
    }
}

// Nothing is stored until the galaxy has passed its check, so after a failed first bind endTurn()
// refuses to start a turn.
bool GalaxyTurnFlow::bind(GalaxyData& galaxy, PlayerProfile& player) {
    StarSystemData* home = galaxy.homeSystem();
    if (galaxy.systems.empty() || home == nullptr) {
        logMessage("ERROR! GALAXY HAS NO SYSTEMS OR NO HOME SYSTEM, NO TURNS WILL PLAY");
        return false;
    }
    logMessage("GALAXYVIEW ACTIVATION FIRST TIME");
    galaxy_ = &galaxy;
    player_ = &player;
    home_ = home;
    logMessage("HOME SYSTEM SET AS: %s", home->name.c_str());
    if (player.gameComplete || player.gameFailed) {
        logMessage("GALAXYVIEW ACTIVATED AND GAME ALREADY ENEDED! %d %d", player.gameComplete ? 1 : 0,
                   player.gameFailed ? 1 : 0);
        gameEnded = true;
    }
    for (StarSystemData* system : galaxy.systems) {
        system->fortShotTimes = {0.0f, 0.0f};
        addMapObject(*system);
    }
    for (GalaxyQueen* queen : galaxy.queens) {
        logMessage("ADDING GALAXY QUEEN WITH POS %f %f", static_cast<double>(queen->position.x),
                   static_cast<double>(queen->position.y));
        queen->eventTimes.fill(-1.0f);
        addMapObject(*queen);
        // The queens of a loaded galaxy, or of one a battle left, come
        // without their pictures: those spawned from here on load their own.
        queen->loadIcon();
    }
    for (GalaxyResourceShip* ship : galaxy.resourceShips) {
        // With no start time and no waypoints the ship stands still until its next turnStep().
        ship->moveStartTime = -1.0f;
        ship->waypoints.clear();
        addMapObject(*ship);
    }
    for (GalaxyWeapon* weapon : galaxy.weapons) {
        addMapObject(*weapon);
    }
    currentSystem = galaxy.nearestSystem(player.galaxyPosition);
    galaxy.assignQueensToSystems();
    // Later in the campaign a galaxy without queens is left empty.
    if (galaxy.queens.empty() && player.turnCount <= 1) {
        spawnFirstQueens();
    }
    logMessage("FLEET AT %s  TURN: %d  METAL: %.0f  MOTHERSHIP DESIGNS: %d  SHIP DESIGNS: %d",
               currentSystem != nullptr ? currentSystem->name.c_str() : "-", player.turnCount,
               static_cast<double>(player.resourceAmount), static_cast<int>(player.motherShipsDesigned.size()),
               static_cast<int>(player.shipsDesigned.size()));
    logMessage("ALL GALAXY VIEW DATA LOADED CORRECTLY");
    return true;
}

// One queen at every metal system, nearest to home first; of the systems at
// one whole-number distance only the last in galaxy order.
void GalaxyTurnFlow::spawnFirstQueens() {
    std::map<int64_t, StarSystemData*> byDistance;
    for (StarSystemData* system : galaxy_->systems) {
        if (!system->isMetalSystem()) {
            continue;
        }
        const engine::Point d = system->position - home_->position;
        // The root is cut to a whole number: systems at 500.2 and 500.9 share the key 500 and the
        // later one replaces the earlier. The map's order then gives the nearest first.
        byDistance[static_cast<int64_t>(std::sqrt(d.x * d.x + d.y * d.y))] = system;
    }
    for (const auto& [distance, system] : byDistance) {
        GalaxyQueen* queen = system->spawnQueen();
        if (queen == nullptr) {
            continue;
        }
        // Stamped as arrived before the target is chosen, which makes chooseTarget() send the
        // queen on towards home.
        queen->arrivedAtTargetTurn = player_->turnCount;
        queen->chooseTarget(false);
    }
}

void GalaxyTurnFlow::message(const char* text, float seconds) {
    logMessage("%s", text);
    if (GalaxyMapHost* host = galaxyMapHost()) {
        host->showMessage(text, seconds);
    }
}

// Each refusal returns before the turn state is touched. A true result means the turn is armed;
// its phases run from update() over the following frames.
bool GalaxyTurnFlow::endTurn() {
    if (galaxy_ == nullptr || player_ == nullptr) {
        logMessage("ERROR! NO GALAXY BOUND, NO TURN");
        return false;
    }
    if (player_->turnCount >= player_->turnCap) {
        message("turn cap reached", 3.0f);
        return false;
    }
    if (player_->gameComplete) {
        message("game is complete!", 3.0f);
        return false;
    }
    if (player_->gameFailed) {
        message("game failed", 3.0f);
        return false;
    }
    if (turnPlaying()) {
        message("wait for the previous turn to end", 3.0f);
        return false;
    }
    turnFinished = false;
    updateMaxQueenFleetState(*player_);
    logMessage("ONE TURN: %d", player_->turnCount);
    // Back to 0, "not begun", for each phase; without this runPhases() would skip those left at -1
    // by the last turn.
    queenPhaseStart = playerPhaseStart = resourcePhaseStart = systemsUpdateStart = 0.0f;
    // An estimate from what is known now. runPhases() does not read it, as each phase there
    // watches its own start time.
    turnLength = queenPhaseDuration;
    if (!galaxy_->resourceShips.empty()) {
        turnLength += resourcePhaseDuration;
    }
    if (currentSystem != nullptr && currentSystem->queens.empty() && warpTarget != nullptr) {
        turnLength += playerPhaseDuration;
    }
    logMessage("CURRENT TURN DURATION: %f", static_cast<double>(turnLength));
    // A clock of exactly 0 would read as no turn.
    turnStartTime = std::max(menuClock, 1e-6f);
    return true;
}

void GalaxyTurnFlow::cancelPreparedWarp() {
    turnToTargetStart = -1.0f;
    warpFuelCost = -1.0f;
    moveStartTime = -1.0f;
    warpTarget = nullptr;
}

// Holds the turn open while a queen is still fading out or a defence bullet is in flight, so both
// finish before the closing work. A bullet marked as removed no longer counts, even if it has not
// been swept yet.
bool GalaxyTurnFlow::closingWaitSettled() const {
    for (const GalaxyQueen* queen : galaxy_->queens) {
        if (queen->isDying()) {
            return false;
        }
    }
    return std::none_of(mapObjects.begin(), mapObjects.end(), [](const GalaxyObject* object) {
        return object->type == GalaxyObjectDefenceBullet && !object->removed;
    });
}

// Called every frame of a turn. A running phase returns early; a finished one is passed over, so
// the next can begin in the same frame. The order matters: queens move before the player's warp is
// judged, and both before the ships.
void GalaxyTurnFlow::runPhases() {
    // Kept above 0 because these times are stored as phase starts, where 0 would mean the phase
    // had not begun and would start it again.
    const float now = std::max(menuClock, 1e-6f);
    if (queenPhaseStart == 0.0f) {
        logMessage("QUEEN TURN START: %f", static_cast<double>(now));
        // The weakest strain acts first, and the id settles ties so the order is repeatable: at
        // equal scores queen 2 comes before queen 4.
        std::stable_sort(galaxy_->queens.begin(), galaxy_->queens.end(),
                         [](const GalaxyQueen* a, const GalaxyQueen* b) {
                             const float sa = strainScoreOf(*a);
                             const float sb = strainScoreOf(*b);
                             return sa != sb ? sa < sb : a->queenId < b->queenId;
                         });
        if (seams.runQueenStrategy) {
            seams.runQueenStrategy();
        }
        queenPhaseStart = now;
    }
    if (queenPhaseStart > 0.0f) {
        // With a phase of 4 seconds, 3 seconds give 0.75 and the turn waits; from 4 seconds on the
        // ratio is 1 and the phase closes.
        if (std::min(now - queenPhaseStart, queenPhaseDuration) / queenPhaseDuration >= 1.0f) {
            queenPhaseStart = -1.0f;
            logMessage("QUEEN TURN END: %f", static_cast<double>(now));
        } else {
            return;
        }
    }
    if (playerPhaseStart == 0.0f) {
        playerPhaseStart = now;
        logMessage("PLAYER TURN START: %f", static_cast<double>(now));
        // Only a queen that was there before this turn's queen phase blocks:
        // one that walked in just now (its move stamped this turn) does not.
        bool blocked = false;
        if (currentSystem != nullptr) {
            for (const GalaxyQueen* queen : currentSystem->queens) {
                blocked = blocked || queen->arrivalTurn != player_->turnCount;
            }
        }
        if (blocked && warpTarget != nullptr) {
            message("warp is blocked by occupying queen", 3.0f);
            cancelPreparedWarp();
            // Closes the phase at once, so a blocked warp causes no wait.
            playerPhaseStart = -1.0f;
        } else if (!blocked && seams.startWarp) {
            // Called even when no warp target is set, so the hook has to cope with that case.
            seams.startWarp();
        }
    }
    if (playerPhaseStart > 0.0f) {
        if (std::min(now - playerPhaseStart, playerPhaseDuration) / playerPhaseDuration >= 1.0f) {
            playerPhaseStart = -1.0f;
            logMessage("PLAYER TURN END: %f", static_cast<double>(now));
            // A drone's turn may launch weapons that join the list.
            const std::vector<GalaxyWeapon*> weapons = galaxy_->weapons;
            for (GalaxyWeapon* weapon : weapons) {
                weapon->droneTurn();
            }
        } else {
            return;
        }
    }
    if (resourcePhaseStart == 0.0f) {
        resourcePhaseStart = now;
        logMessage("RESOURCE TURN START: %f", static_cast<double>(now));
        if (galaxy_->resourceShips.empty()) {
            logMessage("NO RESOURCE SHIPS!");
            // Without ships the phase closes in the frame it opened.
            resourcePhaseStart = -1.0f;
        } else {
            // turnStep() only marks ships as removed, so the pointers in this copy stay good
            // throughout the loop.
            const std::vector<GalaxyResourceShip*> ships = galaxy_->resourceShips;
            for (GalaxyResourceShip* ship : ships) {
                ship->turnStep();
            }
        }
    }
    if (resourcePhaseStart > 0.0f) {
        if (std::min(now - resourcePhaseStart, resourcePhaseDuration) / resourcePhaseDuration >= 1.0f) {
            resourcePhaseStart = -1.0f;
            logMessage("RESOURCE TURN END: %f", static_cast<double>(now));
        } else {
            return;
        }
    }
    // Once the phases are over this point is reached every frame until the closing wait ends; the
    // -1 set below keeps the systems from being updated more than once per turn.
    if (systemsUpdateStart > -1.0f) {
        logMessage("SYSTEMS UPDATED! : %f", static_cast<double>(now));
        const std::vector<StarSystemData*> systems = galaxy_->systems;
        for (StarSystemData* system : systems) {
            system->endOfTurnUpdate();
        }
        systemsUpdateStart = -1.0f;
    }
    if (closingWaitSettled()) {
        // Sweeping first keeps removed objects out of the closing work, though only when the
        // interval has passed since the last sweep.
        if (now - removalSweepTime > removalSweepInterval) {
            sweepRemoved();
            removalSweepTime = now;
        }
        afterTurn();
        // Reset after afterTurn(), so the turn still counts as playing while the closing work
        // runs.
        turnStartTime = -1.0f;
        logMessage("ALL TURN END");
    }
}

void GalaxyTurnFlow::afterTurn() {
    logMessage("AFTER TURN");
    for (GalaxyQueen* queen : galaxy_->queens) {
        StarSystemData* at = queen->currentSystem;
        // Home and systems without metal give no arrival stamp. A stamped queen goes for home at
        // its next chooseTarget().
        if (at != nullptr && at == queen->targetSystem && at != home_ && at->isMetalSystem()) {
            queen->arrivedAtTargetTurn = player_->turnCount;
            logMessage("QUEEN: %d  ARRIVED_AT_TARGET_SYSTEM: %s  IN_TURN: %d", queen->queenId, at->name.c_str(),
                       player_->turnCount);
        }
    }
    // Done before the hives update, so that they work with queens filed under the right systems,
    // and again afterwards in case the hives changed them.
    galaxy_->assignQueensToSystems();
    const std::vector<StarSystemData*> systems = galaxy_->systems;
    for (StarSystemData* system : systems) {
        if (system->poiPriority > 0) {
            system->updateHive();
        }
    }
    galaxy_->assignQueensToSystems();
    const DifficultyBalance& balance = difficultyBalance();
    // The ramp blends between the two limits: with 5 and 25 a ramp of 0.5 gives 5 + 20 * 0.5 = 15.
    lastTurnResearch = balance.MIN_RESEARCH_POINT_PER_TURN +
                       (balance.MAX_RESEARCH_POINT_PER_TURN - balance.MIN_RESEARCH_POINT_PER_TURN) * difficultyRamp;
    logMessage("ADDING RESEARCH POINTS FROM TUNR: %f", static_cast<double>(lastTurnResearch));
    player_->addResearchPoints(lastTurnResearch);
    turnFinished = true;
    // The hook replaces the default update and does not add to it, so a hook has to do the
    // building work itself.
    if (seams.updateShipBuilding) {
        seams.updateShipBuilding();
    } else {
        updateShipBuilding(*player_);
    }
    // No prompt once the game has an end state, or when the only queens here are already dying.
    if (currentSystem != nullptr && gameEndState == -1 &&
        std::any_of(currentSystem->queens.begin(), currentSystem->queens.end(),
                    [](const GalaxyQueen* queen) { return !queen->isDying(); }) &&
        seams.showBattlePrompt) {
        seams.showBattlePrompt();
    }
    // A prepared warp lasts for one turn only and has to be prepared again for the next.
    cancelPreparedWarp();
    if (player_->turnCount == 15 && player_->statistics[StatPartsResearched] <= 0.0f && seams.showResearchTip) {
        seams.showResearchTip();
    }
}

// Two clocks are at work: turns and sweeps follow menuClock, while auto saves follow windowClock,
// the sum of the frame times passed in here.
void GalaxyTurnFlow::update(float dt) {
    windowClock += dt;
    if (galaxy_ != nullptr && turnPlaying()) {
        runPhases();
    }
    if (galaxy_ != nullptr && menuClock - removalSweepTime > removalSweepInterval) {
        sweepRemoved();
        removalSweepTime = menuClock;
    }
    // Never mid-turn: queens and fleet may be half-way between systems.
    if (galaxy_ == nullptr || turnPlaying()) {
        return;
    }
    // An autoSaveTime of 0 means nothing has been saved yet. With an interval of 60, a first save
    // at 60.1 puts the next one just after 120.1.
    const bool due = autoSaveTime == 0.0f ? windowClock > autoSaveInterval
                                          : windowClock - autoSaveTime > autoSaveInterval;
    if (!due) {
        return;
    }
    logMessage(autoSaveTime == 0.0f ? "INITIAL AUTO SAVE: %f" : "AUTO SAVE: %f", static_cast<double>(windowClock));
    saveCampaign();
    autoSaveTime = windowClock;
}

void GalaxyTurnFlow::saveCampaign() {
    if (seams.autoSave) {
        // bind() sets player_ together with galaxy_, so testing the galaxy covers both.
        seams.autoSave();
    } else if (galaxy_ != nullptr) {
        player_->save();
        galaxy_->saveAll(*player_);
    }
}

void GalaxyTurnFlow::updateMapObjects(float dt) {
    // Goes by index and reads the size anew each time, because an update may add objects to the
    // list; iterators would not survive that. Added objects get their first update in the same
    // frame.
    for (std::size_t i = 0; i < mapObjects.size(); ++i) {
        mapObjects[i]->update(dt);
    }
}

// Adding an object again does not list it twice, but it does reset its appearance time.
void GalaxyTurnFlow::addMapObject(GalaxyObject& object) {
    if (!isOnMap(object.objectId)) {
        mapObjects.push_back(&object);
    }
    object.appearanceTime = -1.0f;
}

bool GalaxyTurnFlow::isOnMap(int32_t objectId) const {
    return std::any_of(mapObjects.begin(), mapObjects.end(),
                       [objectId](const GalaxyObject* object) { return object->objectId == objectId; });
}

// Deletes the object, so the caller's reference is dead afterwards, except when it was not on the
// map or is a star system; those are logged and left alone.
void GalaxyTurnFlow::removeMapObject(GalaxyObject& object) {
    const auto at = std::find(mapObjects.begin(), mapObjects.end(), &object);
    if (at == mapObjects.end()) {
        logMessage("ERROR! REMOVED OBJECT IS NOT ON THE MAP: %d", object.objectId);
        return;
    }
    if (object.type == GalaxyObjectDrone) {
        logMessage("REMOVED GALAXY DRONE!: %d", object.objectId);
    }
    if (object.type == GalaxyObjectStarSystem) {
        logMessage("ERROR! A STAR SYSTEM IS NEVER REMOVED FROM THE MAP: %d", object.objectId);
        return;
    }
    if (galaxy_ != nullptr) {
        // The galaxy lets go of the object while it still exists. `at` was found before this call,
        // so detach() must not change mapObjects.
        galaxy_->detach(object);
    }
    mapObjects.erase(at);
    delete &object;
}

void GalaxyTurnFlow::sweepRemoved() {
    for (;;) {
        // The search starts afresh after each removal because erasing invalidates the iterator.
        // Star systems are left out since removeMapObject() refuses them, and a marked one would
        // keep this loop going for ever.
        const auto at = std::find_if(mapObjects.begin(), mapObjects.end(), [](const GalaxyObject* object) {
            return object->removed && object->type != GalaxyObjectStarSystem;
        });
        if (at == mapObjects.end()) {
            return;
        }
        removeMapObject(**at);
    }
}

void GalaxyTurnFlow::createResourceShip(StarSystemData& system) {
    if (galaxy_ == nullptr) {
        logMessage("ERROR! NO GALAXY BOUND, NO RESOURCE SHIP");
        return;
    }
    // A ship that is marked as removed but not yet swept does not stand in the way of a new one.
    // The test reads the old ship, so this pointer must be cleared when that ship is deleted.
    if (system.resourceShip != nullptr && !system.resourceShip->removed) {
        logMessage("ERROR! SYSTEM ALREADY HAS A RESOURCE SHIP!");
        return;
    }
    if (system.fortificationType != FortificationExtraction) {
        logMessage("SYSTEM IS NOT FORTIFIED SO NO RESOURCE SHIP CANT BE CREATED!");
        return;
    }
    auto* ship = new GalaxyResourceShip();
    ship->currentSystem = &system;
    ship->parentSystem = &system;
    // The extraction state is a percentage: a maximum of 200 at state 75 loads 150.
    ship->resourceAmount = system.maxMetalExtraction * system.extractionState / 100.0f;
    ship->fuelAmount =
        system.maxFuelExtraction > 0.0f ? system.maxFuelExtraction * system.extractionState / 100.0f : 0.0f;
    if (ship->fuelAmount < 0.0f) {
        logMessage("JOKU KUSEE JA PAHASTI!: %f", static_cast<double>(ship->fuelAmount));
    }
    ship->position = system.position + engine::Point{resourceShipParking, 0.0f};
    // Equal to the position, so the new ship shows no movement before its first glide.
    ship->previousPosition = ship->position;
    system.resourceShip = ship;
    addMapObject(*ship);
    // The galaxy's list owns the ship; the map's list and the system only point to it.
    galaxy_->resourceShips.push_back(ship);
}

}  // namespace game
