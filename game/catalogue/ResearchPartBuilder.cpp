#include "game/catalogue/ResearchPartBuilder.h"

#include <json/value.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/Log.h"
#include "game/catalogue/PartBalance.h"
#include "game/catalogue/TechTree.h"

namespace game {

namespace {

constexpr float smallTurretProjectileSpeed = 3000.0f;
constexpr float turretProjectileSpeed = 4000.0f;

ResearchPartBuilder& registeredBuilder() {
    static ResearchPartBuilder builder;
    return builder;
}

struct KindWords {
    const char* name;
    const char* description;
};

KindWords wordsOf(const ResearchBuildOrder& order) {
    switch (order.builder) {
        case PartBuilderKind::Artillery:
            return {order.part.size == 64.0f ? "CIWS TURRET" : "ARTILLERY TURRET",
                    "shoots projectiles against targets"};
        case PartBuilderKind::Laser:
            return {"LASER TURRET", "shoots laser beam at the target"};
        case PartBuilderKind::Missile:
            return {"MISSILE TURRET", "shoots missiles at enemy"};
        case PartBuilderKind::Engine:
            return {"SHIP ENGINE", "-"};
        case PartBuilderKind::Reactor:
            return {"NUCLEAR REACTOR", "Produces power for the ship"};
        case PartBuilderKind::Shield:
            return {"SHIELD GENERATOR", "Generates shield around mothership"};
        case PartBuilderKind::Armor:
            return {"ARMOR", "Absorbes damage"};
    }
    return {"", ""};
}

// Seconds between shots from a rate per minute.
double shotSeconds(float perMinute) {
    return 60.0 / static_cast<double>(perMinute);
}

void addColour(Json::Value& object, const engine::RgbColor& colour) {
    object["projectile_color_r"] = colour.r;
    object["projectile_color_g"] = colour.g;
    object["projectile_color_b"] = colour.b;
}

// The keys a part of the order's kind carries besides the common ones.
Json::Value kindKeys(const ResearchBuildOrder& order) {
    const GeneratedPart& part = order.part;
    Json::Value object(Json::objectValue);
    switch (order.builder) {
        case PartBuilderKind::Artillery:
            object["barrel_count"] = part.barrelCount;
            object["fire_rate"] = shotSeconds(part.fireRate);
            object["shot_interval"] = 1;
            object["projectile_damage"] = static_cast<double>(part.damage);
            object["projectile_speed"] = static_cast<double>(order.projectileSpeed);
            addColour(object, order.projectileColor);
            object["turret_scaled"] = static_cast<double>(part.turretScale);
            break;
        case PartBuilderKind::Laser:
            object["barrel_count"] = part.barrelCount;
            object["fire_rate"] = shotSeconds(part.fireRate);
            addColour(object, order.projectileColor);
            object["projectile_damage"] = static_cast<double>(part.damage);
            object["beam_duration"] = static_cast<double>(part.beamDuration);
            object["turret_scaled"] = static_cast<double>(part.turretScale);
            break;
        case PartBuilderKind::Missile:
            object["barrel_count"] = part.barrelCount;
            object["fire_rate"] = shotSeconds(part.fireRate);
            object["projectile_damage"] = static_cast<double>(part.damage);
            object["turret_scaled"] = static_cast<double>(part.turretScale);
            break;
        case PartBuilderKind::Engine:
            object["engine_thrust"] = static_cast<double>(part.thrust);
            break;
        case PartBuilderKind::Shield:
            object["shield_recharge_rate"] = static_cast<double>(part.rechargeRate);
            object["shield_max_value"] = static_cast<double>(part.shieldStrength);
            object["turret_scaled"] = static_cast<double>(part.turretScale);
            break;
        case PartBuilderKind::Armor:
            object["absorber_strenght"] = static_cast<double>(part.absorberStrength);
            break;
        case PartBuilderKind::Reactor:
            break;
    }
    return object;
}

}  // namespace

ResearchBuildOrder researchBuildOrder(int tag, const GeneratedPart& part) {
    const PartBalance& balance = partBalance();
    ResearchBuildOrder order;
    order.tag = tag;
    order.part = part;
    const auto turret = [&order](PartBuilderKind kind, bool large, float speed) {
        order.builder = kind;
        order.playerControlled = large;
        order.forMother = large;
        order.projectileSpeed = speed;
        // Every gun fires from a barrel.
        order.part.barrelCount = std::max(order.part.barrelCount, 1);
    };
    switch (tag) {
        case 193:
            turret(PartBuilderKind::Artillery, false, smallTurretProjectileSpeed);
            break;
        case 194:
            turret(PartBuilderKind::Artillery, false, turretProjectileSpeed);
            break;
        case 195:
            turret(PartBuilderKind::Artillery, true, turretProjectileSpeed);
            break;
        case 196:
        case 197:
            turret(PartBuilderKind::Laser, tag == 197, 0.0f);
            order.part.beamDuration =
                tag == 197 ? balance.LARGE_LASER_MIN_BEAM_DURATION : balance.MEDIUM_LASER_MIN_BEAM_DURATION;
            break;
        case 198:
        case 199:
            order.builder = PartBuilderKind::Missile;
            order.playerControlled = tag == 199;
            order.forMother = tag == 199;
            order.part.barrelCount = static_cast<int32_t>(tag == 199 ? balance.LARGE_MISSILE_MAX_MISSILE_COUNT
                                                                     : balance.MEDIUM_MISSILE_MAX_MISSILE_COUNT);
            break;
        case 200:
        case 201:
            order.builder = PartBuilderKind::Engine;
            order.forMother = tag == 201;
            break;
        case 202:
        case 203:
            order.builder = PartBuilderKind::Reactor;
            order.forMother = tag == 203;
            break;
        case 204:
        case 205:
            order.builder = PartBuilderKind::Shield;
            order.forMother = true;
            break;
        case 206:
        case 207:
            order.builder = PartBuilderKind::Armor;
            break;
        default:
            order.tag = -1;
            break;
    }
    return order;
}

void setResearchPartBuilder(ResearchPartBuilder builder) {
    registeredBuilder() = std::move(builder);
}

int32_t buildResearchPart(const ResearchBuildOrder& order, TechTree& tree, PlayerProfile& profile) {
    if (order.tag < 0) {
        engine::logMessage("NO PART BUILDER FOR RESEARCH TAG");
        return -1;
    }
    if (const ResearchPartBuilder& builder = registeredBuilder()) {
        return builder(order, tree, profile);
    }
    return buildPlainResearchPart(order, tree, profile);
}

int32_t buildPlainResearchPart(const ResearchBuildOrder& order, TechTree& tree, PlayerProfile&) {
    const GeneratedPart& part = order.part;
    const KindWords words = wordsOf(order);
    const bool producer = order.builder == PartBuilderKind::Reactor || order.builder == PartBuilderKind::Armor;
    PartWriteRequest request;
    request.unitType = part.unitType;
    request.sizePixels = static_cast<int32_t>(part.size);
    request.mass = std::trunc(part.mass);
    const float power = std::trunc(part.power);
    request.powerProduction = producer ? power : 0.0f;
    request.powerDraw = producer ? 0.0f : power;
    request.partPrice = static_cast<int32_t>(part.partPrice);
    request.unlockPrice = static_cast<int32_t>(part.unlockPrice);
    const bool aims = order.builder == PartBuilderKind::Artillery || order.builder == PartBuilderKind::Laser ||
                      order.builder == PartBuilderKind::Shield;
    request.range = aims || order.builder == PartBuilderKind::Missile ? part.range : 0.0f;
    request.fov = aims ? part.fov : (order.builder == PartBuilderKind::Missile ? 360.0f : 0.0f);
    request.playerControlled = order.playerControlled;
    request.forMother = order.forMother;
    request.unlockState = order.unlockState;
    request.partName = words.name;
    request.description = words.description;
    return tree.writePartSpec(request, kindKeys(order), part);
}

}  // namespace game
