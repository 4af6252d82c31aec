// The game shell's files: conf.cfg, the player file, a save slot's player
// file, the part catalogue, the balance files, a ship design and the
// achievement store; and the playthrough scripts of the end-to-end tests.

#include <filesystem>

#include <json/value.h>

#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "game/battle/ShipDesign.h"
#include "game/catalogue/PartBalance.h"
#include "game/catalogue/TechTree.h"
#include "game/designer/DesignConversion.h"
#include "game/designer/DesignModel.h"
#include "game/shell/AchievementStore.h"
#include "game/shell/AutomationScript.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/EnemyBalance.h"
#include "game/shell/GameSettings.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/SaveSlots.h"
#include "game/shell/UnitType.h"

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

namespace {

// A small catalogue of one part of each kind and a few sizes, so that
// stored parts survive the reader and reach the designer.
void fillDesignCatalogue(game::TechTree& catalogue) {
    const struct {
        int32_t unitType;
        const char* size;
    } entries[] = {{game::UNIT_SHIP_PART_TURRET_BASIC, "PART_SIZE_ONE_SQUARE"},
                   {game::UNIT_SHIP_PART_TURRET_BASIC, "PART_SIZE_TWO_BY_TWO"},
                   {game::UNIT_SHIP_PART_ENGINE, "PART_SIZE_TWO_BY_FOUR"},
                   {game::UNIT_SHIP_PART_REACTOR, "PART_SIZE_FOUR_BY_FOUR"},
                   {game::UNIT_SHIP_PART_DAMAGE_ABSORBER, "PART_SIZE_TWO_BY_TWO"},
                   {game::UNIT_SHIP_PART_SHIELD_GENERATOR, "PART_SIZE_TWO_BY_TWO"},
                   {game::UNIT_SHIP_PART_TURRET_LASER, "PART_SIZE_SIX_BY_SIX"}};
    int32_t number = 0;
    for (const auto& e : entries) {
        Json::Value entry(Json::objectValue);
        entry["unit_type"] = e.unitType;
        entry["part_num"] = number;
        entry["part_size"] = e.size;
        entry["part_score"] = 10.0 * number;
        catalogue.insertPart(catalogue.readPartSpec(entry), number);
        ++number;
    }
}

// The design shown in the designer and made into a design again, as the
// designer's reload and save do.
void throughTheDesigner(game::PlayerProfile& profile, game::ShipDesign& design) {
    game::DesignModelServices services;
    services.gameClock = [] { return 10.0f; };
    services.profile = &profile;
    game::DesignModel model(20, 26, services);
    game::showShipDesign(model, design);
    (void)game::makeShipDesign(model, engine::RgbColor{1, 2, 3}, false);
    model.clearDesign();
}

}  // namespace

int shipDesign(const uint8_t* data, std::size_t size) {
    prepare();
    ObjectScope scope;
    const std::string& folder = useGameFolder("ship_design");
    const uint8_t player[] = "{\"player\":{}}";
    freshPlayerFolder(folder, player, sizeof player - 1);
    game::PlayerProfile profile("Fuzz", game::ColorScheme{});
    game::TechTree catalogue(profile);
    fillDesignCatalogue(catalogue);
    profile.techTree = &catalogue;
    // The bytes as a design of the player's SHIPS folder, and as a file the
    // player chose to import (parts matched by score); both then go through
    // the designer.
    const std::string path = writeScratchFile("PLAYERS/Fuzz/SHIPS/fuzz.json", data, size);
    game::ShipDesign own;
    if (own.loadFromFile(false, "fuzz", &profile)) {
        (void)own.toJson(nullptr);
        (void)own.totalGroupHealth();
        throughTheDesigner(profile, own);
    }
    game::ShipDesign imported;
    if (imported.loadFromFile(true, path, &profile)) {
        (void)imported.toJson(nullptr);
        throughTheDesigner(profile, imported);
    }
    profile.techTree = nullptr;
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
    const int count = store.addToCounter("ENGINEER");
    if (store.storeStats()) {
        // What the store wrote, it reads back: the achievement set stays set,
        // the counter keeps its count.
        if (!store.requestCurrentStats() || !store.getAchievement("BUILDER", achieved) || !achieved ||
            store.counter("ENGINEER") != count) {
            std::abort();
        }
    }
    return 0;
}

int automationScript(const uint8_t* data, std::size_t size) {
    prepare();
    game::AutomationScript script;
    if (!script.parse(std::string(reinterpret_cast<const char*>(data), size))) {
        if (script.error.empty() || !script.steps.empty()) {
            std::abort();
        }
        return 0;
    }
    // A script that reads has steps in line order, and nothing it names
    // leaves the game folder.
    int line = 0;
    for (const game::AutomationStep& step : script.steps) {
        if (step.line <= line || game::describeStep(step).empty()) {
            std::abort();
        }
        line = step.line;
        const bool names = step.kind == game::AutomationStep::Kind::WaitFile ||
                           step.kind == game::AutomationStep::Kind::WaitGone ||
                           step.kind == game::AutomationStep::Kind::Shot;
        if (!names) {
            continue;
        }
        const std::filesystem::path path(step.text);
        if (path.is_absolute() || step.text.find('\\') != std::string::npos) {
            std::abort();
        }
        for (const std::filesystem::path& part : path) {
            if (part == "..") {
                std::abort();
            }
        }
    }
    return 0;
}

}  // namespace fuzz
