// The route search over the neighbour links: where it ends, the step costs a
// moving queen pays, ties, and what it leaves on the systems.

#include <vector>

#include "GalaxyTestSupport.h"
#include "game/galaxy/GalaxyRoute.h"

using game::GalaxyQueen;
using game::StarSystemData;
using galaxy_test::addSystem;
using galaxy_test::link;

namespace {

// Two ways from A to D: the short one through B, a metal system, and the
// long one through C1 and C2; E hangs off D, and H (home) off A.
class RouteTest : public galaxy_test::GalaxyRulesTest {
protected:
    void SetUp() override {
        GalaxyRulesTest::SetUp();
        a = addSystem(*galaxy, 0.0f, 0.0f);
        b = addSystem(*galaxy, 1500.0f, 0.0f);
        c1 = addSystem(*galaxy, 0.0f, 1500.0f);
        c2 = addSystem(*galaxy, 1500.0f, 1500.0f);
        d = addSystem(*galaxy, 3000.0f, 0.0f);
        e = addSystem(*galaxy, 4500.0f, 0.0f);
        home = makeHome(addSystem(*galaxy, -1500.0f, 0.0f));
        link(a, b);
        link(b, d);
        link(a, c1);
        link(c1, c2);
        link(c2, d);
        link(d, e);
        link(a, home);
        b->maxMetalExtraction = 250.0f;
    }
    std::vector<StarSystemData*> route(StarSystemData* start, const GalaxyQueen* mover, engine::Point target) {
        return game::findRoute(*galaxy, *start, mover, target).systems;
    }

    StarSystemData *a = nullptr, *b = nullptr, *c1 = nullptr, *c2 = nullptr, *d = nullptr, *e = nullptr,
                   *home = nullptr;
};

TEST_F(RouteTest, TheRouteRunsFromTheSystemNearestTheTargetBackToTheStartButNeverEndsThere) {
    const game::GalaxyRoute found = game::findRoute(*galaxy, *a, nullptr, {3100.0f, 50.0f});
    EXPECT_EQ(found.systems, (std::vector<StarSystemData*>{d, b, a}));
    EXPECT_EQ(found.target, engine::Point(3100.0f, 50.0f));
    EXPECT_EQ(found.kind, -1);
    // Asked for the start's own place, the route goes to the nearest other system.
    EXPECT_EQ(route(a, nullptr, a->position), (std::vector<StarSystemData*>{b, a}))
        << "B, C1 and home lie 1500 away: the first in the galaxy's order";
}

TEST_F(RouteTest, OnlyAMovingQueenWeighsMetalSystemsFortsAndHome) {
    // Without a mover every step costs 1: the short way through the metal system.
    EXPECT_EQ(route(a, nullptr, d->position), (std::vector<StarSystemData*>{d, b, a}));
    GalaxyQueen* queen = queenAt(a);
    queen->targetSystem = e;
    EXPECT_EQ(route(a, queen, d->position), (std::vector<StarSystemData*>{d, c2, c1, a})) << "B costs 60";
    // Its own target costs 1 even when it is a metal system.
    queen->targetSystem = b;
    EXPECT_EQ(route(a, queen, d->position), (std::vector<StarSystemData*>{d, b, a}));
    // A defence fort costs 3, even on a metal system: cheaper than C1 and C2 together.
    queen->targetSystem = e;
    b->fortificationType = game::FortificationDefence;
    EXPECT_EQ(route(a, queen, d->position), (std::vector<StarSystemData*>{d, c2, c1, a})) << "3 + 1 against 1 + 1 + 1";
    c1->fortificationType = game::FortificationDefence;
    EXPECT_EQ(route(a, queen, d->position), (std::vector<StarSystemData*>{d, b, a})) << "3 + 1 against 3 + 1 + 1";

    // Home costs 10 for a queen heading elsewhere; on its way home it costs 1.
    StarSystemData* west = addSystem(*galaxy, -3000.0f, 0.0f);
    StarSystemData* detourNorth = addSystem(*galaxy, -1500.0f, 1500.0f);
    link(home, west);
    link(a, detourNorth);
    link(detourNorth, west);
    EXPECT_EQ(route(a, queen, west->position), (std::vector<StarSystemData*>{west, detourNorth, a}))
        << "home 10 + 1 against 1 + 1";
    queen->targetSystem = home;
    EXPECT_EQ(route(a, queen, west->position), (std::vector<StarSystemData*>{west, home, a}));
}

TEST_F(RouteTest, EqualRoutesTakeTheEarlierSystemAndAnUnreachableTargetGivesOnlyTheStart) {
    // B2 makes a second way of two steps to D, later in the galaxy's order than B.
    StarSystemData* b2 = addSystem(*galaxy, 1500.0f, -1500.0f);
    link(a, b2);
    link(b2, d);
    b->maxMetalExtraction = -1.0f;
    EXPECT_EQ(route(a, nullptr, d->position), (std::vector<StarSystemData*>{d, b, a})) << "B before B2";

    StarSystemData* island = addSystem(*galaxy, 20000.0f, 0.0f);
    EXPECT_EQ(route(a, nullptr, island->position), std::vector<StarSystemData*>{a});

    // A galaxy of one system has no route at all.
    game::GalaxyData lonely;
    StarSystemData* only = addSystem(lonely, 0.0f, 0.0f);
    EXPECT_TRUE(game::findRoute(lonely, *only, nullptr, {5.0f, 5.0f}).systems.empty());
}

TEST_F(RouteTest, ASearchMarksTheSystemsItSettledAsVisited) {
    for (StarSystemData* s : galaxy->systems) {
        s->visited = true;
    }
    route(d, nullptr, e->position);
    EXPECT_TRUE(d->visited) << "the start is settled";
    EXPECT_FALSE(e->visited) << "the search stops as it comes to the destination";
    EXPECT_FALSE(home->visited) << "far systems are cleared";
}

}  // namespace
