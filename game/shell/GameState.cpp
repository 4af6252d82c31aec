/*
 * Keeps the process-wide game state and settles what is destroyed when a new galaxy or star system
 * takes the place of an old one. The destroying is done by a registered pair of function pointers,
 * since GameState.h only forward-declares the two classes. Both setters compare the old and new
 * pointers and destroy before they overwrite. With no function registered the old object is logged
 * and stays allocated, so setObjectDestroyers has to run before the first replacement.
 */
#include "game/shell/GameState.h"

#include "engine/base/Log.h"
#include "game/shell/UnitType.h"

namespace game {

namespace {
struct Destroyers {
    GameState::GalaxyDestroyer galaxy = nullptr;
    GameState::StarSystemDestroyer system = nullptr;
};

// Built on the first call, so it is ready whenever a registration or a replacement comes, whatever
// the order of static initialisation.
Destroyers& destroyers() {
    static Destroyers value;
    return value;
}
}  // namespace

GameState& GameState::instance() {
    static GameState state;
    return state;
}

void GameState::setObjectDestroyers(GalaxyDestroyer galaxy, StarSystemDestroyer system) {
    // Both pointers are replaced together, so a null argument unregisters that destroyer.
    destroyers() = {galaxy, system};
}

void GameState::fillUnitTypeNames() {
    static const std::pair<int32_t, const char*> names[] = {
        {UNIT_MOTHER_SHIP, "UNIT_MOTHER_SHIP"},
        {UNIT_RESOURCE_COLLECTOR_SHIP, "UNIT_RESOURCE_COLLECTOR_SHIP"},
        {UNIT_FIGHTER_SHIP, "UNIT_FIGHTER_SHIP"},
        {UNIT_RECON_SHIP, "UNIT_RECON_SHIP"},
        {UNIT_BOMBER_SHIP, "UNIT_BOMBER_SHIP"},
        {UNIT_FRIGATE_SHIP, "UNIT_FRIGATE_SHIP"},
        {UNIT_ASTEROID, "UNIT_ASTEROID"},
        {UNIT_RESOURCE_SMALL, "UNIT_RESOURCE_SMALL"},
        {UNIT_RESOURCE_MEDIUM, "UNIT_RESOURCE_MEDIUM"},
        {UNIT_RESOURCE_LARGE, "UNIT_RESOURCE_LARGE"},
        {UNIT_ENEMY_RECON_SHIP, "UNIT_ENEMY_RECON_SHIP"},
        {UNIT_FRIENDLY_BULLET, "UNIT_FRIENDLY_BULLET"},
        {UNIT_ENEMY_BULLET, "UNIT_ENEMY_BULLET"},
        {UNIT_PLANET, "UNIT_PLANET"},
        {UNIT_SHIP_PART_TURRET_BASIC, "UNIT_SHIP_PART_TURRET_BASIC"},
        {UNIT_SHIP_PART_TURRET_MISSILE, "UNIT_SHIP_PART_TURRET_MISSILE"},
        {UNIT_SHIP_PART_TURRET_EMP, "UNIT_SHIP_PART_TURRET_EMP"},
        {UNIT_SHIP_PART_ENGINE, "UNIT_SHIP_PART_ENGINE"},
        {UNIT_SHIP_PART_REACTOR, "UNIT_SHIP_PART_REACTOR"},
        {UNIT_MISSILE_FRIENDLY, "UNIT_MISSILE_FRIENDLY"},
        {UNIT_ENEMY_NEST, "UNIT_ENEMY_NEST"},
        {UNIT_SHIP_PART_TURRET_LASER, "UNIT_SHIP_PART_TURRET_LASER"},
        {UNIT_ENEMY_QUEEN, "UNIT_ENEMY_QUEEN"},
        {UNIT_SHIP_PART_RADAR, "UNIT_SHIP_PART_RADAR"},
        {UNIT_SHIP_PART_DAMAGE_ABSORBER, "UNIT_SHIP_PART_DAMAGE_ABSORBER"},
        {UNIT_SHIP_PART_SHIELD_GENERATOR, "UNIT_SHIP_PART_SHIELD_GENERATOR"},
        {UNIT_SHIP_PART_SHIELD_EMITTER, "UNIT_SHIP_PART_SHIELD_EMITTER"},
        {UNIT_QUEEN_REACTOR, "UNIT_QUEEN_REACTOR"},
        {UNIT_CAPTURE_POINT, "UNIT_CAPTURE_POINT"},
        {UNIT_ESCAPE_SHIP, "UNIT_ESCAPE_SHIP"},
        {UNIT_ESCAPE_WARP_GATE, "UNIT_ESCAPE_WARP_GATE"},
        {UNIT_PROTECTION_POINT, "UNIT_PROTECTION_POINT"},
        {UNITS_SIZE, "UNITS_SIZE"},
    };
    // Assignment through operator[] overwrites, so a repeated pass leaves the same entries.
    for (const auto& [code, name] : names) {
        unitTypeNames[code] = name;
    }
}

void GameState::setGalaxyObjects(GalaxyData* newGalaxy) {
    // Setting the galaxy already held must not destroy it, or the pointer stored below would
    // dangle. Null destroys the old one and leaves none held.
    if (galaxy != nullptr && galaxy != newGalaxy) {
        if (destroyers().galaxy != nullptr) {
            destroyers().galaxy(galaxy);
        } else {
            engine::logMessage("NO DESTROYER REGISTERED FOR THE REPLACED GALAXY");
        }
    }
    galaxy = newGalaxy;
}

StarSystemData* GameState::setCurrentStarSystem(StarSystemData* system) {
    // Ownership is judged at the moment of the call: while a galaxy is held, the system is the
    // galaxy's to destroy, and destroying it here as well would free it twice.
    if (currentStarSystem != nullptr && galaxy == nullptr && currentStarSystem != system) {
        if (destroyers().system != nullptr) {
            destroyers().system(currentStarSystem);
        } else {
            engine::logMessage("NO DESTROYER REGISTERED FOR THE REPLACED STAR SYSTEM");
        }
    }
    currentStarSystem = system;
    return system;
}

void GameState::setBatchSpritesEnabled(bool enabled) {
    createBatchSprites = enabled;
    engine::logMessage("CREATE BATCH SPRITE SET TO VALUE %d", enabled ? 1 : 0);
    engine::logMessageToFile("CREATE BATCH SPRITE SET TO VALUE %d", enabled ? 1 : 0);
}

}  // namespace game
