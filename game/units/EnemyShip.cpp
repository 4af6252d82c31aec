/*
 * Runs a swarm ship from its making out of a strain, through chase or supply flight, to its death
 * or absorption and its later revival. The constructor copies the strain's figures, and the enemy
 * class taken from it picks the branch in the per-tick update: supply ships walk through source
 * and queen steps, the others head for their target. Movement is expressed through shared
 * waypoints, which a requested path may replace. A life ends through kill, which keeps the
 * battle's statistics, or through deactivate, which hands over supplies or drains a planet;
 * restoreHealth then resets the per-life state for reuse. Static helpers at the end number and
 * gather linked swarms.
 */
#include "game/units/EnemyShip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ActionColors.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattlePlanet.h"
#include "game/battle/BattleQueen.h"
#include "game/battle/BattleServices.h"
#include "game/battle/EnemyStrain.h"
#include "game/battle/GameLayer.h"
#include "game/battle/MotionBody.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/ShieldSource.h"
#include "game/battle/ShipDesignPart.h"
#include "game/battle/StateHasher.h"
#include "game/battle/SteeringMath.h"
#include "game/battle/SwarmWalk.h"
#include "game/battle/UnitSetup.h"
#include "game/battle/UnitTypePredicates.h"
#include "game/graphics/MountPoints.h"
#include "game/shell/ColorScheme.h"
#include "game/shell/ColorSchemeTable.h"
#include "game/shell/UnitType.h"
#include "game/units/Bullet.h"
#include "game/units/QueenShipSpawner.h"
#include "game/units/TurretBasic.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

constexpr float fadeInSeconds = 0.5f;
constexpr int bodyZOrder = 6;
constexpr float launchTurnRate = 90.0f;
constexpr float cruiseTurnRate = 180.0f;
// Supply ships: how near the source a ship chooses its queen, where it
// holds station while no queen needs it, the margins it keeps.
constexpr float supplyPickupReach = 2000.0f;
constexpr float holdStationGap = 1500.0f;
constexpr float planetMargin = 2000.0f;
constexpr float shipMargin = 2500.0f;
constexpr float supplyPathSeconds = 2.0f;
constexpr float waypointSeconds = 0.5f;
// The scheme whose last colour tints the enemy engines.
constexpr int32_t enemyEngineScheme = 1001;
const Point spriteMargin{50.0f, 50.0f};
const engine::RgbColor lightShotColour{255, 255, 0};

// A scheme that is found must hold at least one colour, because its last one is taken without a
// further check.
engine::RgbColor engineTint() {
    const ColorScheme* scheme = ColorSchemeTable::build().find(enemyEngineScheme);
    return scheme != nullptr ? scheme->colors.back() : EnemyShip::fallbackEngineTint;
}

// A sprite of the enemy sheet as a child of `parent`; null without sheets.
engine::Sprite* childSprite(engine::Sprite* parent, const char* frame, Point anchor, Point at) {
    const auto& create = battleServices().createFrameSprite;
    if (parent == nullptr || !create || currentGameLayer == nullptr) {
        return nullptr;
    }
    engine::Sprite* made = create(*currentGameLayer, frame, 1);
    if (made == nullptr) {
        return nullptr;
    }
    // A sprite has one parent at a time, so it is detached from wherever the factory placed it
    // before it joins `parent`. From then on its position and rotation are relative to that
    // parent.
    made->removeFromParent();
    parent->addChild(made);
    made->setAnchorPoint(anchor);
    made->setPosition(at);
    return made;
}

BattleQueen* asQueen(GameObject* object) {
    return dynamic_cast<BattleQueen*>(object);
}

EnemyShip* asEnemyShip(AIObject* object) {
    return dynamic_cast<EnemyShip*>(object);
}

}  // namespace

// The strain's values are copied first because the later steps read them: setupUnitData needs the
// look and texture name, setUpBody the speed, and isLight the enemy class. Without a strain the
// ship still gets a body, but with speed 0, strain id -1 and no modules.
EnemyShip::EnemyShip(EnemyStrain* shipStrain) {
    strain = shipStrain;
    unitType = UNIT_ENEMY_RECON_SHIP;
    hoverInfoShown = true;
    glowEnabled = true;
    // Swarm ships glow in their own fiery colour, whatever their strain's.
    secondColor = engine::RgbColor{245, 55, 12};
    aiMode = modeSwarmShip;
    awarenessRange = 1500.0f;
    chaseLimit = baseSearchRange;
    float strainSpeed = 0.0f;
    UnitLook look;
    if (strain != nullptr) {
        strainId = strain->strainId;
        textureId = strain->textureId;
        textureFileName = strain->textureFileName;
        fireInterval = strain->fireRate;
        bulletDamage = strain->bulletDamage;
        attackRange = strain->attackRange;
        enemyType = strain->enemyClass;
        maxHealth = health = strain->health;
        strainSpeed = strain->maxSpeed;
        look.outline = strain->outline;
        look.color = strain->color;
    }
    setupUnitData(*this, false, &look, textureFileName);
    setUpBody(strainSpeed);

    // Swarm ships pass through each other, their side's bullets and their queens without a
    // collision. Queens are also among the avoided types, so steering still keeps clear of them.
    for (int32_t type : {UNIT_ENEMY_RECON_SHIP, UNIT_ENEMY_BULLET, UNIT_ENEMY_QUEEN}) {
        ignoreCollisionWith[static_cast<std::size_t>(type)] = 1;
    }
    switchOnAvoidTypes();
    targetTypes = {UNIT_MOTHER_SHIP,    UNIT_FRIGATE_SHIP,     UNIT_FIGHTER_SHIP,   UNIT_RECON_SHIP, UNIT_BOMBER_SHIP,
                   UNIT_PLAYER_SIDE_25, UNIT_PROTECTION_POINT, UNIT_PLAYER_SIDE_23, UNIT_WARP_GATE};

    if (sprite != nullptr) {
        sprite->setOpacity(0);
        sprite->setZOrder(bodyZOrder);
        sprite->startAction(engine::FadeIn::create(fadeInSeconds));
    }
    setUpTurrets();
    if (isLight()) {
        turretSprite = childSprite(sprite, "light_enemy_turret.png", Point(0.5f, 0.3125f), turretMountPoint());
    }
    serial = enemyAiIndexCounter++;
    thinkIndex = serial;
}

EnemyShip::~EnemyShip() = default;

void EnemyShip::setUpBody(float strainSpeed) {
    if (motionBody == nullptr) {
        return;
    }
    motionBody->mass = 1.0f;
    motionBody->forceScale = 1.0f;
    motionBody->turnRate = launchTurnRate;
    // Within two per cent of the strain's speed.
    const float u = static_cast<float>(engine::gameRand()) / 32767.0f;
    // For a strain speed of 500, u = 0 gives 490, u = 0.5 gives 500 and u = 1 gives 510. The draw
    // happens once, at construction; restoreHealth does not repeat it.
    const float topSpeed = strainSpeed + u * 0.04f * strainSpeed - 0.02f * strainSpeed;
    logMessage("ENEMY SHIP MAX_V set to: %f", static_cast<double>(topSpeed));
    motionBody->rampSpeedTo(topSpeed, battleClock);
    motionBody->movementMode = MotionBody::modeSwarmShip;
}

void EnemyShip::setUpTurrets() {
    if (strain == nullptr || strain->designParts.empty()) {
        return;
    }
    // Modules mount about the ship's position, the middle of its sprite.
    partRecords_ = strain->designPartsAbout(strainSpriteCentre(*this));
    // designParts holds bare pointers into partRecords_, which owns the records. The two must be
    // refilled together, since replacing the records alone would leave the pointers dangling.
    designParts.clear();
    for (const auto& record : partRecords_) {
        designParts.push_back(record.get());
    }
    createPartObjects(designParts);
    for (ShipPart* part : parts) {
        // Only modules that are basic turrets take the strain's gun figures. Damage is cut to a
        // whole number, so 7.9 becomes 7, and the one fire rate serves as both reload time and
        // charge time.
        if (auto* gun = dynamic_cast<TurretBasic*>(part)) {
            gun->damage = static_cast<int32_t>(strain->bulletDamage);
            gun->range = strain->attackRange;
            gun->reloadTime = strain->fireRate;
            gun->chargeRegenDuration = strain->fireRate;
        }
    }
}

Point EnemyShip::turretMountPoint() const {
    if (strain == nullptr) {
        return spriteMargin;
    }
    // The outline is measured without the sprite's border, so the border is added to reach sprite
    // coordinates: a mount at (30, 80) becomes (80, 130).
    return centreLineMountPoint(strain->outline) + spriteMargin;
}

std::string EnemyShip::infoText() const {
    const char* kind = isSupply() ? "SUPPLY ENEMY" : (isHeavy() ? "HEAVY ENEMY" : "LIGHT ENEMY");
    // Two ints of at most 11 characters each, the slash and the terminator need 24 bytes, so the
    // buffer holds any pair. Health is cut, not rounded: 0.6 left is shown as 0.
    char counts[33];
    std::snprintf(counts, sizeof counts, "%d/%d", static_cast<int>(health), static_cast<int>(maxHealth));
    return std::string("\n") + kind + "\n" + counts;
}

void EnemyShip::firstTick() {
    GameObject::firstTick();
    GameLayer* layer = currentGameLayer;
    // Only supply ships keep an obstacle list, and it is filled only while empty, so entries
    // already there stay as they are.
    if (!isSupply() || !pathObstacles.empty() || layer == nullptr) {
        return;
    }
    for (GameObject* object : layer->objects) {
        if (object->unitType == UNIT_PLANET && object != layer->sun) {
            addAvoided(object, planetMargin);
        }
    }
    // All live queens start out as obstacles, even the one the ship will later deliver to;
    // chooseSupplyQueen takes her off the list when she is picked.
    for (AIObject* queen : liveQueens) {
        addAvoided(queen, shipMargin);
    }
    addAvoided(layer->motherShip, shipMargin);
    for (AIObject* ship : layer->playerShips) {
        if (ship->unitType == UNIT_FRIGATE_SHIP) {
            addAvoided(ship, shipMargin);
        }
    }
}

void EnemyShip::update(float dt) {
    SpaceShip::update(dt);
    // The base update can end the ship's life, and nothing below should act for a ship that has
    // left the battle.
    if (isObjectGone(this)) {
        return;
    }
    // The ship leaves the bay with the slow launch turn rate and gets the faster one after a tenth
    // of a second. Past the first second this step no longer touches the rate.
    if (motionBody != nullptr && aliveTime > 0.1f && aliveTime < 1.0f) {
        motionBody->turnRate = cruiseTurnRate;
    }
    const float fade = std::min(aliveTime, 1.0f);
    // Opacity follows age: 0.5 s gives 127. The window runs to two seconds although the fade is
    // full after one, so that a tick beyond the first second writes the full 255; otherwise the
    // ship could stay at the value of its last tick before it.
    if (sprite != nullptr && aliveTime < 2.0f) {
        sprite->setOpacity(static_cast<uint8_t>(static_cast<int>(fade * 255.0f) & 0xff));
    }
    aimTurretSprite();
    if (currentGameLayer != nullptr && currentGameLayer->allEnemiesOnMothership) {
        chaseLimit = allOutSearchRange;
    }
    updateConduct();
    if (trails.empty() && aliveTime > 0.1f) {
        createEngineLook();
    }
}

float EnemyShip::emergence() const { return std::clamp(aliveTime, 0.0f, 1.0f); }

void EnemyShip::aimTurretSprite() {
    if (turretSprite == nullptr || sprite == nullptr || isObjectGone(target) || target->unitType == UNIT_PLANET) {
        return;
    }
    const Point d = normalizedVector(target->getPosition() - getPosition());
    // Sprite rotation is in degrees, clockwise from straight up, while cos and sin want radians
    // counter-clockwise from the x axis. A rotation of 90 gives a full turn here, thus the heading
    // (1, 0), to the right.
    const float a = 2.0f * pi - sprite->getRotation() * pi / 180.0f + pi / 2.0f;
    const Point h = normalizedVector(Point(std::cos(a), std::sin(a)));
    // Signed, clockwise from the heading: the turret turns to either side.
    const float cross = h.x * d.y - h.y * d.x;
    const float dot = std::clamp(h.x * d.x + h.y * d.y, -1.0f, 1.0f);
    // The minus sign turns the counter-clockwise result back into sprite rotation. With heading
    // (1, 0) and the target straight up, cross is 1 and dot is 0, so the turret is set to -90;
    // added to the hull's 90, it points up.
    const float angle = -std::atan2(cross, dot);
    turretSprite->setRotation(std::fabs(angle) < 1.1920929e-7f ? 0.0f : angle * 180.0f / pi);
}

void EnemyShip::updateConduct() {
    if (isSupply()) {
        runSupplySteps();
        return;
    }
    if (isObjectGone(target)) {
        return;
    }
    // Until a path is ready, the single waypoint is set again each tick to where the target is
    // now, so the ship follows a moving target. A ready path is left alone until its waypoints run
    // out.
    if (!pathReady || waypoints.empty()) {
        waypoints.assign(1, target->getPosition());
        pathReady = false;
    }
    // Range is measured to the target's edge, not its centre: at distance 1000, a target of radius
    // 300 is 700 away and within a range of 800. Heavy ships do not fire from here; their gun is a
    // module.
    if (isLight() && getPosition().distanceTo(target->getPosition()) - target->radius < attackRange) {
        fireAtTarget();
    }
}

// Works in two stages told apart by supplyQueen: while it is null the ship deals with its source,
// and once it is set the ship heads for that queen. With neither a source nor a queen, only the
// path and waypoint timers run.
void EnemyShip::runSupplySteps() {
    GameObject* source = supplyDestination;
    if (source != nullptr && supplyQueen == nullptr) {
        const Point from = source->getPosition();
        const Point here = getPosition();
        // The gap is taken between the two hulls: with a ship radius of 50 and a source radius of
        // 800, a queen is chosen once the centres are less than 2850 apart.
        if (here.distanceTo(from) - radius - source->radius - supplyPickupReach < 0.0f) {
            chooseSupplyQueen();
        }
        if (supplyQueen == nullptr) {
            // The station lies on the ship's own side of the source. Its gap of 1500 is inside the
            // pickup reach of 2000, so a waiting ship keeps looking for a queen on each tick.
            setMoveTarget(from + normalizedVector(here - from) * (source->radius + holdStationGap), false);
        } else {
            followSupplyQueen();
        }
    } else if (supplyQueen != nullptr) {
        const BattleQueen* queen = asQueen(supplyQueen);
        // A queen whose reserve is full is exchanged for one with room. If there is none,
        // chooseSupplyQueen changes nothing, and a live but full queen is still followed.
        if (isObjectGone(supplyQueen) || (queen != nullptr && queen->reserveRatio >= 1.0f)) {
            chooseSupplyQueen();
        }
        // A queen that died with no other to take her place is not followed
        // to where dead queens are parked: the ship goes back to its source.
        if (isObjectGone(supplyQueen)) {
            supplyQueen = nullptr;
        } else {
            followSupplyQueen();
        }
    }
    // followSupplyQueen may just have handed the ship over to the queen, and a ship that is gone
    // must not ask for a path.
    if (isObjectGone(this)) {
        return;
    }
    if (battleClock - lastSupplyPathTime > supplyPathSeconds && !waypoints.empty()) {
        if (currentGameLayer != nullptr) {
            const Point here = getPosition();
            const Point goal = waypoints.front();
            // The path begins four radii ahead of the ship on the line to the goal, which is 200
            // units for a radius of 50.
            currentGameLayer->requestShipPath(*this, here + normalizedVector(goal - here) * (4.0f * radius), goal);
        }
        lastSupplyPathTime = battleClock;
    }
    if (battleClock - lastWaypointAdvance > waypointSeconds) {
        advanceWaypoints();
        lastWaypointAdvance = battleClock;
    }
}

void EnemyShip::followSupplyQueen() {
    if (supplyQueen == nullptr) {
        return;
    }
    const Point queenAt = supplyQueen->getPosition();
    // Over her hull the ship is taken in.
    if (getPosition().distanceTo(queenAt) < supplyQueen->radius) {
        // Absorption goes through deactivate, not kill: the queen receives the supplies, and the
        // destroyed-ship counts and the strain's death figures stay untouched.
        deactivate();
        return;
    }
    if (!pathReady || waypoints.empty()) {
        waypoints.assign(1, queenAt);
        pathReady = false;
    }
}

// One pass over the live queens finds both the nearest and the one with the lowest reserve, and a
// random draw then picks between them. With a single candidate both are the same queen, so the
// draw does not matter. On a tie the later queen in the list wins.
void EnemyShip::chooseSupplyQueen() {
    BattleQueen* nearest = nullptr;
    BattleQueen* neediest = nullptr;
    float nearestKey = 0.0f;
    float neediestKey = 0.0f;
    const Point here = getPosition();
    for (AIObject* unit : liveQueens) {
        BattleQueen* queen = asQueen(unit);
        if (queen == nullptr || isObjectGone(queen) || !(queen->reserveRatio < 1.0f)) {
            continue;
        }
        // Squared distances order the queens just as true distances would, without a square root.
        const float squared = squaredDistance(here, queen->getPosition());
        if (nearest == nullptr || squared <= nearestKey) {
            nearest = queen;
            nearestKey = squared;
        }
        if (neediest == nullptr || queen->reserveRatio <= neediestKey) {
            neediest = queen;
            neediestKey = queen->reserveRatio;
        }
    }
    if (nearest == nullptr) {
        return;
    }
    const float r = static_cast<float>(engine::gameRand()) / 32767.0f;
    GameObject* chosen = r <= 0.5f ? nearest : neediest;
    GameObject* previous = supplyQueen;
    // The chosen queen must leave the obstacle list, or paths would keep a margin of 2500 from the
    // very hull the ship has to reach. The queen given up becomes an obstacle again.
    removeAvoided(chosen);
    if (previous != nullptr && previous != chosen) {
        addAvoided(previous, shipMargin);
    }
    supplyQueen = chosen;
    // The old route led to the holding station or to the former queen. With the list empty, the
    // next followSupplyQueen call aims straight at the new one.
    waypoints.clear();
    pathPoints.clear();
    pathReady = false;
}

void EnemyShip::createEngineLook() {
    const bool heavy = isHeavy();
    trailScale = heavy ? 0.1f : 0.04f;
    if (isSupply()) {
        trailWidth *= 2;
    }
    // Trails mount about the ship's position like its modules; the engine
    // picture sits on the sprite at the strain's engine position.
    const Point centre = strainSpriteCentre(*this);
    if (strain != nullptr) {
        std::vector<Point> mounts;
        for (const Point& at : strain->enginePositions) {
            // Strain positions are in sprite coordinates, trail mounts relative to the centre: an
            // engine at (80, 20) with the centre at (80, 100) mounts at (0, -80).
            mounts.push_back(at - centre);
        }
        createTrails(mounts, heavy ? 8 : 10);
    }
    // The picture is placed by the first trail, so there must be one. A ship that already has its
    // engine picture keeps it and gains only the trails.
    if (trails.empty() || engineSprite != nullptr) {
        return;
    }
    // Adding the centre back turns the mount into sprite coordinates again. The anchor is the
    // picture's top middle, so it hangs down from a point 20 units above the engine.
    engineSprite = childSprite(sprite, "enemy_ship_engine.png", Point(0.5f, 1.0f),
                               trails.front()->mount + centre + Point(0.0f, 20.0f));
    if (engineSprite != nullptr) {
        engineSprite->setColor(engineTint());
    }
}

void EnemyShip::fireAtTarget() {
    if (isObjectGone(target) || target->unitType == UNIT_PLANET || !(battleClock - lastShotTime > fireInterval)) {
        return;
    }
    const Point here = getPosition();
    const Point d = normalizedVector(target->getPosition() - here);
    // The time is noted before the pool is checked, so the interval starts anew even when no
    // bullet can be made.
    lastShotTime = battleClock;
    if (objectPool == nullptr) {
        return;
    }
    BulletOrder order;
    order.shooter = this;
    // A light ship's shot does this fixed damage; the strain's bullet damage goes to turret
    // modules in setUpTurrets.
    order.damage = lightShotDamage;
    order.color = lightShotColour;
    order.kind = bulletKindSmall;
    order.velocity = d * lightShotSpeed;
    order.aimPoint = target->getPosition();
    // The bullet starts at the edge of the hull on the target's side, not at the ship's centre.
    order.position = here + d * radius;
    if (auto* bullet = dynamic_cast<Bullet*>(objectPool->acquireBullet(order))) {
        bullet->lifetime = lightShotLifetime;
    }
}

void EnemyShip::onBulletCollision(GameObject* partner) {
    SpaceShip::onBulletCollision(partner);
    if (partner == nullptr || isObjectGone(this)) {
        return;
    }
    if (isPlayerShipType(partner->unitType)) {
        // The ship dies first and is then named as the source of the ramming damage, so the object
        // has to remain valid after kill returns.
        kill();
        if (AIObject* rammed = partner->asAIObject()) {
            rammed->takeDamage(rammingDamage, this);
        }
    } else if (partner->unitType == UNIT_SHIP_PART_SHIELD_EMITTER) {
        const auto* bubble = dynamic_cast<const ShieldSource*>(partner);
        // An emitter whose shield has no strength left does not destroy the ship.
        if (bubble != nullptr && bubble->shieldStrength() > 0.0f) {
            kill();
        }
    }
}

// The check for a ship already gone makes each death count once, even if several hits land in the
// same tick. Age and position are read for the statistics before SpaceShip::kill ends the life.
void EnemyShip::kill() {
    if (isObjectGone(this)) {
        return;
    }
    explode();
    GameLayer* layer = currentGameLayer;
    if (layer != nullptr) {
        layer->destroyedEnemyValue += 1.0f;
    }
    // The loop runs over a copy, so that removeGroupMember may alter this ship's groupLeaders
    // without upsetting the iteration.
    const std::vector<GameObject*> leaders = groupLeaders;
    for (GameObject* leader : leaders) {
        leader->removeGroupMember(this);
    }
    groupLeaders.clear();
    if (layer != nullptr) {
        ++layer->destroyedEnemyShips;
    }
    if (strain != nullptr) {
        strain->totalLifeTime += aliveTime;
        ++strain->deaths;
    }
    countKillAtCapturePoint();
    SpaceShip::kill();
}

void EnemyShip::countKillAtCapturePoint() const {
    GameLayer* layer = currentGameLayer;
    if (layer == nullptr || layer->capturePoints.empty()) {
        return;
    }
    const Point here = getPosition();
    CapturePoint* nearest = nullptr;
    float best = 0.0f;
    for (CapturePoint& point : layer->capturePoints) {
        const float d = here.distanceTo(point.position);
        if (nearest == nullptr || d < best) {
            nearest = &point;
            best = d;
        }
    }
    // The list is not empty here, so nearest is set. Only the nearest point can gain the kill, and
    // only within four of its radii: for a radius of 300, closer than 1200. A larger point farther
    // off gets nothing, even if the ship died within its own four radii.
    if (best < 4.0f * nearest->radius) {
        ++nearest->killCount;
        logMessage("KILL COUNT FOR THIS CAPTURE POINT: %d  POINT_ID: %d", nearest->killCount, nearest->id);
    }
}

// The hand-over comes before the base call, while the queen or target is still linked. A planet is
// drained by the health the ship has left, so a damaged ship takes less.
void EnemyShip::deactivate() {
    if (isObjectGone(this)) {
        return;
    }
    if (isSupply()) {
        if (BattleQueen* queen = asQueen(supplyQueen); queen != nullptr && strain != nullptr) {
            queen->supply(strain->supplyAmount, this);
        }
    } else if (target != nullptr && target->unitType == UNIT_PLANET) {
        if (BattlePlanet* planet = target->asBattlePlanet()) {
            planet->drainResource(health, this);
        }
    }
    SpaceShip::deactivate();
}

void EnemyShip::onLeaveBattle() {
    SpaceShip::onLeaveBattle();
    if (spawner != nullptr) {
        spawner->aliveCount = std::max(0, spawner->aliveCount - 1);
        // Clearing the link makes a second call harmless, so the bay's count drops once per
        // launch. The release handler sets the link again when a bay next lets the ship out.
        spawner = nullptr;
    }
}

void EnemyShip::switchOnAvoidTypes() {
    for (int32_t type : std::initializer_list<int32_t>{UNIT_MOTHER_SHIP, UNIT_FIGHTER_SHIP, UNIT_FRIGATE_SHIP,
                                                       UNIT_ASTEROID, UNIT_PLANET, UNIT_MISSILE_FRIENDLY,
                                                       UNIT_ENEMY_QUEEN, UNIT_ALLIED_SHIP, UNIT_CAPTURE_POINT,
                                                       UNIT_ESCAPE_SHIP, UNIT_PROTECTION_POINT}) {
        // Flags are only switched on here; types outside the list keep whatever value they had.
        avoidTypes[static_cast<std::size_t>(type)] = 1;
    }
}

void EnemyShip::restoreHealth() {
    health = maxHealth;
    switchOnAvoidTypes();
    neighbourCount = 0;
    contactCount = 0;
    // Age 0 restarts the timed steps in update: the fade-in, the change from launch to cruise turn
    // rate, and the delay before the engine look.
    aliveTime = 0.0f;
    // What one life leaves behind does not carry into the next.
    supplyQueen = nullptr;
    supplyDestination = nullptr;
    waypoints.clear();
    pathPoints.clear();
    pathReady = false;
    // This drops only this ship's share of the list, which lives on while other members hold it.
    swarmMembers.reset();
    if (motionBody != nullptr) {
        motionBody->turnRate = launchTurnRate;
    }
}

// Values enter the hash in a fixed order after the base class's own. Adding, removing or
// reordering one changes the hash of an otherwise identical battle.
void EnemyShip::hashState(StateHasher& hasher) const {
    SpaceShip::hashState(hasher);
    hasher.addRounded(lastShotTime, 1e-3f);
    // Object ids keep growing from battle to battle: only counts and flags.
    hasher.addInt(static_cast<int64_t>(swarmSize()));
    hasher.addBool(supplyQueen != nullptr);
}

void EnemyShip::addAvoided(GameObject* object, float margin) {
    if (object == nullptr) {
        return;
    }
    // An object is listed once and keeps the margin it was first added with; adding it again with
    // another margin has no effect.
    const bool known = std::any_of(pathObstacles.begin(), pathObstacles.end(),
                                   [object](const Obstacle& o) { return o.object == object; });
    if (!known) {
        pathObstacles.push_back({object, margin});
    }
}

void EnemyShip::removeAvoided(const GameObject* object) {
    pathObstacles.erase(std::remove_if(pathObstacles.begin(), pathObstacles.end(),
                                       [object](const Obstacle& o) { return o.object == object; }),
                        pathObstacles.end());
}

// The id comes back whether or not anything was marked, so the result does not tell the caller if
// a new swarm was numbered. Marks are not cleared here and must be reset before the next
// numbering.
int32_t EnemyShip::markSwarmGroup(EnemyShip* ship, int32_t id) {
    if (ship == nullptr || ship->swarmMarked) {
        return id;
    }
    std::vector<GameObject*> reached;
    walkLinkedSwarm(
        ship,
        [ship, id](GameObject& each) {
            auto* enemy = dynamic_cast<EnemyShip*>(&each);
            if (enemy == nullptr || enemy->swarmMarked) {
                return false;
            }
            // A link older than a revival may point to another strain's ship.
            if (enemy != ship && (isObjectGone(enemy) || enemy->strainId != ship->strainId)) {
                return false;
            }
            // The mark is set as the ship is accepted, so links that lead back to it are refused
            // and the walk ends even on a ring of ships.
            enemy->swarmMarked = true;
            enemy->swarmGroupId = id;
            return true;
        },
        reached);
    return id;
}

void EnemyShip::collectSwarm(EnemyShip* ship, std::vector<EnemyShip*>& out) {
    std::vector<GameObject*> reached;
    walkLinkedSwarm(
        ship,
        [](GameObject& each) {
            auto* enemy = dynamic_cast<EnemyShip*>(&each);
            if (enemy == nullptr || enemy->swarmVisited) {
                return false;
            }
            enemy->swarmVisited = true;
            return true;
        },
        reached);
    for (GameObject* each : reached) {
        // The unchecked cast relies on the walk listing only objects the visitor accepted, and the
        // visitor refuses whatever is not an EnemyShip.
        out.push_back(static_cast<EnemyShip*>(each));
    }
}

// Ships absent from the given list keep their mark and would be skipped by the next collectSwarm.
void EnemyShip::clearSwarmVisits(const std::vector<AIObject*>& ships) {
    for (AIObject* unit : ships) {
        if (EnemyShip* ship = asEnemyShip(unit)) {
            ship->swarmVisited = false;
        }
    }
}

AIObject* makeBattleEnemyShip(EnemyStrain* strain, Point position) {
    if (currentGameLayer == nullptr) {
        logMessage("NO BATTLE FOR A SWARM SHIP: NONE MADE");
        return nullptr;
    }
    auto* ship = new EnemyShip(strain);
    ship->setPositionAndAngle(position, 0.0f);
    return ship;
}

void registerEnemyShipMaker() {
    // The maker is stored in the pool that exists at this moment, so registration has to follow
    // the pool's creation and be repeated for a new pool. The release handler below is static and
    // is set either way.
    if (objectPool != nullptr) {
        objectPool->makeEnemyShip = makeBattleEnemyShip;
    }
    QueenShipSpawner::onShipReleased = [](AIObject& unit, QueenShipSpawner& bay) {
        if (auto* ship = dynamic_cast<EnemyShip*>(&unit)) {
            // The ship keeps the bay's bare address, so the bay must stay alive until
            // onLeaveBattle clears the link.
            ship->spawner = &bay;
        }
    };
}

}  // namespace game
