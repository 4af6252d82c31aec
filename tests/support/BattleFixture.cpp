/*
 * Runs a whole battle without a screen, for tests that need a fleet, queens and a swarm of steady
 * size. The constructor saves a fleet through a profile, describes a small system of sun, planet
 * and moon, and starts the layer; start() then brings in the first wave and the spare bullets.
 * After that an observer called on the battle's ticks replaces lost swarm ships while a queen with
 * a bay lives. Much of the state sits in globals such as the battle services and the object pool,
 * so the set-up and the teardown both depend on their order.
 */
#include "support/BattleFixture.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Geometry.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleServices.h"
#include "game/battle/BattleWorkers.h"
#include "game/battle/CollisionQuadGrid.h"
#include "game/battle/GameLayer.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/PathFinder.h"
#include "game/battle/ShipDesign.h"
#include "game/battle/ShipDesignPart.h"
#include "game/battle/SteeringMath.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/ProfileServices.h"
#include "game/units/Bullet.h"
#include "game/units/EnemyQueen.h"
#include "game/units/QueenFactories.h"
#include "game/units/QueenShipSpawner.h"
#include "game/units/ShipModules.h"
#include "support/DesignFixture.h"
#include "support/HeadlessBattle.h"
#include "support/SetupBattle.h"

namespace battle_fixture {

using engine::Point;

namespace {

// Armour and planet health that outlast any fixture battle.
constexpr float lastingHealth = 1.0e9f;
// Spreads the replacements out: with 25 ships missing and no more losses, they come back as 10, 10
// and 5 over three ticks.
constexpr int revivalsPerTick = 10;
constexpr float pi = 3.14159265f;
// In degrees. Turning by this angle from one ship to the next keeps them from lining up in spokes,
// whatever their number.
constexpr float goldenAngle = 137.50776f;
constexpr float swarmInnerRadius = 6000.0f;
constexpr float swarmSpacing = 300.0f;
// The first wave's age: past the launch push and the free turns.
constexpr float flownInSeconds = 5.0f;
// The queens come from beyond the planet; the fleet waits on the planet's
// near side, so the swarm reaches it within seconds.
const Point planetAt(60000.0f, 0.0f);
// 8000 and 6000 off the planet on the two axes, which is 10000 in a straight line.
const Point fleetAt(52000.0f, -6000.0f);

// Raises the stored and the greatest value together, so the armour starts full. It must run before
// the design is saved, because the battle gets its ships from the profile.
void makeArmourLast(game::ShipDesign& design) {
    for (const auto& part : design.parts) {
        if (part->unitType == game::UNIT_SHIP_PART_DAMAGE_ABSORBER) {
            part->groupHealthStored = part->groupHealthMax = lastingHealth;
        }
    }
}

// The mothership (armed) and `destroyers` destroyers in slots 0 and up, saved
// and loaded by the profile.
void saveFleet(design_fixture::DesignProfile& player, int destroyers) {
    game::TechTree& catalogue = player.catalogue();
    game::PlayerProfile& profile = player.profile();
    std::unique_ptr<game::ShipDesign> mother = design_fixture::fixtureMotherShip(catalogue);
    armMotherShip(player, *mother);
    makeArmourLast(*mother);
    mother->saveToFile(&profile);
    profile.currentShipName = mother->name;
    // Keeps the slot index within 0 to 5, whatever the scenario asks for.
    const int count = std::clamp(destroyers, 0, 6);
    for (int slot = 0; slot < count; ++slot) {
        std::unique_ptr<game::ShipDesign> destroyer = design_fixture::fixtureDestroyer(catalogue, slot + 1);
        makeArmourLast(*destroyer);
        destroyer->saveToFile(&profile);
        game::FleetSlot& record = profile.fleetSlots[slot];
        record.open = true;
        record.slotNumber = slot;
        record.healthRatio = 1.0f;
        record.buildStartTurn = -1;
        record.shipFileName = destroyer->name;
    }
    // Comes last, since it reads back the designs and slots written above.
    profile.loadShips();
}

// The stored function keeps a reference to `records` and hands out raw pointers to the queens in
// it. The vector must therefore outlive the battle; the fixture passes its own member.
void describeSystem(std::vector<std::unique_ptr<game::GalaxyQueen>>& records) {
    game::battleServices().describeSystem = [&records] {
        game::BattleSystem system;
        system.createBattleObjects = [](game::GameLayer& layer) {
            auto* sun = new SetupPlanet(3000.0f, Point(0.0f, 0.0f));
            sun->flaggedBody = true;
            auto* planet = new SetupPlanet(1500.0f, planetAt);
            planet->defended = true;
            planet->defendedHealth = planet->defendedMaxHealth = lastingHealth;
            // The moon's offset and the orbit distance below are the same 6000 written twice;
            // change them together.
            auto* moon = new SetupPlanet(400.0f, planetAt + Point(0.0f, 6000.0f));
            moon->isMoon = true;
            planet->moons.push_back(moon);
            planet->orbitDistances.push_back(6000.0f);
            layer.sun = sun;
            layer.planets = {sun, planet, moon};
        };
        for (const std::unique_ptr<game::GalaxyQueen>& record : records) {
            system.queens.push_back(record.get());
        }
        system.fleetPosition = fleetAt;
        system.escapePoint = Point(0.0f, -50000.0f);
        return system;
    };
    game::registerBattleQueens();
    game::profileServices().queenRewardFacts = game::queenRewardFacts;
}

}  // namespace

// The seeded headless battle comes first, then fleet, queens and modules, and the layer last,
// because starting it draws on all of them. Passing `grid` lets a caller supply its own collision
// grid; when it is empty the standard one is made.
BattleFixture::BattleFixture(const FixtureScenario& scenario,
                             const std::function<std::unique_ptr<game::CollisionQuadGrid>()>& grid)
    : scenario_(scenario), headless_(std::make_unique<battle_test::HeadlessBattle>(scenario.seed)) {
    game::setSynchronousWorkers(scenario.synchronous);
    player_ = std::make_unique<design_fixture::DesignProfile>();
    saveFleet(*player_, scenario.destroyers);
    // A scenario with no queens still gets one.
    queenRecords_ = generateSetupQueens(std::clamp(scenario.queens, 1, 8));
    describeSystem(queenRecords_);
    game::registerShipModules();
    std::unique_ptr<game::CollisionQuadGrid> world =
        grid ? grid() : std::make_unique<game::CollisionQuadGrid>(game::GameLayer::battleWorldSize);
    // Taken before the move below, which leaves `world` empty. The fixture only looks at the grid
    // and does not own it.
    grid_ = world.get();
    layer_ = headless_->startLayer(std::move(world));
    // The observer holds `this`, so the fixture must stay where it is while the layer runs. The
    // swarm is topped up before onTick, which therefore sees the refilled swarm; onTick is also
    // called during the ticks of start().
    game::battleServices().tickObserver = [this](game::GameLayer& layer) {
        if (launched_) {
            keepSwarmFlying();
        }
        if (onTick) {
            onTick(layer);
        }
    };
}

BattleFixture::~BattleFixture() {
    // The layer ends first, while the modules, the profile and the queen records its units came
    // from still exist. The headless battle goes last.
    headless_->endLayer();
    game::clearShipModules();
    player_.reset();
    headless_.reset();
}

game::PathFinder* BattleFixture::pathFinder() const {
    // Gives null when the global is unset or holds another kind of path finder.
    return dynamic_cast<game::PathFinder*>(game::pathFinder);
}

// Call it once: the bays are appended to the list, so a second call would enter each of them
// twice.
void BattleFixture::start() {
    tick();
    tick();
    game::waitForPhysics();
    game::BattleState = game::battleStateRunning;
    for (game::AIObject* unit : game::liveQueens) {
        auto* queen = dynamic_cast<game::EnemyQueen*>(unit);
        if (queen == nullptr) {
            continue;
        }
        for (const std::unique_ptr<game::QueenShipSpawner>& bay : queen->spawners) {
            // Supply bays and bays without a strain are left out, so the swarm comes from the
            // others alone.
            if (!bay->isSupply && bay->strain != nullptr) {
                bays_.push_back(bay.get());
            }
        }
    }
    launchSwarm();
    poolBullets();
    // Raised only now, so the observer does not start replacing ships during the ticks before the
    // first wave is out.
    launched_ = true;
    // The first wave's first update (its trails, its first tick) is part of
    // the set-up, not of the battle the caller runs.
    tick();
    game::waitForPhysics();
}

void BattleFixture::launchSwarm() {
    if (bays_.empty()) {
        return;
    }
    const Point fleet = game::getMotherShip() != nullptr ? game::getMotherShip()->getPosition() : fleetAt;
    for (int i = 0; i < scenario_.swarmShips; ++i) {
        game::QueenShipSpawner& bay = *bays_[static_cast<std::size_t>(i) % bays_.size()];
        const std::size_t before = game::objectPool->enemyShips.size();
        // The new ship is taken from the back of the pool's list below, so a spawn that did not
        // lengthen the list is skipped too. The index still moves on, leaving a gap in the
        // pattern.
        if (!bay.spawnShip() || game::objectPool->enemyShips.size() == before) {
            continue;
        }
        // The first wave has flown in already: a sunflower of one ship per
        // swarmSpacing squared around the fleet, from swarmInnerRadius out.
        const auto k = static_cast<float>(i);
        // Gives the ring beyond the inner radius an area of k * spacing squared. Ship 0 stands at
        // 6000; ship 1000 at the root of 36000000 + 28650000, about 8040.
        const float r = std::sqrt(swarmInnerRadius * swarmInnerRadius + k * swarmSpacing * swarmSpacing / pi);
        const Point out = game::headingVector(k * goldenAngle);
        game::AIObject* ship = game::objectPool->enemyShips.back();
        ship->setPositionAndAngle(fleet + out * r, game::headingOfVector(out * -1.0f));
        ship->launchDirection = out * -1.0f;
        ship->aliveTime = flownInSeconds;
    }
    // From here on the bays release only what the fixture asks for.
    for (game::QueenShipSpawner* bay : bays_) {
        bay->maxReleased = bay->released;
    }
}

void BattleFixture::poolBullets() {
    game::AIObject* shooters[2] = {game::getMotherShip() != nullptr ? game::getMotherShip()->asAIObject() : nullptr,
                                   game::objectPool->enemyShips.empty() ? nullptr
                                                                        : game::objectPool->enemyShips.front()};
    // The bullets are all taken first and released together afterwards. Released one by one, the
    // same bullet could be handed out again and the pool would end up with far fewer.
    std::vector<game::GameObject*> made;
    for (int i = 0; i < scenario_.bullets; ++i) {
        game::BulletOrder order;
        // Even numbers belong to the mothership and odd ones to a swarm ship. If one side has no
        // shooter its share is dropped, not passed to the other.
        order.shooter = shooters[i % 2];
        if (order.shooter == nullptr) {
            continue;
        }
        // One in four is normal: 2, 6, 10 and so on. Those numbers are even, so the swarm's
        // bullets are all small.
        order.kind = i % 4 == 2 ? game::bulletKindNormal : game::bulletKindSmall;
        order.position = game::battleParkingPoint();
        order.velocity = Point(1.0f, 0.0f);
        if (!game::objectPool->makeBullet) {
            game::registerBulletMaker();
        }
        if (game::GameObject* bullet = game::objectPool->acquireBullet(order)) {
            made.push_back(bullet);
        }
    }
    // Waiting in the pool for the turrets.
    for (game::GameObject* bullet : made) {
        bullet->deactivate();
    }
}

void BattleFixture::keepSwarmFlying() {
    if (bays_.empty()) {
        return;
    }
    // Zero or less when enough ships are alive, and then the loop does not run.
    int missing = scenario_.swarmShips - liveSwarmShips();
    for (int revived = 0; missing > 0 && revived < revivalsPerTick; ++revived) {
        // The next bay of a live queen.
        game::QueenShipSpawner* bay = nullptr;
        // nextBay_ carries on from tick to tick, so the bays take turns. Each is tried at most
        // once per ship; if all their queens are gone, no bay is found and the swarm is left to
        // shrink.
        for (std::size_t tried = 0; tried < bays_.size() && bay == nullptr; ++tried) {
            game::QueenShipSpawner* candidate = bays_[nextBay_++ % bays_.size()];
            bay = game::isObjectGone(candidate->queen) ? nullptr : candidate;
        }
        // A refused spawn ends the work for this tick; the next tick counts again and retries.
        if (bay == nullptr || !bay->spawnShip()) {
            return;
        }
        ++releasedAgain_;
        --missing;
    }
}

void BattleFixture::tick(float dt) {
    layer_->battleTick(dt);
}

// Waits for physics once at the end, even for a count of 0. After a bare tick() the caller has to
// wait itself before reading positions.
void BattleFixture::runTicks(int count, float dt) {
    for (int i = 0; i < count; ++i) {
        tick(dt);
    }
    game::waitForPhysics();
}

int32_t BattleFixture::liveSwarmShips() const {
    if (game::objectPool == nullptr) {
        return 0;
    }
    const auto& ships = game::objectPool->enemyShips;
    // Gone ships can stay in the pool's list, so its size is not the number alive.
    return static_cast<int32_t>(
        std::count_if(ships.begin(), ships.end(), [](const game::AIObject* s) { return !game::isObjectGone(s); }));
}

}  // namespace battle_fixture
