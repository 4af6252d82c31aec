#include "support/BattleFixture.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Random.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleServices.h"
#include "game/battle/BattleWorkers.h"
#include "game/battle/CollisionQuadGrid.h"
#include "game/battle/GameLayer.h"
#include "game/battle/MotionBody.h"
#include "game/battle/PathFinder.h"
#include "game/battle/SteeringMath.h"

namespace battle_fixture {

using engine::Point;
using game::GameObject;

namespace {

constexpr float reviveAfter = 4.0f;
constexpr float missileEvery = 1.0f;
constexpr float ordersEvery = 6.0f;
constexpr float bulletSpeed = 2000.0f;

const Point sunAt(-40000.0f, 30000.0f);
const Point planetAt(2000.0f, 1500.0f);
const Point fleetAt(-12000.0f, -1000.0f);
// Patrol points on either side of the planet.
const Point patrolA(-11000.0f, 2000.0f);
const Point patrolB(15000.0f, 0.0f);
const Point queenSpots[] = {{15000.0f, 11000.0f}, {13000.0f, -12000.0f}, {20000.0f, 0.0f},
                            {6000.0f, 16000.0f}, {6000.0f, -17000.0f}, {22000.0f, 16000.0f}};
// Every tenth swarm ship is sent to the planet (and leaves the battle there).
constexpr int planetRaiderEvery = 10;

int randomIndex(std::size_t count) {
    return static_cast<int>(static_cast<std::size_t>(engine::gameRand()) % count);
}

float randomSpread(float range) {
    return (engine::gameRandFraction() * 2.0f - 1.0f) * range;
}

void configureBody(GameObject& object, int32_t mode, float speed, float turnRate, float ramp) {
    game::MotionBody* body = object.motionBody;
    body->movementMode = mode;
    body->rampTo = speed;
    body->rampDuration = ramp;
    body->turnRate = turnRate;
}

// Keeps the pooled units busy; see BattleFixture.h.
class FixtureCommander : public GameObject {
public:
    explicit FixtureCommander(BattleFixture& fixture) : fixture_(fixture) { unitType = game::UNIT_CAPTURE_POINT; }

    void update(float dt) override {
        GameObject::update(dt);
        reviveSwarm();
        fireBullets();
        launchMissile();
        giveOrders();
    }

private:
    template <class Unit>
    static Unit* randomLive(const std::vector<Unit*>& units) {
        if (units.empty()) {
            return nullptr;
        }
        Unit* unit = units[static_cast<std::size_t>(randomIndex(units.size()))];
        return isObjectGone(unit) ? nullptr : unit;
    }

    void reviveSwarm() {
        int revived = 0;
        for (FixtureSwarmShip* ship : fixture_.swarm) {
            if (!ship->isDead || game::battleClock - ship->diedAt < reviveAfter || revived >= 10) {
                continue;
            }
            auto* queen = static_cast<FixtureQueen*>(ship->home);
            if (isObjectGone(queen)) {
                continue;
            }
            const Point at = queen->getPosition() + Point(randomSpread(1500.0f), randomSpread(1500.0f));
            ship->isDead = false;
            ship->aliveTime = 0.0f;
            ship->motionBody->isSkipped = false;
            ship->motionBody->setVelocity(0.0f, 0.0f);
            ship->setPositionAndAngle(at, game::headingOfVector(at - queen->getPosition()));
            ship->launchDirection = game::normalizedVector(at - queen->getPosition());
            ship->restoreHealth();
            ship->target = nullptr;
            ship->lastAttacker = nullptr;
            ship->lastDamageTime = 0.0f;
            ship->supplyDestination = nullptr;
            ship->avoidTypes[game::UNIT_PLANET] = 1;
            ship->setMoveTarget(fixture_.mothership->getPosition(), false);
            ++revived;
        }
    }

    void fireBullets() {
        const int perTick = std::max(2, static_cast<int>(fixture_.bullets.size()) / 60);
        int fired = 0;
        for (FixtureBullet* bullet : fixture_.bullets) {
            if (!bullet->isDead || fired >= perTick) {
                continue;
            }
            const bool friendly = bullet->unitType == game::UNIT_FRIENDLY_BULLET;
            GameObject* shooter = nullptr;
            GameObject* aim = nullptr;
            if (friendly) {
                shooter = randomLive(fixture_.fleet);
                aim = randomLive(fixture_.swarm);
            } else if (FixtureSwarmShip* ship = randomLive(fixture_.swarm)) {
                shooter = ship;
                aim = isObjectGone(ship->target) ? fixture_.mothership : ship->target;
            }
            if (shooter == nullptr || isObjectGone(aim)) {
                continue;
            }
            const Point from = shooter->getPosition();
            bullet->lifetime = std::min(from.distanceTo(aim->getPosition()) / bulletSpeed + 0.25f, 8.0f);
            bullet->fire(shooter, from, aim->getPosition(), bulletSpeed);
            ++fired;
        }
    }

    void launchMissile() {
        if (game::battleClock - lastMissile_ < missileEvery || isObjectGone(fixture_.mothership)) {
            return;
        }
        for (FixtureMissile* missile : fixture_.missiles) {
            FixtureSwarmShip* aim = randomLive(fixture_.swarm);
            if (!missile->isDead || aim == nullptr) {
                continue;
            }
            missile->isDead = false;
            missile->aliveTime = 0.0f;
            missile->motionBody->isSkipped = false;
            const Point from = fixture_.mothership->getPosition();
            const Point direction = game::normalizedVector(aim->getPosition() - from);
            missile->setPositionAndAngle(from, game::headingOfVector(direction));
            missile->motionBody->setVelocity(direction.x * 500.0f, direction.y * 500.0f);
            missile->launchDirection = direction;
            missile->restoreHealth();
            missile->target = aim;
            missile->waypoints.assign(1, aim->getPosition());
            lastMissile_ = game::battleClock;
            return;
        }
    }

    void giveOrders() {
        if (game::battleClock - lastOrders_ < ordersEvery) {
            return;
        }
        lastOrders_ = game::battleClock;
        toB_ = !toB_;
        for (std::size_t i = 0; i < fixture_.fleet.size(); ++i) {
            const Point around = game::headingVector(72.0f * static_cast<float>(i)) * 2500.0f;
            fixture_.fleet[i]->orderMoveTo((toB_ ? patrolB : patrolA) + around);
        }
    }

    BattleFixture& fixture_;
    float lastMissile_ = 0.0f;
    float lastOrders_ = 0.0f;
    bool toB_ = false;
};

}  // namespace

BattleFixture::BattleFixture(const FixtureScenario& scenario,
                             const std::function<std::unique_ptr<game::CollisionQuadGrid>()>& grid)
    : scenario_(scenario), headless_(std::make_unique<battle_test::HeadlessBattle>(scenario.seed)) {
    game::setSynchronousWorkers(scenario.synchronous);
    std::unique_ptr<game::CollisionQuadGrid> world =
        grid ? grid() : std::make_unique<game::CollisionQuadGrid>(game::GameLayer::battleWorldSize);
    grid_ = world.get();
    layer_ = headless_->startLayer(std::move(world));
    context_ = {&events_, GameObject::nextObjectId, layer_};
    game::battleServices().tickObserver = [this](game::GameLayer& layer) {
        if (onTick) {
            onTick(layer);
        }
    };
    deploy();
}

BattleFixture::~BattleFixture() {
    headless_.reset();
}

game::PathFinder* BattleFixture::pathFinder() const {
    return dynamic_cast<game::PathFinder*>(game::pathFinder);
}

void BattleFixture::deploy() {
    deploySystem();
    deployFleet();
    deployQueens();
    layer_->addObject(new FixtureCommander(*this));
    for (int i = 0; i < scenario_.bullets; ++i) {
        auto* bullet = new FixtureBullet(context_, i % 2 == 0);
        setUpUnit(*bullet, fixtureDesign("bullet").unitData, *layer_, game::battleParkingPoint(), 0.0f);
        configureBody(*bullet, -1, bulletSpeed, 0.0f, 0.0f);
        bullet->kill();
        bullets.push_back(bullet);
    }
    const FixtureDesign& missileDesign = fixtureDesign("missile");
    for (int i = 0; i < scenario_.missiles; ++i) {
        auto* missile = new FixtureMissile(context_);
        setUpUnit(*missile, missileDesign.unitData, *layer_, game::battleParkingPoint(), 0.0f);
        configureBody(*missile, game::MotionBody::modeMissile, missileDesign.speed, missileDesign.turnRate, 0.0f);
        missile->kill();
        missiles.push_back(missile);
    }
}

void BattleFixture::deploySystem() {
    auto place = [this](FixturePlanet* body, Point at) {
        setUpUnit(*body, roundOutline(body->planetRadius, 25), *layer_, at, 0.0f);
        layer_->planets.push_back(body);
        return body;
    };
    sun = place(new FixturePlanet(5000.0f), sunAt);
    layer_->sun = sun;
    planet = place(new FixturePlanet(6000.0f), planetAt);
    moon = new FixturePlanet(1500.0f);
    moon->orbitCentre = planet;
    moon->orbitRadius = 11000.0f;
    moon->orbitAngle = 200.0f;
    place(moon, planetAt + game::headingVector(moon->orbitAngle) * moon->orbitRadius);
}

void BattleFixture::deployFleet() {
    for (int i = 0; i <= scenario_.destroyers; ++i) {
        const FixtureDesign& design = fixtureDesign(i == 0 ? "mothership" : "destroyer");
        auto* ship = new FixtureShip(context_, design);
        const Point at =
            i == 0 ? fleetAt : fleetAt + game::headingVector(40.0f * static_cast<float>(i)) * 2500.0f;
        setUpUnit(*ship, design.unitData, *layer_, at, 90.0f);
        configureBody(*ship, game::MotionBody::modePlayerShip, design.speed, design.turnRate, 0.0f);
        ship->homePosition = at;
        layer_->addPlayerShip(ship);
        fleet.push_back(ship);
    }
    mothership = fleet.front();
    layer_->motherShip = mothership;
    if (scenario_.shield) {
        shield = new FixtureShield(context_, *mothership, 700.0f);
        layer_->addObject(shield);
        mothership->motionBody->shieldSources.push_back(shield);
        mothership->motionBody->hasShieldBubbles = true;
    }
}

void BattleFixture::deployQueens() {
    const FixtureDesign& queenDesign = fixtureDesign("queen");
    const int queenCount = std::clamp(scenario_.queens, 1, 6);
    int supplyLeft = scenario_.supplyShips;
    for (int q = 0; q < queenCount; ++q) {
        strains.push_back(fixtureStrain(10.0f + 5.0f * static_cast<float>(q)));
        game::EnemyStrain* strain = strains.back().get();
        auto* queen = new FixtureQueen(context_, strain);
        const Point home = queenSpots[q];
        setUpUnit(*queen, queenDesign.unitData, *layer_, home, game::headingOfVector(fleetAt - home));
        configureBody(*queen, game::MotionBody::modeQueen, queenDesign.speed, queenDesign.turnRate, 0.0f);
        game::liveQueens.push_back(queen);
        for (int r = 0; r < 2; ++r) {
            // Moved with the queen; no part of physics or collisions.
            auto* reactor = new GameObject();
            reactor->unitType = game::UNIT_QUEEN_REACTOR;
            layer_->getCollisionWorld()->addBody(reactor)->isSkipped = true;
            reactor->motionBody->position = home;
            layer_->addObject(reactor);
            queen->reactors.push_back(reactor);
        }
        queens.push_back(queen);

        const int count = scenario_.swarmShips / queenCount + (q < scenario_.swarmShips % queenCount ? 1 : 0);
        for (int i = 0; i < count; ++i) {
            const bool supply = supplyLeft > 0 && i % 2 == 1;
            supplyLeft -= supply ? 1 : 0;
            auto* ship = new FixtureSwarmShip(context_, strain, supply);
            const FixtureDesign& design = fixtureDesign(supply ? "supply" : "swarm");
            // Rings around the queen, 160 apart.
            const int ring = 1 + i / 24;
            const float angle = 15.0f * static_cast<float>(i % 24) + 7.0f * static_cast<float>(ring);
            const Point out = game::headingVector(angle);
            const Point at = home + out * (1200.0f + 160.0f * static_cast<float>(ring));
            setUpUnit(*ship, design.unitData, *layer_, at, angle);
            const float speed = strain->maxSpeed * (0.98f + 0.04f * engine::gameRandFraction());
            configureBody(*ship, game::MotionBody::modeSwarmShip, supply ? design.speed : speed, design.turnRate, 2.0f);
            ship->home = queen;
            ship->targetPlanet = i % planetRaiderEvery == planetRaiderEvery - 1 ? planet : nullptr;
            ship->launchDirection = out;
            ship->setMoveTarget(fleetAt, false);
            swarm.push_back(ship);
        }
    }
}

void BattleFixture::start() {
    tick();
    tick();
    game::waitForPhysics();
    game::BattleState = game::battleStateRunning;
}

void BattleFixture::tick(float dt) {
    layer_->battleTick(dt);
}

void BattleFixture::runTicks(int count, float dt) {
    for (int i = 0; i < count; ++i) {
        tick(dt);
    }
    game::waitForPhysics();
}

int32_t BattleFixture::liveSwarmShips() const {
    return static_cast<int32_t>(
        std::count_if(swarm.begin(), swarm.end(), [](const FixtureSwarmShip* s) { return !isObjectGone(s); }));
}

}  // namespace battle_fixture
