// The galaxy's files: GALAXY.glx read into a fresh galaxy model, and the
// queens, resource-ship and drone files read into a small loaded galaxy.

#include <cstdlib>
#include <filesystem>

#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/galaxy/GalaxyResourceShip.h"
#include "game/galaxy/GalaxyWeapon.h"
#include "game/shell/PlayerProfile.h"

namespace fuzz {

namespace {

// A profile folder of the player "Fuzz", emptied, whose player file says it has a galaxy.
void freshGalaxyPlayer(const std::string& folder) {
    std::error_code ignored;
    std::filesystem::remove_all(folder + "/PLAYERS/Fuzz", ignored);
    const uint8_t settings[] = {'{', '}'};
    writeScratchFile("PLAYERS/conf.cfg", settings, sizeof settings);
    const uint8_t player[] = "{\"player\":{\"galaxy_created\":true}}";
    writeScratchFile("PLAYERS/Fuzz/Fuzz.plr", player, sizeof player - 1);
}

// Three linked systems (ids 1, 2 and 3, the first home) that the entity files name.
const char smallGalaxy[] = R"({ "galaxy" : { "num_of_systems" : 3, "radius" : 15000.0,
  "star_system_0" : { "system_id" : 1, "pos_in_galaxy_x" : 0.0, "pos_in_galaxy_y" : 0.0, "is_start_system" : true,
    "num_of_planets" : 1, "planet_0" : { "planet_pos_x" : 150000.0, "planet_radius" : 12000.0 },
    "neighbour_systems" : [ 2 ] },
  "star_system_1" : { "system_id" : 2, "pos_in_galaxy_x" : 1500.0, "pos_in_galaxy_y" : 0.0,
    "max_metal_extraction" : 200.0, "num_of_planets" : 1, "planet_0" : { "planet_pos_x" : 150000.0 },
    "neighbour_systems" : [ 1, 3 ] },
  "star_system_2" : { "system_id" : 3, "pos_in_galaxy_x" : 3000.0, "pos_in_galaxy_y" : 0.0,
    "num_of_planets" : 0, "neighbour_systems" : [ 2 ] } } })";

// What one entity loader keeps of a galaxy, to compare a load with a reload.
using EntityCount = std::size_t (*)(const game::GalaxyData& galaxy);

// The player "Fuzz" with the small galaxy and the bytes as `file`, loaded
// through `load`; what loads is saved, and what was saved loads again.
int loadEntityFile(const char* target, const char* file, const uint8_t* data, std::size_t size,
                   void (*load)(game::GalaxyData& galaxy, game::PlayerProfile& player), EntityCount count) {
    prepare();
    ObjectScope scope;
    freshGalaxyPlayer(useGameFolder(target));
    writeScratchFile("PLAYERS/Fuzz/GALAXY.glx", reinterpret_cast<const uint8_t*>(smallGalaxy), sizeof smallGalaxy - 1);
    writeScratchFile("PLAYERS/Fuzz/" + std::string(file), data, size);

    game::PlayerProfile profile("Fuzz", game::ColorScheme{});
    game::GalaxyData galaxy;
    if (!galaxy.load(profile)) {
        std::abort();
    }
    load(galaxy, profile);
    if (galaxy.canSave()) {
        if (!galaxy.saveAll(profile)) {
            std::abort();
        }
        game::GalaxyData again;
        if (!again.load(profile)) {
            std::abort();
        }
        load(again, profile);
        if (count(again) != count(galaxy)) {
            std::abort();
        }
    }
    return 0;
}

}  // namespace

int queensFile(const uint8_t* data, std::size_t size) {
    return loadEntityFile(
        "queens_file", "QUEENS.json", data, size,
        [](game::GalaxyData& galaxy, game::PlayerProfile& player) {
            galaxy.loadQueens(player);
            galaxy.placeQueens();
        },
        [](const game::GalaxyData& galaxy) { return galaxy.queens.size(); });
}

int resourceShipsFile(const uint8_t* data, std::size_t size) {
    return loadEntityFile(
        "resource_ships_file", "RESOURCE_SHIPS.json", data, size,
        [](game::GalaxyData& galaxy, game::PlayerProfile& player) { galaxy.loadResourceShips(player); },
        [](const game::GalaxyData& galaxy) { return galaxy.resourceShips.size(); });
}

int dronesFile(const uint8_t* data, std::size_t size) {
    return loadEntityFile(
        "drones_file", "DRONES.json", data, size,
        [](game::GalaxyData& galaxy, game::PlayerProfile& player) { galaxy.loadDrones(player); },
        [](const game::GalaxyData& galaxy) { return galaxy.weapons.size(); });
}

int galaxyFile(const uint8_t* data, std::size_t size) {
    prepare();
    ObjectScope scope;
    freshGalaxyPlayer(useGameFolder("galaxy_file"));
    writeScratchFile("PLAYERS/Fuzz/GALAXY.glx", data, size);

    game::PlayerProfile profile("Fuzz", game::ColorScheme{});
    game::GalaxyData galaxy;
    if (galaxy.load(profile) && galaxy.canSave()) {
        // What the game writes, it reads back.
        if (!galaxy.saveAll(profile)) {
            std::abort();
        }
        game::GalaxyData again;
        if (!again.load(profile) || again.systems.size() != galaxy.systems.size()) {
            std::abort();
        }
    }
    return 0;
}

}  // namespace fuzz
