// Laser turrets on the battle's real collision grid: damage per tick on the
// first ship of the beam only, planets and shields in the way, the beam's
// timing and recharge, its width at any zoom, commanded beams, disabling.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "ModuleTestSupport.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattlePlanet.h"
#include "game/battle/BattleQueen.h"
#include "game/battle/BattleWorkers.h"
#include "game/battle/CollisionQuadGrid.h"
#include "game/battle/GameLayer.h"
#include "game/battle/MotionBody.h"
#include "game/battle/ShieldEmitter.h"
#include "game/battle/ShipDesignPart.h"
#include "game/battle/ShipModuleFactory.h"
#include "game/catalogue/PartSize.h"
#include "game/shell/AudioManager.h"
#include "game/shell/SoundObject.h"
#include "game/shell/UnitType.h"
#include "game/units/ShipModules.h"
#include "game/units/TurretLaser.h"
#include "support/FixtureUnits.h"
#include "support/HeadlessBattle.h"
#include "support/ToneFile.h"

namespace {

using engine::Point;
using module_test::TestShip;

// One tick is 1/120 s of battle time, so ticks(60) is half a second and ticks(30) a quarter.
constexpr float tickStep = 1.0f / 120.0f;

// Damage is per second and beamSeconds is the length of one beam. fireRate is in seconds too: the
// wait after a beam's end, or, for a heavy laser, the time to regain a charge. The 5000 range and
// the full circle of fire keep reach and angle out of the way unless a test moves its target
// farther.
game::PartSpec laserSpec(float damagePerSecond, float beamSeconds, float fireRate, bool heavy = false,
                         int32_t sizeCode = game::PART_SIZE_THREE_BY_THREE) {
    game::PartSpec spec = module_test::moduleSpec(game::UNIT_SHIP_PART_TURRET_LASER, sizeCode);
    spec.projectile_damage = damagePerSecond;
    spec.beam_duration = beamSeconds;
    spec.fire_rate = fireRate;
    spec.range = 5000.0f;
    spec.fov = 360.0f;
    spec.player_controlled = heavy;
    return spec;
}

// A battle on the collision grid, run tick by tick in one thread. The
// player's ship sits at the origin facing +y, so a laser on it starts
// pointing at (0, 1).
class LaserTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::setSynchronousWorkers(true);
        layer_ = battle_.startLayer(std::make_unique<game::CollisionQuadGrid>(game::GameLayer::battleWorldSize));
        ASSERT_NE(layer_, nullptr);
        // A queen far off keeps the battle undecided.
        auto* queen = new game::BattleQueen(nullptr);
        // The queen stands 20000 behind the player, four times the laser's range, so she is never
        // a target.
        battle_fixture::setUpUnit(*queen, battle_fixture::roundOutline(300.0f, 16), *layer_,
                                  Point(0.0f, -20000.0f), 0.0f);
        player_ = new TestShip(*layer_, game::UNIT_FIGHTER_SHIP, Point(), 0.0f, 100.0f, 100.0f);
    }
    // Tests that run several cases also call this and SetUp themselves to get a fresh battle per
    // case. The workers stay synchronous until the layer has ended, the reverse of the order in
    // SetUp.
    void TearDown() override {
        battle_.endLayer();
        game::setSynchronousWorkers(false);
    }
    // The turret is handed a bare pointer to its spec, so the fixture keeps a copy. Each copy has
    // its own allocation and stays put when specs_ grows, and it lives until the fixture goes,
    // past the end of the layer.
    game::TurretLaser* laser(const game::PartSpec& spec) {
        specs_.push_back(std::make_unique<game::PartSpec>(spec));
        return player_->mount(new game::TurretLaser(player_, specs_.back().get(), Point()));
    }
    // The hull has a radius of 100, so a ship at y = 1500 meets the beam at y = 1400. The default
    // health of 1000 far outlasts a beam of 60 points.
    TestShip* enemy(Point at, float health = 1000.0f) {
        return new TestShip(*layer_, game::UNIT_ENEMY_RECON_SHIP, at, 0.0f, 100.0f, health);
    }
    // Waiting for the physics lets a test read positions and health straight after the tick.
    void tick() {
        layer_->battleTick(tickStep);
        game::waitForPhysics();
    }
    void ticks(int count) {
        for (int i = 0; i < count; ++i) {
            tick();
        }
    }
    // Call this once the gun and the ships are in place: two ticks pass before the state is set to
    // running by hand, and a third runs in that state.
    void run() {
        tick();
        tick();
        game::BattleState = game::battleStateRunning;
        tick();
    }

    battle_test::HeadlessBattle battle_;
    game::GameLayer* layer_ = nullptr;
    TestShip* player_ = nullptr;
    std::vector<std::unique_ptr<game::PartSpec>> specs_;
};

// 60 points a second over 120 ticks a second is 0.5 a tick. The 240 ticks watched are two seconds,
// less than the beam and its recharge together (1 + 3 s), so a second beam cannot fall into the
// count.
TEST_F(LaserTest, SixtyPerSecondBurnsHalfAPointEachTickIntoTheFirstShipOnly) {
    game::TurretLaser* gun = laser(laserSpec(60.0f, 1.0f, 3.0f));
    TestShip* front = enemy(Point(0.0f, 1500.0f));
    TestShip* behind = enemy(Point(0.0f, 2500.0f));
    run();
    int burningTicks = 0;
    float lastHealth = front->health;
    for (int i = 0; i < 240; ++i) {
        tick();
        const float taken = lastHealth - front->health;
        lastHealth = front->health;
        if (taken > 0.0f) {
            EXPECT_FLOAT_EQ(taken, 0.5f) << "tick " << i;
            ++burningTicks;
            // The beam stops on the front ship's hull.
            EXPECT_TRUE(gun->tickHit);
            // The ship's centre at 1500 less its radius of 100.
            EXPECT_NEAR(gun->tickBeamEnd.y, 1400.0f, 10.0f);
            EXPECT_EQ(front->hitAttacker, player_);
        }
    }
    // One beam of one second, then the 3 s recharge.
    EXPECT_EQ(gun->beamsFired, 1);
    // A beam of one second: 120 ticks of contact give 60 (the tick that
    // opens it and the tick whose clock reaches the end both count).
    EXPECT_GE(burningTicks, 120);
    EXPECT_LE(burningTicks, 122);
    EXPECT_FLOAT_EQ(front->health, 1000.0f - 0.5f * static_cast<float>(burningTicks));
    // At 2500 this ship is well within the range of 5000, so it is the front hull that spares it
    // and not the distance.
    EXPECT_FLOAT_EQ(behind->health, 1000.0f);
}

// The laser still picks the ship behind the planet as its target and fires; only the beam is cut
// short. The planet's near side is at 800 - 200 = 600.
TEST_F(LaserTest, APlanetInTheWayTakesTheBeam) {
    game::TurretLaser* gun = laser(laserSpec(60.0f, 1.0f, 3.0f));
    auto* planet = new game::BattlePlanet();
    battle_fixture::setUpUnit(*planet, battle_fixture::roundOutline(200.0f, 24), *layer_, Point(0.0f, 800.0f), 0.0f);
    TestShip* target = enemy(Point(0.0f, 1500.0f));
    run();
    // Half a second, so the beam of one second is still burning when it is checked.
    ticks(60);
    EXPECT_EQ(gun->currentTarget, target);
    EXPECT_EQ(gun->beamsFired, 1);
    EXPECT_TRUE(gun->tickHit);
    EXPECT_NEAR(gun->tickBeamEnd.y, 600.0f, 10.0f);
    EXPECT_FLOAT_EQ(target->health, 1000.0f);
    // The drawn beam ends there too, with the impact shown.
    EXPECT_TRUE(gun->beamShown);
    EXPECT_TRUE(gun->frame.hit);
    EXPECT_NEAR(gun->beamLength, gun->frame.end.distanceTo(gun->frame.origin), 1e-3f);
}

TEST_F(LaserTest, ShieldsInFrontOfAShipTakeTheBeam) {
    game::TurretLaser* gun = laser(laserSpec(60.0f, 1.0f, 3.0f));
    TestShip* target = enemy(Point(0.0f, 1500.0f));
    auto* shield = new game::ShieldEmitter();
    shield->ship = target;
    shield->strength = shield->maxStrength = 20.0f;
    std::vector<Point> ring;
    // Steps of 10 degrees; the 37th point falls on the first again and closes the ring. Its radius
    // of 180 stands clear of the hull's 100, which puts the front of the bubble at 1500 - 180 =
    // 1320.
    for (int i = 0; i <= 36; ++i) {
        const float a = static_cast<float>(i) * 3.14159265f / 18.0f;
        ring.push_back(Point(std::cos(a), std::sin(a)) * 180.0f);
    }
    shield->outlines = {ring};
    // The shield is entered by hand in three places: the layer, the ship's list of emitters and
    // the motion body, which also needs its flag set.
    layer_->addObject(shield);
    target->shieldEmitters.push_back(shield);
    target->motionBody->shieldSources.push_back(shield);
    target->motionBody->hasShieldBubbles = true;
    run();
    while (!gun->isBeamOn()) {
        tick();
    }
    // At 0.5 a tick the 20 points last about 40 ticks: 20 ticks leave the bubble standing, and the
    // 60 after them break it and reach the hull.
    ticks(20);
    // An enemy ship's bubble loses the beam's damage until it breaks; the hull is spared meanwhile.
    EXPECT_LT(shield->strength, 20.0f);
    EXPECT_FLOAT_EQ(target->health, 1000.0f);
    EXPECT_NEAR(gun->tickBeamEnd.y, 1320.0f, 10.0f);
    EXPECT_EQ(target->hitAttacker, player_);
    ticks(60);
    EXPECT_TRUE(shield->isBroken());
    EXPECT_LT(target->health, 1000.0f);
}

// The beam could last two seconds but is stopped about 0.3 s in, so the recharge must count from
// this early end and not from the planned one.
TEST_F(LaserTest, ADeadTargetEndsTheBeamAndTheRechargeRunsFromThen) {
    game::TurretLaser* gun = laser(laserSpec(60.0f, 2.0f, 1.5f));
    TestShip* first = enemy(Point(0.0f, 1500.0f));
    TestShip* second = enemy(Point(300.0f, 2500.0f));
    run();
    while (!gun->isBeamOn()) {
        tick();
    }
    ticks(36);
    first->kill();
    tick();
    EXPECT_FALSE(gun->isBeamOn());
    const float endedAt = gun->beamEndTime;
    EXPECT_FLOAT_EQ(endedAt, game::battleClock);
    // The beam closes over a quarter second while the head swings to the next ship.
    EXPECT_TRUE(gun->beamShown);
    // 40 ticks are a third of a second, longer than the quarter second of closing.
    ticks(40);
    EXPECT_FALSE(gun->beamShown);
    EXPECT_FLOAT_EQ(gun->loopVolume, 0.0f);
    // The limit on the clock ends the wait if no second beam comes; the checks below then fail.
    while (!gun->isBeamOn() && game::battleClock < endedAt + 5.0f) {
        tick();
    }
    EXPECT_EQ(gun->currentTarget, second);
    EXPECT_GE(gun->beamStartTime - endedAt, 1.5f);
    EXPECT_LT(gun->beamStartTime - endedAt, 1.6f);
}

TEST_F(LaserTest, TheBeamOpensToItsFullWidthNeverThinnerThanFivePixels) {
    const struct {
        float zoom;
        int32_t sizeCode;
        float width;
        float glow;
    } table[] = {
        {1.0f, game::PART_SIZE_THREE_BY_THREE, 30.0f, 1.0f},
        {0.1f, game::PART_SIZE_THREE_BY_THREE, 50.0f, 50.0f / 30.0f},
        {1.0f, game::PART_SIZE_SIX_BY_SIX, 70.0f, 2.5f},
        {0.05f, game::PART_SIZE_SIX_BY_SIX, 100.0f, 100.0f / 70.0f * 2.5f},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.zoom);
        // Every row gets a new battle. The first TearDown ends the one made by the framework, and
        // the last row's battle is left for the framework to end.
        TearDown();
        SetUp();
        game::TurretLaser* gun = laser(laserSpec(60.0f, 1.0f, 3.0f, false, row.sizeCode));
        enemy(Point(0.0f, 1500.0f));
        run();
        layer_->setScale(row.zoom);
        while (!gun->isBeamOn()) {
            tick();
        }
        const float started = gun->beamStartTime;
        ticks(15);
        // An eighth of a second in: sin(45 degrees) of the width.
        EXPECT_NEAR(gun->beamWidth, std::sin((game::battleClock - started) * 2.0f * 3.14159265f) * row.width, 0.05f);
        // 45 ticks in all, 0.375 s, are past the quarter second of opening, so the width has
        // settled.
        ticks(30);
        EXPECT_FLOAT_EQ(gun->beamWidth, row.width);
        EXPECT_NEAR(gun->frame.glowScale, row.glow, 1e-4f);
        EXPECT_NEAR(gun->loopVolume, row.width / gun->beamWidthMax, 1e-5f);
        // The drawn quad is one and a half times the beam's width, varied by the flicker: width 30
        // with flickerA at 0 gives 45.
        EXPECT_NEAR(gun->frame.thickness, 1.5f * row.width * (game::flickerA * 0.1f + 1.0f), 1e-3f);
    }
}

TEST_F(LaserTest, TheBeamsLoopIsAsLoudAsTheBeamIsWide) {
    std::filesystem::create_directories(battle_.folder().file("SOUNDS"));
    ASSERT_TRUE(testing_support::writeToneFile(battle_.folder().file("SOUNDS/tone.wav"), 1.0, 220.0, 48000));
    game::AudioManager audio(game::AudioManager::Output::Loopback, 48000);
    audio.registerSound(game::SoundId::LaserTurret, false, 1.0f, -1, "tone.wav", "");
    audio.registerSound(game::SoundId::LaserBeam, true, 1.0f, -1, "tone.wav", "");
    std::vector<game::SoundId> played;
    audio.setPlayObserver([&played](game::SoundId id, game::AudioChannel) { played.push_back(id); });
    // The short recharge of half a second brings the second beam soon after the first.
    game::TurretLaser* gun = laser(laserSpec(60.0f, 1.0f, 0.5f));
    enemy(Point(0.0f, 1500.0f));
    run();
    // Only loops that have not been stopped count, so a size of one shows that an old loop does
    // not play on beside its successor.
    auto loops = [&audio] {
        std::vector<game::SoundObject*> found;
        for (game::SoundObject* object : audio.soundObjects()) {
            if (object->soundId == static_cast<int>(game::SoundId::LaserBeam) && !object->stopped) {
                found.push_back(object);
            }
        }
        return found;
    };
    while (!gun->isBeamOn()) {
        tick();
    }
    EXPECT_EQ(played, (std::vector<game::SoundId>{game::SoundId::LaserTurret, game::SoundId::LaserBeam}));
    ASSERT_EQ(loops().size(), 1u);
    game::SoundObject* loop = loops().front();
    EXPECT_TRUE(loop->looping);
    // Opening: the loop swells with the beam, then holds at full volume.
    ticks(10);
    // Ten ticks are a twelfth of a second, where the sine of the opening is near sin(30 degrees) =
    // 0.5.
    EXPECT_GT(loop->volume, 0.1f);
    EXPECT_LT(loop->volume, 0.9f);
    EXPECT_FLOAT_EQ(loop->volume, gun->beamWidth / gun->beamWidthMax);
    ticks(40);
    EXPECT_FLOAT_EQ(loop->volume, 1.0f);
    // Closed, it falls silent; the next beam replaces it with a new loop.
    while (gun->isBeamOn()) {
        tick();
    }
    // A third of a second is long enough for the beam to close and still shorter than the
    // recharge, so the silence is read before the next beam.
    ticks(40);
    EXPECT_FLOAT_EQ(loop->volume, 0.0f);
    // The serial is kept as a number because the loop's object may be replaced by the next beam.
    const int firstSerial = loop->serial;
    while (!gun->isBeamOn()) {
        tick();
    }
    ASSERT_EQ(loops().size(), 1u);
    EXPECT_NE(loops().front()->serial, firstSerial);
}

TEST_F(LaserTest, ACommandedLaserFiresOneBeamPerCommand) {
    game::TurretLaser* gun = laser(laserSpec(60.0f, 1.0f, 30.0f, true));
    EXPECT_FLOAT_EQ(gun->chargeSeconds, 2.0f);
    EXPECT_FLOAT_EQ(gun->chargeRegenDuration, 30.0f);
    TestShip* target = enemy(Point(1500.0f, 0.0f));
    run();
    // A second with a ship in range and no command: a commanded laser must not fire by itself.
    ticks(120);
    EXPECT_EQ(gun->beamsFired, 0);
    EXPECT_FLOAT_EQ(target->health, 1000.0f);
    gun->commandFire(target);
    EXPECT_FALSE(gun->commandReady);
    // The beam starts on the commanded ship; its end also ends the command's marker.
    EXPECT_EQ(gun->targetPoint, target->getPosition());
    EXPECT_FLOAT_EQ(gun->commandTime, game::battleClock);
    // Three seconds cover the turn and the beam but are far from the 30 s that bring back a
    // charge, hence zero charges below.
    ticks(360);
    EXPECT_FLOAT_EQ(gun->commandTime, -1.0f);
    // A 180-degree-a-second turn of 90 degrees, one beam of a second, the charge spent.
    EXPECT_EQ(gun->beamsFired, 1);
    EXPECT_TRUE(gun->commandReady);
    EXPECT_EQ(gun->charges, 0);
    // 60 points a second for one second; the tolerance of 1 allows for two ticks more or less.
    EXPECT_NEAR(1000.0f - target->health, 60.0f, 1.0f);
    EXPECT_TRUE(gun->frame.impactScale == 0.0f || gun->frame.impactScale >= 3.0f);
    // Without a charge no command starts.
    gun->commandFire(target);
    EXPECT_TRUE(gun->commandReady);
    // A command at a ship beyond range gives up and keeps the charge.
    gun->charges = 1;
    target->setPositionAndAngle(Point(9000.0f, 0.0f), 0.0f);
    gun->commandFire(target);
    ticks(30);
    EXPECT_TRUE(gun->commandReady);
    EXPECT_EQ(gun->charges, 1);
    EXPECT_EQ(gun->beamsFired, 1);
}

// The beam would last five seconds and is cut after about half a second, so the two seconds that
// follow lie within its planned time. They also exceed the recharge of one second, so a count
// still at one shows that no new beam starts.
TEST_F(LaserTest, DisablingOrTheShipsDeathCutsTheBeamForGood) {
    for (const bool shipDies : {false, true}) {
        SCOPED_TRACE(shipDies ? "ship dies" : "disabled");
        TearDown();
        SetUp();
        game::TurretLaser* gun = laser(laserSpec(60.0f, 5.0f, 1.0f));
        TestShip* target = enemy(Point(0.0f, 1500.0f));
        run();
        ticks(60);
        ASSERT_TRUE(gun->isBeamOn());
        if (shipDies) {
            player_->kill();
        } else {
            gun->setDisabled(true);
        }
        // Read before the next tick, so that even one more tick of burning would show.
        const float health = target->health;
        ticks(240);
        EXPECT_FALSE(gun->isBeamOn());
        EXPECT_FALSE(gun->beamShown);
        EXPECT_FLOAT_EQ(gun->beamWidth, 0.0f);
        EXPECT_FLOAT_EQ(gun->loopVolume, 0.0f);
        EXPECT_FLOAT_EQ(target->health, health);
        EXPECT_EQ(gun->beamsFired, 1);
    }
}

// The factory knows the modules only between registering and clearing, and this state is not the
// fixture's, so the test clears it itself. The part made is not mounted on the ship, so the test
// owns and frees it.
TEST_F(LaserTest, TheModuleFactoryMakesLasers) {
    game::registerShipModules();
    game::PartSpec spec = laserSpec(60.0f, 1.0f, 3.0f);
    game::ShipDesignPart record;
    record.unitType = game::UNIT_SHIP_PART_TURRET_LASER;
    std::unique_ptr<game::ShipPart> made(game::makeShipModule(*player_, &spec, record));
    EXPECT_NE(dynamic_cast<game::TurretLaser*>(made.get()), nullptr);
    game::clearShipModules();
}

}  // namespace
