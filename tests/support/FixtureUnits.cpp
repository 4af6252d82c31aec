/*
 * Builds small battle units and runs them on the game's steering, collision and path finding.
 * Constructors set the type and, where needed, health and the types to ignore; setUpUnit then
 * gives the unit its body and lists it, which must happen before physics or fire touch motionBody.
 * The update overrides run the base class first; ships then pick a goal or ask the layer for a
 * route at intervals of battleClock, while the physics overrides move or push the body. Hits,
 * kills and blasts end up as text lines in a log reached through each unit's copy of
 * FixtureContext.
 */
#include "support/FixtureUnits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "game/battle/BattleGlobals.h"
#include "game/battle/CollisionWorld.h"
#include "game/battle/GameLayer.h"
#include "game/battle/MotionBody.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/SteeringMath.h"

namespace battle_fixture {

using engine::Point;
using game::AIObject;
using game::GameObject;

namespace {

constexpr float spriteMargin = 50.0f;
constexpr float pathInterval = 1.0f;
constexpr float queenPathInterval = 3.0f;
constexpr float queenStandoff = 9000.0f;

// A hull pointing along +y from a list of (x, y) fractions of its box.
FixtureUnitData hull(float width, float height, std::initializer_list<Point> fractions) {
    // In the missile's box of 20 by 50, the nose fraction (0.5, 1.0) becomes (10, 50).
    FixtureUnitData data;
    for (const Point& f : fractions) {
        data.outline.emplace_back(f.x * width, f.y * height);
    }
    return data;
}

FixtureDesign design(std::string name, int32_t type, FixtureUnitData data, float health, float speed, float turn) {
    FixtureDesign d;
    d.name = std::move(name);
    d.unitType = type;
    d.unitData = std::move(data);
    d.health = health;
    d.speed = speed;
    d.turnRate = turn;
    return d;
}

const std::map<std::string, FixtureDesign>& catalogue() {
    static const std::map<std::string, FixtureDesign> designs = [] {
        std::map<std::string, FixtureDesign> table;
        // The name is copied as the key before the move assignment empties d.
        auto put = [&table](FixtureDesign d) { table[d.name] = std::move(d); };
        put(design("mothership", game::UNIT_MOTHER_SHIP,
                   hull(640.0f, 1000.0f, {{0.5f, 1.0f}, {0.8f, 0.75f}, {1.0f, 0.3f}, {0.75f, 0.0f}, {0.25f, 0.0f},
                                          {0.0f, 0.3f}, {0.2f, 0.75f}}),
                   20000.0f, 500.0f, 25.0f));
        put(design("destroyer", game::UNIT_FRIGATE_SHIP,
                   hull(260.0f, 420.0f, {{0.5f, 1.0f}, {1.0f, 0.35f}, {0.8f, 0.0f}, {0.2f, 0.0f}, {0.0f, 0.35f}}),
                   6000.0f, 900.0f, 40.0f));
        put(design("swarm", game::UNIT_ENEMY_RECON_SHIP,
                   hull(70.0f, 90.0f, {{0.5f, 1.0f}, {1.0f, 0.0f}, {0.5f, 0.25f}, {0.0f, 0.0f}}), 60.0f, 900.0f,
                   90.0f));
        put(design("supply", game::UNIT_ENEMY_RECON_SHIP, roundOutline(55.0f, 8), 120.0f, 600.0f, 90.0f));
        put(design("queen", game::UNIT_ENEMY_QUEEN, roundOutline(900.0f, 18), 50000.0f, 150.0f, 30.0f));
        put(design("missile", game::UNIT_MISSILE_FRIENDLY,
                   hull(20.0f, 50.0f, {{0.5f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}}), 10.0f, 2500.0f, 160.0f));
        put(design("bullet", game::UNIT_FRIENDLY_BULLET,
                   hull(8.0f, 24.0f, {{0.5f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}}), 1.0f, 2000.0f, 0.0f));
        return table;
    }();
    return designs;
}

// Player ships avoid the planets and the queens on their routes.
void addObstacles(AIObject& unit, const game::GameLayer& layer, bool queens) {
    // Appends without looking for duplicates, so callers run it only while the list is empty. Once
    // something is in the list, objects that join the layer later aren't added. A queen passes
    // false for queens, or she would become an obstacle to herself.
    for (GameObject* object : layer.objects) {
        if (object->unitType == game::UNIT_PLANET) {
            unit.pathObstacles.push_back({object, 2000.0f});
        } else if (queens && object->unitType == game::UNIT_ENEMY_QUEEN) {
            unit.pathObstacles.push_back({object, 1500.0f});
        }
    }
}

// Resetting the age matters as much as the flag: a reused bullet with its old aliveTime would be
// past its lifetime at the next update.
void revive(GameObject& object) {
    object.isDead = false;
    object.aliveTime = 0.0f;
    if (object.motionBody != nullptr) {
        object.motionBody->isSkipped = false;
    }
}

}  // namespace

engine::Size FixtureUnitData::spriteSize() const {
    float w = 0.0f;
    float h = 0.0f;
    for (const Point& p : outline) {
        w = std::max(w, p.x);
        h = std::max(h, p.y);
    }
    return {w + 2.0f * spriteMargin, h + 2.0f * spriteMargin};
}

// The margin cancels out, which leaves the middle of the outline's box. For the 20 by 50 missile
// the sprite is 120 by 150, so the centre is (10, 25).
Point FixtureUnitData::centre() const {
    const engine::Size size = spriteSize();
    return {size.width / 2.0f - spriteMargin, size.height / 2.0f - spriteMargin};
}

// The circle is centred on (radius, radius), so coordinates don't go negative. The first corner
// isn't repeated at the end: 8 points give corners 45 degrees apart.
FixtureUnitData roundOutline(float radius, int points) {
    FixtureUnitData data;
    for (int i = 0; i < points; ++i) {
        const double a = 6.283185307179586 * i / points;
        data.outline.emplace_back(radius + radius * static_cast<float>(std::cos(a)),
                                  radius + radius * static_cast<float>(std::sin(a)));
    }
    return data;
}

const FixtureDesign& fixtureDesign(const std::string& name) {
    const auto& designs = catalogue();
    auto found = designs.find(name);
    return found != designs.end() ? found->second : designs.at("swarm");
}

// With firstObjectId 100, a kill of object 107 at 1.5 s without a killer gives "1.5000 kill 7 -1".
// A null events pointer turns logging off.
void FixtureContext::record(const char* what, const GameObject& subject, const GameObject* other) const {
    if (events == nullptr) {
        return;
    }
    char line[128];
    std::snprintf(line, sizeof line, "%.4f %s %d %d", static_cast<double>(game::battleClock), what,
                  subject.objectId - firstObjectId, other != nullptr ? other->objectId - firstObjectId : -1);
    events->emplace_back(line);
}

void setUpUnit(GameObject& object, const FixtureUnitData& data, game::GameLayer& layer, Point at, float heading) {
    game::MotionBody* body = layer.getCollisionWorld()->addBody(&object);
    // The body gets a copy shifted by the margin, while the object keeps the unshifted outline
    // with a matching centre.
    std::vector<Point> local = data.outline;
    for (Point& p : local) {
        p = p + Point(spriteMargin, spriteMargin);
    }
    body->setLocalOutline(local);
    object.outlinePoints = data.outline;
    object.outlineCentre = data.centre();
    // Without a sprite the object keeps the radius it is given.
    for (const Point& p : data.outline) {
        // Grows to the farthest corner and doesn't shrink a larger radius set before. The
        // missile's tail corner (20, 0) lies about 26.9 from its centre (10, 25).
        object.radius = std::max(object.radius, p.distanceTo(object.outlineCentre));
    }
    object.setPositionAndAngle(at, heading);
    layer.addObject(&object);
    if (game::objectPool != nullptr) {
        game::objectPool->add(&object);
    }
}

FixtureShip::FixtureShip(const FixtureContext& context, const FixtureDesign& design) : context_(context) {
    unitType = design.unitType;
    aiMode = modePlayerShip;
    maxHealth = health = design.health;
    // The fleet flies in formation through its own shields.
    ignoreCollisionWith[game::UNIT_MOTHER_SHIP] = 1;
    ignoreCollisionWith[game::UNIT_FRIGATE_SHIP] = 1;
}

void FixtureShip::orderMoveTo(Point goal) {
    setMoveTarget(goal, true);
    orderState = 1;
    // Lets the next update ask for a route at once instead of waiting out the interval.
    lastPathRequest = -10.0f;
}

void FixtureShip::update(float dt) {
    AIObject::update(dt);
    // Obstacles are gathered before the request below, so that the first route already takes them
    // into account.
    if (pathObstacles.empty() && context_.layer != nullptr) {
        addObstacles(*this, *context_.layer, true);
    }
    if (!waypoints.empty() && game::battleClock - lastPathRequest > pathInterval && context_.layer != nullptr) {
        context_.layer->requestShipPath(*this, getPosition(), waypoints.front());
        lastPathRequest = game::battleClock;
    }
}

void FixtureShip::onKilled() {
    context_.record("kill", *this);
}

std::unique_ptr<game::EnemyStrain> fixtureStrain(float score) {
    auto kind = std::make_unique<game::EnemyStrain>();
    kind->unitType = game::UNIT_ENEMY_RECON_SHIP;
    kind->swarmGroupAvoidanceDistance = 500.0f;
    kind->attackRange = 2200.0f;
    kind->maxSpeed = 900.0f;
    kind->health = 60.0f;
    kind->strainScore = score;
    return kind;
}

// The strain is read here and kept as a plain pointer, so it must not be null and its owner has to
// keep it alive. A supply ship gets twice the strain's health, 120 for 60.
FixtureSwarmShip::FixtureSwarmShip(const FixtureContext& context, game::EnemyStrain* kind, bool supply)
    : context_(context) {
    strain = kind;
    unitType = game::UNIT_ENEMY_RECON_SHIP;
    aiMode = modeSwarmShip;
    enemyType = supply ? enemyTypeSupply : 0;
    awarenessRange = 1500.0f;
    maxHealth = health = supply ? 2.0f * kind->health : kind->health;
    thinkIndex = game::enemyAiIndexCounter++;
    ignoreCollisionWith[game::UNIT_ENEMY_RECON_SHIP] = 1;
    ignoreCollisionWith[game::UNIT_ENEMY_BULLET] = 1;
    ignoreCollisionWith[game::UNIT_ENEMY_QUEEN] = 1;
    for (int type : {0, 2, 5, 6, 10, 13, 19, 22}) {
        avoidTypes[static_cast<std::size_t>(type)] = 1;
    }
}

void FixtureSwarmShip::update(float dt) {
    AIObject::update(dt);
    if (isObjectGone(this)) {
        return;
    }
    // Supply ships follow their destination and return here even without one, so they don't chase
    // a target. Goals are set again at each update because they move.
    if (isSupplyShip()) {
        if (supplyDestination != nullptr) {
            setMoveTarget(supplyDestination->getPosition(), false);
        }
        return;
    }
    if (!isObjectGone(target)) {
        setMoveTarget(target->getPosition(), false);
    }
}

void FixtureSwarmShip::onKilled() {
    context_.record("kill", *this, lastAttacker);
}

void FixtureSwarmShip::onLeaveBattle() {
    diedAt = game::battleClock;
}

FixtureQueen::FixtureQueen(const FixtureContext& context, game::EnemyStrain* kind) : context_(context) {
    strain = kind;
    unitType = game::UNIT_ENEMY_QUEEN;
    aiMode = modeQueen;
    // Health comes from the design, 50000, and not from the strain.
    maxHealth = health = fixtureDesign("queen").health;
    ignoreCollisionWith[game::UNIT_ENEMY_RECON_SHIP] = 1;
    ignoreCollisionWith[game::UNIT_ENEMY_BULLET] = 1;
}

void FixtureQueen::update(float dt) {
    AIObject::update(dt);
    if (isObjectGone(this) || context_.layer == nullptr) {
        return;
    }
    const Point position = getPosition();
    // Drops all leading points already within reach in one go, so a fast move past several of them
    // doesn't turn the queen back.
    while (pathReady && !pathPoints.empty() && pathPoints.front().distanceTo(position) < radius) {
        pathPoints.erase(pathPoints.begin());
    }
    // Even indexes sit on one side and odd ones on the other, half a radius out: 450 for a radius
    // of 900. The bodies are written without a check, so listed reactors must still exist and have
    // one.
    for (std::size_t i = 0; i < reactors.size(); ++i) {
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        const Point offset = game::headingVector(getAngle() + 90.0f * side) * (radius * 0.5f);
        reactors[i]->motionBody->position = getPosition() + offset;
    }
    if (pathObstacles.empty()) {
        addObstacles(*this, *context_.layer, false);
    }
    GameObject* flagship = context_.layer->motherShip;
    if (isObjectGone(flagship) || game::battleClock - lastPathRequest < queenPathInterval) {
        return;
    }
    const Point from = getPosition();
    // The goal lies on the line from the flagship to the queen. With the flagship at (0, 0) and
    // the queen at (0, 20000) it is (0, 9000); from (0, 5000) it is the same point, so she backs
    // away.
    const Point goal = flagship->getPosition() + game::normalizedVector(from - flagship->getPosition()) * queenStandoff;
    setMoveTarget(goal, false);
    context_.layer->requestShipPath(*this, from, goal);
    lastPathRequest = game::battleClock;
}

// Heads for the first path point farther off than the queen's radius, and for the first remaining
// waypoint if no path is ready or its points are used up. With neither, no force is added.
void FixtureQueen::updateMovement(float) {
    // The pass only reads the route: path points passed are skipped here and
    // dropped by update, a waypoint reached is a request.
    const Point position = motionBody->position;
    std::size_t next = 0;
    while (pathReady && next < pathPoints.size() && pathPoints[next].distanceTo(position) < radius) {
        ++next;
    }
    const RouteView route = routeView();
    Point goal;
    if (pathReady && next < pathPoints.size()) {
        goal = pathPoints[next];
    } else if (route.waypointsLeft(waypoints) > 0) {
        goal = waypoints[route.firstWaypoint];
        if (goal.distanceTo(position) < radius) {
            queueRequest({game::ObjectRequestKind::ClearWaypoints});
            return;
        }
    } else {
        return;
    }
    // Normalising keeps the push at 100 however far the goal is.
    const Point push = game::normalizedVector(goal - position) * 100.0f;
    addForce(push.x, push.y);
}

// Appends to out without clearing it.
void FixtureQueen::collectReactors(std::vector<GameObject*>& out) const {
    for (GameObject* reactor : reactors) {
        if (!isObjectGone(reactor)) {
            out.push_back(reactor);
        }
    }
}

FixtureMissile::FixtureMissile(const FixtureContext& context) : context_(context) {
    unitType = game::UNIT_MISSILE_FRIENDLY;
    aiMode = modeMissile;
    maxHealth = health = fixtureDesign("missile").health;
    for (int type : {0, 5, 11, 30}) {
        ignoreCollisionWith[static_cast<std::size_t>(type)] = 1;
    }
}

void FixtureMissile::update(float dt) {
    AIObject::update(dt);
    if (isObjectGone(this)) {
        return;
    }
    if (!isObjectGone(target)) {
        // Overwritten while the target lives; after that the missile keeps the last position it
        // stored.
        waypoints.assign(1, target->getPosition());
    }
    if (aliveTime > 12.0f) {
        kill();
    }
}

// Damages the target alone, and only closer than 300 between positions. The blast is logged before
// takeDamage, so it comes ahead of a kill it causes.
void FixtureMissile::explode() {
    context_.record("blast", *this, target);
    auto* victim = target != nullptr ? target->asAIObject() : nullptr;
    if (victim != nullptr && victim->getPosition().distanceTo(getPosition()) < 300.0f) {
        victim->takeDamage(200.0f, this);
    }
}

FixtureBullet::FixtureBullet(const FixtureContext& context, bool friendly) : context_(context) {
    unitType = friendly ? game::UNIT_FRIENDLY_BULLET : game::UNIT_ENEMY_BULLET;
    const std::initializer_list<int> ownSide = {0, 5, 19, 30};
    const std::initializer_list<int> enemySide = {10, 22, 32};
    for (int type : friendly ? ownSide : enemySide) {
        ignoreCollisionWith[static_cast<std::size_t>(type)] = 1;
    }
    damage = friendly ? 10.0f : 2.0f;
}

// Made for reuse: the bullet is revived, then aimed. From (0, 0) toward (0, 100) at 2000 the
// velocity is (0, 2000), and the heading follows from it.
void FixtureBullet::fire(GameObject* by, Point from, Point to, float speed) {
    revive(*this);
    shooter = by;
    const Point velocity = game::normalizedVector(to - from) * speed;
    motionBody->setVelocity(velocity.x, velocity.y);
    setPositionAndAngle(from, game::headingOfVector(velocity));
}

void FixtureBullet::update(float dt) {
    GameObject::update(dt);
    // At a speed of 2000 the default 2 s give a reach of about 4000.
    if (aliveTime > lifetime) {
        kill();
    }
}

void FixtureBullet::physicsStep(float dt) {
    motionBody->position = motionBody->position + motionBody->getVelocity() * dt;
}

// The check on the bullet itself keeps a spent one from hitting again. The hit is logged before
// the damage, so it precedes a kill in the log. A partner that is no AIObject, such as a planet,
// takes no damage but still ends the bullet.
void FixtureBullet::onBulletCollision(GameObject* partner) {
    if (isObjectGone(this) || isObjectGone(partner)) {
        return;
    }
    if (AIObject* unit = partner->asAIObject()) {
        context_.record("hit", *unit, shooter);
        unit->takeDamage(damage, shooter);
    }
    kill();
}

FixturePlanet::FixturePlanet(float radiusOfPlanet) : planetRadius(radiusOfPlanet) {
    unitType = game::UNIT_PLANET;
}

void FixturePlanet::update(float dt) {
    GameObject::update(dt);
    // Set again after the base update, so planetRadius wins over the radius setUpUnit worked out
    // from the outline.
    radius = planetRadius;
}

void FixturePlanet::physicsStep(float dt) {
    if (orbitCentre == nullptr || orbitCentre->motionBody == nullptr) {
        return;
    }
    // The angle is in degrees: 3 per second makes a full circle in 120 s. Position is taken from
    // the centre's body, so a moon follows a moving planet.
    orbitAngle += orbitSpeed * dt;
    motionBody->position =
        orbitCentre->motionBody->position + game::headingVector(orbitAngle) * orbitRadius;
}

FixtureShield::FixtureShield(const FixtureContext& context, GameObject& ship, float ringRadius)
    : context_(context), ship_(&ship) {
    unitType = game::UNIT_SHIP_PART_SHIELD_EMITTER;
    // About the ship's position: the bubble has no sprite of its own.
    std::vector<Point> ring;
    // Runs to 36 inclusive: 37 points 10 degrees apart, the last on top of the first, which closes
    // the polyline.
    for (int i = 0; i <= 36; ++i) {
        const double a = 6.283185307179586 * i / 36;
        ring.emplace_back(ringRadius * static_cast<float>(std::cos(a)), ringRadius * static_cast<float>(std::sin(a)));
    }
    rings_.push_back(std::move(ring));
}

// Each hit costs 1 whatever the bullet's damage, so the starting 400 lasts 400 hits. After that
// strength stays at 0 while hits goes on counting.
void FixtureShield::onBulletCollision(GameObject* partner) {
    ++hits;
    strength = std::max(0.0f, strength - 1.0f);
    context_.record("shield", *this, partner);
}

}  // namespace battle_fixture
