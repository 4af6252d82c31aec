// The turn flow played on a fake clock of 1/60 s frames: the phases' timing,
// the queen that blocks a warp, the refusals, the after-turn step, the first
// queens of a new campaign, the auto-save clock, resource ships and a galaxy
// that failed to load.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "GalaxyTestSupport.h"
#include "RecordingMapHost.h"
#include "game/galaxy/BattleReturn.h"
#include "game/galaxy/FleetBuilding.h"
#include "game/galaxy/GalaxyResourceShip.h"
#include "game/galaxy/GalaxyTurnFlow.h"
#include "game/galaxy/PlayerWarp.h"
#include "game/gui/PolylineGeometry.h"
#include "support/LogCapture.h"

using game::GalaxyQueen;
using game::GalaxyTurnFlow;
using game::StarSystemData;
using galaxy_test::addSystem;
using galaxy_test::link;
using testing_support::LogCapture;

namespace {

// Step of the fake clock. Tolerances in the tests are counted in these frames, because the end of
// a phase or flight is noticed on the first frame at or after its time: 1.5 frames is 0.025 s.
constexpr float frame = 1.0f / 60.0f;

// The map stand-in hands its object calls to the turn flow, as the map window does.
class FlowHost : public galaxy_test::RecordingMapHost {
public:
    FlowHost(game::GalaxyData* galaxy, GalaxyTurnFlow& flow) : RecordingMapHost(galaxy), flow_(flow) {}
    void addMapObject(game::GalaxyObject& object) override { flow_.addMapObject(object); }
    void removeMapObject(game::GalaxyObject& object) override { flow_.removeMapObject(object); }
    bool isOnMap(int32_t objectId) const override { return flow_.isOnMap(objectId); }
    void createResourceShip(StarSystemData& system) override { flow_.createResourceShip(system); }

private:
    // A reference, not a copy: a host belongs to the flow it was built with. Tests that replace
    // the flow therefore drop the host first and build a new one on the new flow.
    GalaxyTurnFlow& flow_;
};

// Fixture with a home at the origin, one neighbour 1500 units to the east and a turn flow whose
// outward calls are recorded through its seams. SetUp creates the flow but does not bind it, so a
// test can first add the systems, queens or turn number that binding should find. warp stays null
// unless a test wants a real flight; playTurn then moves it along with the flow.
class TurnFlowTest : public galaxy_test::GalaxyRulesTest {
protected:
    void SetUp() override {
        GalaxyRulesTest::SetUp();
        home = makeHome(addSystem(*galaxy, 0.0f, 0.0f));
        east = addSystem(*galaxy, 1500.0f, 0.0f);
        link(home, east);
        player->galaxyPosition = {330.0f, 0.0f};
        // Turn 2, because binding on turn 1 counts as a new campaign and places queens on the map.
        player->turnCount = 2;
        player->turnCap = 50;
        flow = std::make_unique<GalaxyTurnFlow>();
        host = std::make_unique<FlowHost>(galaxy.get(), *flow);
        // By default a started warp is merely counted and the fleet stays where it is. Tests of
        // the flight replace this seam with a call to PlayerWarp::startWarp.
        flow->seams.startWarp = [this] { ++warpsStarted; };
        flow->seams.showResearchTip = [this] { ++tips; };
        // Keeps the window clock of each save, so the size of the list tells how many there were
        // and its values tell when.
        flow->seams.autoSave = [this] { saves.push_back(flow->windowClock); };
    }
    // The host and the warp were built on the flow, so they go before it, and all three go before
    // the base fixture takes down the rest.
    void TearDown() override {
        host.reset();
        warp.reset();
        flow.reset();
        GalaxyRulesTest::TearDown();
    }
    // ASSERT_TRUE leaves just this helper: a failed bind marks the test as failed, but the test
    // body goes on after the call.
    void bind() { ASSERT_TRUE(flow->bind(*galaxy, *player)); }
    // Frames until the turn ends (at most `limit` seconds); the menuClock
    // times at which the queen and player phases ended are kept.
    void playTurn(float limit = 10.0f) {
        const float start = game::menuClock;
        queenEnd = playerEnd = -1.0f;
        // The limit turns a turn that does not end into a failed check in the test instead of an
        // endless loop.
        while (flow->turnPlaying() && game::menuClock - start < limit) {
            game::menuClock += frame;
            flow->update(frame);
            flow->updateMapObjects(frame);
            // The warp moves after the flow, so it sees the phase state of this frame. It is null
            // in the tests that merely count warp starts.
            if (warp) {
                warp->update();
            }
            // A start time of -1 means that the phase is not running. Both ends are stored once,
            // on the first frame that reads -1. This relies on playerPhaseStart being set during
            // the queen phase already; were it -1 there, playerEnd would be taken on the first
            // frame instead of near 3 s.
            if (queenEnd < 0.0f && flow->queenPhaseStart == -1.0f) {
                queenEnd = game::menuClock - start;
            }
            if (playerEnd < 0.0f && flow->playerPhaseStart == -1.0f) {
                playerEnd = game::menuClock - start;
            }
        }
    }

    StarSystemData* home = nullptr;
    StarSystemData* east = nullptr;
    std::unique_ptr<GalaxyTurnFlow> flow;
    std::unique_ptr<FlowHost> host;
    std::unique_ptr<game::PlayerWarp> warp;
    int warpsStarted = 0;
    int tips = 0;
    std::vector<float> saves;
    float queenEnd = -1.0f;
    float playerEnd = -1.0f;
};

TEST_F(TurnFlowTest, ATurnWithoutWarpOrShipsPlaysOneSecondOfQueensAndTwoOfPlayer) {
    bind();
    // Equal bounds leave one possible value, so the turn's research is exactly 4 points and can be
    // compared below.
    game::difficultyBalance().MIN_RESEARCH_POINT_PER_TURN = 4.0f;
    game::difficultyBalance().MAX_RESEARCH_POINT_PER_TURN = 4.0f;
    const float research = player->researchPoints;
    LogCapture log;
    ASSERT_TRUE(flow->endTurn());
    EXPECT_FALSE(flow->turnFinished);
    // The count goes up when the turn is ended by the player, from 2 to 3, and not when the phases
    // have played out.
    EXPECT_EQ(player->turnCount, 3);
    EXPECT_TRUE(log.contains("CURRENT TURN DURATION: 1.000000"));
    EXPECT_FALSE(flow->endTurn()) << "a second end turn while one plays";
    EXPECT_EQ(player->turnCount, 3);
    playTurn();
    EXPECT_FALSE(flow->turnPlaying());
    EXPECT_NEAR(queenEnd, 1.0f, 1.5f * frame);
    // Both ends are measured from the start of the turn: 1 s of queens plus 2 s of player gives 3
    // s. Each phase can run over by part of a frame, hence one frame more of tolerance than for
    // the queen phase.
    EXPECT_NEAR(playerEnd, 3.0f, 2.5f * frame);
    EXPECT_TRUE(log.contains("NO RESOURCE SHIPS!"));
    EXPECT_TRUE(log.contains("ALL TURN END"));
    EXPECT_TRUE(flow->turnFinished);
    EXPECT_EQ(warpsStarted, 1) << "the player phase always asks for the prepared warp";
    EXPECT_FLOAT_EQ(player->researchPoints, research + 4.0f);
}

TEST_F(TurnFlowTest, OnlyAQueenThereBeforeThisTurnBlocksTheWarp) {
    // A queen that walks into the fleet's system in this turn's queen phase,
    // and one that stood there since an earlier turn (and had arrived at its
    // target there then).
    struct Case {
        bool walksInThisTurn;
        bool blocked;
    };
    for (const Case& c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.walksInThisTurn ? "walks in this turn" : "there before");
        // Both cases share one galaxy but need a flow with no past, so host and flow are rebuilt,
        // the host being dropped first.
        host.reset();
        flow = std::make_unique<GalaxyTurnFlow>();
        flow->seams.startWarp = [this] { ++warpsStarted; };
        host = std::make_unique<FlowHost>(galaxy.get(), *flow);
        player->galaxyPosition = east->position + engine::Point{330.0f, 0.0f};
        // Walks a copy of the list, so that detaching a queen cannot disturb the loop. The second
        // case must meet its own queen alone, as the count at east is checked below.
        for (GalaxyQueen* queen : std::vector<GalaxyQueen*>(galaxy->queens)) {
            galaxy->detach(*queen);
            delete queen;
        }
        bind();
        GalaxyQueen* queen = queenAt(c.walksInThisTurn ? home : east);
        flow->addMapObject(*queen);
        // Dated to the turn before the current count. In the first case the count is 2, so both
        // fields are 1 and the turn played is 3; in the second they are 2 and the turn played is
        // 4.
        queen->arrivalTurn = player->turnCount - 1;
        queen->arrivedAtTargetTurn = player->turnCount - 1;
        // Replaces the queens' own decisions: she walks to east during the queen phase or stays
        // put. The pointer and the case are captured by value, since the flow keeps the function
        // beyond this statement.
        flow->seams.runQueenStrategy = [queen, this, c] {
            if (c.walksInThisTurn) {
                queen->moveTo(east);
            }
        };
        // The target is set directly, without a PlayerWarp. The cost of 3 is there so that the
        // last check can show that neither a started nor a blocked warp takes fuel.
        flow->warpTarget = home;
        flow->warpFuelCost = 3.0f;
        const float fuel = player->fuelAmount;
        warpsStarted = 0;
        ASSERT_TRUE(flow->endTurn());
        playTurn();
        ASSERT_EQ(east->queens.size(), 1u);
        EXPECT_EQ(warpsStarted, c.blocked ? 0 : 1);
        EXPECT_EQ(host->messages.size(), c.blocked ? 1u : 0u);
        if (c.blocked) {
            EXPECT_EQ(host->messages[0].first, "warp is blocked by occupying queen");
            EXPECT_NEAR(playerEnd, queenEnd, 1.5f * frame) << "a blocked player phase ends at once";
        } else {
            EXPECT_NEAR(playerEnd - queenEnd, 2.0f, 2.5f * frame) << "the player phase runs its time";
        }
        // Cleared in both cases, so a blocked warp does not stay selected for the following turn.
        EXPECT_EQ(flow->warpTarget, nullptr);
        EXPECT_FLOAT_EQ(player->fuelAmount, fuel);
    }
}

TEST_F(TurnFlowTest, RefusalsChangeNothingAndAGalaxyWithoutHomePlaysNoTurn) {
    bind();
    // The cap itself is refused: at 50 of 50 no turn starts. Raising the cap to 51 lets exactly
    // one more through.
    player->turnCount = 50;
    EXPECT_FALSE(flow->endTurn());
    EXPECT_EQ(player->turnCount, 50);
    EXPECT_EQ(host->messages.back().first, "turn cap reached");
    player->turnCap = 51;
    EXPECT_TRUE(flow->endTurn());
    EXPECT_EQ(player->turnCount, 51);
    // Plays the turn out, so that the next refusal comes from gameFailed and not from a turn still
    // running. The higher cap below rules out the turn cap as the reason in the same way.
    playTurn();

    player->turnCap = 60;
    player->gameFailed = true;
    EXPECT_FALSE(flow->endTurn());
    EXPECT_EQ(host->messages.back().first, "game failed");

    game::GalaxyData empty;
    GalaxyTurnFlow unbound;
    EXPECT_FALSE(unbound.bind(empty, *player));
    EXPECT_FALSE(unbound.endTurn());
    // One step well past the first auto-save time of 300 s: a flow whose bind failed must take it
    // without starting a turn.
    unbound.update(400.0f);
    EXPECT_FALSE(unbound.turnPlaying());
}

TEST_F(TurnFlowTest, TheResearchTipComesOnlyAtTurnFifteenWithNothingResearched) {
    bind();
    for (int turn = 13; turn <= 16; ++turn) {
        // endTurn adds one, so the loop plays turns 13, 14, 15 and 16, and one of the four shows
        // the tip.
        player->turnCount = turn - 1;
        ASSERT_TRUE(flow->endTurn());
        playTurn();
    }
    EXPECT_EQ(tips, 1);
    // Turn 15 is played a second time, now with one part researched; the count of tips must stay
    // at 1.
    player->statistics[game::StatPartsResearched] = 1.0f;
    player->turnCount = 14;
    ASSERT_TRUE(flow->endTurn());
    playTurn();
    EXPECT_EQ(tips, 1);
}

TEST_F(TurnFlowTest, AutoSavesAtThreeHundredSecondsAndEveryThreeHundredButNeverMidTurn) {
    bind();
    flow->update(299.0f);
    EXPECT_TRUE(saves.empty());
    // The step from 299 s to 301 s crosses the mark, and the save is stamped with the clock after
    // the step, 301, not with 300.
    flow->update(2.0f);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_FLOAT_EQ(saves[0], 301.0f);
    ASSERT_TRUE(flow->endTurn());
    // Takes the window clock from 301 to 601.5 while a turn plays. The save that falls due is held
    // back, not dropped: it is made by the time playTurn returns.
    flow->update(300.5f);
    EXPECT_EQ(saves.size(), 1u) << "a turn is playing";
    playTurn();
    ASSERT_EQ(saves.size(), 2u);
    // The turn took about 3 s, so the clock stands near 604.5. Another 250 s brings it to about
    // 855, too early for the third save; 60 s more brings it to about 915, which is late enough.
    flow->update(250.0f);
    EXPECT_EQ(saves.size(), 2u);
    flow->update(60.0f);
    EXPECT_EQ(saves.size(), 3u);
}

TEST_F(TurnFlowTest, FirstQueensOnlyInANewCampaignOnePerWholeDistance) {
    StarSystemData* near = addSystem(*galaxy, 800.0f, 0.0f);
    StarSystemData* sameDistance = addSystem(*galaxy, 0.0f, 800.4f);
    StarSystemData* far = addSystem(*galaxy, -2000.0f, 0.0f);
    // Three systems get metal to extract and a link to home. East is left as the fixture made it,
    // and the list checked below has no queen there.
    for (StarSystemData* system : {near, sameDistance, far}) {
        system->maxMetalExtraction = 100.0f;
        link(home, system);
    }
    player->turnCount = 2;
    bind();
    EXPECT_TRUE(galaxy->queens.empty()) << "turn 2 is no new campaign";

    // The same galaxy is bound again by a fresh flow, this time with turn 1, which is what makes
    // it a new campaign.
    host.reset();
    flow = std::make_unique<GalaxyTurnFlow>();
    host = std::make_unique<FlowHost>(galaxy.get(), *flow);
    player->turnCount = 1;
    bind();
    ASSERT_EQ(galaxy->queens.size(), 2u);
    std::vector<StarSystemData*> at;
    for (const GalaxyQueen* queen : galaxy->queens) {
        at.push_back(queen->currentSystem);
        EXPECT_EQ(queen->arrivedAtTargetTurn, 1);
        EXPECT_TRUE(flow->isOnMap(queen->objectId));
    }
    // The distances 800 and 800.4 share the whole number 800, so they get one queen between them,
    // and the system added later takes it. The queens are listed from near to far: 800, then 2000.
    EXPECT_EQ(at, (std::vector<StarSystemData*>{sameDistance, far}));

    host.reset();
    flow = std::make_unique<GalaxyTurnFlow>();
    host = std::make_unique<FlowHost>(galaxy.get(), *flow);
    // The turn is still 1 here, so it is the queens already in the galaxy that keep this bind from
    // adding more.
    bind();
    EXPECT_EQ(galaxy->queens.size(), 2u) << "queens exist already";
}

TEST_F(TurnFlowTest, ResourceShipsOnlyForExtractionFortsOneAtATime) {
    bind();
    east->fortificationType = game::FortificationExtraction;
    // The extraction state is a percentage of the maximum: 50 of 200 metal loads 100, and 50 of 4
    // fuel loads 2.
    east->extractionState = 50.0f;
    east->maxMetalExtraction = 200.0f;
    east->maxFuelExtraction = 4.0f;
    StarSystemData* defended = addSystem(*galaxy, 0.0f, 1500.0f);
    defended->fortificationType = game::FortificationDefence;

    LogCapture log;
    flow->createResourceShip(*defended);
    EXPECT_TRUE(log.contains("SYSTEM IS NOT FORTIFIED SO NO RESOURCE SHIP CANT BE CREATED!"));
    flow->createResourceShip(*east);
    // The repeated call logs an error and leaves the first ship in place, so the list still holds
    // one.
    flow->createResourceShip(*east);
    EXPECT_TRUE(log.contains("ERROR! SYSTEM ALREADY HAS A RESOURCE SHIP!"));
    ASSERT_EQ(galaxy->resourceShips.size(), 1u);
    const game::GalaxyResourceShip* ship = galaxy->resourceShips[0];
    EXPECT_FLOAT_EQ(ship->resourceAmount, 100.0f);
    EXPECT_FLOAT_EQ(ship->fuelAmount, 2.0f);
    EXPECT_EQ(east->resourceShip, ship);
    EXPECT_TRUE(flow->isOnMap(ship->objectId));

    // A ship flagged removed leaves map and model at the next sweep.
    galaxy->resourceShips[0]->removed = true;
    flow->sweepRemoved();
    EXPECT_TRUE(galaxy->resourceShips.empty());
    EXPECT_EQ(east->resourceShip, nullptr);
    // The defended system was added after bind() and so is in the galaxy but not on the map. With
    // the ship swept away, the map is one object short of the number of systems.
    EXPECT_EQ(flow->mapObjects.size(), galaxy->systems.size() - 1);
}

TEST_F(TurnFlowTest, TheFleetFliesToItsNeighbourIn195SecondsOfThePlayerPhase) {
    StarSystemData* north = addSystem(*galaxy, 1500.0f, 1500.0f);
    link(east, north);
    bind();
    warp = std::make_unique<game::PlayerWarp>(*flow);
    // The function reads the fixture's warp when it is called, so warp must exist whenever a turn
    // plays with this seam.
    flow->seams.startWarp = [this] { warp->startWarp(); };
    game::difficultyBalance().MIN_RESEARCH_POINT_PER_WARP = 2.0f;
    game::difficultyBalance().MAX_RESEARCH_POINT_PER_WARP = 2.0f;
    const float fuel = player->fuelAmount;
    const float research = player->researchPoints;

    ASSERT_TRUE(warp->selectWarpTarget(east));
    EXPECT_EQ(warp->routeSystems, (std::vector<StarSystemData*>{home, east}));
    ASSERT_TRUE(flow->endTurn());
    LogCapture log;
    float flightTime = -1.0f;
    float start = -1.0f;
    // A loop of its own in place of playTurn, because the flight has to be watched frame by frame.
    while (flow->turnPlaying()) {
        game::menuClock += frame;
        flow->update(frame);
        // moveStartTime is positive during the flight and negative outside it. The start is copied
        // at first sight, as the field no longer holds it once the fleet has arrived, and the
        // duration is taken on the window clock, which the field is measured on.
        if (start < 0.0f && flow->moveStartTime > 0.0f) {
            start = flow->moveStartTime;
        }
        warp->update();
        if (flightTime < 0.0f && start > 0.0f && flow->moveStartTime < 0.0f) {
            flightTime = flow->windowClock - start;
        }
    }
    // Just under the 2 s of the player phase, so the fleet arrives before the turn is over.
    EXPECT_NEAR(flightTime, 1.95f, 1.5f * frame);
    // The flight ends at the end of the smoothed path, beside the system.
    const engine::Point end = game::pointAlongPolyline(warp->pathPoints, 1.0f);
    EXPECT_NEAR(player->galaxyPosition.x, end.x, 0.01f);
    EXPECT_NEAR(player->galaxyPosition.y, end.y, 0.01f);
    EXPECT_LT(std::hypot(end.x - east->position.x, end.y - east->position.y), 260.0f);
    EXPECT_EQ(flow->currentSystem, east);
    // The system left behind is stored as the place to go back to: afterBattle uses this id for a
    // retreat.
    EXPECT_EQ(player->previousSystemId, home->systemId);
    EXPECT_EQ(player->arrivalTurn, player->turnCount);
    EXPECT_FLOAT_EQ(player->fuelAmount, fuel) << "warps spend no fuel";
    // At least 2 points, not exactly 2, because the turn's own research comes on top of the
    // warp's.
    EXPECT_GE(player->researchPoints, research + 2.0f);

    // Within a second of the arrival no target is taken; after it one is.
    EXPECT_FALSE(warp->selectWarpTarget(north));
    flow->windowClock += 1.1f;
    warp->update();
    EXPECT_TRUE(warp->selectWarpTarget(north));
}

TEST_F(TurnFlowTest, AWarpOfThreeJumpsIsRefusedAndTheFleetDoesNotTurn) {
    StarSystemData* second = addSystem(*galaxy, 3000.0f, 0.0f);
    StarSystemData* third = addSystem(*galaxy, 4500.0f, 0.0f);
    link(east, second);
    link(second, third);
    bind();
    warp = std::make_unique<game::PlayerWarp>(*flow);
    player->fleetMarkerRotation = 45.0f;
    EXPECT_FALSE(warp->selectWarpTarget(third));
    EXPECT_EQ(host->messages.back().first, "mothership can warp only TWO systems per turn!");
    EXPECT_EQ(flow->warpTarget, nullptr);
    // The refusal comes before any state changes: no target is set, and -1 means that no turning
    // of the marker has begun.
    EXPECT_FLOAT_EQ(flow->turnToTargetStart, -1.0f);
    // Lets a second pass, so that a turn of the marker begun by mistake would show as an angle
    // other than 45.
    flow->windowClock += 1.0f;
    warp->update();
    EXPECT_FLOAT_EQ(player->fleetMarkerRotation, 45.0f);
    EXPECT_TRUE(warp->selectWarpTarget(second)) << "two jumps are allowed";
    // The route includes the system the fleet starts from: home, east and second make three
    // entries for two jumps.
    EXPECT_EQ(warp->routeSystems.size(), 3u);
}

TEST_F(TurnFlowTest, TheFleetParksBesideTheWidestGapOrTowardsItselfAtAnEnd) {
    // A system with one neighbour: 330 from its centre, on the fleet's side.
    StarSystemData* end = addSystem(*galaxy, 0.0f, -3000.0f);
    link(home, end);
    const engine::Point single = game::PlayerWarp::arrivalPoint(*end, {0.0f, 0.0f});
    EXPECT_NEAR(single.x, 0.0f, 1e-3f);
    EXPECT_NEAR(single.y, -3000.0f + 330.0f, 1e-3f);
    // Home links east (+x) and end (-y): the widest gap is the 270 degrees
    // from end round to east, so the fleet parks along the link to end.
    const engine::Point beside = game::PlayerWarp::arrivalPoint(*home, {0.0f, 0.0f});
    // The point lies 330 out along the link to end and 80 to the side of it. The sideways step
    // goes into the gap, away from east, and so x is -80 and not +80.
    EXPECT_NEAR(beside.x, -80.0f, 1e-3f);
    EXPECT_NEAR(beside.y, -330.0f, 1e-3f);
}

TEST_F(TurnFlowTest, AfterABattleFuelAndMetalArriveOnceAndOnlyAMapRetreatCostsExperience) {
    bind();
    warp = std::make_unique<game::PlayerWarp>(*flow);
    // The cost is a negative number that is added to the pending experience: 0 becomes -40.
    game::difficultyBalance().RETREAT_XP_COST = -40.0f;
    int saved = 0;
    flow->seams.autoSave = [&saved] { ++saved; };
    player->fuelAmount = 10.0f;
    player->resourceAmount = 100.0f;
    player->pendingFuel = 3.0f;
    player->pendingResources = 120.0f;
    const float fuel = player->fuelAmount;
    const float metal = player->resourceAmount;
    // The first call pays the pending amounts in, giving 13 fuel and 220 metal; the second finds
    // nothing left to pay. Both return false, as there is no retreat to fly, and both save.
    EXPECT_FALSE(game::afterBattle(*flow, *warp));
    EXPECT_FALSE(game::afterBattle(*flow, *warp));
    EXPECT_FLOAT_EQ(player->fuelAmount, fuel + 3.0f);
    EXPECT_FLOAT_EQ(player->resourceAmount, metal + 120.0f);
    EXPECT_EQ(saved, 2);

    // Forced by the battle: the fleet flies straight off, no experience cost.
    player->pendingXp = 0.0f;
    player->retreated = true;
    player->previousSystemId = east->systemId;
    EXPECT_TRUE(game::afterBattle(*flow, *warp));
    // The flag is used up by the call, so that the same battle cannot send the fleet off twice.
    EXPECT_FALSE(player->retreated);
    EXPECT_FLOAT_EQ(player->pendingXp, 0.0f);
    EXPECT_EQ(flow->warpTarget, east);
    EXPECT_TRUE(warp->straightMove);
    EXPECT_TRUE(warp->flying());

    // Chosen on the map: the cost.
    game::retreatTo(*flow, *warp, *east);
    EXPECT_FLOAT_EQ(player->pendingXp, -40.0f);
}

TEST_F(TurnFlowTest, ARetreatNeedsANeighbourAndAnUnknownPreviousSystemFallsBackToOne) {
    StarSystemData* lonely = addSystem(*galaxy, -5000.0f, 0.0f);
    bind();
    // The size shows that looking up the unknown id 9999 adds no entry, as operator[] on a
    // standard map would.
    const std::size_t ids = galaxy->idMap.size();
    player->previousSystemId = 9999;
    EXPECT_EQ(game::chooseRetreatSystem(*flow), east) << "home's only neighbour";
    EXPECT_EQ(galaxy->idMap.size(), ids);

    // This system has no links, so there is neither a previous system nor a neighbour to fall back
    // to.
    flow->currentSystem = lonely;
    warp = std::make_unique<game::PlayerWarp>(*flow);
    player->retreated = true;
    LogCapture log;
    EXPECT_FALSE(game::afterBattle(*flow, *warp));
    EXPECT_TRUE(log.contains("NO SYSTEM TO RETREAT TO"));
    EXPECT_EQ(flow->warpTarget, nullptr);
}

// Six systems: the fleet beside east flies on to far; an extraction fort at
// mine, one link from home, sends its cargo home; a queen that came home
// earlier damages the home stock; a destroyer build of three turns runs.
TEST_F(TurnFlowTest, OneTurnOnASixSystemGalaxyAndABuildOfThreeTurns) {
    StarSystemData* far = addSystem(*galaxy, 3000.0f, 0.0f);
    StarSystemData* mine = addSystem(*galaxy, 0.0f, 1500.0f);
    StarSystemData* west = addSystem(*galaxy, -1500.0f, 0.0f);
    StarSystemData* south = addSystem(*galaxy, 0.0f, -1500.0f);
    link(east, far);
    for (StarSystemData* system : {mine, west, south}) {
        link(home, system);
    }
    mine->fortificationType = game::FortificationExtraction;
    mine->conquerState = 2;
    mine->extractionState = 50.0f;
    mine->maxMetalExtraction = 200.0f;
    player->galaxyPosition = east->position + engine::Point{330.0f, 0.0f};
    player->resourceCap = 100000;
    player->resourceAmount = 1000.0f;
    player->homeSystemResources = 5000.0f;
    game::GalaxyQueen* intruder = queenAt(home, 250.0f);
    // Dated to the current turn, which is an earlier one by the time endTurn has raised the count;
    // that makes her damage home in the turn played below.
    intruder->arrivedAtTargetTurn = player->turnCount;
    bind();
    ASSERT_EQ(flow->currentSystem, east);
    flow->createResourceShip(*mine);
    ASSERT_EQ(galaxy->resourceShips.size(), 1u);
    warp = std::make_unique<game::PlayerWarp>(*flow);
    flow->seams.startWarp = [this] { warp->startWarp(); };
    std::vector<std::string> completions;
    game::profileServices().galaxyViewMessage = [&completions](const std::string& text, float, int sound) {
        completions.push_back(text + " / " + std::to_string(sound));
    };
    game::DifficultyBalance& balance = game::difficultyBalance();
    // Equal bounds fix the three amounts: 5 points for the turn, 0 for the warp and 7 for the
    // kill, 12 in total.
    balance.MIN_RESEARCH_POINT_PER_TURN = balance.MAX_RESEARCH_POINT_PER_TURN = 5.0f;
    balance.MIN_RESEARCH_POINT_PER_WARP = balance.MAX_RESEARCH_POINT_PER_WARP = 0.0f;
    balance.GALAXY_QUEEN_KILL_RESEARCH_POINTS_MIN = balance.GALAXY_QUEEN_KILL_RESEARCH_POINTS_MAX = 7.0f;
    player->currentShipName = "players_ship";
    player->shipConstructSpeed = 100.0f;
    // The price is negative, and 300 at a speed of 100 per turn makes 3 turns.
    const int32_t turns = game::buildTurnsForPrice(*player, -300.0f);
    ASSERT_EQ(turns, 3);
    player->startSlotConstruction(0, turns, -300.0f);
    // Held by reference, so that the later checks read the live countdown of the slot.
    const game::FleetSlot& slot = player->fleetSlots.at(0);
    EXPECT_EQ(slot.buildStartTurn, player->turnCount);
    EXPECT_EQ(slot.buildDuration, 3) << "0 of 3 turns done";

    const float research = player->researchPoints;
    ASSERT_TRUE(warp->selectWarpTarget(far));
    ASSERT_TRUE(flow->endTurn());
    float flightStart = -1.0f;
    float flightTime = -1.0f;
    float stockAtDelivery = -1.0f;
    while (flow->turnPlaying() && flow->windowClock < 20.0f) {
        game::menuClock += frame;
        flow->update(frame);
        flow->updateMapObjects(frame);
        warp->update();
        if (flightStart < 0.0f && flow->moveStartTime > 0.0f) {
            flightStart = flow->moveStartTime;
        }
        if (flightTime < 0.0f && flightStart > 0.0f && flow->moveStartTime < 0.0f) {
            flightTime = flow->windowClock - flightStart;
        }
        // Samples the home stock on the first frame after the ship has arrived. At the end of the
        // turn the cargo and the queen's damage are mixed in one number; here the cargo alone
        // shows.
        if (stockAtDelivery < 0.0f && host->shipsArrived > 0) {
            stockAtDelivery = player->homeSystemResources;
        }
    }
    ASSERT_FALSE(flow->turnPlaying());
    EXPECT_NEAR(flightTime, 1.95f, 1.5f * frame);
    EXPECT_EQ(flow->currentSystem, far);

    EXPECT_EQ(host->shipsArrived, 1) << "one hop from mine to home";
    EXPECT_FLOAT_EQ(player->resourceAmount, 1100.0f);
    // 5000 plus the cargo of 100, taken before the queen struck. The damage amount is negative, so
    // adding it below lowers the stock.
    EXPECT_FLOAT_EQ(stockAtDelivery, 5100.0f);
    EXPECT_LT(player->homeDamageAmount, 0);
    EXPECT_FLOAT_EQ(player->homeSystemResources, 5100.0f + static_cast<float>(player->homeDamageAmount));
    EXPECT_EQ(player->queensReachedHome, 1);
    // The dead queen may have been swept from the list or may still be in it with her flag set.
    // The search comes first, so intruder is read just when the list still holds her.
    const bool swept = std::find(galaxy->queens.begin(), galaxy->queens.end(), intruder) == galaxy->queens.end();
    EXPECT_TRUE(swept || intruder->removed) << "the queen died at home";
    EXPECT_FLOAT_EQ(player->researchPoints, research + 5.0f + 7.0f) << "the turn's research and the kill's";

    EXPECT_EQ(slot.buildDuration, 2);
    EXPECT_TRUE(completions.empty());
    // The first turn took the countdown from 3 to 2. After the second the ship is still being
    // built, and after the third it is done.
    for (int turn = 2; turn <= 3; ++turn) {
        ASSERT_TRUE(flow->endTurn());
        playTurn();
        EXPECT_EQ(player->isSlotUnderConstruction(0), turn < 3) << "after turn " << turn;
    }
    EXPECT_EQ(slot.healthRatio, 1.0f);
    // One message, sent on completion; slot 0 is shown to the player as ship 1.
    EXPECT_EQ(completions, std::vector<std::string>{"ship 1 complete / 20"});
}

}  // namespace
