// A star system's rules: queens at home costing the home stock, held systems
// at the end of a turn (the resource ship, the defence fort's shots), the
// hive, the mission of a coming battle, and the map's counters.

#include <vector>

#include "GalaxyTestSupport.h"
#include "RecordingMapHost.h"
#include "game/galaxy/GalaxyGeometry.h"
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

// The tests call a system's rules directly and then read the result from the system, the player or
// the host, which notes the messages, ship requests, shots and counts that the rules hand to the
// map. The host knows the galaxy, so an object removed through it leaves the model too.
class SystemRulesTest : public galaxy_test::GalaxyRulesTest {
protected:
    void SetUp() override {
        GalaxyRulesTest::SetUp();
        home = makeHome(addSystem(*galaxy, 0.0f, 0.0f));
        host = std::make_unique<RecordingMapHost>(galaxy.get());
    }
    void TearDown() override {
        // The host's destructor looks at every object it still lists, so it has to run before the
        // base class takes the galaxy down.
        host.reset();
        GalaxyRulesTest::TearDown();
    }
    StarSystemData* heldSystem(float x, float y, int32_t fortification) {
        StarSystemData* system = addSystem(*galaxy, x, y);
        // State 2 is what the rules take as held; the counter test at the end relies on the same
        // value.
        system->conquerState = 2;
        system->fortificationType = fortification;
        return system;
    }

    StarSystemData* home = nullptr;
    std::unique_ptr<RecordingMapHost> host;
};

TEST_F(SystemRulesTest, QueensAtHomeCostTheStockByTheirHealthAndDie) {
    // Health range 100 to 300, damage range 10 to 30.
    struct Case {
        const char* name;
        std::vector<float> healths;
        float difficulty;
        float stock;
        float stockAfter;
        // The amount is negative and holds the full cost, even where the stock had less to give.
        int32_t amount;
    };
    // Damage rises with health from 10 at 100 to 30 at 300, so the first pair costs 10 + 30 = 40.
    // With a stock of 30 the amount is still -40, but the stock stops at 0. Health 50 is half the
    // lowest value and costs 5. Health 200 lies midway and costs 20, times 2 squared is 80, which
    // leaves 20.
    const Case cases[] = {
        {"ratios 0 and 1", {100.0f, 300.0f}, 1.0f, 100.0f, 60.0f, -40},
        {"never below 0", {100.0f, 300.0f}, 1.0f, 30.0f, 0.0f, -40},
        {"weaker than the range: proportionally less", {50.0f}, 1.0f, 100.0f, 95.0f, -5},
        {"the square of the difficulty", {200.0f}, 2.0f, 100.0f, 20.0f, -80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::difficultyCeiling = c.difficulty;
        player->homeSystemResources = c.stock;
        // The count of queens reached and the list of messages both add up over calls, so each
        // case starts them from nothing.
        player->queensReachedHome = 0;
        host->messages.clear();
        std::vector<GalaxyQueen*> queens;
        for (float health : c.healths) {
            queens.push_back(queenAt(home, health));
        }
        home->endOfTurnUpdate();
        EXPECT_FLOAT_EQ(player->homeSystemResources, c.stockAfter);
        EXPECT_EQ(player->homeDamageAmount, c.amount);
        EXPECT_EQ(player->homeDamageTime, 100.0f);
        EXPECT_EQ(player->queensReachedHome, static_cast<int32_t>(c.healths.size()));
        for (GalaxyQueen* queen : queens) {
            EXPECT_TRUE(queen->hasDied());
        }
        ASSERT_EQ(host->messages.size(), 1u);
        EXPECT_EQ(host->messages[0].first,
                  "Queens reached Home System! Causing damage of:\n" + std::to_string(-c.amount));
        // Queens of this case must not be counted again in the next one, nor in the check without
        // queens below.
        home->queens.clear();
    }
    // Home without queens: nothing.
    player->homeSystemResources = 70.0f;
    home->endOfTurnUpdate();
    EXPECT_EQ(player->homeSystemResources, 70.0f);
}

TEST_F(SystemRulesTest, HeldSystemsSendTheirShipResetAndFireFromTheirFortAtTheStrongestQueens) {
    StarSystemData* extractor = heldSystem(3000.0f, 0.0f, game::FortificationExtraction);
    extractor->extractionState = 50.0f;
    extractor->upgradeUsedThisTurn = true;
    extractor->turnCounters = {1, 2, 3};
    extractor->defenseState = 0.5f;
    extractor->endOfTurnUpdate();
    EXPECT_EQ(host->shipsAskedFor, std::vector<StarSystemData*>{extractor});
    EXPECT_FALSE(extractor->upgradeUsedThisTurn);
    EXPECT_EQ(extractor->turnCounters, (std::array<int32_t, 3>{0, 0, 0}));
    EXPECT_EQ(extractor->turnUpdateTime, 100.0f);
    // The state is set to 3 and not raised by a step: 0.5 here and 1.0 on the calm fort below both
    // end at 3.
    EXPECT_EQ(extractor->defenseState, 3.0f);
    queenAt(extractor);
    extractor->endOfTurnUpdate();
    // The host keeps every request, so a size still at 1 means that the second turn asked for no
    // ship.
    EXPECT_EQ(host->shipsAskedFor.size(), 1u) << "queens hold the ship back";

    // A defence fort shoots at its own queens and its neighbours', the
    // strongest living one of each, but not into a metal system without an
    // extraction fort.
    StarSystemData* fort = heldSystem(0.0f, 3000.0f, game::FortificationDefence);
    // The fort's attack state becomes the damage of each of its shots, checked below.
    fort->attackState = 0.7f;
    StarSystemData* north = addSystem(*galaxy, 0.0f, 4500.0f);
    StarSystemData* guardedMetal = addSystem(*galaxy, 1500.0f, 3000.0f);
    guardedMetal->maxMetalExtraction = 200.0f;
    StarSystemData* quiet = addSystem(*galaxy, -1500.0f, 3000.0f);
    for (StarSystemData* neighbour : {north, guardedMetal, quiet}) {
        link(fort, neighbour);
    }
    // The fort's own queen is the first target. At north 80 beats 20, and the queen with 500 is
    // dying and does not count. The 90 in the metal system is passed over and quiet has no queens,
    // so two shots remain.
    GalaxyQueen* own = queenAt(fort, 50.0f);
    queenAt(north, 20.0f);
    GalaxyQueen* strongest = queenAt(north, 80.0f);
    GalaxyQueen* dying = queenAt(north, 500.0f);
    dying->die();
    queenAt(guardedMetal, 90.0f);
    fort->endOfTurnUpdate();
    std::vector<game::GalaxyObject*> shots = host->objectsOfType(game::GalaxyObjectDefenceBullet);
    ASSERT_EQ(shots.size(), 2u);
    std::vector<game::GalaxyObject*> targets;
    for (game::GalaxyObject* shot : shots) {
        // The cast holds because the list was filtered by type and bullets are GalaxyWeapon
        // objects.
        auto* bullet = static_cast<GalaxyWeapon*>(shot);
        targets.push_back(bullet->target);
        EXPECT_EQ(bullet->damage, 0.7f);
        EXPECT_EQ(bullet->position, fort->position) << "from the system's map position";
    }
    EXPECT_EQ(targets, (std::vector<game::GalaxyObject*>{own, strongest}));

    // With no queens about, nothing is fired but the values reset.
    StarSystemData* calm = heldSystem(-3000.0f, -3000.0f, game::FortificationDefence);
    calm->defenseState = 1.0f;
    calm->endOfTurnUpdate();
    // These are still the two shots of the first fort, as the host keeps them until it is
    // destroyed.
    EXPECT_EQ(host->objectsOfType(game::GalaxyObjectDefenceBullet).size(), 2u);
    EXPECT_EQ(calm->defenseState, 3.0f);
}

TEST_F(SystemRulesTest, AHiveSpawnsWhileFewSystemsHoldQueensAndNeverWhenQueensOutnumberMetalSystems) {
    StarSystemData* hive = addSystem(*galaxy, 5000.0f, 0.0f);
    // A priority above 0 together with a metal reward makes a system a hive; the last part of this
    // test leaves the reward out.
    hive->poiPriority = 1;
    hive->poiRewardMetal = 100;
    StarSystemData* metal = addSystem(*galaxy, 6500.0f, 0.0f);
    metal->maxMetalExtraction = 300.0f;
    player->turnCount = 9;

    // Fewer than three systems with queens: a queen every turn, up to six.
    for (int turn = 0; turn < 7; ++turn) {
        hive->updateHive();
    }
    EXPECT_EQ(hive->queens.size(), 6u);
    EXPECT_EQ(hive->prevHiveQueenCreatedTurn, 9);

    // Two more systems with queens against one metal system: never.
    StarSystemData* other = addSystem(*galaxy, 8000.0f, 0.0f);
    StarSystemData* third = addSystem(*galaxy, 9500.0f, 0.0f);
    // With the first hive, three systems now hold queens. That is no longer fewer than three, and
    // it is more than the single metal system.
    queenAt(other);
    queenAt(third);
    StarSystemData* secondHive = addSystem(*galaxy, 5000.0f, 3000.0f);
    secondHive->poiPriority = 1;
    secondHive->poiRewardMetal = 100;
    // Spawning may depend on chance, so the rule is tried twenty times and not just once.
    for (int turn = 0; turn < 20; ++turn) {
        secondHive->updateHive();
    }
    EXPECT_TRUE(secondHive->queens.empty());

    // A point of interest without a metal reward is no hive.
    StarSystemData* plain = addSystem(*galaxy, 5000.0f, -3000.0f);
    plain->poiPriority = 1;
    engine::gameSrand(4);
    plain->updateHive();
    // A second generator with the same seed gives the first number of the series. The game's next
    // number equals it only if updateHive drew none.
    EXPECT_EQ(engine::gameRand(), engine::RandomGenerator(4).next()) << "not even a draw";
}

TEST_F(SystemRulesTest, AMissionMarksARandomPlanetAndThePointWhereTheFleetEnters) {
    StarSystemData* system = addSystem(*galaxy, 2000.0f, 0.0f);
    // The second planet is a copy of the first, so only its place and size need to be set.
    game::PlanetData second = system->planets.front();
    second.position = {0.0f, -150000.0f};
    second.radius = 9000.0f;
    system->planets.push_back(second);
    GalaxyQueen* queen = queenAt(system);
    player->currentMissionType = 2;
    engine::gameSrand(6);
    // A separate generator with the same seed foretells the choice. This works as long as picking
    // the planet is the first draw createMissionData makes; an earlier draw would shift the
    // result.
    const std::size_t chosen = static_cast<std::size_t>(engine::RandomGenerator(6).next()) % 2;
    system->createMissionData();
    EXPECT_EQ(queen->missionType, 2);
    EXPECT_EQ(system->planetProtectionTime, 15);
    const game::PlanetData& planet = system->planets[chosen];
    EXPECT_EQ(planet.missionObjective, 4);
    EXPECT_EQ(system->planets[1 - chosen].missionObjective, -1);
    // The point lies on the line from the centre through the planet, 28000 past its edge. For the
    // second planet that is 150000 + 9000 + 28000 = 187000 out, at (0, -187000).
    const engine::Point beyond =
        planet.position + game::unitVector(planet.position) * (planet.radius + 28000.0f);
    EXPECT_EQ(player->missionPoint, beyond);

    // Without planets there is no objective (and nothing breaks).
    StarSystemData* bare = addSystem(*galaxy, 4000.0f, 0.0f);
    bare->planets.clear();
    // A value set beforehand shows that the point is left alone, while the protection time is
    // still set to 15.
    player->missionPoint = {1.0f, 1.0f};
    LogCapture log;
    bare->createMissionData();
    EXPECT_EQ(bare->planetProtectionTime, 15);
    EXPECT_EQ(player->missionPoint, engine::Point(1.0f, 1.0f));
    EXPECT_TRUE(log.contains("HAS NO PLANET: NO MISSION TARGET"));
}

TEST_F(SystemRulesTest, EachFrameASystemCountsForTheMapsCounters) {
    StarSystemData* collected = addSystem(*galaxy, 2000.0f, 0.0f);
    collected->poiPriority = 2;
    collected->poiRewardMetal = 0;
    StarSystemData* hive = addSystem(*galaxy, 4000.0f, 0.0f);
    hive->poiPriority = 2;
    hive->poiRewardMetal = 300;
    StarSystemData* held = addSystem(*galaxy, 6000.0f, 0.0f);
    held->conquerState = 2;
    // Home is updated along with the three systems and adds to neither counter. A point of
    // interest counts as collected once its reward is 0, so the hive with 300 left does not, and
    // only the system in state 2 counts as held.
    for (StarSystemData* system : galaxy->systems) {
        system->update(1.0f / 60.0f);
    }
    EXPECT_EQ(host->collected, 1);
    EXPECT_EQ(host->held, 1);
}

}  // namespace
