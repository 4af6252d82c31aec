/*
 * Builds a player's campaign state and manages the fleet slots, loaded designs and queens that
 * belong to it. The constructor sets balance values first, then lets a stored player file replace
 * them, or creates the folders and a first file. File reading and writing go to PlayerFile, while
 * designs and queens are handled through profileServices() callbacks, which are tested before use
 * because they may be unset. Destroyer designs are keyed by slot plus an offset, so fleetSlots and
 * fleetShips use different keys for the same destroyer.
 */
#include "game/shell/PlayerProfile.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/platform/GamePath.h"
#include "engine/platform/SafeFile.h"
#include "engine/scene/Node.h"
#include "game/shell/BalanceReader.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/GalaxyLimits.h"
#include "game/shell/GameModes.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerFile.h"
#include "game/shell/PlayerName.h"
#include "game/shell/ProfileFolders.h"
#include "game/shell/ProfileServices.h"
#include "game/shell/SaveSlots.h"
#include "game/shell/ShipDesignerValueRanges.h"

namespace game {

using engine::logMessage;

PlayerProfile* currentPlayer = nullptr;

PlayerProfile::PlayerProfile(std::string playerName, ColorScheme scheme)
    : name(std::move(playerName)), colorScheme(std::move(scheme)) {
    const DifficultyBalance& balance = difficultyBalance();
    shipConstructSpeed = static_cast<float>(balance.START_BUILD_SPEED);
    partCountLimitMother = balance.START_PART_COUNT_LIMIT;
    partCountLimitFrigate = balance.START_PART_COUNT_LIMIT_FRIGATE;
    maxFortifiedSystems = balance.START_FORTIFIED_SYSTEMS_CAP;
    droneCap = balance.START_DRONE_CAP;
    motherShipMaxHeight = balance.START_MOTHERSHIP_HEIGHT;
    motherShipMaxWidth = balance.START_MOTHERSHIP_WIDTH;
    // Destroyers start square.
    frigateMaxHeight = balance.START_FRIGATE_WIDTH;
    frigateMaxWidth = balance.START_FRIGATE_WIDTH;
    partScores.fill(0.01f);
    survivalResourceTarget = balance.HOME_SYSTEM_RESOURCE_TARGET;
    homeSystemResources = balance.HOME_SYSTEM_RESOURCE_START;
    shipSlotsOpen = balance.START_FLEET_SIZE;
    fuelCap = balance.START_FUEL_CAP;
    resourceCap = balance.START_RESOURCE_CAP_CONQUEST;
    // Fuel starts at its cap and metal at half of its cap, so both caps must be set before these
    // lines.
    fuelAmount = static_cast<float>(fuelCap);
    resourceAmount = static_cast<float>(resourceCap) * 0.5f;
    // -1 means the counter has not changed yet, which a time of 0 could not express.
    lastGainTimes.fill(-1.0f);
    if (const auto& createMarker = profileServices().createFleetMarkerSprite) {
        fleetMarkerSprite = createMarker();
        // The profile takes its own reference here and the destructor gives it back; a null sprite
        // is accepted and simply leaves no marker.
        if (fleetMarkerSprite != nullptr) {
            fleetMarkerSprite->retain();
        }
    }

    difficultyRamp = 0.0f;
    maxQueenFleetClass = 1;
    maxQueensPerSystem = 4;
    shipDesignerValueRanges.motherShip = {800.0f, 1200.0f};
    shipDesignerValueRanges.destroyer = {800.0f, 1200.0f};

    // This has to run before the slot loop below, which reads shipSlotsOpen to decide which slots
    // are open.
    if (GameSettings::instance().modeFlag) {
        shipSlotsOpen = 6;
        const UpgradeTable& metal = balance.rankUpgradeTables[UpgradeResourceStorage];
        if (metal.empty()) {
            logMessage("NO METAL STORAGE LEVELS: THE STARTING METAL CAP IS KEPT");
        } else {
            // The fourth level is the highest; a shorter table gives its last.
            const UpgradeLevel& top = metal[std::min<std::size_t>(metal.size(), 4) - 1];
            // The cap is a whole number, so a fractional table value is cut off: 1500.7 becomes
            // 1500. The stock then starts full instead of half full.
            resourceCap = truncateToInt(top.value);
            resourceAmount = static_cast<float>(resourceCap);
        }
    }

    // Every destroyer slot gets a record, open or not; with shipSlotsOpen at 6, slots 0 to 5 are
    // open and the rest closed. The records exist before the load, so they remain when no file can
    // be read.
    for (int32_t slot = 0; slot < destroyerSlotCount; ++slot) {
        FleetSlot record;
        record.open = slot < shipSlotsOpen;
        record.slotNumber = slot;
        fleetSlots[slot] = record;
    }
    FleetSlot mother;
    mother.open = true;
    mother.slotNumber = motherShipSlot;
    fleetSlots[motherShipSlot] = mother;

    // The name is checked before profileFolder() is first called, because that path is built from
    // it.
    if (!isValidPlayerName(name)) {
        logMessage("INVALID PLAYER NAME: THE PROFILE USES NO FOLDER AND IS NEVER SAVED");
        storageUsable_ = false;
    } else {
        // A folder made in another letter case is this profile's: the name
        // takes the folder's spelling, so every path built from it agrees.
        name = profileFolderName(name);
        std::error_code error;
        // A link counts as there (a link to nowhere too): it is never made over.
        if (!isProfileFolderUsable(name)) {
            logMessage("PLAYER FOLDER NOT USABLE: THE PROFILE READS, WRITES AND CLEANS NOTHING THERE");
            storageUsable_ = false;
        } else if (std::filesystem::exists(std::filesystem::symlink_status(profileFolder(), error))) {
            // A slot restore cut short by a kill is finished before the files are read.
            recoverSaveSlotSwitches(profileFolder(), name);
            // A save cut short by a kill left its temporary file beside the
            // kept one (the player file, the catalogue, the designs).
            engine::removeInterruptedWrites(profileFolder());
            engine::removeInterruptedWrites(profileFolder() + "/SHIPS");
            // The result is not needed here: after a failed load the values set above stay in
            // force.
            load(name);
        } else {
            // The folders come first because the player file is written inside one of them.
            createStorage();
            save();
        }
    }
    // Taken after the load, so it follows a part limit that the player file brought in and not
    // just the starting one.
    partCountAtBuilderExit = partCountLimitMother;
}

// Nothing is saved here, so changes since the last save() are lost with the profile. Each owned
// object is released through its service; when none is registered the object is left alive and
// that is logged.
PlayerProfile::~PlayerProfile() {
    if (fleetMarkerSprite != nullptr) {
        fleetMarkerSprite->release();
        fleetMarkerSprite = nullptr;
    }
    if (techTree != nullptr) {
        if (const auto& destroy = profileServices().destroyTechTree) {
            destroy(techTree);
        } else {
            logMessage("NO TECH TREE DESTROYER REGISTERED: THE CATALOGUE IS LEFT");
        }
        techTree = nullptr;
    }
    releaseWaveQueens();
    logMessage("PLAYER DATA DELETED: %s", name.c_str());
    releaseFleetShips();
}

std::string PlayerProfile::profileFolder() const {
    return profileFolderPath(name);
}

std::string PlayerProfile::playerFilePath() const {
    return PlayerFile::path(name);
}

bool PlayerProfile::save() {
    return PlayerFile::save(*this);
}

bool PlayerProfile::load(const std::string& playerName) {
    return PlayerFile::load(*this, playerName);
}

// Makes the profile's folder tree. A folder that fails is logged and the loop goes on, so one
// failure does not prevent the others from being tried.
void PlayerProfile::createStorage() {
    const char* const searchPath = GameState::instance().searchPath.c_str();
    const char* const player = name.c_str();
    std::vector<std::string> folders = {
        engine::formatGamePath("%s\\PLAYERS\\%s", searchPath, player),
        engine::formatGamePath("%s\\PLAYERS\\%s\\SHIPS", searchPath, player),
        engine::formatGamePath("%s\\PLAYERS\\%s\\PART_ICONS", searchPath, player),
        engine::formatGamePath("%s\\PLAYERS\\%s\\PART_SPRITES", searchPath, player),
        engine::formatGamePath("%s\\PLAYERS\\%s\\QUEEN_ICONS", searchPath, player),
        engine::formatGamePath("%s\\PLAYERS\\%s\\SAVED_GAMES", searchPath, player),
    };
    for (int slot = 1; slot <= 3; ++slot) {
        folders.push_back(engine::formatGamePath("%s\\PLAYERS\\%s\\SAVED_GAMES\\SLOT_%d", searchPath, player, slot));
    }
    for (const std::string& folder : folders) {
        std::error_code error;
        // The error_code overload reports failure without throwing, creates missing parents and
        // does not treat an existing folder as an error.
        std::filesystem::create_directories(folder, error);
        if (error) {
            logMessage("ERROR IN CREATING PLAYER FOLDER: %s: %s", folder.c_str(), error.message().c_str());
        }
    }
}

void PlayerProfile::releaseWaveQueens() {
    // The loop variable is a reference to the stored pointer, so setting it to null changes the
    // list entry itself and no freed queen stays reachable through it.
    for (GalaxyQueen*& queen : waveQueens) {
        if (queen == nullptr) {
            continue;
        }
        if (const auto& destroy = profileServices().destroyGalaxyQueen) {
            destroy(queen);
        } else {
            logMessage("NO GALAXY QUEEN DESTROYER REGISTERED: A WAVE QUEEN IS LEFT");
        }
        queen = nullptr;
    }
    waveQueens.clear();
}

bool PlayerProfile::isSlotUnderConstruction(int32_t slot) const {
    // find() is used rather than operator[], which would insert a record; a slot without a record
    // counts as not under construction.
    auto found = fleetSlots.find(slot < 0 ? motherShipSlot : slot);
    return found != fleetSlots.end() && found->second.isUnderConstruction();
}

// Marks a slot as being built from the current turn. The slot states are logged before the change,
// so the log shows what is overwritten.
void PlayerProfile::startSlotConstruction(int32_t slot, int32_t duration, float cost) {
    logMessage("SLOT STATES BEFORE SLOT MARKED FOR CONSTRUCTION:");
    for (const auto& [number, record] : fleetSlots) {
        logMessage("SLOT: %d  BUILD_COST: %f  BUILD_DURATION: %d  BUILD_START: %d  HEALTH_RATIO: %f", number,
                   static_cast<double>(record.buildCost), record.buildDuration, record.buildStartTurn,
                   static_cast<double>(record.healthRatio));
    }
    // The negative form is replaced before the map is used; otherwise operator[] below would add a
    // record under the negative number.
    if (slot < 0) {
        slot = motherShipSlot;
    }
    logMessage("MARKED FOR CONSTRUCTION  - SLOT: %d  COST: %f  DURATION: %d", slot, static_cast<double>(cost),
               duration);
    FleetSlot& record = fleetSlots[slot];
    record.healthRatio = 0.0f;
    // Start and duration are stored separately: begun on turn 12 with duration 3, the record holds
    // 12 and 3.
    record.buildStartTurn = turnCount;
    record.buildDuration = duration;
    record.buildCost = cost;
}

// Returns the slot to full health with no construction pending (-1 in the three build fields),
// then repairs its loaded design if there is one.
void PlayerProfile::resetFleetSlot(int32_t slot) {
    FleetSlot& record = fleetSlots[slot];
    record.healthRatio = 1.0f;
    record.buildStartTurn = -1;
    record.buildDuration = -1;
    record.buildCost = -1.0f;
    // The mothership's design is stored under its slot number, a destroyer's under slot plus
    // destroyerObjectIdBase: with a base of 5003, slot 2 is found at 5005.
    auto loaded = fleetShips.find(slot == motherShipSlot ? motherShipSlot : slot + destroyerObjectIdBase);
    if (loaded != fleetShips.end() && loaded->second != nullptr) {
        if (const auto& repair = profileServices().repairShipDesign) {
            repair(loaded->second);
        }
    }
}

// Clears the stored hull segments and restores full health; the slot's build fields keep their
// values.
void PlayerProfile::resetMotherShipSlot() {
    hullSegments.clear();
    fleetSlots[motherShipSlot].healthRatio = 1.0f;
}

void PlayerProfile::storeFrigateStates(const std::vector<FrigateHealth>& ships) {
    frigateStates.clear();
    // Each destroyer slot starts at -1, so a slot with no ship in the list can be told from one
    // whose ship ended at 0.
    for (int32_t slot = 0; slot < destroyerSlotCount; ++slot) {
        frigateStates[slot] = -1.0f;
    }
    for (const FrigateHealth& ship : ships) {
        // The ratio is current over maximum health, so 30 of 120 gives 0.25. A maximum of zero or
        // less gives 0 and avoids the division.
        frigateStates[ship.slot] = ship.maxHealth > 0.0f ? ship.health / ship.maxHealth : 0.0f;
        auto found = fleetSlots.find(ship.slot);
        const float slotHealth = found != fleetSlots.end() ? found->second.healthRatio : -1.0f;
        logMessage("FRIGATE %d STATE: %f", ship.slot, static_cast<double>(slotHealth));
    }
}

void PlayerProfile::releaseFleetShips() {
    // Only the map is walked, because loadShips puts the same pointers into fleetShipList; freeing
    // from both would destroy each design twice.
    for (auto& [key, design] : fleetShips) {
        if (design == nullptr) {
            continue;
        }
        if (const auto& destroy = profileServices().destroyShipDesign) {
            destroy(design);
        } else {
            logMessage("NO SHIP DESIGN DESTROYER REGISTERED: A DESIGN IS LEFT");
        }
        logMessage("SHIP DATA ERASED: %d", key);
        design = nullptr;
    }
    fleetShipList.clear();
    fleetShips.clear();
}

void PlayerProfile::loadShips() {
    // The old designs go before the loader is checked, so without a loader the fleet ends up empty
    // and not stale.
    releaseFleetShips();
    const ProfileServices& services = profileServices();
    if (!services.loadShipDesign) {
        logMessage("NO SHIP DESIGN LOADER REGISTERED: THE FLEET HAS NO DESIGNS");
        return;
    }
    // The default name "-" is one character long and so counts as having no mothership.
    if (currentShipName.size() < 4) {
        logMessage("PLAYER HAS NO MOTHERSHIP!!");
    } else if (!isSafeShipFileName(currentShipName)) {
        logMessage("UNSAFE MOTHERSHIP FILE NAME NOT LOADED");
    } else {
        ShipDesign* design = services.loadShipDesign(currentShipName, motherShipObjectId);
        fleetShips[motherShipSlot] = design;
        fleetShipList.push_back(design);
        const std::string idString = services.shipDesignIdString ? services.shipDesignIdString(design) : "-";
        logMessage("LOADED MOTHERSHIP WITH NAME: %s   ID_STRING: %s", currentShipName.c_str(), idString.c_str());
    }
    for (int32_t slot = 0; slot < destroyerSlotCount; ++slot) {
        auto found = fleetSlots.find(slot);
        if (found == fleetSlots.end()) {
            continue;
        }
        FleetSlot& record = found->second;
        // A closed slot, a name shorter than five characters or an unsafe file name is skipped
        // without a log entry, and the slot's shipObjectId stays as it was.
        if (!record.open || record.shipFileName.size() < 5 || !isSafeShipFileName(record.shipFileName)) {
            continue;
        }
        logMessage("LOADING PLAYERS SHIP: %s", record.shipFileName.c_str());
        const int32_t key = slot + destroyerObjectIdBase;
        ShipDesign* design = services.loadShipDesign(record.shipFileName, key);
        fleetShips[key] = design;
        fleetShipList.push_back(design);
        // The record keeps the key its design was loaded under, linking the slot to its entry in
        // fleetShips.
        record.shipObjectId = key;
    }
}

// Loads the design from its file just to ask its price, so it works for a slot whose ship is not
// in fleetShips.
float PlayerProfile::slotShipPrice(int kind, int32_t slot) const {
    std::string fileName;
    if (kind == 0) {
        fileName = currentShipName;
    } else if (kind == 5) {
        auto found = fleetSlots.find(slot);
        if (found != fleetSlots.end()) {
            fileName = found->second.shipFileName;
        }
    }
    // An unknown kind or a missing slot leaves fileName empty and ends here with -1, as does the
    // placeholder "-".
    if (fileName.size() <= 4 || !isSafeShipFileName(fileName)) {
        return -1.0f;
    }
    const ProfileServices& services = profileServices();
    if (!services.loadShipDesign || !services.shipDesignPrice) {
        logMessage("NO SHIP DESIGN LOADER REGISTERED: NO PRICE FOR %s", fileName.c_str());
        return -1.0f;
    }
    // This copy is loaded with the id -1 and is never added to the fleet lists, so it has to be
    // destroyed here once the price is read.
    ShipDesign* design = services.loadShipDesign(fileName, -1);
    const auto price = static_cast<float>(services.shipDesignPrice(design));
    if (services.destroyShipDesign) {
        services.destroyShipDesign(design);
    }
    return price;
}

// Keeps each id once, in the order first added; adding a known id changes nothing.
void PlayerProfile::addDesignedShip(int32_t designId) {
    if (std::find(shipsDesigned.begin(), shipsDesigned.end(), designId) == shipsDesigned.end()) {
        shipsDesigned.push_back(designId);
    }
}

void PlayerProfile::addDesignedMotherShip(int32_t designId) {
    if (std::find(motherShipsDesigned.begin(), motherShipsDesigned.end(), designId) == motherShipsDesigned.end()) {
        motherShipsDesigned.push_back(designId);
    }
}

}  // namespace game
