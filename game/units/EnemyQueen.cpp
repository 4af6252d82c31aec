/*
 * Builds a battle queen from her galaxy record and runs her until she is removed. The constructor
 * takes the strain's look, speed and health, then hangs reactors, engines, spawners and turrets on
 * her. Each update works out the reserve ratio first, because shields and path choice depend on
 * it, then runs the timed scans, the path, the death fade and the spawners. Damage goes to the
 * reactors, and her own health only drops once theirs is used up. Death passes through kill twice,
 * with deathStart holding the state between the two calls.
 */
#include "game/units/EnemyQueen.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "game/battle/BattleEffects.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattlePlanet.h"
#include "game/battle/BattleServices.h"
#include "game/battle/EnemyStrain.h"
#include "game/battle/GameLayer.h"
#include "game/battle/MotionBody.h"
#include "game/battle/ShieldEmitter.h"
#include "game/battle/ShipDesignPart.h"
#include "game/battle/StateHasher.h"
#include "game/battle/SteeringMath.h"
#include "game/battle/UnitSetup.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/shell/EnemyBalance.h"
#include "game/shell/UnitType.h"
#include "game/units/QueenReactor.h"
#include "game/units/QueenShipSpawner.h"
#include "game/units/TurretBasic.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

constexpr engine::RgbColor queenColour{255, 132, 0};
constexpr float turnRate = 30.0f;
constexpr int spriteZ = 5;
// Taken off her own health once the reactors are spent. It has to exceed that health, or
// takeDamage would not reach kill.
constexpr float killDamage = 10000000.0f;
// The large explosion of mothership and queen deaths.
constexpr int queenExplosionKind = 3;
// Her trails: a sample every 0.15 s, 80 wide at zoom 1, 15 points long.
constexpr float queenTrailScale = 0.15f;
constexpr int32_t queenTrailWidth = 80;
constexpr int32_t trailLength = 15;

}  // namespace

EnemyQueen::EnemyQueen(GalaxyQueen* galaxyRecord) : BattleQueen(galaxyRecord) {
    EnemyStrain* queenStrain = record != nullptr ? record->queenStrain.get() : nullptr;
    // Set before the build methods run: the reactor, engine and turret builders return at once
    // when it is null. The strain stays owned by the record, so the record has to outlive her.
    strain = queenStrain;
    hoverInfoShown = true;
    queenType = record != nullptr ? record->queenType : 0;
    glowEnabled = true;
    color = queenColour;
    holding = true;
    reserveRatio = 1.0f;
    if (queenStrain != nullptr) {
        UnitLook look;
        look.outline = queenStrain->outline;
        look.color = queenColour;
        setupUnitData(*this, false, &look, queenStrain->textureFileName);
    }
    if (sprite != nullptr) {
        sprite->setZOrder(spriteZ);
        sprite->setOpacity(255);
    }
    health = maxHealth = record != nullptr ? record->health : 0.0f;
    if (motionBody != nullptr) {
        motionBody->movementMode = MotionBody::modeQueen;
        motionBody->rampTo = queenStrain != nullptr ? queenStrain->maxSpeed : 0.0f;
        motionBody->rampStart = battleClock;
        motionBody->turnRate = turnRate;
    }
    ignoreCollisionWith[UNIT_ENEMY_RECON_SHIP] = 1;
    ignoreCollisionWith[UNIT_ENEMY_BULLET] = 1;
    for (int32_t type : {UNIT_MOTHER_SHIP, UNIT_FRIGATE_SHIP, UNIT_ASTEROID, UNIT_PLANET, UNIT_ENEMY_QUEEN}) {
        avoidTypes[static_cast<std::size_t>(type)] = 1;
    }
    // Engines come before the flame below, which reads enginePositions, and the hull sprite must
    // already exist because engine sprites become its children.
    buildReactors();
    buildEngines();
    buildSpawners();
    if (currentGameLayer != nullptr && battleServices().createFrameSprite) {
        beamGlow = battleServices().createFrameSprite(*currentGameLayer, "recource_beam_glow.png", 1);
        if (beamGlow != nullptr) {
            // Additive, on the layer itself; nothing shows it yet.
            beamGlow->removeFromParent();
            currentGameLayer->addChild(beamGlow);
            beamGlow->setBlendFunc(engine::BlendFunc{engine::blendOne, engine::blendOne});
            beamGlow->setVisible(false);
        }
    }
    if (queenType == 7 || queenType == 8) {
        createShields();
    }
    buildTurrets();
    if (!enginePositions.empty()) {
        // One flame serves the whole queen. It sits at the first engine position, on a lower z
        // than the engine sprites.
        engineFlame = childSprite("queen_engine_flame.png", sprite, -1);
        if (engineFlame != nullptr) {
            engineFlame->setPosition(enginePositions.front());
        }
    }
    const EnemyStrain* firstChild =
        record != nullptr && !record->childStrains.empty() ? record->childStrains.front().get() : nullptr;
    logMessage("QUEEN WITH SCORE %f CREATED WITH STRAIN - BATCH_SIZE: %d INTERVAL: %f",
               static_cast<double>(queenScore()), firstChild != nullptr ? firstChild->batchSize : 0,
               static_cast<double>(firstChild != nullptr ? firstChild->batchInterval : 0.0f));
    // Zero means that no supply has arrived: the HUD draws its ring only for a time above 0.
    supplyTime = 0.0f;
    supplyPoint = Point();
}

EnemyQueen::~EnemyQueen() = default;

void EnemyQueen::buildReactors() {
    if (strain == nullptr) {
        return;
    }
    // Every reactor of a queen sits at the strain's first reactor position.
    for (std::size_t i = 0; i < strain->reactorPositions.size(); ++i) {
        // front() is only reached when the list has an entry, since the loop runs once per
        // position. The list supplies the number of reactors, its first entry their place.
        auto* reactor = new QueenReactor(this, strain->reactorPositions.front());
        reactors.push_back(reactor);
        if (currentGameLayer != nullptr) {
            currentGameLayer->addObject(reactor);
        }
    }
}

void EnemyQueen::buildEngines() {
    if (strain == nullptr) {
        return;
    }
    for (const Point& at : strain->enginePositions) {
        // Stored whether or not a sprite can be made, because the flame and the trails are placed
        // from these positions too.
        enginePositions.push_back(at);
        if (engine::Sprite* engineSprite = childSprite("queen_engine.png", sprite, 0)) {
            engineSprite->setAnchorPoint(Point(0.5f, 1.0f));
            // The anchor is the middle of the top edge, so the engine hangs down from a point 10
            // above its position: for (100, 40) the top edge lies at (100, 50).
            engineSprite->setPosition(at + Point(0.0f, 10.0f));
            engineSprite->setColor(engineTint);
            engineSprites.push_back(engineSprite);
        }
    }
}

void EnemyQueen::buildSpawners() {
    if (record == nullptr) {
        return;
    }
    for (const std::unique_ptr<EnemyStrain>& child : record->childStrains) {
        // The spawner gets a plain pointer to the child strain, which the record keeps owning.
        spawners.push_back(
            std::make_unique<QueenShipSpawner>(child.get(), this, child->spawnPoint.x, child->spawnPoint.y));
    }
}

void EnemyQueen::buildTurrets() {
    if (strain == nullptr) {
        return;
    }
    // Has to run before designParts is read, as the empty check below would otherwise judge a list
    // that is not built yet.
    strain->buildDesignParts();
    if (strain->designParts.empty()) {
        return;
    }
    // The strain keeps its records in sprite coordinates; her modules sit
    // relative to her centre.
    const Point centre = spriteCentre();
    // partRecords_ owns the copies, while records and designParts only point into them. Clearing
    // or replacing partRecords_ while parts are in use would leave those pointers dangling.
    partRecords_ = strain->designPartsAbout(centre);
    std::vector<ShipDesignPart*> records;
    for (const std::unique_ptr<ShipDesignPart>& copy : partRecords_) {
        records.push_back(copy.get());
        designParts.push_back(copy.get());
    }
    createPartObjects(records);
    const float range = enemyBalance().QUEEN_TURRET_RANGE_MIN;
    for (ShipPart* part : parts) {
        // Adding the centre turns the mount back into sprite coordinates, the system the turret
        // placements use. With centre (200, 150), a mount of (-50, 30) is compared as (150, 180).
        const Point at = part->mountPoint + centre;
        const StrainPart* nearest = nullptr;
        float best = 0.0f;
        for (const StrainPart& placement : strain->turretPlacements) {
            const float d = distanceBetween(Point(placement.x, placement.y), at);
            if (nearest == nullptr || d < best) {
                nearest = &placement;
                best = d;
            }
        }
        if (nearest != nullptr) {
            // Each part takes the power line of the placement closest to it, with the points in
            // reverse order. No distance limit applies, so one placement can serve several parts.
            part->powerLine.assign(nearest->powerLine.rbegin(), nearest->powerLine.rend());
        }
        // Parts of other kinds keep the power line but get no range or reload time and stay out of
        // gunTurrets.
        auto* turret = dynamic_cast<TurretBasic*>(part);
        if (turret == nullptr) {
            continue;
        }
        turret->range = range;
        // A fire rate that is not above 0 leaves the catalogue's reload.
        if (strain->fireRate > 0.0f) {
            // Shots per second become seconds per shot: a rate of 4 gives a reload of 0.25 s.
            turret->reloadTime = 1.0f / strain->fireRate;
        }
        logMessage("ENEMY TURRET FIRERATE SET TO: %f", static_cast<double>(strain->fireRate));
        gunTurrets.push_back(turret);
    }
}

Point EnemyQueen::spriteCentre() const { return strainSpriteCentre(*this); }

float EnemyQueen::glowFactor() const {
    if (deathStart < 0.0f) {
        return 1.0f;
    }
    // Stays at 1 until the death clock starts. A quarter of the way through the delay it is 0.75,
    // and the clamp holds it at 0 afterwards.
    return 1.0f - std::clamp((battleClock - deathStart) / deathDelay, 0.0f, 1.0f);
}

Point EnemyQueen::spriteToBattle(Point spritePoint) const {
    const Point local = spritePoint - spriteCentre();
    const Point centre = getPosition();
    const float r = getAngle() * 3.14159265f / 180.0f;
    // Headings are in degrees and turn clockwise. At 90 degrees the cosine is 0 and the sine 1, so
    // a point 10 to the right of her centre ends up 10 below it.
    const float c = std::cos(r);
    const float s = std::sin(r);
    return Point(centre.x + local.x * c + local.y * s, centre.y - local.x * s + local.y * c);
}

engine::Sprite* EnemyQueen::childSprite(const char* frame, engine::Node* parent, int z) const {
    const auto& create = battleServices().createFrameSprite;
    if (!create || currentGameLayer == nullptr || parent == nullptr) {
        return nullptr;
    }
    engine::Sprite* made = create(*currentGameLayer, frame, 1);
    if (made == nullptr) {
        return nullptr;
    }
    // A node hangs on one parent at a time, so the new sprite is detached before it goes under the
    // requested one.
    made->removeFromParent();
    parent->addChildWithZ(made, z);
    made->setAnchorPoint(Point(0.5f, 0.5f));
    return made;
}

float EnemyQueen::queenScore() const { return strain != nullptr ? strain->strainScore : 0.0f; }

float EnemyQueen::gapTo(const GameObject& object) const {
    const BattlePlanet* planet = const_cast<GameObject&>(object).asBattlePlanet();
    // A planet's size loses its fraction, so 1500.8 counts as 1500. The result is negative when
    // her centre lies inside the object.
    const float size = planet != nullptr ? std::trunc(planet->size) : object.radius;
    return distanceBetween(getPosition(), object.getPosition()) - size;
}

EnemyQueen::ShipCounts EnemyQueen::shipCounts() const {
    ShipCounts counts;
    for (const std::unique_ptr<QueenShipSpawner>& spawner : spawners) {
        // Supply bays are left out, so launching supply ships does not use up the reserve.
        if (!spawner->isSupply) {
            counts.spawned += spawner->spawned;
            counts.allowed += spawner->allowed;
        }
    }
    return counts;
}

float EnemyQueen::computeReserve() const {
    const ShipCounts counts = shipCounts();
    if (counts.allowed <= 0) {
        return 0.0f;
    }
    // With 30 of 120 ships spawned the reserve is 0.75. If more were spawned than allowed it goes
    // below 0, which the callers' tests for 0 or less also treat as spent.
    return 1.0f - static_cast<float>(counts.spawned) / static_cast<float>(counts.allowed);
}

void EnemyQueen::hashState(StateHasher& hasher) const {
    BattleQueen::hashState(hasher);
    hasher.addRounded(reserveRatio, 1e-4f);
    hasher.addRounded(deathFade, 1e-3f);
    for (const std::unique_ptr<QueenShipSpawner>& spawner : spawners) {
        hasher.addInt(spawner->spawned);
        hasher.addInt(spawner->released);
        hasher.addInt(spawner->batchLeft);
    }
}

void EnemyQueen::collectReactors(std::vector<GameObject*>& out) const {
    for (QueenReactor* reactor : reactors) {
        out.push_back(reactor);
    }
}

void EnemyQueen::update(float dt) {
    SpaceShip::update(dt);
    if (engineFlame != nullptr) {
        // Uses the fade left by the previous update, since applyDeathFade runs further down.
        engineFlame->setOpacity(static_cast<uint8_t>(std::clamp(deathFade * 255.0f, 0.0f, 255.0f)));
        engineFlame->setScale(flickerMedium * 0.3f + 2.5f);
    }
    // Must come before refreshPath, which reads the ratio in the same update to decide whether she
    // advances on the player's ships.
    reserveRatio = computeReserve();
    if (reserveRatio <= 0.0f) {
        for (ShieldEmitter* shield : shieldEmitters) {
            shield->strength = 0.0f;
            shield->switchedOff = true;
        }
    }
    // The base update may already have taken her out, and a queen that is gone must not scan, ask
    // for paths or release ships.
    if (isObjectGone(this)) {
        return;
    }
    // Counts as arrived within two radii: with radius 1500, anything closer than 3000. Once
    // spawnersDoneTime is set this stays false.
    atAttackPoint = distanceBetween(getPosition(), attackPosition) < 2.0f * radius && spawnersDoneTime < 0.0f;
    if (spawnersDoneTime < 0.0f && spawners.empty()) {
        spawnersDoneTime = battleClock;
    }
    // The scan, forget and range timers start at 0 and are reset by the method they trigger, so
    // each first runs when the battle clock reaches its interval.
    if (battleClock - lastScanTime >= scanInterval) {
        scanThreats();
    }
    if (battleClock - lastForgetTime >= forgetInterval) {
        forgetAttackers();
    }
    refreshPath();
    if (battleClock - lastRangeTime >= rangeInterval) {
        updateTurretRange();
    }
    // May complete the death by calling kill, hence the second check below: without it her
    // spawners would still run after she has left.
    applyDeathFade();
    if (isObjectGone(this)) {
        return;
    }
    for (const std::unique_ptr<QueenShipSpawner>& spawner : spawners) {
        spawner->update(dt);
    }
    updateTrails();
    startEngineSound();
}

void EnemyQueen::updateTrails() {
    if (holding || battleClock <= 0.0f) {
        // Holding (and before the start) her trails stay on her.
        resetTrails();
    }
    // Trails are made only while none exist. Engine positions are in sprite coordinates, so the
    // centre is subtracted to get offsets from the middle of the hull.
    if (trails.empty() && !enginePositions.empty()) {
        trailScale = queenTrailScale;
        trailWidth = queenTrailWidth;
        std::vector<Point> mounts;
        for (const Point& at : enginePositions) {
            mounts.push_back(at - spriteCentre());
        }
        createTrails(mounts, trailLength);
    }
}

// Rebuilds both maps from the layer's objects. The key is the distance to the object's edge, so
// the first entry is the nearest, and a ship of radius 200 whose centre is 5000 away is filed
// under 4800. closeUnits is the part within spawn range, and updateMovement halts her while it has
// entries and her reserve lasts.
void EnemyQueen::scanThreats() {
    lastScanTime = battleClock;
    playerUnits.clear();
    closeUnits.clear();
    if (currentGameLayer == nullptr) {
        return;
    }
    const float spawnRange = enemyBalance().QUEEN_SPAWN_RANGE_MIN;
    for (GameObject* object : currentGameLayer->objects) {
        if (isObjectGone(object)) {
            continue;
        }
        // Break leaves only the switch and goes on to the distance test, while continue in the
        // default case skips to the next object.
        switch (object->unitType) {
            case UNIT_MOTHER_SHIP:
            case UNIT_FIGHTER_SHIP:
            case UNIT_RECON_SHIP:
            case UNIT_BOMBER_SHIP:
            case UNIT_FRIGATE_SHIP:
            case UNIT_ESCAPE_SHIP:
            case UNIT_PROTECTION_POINT: break;
            default: continue;
        }
        const float d = distanceBetween(getPosition(), object->getPosition()) - object->radius;
        playerUnits.emplace(d, object);
        if (d <= spawnRange) {
            closeUnits.emplace(d, object);
        }
    }
    playersInSight = !playerUnits.empty();
}

void EnemyQueen::recordAttacker(GameObject* attacker) {
    if (attacker == nullptr) {
        return;
    }
    for (auto& [object, time] : attackers) {
        // Matching by id keeps one entry per attacker, so repeated hits renew the time instead of
        // making the list grow.
        if (object->objectId == attacker->objectId) {
            time = battleClock;
            return;
        }
    }
    attackers.emplace_back(attacker, battleClock);
}

void EnemyQueen::forgetAttackers() {
    lastForgetTime = battleClock;
    // An entry must be older than the memory to go: a hit at 20 s survives a check at 30 s and is
    // dropped by one at 31 s.
    std::erase_if(attackers, [](const auto& entry) { return battleClock - entry.second > attackerMemory; });
}

void EnemyQueen::updateTurretRange() {
    lastRangeTime = battleClock;
    // Starts from the minimum, so the range shrinks back once the attackers are forgotten. With a
    // minimum of 6000 and attackers at 4000 and 9000, all gun turrets get 9000.
    float reach = enemyBalance().QUEEN_TURRET_RANGE_MIN;
    for (const auto& [object, time] : attackers) {
        reach = std::max(reach, distanceBetween(getPosition(), object->getPosition()));
    }
    for (TurretBasic* turret : gunTurrets) {
        turret->range = reach;
    }
}

// Refilling means lowering each bay's spawned count, which raises the reserve at the next update.
// A cap of 40 and an amount of 25 give back 10 ships. If only 6 had spawned the count stops at 0
// and the rest is lost.
void EnemyQueen::supply(float amount, GameObject* supplier) {
    for (const std::unique_ptr<QueenShipSpawner>& spawner : spawners) {
        const int32_t cap = spawner->strain != nullptr ? spawner->strain->unitCap : 0;
        const double given = static_cast<double>(cap) * static_cast<double>(amount) / 100.0;
        // Fractions are cut off, so 1.5 ships become 1. The clamp comes before the cast because
        // converting a double outside the integer's range is undefined, and a value that is not
        // finite counts as 0.
        const auto n = std::isfinite(given) ? static_cast<int32_t>(std::clamp(given, -1e9, 1e9)) : 0;
        spawner->spawned = std::max(spawner->spawned - n, 0);
        logMessage("ADDING %d UNITS TO QUEEN   NEW_SPAWN_COUNT: %d   SUPPLY_AMOUNT: %f  STRAIN_MAX_NUMBER_OF_UNITS: %d",
                   n, spawner->spawned, static_cast<double>(amount) / 100.0, cap);
    }
    supplyPoint = supplier != nullptr ? supplier->getPosition() : getPosition();
    supplyTime = battleClock;
}

float EnemyQueen::supplyValue() const {
    int64_t left = 0;
    for (const std::unique_ptr<QueenShipSpawner>& bay : spawners) {
        if (bay->isSupply && bay->strain != nullptr) {
            // A supply bay with a batch of 5, 2 released and 1 alive adds 4. The floor of 0 keeps
            // a bay that released more than its batch from lowering the others' total.
            left += std::max(bay->strain->batchSize - bay->released, 0) + bay->aliveCount;
        }
    }
    return static_cast<float>(left);
}

void EnemyQueen::takeDamage(float amount, GameObject* attacker) {
    // NaN is turned away here because it could spread into reactor health, where the test for
    // health above 0 would fail and the queen would die.
    if (isObjectGone(this) || std::isnan(amount) || battleDecided) {
        return;
    }
    // A bullet that has already struck deals no more.
    if (attacker != nullptr && attacker->unitType == UNIT_FRIENDLY_BULLET && attacker->bulletHitTime() > 0.0f) {
        return;
    }
    for (QueenReactor* reactor : reactors) {
        if (!reactor->isDestroyed()) {
            reactor->takeDamage(amount);
            // Stops after one reactor, so damage beyond what it has left is not passed on to the
            // next.
            break;
        }
    }
    // A queen without reactors sums to 0 and dies at the first hit that gets this far.
    float left = 0.0f;
    for (const QueenReactor* reactor : reactors) {
        left += reactor->health;
    }
    if (left > 0.0f) {
        return;
    }
    logMessage("ALL REACTORS ARE DEAD! -> queen is dead");
    // Hits during the fade end here, so they neither repeat the damage to her health nor renew
    // lastDamageTime.
    if (deathStart >= 0.0f) {
        return;
    }
    lastAttacker = nullptr;
    lastDamageTime = battleClock;
    health -= killDamage;
    if (health <= 0.0f) {
        kill();
        health = 0.0f;
    }
}

void EnemyQueen::explode() {
    // The explosion is shown once, however often explode is called.
    if (exploded_) {
        return;
    }
    exploded_ = true;
    const Point at = getPosition();
    logMessage("queen_explode_at_pos %f %f", static_cast<double>(at.x), static_cast<double>(at.y));
    if (currentGameLayer != nullptr && currentGameLayer->effects != nullptr) {
        currentGameLayer->effects->spawnExplosion(at, queenExplosionKind);
    }
}

// What a call does depends on deathStart. The first one explodes her and starts the clock, calls
// within the delay change nothing, and the first call after it removes her.
void EnemyQueen::kill() {
    if (isObjectGone(this)) {
        return;
    }
    if (deathStart < 0.0f) {
        explode();
        deathStart = battleClock;
        return;
    }
    if (battleClock - deathStart < deathDelay) {
        return;
    }
    stopEngineSound();
    // Group leaders hold pointers to her, so she is struck from their lists before she goes.
    for (GameObject* leader : groupLeaders) {
        leader->removeGroupMember(this);
    }
    groupLeaders.clear();
    if (beamGlow != nullptr) {
        beamGlow->setVisible(false);
    }
    if (engineFlame != nullptr) {
        engineFlame->setVisible(false);
    }
    std::erase(liveQueens, static_cast<AIObject*>(this));
    // The parts go with her; BattleQueen::onKilled marks the galaxy record.
    SpaceShip::kill();
    // Her reactors leave with her: no supply ship flies to them any more.
    for (QueenReactor* reactor : reactors) {
        reactor->deactivate();
    }
    logMessage("QUEEN DESTROYED!: %f   COLLISION_BODY_DEAD_STATE_SET_TO: %d", static_cast<double>(battleClock), 1);
}

void EnemyQueen::applyDeathFade() {
    if (deathStart < 0.0f) {
        return;
    }
    // Elapsed seconds serve directly as the fraction because deathDelay is 1 s; a different delay
    // would need a division, as in glowFactor. After 0.25 s the fade is 0.75 and the opacity 191.
    deathFade = 1.0f - std::min(battleClock - deathStart, deathDelay);
    if (deathFade <= 0.0f) {
        deathFade = 0.0f;
        // The fade reaches 0 exactly when the full delay has passed, so this call gets beyond the
        // waiting check in kill.
        kill();
        return;
    }
    const auto opacity = static_cast<uint8_t>(std::clamp(deathFade * 255.0f, 0.0f, 255.0f));
    if (sprite != nullptr) {
        sprite->setOpacity(opacity);
    }
    // Turret parts, reactors and bays keep sprites of their own, so the opacity is set on each of
    // them besides the hull.
    for (ShipPart* part : parts) {
        for (engine::Sprite* partSprite : part->sprites) {
            partSprite->setOpacity(opacity);
        }
    }
    for (QueenReactor* reactor : reactors) {
        if (reactor->baseSprite != nullptr) {
            reactor->baseSprite->setOpacity(opacity);
        }
    }
    for (const std::unique_ptr<QueenShipSpawner>& spawner : spawners) {
        for (engine::Sprite* bay : {spawner->base, spawner->glow}) {
            if (bay != nullptr) {
                bay->setOpacity(opacity);
            }
        }
    }
}

BattleQueen* createEnemyQueen(GalaxyQueen* record) {
    // An outline needs at least three points to enclose an area. Callers have to expect null.
    if (record == nullptr || record->queenStrain == nullptr || record->queenStrain->outline.size() < 3) {
        logMessage("QUEEN REFUSED: HER STRAINS WERE NOT GENERATED");
        return nullptr;
    }
    return new EnemyQueen(record);
}

// Has to run before a battle asks the services for a queen, since it fills in the two functions
// they call.
void registerBattleQueens() {
    BattleServices& services = battleServices();
    services.createBattleQueen = createEnemyQueen;
    services.markQueenDestroyed = [](GalaxyQueen* record) {
        if (record != nullptr) {
            record->deathTime = 0.0f;
        }
    };
}

}  // namespace game
