// A galaxy queen's rules: spawning with its drawn score and type, the target
// choice, the glide between systems and its places, retreat, death with its
// reward, replacement in place, and binding loaded queens.

#include <cmath>
#include <vector>

#include "GalaxyTestSupport.h"
#include "RecordingMapHost.h"
#include "game/galaxy/GalaxyGeometry.h"
#include "game/gui/Easing.h"
#include "support/LogCapture.h"

using game::GalaxyQueen;
using game::StarSystemData;
using galaxy_test::addSystem;
using galaxy_test::link;
using galaxy_test::RecordingMapHost;
using testing_support::LogCapture;

namespace {

// Three systems in a row, with home in the middle linked to west and east. West and east are not
// linked to each other, so a queen at either has home as her only neighbour unless a test adds
// more.
class QueenRulesTest : public galaxy_test::GalaxyRulesTest {
protected:
    void SetUp() override {
        GalaxyRulesTest::SetUp();
        home = makeHome(addSystem(*galaxy, 0.0f, 0.0f));
        west = addSystem(*galaxy, -1500.0f, 0.0f);
        east = addSystem(*galaxy, 1500.0f, 0.0f);
        link(home, west);
        link(home, east);
    }

    StarSystemData* home = nullptr;
    StarSystemData* west = nullptr;
    StarSystemData* east = nullptr;
};

// What spawnQueen draws first: the score between the ramp's bounds, then the type.
struct SpawnDraws {
    // Already truncated to a whole number, as the queen stores it.
    float score;
    int32_t type;
};
// Replays the draws on a generator of its own, so the game's sequence is not advanced. This works
// only while the score is drawn before the type and the types are listed in the game's order,
// since the second draw picks by remainder: with {5, 7}, an even draw gives 5 and an odd one 7.
SpawnDraws expectedSpawn(uint32_t seed, float low, float high, const std::vector<int32_t>& types) {
    engine::RandomGenerator random(seed);
    const float score = random.nextBetween(low, high);
    return {std::trunc(score), types[static_cast<std::size_t>(random.next()) % types.size()]};
}

TEST_F(QueenRulesTest, SpawnedQueensTakeTheirScoreFromTheRampAndTheirTypeFromTheTurnUpToSixPerSystem) {
    RecordingMapHost host(galaxy.get());
    player->turnCount = 20;
    game::difficultyRamp = 0.5f;
    // Five spawns at one system: scores 11 to 50 (50.5 truncated), types 5 or 7.
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE(seed);
        // Seeding right before the spawn makes its first two draws the ones expectedSpawn replays.
        engine::gameSrand(seed);
        const SpawnDraws expected = expectedSpawn(seed, 11.0f, 50.5f, {5, 7});
        GalaxyQueen* queen = east->spawnQueen();
        ASSERT_NE(queen, nullptr);
        EXPECT_EQ(queen->queenScore, expected.score);
        EXPECT_GE(queen->queenScore, 11.0f);
        EXPECT_LE(queen->queenScore, 50.0f);
        EXPECT_EQ(queen->queenType, expected.type);
        EXPECT_EQ(queen->currentSystem, east);
        EXPECT_EQ(queen->position, east->position);
        EXPECT_EQ(queen->spawnTime, 100.0f);
        EXPECT_EQ(queen->appearanceTime, 100.0f) << "set after the map registered it";
        EXPECT_EQ(queen->mapAlpha, 1.0f);
        EXPECT_EQ(queen->targetSystem, home) << "no free metal system: home";
        EXPECT_TRUE(host.isOnMap(queen->objectId));
    }
    EXPECT_EQ(player->queensCreated, 5);
    // Numbers start at 0, so the fifth queen carries 4 while the player's count is already 5.
    EXPECT_EQ(east->queens.back()->queenNumber, 4);

    // The sixth comes, a seventh does not (and draws nothing).
    ASSERT_NE(east->spawnQueen(), nullptr);
    // After reseeding, the next game draw must still be the first value of seed 77. A refused
    // spawn that had used up a draw would shift it.
    engine::gameSrand(77);
    EXPECT_EQ(east->spawnQueen(), nullptr);
    EXPECT_EQ(engine::gameRand(), engine::RandomGenerator(77).next());
    EXPECT_EQ(east->queens.size(), 6u);
    EXPECT_EQ(galaxy->queens.size(), 6u);

    // The types open up with the turns; a ramp of 0 gives score 1.
    game::difficultyRamp = 0.0f;
    const struct {
        // Rows sit on both sides of a step: turn 15 offers only type 5, and turn 16 adds 7. List
        // order matters as well, since turn 25 holds 7 before 6 while turn 35 is in ascending
        // order.
        int32_t turn;
        std::vector<int32_t> types;
    } turns[] = {{15, {5}}, {16, {5, 7}}, {25, {5, 7, 6}}, {35, {5, 6, 7, 8}}};
    for (const auto& t : turns) {
        SCOPED_TRACE(t.turn);
        player->turnCount = t.turn;
        // The same seed on each turn leaves the type list as the only thing that changes. The four
        // queens added to west stay below the limit of six.
        engine::gameSrand(9);
        GalaxyQueen* queen = west->spawnQueen();
        ASSERT_NE(queen, nullptr);
        EXPECT_EQ(queen->queenType, expectedSpawn(9, 1.0f, 1.0f, t.types).type);
        EXPECT_EQ(queen->queenScore, 1.0f);
    }
}

// A seed whose first draw falls below (or at and above) 0.25.
uint32_t seedWithFirstFraction(bool below) {
    // Tries seeds upwards from 1 until one matches, so the result is the same on every run.
    // Comparing the test with the flag lets one loop serve both sides of 0.25.
    for (uint32_t seed = 1;; ++seed) {
        if ((engine::RandomGenerator(seed).nextFraction() < 0.25f) == below) {
            return seed;
        }
    }
}

TEST_F(QueenRulesTest, TargetsAreHomeUnlessARecaptureFindsTheNearestFreeMetalSystem) {
    // Seen from east at (1500, 0), this system is 1500 away and farMetal 4500. The claimed one at
    // 200 and the held one at about 1118 are closer, so a search that ignored queens or claims
    // would pick one of them instead.
    StarSystemData* nearMetal = addSystem(*galaxy, 3000.0f, 0.0f);
    StarSystemData* farMetal = addSystem(*galaxy, 6000.0f, 0.0f);
    StarSystemData* heldMetal = addSystem(*galaxy, 1000.0f, 1000.0f);
    StarSystemData* claimedMetal = addSystem(*galaxy, 1500.0f, 200.0f);
    for (StarSystemData* metal : {nearMetal, farMetal, heldMetal, claimedMetal}) {
        metal->maxMetalExtraction = 200.0f;
    }
    queenAt(heldMetal);
    // Being another queen's target is enough to take a system out of the choice, even though she
    // is still at west.
    queenAt(west)->targetSystem = claimedMetal;

    struct Case {
        const char* name;
        bool allowRecapture;
        bool drawBelow;
        int32_t arrivedTurn;
        StarSystemData* target;
    };
    // The recapture row has to come first. Its queen stays in the galaxy with nearMetal as her
    // target, so a later row would find that system claimed.
    const Case cases[] = {
        {"recapture drawn", true, true, -1, nearMetal},
        {"recapture not drawn", true, false, -1, home},
        {"recapture not allowed", false, true, -1, home},
        {"arrived: home whatever is allowed", true, true, 4, home},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GalaxyQueen* queen = queenAt(east);
        queen->arrivedAtTargetTurn = c.arrivedTurn;
        const uint32_t seed = seedWithFirstFraction(c.drawBelow);
        engine::gameSrand(seed);
        queen->chooseTarget(c.allowRecapture);
        EXPECT_EQ(queen->targetSystem, c.target);
        EXPECT_EQ(queen->targetSystemId, c.target->systemId);
        EXPECT_EQ(queen->targetType, 1);
        // An arrived queen goes home without a draw; the others draw once.
        engine::RandomGenerator replay(seed);
        // The draw is made even when recapture is not allowed, so the flag does not change how far
        // the random sequence advances.
        if (c.arrivedTurn < 0) {
            replay.next();
        }
        EXPECT_EQ(engine::gameRand(), replay.next());
    }

    // A queen whose target is free keeps it without a draw; one heading home
    // keeps home; a taken target is chosen again.
    GalaxyQueen* queen = queenAt(east);
    // She keeps this target although recapture is allowed, and the unchanged random sequence below
    // shows that no new choice was made.
    queen->targetSystem = farMetal;
    engine::gameSrand(5);
    queen->chooseTarget(true);
    EXPECT_EQ(queen->targetSystem, farMetal);
    EXPECT_EQ(engine::gameRand(), engine::RandomGenerator(5).next());
    queen->targetSystem = home;
    LogCapture log;
    queen->chooseTarget(true);
    EXPECT_TRUE(log.contains("QUEEN ALREADY HAS HOME SYSTEM AS TARGET"));
    queen->targetSystem = heldMetal;
    // A first draw of 0.25 or more rules out recapture, so losing the held system sends her home.
    // A lower draw would start a new search among the free metal systems.
    engine::gameSrand(seedWithFirstFraction(false));
    queen->chooseTarget(true);
    EXPECT_EQ(queen->targetSystem, home);
}

// The fraction of a move at which smootherstep reaches `s`.
float timeOfProgress(float s) {
    float low = 0.0f;
    float high = 1.0f;
    // Bisection works because smootherstep rises steadily from 0 to 1. Sixty halvings go well
    // beyond float precision, and for s = 0.95 the result is about 0.81.
    for (int i = 0; i < 60; ++i) {
        const float mid = (low + high) / 2.0f;
        (game::smootherstep(mid) < s ? low : high) = mid;
    }
    return (low + high) / 2.0f;
}

TEST_F(QueenRulesTest, AMoveGlidesToTheQueensPlaceInTheNextSystemAndEndsAfter095Seconds) {
    player->turnCount = 12;
    GalaxyQueen* other = queenAt(east);
    GalaxyQueen* queen = queenAt(home);
    // This update puts the queen in her place. It has to run before the start position is read,
    // because the glide and its heading are measured from there.
    queen->update(0.0f);
    EXPECT_EQ(queen->position, home->queenSlot(0)) << "at rest in its place";
    EXPECT_EQ(queen->rotation, home->queenSlotAngle(0));

    const engine::Point start = queen->position;
    // The move is timed from the clock at the moment of the call, so it runs from 0.5 to 1.45.
    game::menuClock = 0.5f;
    queen->moveTo(east);
    // In flight she belongs to no current system, yet she has already left home's list and joined
    // the end of east's. That fixes her place at index 1, behind the queen already there, before
    // she arrives.
    EXPECT_EQ(queen->currentSystem, nullptr);
    EXPECT_EQ(queen->previousSystem, home);
    EXPECT_EQ(queen->prevSystemId, home->systemId);
    EXPECT_EQ(queen->arrivalTurn, 12);
    EXPECT_TRUE(home->queens.empty());
    EXPECT_EQ(east->queens, (std::vector<GalaxyQueen*>{other, queen}));
    EXPECT_TRUE(east->queenHeadingHere);
    EXPECT_EQ(east->lastQueenVisitTurn, 12);

    const engine::Point goal = east->queenSlot(1);
    // Turns the angle from atan2, in degrees, into the rotation used for queens: a move along +x
    // gives 450, the same facing as 90, and one along +y gives 360, the same as 0.
    const float heading = 450.0f - std::atan2(goal.y - start.y, goal.x - start.x) / game::radiansPerDegree;
    // Halfway through the last tenth the heading is halfway to the place's facing.
    game::menuClock = 0.5f + timeOfProgress(0.95f) * 0.95f;
    queen->update(1.0f / 60.0f);
    EXPECT_NEAR(queen->rotation, (heading + east->queenSlotAngle(1)) / 2.0f, 0.5f);
    EXPECT_EQ(queen->currentSystem, nullptr);
    // Just short of the end she is still in flight. Arrival happens in the update that finds the
    // full 0.95 seconds elapsed, not in moveTo.
    game::menuClock = 0.5f + 0.94f;
    queen->update(1.0f / 60.0f);
    EXPECT_EQ(queen->currentSystem, nullptr);
    game::menuClock = 0.5f + 0.95f;
    queen->update(1.0f / 60.0f);
    EXPECT_EQ(queen->currentSystem, east);
    EXPECT_NEAR(queen->position.x, goal.x, 1e-3f);
    EXPECT_NEAR(queen->position.y, goal.y, 1e-3f);

    // A move without a current system does nothing.
    GalaxyQueen drifting;
    drifting.moveTo(west);
    EXPECT_TRUE(west->queens.empty());

    // The trail keeps the last 30 positions.
    for (int i = 0; i < 40; ++i) {
        queen->update(1.0f / 60.0f);
    }
    EXPECT_EQ(queen->trail.size(), game::queenTrailLength);
    EXPECT_EQ(queen->trail.back(), queen->position);
}

TEST_F(QueenRulesTest, QueensWithoutAPlaceSitAtTheLastOneAndPlacesFollowThePlanet) {
    home->planets.front().mapAngle = 30.0f;
    // The places are worked out in the system's update, so the new planet angle has no effect on
    // them until this call.
    home->update(0.0f);
    ASSERT_EQ(home->queenSlots.size(), 8u);
    ASSERT_EQ(home->outerSlots.size(), 8u);
    // About the planet drawn on the map, and a ring of 240 for drones.
    const engine::Point v = home->planets.front().position * (game::mapUnitsPerBattleUnit * 1.5f);
    EXPECT_EQ(home->queenSlots[0], home->position + game::rotatedDegrees(v, 30.0f - 20.0f - 45.0f));
    EXPECT_NEAR(home->outerSlots[2].distanceTo(home->position), 240.0f, 1e-3f);
    // Valid indices are 0 to 7. The first one past the end, one far past it and a negative one all
    // give the last place; -1 does not fall back to the first.
    for (int index : {8, 12, -1}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(home->queenSlot(index), home->queenSlots[7]);
        EXPECT_EQ(home->outerSlot(index), home->outerSlots[7]);
    }
    // A queen listed ninth sits in the last place.
    std::vector<GalaxyQueen*> queens;
    for (int i = 0; i < 9; ++i) {
        // Nine queens are more than spawnQueen would allow at one system, but the helper can place
        // them, and the ninth gets index 8, which has no place of its own.
        queens.push_back(queenAt(home));
    }
    queens.back()->update(0.0f);
    EXPECT_EQ(queens.back()->position, home->queenSlots[7]);

    // A system without planets has no places: its queens sit at its centre.
    StarSystemData* bare = addSystem(*galaxy, 0.0f, 4000.0f);
    bare->planets.clear();
    bare->update(0.0f);
    EXPECT_TRUE(bare->queenSlots.empty());
    GalaxyQueen* queen = queenAt(bare);
    // Starting away from the centre makes the check below depend on the update really moving her.
    // The empty list of places must not be indexed.
    queen->position = {1.0f, 2.0f};
    queen->update(0.0f);
    EXPECT_EQ(queen->position, bare->position);
}

TEST_F(QueenRulesTest, DeathPaysItsRewardOnceFadesOverTwoSecondsAndBattleKillsWaitForTheMap) {
    GalaxyQueen* queen = queenAt(east);
    giveStrainScore(*queen, 50.0f);
    const float researchBefore = player->researchPoints;
    // The reward and the kill count belong to the first call alone. Without that guard the second
    // call would raise the research gain from 30 to 60 and the count to 2.
    queen->die();
    queen->die();
    EXPECT_FLOAT_EQ(player->researchPoints - researchBefore, 30.0f) << "10 + 50 % of 40, once";
    EXPECT_EQ(player->statistics[game::StatQueensKilled], 1.0f);
    EXPECT_EQ(queen->deathTime, 100.0f);
    EXPECT_TRUE(queen->isDying());

    // The fade runs from the death time of 100, so at 101 it is (101 - 100) / 2 = 0.5. At exactly
    // 102 the queen is marked removed and no longer counts as dying.
    game::menuClock = 101.0f;
    queen->update(0.0f);
    EXPECT_FLOAT_EQ(queen->deathFade, 0.5f);
    EXPECT_FALSE(queen->removed);
    game::menuClock = 102.0f;
    queen->update(0.0f);
    EXPECT_TRUE(queen->removed);
    EXPECT_FALSE(queen->isDying());

    // A queen destroyed in battle dies once the map allows it, with the
    // "enemy fleet destroyed" pop unless her system pays a metal reward.
    RecordingMapHost host(galaxy.get());
    GalaxyQueen* fallen = queenAt(west);
    GalaxyQueen* hive = queenAt(home);
    // The metal reward at home suppresses the pop for the queen there, so two deaths below give
    // only one destroyed fleet.
    home->poiRewardMetal = 500;
    for (GalaxyQueen* q : {fallen, hive}) {
        // A death time of 0 marks a queen destroyed in battle whose death has not been carried out
        // yet. destroyedInBattle is already true, but hasDied stays false through updates until
        // the map lets the kill proceed.
        q->deathTime = 0.0f;
        EXPECT_TRUE(q->destroyedInBattle());
        q->update(0.0f);
        EXPECT_FALSE(q->hasDied());
    }
    host.pendingKills = true;
    fallen->update(0.0f);
    hive->update(0.0f);
    EXPECT_TRUE(fallen->hasDied());
    EXPECT_TRUE(hive->hasDied());
    // The mark is replaced by the current clock, so the two-second fade starts now. Measured from
    // 0, it would already be over.
    EXPECT_EQ(fallen->deathTime, 102.0f);
    EXPECT_EQ(host.fleetsDestroyed, 1);
}

TEST_F(QueenRulesTest, ARetreatGoesToANeighbourWithRoomOrEndsInDeath) {
    StarSystemData* south = addSystem(*galaxy, 0.0f, -1500.0f);
    link(east, south);
    // The fleet limit also decides whether a neighbour has room: with 2 queens at home and a limit
    // of 2, only south can take the retreating one.
    game::maxQueenFleetClass = 2;
    queenAt(home);
    queenAt(home);
    GalaxyQueen* queen = queenAt(east);
    queen->retreat();
    EXPECT_EQ(queen->nextSystem, south) << "home holds 2 of 2";
    EXPECT_EQ(queen->previousSystem, east);

    GalaxyQueen* cornered = queenAt(east);
    // Together with the queen that has just retreated there, this fills south to 2 of 2. Home is
    // full as well, so the next retreat finds no neighbour.
    queenAt(south);
    LogCapture log;
    cornered->retreat();
    EXPECT_TRUE(log.contains("NO VALID RETREAT SYSTEM SO QUEEN IS DEAD!"));
    EXPECT_TRUE(cornered->hasDied());
    // She dies where she stands; the failed retreat does not start a move.
    EXPECT_EQ(cornered->currentSystem, east);
}

TEST_F(QueenRulesTest, AReplacementTakesTheOldQueensPlaceAndTargetUnlessTheSystemIsFull) {
    GalaxyQueen* queen = queenAt(east);
    // Without a map the call fails before changing anything, so the old queen is still in the
    // galaxy's list.
    EXPECT_EQ(queen->replaceInPlace(), nullptr) << "no galaxy map";
    EXPECT_EQ(galaxy->queens.size(), 1u);

    RecordingMapHost host(galaxy.get());
    // The old queen must be registered with the map first, so that taking her off it can be
    // observed through the removed ids.
    host.addMapObject(*queen);
    queen->targetSystem = west;
    queen->targetSystemId = west->systemId;
    queen->arrivedAtTargetTurn = 3;
    // Read before the call, because the old queen is replaced by it and her pointer is not used
    // afterwards.
    const int32_t oldId = queen->objectId;
    GalaxyQueen* replacement = queen->replaceInPlace();
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(host.removedIds, std::vector<int32_t>{oldId});
    EXPECT_EQ(galaxy->queens, std::vector<GalaxyQueen*>{replacement});
    EXPECT_EQ(east->queens, std::vector<GalaxyQueen*>{replacement});
    EXPECT_EQ(replacement->currentSystem, east);
    EXPECT_EQ(replacement->targetSystem, west);
    EXPECT_EQ(replacement->targetSystemId, west->systemId);
    EXPECT_EQ(replacement->arrivedAtTargetTurn, 3);
    EXPECT_EQ(replacement->eventTimes[3], 100.0f);

    // Six queens: the old one stays, untouched.
    while (east->queens.size() < 6) {
        queenAt(east);
    }
    GalaxyQueen* crowded = east->queens.front();
    EXPECT_EQ(crowded->replaceInPlace(), nullptr);
    EXPECT_FALSE(crowded->removed);
    EXPECT_EQ(east->queens.size(), 6u);
    EXPECT_EQ(east->queens.front(), crowded);
}

TEST_F(QueenRulesTest, LoadedQueensJoinTheNearestSystemAndTheirStoredTarget) {
    std::vector<GalaxyQueen*> loaded;
    // The positions are near their systems but not on them: (1400, 90) is about 135 from east, and
    // (-10, 5) about 11 from home. Nearness alone has to decide, since no current system is set.
    for (const engine::Point at : {engine::Point(1400.0f, 90.0f), engine::Point(-10.0f, 5.0f)}) {
        auto* queen = new GalaxyQueen();
        queen->owningGalaxy = galaxy.get();
        queen->position = at;
        galaxy->queens.push_back(queen);
        loaded.push_back(queen);
    }
    loaded[0]->targetType = 1;
    loaded[0]->targetSystemId = west->systemId;
    loaded[1]->targetType = 1;
    // No system has this id, so the stored target cannot be resolved and the pointer stays null.
    loaded[1]->targetSystemId = 9999;
    // Counted before placing the queens, because looking up the unknown id with a standard map's
    // index operator would quietly insert an empty entry for it.
    const std::size_t ids = galaxy->idMap.size();
    LogCapture log;
    galaxy->placeQueens();
    EXPECT_EQ(loaded[0]->currentSystem, east);
    EXPECT_EQ(loaded[0]->targetSystem, west);
    EXPECT_EQ(loaded[1]->currentSystem, home);
    EXPECT_EQ(loaded[1]->targetSystem, nullptr);
    EXPECT_EQ(galaxy->idMap.size(), ids) << "a look-up adds no entry";
    EXPECT_EQ(east->queens, std::vector<GalaxyQueen*>{loaded[0]});
    // Unlike moveTo, which records the current turn as the last visit, placing loaded queens must
    // leave the stored value alone.
    EXPECT_EQ(home->lastQueenVisitTurn, 0) << "the visit turn is kept";
}

}  // namespace
