// A battle set up from the player's fleet, fought to its end, its damage
// written back: the deployment (also without a mothership, or without any
// ship), the hit routing to armour groups, the victory with its rewards, the
// free-position search and the seed (also with the developer keys on), the
// star light and the fleet's warp-in, and the tick's steps that need real
// ships and queens: the star's damage and the queens' supply check.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <memory>
#include <vector>

#include "game/battle/AbsorberGroup.h"
#include "game/battle/BattleEffects.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleQueen.h"
#include "game/battle/BattleSeedSwitch.h"
#include "game/battle/EnemyStrain.h"
#include "game/battle/GameLayer.h"
#include "game/battle/ShipDesign.h"
#include "game/battle/ShipDesignPart.h"
#include "game/battle/ShipPart.h"
#include "game/battle/SpaceShip.h"
#include "game/battle/SteeringMath.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/GameSettings.h"
#include "game/shell/JsonIo.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/UnitType.h"
#include "game/units/EnemyQueen.h"
#include "game/units/FrigateShip.h"
#include "game/units/MotherShip.h"
#include "game/units/QueenShipSpawner.h"
#include "support/DesignFixture.h"
#include "support/LogCapture.h"
#include "support/SetupBattle.h"

namespace {

using battle_fixture::SetupBattle;
using engine::Point;

class BattleSetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedBalance_ = game::difficultyBalance();
        game::DifficultyBalance& balance = game::difficultyBalance();
        balance.BATTLE_REWARD_XP_DEFENSE_MIN = 10.0f;
        balance.BATTLE_REWARD_XP_DEFENSE_MAX = 20.0f;
        balance.BATTLE_REWARD_METAL_DEFENSE_MIN = 100.0f;
        balance.BATTLE_REWARD_METAL_DEFENSE_MAX = 200.0f;
        balance.BATTLE_REWARD_FUEL_QUEEN_KILL_MIN = 5.0f;
        balance.BATTLE_REWARD_FUEL_QUEEN_KILL_MAX = 5.0f;
    }
    void TearDown() override { game::difficultyBalance() = savedBalance_; }

private:
    game::DifficultyBalance savedBalance_;
};

game::ShipPart* armourOfGroup(const game::SpaceShip& ship, int32_t group) {
    for (game::ShipPart* module : ship.parts) {
        if (module->unitType == game::UNIT_SHIP_PART_DAMAGE_ABSORBER && module->designPart->absorberGroupId == group) {
            return module;
        }
    }
    return nullptr;
}

// Takes the mothership's design away from the profile, as a profile that
// never saved one has none.
std::unique_ptr<game::ShipDesign> takeMotherDesign(SetupBattle& battle) {
    auto& designs = battle.player().profile().fleetShips;
    std::unique_ptr<game::ShipDesign> taken(designs[game::motherShipSlot]);
    designs.erase(game::motherShipSlot);
    return taken;
}

float groupHealth(const game::ShipDesign& design, int32_t group) {
    for (const auto& g : design.absorberGroups) {
        if (g->id == group) {
            return g->members.front()->groupHealthLive;
        }
    }
    return -1.0f;
}

TEST_F(BattleSetupTest, FleetFightsToVictoryAndKeepsItsDamage) {
    SetupBattle battle;
    battle.start();
    game::GameLayer& layer = battle.layer();

    // The mothership and the destroyers of slots 0 and 1, on the ring of 9000 at 40 and 80 degrees.
    ASSERT_EQ(layer.playerShips.size(), 3u);
    auto* mother = dynamic_cast<game::MotherShip*>(layer.playerShips[0]);
    ASSERT_NE(mother, nullptr);
    EXPECT_EQ(game::getMotherShip(), mother);
    const Point fleet(40000.0f, -20000.0f);
    EXPECT_EQ(mother->homePosition, fleet);
    for (int k = 0; k < 2; ++k) {
        auto* frigate = dynamic_cast<game::FrigateShip*>(layer.playerShips[static_cast<std::size_t>(k) + 1]);
        ASSERT_NE(frigate, nullptr);
        EXPECT_EQ(frigate->fleetSlot, k);
        EXPECT_EQ(frigate->playerShipIndex, k + 2);
        const Point offset = frigate->homePosition - fleet;
        EXPECT_NEAR(std::hypot(offset.x, offset.y), 9000.0f, 0.5f);
        // Turned from (0, 9000) by 40 (k + 1) degrees.
        const float degrees = std::atan2(-offset.x, offset.y) * 180.0f / 3.14159265f;
        EXPECT_NEAR(degrees, 40.0f * static_cast<float>(k + 1), 0.01f);
    }
    ASSERT_EQ(game::liveQueens.size(), 1u);
    auto* queen = dynamic_cast<game::BattleQueen*>(game::liveQueens.front());
    ASSERT_NE(queen, nullptr);
    EXPECT_EQ(queen->targetPlanet, battle.planet);

    // A 30 hit near the front armour reaches only the front group.
    battle.runTicks(12);
    game::ShipDesign& design = *battle.motherDesign();
    EXPECT_FLOAT_EQ(mother->health, 150.0f);
    EXPECT_FLOAT_EQ(mother->maxHealth, 200.0f);
    mother->lastHitPoint = armourOfGroup(*mother, 1)->getWorldPosition() + Point(3.0f, 2.0f);
    mother->takeDamage(30.0f, nullptr);
    EXPECT_FLOAT_EQ(groupHealth(design, 1), 70.0f);
    EXPECT_FLOAT_EQ(groupHealth(design, 2), 50.0f);
    battle.runTicks(2);
    EXPECT_FLOAT_EQ(mother->health, 120.0f);

    // The queen dies at battle time 0.1 s: victory at the first check after 10 s.
    queen->kill();
    battle.runUntil(9.9f);
    EXPECT_LE(layer.victoryTime, 0.0f);
    battle.runUntil(10.6f);
    EXPECT_GT(layer.victoryTime, 0.0f);
    EXPECT_TRUE(game::battleDecided);
    const game::PlayerProfile& profile = battle.player().profile();
    // Score 60 of both queens' weights, one queen destroyed.
    EXPECT_GT(profile.pendingXp, 10.0f);
    EXPECT_GT(profile.pendingResources, 100.0f);
    EXPECT_FLOAT_EQ(profile.pendingFuel, 5.0f);
    // Once decided, hits change nothing.
    mother->takeDamage(30.0f, nullptr);
    EXPECT_FLOAT_EQ(groupHealth(design, 1), 70.0f);

    // The damage goes back into the design file and the fleet slot.
    ASSERT_TRUE(design.saveDamageState(&battle.player().profile()));
    Json::Value root;
    ASSERT_TRUE(game::readJsonFile(design.filePath, root));
    const Json::Value& parts = root["ship"]["parts"];
    EXPECT_EQ(parts["part_0"]["absorber_group_health_current"].asDouble(), 70.0);
    EXPECT_EQ(parts["part_1"]["absorber_group_health_current"].asDouble(), 70.0);
    EXPECT_EQ(parts["part_2"]["absorber_group_health_current"].asDouble(), 50.0);
    EXPECT_FLOAT_EQ(profile.fleetSlots.at(game::motherShipSlot).healthRatio, 0.6f);
}

TEST_F(BattleSetupTest, SameSeedSameSpawnPoints) {
    std::vector<Point> first;
    std::vector<Point> firstQueens;
    for (int run = 0; run < 2; ++run) {
        SetupBattle battle(77u, 3);
        battle.start();
        std::vector<Point> queens;
        for (const game::AIObject* queen : game::liveQueens) {
            queens.push_back(queen->getPosition());
        }
        ASSERT_EQ(queens.size(), 3u);
        ASSERT_EQ(battle.layer().queenSpawnPoints.size(), 1u);
        const Point spawn = battle.layer().queenSpawnPoints.front();
        const Point fromPlanet = spawn - battle.planet->getPosition();
        // Within the band beyond the planet, on the side away from the star (+x).
        EXPECT_GT(fromPlanet.x, 0.0f);
        EXPECT_GT(std::hypot(fromPlanet.x, fromPlanet.y), 1500.0f + 30000.0f - 10000.0f);
        if (run == 0) {
            first = battle.layer().queenSpawnPoints;
            firstQueens = queens;
        } else {
            EXPECT_EQ(battle.layer().queenSpawnPoints, first);
            EXPECT_EQ(queens, firstQueens);
        }
    }
}

// The developer keys seed a battle from the clock; a fixed seeding (the
// playthroughs' switch) keeps the fleet's own seed with the keys on, so the
// queens spawn where they spawn with the keys off.
TEST_F(BattleSetupTest, AFixedSeedingKeepsTheFleetSeedWithDeveloperKeysOn) {
    struct Case {
        bool developerKeys;
        bool fixed;
        bool clockSeeded;
    };
    std::vector<Point> keysOff;
    for (const Case& c : {Case{false, true, false}, Case{true, false, true}, Case{true, true, false}}) {
        SCOPED_TRACE(testing::Message() << "keys " << c.developerKeys << " fixed " << c.fixed);
        SetupBattle battle(77u, 3);
        game::battleSeeding.fixed = c.fixed;
        game::GameSettings::instance().devCheats = c.developerKeys;
        testing_support::LogCapture log;
        battle.start();
        game::GameSettings::instance().devCheats = false;
        EXPECT_EQ(log.contains("DEV SEED FOR BATTLE"), c.clockSeeded);
        if (!c.developerKeys) {
            keysOff = battle.layer().queenSpawnPoints;
        } else if (c.fixed) {
            EXPECT_EQ(battle.layer().queenSpawnPoints, keysOff);
        }
    }
}

// The switch's value: only "profile" fixes the seeding; a value it does
// not know is logged and changes nothing.
TEST_F(BattleSetupTest, TheBattleSeedSwitchTakesOnlyProfile) {
    struct Case {
        const char* value;
        bool applied;
        bool logged;
    };
    for (const Case& c : {Case{nullptr, false, false}, Case{"", false, false}, Case{"clock", false, true},
                          Case{"Profile", false, true}, Case{"profile ", false, true}, Case{"profile", true, true}}) {
        SCOPED_TRACE(c.value != nullptr ? c.value : "(unset)");
        game::battleSeeding = game::BattleSeeding{};
        testing_support::LogCapture log;
        EXPECT_EQ(game::applyBattleSeedSwitch(c.value), c.applied);
        EXPECT_EQ(game::battleSeeding.fixed, c.applied);
        EXPECT_EQ(log.contains("TESSARY_BATTLE_SEED"), c.logged);
    }
    game::battleSeeding = game::BattleSeeding{};
}

// Effects that only note where the star's light was put.
class StarLightEffects : public game::BattleEffects {
public:
    void addStarLight(const Point& at) override { lights.push_back(at); }
    std::vector<Point> lights;
};

TEST_F(BattleSetupTest, StarLightAndWarpIn) {
    SetupBattle battle;
    auto effects = std::make_unique<StarLightEffects>();
    StarLightEffects* seen = effects.get();
    battle.layer().effects = std::move(effects);
    battle.start();
    ASSERT_EQ(seen->lights.size(), 1u) << "the set-up lights the star once";
    EXPECT_EQ(seen->lights.front(), battle.sun->getPosition());

    // The fleet warps to a point: about half way after a quarter second (the
    // smootherstep's middle), there after half a second, facing away from the
    // first planet of the list (the sun).
    game::GameLayer& layer = battle.layer();
    const Point to(20000.0f, 15000.0f);
    std::vector<Point> from;
    for (game::AIObject* ship : layer.playerShips) {
        from.push_back(ship->getPosition());
    }
    layer.warpShipsTo(to.x, to.y);
    const float started = game::gameTime;
    while (game::gameTime - started < 0.25f - 1e-4f) {
        battle.runTicks(1);
    }
    for (std::size_t i = 0; i < layer.playerShips.size(); ++i) {
        auto* ship = dynamic_cast<game::SpaceShip*>(layer.playerShips[i]);
        ASSERT_NE(ship, nullptr);
        // On the straight way, about half of it done.
        const Point way = ship->warpTargetPosition - from[i];
        const Point done = ship->getPosition() - from[i];
        const float length = game::vectorLength(way);
        const float along = (done.x * way.x + done.y * way.y) / (length * length);
        EXPECT_NEAR(along, 0.5f, 0.05f) << i;
        EXPECT_LT(std::fabs(done.x * way.y - done.y * way.x) / length, 1.0f) << i;
        const float away = game::headingOfVector(ship->warpTargetPosition - battle.sun->getPosition());
        EXPECT_NEAR(ship->getAngle(), away, 2.0f) << i;
        for (const auto& trail : ship->trails) {
            for (const Point& p : trail->points) {
                EXPECT_EQ(p, ship->getPosition()) << "trails follow the warp";
            }
        }
    }
    battle.runTicks(40);
    for (game::AIObject* unit : layer.playerShips) {
        auto* ship = dynamic_cast<game::SpaceShip*>(unit);
        EXPECT_LT(ship->getPosition().distanceTo(ship->warpTargetPosition), 50.0f);
        EXPECT_FLOAT_EQ(ship->warpStartTime, -1.0f) << "the warp is over";
    }
    EXPECT_LT(layer.playerShips[0]->getPosition().distanceTo(to), 50.0f);
}

TEST_F(BattleSetupTest, FreePositionSearch) {
    SetupBattle battle;
    battle.start();
    game::GameLayer& layer = battle.layer();
    game::AIObject* ship = layer.playerShips[1];
    const Point planet = battle.planet->getPosition();

    // Inside a planet: out in steps of the ship's radius until clear of the margin.
    game::freePositionDepth = 0;
    const Point free = layer.findFreePosition(ship, planet + Point(10.0f, 0.0f));
    EXPECT_GE(free.distanceTo(planet), 2000.0f + battle.planet->radius + ship->radius);
    EXPECT_LT(free.distanceTo(planet), 2000.0f + battle.planet->radius + 2.0f * ship->radius + 11.0f);

    // A planet too large to leave in 50 steps: the search gives up with a log line.
    ship->radius = 10.0f;
    testing_support::LogCapture log;
    game::freePositionDepth = 0;
    const Point wanted = planet + Point(1.0f, 0.0f);
    const Point given = layer.findFreePosition(ship, wanted);
    EXPECT_EQ(game::freePositionDepth, 51);
    EXPECT_TRUE(log.contains("REACHED MAX RECURSION DEPTH"));
    // Fifty calls each step out once; the 51st gives back what it was given.
    EXPECT_NEAR(given.x - planet.x, 1.0f + 50.0f * 10.0f, 0.5f);
    // Not a ship: its own position.
    game::freePositionDepth = 0;
    EXPECT_EQ(layer.findFreePosition(battle.planet, wanted), battle.planet->getPosition());
}

TEST_F(BattleSetupTest, DestroyersFlyWithoutAMothership) {
    SetupBattle battle;
    const std::unique_ptr<game::ShipDesign> mother = takeMotherDesign(battle);
    testing_support::LogCapture log;
    battle.start();
    game::GameLayer& layer = battle.layer();
    EXPECT_TRUE(log.contains("GAME LAYER SHIP DATA IS NULL"));
    EXPECT_EQ(game::getMotherShip(), nullptr);
    // The destroyers of slots 0 and 1 on their ring around the fleet position.
    ASSERT_EQ(layer.playerShips.size(), 2u);
    const Point fleet(40000.0f, -20000.0f);
    for (std::size_t k = 0; k < 2; ++k) {
        auto* frigate = dynamic_cast<game::FrigateShip*>(layer.playerShips[k]);
        ASSERT_NE(frigate, nullptr);
        EXPECT_EQ(frigate->fleetSlot, static_cast<int32_t>(k));
        EXPECT_NEAR(frigate->homePosition.distanceTo(fleet), 9000.0f, 0.5f);
    }
    // The battle runs on; no defeat for a fleet that is there.
    battle.runUntil(12.0f);
    EXPECT_LE(layer.defeatTime, 0.0f);
    EXPECT_FALSE(game::isObjectGone(layer.playerShips[0]));
}

TEST_F(BattleSetupTest, NoShipAtAllIsADefeatAtOnce) {
    SetupBattle battle;
    const std::unique_ptr<game::ShipDesign> mother = takeMotherDesign(battle);
    for (auto& [number, slot] : battle.player().profile().fleetSlots) {
        slot.healthRatio = 0.0f;
    }
    testing_support::LogCapture log;
    battle.start();
    game::GameLayer& layer = battle.layer();
    EXPECT_TRUE(layer.playerShips.empty());
    EXPECT_TRUE(log.contains("PLAYER HAS NO SHIPS FOR THE BATTLE: DEFEAT"));
    EXPECT_GT(layer.defeatTime, 0.0f);
    EXPECT_TRUE(game::battleDecided);
    // The end check takes the battle to its defeat once its grace is over.
    battle.runUntil(10.6f);
    EXPECT_EQ(game::BattleState, game::battleStateLeavingDefeat);
    EXPECT_EQ(game::battleOutcome, game::battleOutcomeDefeat);
}

// Every 3 s of battle time a ship closer to the star than twice its radius
// takes 1,000,000 on its nearest armour group; the mothership has two groups,
// so it is gone after the second time. A destroyer just outside keeps all.
TEST_F(BattleSetupTest, TheStarBurnsShipsWithinTwiceItsRadius) {
    SetupBattle battle;
    battle.start();
    game::GameLayer& layer = battle.layer();
    ASSERT_EQ(layer.playerShips.size(), 3u);
    const float starRadius = battle.sun->heatRadius();
    game::AIObject* inside = layer.playerShips[0];
    game::AIObject* outside = layer.playerShips[1];
    // Held where they are put: no speed, no orders, nothing near them.
    for (game::AIObject* ship : {inside, outside}) {
        ship->homePosition = ship == inside ? Point(0.0f, 1.9f * starRadius) : Point(-2.1f * starRadius, 0.0f);
        ship->setPositionAndAngle(ship->homePosition, 0.0f);
    }
    const float outsideHealth = outside->health;
    testing_support::LogCapture log;
    battle.runUntil(3.05f);
    EXPECT_EQ(log.count("SHIP IS TOO CLOSE TO STAR!"), 1);
    EXPECT_FALSE(game::isObjectGone(inside)) << "one group of two burnt";
    EXPECT_LT(inside->health, inside->maxHealth);
    battle.runUntil(6.1f);
    EXPECT_EQ(log.count("SHIP IS TOO CLOSE TO STAR!"), 2);
    EXPECT_TRUE(inside->isDead || inside->health <= 0.0f);
    EXPECT_FLOAT_EQ(outside->health, outsideHealth);
    EXPECT_FALSE(game::isObjectGone(outside));
}

// A queen has supply while her supply bays may still release supply ships or
// some of theirs fly; the enemies' supply behaviour ends once none has.
TEST_F(BattleSetupTest, SupplyBehaviourEndsWhenNoQueenHasSupplyLeft) {
    // Queens of types 5 and 8: only the second has a supply strain.
    SetupBattle battle(1234u, 2);
    battle.start();
    game::GameLayer& layer = battle.layer();
    std::vector<game::EnemyQueen*> queens;
    for (game::AIObject* unit : game::liveQueens) {
        queens.push_back(dynamic_cast<game::EnemyQueen*>(unit));
        ASSERT_NE(queens.back(), nullptr);
    }
    auto supplied = std::find_if(queens.begin(), queens.end(), [](const game::EnemyQueen* q) { return q->supplyValue() > 0.0f; });
    ASSERT_NE(supplied, queens.end());
    EXPECT_EQ(std::count_if(queens.begin(), queens.end(), [](const game::EnemyQueen* q) { return q->supplyValue() > 0.0f; }), 1);
    battle.runUntil(2.5f);
    EXPECT_FALSE(layer.enemySupplyDisabled) << "a queen with supply is alive";

    // Her supply bays have released all they may and none of theirs flies.
    for (const auto& bay : (*supplied)->spawners) {
        if (bay->isSupply) {
            bay->released = bay->strain->batchSize;
            bay->aliveCount = 0;
        }
    }
    EXPECT_EQ((*supplied)->supplyValue(), 0.0f);
    testing_support::LogCapture log;
    battle.runUntil(4.0f);
    EXPECT_TRUE(layer.enemySupplyDisabled);
    EXPECT_TRUE(log.contains("ENEMY SUPPLY BEHAVIOR DISABLED"));
}

}  // namespace
