// The sheet build's state machine (TextureBank::buildBatchSheets) and the
// gathering of the pictures each sheet holds.

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/base/Log.h"
#include "engine/platform/GamePath.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "game/battle/EnemyStrain.h"
#include "game/battle/UnitTypePredicates.h"
#include "game/catalogue/PartSpec.h"
#include "game/catalogue/TechTree.h"
#include "game/graphics/EnemyShapeLibrary.h"
#include "game/graphics/TextureBank.h"
#include "game/graphics/TextureBankServices.h"
#include "game/graphics/UnitData.h"
#include "game/shell/FleetSlot.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerName.h"
#include "game/shell/PlayerProfile.h"

namespace game {

namespace {

// One picture and the sheet it goes to: the player sheet when `player` is true, otherwise the
// enemy sheet. The frame name and the file are separate because one file can serve several frames:
// bullet_sprite.png is stored as both friendly_bullet.png and enemy_bullet.png, and
// empty_sprite.png fills the four queen door frames.
struct FixedImage {
    bool player;
    const char* frameName;
    const char* file;
};

// The fixed pictures of the two sheets, in the order they are appended.
constexpr FixedImage fixedImages[] = {
    {true, "turret_recharge_dot_friendly.png", "turret_recharge_dot_friendly.png"},
    {true, "friendly_bullet.png", "bullet_sprite.png"},
    {true, "enemy_bullet.png", "bullet_sprite.png"},
    {true, "friendly_missile.png", "missile.png"},
    {true, "bullet_big.png", "bullet_big.png"},
    {true, "bullet_big_trail_0.png", "bullet_big_trail_0.png"},
    {true, "barrel_flame_small.png", "barrel_flame_small.png"},
    {true, "empty_sprite.png", "empty_sprite.png"},
    {false, "light_enemy_turret.png", "QUEEN_PARTS/light_enemy_turret.png"},
    {false, "turret_recharge_dot_queen.png", "turret_recharge_dot_queen.png"},
    {false, "queen_reactor_base.png", "QUEEN_PARTS/queen_reactor_base.png"},
    {false, "queen_reactor_outer_core.png", "QUEEN_PARTS/queen_reactor_outer_core.png"},
    {false, "queen_reactor_inner_core.png", "QUEEN_PARTS/queen_reactor_inner_core.png"},
    {false, "queen_reactor_glow_effect.png", "QUEEN_PARTS/queen_reactor_glow_effect.png"},
    {false, "queen_engine_flame.png", "queen_engine_flame.png"},
    {false, "queen_spawn_point_base.png", "QUEEN_PARTS/queen_spawn_point_base.png"},
    {false, "queen_door_bottom_left.png", "empty_sprite.png"},
    {false, "queen_door_bottom_right.png", "empty_sprite.png"},
    {false, "queen_door_top_left.png", "empty_sprite.png"},
    {false, "queen_door_top_right.png", "empty_sprite.png"},
    {false, "spawn_glow_sprite.png", "QUEEN_PARTS/spawn_glow_sprite.png"},
    {false, "queen_engine.png", "queen_engine.png"},
    {false, "enemy_engine.png", "enemy_engine.png"},
    {false, "enemy_ship_engine.png", "enemy_ship_engine.png"},
    {false, "engine_light_128.png", "engine_light_128.png"},
};

// An entry taking one reference to the sprite (null stays null).
BatchEntry entryOf(const std::string& frameName, engine::Sprite* sprite, int32_t counted) {
    // The build is spread over several calls, so the entry needs a reference of its own to keep
    // the sprite alive until giveBackEntries or removeDuplicateEntries drops it.
    if (sprite != nullptr) {
        sprite->retain();
    }
    return BatchEntry{frameName, sprite, counted};
}

// Empties both caches, frames before the textures they point into. It runs when old data is erased
// and again just before sheets are loaded.
void freshFrameAndTextureCaches() {
    engine::SpriteFrameCache::releaseInstance();
    engine::SpriteFrameCache::instance()->removeUnusedFrames();
    engine::TextureCache::instance()->removeAllTextures();
}

// A part placed several times yields its id several times; the repeated pictures are dropped later
// by removeDuplicateEntries.
std::vector<int32_t> strainPartIds(const EnemyStrain& strain) {
    std::vector<int32_t> ids;
    for (const StrainPart& part : strain.turretPlacements) {
        ids.push_back(part.partId);
    }
    return ids;
}

// Gives player ships the same plain id list as strains, so both kinds go through
// addPartSpriteEntries. Repeated ids are kept here too.
std::vector<int32_t> designPartIds(const ShipHullFacts& ship) {
    std::vector<int32_t> ids;
    for (const ShipDrawingPart& part : ship.drawing.parts) {
        ids.push_back(part.partId);
    }
    return ids;
}

// Rejects the "-" that eraseOldBatch writes as the mark for no path, and also a path whose file is
// no longer on disk.
bool usablePath(const std::string& path) { return !path.empty() && path != "-" && std::filesystem::exists(path); }

}  // namespace

std::vector<BatchEntry> removeDuplicateEntries(std::vector<BatchEntry> list, int32_t& balance) {
    std::vector<BatchEntry> kept;
    for (BatchEntry& entry : list) {
        // A linear search through the kept entries, so the cost grows with the square of the list;
        // it keeps the first-come order without a second container.
        const bool seen = std::any_of(kept.begin(), kept.end(),
                                      [&entry](const BatchEntry& k) { return k.frameName == entry.frameName; });
        if (!seen) {
            // The pointer is copied without a retain: the reference simply passes from the old
            // list to the new one. The old list must therefore not be given back afterwards, which
            // is why callers move it in.
            kept.push_back(entry);
            continue;
        }
        // If two ships share a part picture, both entries were counted and the balance stands at
        // 2; dropping the second brings it to 1, and giveBackEntries later takes off the last one.
        engine::releaseReference(entry.sprite);
        if (entry.counted == 1) {
            --balance;
        }
    }
    return kept;
}

// Runs at most one step per call and keeps its place in `state`, which the caller must pass back
// unchanged until it reads BatchBuildDone. Some steps leave `state` as it is and so repeat: the
// enemy step while strains remain to be drawn, and the sheet steps while attempts are left.
void TextureBank::buildBatchSheets(int32_t& state) {
    GameState& game = GameState::instance();
    engine::logMessage("GET NEEDS TO CREATE BATCH SPRIITE: %d", game.createBatchSprites ? 1 : 0);
    if (!game.createBatchSprites) {
        reloadLastSheets(state);
        // When the reload could not be done, `state` is now BatchBuildStart and the call goes on
        // into the switch, so the erase step runs at once.
        if (state == BatchBuildDone) {
            return;
        }
    }
    // Checked on every call in this range and not just in the first step, so the library is there
    // whichever step the call enters.
    if (state >= BatchBuildFixedShapes && state < 50) {
        ensureEnemyShapeLibrary();
    }
    PlayerProfile* profile = game.profile;
    switch (state) {
    case BatchBuildStart:
        eraseOldBatch();
        state = BatchBuildFixedShapes;
        engine::logMessage("ERASED OLD BATCH DATA: %d %f", state, static_cast<double>(engine::currentTimeSeconds()));
        break;
    case BatchBuildFixedShapes:
        // Assigning through the index also creates the keys, so the map holds 0 to 36 even where
        // no record is made later. Loops over the map must expect null records, as the one in the
        // load step does.
        for (int32_t key = 0; key < 37; ++key) {
            unitDataMap_[key] = nullptr;
        }
        init();
        state = BatchBuildEnemies;
        engine::logMessage("BULLET TEXTURES CREATED!");
        ++game.batchBuildCount;
        engine::logMessage("BATCH CREATION COUNTER: %d", game.batchBuildCount);
        break;
    case BatchBuildEnemies:
        // Without a profile the build still moves on, but buildPaths is never called. The paths
        // stay "-", and both sheet steps use up their attempts and give up.
        if (profile != nullptr) {
            if (!createNextQueenUnitData()) {
                break;  // the next call draws the next strain
            }
            // Reached only once createNextQueenUnitData has reported that it is finished, because
            // the entries gathered here take their sprites from the records of the drawn strains.
            createEnemyUnitData(*profile);
        } else {
            engine::logMessage("NO PLAYER PROFILE: NO ENEMY TEXTURES");
        }
        state = BatchBuildPlayerShips;
        engine::logMessage("ENEMY TEXTURES CREATED AND ADDED TO BATCH VECTOR");
        break;
    case BatchBuildPlayerShips:
        if (profile != nullptr) {
            createPlayerUnitData(*profile);
        } else {
            engine::logMessage("NO PLAYER PROFILE: NO PLAYER TEXTURES");
        }
        state = BatchBuildFixedImages;
        engine::logMessage("PLAYER TEXTURES CREATED AND ADDED TO BATCH VECTOR");
        break;
    case BatchBuildFixedImages:
        addFixedImages();
        // This has to wait until everything is gathered. The fixed pictures were appended last, so
        // a unit or part picture with the same frame name wins over the fixed one.
        playerBatchEntries = removeDuplicateEntries(std::move(playerBatchEntries), retainBalance);
        enemyBatchEntries = removeDuplicateEntries(std::move(enemyBatchEntries), retainBalance);
        // The paths must be set before the next state, since writeSheetStep refuses to write while
        // the png path is "-".
        if (profile != nullptr) {
            buildPaths(*profile);
        }
        state = BatchBuildPlayerSheet;
        engine::logMessage("GENERATED ALL THE SPRITES TO BATCH: %d %f", state,
                           static_cast<double>(engine::currentTimeSeconds()));
        break;
    case BatchBuildPlayerSheet:
        writeSheetStep(state, true);
        break;
    case BatchBuildEnemySheet:
        writeSheetStep(state, false);
        break;
    case BatchBuildLoad: {
        // Only sheets written by this build are loaded; one that was given up is skipped, and the
        // build still ends.
        loadSheets(playerSheetWritten, enemySheetWritten);
        state = BatchBuildDone;
        engine::logMessage(
            "ALL BATCHES CREATED AND LOADED: %d %f  RETAIN_COUNTER_BALANCE: %d  UNIT_DATA_COUNTER: %d  "
            "UNIT_DATA_MAP_SIZE: %d  UNIT_DATA_VECTOR_SIZE: %d",
            state, static_cast<double>(engine::currentTimeSeconds()), retainBalance, unitDataCounter,
            static_cast<int>(unitDataMap_.size()), static_cast<int>(records_.size()));
        for (auto& [key, record] : unitDataMap_) {
            engine::logMessage("UNIT_DATA_MAP_KEY: %d", key);
            // Ship records let go of their separately drawn sprite once the sheets are loaded.
            // Records of other unit types keep theirs.
            if (record != nullptr && isShipType(record->unitType)) {
                engine::logMessage("IS SPACESHIP SO RELEASEING UNIT DATA TEXTURES");
                if (record->getSprite() != nullptr) {
                    record->setSprite(nullptr);
                    engine::logMessage("UNIT DATA TEXTURE RELEASE: %d", key);
                }
            }
        }
        game.setBatchSpritesEnabled(true);
        break;
    }
    default:
        break;
    }
}

// Puts the bank back to the state before a build: counters at zero, caches emptied, unit records
// cleared, no entries, no paths and no sheet marked as written. The later steps only add to these,
// so a build has to begin here.
void TextureBank::eraseOldBatch() {
    retainBalance = 0;
    unitDataCounter = 0;
    failedAttempts_ = 0;
    strainsDrawn_ = 0;
    freshFrameAndTextureCaches();
    clearUnitData();
    // The entries of an interrupted build still hold their sprites.
    giveBackEntries(playerBatchEntries);
    giveBackEntries(enemyBatchEntries);
    // A single "-" marks a path as unset. Until buildPaths fills them again, reloadLastSheets
    // falls back to a build and writeSheetStep does not try to write.
    for (std::string* path : {&lastPlayerPng, &lastEnemyPng, &lastPlayerPlist, &lastEnemyPlist}) {
        path->assign(1, '-');
    }
    playerSheetWritten = enemySheetWritten = false;
}

// Ends in one of two states: BatchBuildDone after loading both sheets from disk, or
// BatchBuildStart when a full build is needed.
void TextureBank::reloadLastSheets(int32_t& state) {
    engine::logMessage("NO NEED TO CREATE BATCH SPRITE");
    retainBalance = 0;
    unitDataCounter = 0;
    // All or nothing: both pictures and both frame lists must exist, because a picture without its
    // list, or one sheet without the other, would leave units without frames.
    if (!usablePath(lastPlayerPng) || !usablePath(lastEnemyPng) || !usablePath(lastPlayerPlist) ||
        !usablePath(lastEnemyPlist)) {
        // Nothing whole to reload (no build yet, or one was interrupted): build.
        engine::logMessage("NO SHEETS OF A FINISHED BUILD TO RELOAD: BUILDING NEW ONES");
        GameState::instance().setBatchSpritesEnabled(true);
        state = BatchBuildStart;
        return;
    }
    loadSheets(true, true);
    state = BatchBuildDone;
}

// Replaces the loaded sheets. The old batches are released first, then the caches are emptied, and
// only then are the new batches and frames made; emptying the caches later would throw away what
// was just loaded.
void TextureBank::loadSheets(bool player, bool enemy) {
    releaseSheetBatches();
    // buildPaths gives a profile the same file names for every build, so a texture cached from an
    // earlier one could otherwise stand in for the new picture.
    freshFrameAndTextureCaches();
    auto batchOf = [](const std::string& png) {
        engine::SpriteBatchNode* batch = engine::SpriteBatchNode::createFromFile(png);
        if (batch != nullptr) {
            batch->setAnchorPoint(engine::Point(0.0f, 0.0f));
            batch->setPosition(engine::Point(0.0f, 0.0f));
            // The bank's own reference, which keeps the batch alive after this call while
            // playerSheetBatch_ or enemySheetBatch_ points to it. A picture that fails to load
            // leaves a null member.
            batch->retain();
        }
        return batch;
    };
    if (player) {
        playerSheetBatch_ = batchOf(lastPlayerPng);
    }
    if (enemy) {
        enemySheetBatch_ = batchOf(lastEnemyPng);
    }
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::instance();
    if (player) {
        // The frame list is tied to the same png path the batch node was made from, so sprites
        // using these frames can be drawn by that batch.
        frames->addFramesFromFileWithTexture(lastPlayerPlist, lastPlayerPng);
    }
    if (enemy) {
        frames->addFramesFromFileWithTexture(lastEnemyPlist, lastEnemyPng);
    }
}

// Makes one attempt to write one sheet. A failure leaves `state` alone so that the next call tries
// again; with a limit of 3, two failures return early and the third gives the sheet up and moves
// on. The result tells whether the sheet was written, not whether the step is over.
bool TextureBank::writeSheetStep(int32_t& state, bool player) {
    std::vector<BatchEntry>& entries = player ? playerBatchEntries : enemyBatchEntries;
    const std::string& png = player ? lastPlayerPng : lastEnemyPng;
    const std::string& plist = player ? lastPlayerPlist : lastEnemyPlist;
    engine::logMessage(player ? "----- CREATING PLAYER UNIT BATCH -------" : "----- CREATING ENEMY UNIT BATCH -------");
    if (player) {
        engine::logMessage("NAMES OF ALL THE PLAYER TEXTURES THAT NEED TO BE BATCHED:");
        for (const BatchEntry& entry : entries) {
            engine::logMessage("%s", entry.frameName.c_str());
        }
    }
    // The test for "-" comes first, so no drawing is done when there is nowhere to save; it still
    // counts as a failed attempt.
    const bool written = png != "-" && writeBatchSheet(entries, png, plist);
    if (!written) {
        ++failedAttempts_;
        engine::logMessage("SPRITE SHEET NOT WRITTEN: %s (ATTEMPT %d OF %d)", png.c_str(), failedAttempts_,
                           sheetAttempts);
        if (failedAttempts_ < sheetAttempts) {
            return false;  // the next call tries again
        }
        engine::logMessage("SPRITE SHEET GIVEN UP: %s", png.c_str());
    }
    // Reset on success and on giving up alike, so the enemy sheet starts with its full number of
    // attempts.
    failedAttempts_ = 0;
    (player ? playerSheetWritten : enemySheetWritten) = written;
    // The entries are kept through failed attempts because each new try draws the same sprites.
    // From here on they are not needed, whether or not the sheet was written.
    giveBackEntries(entries);
    state = player ? BatchBuildEnemySheet : BatchBuildLoad;
    engine::logMessage(player ? "PLAYER BATCH COMPLETE" : "ENEMY BATCH COMPLETE");
    return written;
}

// Drops the reference each entry holds and empties the list, so calling it again on the same list
// does nothing.
void TextureBank::giveBackEntries(std::vector<BatchEntry>& entries) {
    for (BatchEntry& entry : entries) {
        if (entry.counted == 1) {
            // Undoes the increment made in addPartSpriteEntries; entries with -1 were never added
            // to the balance.
            --retainBalance;
        }
        engine::releaseReference(entry.sprite);
        entry.sprite = nullptr;
    }
    entries.clear();
}

void TextureBank::addFixedImages() {
    for (const FixedImage& image : fixedImages) {
        engine::Sprite* sprite = engine::Sprite::createFromFile(image.file);
        // A missing picture costs only its own frame; the rest of the sheet is still built.
        if (sprite == nullptr) {
            engine::logMessage("SHEET PICTURE MISSING, LEFT OUT: %s", image.file);
            continue;
        }
        (image.player ? playerBatchEntries : enemyBatchEntries).push_back(entryOf(image.frameName, sprite, -1));
    }
}

void TextureBank::buildPaths(PlayerProfile& profile) {
    // Returning here leaves all four paths at "-", so the sheets of this build are gathered but
    // never written.
    if (!isValidPlayerName(profile.name)) {
        engine::logMessage("NO SHEET PATHS FOR AN INVALID PLAYER NAME");
        return;
    }
    const std::string folder = profile.profileFolder();
    lastPlayerPng = folder + "/BATCH.png";
    lastEnemyPng = folder + "/BATCH_ENEMY.png";
    lastPlayerPlist = folder + "/BATCH.plist";
    lastEnemyPlist = folder + "/BATCH_ENEMY.plist";
}

// Adds the pictures of each listed part under the name the catalogue gives them, which becomes the
// frame name in the sheet. Whatever cannot be used is skipped one picture or one part at a time,
// so a single bad part does not stop the others.
void TextureBank::addPartSpriteEntries(const std::vector<int32_t>& partIds, std::vector<BatchEntry>& list,
                                       PlayerProfile& profile) {
    for (const int32_t partId : partIds) {
        // A profile without a tech tree is treated like an unknown part: each id is logged and
        // skipped.
        const PartSpec* spec = profile.techTree != nullptr ? profile.techTree->findPartSpec(partId) : nullptr;
        if (spec == nullptr) {
            engine::logMessage("PART ID NOT IN THE CATALOGUE, NO SPRITES: %d", partId);
            continue;
        }
        for (const std::string& name : spec->part_sprite) {
            // Names of one or two characters, and empty ones, are passed over without a log line.
            if (name.size() <= 2) {
                continue;
            }
            // Tested before the path is put together, so a name that leads out of the game folder
            // is never opened.
            if (!engine::isNameInsideFolder(name)) {
                engine::logMessage("PART SPRITE NAME OUTSIDE THE GAME FOLDER, LEFT OUT: %s", name.c_str());
                continue;
            }
            engine::Sprite* sprite = engine::Sprite::createFromFile(engine::resolveGamePath("/" + name));
            if (sprite == nullptr) {
                engine::logMessage("PART SPRITE MISSING, LEFT OUT: %s", name.c_str());
                continue;
            }
            // Counted only once the sprite is loaded, and matched by the 1 in the entry. The two
            // must change together, or the balance logged at the end of the build no longer adds
            // up.
            ++retainBalance;
            list.push_back(entryOf(name, sprite, 1));
        }
    }
}

// Gathers the queens of the current system and their children, each strain as one picture plus the
// pictures of its turret parts. Without the service that lists the queens, nothing is added here
// and the enemy sheet holds only the fixed pictures.
void TextureBank::createEnemyUnitData(PlayerProfile& profile) {
    std::vector<QueenStrains> queens;
    if (textureBankServices().currentSystemQueens) {
        queens = textureBankServices().currentSystemQueens();
    }
    engine::logMessage("NUMBER OF OCCUPYING QUEENS: %d", static_cast<int>(queens.size()));
    auto addStrain = [&](EnemyStrain* strain, bool queen) {
        if (strain == nullptr) {
            return;
        }
        // A strain with no record gets an entry with a null sprite; writeBatchSheet logs it and
        // gives it no frame.
        UnitData* record = unitData(strain->textureId);
        enemyBatchEntries.push_back(
            entryOf(strain->textureFileName, record != nullptr ? record->getSprite() : nullptr, -1));
        if (queen) {
            engine::logMessage("QUEEN_TEXTURE_FILE_NAME: %s", strain->textureFileName.c_str());
        }
        if (!strain->turretPlacements.empty()) {
            addPartSpriteEntries(strainPartIds(*strain), enemyBatchEntries, profile);
        }
    };
    for (const QueenStrains& queen : queens) {
        addStrain(queen.queen, true);
        for (EnemyStrain* child : queen.children) {
            addStrain(child, false);
        }
    }
}

// Draws the mother ship first, then works through the other slots twice: one pass collects the
// distinct designs, which are each drawn once, and the last pass hands every slot's design its
// record. Three slots with the same id string thus share one record and one picture but get three
// setDesignUnitData calls.
void TextureBank::createPlayerUnitData(PlayerProfile& profile) {
    TextureBankServices& services = textureBankServices();
    if (!services.describeDesign) {
        engine::logMessage("NO SHIP DESIGN READER: PLAYER SHIPS NOT RENDERED");
        return;
    }
    const auto mother = profile.fleetShips.find(motherShipSlot);
    if (mother != profile.fleetShips.end() && mother->second != nullptr) {
        const ShipHullFacts ship = services.describeDesign(*mother->second);
        createUnitDataForShip(ship);
        // The record is looked up by its fixed key and not taken from the call above, so the
        // mother ship's frame is always named mother_ship_1.png whatever its id string.
        if (UnitData* record = unitData(motherShipKey)) {
            playerBatchEntries.push_back(entryOf("mother_ship_1.png", record->getSprite(), -1));
            addPartSpriteEntries(designPartIds(ship), playerBatchEntries, profile);
        } else {
            engine::logMessage("ERROR! NO SUCH MOTHERSHIP UNITDATA!");
        }
    }

    auto designOfSlot = [&profile](int32_t slot) -> ShipDesign* {
        // Fleet slots and ship keys are numbered differently: the design of slot 2 is stored under
        // destroyerObjectIdBase + 2. The mother ship is the exception and is found by its slot
        // number directly.
        const auto it = profile.fleetShips.find(slot + destroyerObjectIdBase);
        return it == profile.fleetShips.end() ? nullptr : it->second;
    };
    std::map<std::string, std::pair<ShipDesign*, ShipHullFacts>> destroyers;
    for (const auto& [slot, fleetSlot] : profile.fleetSlots) {
        if (slot == motherShipSlot) {
            continue;
        }
        if (ShipDesign* design = designOfSlot(slot)) {
            ShipHullFacts ship = services.describeDesign(*design);
            // Copied out because `ship` is moved into the map below while the id is still needed
            // as the key.
            const std::string idString = ship.idString;
            engine::logMessage("CREATE TEXTURE FOR SHIP ID_STRING: %s", idString.c_str());
            destroyers[idString] = {design, std::move(ship)};
        }
    }
    engine::logMessage("FRIGATE UNIT DATA CREATION STARTED");
    std::map<std::string, UnitData*> recordsById;
    // The map is ordered by id string, so the pictures are appended in that order and not in slot
    // order.
    for (const auto& [idString, design] : destroyers) {
        UnitData* record = createUnitDataForShip(design.second);
        recordsById[idString] = record;
        engine::logMessage("UNIT DATA INSERTED TO MAP WITH KEY: %s", idString.c_str());
        playerBatchEntries.push_back(entryOf(idString + ".png", record->getSprite(), -1));
        addPartSpriteEntries(designPartIds(design.second), playerBatchEntries, profile);
        engine::logMessage("ADDING SPRITE TO BATCH: %s", (idString + ".png").c_str());
    }
    engine::logMessage("SET UNIT DATA FOR EACH SHIP DATA");
    for (const auto& [slot, fleetSlot] : profile.fleetSlots) {
        if (slot == motherShipSlot) {
            continue;
        }
        ShipDesign* design = designOfSlot(slot);
        if (design == nullptr) {
            engine::logMessage("SHIP DATA IS NULL FOR KEY: %d", slot);
            engine::logMessage("UNIT DATA IS NULL");
            continue;
        }
        // The id is asked for again and has to match the one from the first pass; a design whose
        // id string differs finds no record and is left as it was.
        const std::string idString = services.describeDesign(*design).idString;
        engine::logMessage("GETTIN UNIT DATA FOR: %s", idString.c_str());
        const auto found = recordsById.find(idString);
        if (found == recordsById.end()) {
            engine::logMessage("UNIT DATA IS NULL");
            continue;
        }
        // This service is optional. Without it the pictures still go into the sheet, but the
        // designs are not told about their records.
        if (services.setDesignUnitData) {
            services.setDesignUnitData(*design, found->second);
        }
        engine::logMessage("SETTING UNIT DATA FOR SHIP AT SLOT: %d  ID_STRING: %s", slot, idString.c_str());
    }
}

}  // namespace game
