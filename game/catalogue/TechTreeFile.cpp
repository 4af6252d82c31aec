// TechTree: reading and writing TECH_TREE.json.

#include <json/value.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/platform/GamePath.h"
#include "engine/platform/SafeFile.h"
#include "game/catalogue/GeneratedPart.h"
#include "game/catalogue/PartIconFiles.h"
#include "game/catalogue/PartScores.h"
#include "game/catalogue/PartSize.h"
#include "game/catalogue/TechTree.h"
#include "game/shell/DamagedFile.h"
#include "game/shell/FileValueRanges.h"
#include "game/shell/GameState.h"
#include "game/shell/JsonIo.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::logMessage;

namespace {

// A function-local static is built on first use, so the clock can be set or read whatever the
// order in which other globals are initialised. While it holds no function, secondsNow uses the
// system clock.
std::function<int64_t()>& clockStorage() {
    static std::function<int64_t()> clock;
    return clock;
}

// Whole seconds since 1970, rounded to nearest.
int64_t secondsNow() {
    if (clockStorage()) {
        return clockStorage()();
    }
    // Time is counted in steps of 100 nanoseconds, 10000000 to the second.
    const auto ticks =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count() /
        100;
    // Adding half a second before the whole-number division rounds to nearest: 1.4 s is 14000000
    // ticks, plus 5000000 gives 19000000, so 1; 1.5 s gives 20000000, so 2.
    return (ticks + 5000000) / 10000000;
}

// The key only names the entry in the document. loadPartSpecs takes the number from the entry's
// "part_num", so writePartSpec has to store the same number in both places.
std::string partKey(int32_t partNumber) {
    return "SHIP_PART_" + std::to_string(partNumber);
}

// A score rounded up to two decimals (12.341 -> 12.35). A score that is a
// whole hundredth stays as it is (12.34, 2.4): the float's own error, a few
// units in its last place, does not round it up.
float roundedUp(float score) {
    // Widening to double keeps the float's error visible, and the allowance takes it off before
    // rounding up. 2.4f is about 2.4000001, which gives 240.00001 hundredths; less 0.00005 this is
    // just under 240, so it rounds up to 240 and stays 2.4. For 12.341 the 1234.1 hundredths lose
    // only 0.00025 and still become 1235.
    const double hundredths = static_cast<double>(score) * 100.0;
    const double floatError = std::fabs(hundredths) * 2e-7;
    return static_cast<float>(std::ceil(hundredths - floatError) / 100.0);
}

// An element of the outline array, held to the unit coordinates (counted in
// `held`); 0 (logged) when it is not a number.
float shapeValue(const Json::Value& shape, Json::ArrayIndex index, int& held) {
    const Json::Value& value = shape[index];
    if (value.isNumeric()) {
        const double v = value.asDouble();
        if (v >= -maxUnitCoordinate && v <= maxUnitCoordinate) {
            return static_cast<float>(v);
        }
        // A value outside the range is moved to the nearer end and only counted here, so that
        // readPartSpec can log one line for the whole outline.
        ++held;
        return v < 0.0 ? -maxUnitCoordinate : maxUnitCoordinate;
    }
    logMessage("JSON VALUE \"shape[%u]\" IS NOT A NUMBER; USING DEFAULT", index);
    return 0.0f;
}

// Prices, in metal or research points.
constexpr int maxPrice = 10000000;

// A statistic of the part: not negative, and within what a battle can use.
float statistic(const Json::Value& object, const char* key) {
    return jsonFloatWithin(object, key, 0.0f, maxUnitStatistic);
}

// Scores may be negative, unlike the statistics above, so their range is the same on both sides of
// zero.
float score(const Json::Value& object, const char* key) {
    return jsonFloatWithin(object, key, -maxUnitStatistic, maxUnitStatistic);
}

// A real member that is not a finite number becomes 0, so the file never
// holds one.
void replaceNonFiniteReals(Json::Value& object, int32_t partNumber) {
    // getMemberNames returns a separate list of names, so assigning to members inside the loop
    // does not disturb the iteration.
    for (const std::string& name : object.getMemberNames()) {
        Json::Value& value = object[name];
        if (value.isDouble() && !std::isfinite(value.asDouble())) {
            logMessage("PART %d: %s IS NOT A NUMBER, WRITTEN AS 0", partNumber, name.c_str());
            value = 0.0;
        }
    }
}

// Part numbers run from 0 up to this (which no part takes).
constexpr int32_t lastPartNumber = std::numeric_limits<int32_t>::max();

// The number of a stored part entry, or -1 when it has no usable "part_num".
int32_t storedPartNumber(const Json::Value& entry) {
    // The largest int32_t is refused as a number, so that loadPartSpecs can add 1 to the highest
    // stored number without overflow.
    const int number = jsonInt(entry, "part_num", -1);
    return number >= 0 && number < lastPartNumber ? number : -1;
}

}  // namespace

void TechTree::setClock(std::function<int64_t()> clock) {
    clockStorage() = std::move(clock);
}

std::string TechTree::filePath() const {
    // The empty string is the signal that load, save and resumeGeneration test before they touch
    // the disk.
    if (!profile_.hasStorage()) {
        return std::string();
    }
    return engine::formatGamePath("%s\\PLAYERS\\%s\\TECH_TREE.json", GameState::instance().searchPath.c_str(),
                                  profile_.name.c_str());
}

PartSpec* TechTree::readPartSpec(const Json::Value& object) {
    // The record is owned by the list before its fields are filled. Each one is a separate
    // allocation, so the returned pointer stays valid while the list grows and until clear() runs.
    parts_.push_back(std::make_unique<PartSpec>());
    PartSpec& part = *parts_.back();

    part.unit_type = jsonInt(object, "unit_type");
    part.part_num = jsonInt(object, "part_num");
    part.unlock_state = jsonInt(object, "unlock_state");
    part.barrel_count = jsonIntWithin(object, "barrel_count", 0, maxBarrelCount);
    part.part_price = jsonIntWithin(object, "part_price", -1, maxPrice);
    part.unlock_price = jsonIntWithin(object, "unlock_price", -1, maxPrice);
    // The mask keeps the low eight bits, so an out-of-range colour wraps instead of being held to
    // the limit: 300 becomes 44 and -1 becomes 255.
    part.projectileColor.r = static_cast<uint8_t>(jsonInt(object, "projectile_color_r") & 0xff);
    part.projectileColor.g = static_cast<uint8_t>(jsonInt(object, "projectile_color_g") & 0xff);
    part.projectileColor.b = static_cast<uint8_t>(jsonInt(object, "projectile_color_b") & 0xff);
    part.enable_mirroring = jsonInt(object, "enable_mirroring") != 0;
    // The value is cut to its low 32 bits by way of the unsigned type; seconds up to 2147483647
    // come through unchanged.
    part.time_created = static_cast<int32_t>(static_cast<uint32_t>(jsonInt64(object, "time_created")));

    for (int layer = 0; layer < partSpriteLayerCount; ++layer) {
        const std::string key = "part_sprite_" + std::to_string(layer);
        std::string name = jsonString(object, key.c_str());
        // Pictures are named relative to the game folder; a name that would
        // lead out of it (absolute, or through "..") is refused.
        if (!name.empty() && !engine::isNameInsideFolder(name)) {
            logMessage("PART PICTURE NAME REFUSED, NOT INSIDE THE GAME FOLDER: %s", name.c_str());
            // Only this name is emptied. The layer keeps its place, so the other pictures stay at
            // their own index.
            name.clear();
        }
        part.part_sprite[static_cast<std::size_t>(layer)] = std::move(name);
    }
    part.description = jsonString(object, "description");
    part.part_name = jsonString(object, "part_name");

    const std::string sizeName = jsonString(object, "part_size");
    logMessage("PART_SIZE_AS_STRING: %s", sizeName.c_str());
    const int32_t size = partSizeFromName(sizeName);
    // A negative code means the size name is not known. The part is kept as one square, and the
    // log names it by its first picture, which is why the pictures are read before the size.
    if (size < 0) {
        logMessage("PART SIZE ENUM ERROR! part_size_enum: %d %d %d %s", size, part.unit_type, part.part_num,
                   part.part_sprite[0].c_str());
        logMessage("PART_SPRITE_0: %s", part.part_sprite[0].c_str());
        part.part_size = PART_SIZE_ONE_SQUARE;
    } else {
        part.part_size = size;
    }

    part.barrelAttachPoint.x = jsonFloatWithin(object, "barrel_attach_p_x", -maxUnitCoordinate, maxUnitCoordinate);
    part.barrelAttachPoint.y = jsonFloatWithin(object, "barrel_attach_p_y", -maxUnitCoordinate, maxUnitCoordinate);
    part.fov = jsonFloatWithin(object, "fov", 0.0f, maxFieldOfView);
    logMessage("PART LOADED FOV: %f", static_cast<double>(part.fov));
    part.power_production = statistic(object, "power_production");
    part.power_draw = statistic(object, "power_draw");
    part.range = jsonFloatWithin(object, "range", 0.0f, maxUnitRange);
    part.shot_interval = statistic(object, "shot_interval");
    part.fire_rate = statistic(object, "fire_rate");
    part.engine_thrust = statistic(object, "engine_thrust");
    part.beam_duration = statistic(object, "beam_duration");
    part.turret_scaled = statistic(object, "turret_scaled");
    part.part_score = score(object, "part_score");
    part.score_cap = score(object, "score_cap");
    part.score_min = score(object, "score_min");
    part.projectile_damage = statistic(object, "projectile_damage");
    part.projectile_speed = statistic(object, "projectile_speed");
    part.shield_recharge_rate = statistic(object, "shield_recharge_rate");
    part.shield_max_value = statistic(object, "shield_max_value");
    part.absorber_strenght = statistic(object, "absorber_strenght");
    part.mass = statistic(object, "mass");
    // Derived from the three scores just read, so it has to follow them.
    part.normalisedScore = normalisedScore(part.part_score, part.score_min, part.score_cap);
    // An absorber neither makes nor draws power, whatever its entry says. This has to come after
    // both values were read, or they would overwrite the zeros.
    if (part.unit_type == UNIT_SHIP_PART_DAMAGE_ABSORBER) {
        part.power_production = 0.0f;
        part.power_draw = 0.0f;
    }

    part.player_controlled = jsonBool(object, "player_controlled");
    // Both ship classes may use a part unless "for_mother" is set, which takes the destroyer out
    // and leaves the mothership.
    part.usableByShipClass[shipClassMothership] = true;
    part.usableByShipClass[shipClassDestroyer] = true;
    if (jsonBool(object, "for_mother")) {
        part.usableByShipClass[shipClassDestroyer] = false;
    }

    const Json::Value& shape = jsonArray(object, "shape");
    int held = 0;
    // The outline is a flat list of x and y in turn. A last x without a partner gets y 0: the
    // values 1, 2, 3 give the points (1, 2) and (3, 0).
    for (Json::ArrayIndex i = 0; i < shape.size(); i += 2) {
        const float x = shapeValue(shape, i, held);
        const float y = i + 1 < shape.size() ? shapeValue(shape, i + 1, held) : 0.0f;
        part.shape.emplace_back(x, y);
    }
    if (held > 0) {
        logMessage("PART %d: %d SHAPE VALUES OUTSIDE %g TO %g: HELD TO THE RANGE", part.part_num, held,
                   -static_cast<double>(maxUnitCoordinate), static_cast<double>(maxUnitCoordinate));
    }
    return &part;
}

int32_t TechTree::writePartSpec(const PartWriteRequest& request, const Json::Value& partObject,
                                const GeneratedPart& part) {
    // The next number the document does not hold yet.
    const Json::Value& stored = jsonObject(*document_, "tech_tree");
    // The counter alone is not enough: an entry without a usable "part_num" is skipped by
    // loadPartSpecs and does not raise the counter, yet its key is still in the document. With the
    // counter at 5 and the keys for 5 and 6 present, the new part becomes 7 and the old entries
    // are not overwritten.
    while (partIdCount_ < lastPartNumber && stored.isMember(partKey(partIdCount_))) {
        logMessage("PART NUMBER %d IS TAKEN: THE NEXT IS USED", partIdCount_);
        ++partIdCount_;
    }
    // The document is still untouched here. Callers recognise the failure by the negative number.
    if (partIdCount_ >= lastPartNumber) {
        logMessage("THE CATALOGUE HAS NO PART NUMBER LEFT: PART NOT WRITTEN");
        return -1;
    }
    const int32_t partNumber = partIdCount_;

    // The builder's own members come first and the common keys are set over them, so the request
    // wins where both name the same key. Anything but an object counts as an empty one.
    Json::Value object = partObject.isObject() ? partObject : Json::Value(Json::objectValue);
    object["part_num"] = partNumber;
    object["unit_type"] = request.unitType;
    // A size the table does not know falls back to one square, except for engines: they keep
    // whatever "part_size" the builder's object holds, or none.
    if (std::optional<PartSize> size = partSizeForPixels(request.unitType, request.sizePixels)) {
        object["part_size"] = std::string(partSizeName(*size));
    } else if (request.unitType != UNIT_SHIP_PART_ENGINE) {
        logMessage("PART HAS NO SIZE GIVEN SO DEFAULT IS ONE SQUARE");
        object["part_size"] = std::string(partSizeName(PART_SIZE_ONE_SQUARE));
    }
    object["mass"] = static_cast<double>(request.mass);
    object["power_draw"] = static_cast<double>(request.powerDraw);
    object["power_production"] = static_cast<double>(request.powerProduction);
    object["enable_mirroring"] = true;
    object["part_price"] = request.partPrice;
    object["unlock_price"] = request.unlockPrice;
    object["part_name"] = request.partName;
    object["description"] = request.description;
    object["player_controlled"] = request.playerControlled;
    object["for_mother"] = request.forMother;
    object["unlock_state"] = request.unlockState;
    object["time_created"] = static_cast<Json::Int64>(secondsNow());
    // The three scores are rounded up here, so the stored value can be slightly above the
    // generated one, and the record read back below carries the rounded value.
    object["part_score"] = static_cast<double>(roundedUp(part.score));
    object["score_cap"] = static_cast<double>(roundedUp(part.scoreCap));
    object["score_min"] = static_cast<double>(roundedUp(part.scoreMin));
    object["fov"] = static_cast<double>(request.fov);
    object["range"] = static_cast<double>(request.range);
    for (int layer = 0; layer < partSpriteLayerCount; ++layer) {
        object["part_sprite_" + std::to_string(layer)] = request.layers[static_cast<std::size_t>(layer)];
    }
    object["barrel_attach_p_x"] = static_cast<double>(part.barrelAttachPoint.x);
    object["barrel_attach_p_y"] = static_cast<double>(part.barrelAttachPoint.y);
    // Points are flattened into the x, y order that readPartSpec expects: (1, 2) and (3, 4) become
    // 1, 2, 3, 4. Without an outline, a "shape" already in the builder's object stays.
    if (!part.shape.empty()) {
        Json::Value shape(Json::arrayValue);
        for (const engine::Point& point : part.shape) {
            shape.append(static_cast<double>(point.x));
            shape.append(static_cast<double>(point.y));
        }
        object["shape"] = shape;
    }
    // Has to follow the last member set, since it checks only what the object holds at this
    // moment.
    replaceNonFiniteReals(object, partNumber);

    const std::string key = partKey(partNumber);
    (*document_)["tech_tree"][key] = object;
    // The number is used up only once the part is in the document.
    ++partIdCount_;

    PartIconOrder icons;
    icons.sizePixels = request.sizePixels;
    icons.unitType = request.unitType;
    icons.profile = &profile_;
    icons.part = &part;
    icons.key = key;
    icons.layers = request.layers;
    renderPartIconFiles(icons);

    // The record is made from the stored entry and not from the request, so it passes the same
    // limits and roundings as after a reload from disk. The part therefore behaves alike in this
    // session and the next.
    insertPart(readPartSpec((*document_)["tech_tree"][key]), partNumber);
    return partNumber;
}

// All refusals come before the counter is put into the document and before the file is touched, so
// a refused save leaves both as they were.
bool TechTree::save() {
    const std::string path = filePath();
    if (path.empty()) {
        logMessage("TECH TREE NOT SAVED: THE PLAYER NAME OR FOLDER IS NOT USABLE");
        return false;
    }
    if (damagedFileUnkept_) {
        logMessage("TECH TREE NOT SAVED: THE DAMAGED FILE COULD NOT BE KEPT: %s", path.c_str());
        return false;
    }
    const Json::Value& stored = jsonObject(*document_, "tech_tree");
    // After a damaged file was found, a tree with no parts is most likely the result of that
    // failure and must not take the file's place. Once the tree holds at least one part, saving is
    // allowed again.
    if (fileDamaged_ && stored.empty()) {
        logMessage("TECH TREE NOT SAVED: AN EMPTY CATALOGUE WOULD REPLACE THE DAMAGED FILE: %s", path.c_str());
        return false;
    }
    (*document_)["part_id_count"] = partIdCount_;
    const std::string text = writeJsonString(*document_);
    logMessage("SAVING TECH TREE TO: %s", path.c_str());
    if (!engine::writeFileAtomically(path, text)) {
        logMessage("ERROR IN SAVING TECH TREE: %s", path.c_str());
        return false;
    }
    // The file on disk is now the one just written, so the earlier damage no longer restricts
    // saving.
    fileDamaged_ = false;
    return true;
}

std::string TechTree::readFileText(const std::string& text, Json::Value& parsed) {
    std::string problem;
    // An empty result means success to the callers, so a parser that fails without a message still
    // has to yield some text.
    if (!parseJson(text, parsed, &problem)) {
        // The parser's messages say what is wrong.
        return problem.empty() ? std::string("NOT JSON") : problem;
    }
    if (!parsed.isObject()) {
        return "THE FILE IS NOT A JSON OBJECT";
    }
    // isMember comes first because indexing a non-const value would add the missing member. A
    // missing or null "tech_tree" is accepted and gives a catalogue without parts.
    if (parsed.isMember("tech_tree") && !parsed["tech_tree"].isObject() && !parsed["tech_tree"].isNull()) {
        return "\"tech_tree\" IS NOT AN OBJECT";
    }
    return {};
}

bool TechTree::isSoundFile(const std::string& text) {
    Json::Value parsed;
    return readFileText(text, parsed).empty();
}

bool TechTree::load() {
    const std::string path = filePath();
    if (path.empty()) {
        logMessage("TECH TREE NOT LOADED: THE PLAYER NAME IS NOT VALID");
        return false;
    }
    bool exists = false;
    const std::string text = readWholeFile(path, exists);
    logMessage("INIT PART SPECS FROM: %s", path.c_str());
    // A missing file is not a damaged one: the damage flags are left alone, so a new player's
    // first save is not refused on its account.
    if (!exists) {
        logMessage("ERROR IN PARSING PARTS SPEC JSON\nNO FILE: %s", path.c_str());
        return false;
    }

    // Parsing goes into a local value, so a refused file leaves the document and the records
    // untouched.
    Json::Value parsed;
    const std::string problem = readFileText(text, parsed);
    if (!problem.empty()) {
        logMessage("ERROR IN PARSING PARTS SPEC JSON\n%s", problem.c_str());
        fileDamaged_ = true;
        // The copy is made as soon as the damage is found, before a later save could replace the
        // file. If it fails, save() refuses until a load succeeds.
        damagedFileUnkept_ = !keepDamagedCopy(path, "TECH TREE FILE");
        return false;
    }

    logMessage("VALID PARTS SPECS JSON");
    *document_ = std::move(parsed);
    fileDamaged_ = false;
    damagedFileUnkept_ = false;
    // Reads *document_, so the new document has to be in place first. It frees the old records,
    // and pointers to them must not be used afterwards.
    loadPartSpecs();
    return true;
}

void TechTree::loadPartSpecs() {
    clear();
    int32_t highest = -1;
    const Json::Value& stored = jsonObject(*document_, "tech_tree");
    for (auto entry = stored.begin(); entry != stored.end(); ++entry) {
        const std::string key = entry.name();
        if (entry->isNull()) {
            continue;
        }
        // Entries that are not objects and entries without a usable number both end up as -1 and
        // are skipped. They stay in the document, so the next save writes them back.
        const int32_t partNumber = entry->isObject() ? storedPartNumber(*entry) : -1;
        if (partNumber < 0) {
            logMessage("TECH TREE ENTRY %s HAS NO PART NUMBER: SKIPPED", key.c_str());
            continue;
        }
        logMessage("part_num: %d", partNumber);
        PartSpec* part = readPartSpec(*entry);
        // Plain assignment, unlike insertPart: when two entries carry the same "part_num", the
        // later one in member order holds the map entry, while both records remain in parts_.
        partMap_[partNumber] = part;
        highest = std::max(highest, partNumber);
        logMessage("part_num: %d    LOAD PART SPECS FOR PART: %s sprite_name: %s", partNumber, key.c_str(),
                   part->part_sprite[0].c_str());
    }
    partIdCount_ = jsonInt(*document_, "part_id_count");
    // New parts must never receive a number already in use. With 7 as the highest stored number, a
    // count of 5 is raised to 8 and a count of 8 stays. In an empty catalogue the highest is -1,
    // so only a negative count is changed, to 0.
    if (partIdCount_ <= highest) {
        logMessage("PART ID COUNT %d IS BEHIND THE STORED PARTS: RAISED TO %d", partIdCount_, highest + 1);
        partIdCount_ = highest + 1;
    }
}

}  // namespace game
