/*
 * Reads, writes and takes apart ship designs kept as JSON documents. loadFromFile finds the path
 * and readDocument turns the document into parts checked against the catalogue, from which
 * buildAbsorberGroups forms the health groups; saveToFile goes the other way through toJson. The
 * design owns its parts while the groups only point to them, so the groups must be rebuilt or
 * pruned when parts change. The document last read or written is kept, so that damage can later be
 * stored without building it anew.
 */
#include "game/battle/ShipDesign.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "engine/base/Log.h"
#include "engine/platform/GamePath.h"
#include "game/battle/AbsorberGroup.h"
#include "game/battle/ShipDesignPart.h"
#include "game/catalogue/TechTree.h"
#include "game/gui/TextHelpers.h"
#include "game/shell/FileValueRanges.h"
#include "game/shell/FleetSlot.h"
#include "game/shell/GameState.h"
#include "game/shell/JsonIo.h"
#include "game/shell/PlayerName.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

constexpr int shipIdLength = 16;

// Flattens points to x, y, x, y and cuts fractions towards zero: (3.9, -2.9) becomes 3, -2.
Json::Value wholeNumbers(const std::vector<Point>& points) {
    Json::Value array(Json::arrayValue);
    for (const Point& p : points) {
        array.append(static_cast<int>(std::trunc(p.x)));
        array.append(static_cast<int>(std::trunc(p.y)));
    }
    return array;
}

// Points of the design's frame, held to the coordinates a unit can use.
std::vector<Point> pointsOf(const Json::Value& object, const char* key) {
    std::optional<std::vector<Point>> points = jsonPointPairsWithin(object, key, maxUnitCoordinate);
    return points ? std::move(*points) : std::vector<Point>{};
}

std::string partKey(int index) { return "part_" + std::to_string(index); }

}  // namespace

ShipDesign::ShipDesign() = default;
ShipDesign::~ShipDesign() = default;

PlayerProfile* designProfile(PlayerProfile* given) {
    return given != nullptr ? given : GameState::instance().profile;
}

TechTree* designCatalogue(const PlayerProfile* profile) {
    if (profile != nullptr && profile->techTree != nullptr) {
        return profile->techTree;
    }
    return currentTechTree;
}

// Both names are checked before they become parts of a path. An empty result means there is no
// place for the design; "-" is refused because it marks an empty fleet slot.
std::string ShipDesign::designFilePath(const PlayerProfile& profile, const std::string& designName) {
    if (!isValidPlayerName(profile.name) || !isSafeShipFileName(designName) || designName == "-") {
        return {};
    }
    return profile.profileFolder() + "/SHIPS/" + designName + ".json";
}

// Finds the entry of the same type and size with the closest score. The strict comparison lets the
// first entry win a tie: for score 50, entries of 40 and 60 both differ by 10 and the one listed
// first stays. Null means nothing fits.
const PartSpec* findMatchingPartSpec(int32_t unitType, int32_t sizeCode, float score, const TechTree* catalogue) {
    if (catalogue == nullptr) {
        return nullptr;
    }
    const PartSpec* best = nullptr;
    float bestDifference = std::numeric_limits<float>::max();
    for (const std::unique_ptr<PartSpec>& entry : catalogue->parts()) {
        // A reserved entry is being researched: no design may use it yet.
        if (entry->unit_type != unitType || entry->part_size != sizeCode || entry->unlock_state == PartReserved) {
            continue;
        }
        const float difference = std::fabs(entry->part_score - score);
        if (difference < bestDifference) {
            bestDifference = difference;
            best = entry.get();
        }
    }
    return best;
}

// With a catalogue, a part it does not know is left out; without one, every part is written with
// score 0. Health comes from the stored values, so live damage is absent until saveDamageState has
// copied it.
Json::Value ShipDesign::toJson(const TechTree* catalogue) const {
    Json::Value ship(Json::objectValue);
    ship["outline"] = jsonFlatPoints(outline);
    Json::Value partList(Json::objectValue);
    int written = 0;
    for (const std::unique_ptr<ShipDesignPart>& part : parts) {
        const PartSpec* entry = catalogue != nullptr ? catalogue->findPartSpec(part->partId) : nullptr;
        if (catalogue != nullptr && entry == nullptr) {
            logMessage("SHIP PART %d IS NOT IN THE CATALOGUE: NOT SAVED", part->partId);
            continue;
        }
        Json::Value member(Json::objectValue);
        member["part_type"] = part->partId;
        member["part_unit_type"] = part->unitType;
        member["part_size_as_int_enum"] = part->sizeCode;
        member["part_score"] = entry != nullptr ? static_cast<int>(std::trunc(entry->part_score)) : 0;
        member["part_rotation"] = static_cast<int>(std::trunc(part->rotation));
        member["pos"] = wholeNumbers({part->position});
        member["powerline"] = wholeNumbers(part->powerLine);
        member["squares"] = wholeNumbers(part->squares);
        // Numbers count written parts only. The reader stops at the first missing key, so a gap
        // left by an omitted part would cut off the parts after it.
        member["part_counter"] = written;
        member["absorber_group_id"] = part->absorberGroupId;
        member["absorber_group_health_current"] = static_cast<double>(part->groupHealthStored);
        member["absorber_group_health_max"] = static_cast<double>(part->groupHealthMax);
        partList[partKey(written)] = member;
        ++written;
    }
    ship["parts"] = partList;
    Json::Value colour(Json::arrayValue);
    colour.append(color.r);
    colour.append(color.g);
    colour.append(color.b);
    ship["color"] = colour;
    ship["offset"] = jsonFlatPoints({offset});
    ship["unit_type"] = unitType;
    ship["slot"] = slot;
    ship["ship_price"] = shipPrice;
    ship["top_speed"] = topSpeed;
    ship["ship_mass"] = shipMass;
    ship["hull_type"] = hullType;
    ship["hull_density"] = hullDensity;
    ship["ship_health"] = shipHealth;
    ship["orientation"] = orientation;
    ship["valid"] = valid;
    ship["build_area_size_x"] = buildAreaSizeX;
    ship["build_area_size_y"] = buildAreaSizeY;
    ship["GAME_VERSION"] = GameState::instance().versionString;
    ship["ship_id_string"] = shipIdString;
    Json::Value root(Json::objectValue);
    root["ship"] = ship;
    return root;
}

// The path, document and part numbers change only once the write has succeeded; the new id has to
// be in the document, so it is set before and put back on failure.
bool ShipDesign::saveToFile(PlayerProfile* given) {
    logMessage("SAVING SPACE SHIP TO FILE");
    PlayerProfile* profile = designProfile(given);
    // readDocument refuses a design of more than maxParts parts, so such a file could not be
    // loaded again.
    if (parts.size() > static_cast<std::size_t>(maxParts)) {
        logMessage("SHIP DESIGN %s HAS %zu PARTS, MORE THAN %d: NOT SAVED", name.c_str(), parts.size(), maxParts);
        return false;
    }
    const std::string path = profile != nullptr ? designFilePath(*profile, name) : std::string();
    // A null profile also ends here, since its path is empty; the profile can therefore be used
    // further down.
    if (path.empty()) {
        logMessage("SHIP DESIGN \"%s\" HAS NO PLACE TO BE SAVED: NOT SAVED", name.c_str());
        return false;
    }
    const TechTree* catalogue = designCatalogue(profile);
    if (catalogue == nullptr) {
        logMessage("NO PART CATALOGUE: SHIP PARTS ARE SAVED WITHOUT THEIR SCORES");
    }
    const std::string previousId = shipIdString;
    shipIdString = randomBase36String(shipIdLength);
    logMessage("CREATED SHIP ID STRING: %s", shipIdString.c_str());
    Json::Value root = toJson(catalogue);
    engine::logMessageToFile("SAVING PLAYERS SHIP TO: %s", path.c_str());
    if (!writeJsonFile(path, root)) {
        logMessage("SHIP DESIGN COULD NOT BE WRITTEN: %s", path.c_str());
        shipIdString = previousId;
        return false;
    }
    // The written numbering is the one the damage rewrite addresses.
    int counter = 0;
    for (const std::unique_ptr<ShipDesignPart>& part : parts) {
        // The same test as in toJson, so both count alike: if the second of three parts is
        // unknown, the first gets 0 and the third 1.
        if (catalogue == nullptr || catalogue->findPartSpec(part->partId) != nullptr) {
            part->partCounter = counter++;
        }
    }
    filePath = path;
    // saveDamageState edits this copy and writes it back, so it must match the file just written.
    document = root;
    if (unitType == UNIT_MOTHER_SHIP) {
        profile->motherShipCreated = true;
    }
    profile->save();
    return true;
}

// A full path is used as given and marks the design as an import; name and filePath then stay as
// they were. Otherwise designName is resolved inside the profile's folder and both are set.
bool ShipDesign::loadFromFile(bool byFullPath, const std::string& designName, PlayerProfile* given) {
    PlayerProfile* profile = designProfile(given);
    std::string path;
    if (byFullPath) {
        path = designName;
    } else {
        path = profile != nullptr ? designFilePath(*profile, designName) : std::string();
        if (path.empty()) {
            logMessage("SHIP DESIGN NAME \"%s\" CANNOT BE A FILE: NOT LOADED", designName.c_str());
            return false;
        }
        name = designName;
        filePath = path;
    }
    logMessage("LOAD SHIP FROM PATH: %s", path.c_str());
    Json::Value root;
    if (!readJsonFile(path, root) || !root.isObject()) {
        logMessage("ERROR IN PARSING SHIP SHAPE JSON");
        return false;
    }
    return readDocument(root, byFullPath, designCatalogue(profile));
}

// Parts are gathered in a separate list and the design is touched only after the last point of
// refusal, so a false result leaves it unchanged.
bool ShipDesign::readDocument(const Json::Value& root, bool importing, const TechTree* catalogue) {
    const Json::Value& ship = jsonObject(root, "ship");
    if (!ship.isObject()) {
        logMessage("ERROR IN PARSING SHIP SHAPE JSON");
        return false;
    }
    const Json::Value& partList = jsonObject(ship, "parts");
    // Indices run from 0 to maxParts - 1, so this key is the first one too many; the design is
    // refused whole rather than cut short.
    if (partList.isObject() && partList.isMember(partKey(maxParts))) {
        logMessage("SHIP DESIGN HAS MORE THAN %d PARTS: REFUSED", maxParts);
        return false;
    }
    std::vector<std::unique_ptr<ShipDesignPart>> kept;
    for (int i = 0; i < maxParts && partList.isObject(); ++i) {
        const std::string key = partKey(i);
        if (!partList.isMember(key)) {
            break;
        }
        const Json::Value& member = jsonObject(partList, key.c_str());
        // An entry that is no object is skipped, while a missing key ends the list.
        if (!member.isObject()) {
            continue;
        }
        auto part = std::make_unique<ShipDesignPart>();
        part->partId = jsonInt(member, "part_type");
        const std::vector<Point> position = pointsOf(member, "pos");
        part->position = position.empty() ? Point() : position.front();
        part->absorberGroupId = jsonInt(member, "absorber_group_id");
        part->groupHealthStored = jsonFloatWithin(member, "absorber_group_health_current", 0.0f, maxUnitStatistic);
        part->groupHealthMax = jsonFloatWithin(member, "absorber_group_health_max", 0.0f, maxUnitStatistic);
        const PartSpec* entry = nullptr;
        // An import is matched by type, size and score, and the part number in the file gives way
        // to that of the match. Otherwise the number itself must be in the catalogue.
        if (importing) {
            entry = findMatchingPartSpec(jsonInt(member, "part_unit_type"), jsonInt(member, "part_size_as_int_enum"),
                                         jsonFloatWithin(member, "part_score", -maxUnitStatistic, maxUnitStatistic),
                                         catalogue);
            if (entry == nullptr) {
                logMessage("IMPORTED SHIP PART %d HAS NO MATCH IN THE CATALOGUE: LEFT OUT", i);
                continue;
            }
            part->partId = entry->part_num;
        } else {
            entry = catalogue != nullptr ? catalogue->findPartSpec(part->partId) : nullptr;
            if (entry == nullptr) {
                logMessage("SHIP PART %d (PART NUMBER %d) IS NOT IN THE CATALOGUE: LEFT OUT", i, part->partId);
                continue;
            }
        }
        // These values come from the catalogue entry, so the file cannot set them directly.
        part->unitType = entry->unit_type;
        part->fieldOfView = entry->fov;
        part->sizeCode = entry->part_size;
        part->moduleSizeCode = entry->part_size;
        part->range = entry->range;
        part->rotation = jsonFloatWithin(member, "part_rotation", -maxRotation, maxRotation);
        // The number in the file is kept rather than counted anew, because the document retains
        // the entries of parts left out and saveDamageState looks parts up by this number.
        part->partCounter = jsonInt(member, "part_counter");
        if (jsonArray(member, "powerline").size() > 1) {
            part->powerLine = pointsOf(member, "powerline");
        }
        part->squares = pointsOf(member, "squares");
        kept.push_back(std::move(part));
    }

    outline = pointsOf(ship, "outline");
    const Json::Value& colour = jsonArray(ship, "color");
    // A channel that is missing or not numeric keeps the value it had.
    uint8_t* channels[3] = {&color.r, &color.g, &color.b};
    for (Json::ArrayIndex c = 0; c < 3 && c < colour.size(); ++c) {
        if (colour[c].isNumeric() && std::isfinite(colour[c].asDouble())) {
            // Channels wrap as the classic reader did (300 is 44, -1 is 255);
            // a channel of any size is held first so the wrap stays defined.
            const float channel = clampedFileValue(colour[c].asDouble(), -maxUnitStatistic, maxUnitStatistic, "color");
            *channels[c] = static_cast<uint8_t>(static_cast<int64_t>(channel) & 0xff);
        } else {
            logMessage("SHIP COLOR VALUE %u IS NOT A NUMBER", static_cast<unsigned>(c));
        }
    }
    const std::vector<Point> offsets = pointsOf(ship, "offset");
    offset = offsets.empty() ? Point() : offsets.front();
    unitType = jsonInt(ship, "unit_type");
    slot = jsonInt(ship, "slot");
    shipIdString = jsonString(ship, "ship_id_string");
    shipPrice = jsonInt(ship, "ship_price");
    topSpeed = jsonInt(ship, "top_speed");
    hullType = jsonInt(ship, "hull_type");
    hullDensity = std::max(1, jsonInt(ship, "hull_density"));
    orientation = jsonInt(ship, "orientation");
    valid = jsonBool(ship, "valid");
    buildAreaSizeX = jsonInt(ship, "build_area_size_x");
    buildAreaSizeY = jsonInt(ship, "build_area_size_y");
    const double mass = jsonDouble(ship, "ship_mass");
    // Casting a double outside the int32_t range is undefined; the bound of 2.0e9 lies inside that
    // range, so a mass of 2.5e9 becomes 0.
    shipMass = std::isfinite(mass) && std::fabs(mass) < 2.0e9 ? static_cast<int32_t>(mass) : 0;
    shipHealth = jsonInt(ship, "ship_health");
    // This destroys the former parts while the old groups still point to them; buildAbsorberGroups
    // must follow before anything uses the groups.
    parts = std::move(kept);
    buildAbsorberGroups();
    document = root;
    return true;
}

// Groups the absorber parts by id, in ascending order through the map. A group's health is shared,
// not summed: three members that each carry 200 make one group of 200, taken from the first member
// in parts order.
void ShipDesign::buildAbsorberGroups() {
    std::map<int32_t, std::vector<ShipDesignPart*>> byId;
    for (const std::unique_ptr<ShipDesignPart>& part : parts) {
        if (part->unitType == UNIT_SHIP_PART_DAMAGE_ABSORBER) {
            byId[part->absorberGroupId].push_back(part.get());
        }
    }
    absorberGroups.clear();
    for (auto& [id, members] : byId) {
        auto group = std::make_unique<AbsorberGroup>();
        group->id = id;
        group->healthStored = members.front()->groupHealthStored;
        // Until a battle sets it, the live health is the stored one.
        group->healthLive = group->healthStored;
        group->healthMax = members.front()->groupHealthMax;
        for (ShipDesignPart* member : members) {
            member->groupHealthLive = group->healthStored;
        }
        group->members = std::move(members);
        absorberGroups.push_back(std::move(group));
    }
}

// Hands ownership of the part to the caller, or returns null when no part has that serial.
std::unique_ptr<ShipDesignPart> ShipDesign::takePart(int32_t serial) {
    const auto found = std::find_if(parts.begin(), parts.end(), [serial](const std::unique_ptr<ShipDesignPart>& p) {
        return p->serial == serial;
    });
    if (found == parts.end()) {
        return nullptr;
    }
    for (const std::unique_ptr<AbsorberGroup>& group : absorberGroups) {
        // The predicate reads the part through the group's pointer, so this must happen while the
        // part still exists.
        std::erase_if(group->members, [serial](const ShipDesignPart* m) { return m->serial == serial; });
    }
    // A group without members would still add its health to the totals.
    std::erase_if(absorberGroups, [](const std::unique_ptr<AbsorberGroup>& group) { return group->members.empty(); });
    // Moving the part out first keeps it alive; erase would otherwise destroy it.
    std::unique_ptr<ShipDesignPart> taken = std::move(*found);
    parts.erase(found);
    return taken;
}

// Each group counts once, however many members it has; without groups the total is 0.
float ShipDesign::totalGroupHealth() const {
    float total = 0.0f;
    for (const std::unique_ptr<AbsorberGroup>& group : absorberGroups) {
        total += group->healthLive;
    }
    return total;
}

// The counterpart of totalGroupHealth: groups at 300 of 400 and 50 of 200 give 350 there and 600
// here.
float ShipDesign::totalGroupMaximum() const {
    float total = 0.0f;
    for (const std::unique_ptr<AbsorberGroup>& group : absorberGroups) {
        total += group->healthMax;
    }
    return total;
}

}  // namespace game
