// The game shell's files: conf.cfg, the player file, a save slot's player
// file, the part catalogue, the balance files, a ship design and the
// achievement store.

#include <filesystem>

#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "game/battle/ShipDesign.h"
#include "game/catalogue/DifficultyBalance.h"
#include "game/catalogue/PartBalance.h"
#include "game/catalogue/TechTree.h"
#include "game/shell/AchievementStore.h"
#include "game/shell/GameSettings.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/SaveSlots.h"
#include "game/units/EnemyBalance.h"

namespace fuzz {

namespace {
const uint8_t emptySettings[] = {'{', '}'};

// A profile folder of the player "Fuzz" with nothing but the player file.
void freshPlayerFolder(const std::string& gameFolder, const uint8_t* data, std::size_t size) {
    std::error_code ignored;
    std::filesystem::remove_all(gameFolder + "/PLAYERS/Fuzz", ignored);
    writeScratchFile("PLAYERS/conf.cfg", emptySettings, sizeof emptySettings);
    writeScratchFile("PLAYERS/Fuzz/Fuzz.plr", data, size);
}
}  // namespace

int settings(const uint8_t* data, std::size_t size) {
    prepare();
    useGameFolder("settings");
    writeScratchFile("PLAYERS/conf.cfg", data, size);
    game::GameSettings loaded;
    if (loaded.load() && loaded.save()) {
        // What the game writes, it reads back.
        game::GameSettings again;
        if (!again.load()) {
            std::abort();
        }
    }
    return 0;
}

int playerFile(const uint8_t* data, std::size_t size) {
    prepare();
    ObjectScope scope;
    const std::string& folder = useGameFolder("player_file");
    freshPlayerFolder(folder, data, size);
    {
        game::PlayerProfile profile("Fuzz", game::ColorScheme{});
        profile.save();
    }
    // A file the game wrote loads again.
    game::PlayerProfile reloaded("Fuzz", game::ColorScheme{});
    return 0;
}

int saveSlotInfo(const uint8_t* data, std::size_t size) {
    prepare();
    ObjectScope scope;
    const std::string& folder = useGameFolder("save_slot_info");
    const uint8_t player[] = "{\"player\":{}}";
    freshPlayerFolder(folder, player, sizeof player - 1);
    writeScratchFile("PLAYERS/Fuzz/SAVED_GAMES/SLOT_1/Fuzz.plr", data, size);
    game::PlayerProfile profile("Fuzz", game::ColorScheme{});
    const game::SaveSlotInfo info = game::readSaveSlotInfo(profile, 1);
    if (info.readable) {
        game::formatSlotTime(info.timeStamp);
    }
    return 0;
}

int techTree(const uint8_t* data, std::size_t size) {
    prepare();
    ObjectScope scope;
    const std::string& folder = useGameFolder("tech_tree");
    const uint8_t player[] = "{\"player\":{}}";
    freshPlayerFolder(folder, player, sizeof player - 1);
    writeScratchFile("PLAYERS/Fuzz/TECH_TREE.json", data, size);
    game::PlayerProfile profile("Fuzz", game::ColorScheme{});
    game::TechTree tree(profile);
    if (tree.load() && tree.save()) {
        // A catalogue the game wrote loads again.
        game::TechTree again(profile);
        if (!again.load()) {
            std::abort();
        }
    }
    return 0;
}

int balance(const uint8_t* data, std::size_t size) {
    prepare();
    useGameFolder("balance");
    // Other targets share these tables: they are put back afterwards. The
    // bytes are tried as both balance files.
    const game::DifficultyBalance difficulty = game::difficultyBalance();
    const game::EnemyBalance enemies = game::enemyBalance();
    const game::PartBalance parts = game::partBalance();
    game::loadDifficultyValuesFrom(writeScratchFile("BALANCE/DIFFICULTY.json", data, size));
    game::loadPartBalanceFrom(writeScratchFile("BALANCE/SHIP_PART_SPECS.json", data, size));
    game::difficultyBalance() = difficulty;
    game::enemyBalance() = enemies;
    game::partBalance() = parts;
    return 0;
}

int shipDesign(const uint8_t* data, std::size_t size) {
    prepare();
    ObjectScope scope;
    const std::string& folder = useGameFolder("ship_design");
    const uint8_t player[] = "{\"player\":{}}";
    freshPlayerFolder(folder, player, sizeof player - 1);
    game::PlayerProfile profile("Fuzz", game::ColorScheme{});
    // The bytes as a design of the player's SHIPS folder, and as a file the
    // player chose to import (parts matched by score, no catalogue here).
    const std::string path = writeScratchFile("PLAYERS/Fuzz/SHIPS/fuzz.json", data, size);
    game::ShipDesign own;
    if (own.loadFromFile(false, "fuzz", &profile)) {
        (void)own.toJson(nullptr);
        (void)own.totalGroupHealth();
    }
    game::ShipDesign imported;
    if (imported.loadFromFile(true, path, &profile)) {
        (void)imported.toJson(nullptr);
    }
    return 0;
}

int achievementStore(const uint8_t* data, std::size_t size) {
    prepare();
    useGameFolder("achievement_store");
    const std::string path = writeScratchFile("PLAYERS/ACHIEVEMENTS.json", data, size);
    game::AchievementStore& store = game::AchievementStore::instance();
    if (!store.init(path)) {
        return 0;
    }
    bool achieved = false;
    for (const char* name : {"ENGINEER", "BUILDER", "RESEARCHER", "CONQUEROR", "VETERAN", "UNKNOWN"}) {
        store.getAchievement(name, achieved);
    }
    store.setAchievement("BUILDER");
    if (store.storeStats()) {
        // What the store wrote, it reads back: the achievement set stays set.
        if (!store.requestCurrentStats() || !store.getAchievement("BUILDER", achieved) || !achieved) {
            std::abort();
        }
    }
    return 0;
}

}  // namespace fuzz
