// The battle queen built from a galaxy record: her spawners' batches and
// supply ships, her reactors taking every hit, her death and galaxy mark, her
// reserve and shields, attackers and turret range, supplies, the placement
// around the target and the refusal of records without strains.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "ModuleTestSupport.h"
#include "game/battle/AIObject.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleServices.h"
#include "game/battle/EnemyStrain.h"
#include "game/battle/GameLayer.h"
#include "game/battle/MotionBody.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/ShieldEmitter.h"
#include "game/battle/ShipPart.h"
#include "game/battle/SteeringMath.h"
#include "game/battle/UnitSetup.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/shell/EnemyBalance.h"
#include "game/shell/UnitType.h"
#include "game/units/EnemyQueen.h"
#include "game/units/QueenReactor.h"
#include "game/units/QueenShipSpawner.h"
#include "game/units/ShipModules.h"
#include "game/units/TurretBasic.h"
#include "support/BattleTestSupport.h"
#include "support/DesignFixture.h"
#include "support/FixtureUnits.h"
#include "support/LogCapture.h"

namespace {

using engine::Point;
using game::EnemyClass;
using game::EnemyQueen;

// A swarm ship as the pool's maker gives it: a round body, no behaviour.
class StandInShip : public game::AIObject {
public:
    explicit StandInShip(game::EnemyStrain* kind) {
        unitType = game::UNIT_ENEMY_RECON_SHIP;
        strain = kind;
        game::UnitLook look;
        look.outline = battle_fixture::roundOutline(40.0f, 8).outline;
        game::setupUnitData(*this, false, &look, "stand_in.png");
    }
};

struct Child {
    EnemyClass kind = EnemyClass::Light;
    int32_t batch = 3;
    float interval = 2.0f;
    int32_t cap = 6;
    // On the queen's sprite; her centre is (250, 250).
    Point door{450.0f, 250.0f};
};

struct Release {
    float time;
    Point position;
    Point direction;
    Point velocity;
};

class EnemyQueenTest : public battle_test::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        savedBalance_ = game::enemyBalance();
        game::enemyBalance().QUEEN_SPAWN_RANGE_MIN = 6000.0f;
        game::enemyBalance().QUEEN_TURRET_RANGE_MIN = 2500.0f;
        savedServices_ = game::battleServices();
        game::registerBattleQueens();
        game::objectPool->makeEnemyShip = [](game::EnemyStrain* kind, Point) {
            return static_cast<game::AIObject*>(new StandInShip(kind));
        };
        game::QueenShipSpawner::onShipReleased = [this](game::AIObject& ship, game::QueenShipSpawner&) {
            releases_.push_back({game::battleClock, ship.getPosition(), ship.launchDirection,
                                 ship.motionBody != nullptr ? ship.motionBody->getVelocity() : Point()});
        };
    }
    void TearDown() override {
        game::QueenShipSpawner::onShipReleased = nullptr;
        game::battleServices() = savedServices_;
        game::enemyBalance() = savedBalance_;
        BattleTest::TearDown();
    }

    // A record of the queen type: a 400 x 400 hull, `reactors` reactors of
    // health 100 (strain HEALTH 400), one engine, the children.
    game::GalaxyQueen& record(int32_t type, const std::vector<Child>& children, int reactors = 1) {
        auto queen = std::make_unique<game::GalaxyQueen>();
        queen->queenType = type;
        queen->health = 100.0f;
        auto strain = std::make_unique<game::EnemyStrain>();
        strain->unitType = game::UNIT_ENEMY_QUEEN;
        strain->enemyClass = type;
        strain->outline = {{0.0f, 0.0f}, {400.0f, 0.0f}, {400.0f, 400.0f}, {0.0f, 400.0f}};
        strain->reactorPositions.assign(static_cast<std::size_t>(reactors), Point(250.0f, 300.0f));
        strain->enginePositions = {{250.0f, 60.0f}};
        strain->health = 400.0f;
        strain->maxSpeed = 300.0f;
        strain->strainScore = 40.0f;
        for (const Child& c : children) {
            auto child = std::make_unique<game::EnemyStrain>();
            child->unitType = game::UNIT_ENEMY_RECON_SHIP;
            child->enemyClass = static_cast<int32_t>(c.kind);
            child->batchSize = c.batch;
            child->batchInterval = c.interval;
            child->unitCap = c.cap;
            child->spawnPoint = c.door;
            child->maxSpeed = 400.0f;
            strain->childStrains.push_back(child.get());
            queen->childStrains.push_back(std::move(child));
        }
        queen->queenStrain = std::move(strain);
        records_.push_back(std::move(queen));
        return *records_.back();
    }

    // A holding queen at `at`, heading 0, whose attack point lies far away.
    EnemyQueen* queenAt(game::GalaxyQueen& galaxyRecord, Point at) {
        auto* queen = new EnemyQueen(&galaxyRecord);
        queen->setPositionAndAngle(at, 0.0f);
        queen->attackPosition = at + Point(0.0f, 90000.0f);
        return queen;
    }

    void start() {
        tick();
        tick();
        game::BattleState = game::battleStateRunning;
    }
    void runUntil(float seconds) {
        while (game::battleClock < seconds) {
            tick();
        }
    }

    std::vector<Release> releases_;

private:
    std::vector<std::unique_ptr<game::GalaxyQueen>> records_;
    game::EnemyBalance savedBalance_;
    game::BattleServices savedServices_;
};

float degreesBetween(Point a, Point b) {
    const float c = (a.x * b.x + a.y * b.y) / (game::vectorLength(a) * game::vectorLength(b));
    return std::acos(std::clamp(c, -1.0f, 1.0f)) * 180.0f / 3.14159265f;
}

TEST_F(EnemyQueenTest, SpawnerReleasesBatchesOncePlayersAreInRange) {
    EnemyQueen* queen = queenAt(record(7, {Child{}}), Point());
    ASSERT_EQ(queen->spawners.size(), 1u);
    start();
    // No player near and far from her attack point: the bay stays shut.
    runUntil(3.0f);
    EXPECT_TRUE(releases_.empty());
    EXPECT_FALSE(queen->spawners.front()->doorsOpen);

    // A player ship 3000 away: the next threat scan opens the bay and a
    // batch of three leaves, one ship every 0.2 s.
    new module_test::TestShip(*layer_, game::UNIT_MOTHER_SHIP, Point(3000.0f, 0.0f));
    runUntil(4.5f);
    ASSERT_EQ(releases_.size(), 3u);
    EXPECT_TRUE(queen->spawners.front()->doorsOpen);
    for (std::size_t i = 1; i < releases_.size(); ++i) {
        const float gap = releases_[i].time - releases_[i - 1].time;
        EXPECT_GT(gap, 0.2f);
        EXPECT_LT(gap, 0.2f + 2.5f * tickStep);
    }
    // Out of the door at (200, 0) of her centre, within 45 degrees of the
    // direction from her centre, at the strain's speed.
    for (const Release& r : releases_) {
        EXPECT_NEAR(r.position.x, 200.0f, 0.5f);
        EXPECT_NEAR(r.position.y, 0.0f, 0.5f);
        EXPECT_LE(degreesBetween(r.direction, Point(1.0f, 0.0f)), 45.01f);
        EXPECT_NEAR(game::vectorLength(r.velocity), 400.0f, 0.5f);
        EXPECT_LE(degreesBetween(r.velocity, r.direction), 0.1f);
    }
    EXPECT_FLOAT_EQ(queen->reserveRatio, 0.5f);
    EXPECT_EQ(queen->spawners.front()->allowed, 6);

    // The next batch waits BATCH_INTERVAL after the last ship; then the
    // allowance is spent, the reserve is 0 and her shield goes off.
    const float batchEnd = releases_.back().time;
    ASSERT_EQ(queen->shieldEmitters.size(), 1u);
    EXPECT_FLOAT_EQ(queen->shieldEmitters.front()->strength, 100.0f);
    runUntil(batchEnd + 1.9f);
    EXPECT_EQ(releases_.size(), 3u);
    runUntil(batchEnd + 3.0f);
    ASSERT_EQ(releases_.size(), 6u);
    EXPECT_GT(releases_[3].time - batchEnd, 2.0f);
    EXPECT_FLOAT_EQ(queen->reserveRatio, 0.0f);
    EXPECT_FLOAT_EQ(queen->shieldEmitters.front()->strength, 0.0f);
    runUntil(batchEnd + 8.0f);
    EXPECT_EQ(releases_.size(), 6u);
    EXPECT_EQ(game::objectPool->acquiredEnemyShips, 6);
}

TEST_F(EnemyQueenTest, SupplySpawnerReleasesOnlyWhileAQueenIsShort) {
    // Supply bays of allowance 1 and 4 on a queen whose own bay never
    // releases (no player comes near her), and a typed queen whose reserve drops.
    Child supplyOne{EnemyClass::Supply, 2, 1.0f, 1, {250.0f, 450.0f}};
    Child supplyFour{EnemyClass::Supply, 2, 1.0f, 4, {450.0f, 250.0f}};
    EnemyQueen* carrier = queenAt(record(6, {supplyOne, supplyFour, Child{}}), Point());
    EnemyQueen* other = queenAt(record(5, {Child{}}), Point(40000.0f, 0.0f));
    start();
    // No queen short: the supply bays stay shut.
    runUntil(2.0f);
    EXPECT_TRUE(releases_.empty());
    EXPECT_FLOAT_EQ(carrier->reserveRatio, 1.0f);

    // The other queen releases ships: she is short, so the bay of
    // allowance 4 releases its BATCH_SIZE of 2, one a second; the bay of
    // allowance 1 never does.
    new module_test::TestShip(*layer_, game::UNIT_MOTHER_SHIP, Point(43000.0f, 0.0f));
    runUntil(6.0f);
    EXPECT_LT(other->reserveRatio, 1.0f);
    EXPECT_FLOAT_EQ(carrier->reserveRatio, 1.0f);
    EXPECT_EQ(carrier->spawners[0]->released, 0);
    EXPECT_EQ(carrier->spawners[1]->released, 2);
    EXPECT_TRUE(carrier->spawners[1]->doorsOpen);
}

TEST_F(EnemyQueenTest, HitsGoToTheFirstLiveReactorAndSheDiesWithTheLast) {
    game::GalaxyQueen& galaxyRecord = record(5, {Child{}}, 2);
    EnemyQueen* queen = queenAt(galaxyRecord, Point());
    ASSERT_EQ(queen->reactors.size(), 2u);
    game::QueenReactor* first = queen->reactors[0];
    game::QueenReactor* second = queen->reactors[1];
    EXPECT_FLOAT_EQ(first->health, 100.0f);
    EXPECT_FLOAT_EQ(first->maxHealth, 400.0f);
    // Two parts: one by the reactor (sprite point (250, 300) is (0, 50) of
    // her centre), one far off.
    auto* nearPart = new game::ShipPart(queen, nullptr, game::UNIT_SHIP_PART_TURRET_BASIC, Point(0.0f, 60.0f), 0.0f);
    auto* farPart = new game::ShipPart(queen, nullptr, game::UNIT_SHIP_PART_TURRET_BASIC, Point(0.0f, -180.0f), 0.0f);
    for (game::ShipPart* part : {nearPart, farPart}) {
        queen->parts.push_back(part);
        layer_->addObject(part);
    }
    start();
    EXPECT_NEAR(first->getPosition().y, 50.0f, 0.01f);

    queen->takeDamage(60.0f, nullptr);
    EXPECT_FLOAT_EQ(first->health, 40.0f);
    EXPECT_FLOAT_EQ(second->health, 100.0f);
    // Below 0: the reactor is destroyed and the part nearest to it disabled
    // for good; later damage passes to the next live reactor.
    queen->takeDamage(60.0f, nullptr);
    EXPECT_FLOAT_EQ(first->health, 0.0f);
    EXPECT_TRUE(nearPart->disabled);
    EXPECT_FALSE(farPart->disabled);
    nearPart->setDisabled(false);
    tick();
    EXPECT_TRUE(nearPart->disabled);
    first->takeDamage(10.0f);
    EXPECT_FLOAT_EQ(first->health, 0.0f);
    queen->takeDamage(30.0f, nullptr);
    EXPECT_FLOAT_EQ(second->health, 70.0f);
    EXPECT_EQ(queen->deathStart, -1.0f);

    // Exactly 0 disables nothing but still kills her: the death delay starts,
    // a kill within it does nothing, and after 1 s she is gone and her
    // galaxy record is marked destroyed.
    queen->takeDamage(70.0f, nullptr);
    EXPECT_FLOAT_EQ(second->health, 0.0f);
    EXPECT_EQ(second->disabledPart, nullptr);
    EXPECT_GE(queen->deathStart, 0.0f);
    queen->kill();
    EXPECT_FALSE(queen->isDead);
    EXPECT_FALSE(galaxyRecord.destroyedInBattle());
    runUntil(queen->deathStart + 0.5f);
    EXPECT_FALSE(queen->isDead);
    EXPECT_GT(queen->deathFade, 0.0f);
    EXPECT_LT(queen->deathFade, 1.0f);
    runUntil(queen->deathStart + 1.1f);
    EXPECT_TRUE(queen->isDead);
    EXPECT_TRUE(first->isDead);
    EXPECT_TRUE(galaxyRecord.destroyedInBattle());
    EXPECT_EQ(std::count(game::liveQueens.begin(), game::liveQueens.end(), queen), 0);
}

TEST_F(EnemyQueenTest, QueenWithoutReactorDiesFromHerFirstHit) {
    // Nothing in her strain's lists: no reactor, engine or bay.
    game::GalaxyQueen& bare = record(5, {}, 0);
    bare.queenStrain->enginePositions.clear();
    EnemyQueen* queen = queenAt(bare, Point());
    start();
    runUntil(1.0f);
    EXPECT_TRUE(queen->reactors.empty());
    EXPECT_TRUE(queen->spawners.empty());
    EXPECT_FLOAT_EQ(queen->reserveRatio, 0.0f);
    testing_support::LogCapture log;
    queen->takeDamage(1.0f, nullptr);
    EXPECT_TRUE(log.contains("ALL REACTORS ARE DEAD! -> queen is dead"));
    EXPECT_GE(queen->deathStart, 0.0f);
}

// Reactor, door and gun are given in her sprite's coordinates (the 400 x 400
// hull plus the margin of 50: her position is the sprite's middle, (250,
// 250)); turned a quarter clockwise at (1000, 0) each stands where her
// picture shows it.
TEST_F(EnemyQueenTest, ReactorDoorAndGunStandWhereHerSpriteShowsThem) {
    design_fixture::DesignProfile player;
    game::registerShipModules();
    game::GalaxyQueen& galaxyRecord = record(5, {Child{}});
    galaxyRecord.childStrains.front()->spawnPoint = Point(450.0f, 250.0f);
    game::StrainPart gun;
    gun.partId = design_fixture::partLargeTurret;
    gun.x = 100.0f;
    gun.y = 400.0f;
    galaxyRecord.queenStrain->turretPlacements = {gun};
    EnemyQueen* queen = queenAt(galaxyRecord, Point(1000.0f, 0.0f));
    game::clearShipModules();
    queen->setPositionAndAngle(Point(1000.0f, 0.0f), 90.0f);
    ASSERT_EQ(queen->parts.size(), 1u);
    ASSERT_EQ(queen->reactors.size(), 1u);
    ASSERT_EQ(queen->spawners.size(), 1u);
    const struct {
        const char* what;
        Point at;
        Point expected;
    } cases[] = {
        {"reactor (250, 300)", queen->reactors.front()->getPosition(), Point(1050.0f, 0.0f)},
        {"door (450, 250)", queen->spawners.front()->battlePosition(), Point(1000.0f, -200.0f)},
        {"gun (100, 400)", queen->parts.front()->getWorldPosition(), Point(1150.0f, 150.0f)},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.at.x, c.expected.x, 0.05f) << c.what;
        EXPECT_NEAR(c.at.y, c.expected.y, 0.05f) << c.what;
    }
}

TEST_F(EnemyQueenTest, AttackersWidenTurretRangeAndAreForgotten) {
    EnemyQueen* queen = queenAt(record(5, {Child{}}), Point());
    const game::PartSpec gun = module_test::gunSpec(10.0f, 2000.0f, 1.0f, 900.0f);
    auto* turret = new game::TurretBasic(queen, &gun, Point(0.0f, 100.0f), 0.0f);
    queen->parts.push_back(turret);
    queen->gunTurrets.push_back(turret);
    layer_->addObject(turret);
    auto* nearShip = new module_test::TestShip(*layer_, game::UNIT_FRIGATE_SHIP, Point(2000.0f, 0.0f));
    auto* farShip = new module_test::TestShip(*layer_, game::UNIT_FRIGATE_SHIP, Point(0.0f, 7000.0f));
    start();
    runUntil(1.0f);
    // Within the floor: the floor.
    queen->recordAttacker(nearShip);
    runUntil(1.6f);
    EXPECT_FLOAT_EQ(turret->range, 2500.0f);
    // A second hit keeps one entry with the later time.
    queen->recordAttacker(farShip);
    const float firstHit = game::battleClock;
    runUntil(3.0f);
    queen->recordAttacker(farShip);
    ASSERT_EQ(queen->attackers.size(), 2u);
    EXPECT_FLOAT_EQ(queen->attackers[1].second, game::battleClock);
    EXPECT_GT(queen->attackers[1].second, firstHit);
    runUntil(3.6f);
    EXPECT_NEAR(turret->range, 7000.0f, 1.0f);
    // Ten seconds after their last hits both are forgotten.
    runUntil(12.5f);
    ASSERT_EQ(queen->attackers.size(), 1u);
    EXPECT_EQ(queen->attackers[0].first, farShip);
    runUntil(14.6f);
    EXPECT_TRUE(queen->attackers.empty());
    EXPECT_FLOAT_EQ(turret->range, 2500.0f);
}

TEST_F(EnemyQueenTest, SupplyGivesBackAShareOfEveryAllowance) {
    Child large{EnemyClass::Light, 3, 2.0f, 10, {450.0f, 250.0f}};
    Child small{EnemyClass::Heavy, 3, 2.0f, 3, {250.0f, 450.0f}};
    EnemyQueen* queen = queenAt(record(5, {large, small}), Point());
    queen->spawners[0]->spawned = 8;
    queen->spawners[1]->spawned = 1;
    auto* supplier = new module_test::TestShip(*layer_, game::UNIT_ENEMY_RECON_SHIP, Point(500.0f, 700.0f));
    start();
    runUntil(0.5f);
    // 50 percent: 5 of 10 and 1 of 3 (whole part), never below 0.
    queen->supply(50.0f, supplier);
    EXPECT_EQ(queen->spawners[0]->spawned, 3);
    EXPECT_EQ(queen->spawners[1]->spawned, 0);
    EXPECT_EQ(queen->supplyPoint, Point(500.0f, 700.0f));
    EXPECT_FLOAT_EQ(queen->supplyTime, game::battleClock);
    // A share that is not a number gives nothing back.
    queen->supply(std::nanf(""), supplier);
    EXPECT_EQ(queen->spawners[0]->spawned, 3);
}

TEST_F(EnemyQueenTest, AttackPointsFanOutAroundTheTarget) {
    auto* planet = new module_test::TestShip(*layer_, game::UNIT_MOTHER_SHIP, Point(0.0f, 0.0f), 0.0f, 1500.0f);
    const Point spawn(40000.0f, 0.0f);
    EnemyQueen* first = new EnemyQueen(&record(5, {Child{}}));
    EnemyQueen* second = new EnemyQueen(&record(5, {Child{}}));
    EnemyQueen* typeless = new EnemyQueen(&record(0, {Child{}}));
    const Point s1 = first->chooseAttackPosition(planet, {}, spawn);
    const Point s2 = second->chooseAttackPosition(planet, {}, spawn);
    typeless->chooseAttackPosition(planet, {}, spawn);
    // Start points near the spawn point, apart from each other.
    EXPECT_EQ(s1, first->startPoint);
    EXPECT_LT(game::distanceBetween(s1, spawn), 7100.0f);
    EXPECT_GE(game::distanceBetween(s1, s2), 8500.0f);
    // Attack points on the circle of size + 28000 (8000 for a queen without
    // type), 2 degrees off the first queen's direction, 7000 apart.
    const float size = std::trunc(planet->radius);
    EXPECT_NEAR(game::vectorLength(first->attackPosition), size + 28000.0f, 1.0f);
    EXPECT_NEAR(game::vectorLength(second->attackPosition), size + 28000.0f, 1.0f);
    EXPECT_NEAR(game::vectorLength(typeless->attackPosition), size + 8000.0f, 1.0f);
    EXPECT_NEAR(degreesBetween(first->attackPosition, s1), 2.0f, 0.01f);
    EXPECT_GE(game::distanceBetween(first->attackPosition, second->attackPosition), 7000.0f);
    // Her path runs from S to A; the mothership is her target when there is one.
    ASSERT_FALSE(first->pathPoints.empty());
    EXPECT_EQ(first->pathPoints.front(), s1);
    EXPECT_EQ(first->pathPoints.back(), first->attackPosition);
    EXPECT_EQ(first->targetObject, planet);
}

TEST_F(EnemyQueenTest, RecordWithoutStrainsIsRefused) {
    game::GalaxyQueen empty;
    testing_support::LogCapture log;
    EXPECT_EQ(game::spawnBattleQueen(&empty), nullptr);
    EXPECT_EQ(game::spawnBattleQueen(nullptr), nullptr);
    EXPECT_TRUE(log.contains("QUEEN REFUSED: HER STRAINS WERE NOT GENERATED"));
    // A queen of type 8 with only a supply bay: made, shielded, and with no
    // ships of her own her reserve is 0 from the first update, her shield off.
    game::BattleQueen* made = game::spawnBattleQueen(&record(8, {Child{EnemyClass::Supply, 2, 1.0f, 3}}));
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<EnemyQueen*>(made), nullptr);
    EXPECT_EQ(made->unitType, game::UNIT_ENEMY_QUEEN);
    ASSERT_EQ(made->shieldEmitters.size(), 1u);
    EXPECT_FLOAT_EQ(made->shieldEmitters.front()->strength, 100.0f);
    start();
    EXPECT_FLOAT_EQ(made->reserveRatio, 0.0f);
    EXPECT_FLOAT_EQ(made->shieldEmitters.front()->strength, 0.0f);
}

}  // namespace
