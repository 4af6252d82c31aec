// Galaxy weapons and resource ships on the map: the nuke's chances and
// damage, defence bullets and what they hit, drones' turns and shots, the
// EMP strike, and resource ships hopping home, lost or paying.

#include <cmath>
#include <vector>

#include "GalaxyTestSupport.h"
#include "RecordingMapHost.h"
#include "game/galaxy/GalaxyResourceShip.h"
#include "game/galaxy/GalaxyWeapon.h"
#include "support/LogCapture.h"

using game::GalaxyQueen;
using game::GalaxyWeapon;
using game::StarSystemData;
using galaxy_test::addSystem;
using galaxy_test::link;
using galaxy_test::RecordingMapHost;
using testing_support::LogCapture;

namespace {

// Fixture with home and a target system 1500 units apart and a recording host in place of the map,
// so that the bullets, strikes and effects a weapon hands over can be counted. No turn flow runs
// here: the tests move weapons with fly() or single updates and call the turn steps themselves.
class WeaponRulesTest : public galaxy_test::GalaxyRulesTest {
protected:
    void SetUp() override {
        GalaxyRulesTest::SetUp();
        home = makeHome(addSystem(*galaxy, 0.0f, 0.0f));
        target = addSystem(*galaxy, 1500.0f, 0.0f);
        link(home, target);
        host = std::make_unique<RecordingMapHost>(galaxy.get());
    }
    void TearDown() override {
        host.reset();
        GalaxyRulesTest::TearDown();
    }

    // Runs the weapon's frames from now until `until` on the game clock.
    static void fly(GalaxyWeapon& weapon, float until, float dt = 1.0f / 60.0f) {
        while (game::menuClock < until && !weapon.removed) {
            game::menuClock += dt;
            weapon.update(dt);
        }
    }
    // A weapon handed to the map, as its launcher does.
    GalaxyWeapon* launch(game::GalaxyWeaponKind kind, game::GalaxyObject* at, engine::Point from) {
        auto* weapon = new GalaxyWeapon(kind, at, from);
        host->addMapObject(*weapon);
        return weapon;
    }

    StarSystemData* home = nullptr;
    StarSystemData* target = nullptr;
    std::unique_ptr<RecordingMapHost> host;
};

TEST_F(WeaponRulesTest, ANukeStrikesEachQueenOfItsSystemWithProbabilityThreeQuarters) {
    std::vector<GalaxyQueen*> queens = {queenAt(target, 1.0f), queenAt(target, 1.0f), queenAt(target, 1.0f)};
    GalaxyWeapon* nuke = launch(game::GalaxyWeaponNuke, target, {1000.0f, 0.0f});
    fly(*nuke, 105.0f);
    ASSERT_TRUE(nuke->detonated());
    ASSERT_EQ(host->strikes.size(), 1u);
    EXPECT_EQ(host->strikes[0].first, game::GalaxyWeaponNuke);
    EXPECT_LT(host->strikes[0].second.distanceTo(target->position), 40.0f);
    EXPECT_TRUE(nuke->removed) << "gone 1.25 s after the hit";

    // The damage of each queen follows the draws made 0.25 s after the hit.
    for (uint32_t seed : {3u, 8u, 21u}) {
        SCOPED_TRACE(seed);
        for (GalaxyQueen* queen : queens) {
            queen->health = 1.0f;
        }
        // Set up as already detonated 0.3 s ago, past the 0.25 s at which damage is dealt, so a
        // single update of zero length strikes without any flight.
        GalaxyWeapon strike(game::GalaxyWeaponNuke, target, target->position);
        strike.detonationTime = game::menuClock - 0.3f;
        engine::gameSrand(seed);
        strike.update(0.0f);
        // A second generator with the same seed repeats the draws in the order of the queens: one
        // fraction for each, and a second number just after a hit. Another order or an extra draw
        // in the weapon would put the two out of step.
        engine::RandomGenerator replay(seed);
        for (GalaxyQueen* queen : queens) {
            float damage = 0.0f;
            if (replay.nextFraction() < 0.75f) {
                // A draw of 0 gives 0.05 and a draw of 32767 gives 0.35 + 0.05 = 0.40, the bounds
                // checked further down.
                damage = static_cast<float>(replay.next()) / 93620.0f + 0.05f;
            }
            // Compared exactly, since both sides do the same float arithmetic. A miss is recorded
            // too, with a damage of 0 and a hit time.
            EXPECT_EQ(queen->lastDamage, damage);
            EXPECT_EQ(queen->health, 1.0f - damage);
            EXPECT_EQ(queen->hitTime, game::menuClock);
        }
    }

    // Over many nukes about three hits in four, each 0.05 to 0.40.
    int hits = 0;
    int tries = 0;
    engine::gameSrand(11);
    for (int n = 0; n < 300; ++n) {
        GalaxyWeapon strike(game::GalaxyWeaponNuke, target, target->position);
        strike.detonationTime = game::menuClock - 0.3f;
        strike.update(0.0f);
        for (GalaxyQueen* queen : queens) {
            ++tries;
            if (queen->lastDamage > 0.0f) {
                ++hits;
                EXPECT_GE(queen->lastDamage, 0.05f);
                EXPECT_LE(queen->lastDamage, 0.4f);
            }
            // Restored after each strike, so that the queens start every round at full health; one
            // strike takes 0.4 at most.
            queen->health = 1.0f;
        }
    }
    // 900 tries at 0.75 have a standard deviation of about 0.014, so 0.04 is nearly three of them.
    // The fixed seed makes the result the same on each run.
    EXPECT_NEAR(static_cast<double>(hits) / tries, 0.75, 0.04);
}

TEST_F(WeaponRulesTest, ABulletKillsAWeakQueenAndPaysButDoesNothingToOneAlreadyDying) {
    GalaxyQueen* weak = queenAt(target, 0.1f);
    giveStrainScore(*weak, 0.0f);
    host->addMapObject(*weak);
    GalaxyWeapon* bullet = launch(game::GalaxyWeaponDefenceBullet, weak, home->position);
    bullet->damage = 0.3f;
    const float research = player->researchPoints;
    fly(*bullet, 104.0f);
    EXPECT_TRUE(bullet->detonated());
    EXPECT_TRUE(weak->hasDied());
    // 0.3 of damage against 0.1 of health stops at 0 and does not go to -0.2, while lastDamage
    // keeps the full 0.3.
    EXPECT_EQ(weak->health, 0.0f);
    EXPECT_EQ(weak->lastDamage, 0.3f);
    EXPECT_FLOAT_EQ(player->researchPoints - research, 10.0f);
    EXPECT_TRUE(bullet->removed) << "its ring lasts 1 s";

    // A bullet at a queen that died before it arrived is removed without effect.
    GalaxyQueen* dying = queenAt(target, 5.0f);
    host->addMapObject(*dying);
    GalaxyWeapon* late = launch(game::GalaxyWeaponDefenceBullet, dying, home->position);
    late->damage = 1.0f;
    // She dies with her health still at 5, so the bullet has to go by her state and not by her
    // health.
    dying->die();
    late->update(1.0f / 60.0f);
    EXPECT_TRUE(late->removed);
    EXPECT_EQ(dying->health, 5.0f);
    EXPECT_EQ(dying->hitTime, -1.0f);

    // So is one whose queen has left the map.
    GalaxyQueen* gone = queenAt(target, 5.0f);
    GalaxyWeapon* orphan = launch(game::GalaxyWeaponDefenceBullet, gone, home->position);
    LogCapture log;
    orphan->update(1.0f / 60.0f);
    EXPECT_TRUE(orphan->removed);
    EXPECT_TRUE(log.contains("ERROR! MISSILE TARGET DOESNT EXIST!!"));
    EXPECT_EQ(gone->health, 5.0f);
}

TEST_F(WeaponRulesTest, ABulletThatCannotReachItsQueenStillHitsAfterTenSeconds) {
    StarSystemData* far = addSystem(*galaxy, 900000.0f, 0.0f);
    GalaxyQueen* queen = queenAt(far, 2.0f);
    host->addMapObject(*queen);
    GalaxyWeapon* bullet = launch(game::GalaxyWeaponDefenceBullet, queen, home->position);
    bullet->damage = 0.5f;
    // The coarse step keeps the ten seconds to a few dozen updates. The bullet is still far away
    // when its time runs out, yet the full 0.5 is dealt: 2.0 becomes 1.5.
    fly(*bullet, 109.9f, 0.25f);
    EXPECT_FALSE(bullet->detonated());
    EXPECT_EQ(queen->health, 2.0f);
    fly(*bullet, 110.3f, 0.25f);
    EXPECT_TRUE(bullet->detonated());
    EXPECT_EQ(queen->health, 1.5f);
}

TEST_F(WeaponRulesTest, DronesFireOnceATurnWhileTheyHaveDefenceAndFadeAfterTheirLastTurn) {
    // No health, and first in the list, so a drone that simply took the first queen would pick
    // her.
    GalaxyQueen* spent = queenAt(target, 0.0f);
    GalaxyQueen* first = queenAt(target, 3.0f);
    queenAt(target, 9.0f);
    auto* drone = new GalaxyWeapon(game::GalaxyWeaponDrone, target, home->position);
    host->addMapObject(*drone);
    // Handing the drone to the map also enters it in the lists of the galaxy and the system and
    // sets its parent id, which droneTurn looks its system up by.
    EXPECT_EQ(galaxy->weapons, std::vector<GalaxyWeapon*>{drone});
    EXPECT_EQ(target->drones, std::vector<GalaxyWeapon*>{drone});
    EXPECT_EQ(drone->parentSystemId, target->systemId);
    drone->attackLevel = 0.2f;
    drone->defenseLevel = 1.0f;
    drone->turnsLeft = 2;

    drone->droneTurn();
    EXPECT_EQ(drone->turnsLeft, 1);
    std::vector<game::GalaxyObject*> shots = host->objectsOfType(game::GalaxyObjectDefenceBullet);
    ASSERT_EQ(shots.size(), 1u);
    auto* shot = static_cast<GalaxyWeapon*>(shots[0]);
    EXPECT_EQ(shot->target, first) << "the first queen with health";
    EXPECT_NE(shot->target, spent);
    EXPECT_EQ(shot->damage, 0.2f);
    EXPECT_EQ(shot->position, drone->position);

    // The last turn: one more shot, then the drone expires and fades for 1 s.
    drone->droneTurn();
    EXPECT_EQ(drone->turnsLeft, 0);
    EXPECT_TRUE(drone->detonated());
    EXPECT_EQ(host->objectsOfType(game::GalaxyObjectDefenceBullet).size(), 2u);
    drone->droneTurn();
    EXPECT_EQ(host->objectsOfType(game::GalaxyObjectDefenceBullet).size(), 2u) << "an expired drone is done";
    // The clock is moved by hand together with the step: 0.5 s into the fade the drone is still
    // there, and at 1.1 s it is gone.
    game::menuClock += 0.5f;
    drone->update(0.5f);
    EXPECT_FALSE(drone->removed);
    game::menuClock += 0.6f;
    drone->update(0.6f);
    EXPECT_TRUE(drone->removed);

    // Without defence a drone never fires; a drone whose system is gone has no battle.
    auto* blunt = new GalaxyWeapon(game::GalaxyWeaponDrone, target, target->position);
    // Plenty of attack, turns and a living target, so the lack of defence is the one thing that
    // holds its fire.
    blunt->defenseLevel = 0.0f;
    blunt->attackLevel = 5.0f;
    blunt->turnsLeft = 3;
    blunt->droneTurn();
    auto* stray = new GalaxyWeapon(game::GalaxyWeaponDrone, target, target->position);
    stray->defenseLevel = 1.0f;
    stray->turnsLeft = 3;
    // The target pointer is still good, but no system has this id, so the turn is given up with a
    // log line and no shot.
    stray->parentSystemId = 9999;
    LogCapture log;
    stray->droneTurn();
    EXPECT_TRUE(log.contains("DOES NOT EXIST; NO DRONE BATTLE"));
    EXPECT_EQ(host->objectsOfType(game::GalaxyObjectDefenceBullet).size(), 2u);
}

TEST_F(WeaponRulesTest, ADroneParksInItsPlaceAndFollowsIt) {
    auto* drone = new GalaxyWeapon(game::GalaxyWeaponDrone, target, home->position);
    drone->turnsLeft = 2;
    fly(*drone, 106.0f);
    EXPECT_TRUE(drone->docked);
    EXPECT_TRUE(drone->dockedApproach);
    // With no other drone at the system it takes the first outer place.
    EXPECT_EQ(drone->position, target->outerSlot(0));
    EXPECT_FALSE(drone->detonated()) << "docking is no expiry";
    EXPECT_LE(drone->trail.size(), game::weaponTrailLength);
}

TEST_F(WeaponRulesTest, AnEmpStrikeMarksTheQueensOfItsSystem) {
    std::vector<GalaxyQueen*> queens = {queenAt(target), queenAt(target)};
    // A queen in another system, to show that the strike marks just those at its target.
    GalaxyQueen* elsewhere = queenAt(home);
    // Set to 1 beforehand, so that the reset to 0 by the strike can be seen.
    target->visitState = 1;
    GalaxyWeapon* emp = launch(game::GalaxyWeaponEmpStrike, target, {800.0f, 0.0f});
    fly(*emp, 103.0f);
    ASSERT_TRUE(emp->detonated());
    EXPECT_TRUE(emp->stopped);
    ASSERT_EQ(host->strikes.size(), 1u);
    EXPECT_EQ(host->strikes[0].first, game::GalaxyWeaponEmpStrike);
    for (GalaxyQueen* queen : queens) {
        EXPECT_EQ(queen->attackMarker, 3);
    }
    EXPECT_EQ(elsewhere->attackMarker, 0);
    EXPECT_EQ(target->visitState, 0);
    EXPECT_TRUE(emp->removed) << "1 s after the strike";
    // Stops the test here if nothing was recorded, since back() on an empty vector is undefined.
    ASSERT_FALSE(host->effects.empty());
    EXPECT_EQ(host->effects.back(), std::make_pair(game::GalaxyWeaponEmpStrike, 1.0f));
}

// Adds a third system, so that home, target and far form a chain of two hops, and sets caps high
// enough that no gain is cut off.
class ResourceShipTest : public WeaponRulesTest {
protected:
    void SetUp() override {
        WeaponRulesTest::SetUp();
        far = addSystem(*galaxy, 3000.0f, 0.0f);
        link(target, far);
        player->resourceCap = 10000;
        player->resourceAmount = 100.0f;
        player->fuelCap = 100;
        player->fuelAmount = 0.0f;
        player->homeSystemResources = 1000.0f;
    }
    // Built by hand as if sent from far, whatever system it stands in, and entered in the galaxy's
    // list but not on the host's map.
    game::GalaxyResourceShip* shipAt(StarSystemData* system, float metal, float fuel) {
        auto* ship = new game::GalaxyResourceShip();
        ship->currentSystem = system;
        ship->parentSystem = far;
        ship->position = system->position + engine::Point(360.0f, 0.0f);
        ship->resourceAmount = metal;
        ship->fuelAmount = fuel;
        galaxy->resourceShips.push_back(ship);
        return ship;
    }
    // The resource phase: the turn step, then the frames of 1 s.
    static void playPhase(game::GalaxyResourceShip& ship) {
        ship.turnStep();
        const float end = game::menuClock + 1.0f;
        while (game::menuClock < end) {
            game::menuClock += 1.0f / 60.0f;
            ship.update(1.0f / 60.0f);
        }
    }

    StarSystemData* far = nullptr;
};

TEST_F(ResourceShipTest, AShipHopsOneSystemATurnAndPaysItsCargoAtHome) {
    game::GalaxyResourceShip* ship = shipAt(far, 250.5f, 0.0f);
    playPhase(*ship);
    // The route is worked out in the turn step and includes the system the ship starts from.
    EXPECT_EQ(ship->route, (std::vector<StarSystemData*>{far, target, home}));
    EXPECT_EQ(ship->currentSystem, target);
    EXPECT_NEAR(ship->position.x, target->position.x + 360.0f, 1e-2f);
    EXPECT_FALSE(ship->removed);

    const float fuelGainedAt = player->lastGainTimes[game::CounterFuelGained];
    // A round clock value for the second phase, so that a gain time above 200.9 shows that the
    // cargo was paid at the end of the hop and not at its start.
    game::menuClock = 200.0f;
    playPhase(*ship);
    EXPECT_TRUE(ship->removed);
    EXPECT_EQ(ship->moveStartTime, -1.0f);
    EXPECT_EQ(ship->position, home->position) << "home itself, not a parking place";
    EXPECT_FLOAT_EQ(player->resourceAmount, 350.5f);
    EXPECT_FLOAT_EQ(player->homeSystemResources, 1250.5f);
    // The amount for the label is a whole number, so 250.5 is cut to 250, while the stocks keep
    // the fraction. A gain is positive here; damage by a queen is negative.
    EXPECT_EQ(player->homeDamageAmount, 250);
    EXPECT_GT(player->homeDamageTime, 200.9f) << "the home label shows the gain";
    EXPECT_EQ(player->lastGainTimes[game::CounterFuelGained], fuelGainedAt) << "no fuel, no fuel gain";
    EXPECT_EQ(host->shipsArrived, 1);

    // Fuel comes home too.
    const float fuel = player->fuelAmount;
    game::GalaxyResourceShip* tanker = shipAt(home, 10.0f, 7.5f);
    // Already at home, so the turn step alone pays the cargo, with no frames of flight.
    tanker->turnStep();
    EXPECT_TRUE(tanker->removed);
    EXPECT_FLOAT_EQ(player->fuelAmount - fuel, 7.5f);
}

TEST_F(ResourceShipTest, AShipStartingATurnAmongQueensIsLostExceptAtHome) {
    game::GalaxyResourceShip* caught = shipAt(target, 100.0f, 0.0f);
    queenAt(target);
    LogCapture log;
    caught->turnStep();
    EXPECT_TRUE(caught->removed);
    EXPECT_TRUE(log.contains("RESOURCE SHIP DESTROYED AT: " + target->name));
    // Still the 100 it began with: the cargo is lost with the ship.
    EXPECT_FLOAT_EQ(player->resourceAmount, 100.0f);

    game::GalaxyResourceShip* safe = shipAt(home, 40.0f, 0.0f);
    queenAt(home);
    safe->turnStep();
    EXPECT_TRUE(safe->removed);
    EXPECT_FLOAT_EQ(player->resourceAmount, 140.0f) << "queens at home do not stop it";
}

}  // namespace
