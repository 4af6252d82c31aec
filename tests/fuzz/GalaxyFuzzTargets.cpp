// The galaxy's files: GALAXY.glx read into a fresh galaxy model.

#include <cstdlib>
#include <filesystem>

#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "game/galaxy/GalaxyData.h"
#include "game/shell/PlayerProfile.h"

namespace fuzz {

int galaxyFile(const uint8_t* data, std::size_t size) {
    prepare();
    ObjectScope scope;
    const std::string& folder = useGameFolder("galaxy_file");
    std::error_code ignored;
    std::filesystem::remove_all(folder + "/PLAYERS/Fuzz", ignored);
    const uint8_t settings[] = {'{', '}'};
    writeScratchFile("PLAYERS/conf.cfg", settings, sizeof settings);
    const uint8_t player[] = "{\"player\":{\"galaxy_created\":true}}";
    writeScratchFile("PLAYERS/Fuzz/Fuzz.plr", player, sizeof player - 1);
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
