/*
 * Implements what a ship's modules have in common: sprites, the reload marker, the firing arc, the
 * choice of a target and the turning of a weapon's head. update handles disabling, queued commands
 * and charge; lateUpdate then stores a turret's world position and facing, which
 * collectCandidates, selectTarget and isOutOfReach read instead of working them out afresh.
 * Headings are in degrees, clockwise from straight up, and the mount point is relative to the
 * ship, so world values combine the ship's angle with the module's own rotation.
 */
#include "game/battle/ShipPart.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleServices.h"
#include "game/battle/GameLayer.h"
#include "game/battle/ShipDesignPart.h"
#include "game/battle/SpaceShip.h"
#include "game/battle/SteeringMath.h"
#include "game/battle/UnitTypePredicates.h"
#include "game/catalogue/PartSpec.h"
#include "game/gui/PolylineGeometry.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

bool isPlayerTarget(int32_t type) {
    return type == UNIT_ENEMY_RECON_SHIP || type == UNIT_ENEMY_QUEEN;
}

// Objects that are not AI objects count as 0, so they sort as the weakest.
float healthOf(GameObject* object) {
    const AIObject* unit = object->asAIObject();
    return unit != nullptr ? unit->health : 0.0f;
}

// With y upwards the result is negative when b lies clockwise of a: for a = (0, 1) and b = (1, 0)
// it is -1. turnTowards takes its direction from this sign.
float cross(Point a, Point b) {
    return a.x * b.y - a.y * b.x;
}

// In double, to a millionth of a degree, so that a point exactly on the
// arc's edge stays on it.
double degreesBetween(Point a, Point b) {
    const double la = std::hypot(static_cast<double>(a.x), static_cast<double>(a.y));
    const double lb = std::hypot(static_cast<double>(b.x), static_cast<double>(b.y));
    // A point exactly at the module has no direction; 0 puts it in the middle of the arc and
    // avoids a division by zero.
    if (la <= 0.0 || lb <= 0.0) {
        return 0.0;
    }
    const double dot = (static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y) / (la * lb);
    // Rounding can push the cosine slightly past 1, where acos would give NaN, hence the clamp.
    return std::round(std::acos(std::clamp(dot, -1.0, 1.0)) * 57.29577951308232 * 1.0e6) * 1.0e-6;
}

}  // namespace

ShipPart::ShipPart(SpaceShip* owner, const PartSpec* entry, int32_t partUnitType, Point mount, float rotation)
    : ship(owner), spec(entry), mountPoint(mount) {
    unitType = partUnitType;
    // The cast drops the fraction: a design rotation of 45.9 is kept as 45.
    rotationDegrees = static_cast<int32_t>(rotation);
    const float regen = difficultyBalance().LARGE_TURRET_RECHARGE_DURATION;
    // A zero or negative balance value is replaced by 1, so the duration stays positive.
    chargeRegenDuration = regen > 0.0f ? regen : 1.0f;
    logMessage("ammo_regen_duration: %f", static_cast<double>(chargeRegenDuration));
    if (entry != nullptr) {
        partNumber = entry->part_num;
        moduleSizeCode = entry->part_size;
        shieldStrength = entry->shield_max_value;
        rechargeRate = entry->shield_recharge_rate;
    }
}

engine::RgbColor ShipPart::schemeColor(int slot) {
    const PlayerProfile* profile = GameState::instance().profile;
    if (profile == nullptr || slot < 0 || slot >= colorSchemeSlotCount) {
        return engine::RgbColor{255, 255, 255};
    }
    return profile->colorScheme.colors[static_cast<std::size_t>(slot)];
}

// With no parent given the sprite goes on the ship's sprite at the mount point; with one, it sits
// on that other layer. Null when the layer has no frame name or there is nothing to attach to, so
// callers must check.
engine::Sprite* ShipPart::addPartSprite(int layer, engine::Node* parent, int zOrder, engine::RgbColor tint) {
    const auto& create = battleServices().createFrameSprite;
    if (!create || currentGameLayer == nullptr || spec == nullptr || layer < 0 || layer >= partSpriteLayerCount) {
        return nullptr;
    }
    const std::string& frame = spec->part_sprite[static_cast<std::size_t>(layer)];
    engine::Sprite* made = frame.empty() ? nullptr : create(*currentGameLayer, frame, enemyOwned ? 1 : 0);
    if (made == nullptr) {
        return nullptr;
    }
    made->removeFromParent();
    engine::Node* holder = parent != nullptr ? parent : (ship != nullptr ? ship->sprite : nullptr);
    if (holder == nullptr) {
        return nullptr;
    }
    holder->addChildWithZ(made, zOrder);
    made->setAnchorPoint(Point(0.5f, 0.5f));
    if (parent == nullptr) {
        // The ship's sprite is anchored at its design's origin.
        made->setPosition(holder->getAnchorPointInPoints() + mountPoint);
        made->setRotation(static_cast<float>(rotationDegrees));
    } else {
        // Centred on the parent's content, e.g. at (20, 10) on a 40 by 20 parent. No rotation is
        // set, because a child node turns with its parent.
        const engine::Size size = parent->getContentSize();
        made->setPosition(Point(size.width * 0.5f, size.height * 0.5f));
    }
    made->setColor(tint);
    sprites.push_back(made);
    return made;
}

bool ShipPart::isTurret() const {
    return unitType == UNIT_SHIP_PART_TURRET_BASIC || unitType == UNIT_SHIP_PART_TURRET_MISSILE ||
           unitType == UNIT_SHIP_PART_TURRET_LASER;
}

void ShipPart::setPowerLine(const std::vector<Point>& line) {
    powerLine = line;
    if (isTurret()) {
        createRechargeDot();
    }
}

void ShipPart::createRechargeDot() {
    // Once made, a marker stays.
    if (hasReloadMarker) {
        return;
    }
    const bool queen = ship != nullptr && ship->unitType == UNIT_ENEMY_QUEEN;
    // A marker needs two points to travel between. A queen's turret may go without a line; its
    // marker then spins on the mount point.
    if (powerLine.size() < 2 && !queen) {
        return;
    }
    const bool playerSide = ship != nullptr && isPlayerSideType(ship->unitType);
    // Set before the sprite is attempted, so the flag can be true with no sprite; placeRechargeDot
    // allows for that.
    hasReloadMarker = queen || (playerSide && moduleSizeCode != 0);
    const auto& create = battleServices().createFrameSprite;
    if (!hasReloadMarker || !create || currentGameLayer == nullptr || ship == nullptr || ship->sprite == nullptr) {
        return;
    }
    rechargeDot = create(*currentGameLayer,
                         queen ? "turret_recharge_dot_queen.png" : "turret_recharge_dot_friendly.png", queen ? 1 : 0);
    if (rechargeDot == nullptr) {
        return;
    }
    rechargeDot->removeFromParent();
    ship->sprite->addChildWithZ(rechargeDot, 0);
    rechargeDot->setAnchorPoint(Point(0.5f, 0.5f));
    rechargeDot->setScale(queen ? 2.0f : 1.0f);
    placeRechargeDot();
}

void ShipPart::placeRechargeDot() {
    if (rechargeDot == nullptr || rechargeDot->getParent() == nullptr) {
        return;
    }
    // Power lines are in the design's coordinates, about the sprite's anchor.
    const Point along = powerLine.empty() ? mountPoint : reloadMarkerPoint();
    rechargeDot->setPosition(rechargeDot->getParent()->getAnchorPointInPoints() + along);
    rechargeDot->setRotation(std::fmod(reloadMarkerSpin, 360.0f));
}

void ShipPart::update(float dt) {
    GameObject::update(dt);
    // Broken armour disables a turret for good.
    if (isTurret() && !disabled && linkedArmour != nullptr && linkedArmour->designPart != nullptr) {
        const ShipDesignPart& record = *linkedArmour->designPart;
        if (record.groupHealthLive <= 0.0f) {
            setDisabled(true);
        }
    }
    // Stands before the disabled check, so the marker of a disabled turret goes on moving.
    if (hasReloadMarker) {
        reloadMarkerSpin += 360.0f * dt;
        placeRechargeDot();
    }
    if (disabled) {
        return;
    }
    runCommandQueue();
    regenerateCharge(dt);
    for (WeaponCommand& command : commandQueue) {
        // A command whose target is gone keeps the last point stored for it.
        if (!isObjectGone(command.target)) {
            command.targetPoint = command.target->getPosition();
        }
    }
}

Point ShipPart::reloadMarkerPoint() const {
    if (powerLine.empty()) {
        return Point();
    }
    // The marker's place shows reload progress: with a reload time of 2, a shot 0.5 ago puts it a
    // quarter of the way along the line. Once reloaded it waits at the end, and a reload time of 0
    // puts it there at once.
    const float elapsed = std::min(battleClock - lastShotTime, reloadTime);
    const float f = reloadTime > 0.0f ? std::clamp(elapsed / reloadTime, 0.0f, 1.0f) : 1.0f;
    return pointAlongPolyline(powerLine, f);
}

void ShipPart::lateUpdate(float value) {
    GameObject::lateUpdate(value);
    if (isTurret()) {
        updateArc();
    }
}

// Must run before targeting in order to be current: the reach tests use the worldPosition and
// facing stored here.
void ShipPart::updateArc() {
    worldPosition = getWorldPosition();
    const float heading = ship != nullptr ? ship->getAngle() : 0.0f;
    // Turns a clockwise-from-up heading into the anticlockwise-from-right angle that cos and sin
    // expect. A total heading of 90 gives 360 degrees, so facing is (1, 0), to the right; a
    // heading of 0 gives 450, which is straight up.
    const double angle = (360.0 - (static_cast<double>(rotationDegrees) + heading) + 90.0) / 57.29577951308232;
    facing = Point(static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle)));
    Point left;
    Point right;
    facing.rotateAroundPivot(-fieldOfView * 0.5f / degreesPerRadian, left, Point());
    facing.rotateAroundPivot(fieldOfView * 0.5f / degreesPerRadian, right, Point());
    arcLeftEdge = worldPosition + left * range;
    arcRightEdge = worldPosition + right * range;
}

Point ShipPart::getWorldPosition() const {
    if (ship == nullptr) {
        return Point();
    }
    const Point centre = ship->getPosition();
    if (isObjectGone(ship)) {
        return centre;
    }
    const float r = ship->getAngle() / degreesPerRadian;
    const float c = std::cos(r);
    const float s = std::sin(r);
    // A clockwise rotation of the mount point about the ship's centre: with the ship at 90
    // degrees, a mount at (0, 10) ends up 10 to the right of the centre.
    return Point(centre.x + mountPoint.x * c + mountPoint.y * s, centre.y - mountPoint.x * s + mountPoint.y * c);
}

void ShipPart::collectCandidates() {
    // Cleared before the layer check, so that no pointers from an earlier scan remain when there
    // is no battle.
    inReach.clear();
    candidates.clear();
    if (currentGameLayer == nullptr) {
        return;
    }
    // The ships of the side it fires at (the rosters keep the objects' order).
    GameLayer& layer = *currentGameLayer;
    // The rosters only shorten the walk; the type checks in the loop apply to either list.
    const std::vector<GameObject*>& ships = !battleScanShortcuts ? layer.objects
                                            : selectsOwnTargets  ? layer.rosters.playerSideShips(layer.objects)
                                                                 : layer.rosters.enemyShips(layer.objects);
    for (GameObject* object : ships) {
        if (isObjectGone(object) || !isShipType(object->unitType)) {
            continue;
        }
        if (ignoresQueens && object->unitType == UNIT_ENEMY_QUEEN) {
            continue;
        }
        const bool wanted = selectsOwnTargets ? isPlayerSideType(object->unitType) : isPlayerTarget(object->unitType);
        if (!wanted) {
            continue;
        }
        const Point to = object->getPosition() - worldPosition;
        // Measured to the target's edge: with range 300, a ship of radius 30 at distance 320 is in
        // reach, since 290 is below 300. Exactly at the range is out.
        if (!(range > vectorLength(to) - object->radius)) {
            continue;
        }
        // A full circle skips the angle test. Otherwise the bound is strict: with a 90 degree
        // field of view, a target at exactly 45 degrees is left out.
        if (fieldOfView < 360.0f && !(degreesBetween(facing, to) < static_cast<double>(fieldOfView) * 0.5)) {
            continue;
        }
        inReach.push_back(object);
    }
}

void ShipPart::selectTarget() {
    // The scan is limited to one per retargetInterval, but a target that has gone is replaced
    // without waiting.
    const bool targetGone = currentTarget != nullptr && isObjectGone(currentTarget);
    if (!(battleClock - lastTargetingTime > retargetInterval) && !targetGone) {
        return;
    }
    if (unitType == UNIT_SHIP_PART_TURRET_MISSILE) {
        // Set before the scan, so it replaces the catalogue's field of view that applyWeaponEntry
        // copied.
        fieldOfView = 180.0f;
    }
    collectCandidates();
    lastTargetingTime = battleClock;
    if (selectsOwnTargets) {
        // This side takes the first ship in list order; targetMode, targetKinds and attack orders
        // play no part.
        currentTarget = chosenTarget = inReach.empty() ? nullptr : inReach.front();
        return;
    }
    struct Keyed {
        GameObject* object;
        float key;
    };
    std::vector<Keyed> keyed;
    for (GameObject* object : inReach) {
        if (std::find(targetKinds.begin(), targetKinds.end(), object->unitType) == targetKinds.end()) {
            continue;
        }
        // The sort key starts as the distance to the target's edge, which the nearest and furthest
        // choices use as it is.
        const float edge = distanceBetween(worldPosition, object->getPosition()) - object->radius;
        if (edge <= range) {
            keyed.push_back({object, edge});
        }
    }
    // An attack order of the ship narrows the choice when any of its targets is here.
    if (ship != nullptr && !ship->attackList.empty()) {
        std::vector<Keyed> ordered;
        for (const Keyed& k : keyed) {
            for (const GameObject* wanted : ship->attackList) {
                if (wanted != nullptr && wanted->objectId == k.object->objectId) {
                    ordered.push_back(k);
                    break;
                }
            }
        }
        // When no ordered target is in reach the full list stands, so the turret still fires at
        // whatever is there.
        if (!ordered.empty()) {
            keyed = std::move(ordered);
        }
    }
    if (targetMode == TargetWeakest || targetMode == TargetStrongest) {
        for (Keyed& k : keyed) {
            k.key = healthOf(k.object);
        }
    }
    // Stable, so equal keys keep the battle list's order (reproducible).
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    if (targetMode == TargetStrongest) {
        // Puts the strongest first. Equal healths end up in reverse list order, because the whole
        // sorted list is turned round.
        std::reverse(keyed.begin(), keyed.end());
    }
    candidates.clear();
    for (const Keyed& k : keyed) {
        candidates.push_back(k.object);
    }
    GameObject* choice = nullptr;
    if (!candidates.empty()) {
        // With edges at 50, 120 and 300, furthest takes the last, 300. The other modes take the
        // front, which the key and the reversal have already arranged.
        choice = targetMode == TargetFurthest ? candidates.back() : candidates.front();
    }
    // With no candidates this is null, so an old target that left the arc is dropped.
    currentTarget = chosenTarget = choice;
}

// Moves rotation one step towards aim and returns the error in degrees as it was before the step,
// so a caller sees the new error only on the next call.
float ShipPart::turnTowards(float dt, float& rotation, Point current, Point aim) const {
    const float speed = isHeavyWeapon() ? 180.0f : 100.0f;
    const Point c = vectorLength(current) > 0.0f ? normalizedVector(current) : Point();
    const Point a = vectorLength(aim) > 0.0f ? normalizedVector(aim) : Point();
    float radians = std::acos(std::clamp(c.x * a.x + c.y * a.y, -1.0f, 1.0f));
    if (radians < 1.1920929e-7f) {
        radians = 0.0f;
    }
    const float error = std::fabs(radians * degreesPerRadian);
    // The turn slows near the aim to avoid swinging past it: an error of 2.5 gives weight 0.5, or
    // 50 degrees a second at speed 100. A laser starts slowing at 15 degrees, and its weight
    // replaces this one, so an error of 3 gives 0.2 rather than 0.6.
    float weight = error < 5.0f ? error / 5.0f : 1.0f;
    if (unitType == UNIT_SHIP_PART_TURRET_LASER && error < 15.0f) {
        weight = error / 15.0f;
    }
    const float side = cross(c, a);
    // Rotation grows clockwise. When the aim is directly behind, the cross product can be 0 and
    // gives no side, so clockwise is picked.
    const bool clockwise = side < 0.0f || (side == 0.0f && c.x * a.x + c.y * a.y < 0.0f);
    rotation += (clockwise ? 1.0f : -1.0f) * speed * dt * weight;
    return error;
}

float ShipPart::mountHeading() const {
    const float shipAngle = ship != nullptr ? ship->getAngle() : 0.0f;
    return shipAngle + static_cast<float>(rotationDegrees);
}

Point ShipPart::headingOnMount(float headAngle) const {
    return turnedClockwise(Point(0.0f, 1.0f), mountHeading() + headAngle);
}

// The turn is computed on the world heading, because want is a world direction, and then made
// relative to the mount again. With the ship at 30, the mount at 90 and the head at 10, the world
// heading is 130; a step of 2 clockwise makes it 132 and the head 12.
float ShipPart::turnHead(float dt, float& headAngle, Point want, engine::Sprite* head) {
    const float shipAngle = ship != nullptr ? ship->getAngle() : 0.0f;
    float worldHead = mountHeading() + headAngle;
    const float error = turnTowards(dt, worldHead, headingOnMount(headAngle), want);
    // fmod keeps the sign, so the head angle lies between -360 and 360 and may be negative.
    headAngle = std::fmod(worldHead - shipAngle - static_cast<float>(rotationDegrees), 360.0f);
    if (head != nullptr) {
        head->setRotation(headAngle);
    }
    return error;
}

void ShipPart::applyWeaponEntry() {
    if (spec == nullptr) {
        return;
    }
    playerControlled = spec->player_controlled;
    // The entry's fire_rate is used as a duration: reloadMarkerPoint divides the time since the
    // last shot by it, so a larger value means a slower reload.
    reloadTime = spec->fire_rate;
    fieldOfView = spec->fov;
    range = spec->range;
}

// Tests a bare point, with no radius allowance, and counts the limits as reachable: a point
// exactly at the range or on the arc's edge passes here, though collectCandidates would refuse it.
bool ShipPart::isOutOfReach(Point point) const {
    const Point to = point - worldPosition;
    if (vectorLength(to) > range) {
        return true;
    }
    return fieldOfView < 360.0f && degreesBetween(facing, to) > static_cast<double>(fieldOfView) * 0.5;
}

Point ShipPart::nearestQueenReactorPoint(GameObject& queen) const {
    std::vector<GameObject*> reactors;
    if (const AIObject* unit = queen.asAIObject()) {
        unit->collectReactors(reactors);
    }
    // Worked out afresh rather than read from worldPosition, so it does not depend on an earlier
    // lateUpdate.
    const Point here = getWorldPosition();
    float best = std::numeric_limits<float>::max();
    Point found;
    for (GameObject* reactor : reactors) {
        const Point at = reactor->getPosition();
        const float d = distanceBetween(at, here);
        // The strict comparison keeps the first of equally near reactors. With no reactors the
        // default Point is returned.
        if (d < best) {
            best = d;
            found = at;
        }
    }
    return found;
}

}  // namespace game
