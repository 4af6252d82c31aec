/*
 * Runs the battle life that ship kinds share: it turns design records into modules, moves the ship
 * through each tick, records hits and keeps its trails, engine sound and HUD marks.
 * createPartObjects fills parts, and kill, setWeaponsDisabled and the shield and armour code then
 * walk that list. An update trims the path, renews the facing vector, lets the hit mark lapse and
 * gives an idle player ship its next target. Timing follows battleClock, apart from the fade of
 * the HUD arrow, which follows gameTime. Other battle objects are held as plain pointers, so
 * nothing here keeps them alive.
 */
#include "game/battle/SpaceShip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/base/Log.h"
#include "engine/scene/DrawNode.h"
#include "game/battle/BattleEffects.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/GameLayer.h"
#include "game/battle/MotionBody.h"
#include "game/battle/ShipDesign.h"
#include "game/battle/ShipDesignPart.h"
#include "game/battle/ShipModuleFactory.h"
#include "game/battle/ShipPart.h"
#include "game/battle/StateHasher.h"
#include "game/battle/SteeringMath.h"
#include "game/battle/UnitTypePredicates.h"
#include "game/catalogue/TechTree.h"
#include "game/gui/LineSprites.h"
#include "game/shell/AudioManager.h"
#include "game/shell/SoundObject.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

constexpr int32_t engineTrailPoints = 70;
constexpr float idleSpeed = 5.0f;
constexpr int motherEngineSound = 61;
constexpr int queenEngineSound = 63;
const engine::RgbColor playerTrailColor{252, 67, 30};
const engine::RgbColor blueTrailColor{69, 181, 255};
const engine::RgbColor enemyTrailColor{255, 217, 64};
const engine::RgbaColorF interfaceCyan{19.0f / 255.0f, 217.0f / 255.0f, 246.0f / 255.0f, 1.0f};

// A player-side kind without a name of its own.

bool isEnemySide(int32_t type) { return type == UNIT_ENEMY_RECON_SHIP || type == UNIT_ENEMY_QUEEN; }

}  // namespace

SpaceShip::SpaceShip() = default;

SpaceShip::~SpaceShip() = default;

// The fraction of the health is cut off, not rounded, so 99.9 is shown as 99.
std::string SpaceShip::infoText() const {
    const Point v = getVelocity();
    char text[128];
    std::snprintf(text, sizeof text, "velocity: %.01f\nhealth: %d", static_cast<double>(vectorLength(v)),
                  static_cast<int>(health));
    return text;
}

// Both tests are needed: a ship that has just been given an order is still slow, and one that has
// used up its waypoints may still be gliding. A speed of 4.9 passes, 5.0 does not.
bool SpaceShip::isIdle() const { return vectorLength(getVelocity()) < idleSpeed && waypoints.empty(); }

void SpaceShip::setTargetPoint(Point point) { setMoveTarget(point, false); }

// A record without a catalogue entry, or one for which the factory returns nothing, is passed
// over, so parts can be shorter than records and an index into one does not fit the other. Each
// call appends, so calling it twice with the same records would list their modules twice.
void SpaceShip::createPartObjects(std::vector<ShipDesignPart*> records) {
    const TechTree* catalogue = designCatalogue(designProfile(nullptr));
    for (ShipDesignPart* record : records) {
        const PartSpec* entry = catalogue != nullptr ? catalogue->findPartSpec(record->partId) : nullptr;
        if (entry == nullptr) {
            logMessage("SHIP PART %d IS NOT IN THE CATALOGUE: NO MODULE", record->partId);
            continue;
        }
        record->playerControlled = entry->player_controlled;
        ShipPart* module = makeShipModule(*this, entry, *record);
        if (module == nullptr) {
            continue;
        }
        // The module keeps a pointer to the record, not a copy. The armour code reads and lowers
        // the group health through it, so the record must live as long as the module uses it.
        module->designPart = record;
        module->enemyOwned = isEnemySide(unitType);
        module->setPowerLine(record->powerLine);
        module->partNumber = record->partId;
        // This has to come before the block for the enemy kinds, which replaces the catalogue's
        // field of view with a full circle.
        module->fieldOfView = entry->fov;
        module->rotationDegrees = static_cast<int32_t>(record->rotation);
        module->moduleSizeCode = record->moduleSizeCode;
        if (unitType == UNIT_ENEMY_QUEEN || unitType == UNIT_ENEMY_RECON_SHIP) {
            // Modules of queens and recon ships pick their own targets among the listed kinds;
            // planets are added for the recon ship alone.
            module->selectsOwnTargets = true;
            module->commanded = false;
            module->targetKinds = {UNIT_MOTHER_SHIP, UNIT_FRIGATE_SHIP, UNIT_FIGHTER_SHIP};
            if (unitType == UNIT_ENEMY_RECON_SHIP) {
                module->targetKinds.push_back(UNIT_PLANET);
            }
            module->fieldOfView = 360.0f;
        } else if (unitType == UNIT_ALLIED_SHIP) {
            module->commanded = false;
        }
        parts.push_back(module);
        if (currentGameLayer != nullptr) {
            currentGameLayer->addObject(module);
        }
    }
}

// Finds the distance at which every counted turret of the design can reach: ranges of 900 and 1500
// give 900. Turrets that the catalogue does not know, or whose part size is 0, are left out. It
// reads designParts rather than parts, so it does not depend on the modules having been built.
void SpaceShip::computeMinWeaponRange() {
    const TechTree* catalogue = designCatalogue(designProfile(nullptr));
    float smallest = std::numeric_limits<float>::max();
    for (const ShipDesignPart* record : designParts) {
        if (record->unitType != UNIT_SHIP_PART_TURRET_BASIC && record->unitType != UNIT_SHIP_PART_TURRET_MISSILE &&
            record->unitType != UNIT_SHIP_PART_TURRET_LASER) {
            continue;
        }
        const PartSpec* entry = catalogue != nullptr ? catalogue->findPartSpec(record->partId) : nullptr;
        if (entry != nullptr && entry->part_size != 0) {
            smallest = std::min(smallest, entry->range);
        }
    }
    // If no turret counted, smallest still holds the largest float, far above this bound, and the
    // ship gets the fallback range.
    if (smallest > 1000000.0f) {
        minWeaponRange = noWeaponRange;
        noQueenWeapons = true;
    } else {
        minWeaponRange = smallest;
    }
    logMessage("MIN_WEAPON_RANGE: %f", static_cast<double>(minWeaponRange));
}

void SpaceShip::update(float dt) {
    AIObject::update(dt);
    // The base update may have ended this ship; going on would hand orders to a unit that is
    // already gone.
    if (isObjectGone(this)) {
        return;
    }
    const bool playerSide = isPlayerShipType(unitType);
    // The path to the first waypoint is asked for again while the ship is under way, but at most
    // once per second of battle time.
    if (playerSide && !waypoints.empty() && battleClock - lastPathRequestTime > 1.0f) {
        if (currentGameLayer != nullptr) {
            currentGameLayer->requestShipPath(*this, getPosition(), waypoints.front());
        }
        lastPathRequestTime = battleClock;
    }
    if (playerSide && !pathPoints.empty()) {
        advanceWaypoints();
    }
    // Turns the angle, in degrees clockwise from up, into a unit vector: 0 gives (0, 1) and 90
    // gives (1, 0). The added full turn does not change the result.
    const float a = 2.0f * 3.14159265f - getAngle() * 3.14159265f / 180.0f + 3.14159265f / 2.0f;
    facingVector = Point(std::cos(a), std::sin(a));
    // The mark lasts one second after the latest hit, because recordHit renews hitTime each time.
    if (hitFlag && battleClock - hitTime > 1.0f) {
        hitFlag = false;
    }
    if (playerSide) {
        scanForTargetGroup();
        // An idle ship follows its escort target first. Without one to follow, it closes on the
        // target group, and then only in formation mode with an empty attack list.
        if (escortTarget != nullptr && isIdle()) {
            setTargetPoint(escortTarget->getPosition());
        } else if (formationMode && isIdle() && attackList.empty() && !targetGroup.empty()) {
            // The goal is the mean position of the members still present: two at (0, 0) and (100,
            // 0) give (50, 0). If all are gone, count stays 0 and the division is skipped.
            Point sum;
            int count = 0;
            for (GameObject* member : targetGroup) {
                if (!isObjectGone(member)) {
                    sum = sum + member->getPosition();
                    ++count;
                }
            }
            if (count > 0) {
                setTargetPoint(sum * (1.0f / static_cast<float>(count)));
            }
        }
        // A facing point within 1 unit of the origin counts as not set. Clearing it after use
        // makes the ship turn to it once, not every time it falls idle.
        if (vectorLength(facingPoint) > 1.0f && isIdle()) {
            setTargetPoint(facingPoint);
            facingPoint = Point();
        }
    }
    updateEngineSoundPitch();
}

// Drops path points that the ship has reached or left behind, wherever they stand in the path.
// With a radius of 100 and the usual limits, a point closer than 50 goes. So does one that lies
// over 400 farther from the path's end than the ship does: 900 against 450 is dropped, 800 against
// 450 stays.
void SpaceShip::advanceWaypoints() {
    if (pathPoints.empty()) {
        return;
    }
    const bool wide = unitType == UNIT_ENEMY_RECON_SHIP && enemyType == 2;
    const float nearLimit = radius * (wide ? 2.0f : 0.5f);
    const float farLimit = radius * (wide ? 6.0f : 4.0f);
    const Point position = getPosition();
    // Copied before the loop, so the yardstick stays the same while points are erased. The end
    // point has distance 0 to itself and cannot count as behind; it goes only when the ship comes
    // near it.
    const Point last = pathPoints.back();
    bool removed = true;
    while (removed && !pathPoints.empty()) {
        removed = false;
        for (auto it = pathPoints.begin(); it != pathPoints.end(); ++it) {
            const bool near = distanceBetween(*it, position) < nearLimit;
            const bool behind = distanceBetween(*it, last) - distanceBetween(position, last) > farLimit;
            if (near || behind) {
                // Erasing makes the iterator invalid, so the scan starts again from the front
                // until a whole pass removes nothing.
                pathPoints.erase(it);
                removed = true;
                break;
            }
        }
    }
}

// Only shots from the opposing side are recorded, and the record names the shooter instead of the
// bullet.
void SpaceShip::onBulletCollision(GameObject* partner) {
    AIObject::onBulletCollision(partner);
    if (partner == nullptr) {
        return;
    }
    const bool enemyShip = isEnemySide(unitType);
    if (isPlayerSideType(unitType) && partner->unitType == UNIT_ENEMY_BULLET) {
        recordHit(partner->shooterOf());
    } else if (enemyShip && (partner->unitType == UNIT_FRIENDLY_BULLET || partner->unitType == UNIT_MISSILE_FRIENDLY)) {
        recordHit(partner->shooterOf());
    }
}

void SpaceShip::registerHit(GameObject* attacker) { recordHit(attacker); }

// The attacker may be null: the hit mark is still set, but hitAttacker is then null too and a
// queen notes no one.
void SpaceShip::recordHit(GameObject* attacker) {
    hitFlag = true;
    hitTime = battleClock;
    hitAttacker = attacker;
    if (unitType == UNIT_ENEMY_QUEEN && attacker != nullptr) {
        recordAttacker(attacker);
    }
}

void SpaceShip::recordAttacker(GameObject*) {}

void SpaceShip::kill() {
    if (isObjectGone(this)) {
        return;
    }
    // Modules are battle objects of their own and would stay in the battle without their ship, so
    // they are ended with it, their effects first. The check above keeps this from running again
    // for a ship already gone.
    for (ShipPart* module : parts) {
        module->stopEffects();
        module->kill();
    }
    AIObject::kill();
}

void SpaceShip::explode() {
    if (currentGameLayer != nullptr && currentGameLayer->effects != nullptr) {
        currentGameLayer->effects->spawnExplosion(getPosition(), unitType == UNIT_FRIGATE_SHIP ? 3 : 0);
    }
}

void SpaceShip::setWeaponsDisabled(bool flag) {
    for (ShipPart* module : parts) {
        if (module->isTurret()) {
            module->setDisabled(flag);
        }
    }
}

// Keeps the ship's offset from the mothership while moving it to a new place: a ship at (130, 40),
// with the mothership at (100, 0) and a goal of (500, 500), lands at (530, 540). It has to run
// while the mothership still stands at its old position, or the offset comes out wrong. The trails
// restart so that they do not stretch across the jump.
void SpaceShip::moveWithMotherShip(float x, float y) {
    GameObject* mother = getMotherShip();
    const Point base = mother != nullptr ? mother->getPosition() : Point();
    const Point moved = (getPosition() - base) + Point(x, y);
    setPositionAndAngle(moved, 0.0f);
    resetTrails();
}

// The started flag is set even if the kind has no sound or there is no audio manager, so later
// calls return at once until stopEngineSound clears it.
void SpaceShip::startEngineSound() {
    if (soundObject != nullptr || engineSoundStarted) {
        return;
    }
    int sound = -1;
    if (isPlayerShipType(unitType)) {
        sound = motherEngineSound;
    } else if (unitType == UNIT_ENEMY_QUEEN) {
        sound = queenEngineSound;
    }
    if (sound >= 0) {
        if (AudioManager* audio = AudioManager::current()) {
            soundObject = audio->playSound(static_cast<SoundId>(sound), AudioChannel::Engines, true, true, this);
        }
    }
    engineSoundStarted = true;
}

void SpaceShip::stopEngineSound() {
    if (soundObject != nullptr) {
        // The sound loses its link back to the ship before the ship lets go of it, so it does not
        // keep pointing at a unit that may vanish.
        soundObject->stopped = true;
        soundObject->unit = nullptr;
        soundObject = nullptr;
    }
    engineSoundStarted = false;
}

// The value follows the share of the speed limit in use: half speed gives 5, or 2.5 for a queen.
// The limit is the divisor, so zero is turned away first.
void SpaceShip::updateEngineSoundPitch() {
    if (soundObject == nullptr || unitType == UNIT_MISSILE_FRIENDLY || motionBody == nullptr ||
        motionBody->speedLimit <= 0.0f) {
        return;
    }
    const float ratio = vectorLength(getVelocity()) / motionBody->speedLimit;
    setSoundPitch(soundObject, ratio * (unitType == UNIT_ENEMY_QUEEN ? 5.0f : 10.0f));
}

// Each object id is listed once, and adding it again keeps the first value. The search reads ids
// through the stored pointers, so an object must be removed here before it is deleted.
void SpaceShip::addTrackedObject(float value, GameObject* object) {
    if (object == nullptr) {
        return;
    }
    for (const auto& [tracked, v] : trackedObjects) {
        if (tracked->objectId == object->objectId) {
            return;
        }
    }
    trackedObjects.emplace_back(object, value);
}

void SpaceShip::removeTrackedObject(GameObject* object) {
    if (object == nullptr) {
        return;
    }
    auto found = std::find_if(trackedObjects.begin(), trackedObjects.end(),
                              [object](const auto& entry) { return entry.first->objectId == object->objectId; });
    if (found != trackedObjects.end()) {
        trackedObjects.erase(found);
    }
}

void SpaceShip::createEngineTrail(float x, float y) {
    auto trail = std::make_unique<EngineTrail>();
    trail->mount = Point(x, y);
    trail->pointCount = engineTrailPoints;
    trail->color = unitType == UNIT_ENEMY_RECON_SHIP ? blueTrailColor : playerTrailColor;
    // Filling the samples with the current position gives a new trail no length, instead of a line
    // from the origin to the ship.
    trail->points.assign(engineTrailPoints, getPosition());
    trail->times.assign(engineTrailPoints, 0.0f);
    trail->creationTime = battleClock;
    lastTrailTime = battleClock;
    trails.push_back(std::move(trail));
}

void SpaceShip::createTrails(const std::vector<Point>& mounts, int32_t length) {
    for (const Point& mount : mounts) {
        auto trail = std::make_unique<EngineTrail>();
        trail->mount = mount;
        // A negative length counts as 0 and gives a trail without points.
        trail->pointCount = std::max(0, length);
        if (isEnemySide(unitType)) {
            trail->color = enemyTrailColor;
        } else if (unitType == UNIT_MISSILE_FRIENDLY) {
            trail->color = blueTrailColor;
        }
        trail->points.assign(static_cast<std::size_t>(trail->pointCount), getPosition());
        trail->times.assign(static_cast<std::size_t>(trail->pointCount), 0.0f);
        trails.push_back(std::move(trail));
    }
    lastTrailTime = battleClock;
}

void SpaceShip::resetTrails() {
    const Point at = getPosition();
    for (const std::unique_ptr<EngineTrail>& trail : trails) {
        trail->resetTo(at, battleClock);
    }
}

void SpaceShip::clearTrails() { trails.clear(); }

// The lists go in by length, since the addresses they hold would differ from run to run.
void SpaceShip::hashState(StateHasher& hasher) const {
    AIObject::hashState(hasher);
    hasher.addInt(static_cast<int64_t>(waypoints.size()));
    hasher.addInt(static_cast<int64_t>(attackList.size()));
}

void SpaceShip::drawHudPass1(engine::DrawNode* first, engine::DrawNode* second) {
    if (unitType == UNIT_FRIGATE_SHIP || unitType == UNIT_ALLIED_SHIP || hitFlashActive) {
        AIObject::drawHudPass1(first, second);
    }
    if (first == nullptr || currentGameLayer == nullptr || waypoints.empty()) {
        return;
    }
    const float hudScale = zoomLevel;
    if (orderPreview) {
        const Point start = engine::pointApplyAffineTransform(waypoints.front(),
                                                              currentGameLayer->localToWorldTransform());
        const Point toPointer = normalizedVector(currentGameLayer->cursorScreenPosition() - start);
        first->appendSegment(start, start + toPointer * (radius * hudScale), 1.5f, interfaceCyan);
    }
    if (vectorLength(facingPoint) > 0.0f) {
        const Point last = waypoints.back();
        const Point tip = engine::pointApplyAffineTransform(last, currentGameLayer->localToWorldTransform());
        // The arrow fades in over half a second on a curve that is flat at both ends: after 0.25
        // seconds u is 0.5 and the opacity 0.5, and from 0.5 seconds on it stays 1.
        const float u = std::clamp(std::min(gameTime - facingArrowTime, 0.5f) * 2.0f, 0.0f, 1.0f);
        const float opacity = u * u * u * (u * (6.0f * u - 15.0f) + 10.0f);
        drawArrowHead(first, second, 2.0f * radius * hudScale, opacity, normalizedVector(facingPoint - last), tip);
    }
}

void SpaceShip::drawHudPass2(engine::DrawNode* first, engine::DrawNode*) {
    if (first == nullptr || currentGameLayer == nullptr) {
        return;
    }
    const bool playerSide = isPlayerShipType(unitType);
    // Uses the global layer without a check of its own and so relies on the early return above.
    const auto toScreen = [](Point p) {
        return engine::pointApplyAffineTransform(p, currentGameLayer->localToWorldTransform());
    };
    if (playerSide && !selected && !waypoints.empty()) {
        first->appendDot(toScreen(waypoints.front()), 3.0f, engine::RgbaColorF{0.0f, 1.0f, 0.0f, 1.0f});
    }
    if (showOrderRing) {
        engine::RgbaColorF faint = interfaceCyan;
        faint.a = 0.25f;
        const Point centre = getScreenPosition();
        first->appendCircleOutline(centre, radius * 1.5f * zoomLevel, 1.0f, 60, faint);
        if (!waypoints.empty()) {
            first->appendSegment(centre, toScreen(waypoints.front()), 1.0f, faint);
        }
    }
}

}  // namespace game
