/*
 * Owns the unit records and fills them with rendered hulls. `records_` holds ownership, while
 * `unitDataMap_` maps texture keys to plain pointers into it, so a record that is destroyed must
 * also vanish from the map. Bullets and missiles are made by init from the shape file, the
 * player's ships one at a time, and the strains of the current system step by step through
 * createNextQueenUnitData. Strain records go through the picture store first and are drawn only
 * when it has no match; the result reaches the record through storeRender.
 */
#include "game/graphics/TextureBank.h"

#include <json/value.h>

#include <algorithm>
#include <optional>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "game/battle/EnemyStrain.h"
#include "game/graphics/ShapeRendering.h"
#include "game/graphics/StrainPictures.h"
#include "game/graphics/TextureBankServices.h"
#include "game/graphics/UnitData.h"
#include "game/graphics/UnitShape.h"
#include "game/gui/PolygonHelpers.h"
#include "game/shell/ColorScheme.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"
#include "game/shell/JsonIo.h"
#include "game/shell/UnitType.h"

namespace game {

namespace {

// What the renderer reads of a strain, in texture coordinates.
StrainHull strainHull(const EnemyStrain& strain, const std::vector<QueenStrains>& queens) {
    StrainHull hull;
    hull.unitType = strain.unitType;
    // Only the first reactor position is passed on, and the flag tells a missing reactor from one
    // at (0, 0).
    hull.hasReactor = !strain.reactorPositions.empty();
    if (hull.hasReactor) {
        hull.layout.reactor = strain.reactorPositions.front();
    }
    // A queen's own strain lists her children only when generated in this
    // run; the galaxy queen's list always holds them.
    std::vector<EnemyStrain*> children = strain.childStrains;
    for (const QueenStrains& queen : queens) {
        // The strain is matched by address, so `strain` has to be the very object the system's
        // list points to. A list of its own takes precedence.
        if (queen.queen == &strain && children.empty()) {
            children = queen.children;
        }
    }
    for (const EnemyStrain* child : children) {
        // Classes and doors are filled in step: the same index in both belongs to the same child.
        hull.layout.childClasses.push_back(child->enemyClass);
        hull.layout.childDoors.push_back(child->spawnPoint);
    }
    for (const StrainPart& turret : strain.turretPlacements) {
        hull.layout.turrets.emplace_back(turret.x, turret.y);
    }
    return hull;
}

// Takes over the reference that came with the sprite. With a null sprite the record loses its old
// picture but keeps its old anchor and flip flag.
void storeRender(UnitData& record, ShapeTexture texture) {
    record.setSprite(texture.sprite);
    record.setSecondSprite(nullptr);
    if (texture.sprite != nullptr) {
        record.anchor = texture.anchor;
        record.flippedY = texture.flipped;
        texture.sprite->release();  // the record holds its own reference now
    }
}

// Draws the strain's picture into the record, or takes it from the kept
// pictures (true then).
bool renderStrainRecord(UnitData& record, EnemyStrain& strain) {
    std::vector<QueenStrains> queens;
    if (textureBankServices().currentSystemQueens) {
        queens = textureBankServices().currentSystemQueens();
    }
    const StrainHull hull = strainHull(strain, queens);
    ShapeTextureRequest request;
    request.outline = record.outline;
    request.triangles = &record.triangles;
    request.color = record.color;
    request.unitType = record.unitType;
    // Points to the local `hull`, so the request must not outlive this function.
    request.strain = &hull;
    request.centre = record.centroid;
    request.size = record.extent;
    // In low-memory mode a queen is a shipped symbol: nothing to keep.
    const bool keeps = strainPicturesKept && !GameSettings::instance().lowVramMode;
    const std::string key = keeps ? StrainPictures::keyOf(request, hull) : std::string();
    std::optional<ShapeTexture> kept = keeps ? StrainPictures::instance().take(key, record.centroid) : std::nullopt;
    if (kept) {
        engine::logMessage("STRAIN PICTURE OF THE LAST BATTLE USED AGAIN: TEXTURE ID %d", strain.textureId);
    }
    // A reused picture skips the renderer altogether, and with it the shift of the record's
    // triangles.
    ShapeTexture texture = kept ? std::move(*kept) : renderShapeToTexture(request);
    if (keeps && !kept) {
        // A failed drawing may come here with a null sprite; keep ignores it, so the next build
        // tries again.
        StrainPictures::instance().keep(key, texture);
    }
    // Runs for reused pictures too: the strain may be a new object that has no lines yet, and the
    // store returns them with the texture.
    if (texture.queenLines) {
        // The queen keeps her lines; each turret left of the reactor (and its
        // mirror partner) gets the points of its own.
        strain.powerLines = texture.queenLines->lines;
        // Stops at the shorter of the two lists. A turret with an empty entry keeps the line it
        // already has.
        for (std::size_t i = 0; i < strain.turretPlacements.size() && i < texture.queenLines->turretLines.size(); ++i) {
            if (!texture.queenLines->turretLines[i].empty()) {
                strain.turretPlacements[i].powerLine = texture.queenLines->turretLines[i];
            }
        }
    }
    storeRender(record, texture);
    // Moving the content out above leaves the optional itself engaged, so this still tells whether
    // the picture was reused.
    return kept.has_value();
}

// A strain's record, rendered; `taken` tells whether the picture was kept.
UnitData* strainRecord(EnemyStrain& strain, bool& taken) {
    // The caller decides on the key: the record is not entered in `unitDataMap_` here.
    UnitData* record = UnitData::createFromOutline(strain.outline);
    record->unitType = strain.unitType;
    record->glow = true;
    record->color = strain.color;
    record->lineWidth = strain.lineWidth;
    record->gradientWidth = 2;
    record->glowType = 1;
    if (record->unitType == UNIT_ENEMY_QUEEN) {
        engine::logMessage("QUEEN SHAPE IN createUnitDataForEnemyShip");
        for (const engine::Point& p : record->outline) {
            engine::logMessage("P X:%f  Y:%f", static_cast<double>(p.x), static_cast<double>(p.y));
        }
    }
    taken = renderStrainRecord(*record, strain);
    return record;
}

}  // namespace

// When on, createNextQueenUnitData returns after each hull it had to draw, so a caller can do
// other work between the steps; when off, a single call does them all.
bool strainsDrawnOnePerStep = true;

TextureBank& TextureBank::instance() {
    static TextureBank bank;
    return bank;
}

// The map goes first, as its pointers do not own anything. The records are then swapped out, so
// `records_` is already empty while they are being destroyed.
TextureBank::~TextureBank() {
    releaseSheetBatches();
    // Every record still listed goes, each detached before it is destroyed.
    unitDataMap_.clear();
    std::vector<std::unique_ptr<UnitData>> records;
    records.swap(records_);
    records.clear();
}

// The returned pointer stays valid when the vector grows, because only the owning pointers move
// and not the records.
UnitData* TextureBank::adopt(std::unique_ptr<UnitData> record) {
    records_.push_back(std::move(record));
    return records_.back().get();
}

// A record that the bank does not hold is ignored. The record leaves the list before it is
// destroyed, and map entries for it become null instead of being erased, which unitData reports
// just like a missing key.
void TextureBank::destroyRecord(UnitData* record) {
    const auto it = std::find_if(records_.begin(), records_.end(),
                                 [record](const std::unique_ptr<UnitData>& held) { return held.get() == record; });
    if (it == records_.end()) {
        return;
    }
    std::unique_ptr<UnitData> detached = std::move(*it);
    records_.erase(it);
    for (auto& [key, entry] : unitDataMap_) {
        if (entry == record) {
            entry = nullptr;
        }
    }
    detached.reset();
}

// Afterwards each record pointer obtained from the bank earlier is dangling, so holders have to
// fetch or create theirs anew.
void TextureBank::clearUnitData() {
    engine::logMessage("CLEARING OLD UNIT DATA TEXTURES");
    engine::logMessage("UNIT_DATA COUNT: %d", static_cast<int>(records_.size()));
    // Detach the whole list first: no record is destroyed while it is walked.
    std::vector<std::unique_ptr<UnitData>> detached;
    detached.swap(records_);
    unitDataMap_.clear();
    for (std::size_t i = 0; i < detached.size(); ++i) {
        std::unique_ptr<UnitData>& record = detached[i];
        if (record == nullptr) {
            engine::logMessage("ERROR! UNIT DATA IS NULL AND TRYING TO DELETE IT! DATA_ID: %d", static_cast<int>(i));
            continue;
        }
        // Both sprites are dropped before the record itself goes.
        record->setSecondSprite(nullptr);
        record->setSprite(nullptr);
        engine::logMessage("%d. DELETING UNIT DATA: %d", static_cast<int>(i), record->id);
        record.reset();
    }
}

UnitData* TextureBank::unitData(int32_t key) const {
    const auto it = unitDataMap_.find(key);
    return it == unitDataMap_.end() ? nullptr : it->second;
}

void TextureBank::init() {
    engine::logMessage("INIT TEXTURE BANK");
    Json::Value root;
    // Found on the search path: the game folder in the game.
    if (!readJsonFile(engine::FileUtils::instance()->fullPathForFilename(unitShapesFile), root)) {
        engine::logMessage("ERROR IN PARSING SHAPE JSON");
        // An empty root lets the loop below carry on; the missile can still be made, since its
        // outline does not come from the file.
        root = Json::Value();
    }
    const int32_t kinds[] = {UNIT_ENEMY_BULLET, UNIT_FRIENDLY_BULLET, UNIT_MISSILE_FRIENDLY};
    UnitData* made[3] = {};
    for (int i = 0; i < 3; ++i) {
        made[i] = createUnitDataFromShape(kinds[i], root);
    }
    for (UnitData* record : made) {
        // A kind without a usable outline is skipped and the others are still rendered.
        if (record == nullptr) {
            engine::logMessage("ERROR IN BULLET/MISSILE UNIT DATA");
            continue;
        }
        renderUnitData(*record, nullptr, nullptr);
    }
}

UnitData* TextureBank::createUnitDataFromShape(int32_t unitType, const Json::Value& root) {
    const auto name = GameState::instance().unitTypeNames.find(unitType);
    const UnitShape shape =
        readUnitShape(root, name != GameState::instance().unitTypeNames.end() ? name->second : std::string());
    std::vector<engine::Point> outline = shape.points;
    if (unitType == UNIT_MISSILE_FRIENDLY) {
        engine::logMessage("NEW MISSILE SHAPE POINTS!");
        // Replaces whatever outline the file gives with a rectangle 20 wide and 80 high, from
        // (-50, -50) to (-30, 30). Colour, glow and line widths still come from the file.
        outline = {engine::Point(-50.0f, -50.0f), engine::Point(-50.0f, 30.0f), engine::Point(-30.0f, 30.0f),
                   engine::Point(-30.0f, -50.0f)};
    }
    // Fewer than three points enclose no area. The key is entered with null, so a lookup finds
    // nothing.
    if (outline.size() < 3) {
        unitDataMap_[unitType] = nullptr;
        return nullptr;
    }
    // A symmetric shape is stored as one half and completed here. The missile is left out because
    // its rectangle is already whole.
    if (shape.symmetric && unitType != UNIT_MISSILE_FRIENDLY) {
        outline = mirrorAndFlip(outline, -1.0f);
    }
    UnitData* record = UnitData::createFromOutline(outline);
    record->unitType = unitType;
    record->glow = shape.glow;
    record->color = shape.color;
    record->lineWidth = shape.lineWidth;
    record->gradientWidth = shape.gradientWidth;
    record->glowType = shape.glowType;
    unitDataMap_[unitType] = record;
    return record;
}

// A frigate is stored under its own texture key; any other ship goes under `motherShipKey` and so
// replaces the one stored there before.
UnitData* TextureBank::createUnitDataForShip(const ShipHullFacts& ship) {
    UnitData* record = UnitData::createFromOutline(ship.outline);
    record->unitType = ship.unitType;
    record->glow = true;
    record->color = playerColorScheme().colors[1];
    record->lineWidth = 10;
    record->gradientWidth = 5;
    record->glowType = 1;
    renderUnitData(*record, &ship.drawing, nullptr);
    const int32_t key = ship.unitType == UNIT_FRIGATE_SHIP ? ship.textureKey : motherShipKey;
    // The old record is destroyed only after the new one is rendered. destroyRecord sets the map
    // entry to null, and the assignment below fills it again.
    if (UnitData* old = unitData(key)) {
        destroyRecord(old);
        engine::logMessage("OLD UNIT DATA ERASED FOR TEXTURE_ID: %d", key);
    }
    unitDataMap_[key] = record;
    return record;
}

// Does the whole build in one call by repeating the step until it reports the end.
void TextureBank::createQueenUnitData() {
    while (!createNextQueenUnitData()) {
    }
}

// One step of the build; true means finished. `strainsDrawn_` carries the position from call to
// call. A queen with two children and nothing kept takes three calls, returning false, false and
// true; with all three pictures kept, one call is enough.
bool TextureBank::createNextQueenUnitData() {
    const auto& queens = textureBankServices().currentSystemQueens;
    if (!queens) {
        engine::logMessage("NO STAR SYSTEM QUEENS TO RENDER");
        return true;
    }
    StrainPictures& kept = StrainPictures::instance();
    // The counter is zero only at the start of a build, so the kept pictures are moved to waiting
    // once and not at each step.
    if (strainsDrawn_ == 0) {
        if (strainPicturesKept) {
            kept.startBuild();
        } else {
            kept.clear();
        }
    }
    // Queen, her children, the next queen...
    std::vector<EnemyStrain*> strains;
    // The list is built anew at each step and indexed by the counter, so the queens and their
    // children must keep their order until the build is done.
    for (const QueenStrains& queen : queens()) {
        strains.push_back(queen.queen);
        strains.insert(strains.end(), queen.children.begin(), queen.children.end());
    }
    while (strainsDrawn_ < strains.size()) {
        // Counted before the null test, so an empty entry is passed over and not met again.
        EnemyStrain* strain = strains[strainsDrawn_++];
        if (strain == nullptr) {
            continue;
        }
        bool taken = false;
        unitDataMap_[strain->textureId] = strainRecord(*strain, taken);
        // Reused pictures cost little and do not end the step. After the last strain the loop runs
        // out instead, so the build ends in the same call.
        if (!taken && strainsDrawnOnePerStep && strainsDrawn_ < strains.size()) {
            return false;
        }
    }
    // Back to zero for the next build; only now may the pictures that no strain took be dropped.
    strainsDrawn_ = 0;
    kept.finishBuild();
    return true;
}

void TextureBank::detachFromGameLayer() { engine::logMessage("DETACH TEXTURE FROM GAME LAYER"); }

void TextureBank::releaseSheetBatches() {
    // The pointers are cleared afterwards so that a second call does not release the same batches
    // again.
    engine::releaseReference(playerSheetBatch_);
    engine::releaseReference(enemySheetBatch_);
    playerSheetBatch_ = nullptr;
    enemySheetBatch_ = nullptr;
}

// A strain takes precedence: with one given, `design` is not looked at and the picture store is
// used.
void renderUnitData(UnitData& record, const ShipDrawing* design, EnemyStrain* strain) {
    if (strain != nullptr) {
        renderStrainRecord(record, *strain);
        return;
    }
    ShapeTextureRequest request;
    request.outline = record.outline;
    request.triangles = &record.triangles;
    request.color = record.color;
    request.unitType = record.unitType;
    request.design = design;
    request.centre = record.centroid;
    request.size = record.extent;
    storeRender(record, renderShapeToTexture(request));
}

// Works outside a step-by-step build as well: it can reuse a stored picture, and one it draws is
// stored for later. The caller gets the record without a key in the bank's map.
UnitData* createUnitDataForEnemyShip(EnemyStrain& strain) {
    bool taken = false;
    return strainRecord(strain, taken);
}

}  // namespace game
