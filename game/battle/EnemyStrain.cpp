/*
 * Turns an enemy strain into a JSON object and back, and makes the part records its units mount
 * from the turret placements. readJson fills the plain fields, appends the placements and then
 * calls buildDesignParts, which looks up each part id through a replaceable function.
 * designPartsAbout later hands out shifted copies, so the strain's own records stay as they are.
 * The lookup and the id counter are shared by all strains of the process.
 */
#include "game/battle/EnemyStrain.h"

#include <json/value.h>

#include <atomic>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "game/battle/GameObject.h"
#include "game/battle/ShipDesignPart.h"
#include "game/catalogue/PartSpec.h"
#include "game/catalogue/TechTree.h"
#include "game/shell/FileValueRanges.h"
#include "game/shell/FleetSlot.h"
#include "game/shell/JsonIo.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::Point;

namespace {

// fetch_add returns the value before the addition, so the first strain gets 0; being atomic, it
// gives no two constructions the same number.
std::atomic<int32_t> nextStrainId{0};

// The default lookup. It reads currentTechTree at each call, not when it is installed, so a
// catalogue put in place later is used from then on. Without a catalogue or a matching entry the
// result is empty, and buildDesignParts logs the part.
std::optional<StrainPartSpec> catalogueEntry(int32_t partId) {
    if (currentTechTree == nullptr) {
        return std::nullopt;
    }
    const PartSpec* spec = currentTechTree->findPartSpec(partId);
    if (spec == nullptr) {
        return std::nullopt;
    }
    return StrainPartSpec{spec->unit_type, spec->part_size, spec->range};
}

// The static is made on the first call, so it is ready whichever caller comes first. It is
// returned by reference because setStrainPartLookup assigns through it.
StrainPartLookup& partLookup() {
    static StrainPartLookup lookup = catalogueEntry;
    return lookup;
}

Json::Value real(float value) { return Json::Value(static_cast<double>(value)); }

// The strain's numbers are held to what a battle can use (FileValueRanges.h).
float coordinate(const Json::Value& object, const char* key) {
    return jsonFloatWithin(object, key, -maxUnitCoordinate, maxUnitCoordinate);
}

// The range starts at 0, while coordinate() also admits negative values.
float statistic(const Json::Value& object, const char* key) {
    return jsonFloatWithin(object, key, 0.0f, maxUnitStatistic);
}

// A flag written as a boolean and read as a number: true when not 0 (0.5 as
// well); a boolean reads as itself.
bool readFlagNumber(const Json::Value& object, const char* key) {
    // The const operator[] gives a null value for a missing key and adds nothing to the object.
    // Null is not a boolean, so a missing flag takes the number branch and comes out false.
    const Json::Value& value = object[key];
    return value.isBool() ? value.asBool() : jsonDouble(object, key) != 0.0;
}

// Appends (x, y) when the x key holds a number; a wrong type is logged.
void appendPosition(const Json::Value& object, const char* xKey, const char* yKey, std::vector<Point>& positions) {
    // The x key alone decides whether there is a position: without it nothing is appended or
    // logged and y is not looked at. With a numeric x, a missing y reads as 0 and the position
    // still counts.
    const Json::Value& x = object[xKey];
    if (x.isNull()) {
        return;
    }
    if (!x.isNumeric()) {
        engine::logMessage("ENEMY STRAIN %s IS NOT A NUMBER; POSITION LEFT OUT", xKey);
        return;
    }
    positions.emplace_back(clampedFileValue(x.asDouble(), -maxUnitCoordinate, maxUnitCoordinate, xKey),
                           coordinate(object, yKey));
}

}  // namespace

void setStrainPartLookup(StrainPartLookup lookup) {
    // An empty function is swapped for the default here, which is how a test puts the catalogue
    // lookup back.
    partLookup() = lookup ? std::move(lookup) : StrainPartLookup(catalogueEntry);
}

EnemyStrain::EnemyStrain() : strainId(nextStrainId.fetch_add(1)) {}

EnemyStrain::~EnemyStrain() = default;

// Sets keys on the object as it stands. A list that is empty here leaves any earlier key of that
// name in place, so the caller should pass a new object.
void EnemyStrain::writeJson(Json::Value& object) const {
    // The spelling of this key is part of the stored format: readJson asks for the same letters,
    // and changing one side alone would lose the value.
    object["marked_for_extionction_time"] = real(markedForExtinctionTime);
    object["TEXTURE_ID"] = textureId;
    object["PNG_FILE_NAME"] = textureFileName;
    object["UNIT_TYPE"] = unitType;
    object["ENEMY_TYPE"] = enemyClass;
    object["SWARM_GROUP_RADIUS"] = real(swarmGroupRadius);
    object["SWARM_GROUP_SIZE"] = real(swarmGroupSize);
    object["SWARM_GROUP_AVOIDANCE_DIST"] = real(swarmGroupAvoidanceDistance);
    object["ATTACK_RANGE"] = real(attackRange);
    object["MAX_SPEED"] = real(maxSpeed);
    object["HEALTH"] = real(health);
    object["BULLET_DAMAGE"] = real(bulletDamage);
    object["FIRE_RATE"] = real(fireRate);
    object["BULLET_LIFE_TIME"] = real(bulletLifeTime);
    object["SUPPLY_AMOUNT"] = real(supplyAmount);
    object["total_damage_inflicted"] = damageInflicted;
    object["total_deaths"] = deaths;
    object["total_life_time"] = real(totalLifeTime);
    object["total_number_of_units"] = unitsSpawned;
    object["MARKED_FOR_EXTINCTION"] = markedForExtinction;
    // Counted from the door points themselves; the numberOfSpawnPoints field that readJson fills
    // is not written back.
    object["NUMBER_OF_SPAWN_POINTS"] = static_cast<Json::UInt>(doorPoints.size());
    object["BATCH_SIZE"] = batchSize;
    object["BATCH_INTERVAL"] = real(batchInterval);
    object["NUMBER_OF_UNITS_AT_START"] = unitCap;
    object["STRAIN_SCORE"] = real(strainScore);
    object["NUM_OF_CHILD_STRAINS"] = childStrainCount;
    object["LINE_WIDTH"] = lineWidth;
    object["COLOR_R"] = static_cast<int>(color.r);
    object["COLOR_G"] = static_cast<int>(color.g);
    object["COLOR_B"] = static_cast<int>(color.b);
    object["SPAWN_P_X"] = real(spawnPoint.x);
    object["SPAWN_P_Y"] = real(spawnPoint.y);

    if (!outline.empty()) {
        object["STRAIN_SHAPE"] = jsonFlatPoints(outline);
    }
    if (!turretPlacements.empty()) {
        Json::Value parts(Json::objectValue);
        for (std::size_t i = 0; i < turretPlacements.size(); ++i) {
            const StrainPart& placement = turretPlacements[i];
            Json::Value part(Json::objectValue);
            part["PART_ID"] = placement.partId;
            part["PART_ROT"] = real(placement.rotation);
            part["PART_POS_X"] = real(placement.x);
            part["PART_POS_Y"] = real(placement.y);
            char name[32];
            // JsonCpp keeps the members of an object sorted by name as text, so the order can
            // change on the way through a file: twelve placements come back as 0, 1, 10, 11, 2, 3
            // and so on. Nothing stored may therefore refer to a placement by its index.
            std::snprintf(name, sizeof name, "PART_%zu", i);
            parts[name] = part;
        }
        object["STRAIN_PARTS"] = parts;
    }
    if (!reactorPositions.empty()) {
        object["REACTOR_POS_X"] = real(reactorPositions.front().x);
        object["REACTOR_POS_Y"] = real(reactorPositions.front().y);
    }
    if (!enginePositions.empty()) {
        object["ENGINE_POS_X"] = real(enginePositions.front().x);
        object["ENGINE_POS_Y"] = real(enginePositions.front().y);
    }
    if (!doorPoints.empty()) {
        object["SPAWN_POINTS"] = jsonFlatPoints(doorPoints);
    }
}

// Depends on unitType and textureId, so both must be set before the call. A queen strain with
// texture id 9100 gives QUEEN_TEXTURE_9100.png.
std::string EnemyStrain::defaultTextureFileName() const {
    char name[48];
    // The longest result, with an eleven-character negative id, has 29 characters and fits the
    // buffer.
    std::snprintf(name, sizeof name, unitType == UNIT_ENEMY_QUEEN ? "QUEEN_TEXTURE_%d.png" : "ENEMY_TEXTURE_%d.png",
                  textureId);
    return name;
}

// Needs a fresh strain because it appends to the placements and to the reactor and engine
// positions. A second read would add placements that get no design parts, since buildDesignParts
// stops once there are some.
void EnemyStrain::readJson(const Json::Value& object) {
    // The member lookups below need an object: JsonCpp does not allow looking up a name in an
    // array, a string or a number.
    if (!object.isObject()) {
        engine::logMessage("ENEMY STRAIN DATA IS NOT AN OBJECT; NOTHING READ");
        return;
    }
    // The lower limit is -1 because that is the field's initial value; a limit of 0 would not let
    // it survive being written and read back.
    markedForExtinctionTime = jsonFloatWithin(object, "marked_for_extionction_time", -1.0f, maxUnitStatistic);
    // Texture id and unit type are read before the name is checked, as defaultTextureFileName
    // builds the replacement from them.
    textureId = jsonInt(object, "TEXTURE_ID");
    // An empty name is kept as it is; the check below is for names that hold something.
    textureFileName = jsonString(object, "PNG_FILE_NAME");
    unitType = jsonInt(object, "UNIT_TYPE");
    // The name becomes a frame and file name of the unit textures: one that is
    // not a plain base name is made again from the texture id.
    if (!textureFileName.empty() && !isSafeShipFileName(textureFileName)) {
        textureFileName = defaultTextureFileName();
        engine::logMessage("ENEMY STRAIN TEXTURE NAME REFUSED: NOT A PLAIN FILE NAME; %s USED",
                           textureFileName.c_str());
    }
    enemyClass = jsonInt(object, "ENEMY_TYPE");
    swarmGroupRadius = jsonFloatWithin(object, "SWARM_GROUP_RADIUS", 0.0f, maxUnitRange);
    swarmGroupSize = jsonFloatWithin(object, "SWARM_GROUP_SIZE", 0.0f, static_cast<float>(maxStrainUnits));
    swarmGroupAvoidanceDistance = jsonFloatWithin(object, "SWARM_GROUP_AVOIDANCE_DIST", 0.0f, maxUnitRange);
    attackRange = jsonFloatWithin(object, "ATTACK_RANGE", 0.0f, maxUnitRange);
    maxSpeed = statistic(object, "MAX_SPEED");
    health = statistic(object, "HEALTH");
    bulletDamage = statistic(object, "BULLET_DAMAGE");
    fireRate = statistic(object, "FIRE_RATE");
    bulletLifeTime = statistic(object, "BULLET_LIFE_TIME");
    supplyAmount = statistic(object, "SUPPLY_AMOUNT");
    damageInflicted = jsonInt(object, "total_damage_inflicted");
    deaths = jsonInt(object, "total_deaths");
    totalLifeTime = statistic(object, "total_life_time");
    unitsSpawned = jsonInt(object, "total_number_of_units");
    markedForExtinction = readFlagNumber(object, "MARKED_FOR_EXTINCTION");
    numberOfSpawnPoints = jsonInt(object, "NUMBER_OF_SPAWN_POINTS");
    batchSize = jsonIntWithin(object, "BATCH_SIZE", 0, maxStrainUnits);
    batchInterval = statistic(object, "BATCH_INTERVAL");
    unitCap = jsonIntWithin(object, "NUMBER_OF_UNITS_AT_START", 0, maxStrainUnits);
    strainScore = statistic(object, "STRAIN_SCORE");
    childStrainCount = jsonInt(object, "NUM_OF_CHILD_STRAINS");
    lineWidth = jsonIntWithin(object, "LINE_WIDTH", 0, maxLineWidth);
    // Keeps the low eight bits instead of limiting the value: 255 stays 255, 256 becomes 0, 300
    // becomes 44 and -1 becomes 255.
    color.r = static_cast<uint8_t>(jsonInt(object, "COLOR_R") & 0xff);
    color.g = static_cast<uint8_t>(jsonInt(object, "COLOR_G") & 0xff);
    color.b = static_cast<uint8_t>(jsonInt(object, "COLOR_B") & 0xff);
    spawnPoint = Point(coordinate(object, "SPAWN_P_X"), coordinate(object, "SPAWN_P_Y"));

    // The outline is replaced only when a list comes back; otherwise the strain keeps the one it
    // has.
    if (std::optional<std::vector<Point>> shape = jsonPointPairsWithin(object, "STRAIN_SHAPE", maxUnitCoordinate)) {
        outline = std::move(*shape);
    }
    const Json::Value& parts = jsonObject(object, "STRAIN_PARTS");
    for (Json::Value::const_iterator it = parts.begin(); it != parts.end(); ++it) {
        if (!it->isObject()) {
            engine::logMessage("ENEMY STRAIN PART %s IS NOT AN OBJECT; LEFT OUT", it.name().c_str());
            // One bad entry is passed over and the placements after it are still read.
            continue;
        }
        StrainPart placement;
        placement.partId = jsonInt(*it, "PART_ID");
        placement.rotation = jsonFloatWithin(*it, "PART_ROT", -maxRotation, maxRotation);
        placement.x = coordinate(*it, "PART_POS_X");
        placement.y = coordinate(*it, "PART_POS_Y");
        turretPlacements.push_back(std::move(placement));
    }
    // Has to follow the loop above, which fills the placements it works from. The doors and
    // positions read below play no part in it.
    buildDesignParts();
    if (std::optional<std::vector<Point>> doors = jsonPointPairsWithin(object, "SPAWN_POINTS", maxUnitCoordinate)) {
        doorPoints = std::move(*doors);
    }
    appendPosition(object, "REACTOR_POS_X", "REACTOR_POS_Y", reactorPositions);
    appendPosition(object, "ENGINE_POS_X", "ENGINE_POS_Y", enginePositions);
}

// Makes one record per placement in the same order, so a record and its placement share an index.
// Later changes to turretPlacements do not reach records already built.
void EnemyStrain::buildDesignParts() {
    // Without this check a second call would append another full set of parts.
    if (!designParts.empty()) {
        return;
    }
    const StrainPartLookup& lookup = partLookup();
    for (const StrainPart& placement : turretPlacements) {
        auto part = std::make_unique<ShipDesignPart>();
        part->partId = placement.partId;
        part->position = Point(placement.x, placement.y);
        part->rotation = placement.rotation;
        std::optional<StrainPartSpec> spec;
        if (lookup) {
            spec = lookup(placement.partId);
        }
        if (spec) {
            // The spec is a plain copy of three numbers, so the record keeps no pointer into the
            // catalogue. The one size code fills both size fields.
            part->unitType = spec->unitType;
            part->sizeCode = spec->sizeCode;
            part->moduleSizeCode = spec->sizeCode;
            part->range = spec->range;
            part->fieldOfView = 180.0f;
            part->groupHealthStored = 0.0f;
            part->groupHealthLive = 0.0f;
            part->groupHealthMax = 0.0f;
        } else {
            // The record is added all the same, with its id, position and rotation; the fields the
            // spec would have set keep their initial values. Leaving it out would shift the
            // indexes of the parts after it.
            engine::logMessageToFile("ERROR IN ENEMY STRAIN PART LOADING! PART_ID: %d", placement.partId);
        }
        designParts.push_back(std::move(part));
    }
}

// Builds new records owned by the caller and copies a chosen set of fields. The group health
// values are not among them, so a copy has those of a new ShipDesignPart. A field added to the
// record must be added here too if units are to see it.
std::vector<std::unique_ptr<ShipDesignPart>> EnemyStrain::designPartsAbout(Point centre) const {
    std::vector<std::unique_ptr<ShipDesignPart>> copies;
    for (const std::unique_ptr<ShipDesignPart>& source : designParts) {
        auto copy = std::make_unique<ShipDesignPart>();
        copy->unitType = source->unitType;
        copy->partId = source->partId;
        // A pure shift, which is why the rotation stays the same: a part at (130, 90) about the
        // centre (100, 100) lands at (30, -10).
        copy->position = source->position - centre;
        copy->rotation = source->rotation;
        copy->fieldOfView = source->fieldOfView;
        copy->range = source->range;
        copy->sizeCode = source->sizeCode;
        copy->moduleSizeCode = source->moduleSizeCode;
        copy->title = source->title;
        copies.push_back(std::move(copy));
    }
    return copies;
}

Point strainSpriteCentre(const GameObject& unit) {
    // Both ways agree when the sprite is the outline plus its margin. An outline of 200 by 100
    // starting at the origin has its centre at (100, 50) and a sprite of 300 by 200, and both give
    // (150, 100).
    if (unit.sprite != nullptr) {
        const engine::Size size = unit.sprite->getContentSize();
        return Point(size.width * 0.5f, size.height * 0.5f);
    }
    // The unit texture's margin of 50 around the outline.
    return unit.outlineCentre + Point(50.0f, 50.0f);
}

}  // namespace game
