/*
 * Turns a part with finished statistics into a catalogue entry. The functions for the single kinds
 * only pack their arguments into a PartBuildRequest and pass it to buildCataloguePart, which does
 * the work. That stamps the unit type, has outlines and pictures made with retries, and only then
 * derives the common keys (writeRequestOf) and the kind's own keys (partKindKeys) for
 * TechTree::writePartSpec. The GeneratedPart is the state all steps share: building fills it in,
 * and the key functions read it afterwards.
 */
#include "game/catalogue/PartBuilders.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "game/catalogue/PartBlueprint.h"
#include "game/catalogue/PartLayerKeys.h"
#include "game/catalogue/PartSpriteFiles.h"
#include "game/catalogue/TechTree.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::logMessage;

namespace {

// Counts the first try as well, so a part is restarted at most twice.
constexpr int buildAttempts = 3;

// Both pointers refer to string literals, which live as long as the program, so the struct can be
// copied and returned freely.
struct KindWords {
    const char* name;
    const char* description;
};

KindWords wordsOf(int32_t unitType, float size) {
    switch (unitType) {
        case UNIT_SHIP_PART_REACTOR:
            return {"NUCLEAR REACTOR", "Produces power for the ship"};
        case UNIT_SHIP_PART_DAMAGE_ABSORBER:
            return {"ARMOR", "Absorbes damage"};
        case UNIT_SHIP_PART_SHIELD_GENERATOR:
            return {"SHIELD GENERATOR", "Generates shield around mothership"};
        case UNIT_SHIP_PART_ENGINE:
            return {"SHIP ENGINE", "-"};
        case UNIT_SHIP_PART_TURRET_BASIC:
            // Size matters to the name of a gun turret alone, and the match is exact: 64 gives the
            // CIWS name, any other size the artillery one.
            return {size == 64.0f ? "CIWS TURRET" : "ARTILLERY TURRET", "shoots projectiles against targets"};
        case UNIT_SHIP_PART_TURRET_MISSILE:
            return {"MISSILE TURRET", "shoots missiles at enemy"};
        case UNIT_SHIP_PART_TURRET_LASER:
            return {"LASER TURRET", "shoots laser beam at the target"};
        default:
            return {"TEMP NAME", "-"};
    }
}

// Seconds between shots from shots per minute.
double secondsBetweenShots(float perMinute) {
    // 120 shots per minute become 0.5 seconds, 30 become 2.0.
    return 60.0 / static_cast<double>(perMinute);
}

// Shared by gun and laser turrets, so both store their colour under the same three keys.
void addColour(Json::Value& object, engine::RgbColor colour) {
    object["projectile_color_r"] = colour.r;
    object["projectile_color_g"] = colour.g;
    object["projectile_color_b"] = colour.b;
}

// The common keys of the part.
PartWriteRequest writeRequestOf(int32_t unitType, const GeneratedPart& part, const PartBuildRequest& request) {
    PartWriteRequest write;
    write.unitType = unitType;
    write.sizePixels = static_cast<int32_t>(part.size);
    // Mass and power lose their fraction here, as the prices do in their casts below: 12.7 is
    // stored as 12.
    write.mass = std::trunc(part.mass);
    const float power = std::trunc(part.power);
    // One power statistic serves both directions. Reactors and armour report it as production, the
    // other kinds as draw, and the opposite field is set to 0.
    const bool producer = unitType == UNIT_SHIP_PART_REACTOR || unitType == UNIT_SHIP_PART_DAMAGE_ABSORBER;
    write.powerProduction = producer ? power : 0.0f;
    write.powerDraw = producer ? 0.0f : power;
    write.partPrice = static_cast<int32_t>(part.partPrice);
    write.unlockPrice = static_cast<int32_t>(part.unlockPrice);
    // Kinds not listed here leave range and fov at whatever PartWriteRequest starts with.
    switch (unitType) {
        case UNIT_SHIP_PART_SHIELD_GENERATOR:
        case UNIT_SHIP_PART_TURRET_BASIC:
        case UNIT_SHIP_PART_TURRET_LASER:
            write.range = part.range;
            write.fov = part.fov;
            break;
        case UNIT_SHIP_PART_TURRET_MISSILE:
            write.range = part.range;
            // A missile turret covers the full circle whatever part.fov holds.
            write.fov = 360.0f;
            break;
        default:
            break;
    }
    const bool turret = unitType == UNIT_SHIP_PART_TURRET_BASIC || unitType == UNIT_SHIP_PART_TURRET_LASER ||
                        unitType == UNIT_SHIP_PART_TURRET_MISSILE;
    // The caller's wish counts for turrets alone; for other kinds the flag is dropped.
    write.playerControlled = turret && request.playerControlled;
    // A shield generator is bound to the mothership even when the request says otherwise.
    write.forMother = unitType == UNIT_SHIP_PART_SHIELD_GENERATOR || request.forMother;
    write.unlockState = request.unlockState;
    const KindWords words = wordsOf(unitType, part.size);
    write.partName = words.name;
    write.description = words.description;
    write.layers = partLayerKeys(part);
    // Both conditions are needed: a reserved laser or missile turret keeps the layers taken from
    // its own part. The replacement depends on the size alone.
    if (unitType == UNIT_SHIP_PART_TURRET_BASIC && request.unlockState == PartReserved) {
        write.layers = reservedTurretLayers(part.size);
    }
    return write;
}

// Outlines and pictures, tried afresh until both succeed.
bool buildOutlinesAndPictures(GeneratedPart& part, const std::string& playerName) {
    // The generator is not reseeded between tries, so a retry carries on in the sequence and can
    // arrive at different shapes.
    engine::RandomGenerator& random = engine::threadRandom();
    // The snapshot is taken after the caller has stamped the unit type and raised the barrel
    // count, so restoring it keeps both.
    const GeneratedPart original = part;
    for (int attempt = 1; attempt <= buildAttempts; ++attempt) {
        if (attempt > 1) {
            logMessage("PART OF TYPE %d: TRYING AGAIN (%d OF %d)", part.unitType, attempt, buildAttempts);
            // A failed try may leave some outlines, scales or picture names filled in. Going back
            // to the snapshot keeps them from mixing with the next try's results.
            part = original;
        }
        // Painting runs only on complete outlines. When painting fails, the next try makes the
        // outlines anew too instead of painting the same ones again.
        if (buildPartOutlines(part, random) && paintPartSprites(part, playerName, random)) {
            return true;
        }
    }
    // After the last failure the caller gets its statistics back without half-built geometry.
    part = original;
    return false;
}

}  // namespace

// Chooses by part.unitType, which must therefore be set beforehand. Keys such as turret_scaled
// read values that the outline builders set, so call this after building. Reactors, like unknown
// types, get an empty object rather than a null value.
Json::Value partKindKeys(const GeneratedPart& part, const PartBuildRequest& request) {
    Json::Value object(Json::objectValue);
    switch (part.unitType) {
        case UNIT_SHIP_PART_DAMAGE_ABSORBER:
            object["absorber_strenght"] = static_cast<double>(part.absorberStrength);
            break;
        case UNIT_SHIP_PART_SHIELD_GENERATOR:
            object["shield_recharge_rate"] = static_cast<double>(part.rechargeRate);
            object["shield_max_value"] = static_cast<double>(part.shieldStrength);
            object["turret_scaled"] = static_cast<double>(part.turretScale);
            break;
        case UNIT_SHIP_PART_ENGINE:
            object["engine_thrust"] = static_cast<double>(part.thrust);
            break;
        case UNIT_SHIP_PART_TURRET_BASIC:
            object["barrel_count"] = part.barrelCount;
            // Despite its name the key holds a pause in seconds, so a larger value means slower
            // fire. Missile and laser turrets below store it the same way.
            object["fire_rate"] = secondsBetweenShots(part.fireRate);
            object["shot_interval"] = 1;
            object["projectile_damage"] = static_cast<double>(part.damage);
            // Speed and colour come from the request, not from the part's statistics.
            object["projectile_speed"] = static_cast<double>(request.projectileSpeed);
            addColour(object, request.projectileColor);
            object["turret_scaled"] = static_cast<double>(part.turretScale);
            break;
        case UNIT_SHIP_PART_TURRET_MISSILE:
            object["barrel_count"] = part.barrelCount;
            object["fire_rate"] = secondsBetweenShots(part.fireRate);
            object["projectile_damage"] = static_cast<double>(part.damage);
            object["turret_scaled"] = static_cast<double>(part.turretScale);
            break;
        case UNIT_SHIP_PART_TURRET_LASER:
            object["barrel_count"] = part.barrelCount;
            object["fire_rate"] = secondsBetweenShots(part.fireRate);
            addColour(object, request.projectileColor);
            object["projectile_damage"] = static_cast<double>(part.damage);
            object["beam_duration"] = static_cast<double>(part.beamDuration);
            object["turret_scaled"] = static_cast<double>(part.turretScale);
            break;
        default:
            break;
    }
    return object;
}

int32_t buildCataloguePart(int32_t unitType, GeneratedPart& part, const PartBuildRequest& request, TechTree& tree,
                           PlayerProfile& profile) {
    // Stamped first because the outline choice, the retry log and partKindKeys all go by the
    // part's own unit type.
    part.unitType = unitType;
    // Missile turrets are not raised to one barrel; their count is stored as it came in.
    if (unitType == UNIT_SHIP_PART_TURRET_BASIC || unitType == UNIT_SHIP_PART_TURRET_LASER) {
        // A gun without a barrel would never fire.
        part.barrelCount = std::max(part.barrelCount, 1);
    }
    // On failure the function returns before the tree is touched, so a refused part uses up no
    // part number here.
    if (!buildOutlinesAndPictures(part, profile.name)) {
        logMessage("PART OF TYPE %d AND SIZE %d NOT BUILT: NO OUTLINE OR PICTURES", unitType,
                   static_cast<int>(part.size));
        return -1;
    }
    // C++ leaves the order of these arguments open. That does no harm, since both key functions
    // take the part and the request as const and neither depends on the other's result.
    return tree.writePartSpec(writeRequestOf(unitType, part, request), partKindKeys(part, request), part);
}

// Takes the part by value, so the outlines and picture names made here stay in the copy and the
// caller's part is unchanged.
int32_t buildReactorPart(GeneratedPart part, bool forMother, int32_t unlockState, TechTree& tree,
                         PlayerProfile& profile) {
    PartBuildRequest request;
    request.forMother = forMother;
    request.unlockState = unlockState;
    return buildCataloguePart(UNIT_SHIP_PART_REACTOR, part, request, tree, profile);
}

// Works on a copy as the reactor builder does; a caller that needs the built geometry has to use
// buildCataloguePart itself.
int32_t buildArmorPart(GeneratedPart part, bool forMother, int32_t unlockState, TechTree& tree,
                       PlayerProfile& profile) {
    PartBuildRequest request;
    request.forMother = forMother;
    request.unlockState = unlockState;
    return buildCataloguePart(UNIT_SHIP_PART_DAMAGE_ABSORBER, part, request, tree, profile);
}

// Takes no forMother argument, because this kind is always bound to the mothership.
int32_t buildShieldPart(GeneratedPart& part, int32_t unlockState, TechTree& tree, PlayerProfile& profile) {
    PartBuildRequest request;
    request.forMother = true;
    request.unlockState = unlockState;
    return buildCataloguePart(UNIT_SHIP_PART_SHIELD_GENERATOR, part, request, tree, profile);
}

// Takes the part by reference, so on success the caller finds the outlines and picture names
// filled in, and on failure its statistics with the new unit type.
int32_t buildEnginePart(GeneratedPart& part, bool forMother, int32_t unlockState, TechTree& tree,
                        PlayerProfile& profile) {
    PartBuildRequest request;
    request.forMother = forMother;
    request.unlockState = unlockState;
    return buildCataloguePart(UNIT_SHIP_PART_ENGINE, part, request, tree, profile);
}

// The one builder that passes on both colour and speed, since only guns store a projectile speed.
int32_t buildArtilleryPart(GeneratedPart& part, bool playerControlled, bool forMother, int32_t unlockState,
                           engine::RgbColor projectileColor, TechTree& tree, PlayerProfile& profile,
                           float projectileSpeed) {
    PartBuildRequest request;
    request.playerControlled = playerControlled;
    request.forMother = forMother;
    request.unlockState = unlockState;
    request.projectileColor = projectileColor;
    request.projectileSpeed = projectileSpeed;
    return buildCataloguePart(UNIT_SHIP_PART_TURRET_BASIC, part, request, tree, profile);
}

// Colour and speed keep the request's defaults, which has no effect because partKindKeys writes
// neither for missile turrets.
int32_t buildMissilePart(GeneratedPart& part, bool playerControlled, bool forMother, int32_t unlockState,
                         TechTree& tree, PlayerProfile& profile) {
    PartBuildRequest request;
    request.playerControlled = playerControlled;
    request.forMother = forMother;
    request.unlockState = unlockState;
    return buildCataloguePart(UNIT_SHIP_PART_TURRET_MISSILE, part, request, tree, profile);
}

// No speed is taken: projectileSpeed stays 0 in the request and is not written for lasers. The
// beam's duration comes from the part's statistics.
int32_t buildLaserPart(GeneratedPart& part, bool playerControlled, bool forMother, int32_t unlockState,
                       engine::RgbColor projectileColor, TechTree& tree, PlayerProfile& profile) {
    PartBuildRequest request;
    request.playerControlled = playerControlled;
    request.forMother = forMother;
    request.unlockState = unlockState;
    request.projectileColor = projectileColor;
    return buildCataloguePart(UNIT_SHIP_PART_TURRET_LASER, part, request, tree, profile);
}

}  // namespace game
