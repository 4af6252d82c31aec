// The galaxy model's bookkeeping: object ids, neighbour links, the queens and
// drones of a system, binding queens to systems, copies of bodies and the
// model's clean-up.

#include <memory>

#include "GalaxyTestSupport.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/galaxy/GalaxyResourceShip.h"
#include "game/galaxy/GalaxyWeapon.h"
#include "game/shell/GalaxyLimits.h"
#include "support/LogCapture.h"

using game::GalaxyData;
using game::GalaxyQueen;
using game::GalaxyWeapon;
using game::StarSystemData;
using galaxy_test::addSystem;
using galaxy_test::link;
using testing_support::LogCapture;

namespace {

using GalaxyModelTest = galaxy_test::GalaxyTest;

TEST_F(GalaxyModelTest, ObjectIdsRiseAcrossKindsAndNeverRepeat) {
    // The expected ids are counted from the counter's present value because earlier tests in the
    // same process may already have used some. Reading it takes no id, so the system gets `next`
    // itself, and the declarations below must stay in this order to match next + 1, + 2 and + 3.
    const int32_t next = game::GalaxyObject::peekObjectCounter();
    StarSystemData system;
    GalaxyQueen queen;
    GalaxyWeapon drone(game::GalaxyWeaponDrone, nullptr, {});
    game::GalaxyResourceShip ship;
    EXPECT_EQ(system.objectId, next);
    EXPECT_EQ(queen.objectId, next + 1);
    EXPECT_EQ(drone.objectId, next + 2);
    EXPECT_EQ(ship.objectId, next + 3);
    EXPECT_EQ(system.type, game::GalaxyObjectStarSystem);
    EXPECT_EQ(queen.type, game::GalaxyObjectQueen);
    EXPECT_EQ(drone.type, game::GalaxyObjectDrone);
    EXPECT_EQ(ship.type, game::GalaxyObjectResourceShip);
    // Star systems count on their own counter, first 1 in a fresh process.
    EXPECT_EQ(system.systemId, 1);
    // The fixture's SetUp sets the system counter to 1, which makes the fixed numbers 1 and 2
    // valid whatever ran before. The queen, drone and ship made in between took object ids but no
    // system id.
    EXPECT_EQ(StarSystemData().systemId, 2);
}

TEST_F(GalaxyModelTest, NeighbourLinksAreOneWayUniqueAndNoLongerThan2000UnlessForced) {
    GalaxyData galaxy;
    StarSystemData* home = addSystem(galaxy, 0.0f, 0.0f);
    // Exactly 2000 from home still links unforced, while 2000.5 is refused until the link is
    // forced.
    StarSystemData* near = addSystem(galaxy, 2000.0f, 0.0f);
    StarSystemData* far = addSystem(galaxy, 2000.5f, 0.0f);
    StarSystemData* twin = addSystem(galaxy, 5.0f, 0.0f);
    // The twin is close by and its link is forced, so only the shared id can be the reason it is
    // refused: a system recognises itself by id, not by address.
    twin->systemId = home->systemId;

    home->addNeighbour(nullptr, true);
    home->addNeighbour(home, true);
    home->addNeighbour(twin, true);  // same id as home
    home->addNeighbour(near, false);
    // Forcing lifts the distance limit only; a neighbour already listed is still not added twice.
    home->addNeighbour(near, true);
    home->addNeighbour(far, false);
    EXPECT_EQ(home->neighbours, (std::vector<StarSystemData*>{near}));
    EXPECT_TRUE(near->neighbours.empty()) << "a link is one way";
    home->addNeighbour(far, true);
    EXPECT_EQ(home->neighbours, (std::vector<StarSystemData*>{near, far}));
}

TEST_F(GalaxyModelTest, QueensOfASystem) {
    GalaxyData galaxy;
    game::PlayerProfile player("Ada", scheme());
    // Any turn other than 0 will do, so that a stamped visit can be told from the untouched value.
    // The system reads it through the galaxy's owning player.
    player.turnCount = 7;
    galaxy.owningPlayer = &player;
    StarSystemData* system = addSystem(galaxy, 0.0f, 0.0f);
    // These queens belong to the test. They are never put in galaxy.queens, whose entries the
    // galaxy deletes itself.
    std::vector<std::unique_ptr<GalaxyQueen>> queens;
    for (int i = 0; i < 5; ++i) {
        queens.push_back(std::make_unique<GalaxyQueen>());
    }

    LogCapture log;
    system->addQueen(nullptr, false);
    // Passing true adds the queen without stamping the visit turn; false stamps it, as the loop
    // below shows with turn 7.
    system->addQueen(queens[0].get(), true);
    EXPECT_EQ(system->lastQueenVisitTurn, 0) << "kept the visit turn";
    system->addQueen(queens[0].get(), false);
    EXPECT_TRUE(log.contains("DUPLICATE QUEEN ADD!!"));
    EXPECT_EQ(system->lastQueenVisitTurn, 0) << "a refused queen does not visit";
    // Queens 1 to 3 bring the system to four, the most it takes without a warning.
    for (int i = 1; i < 4; ++i) {
        system->addQueen(queens[static_cast<std::size_t>(i)].get(), false);
    }
    EXPECT_FALSE(log.contains("TOO MANY QUEEN ON SYSTEM!"));
    EXPECT_EQ(system->lastQueenVisitTurn, 7);
    system->addQueen(queens[4].get(), false);
    EXPECT_TRUE(log.contains("TOO MANY QUEEN ON SYSTEM!")) << "the fifth only warns";
    // Five entries also show that the null and the repeated queen left nothing in the list.
    ASSERT_EQ(system->queens.size(), 5u);

    // A queen is known by its id, not its address.
    GalaxyQueen stranger;
    system->removeQueen(&stranger);
    EXPECT_TRUE(log.contains("QUEEN WAS NOT IN THIS SYSTEM!"));
    const int32_t id = queens[2]->queenId;
    stranger.queenId = id;
    // The stranger now carries the id of queens[2], so that entry goes although the pointer passed
    // is a different one. The others keep their order.
    system->removeQueen(&stranger);
    std::vector<int32_t> left;
    for (const GalaxyQueen* queen : system->queens) {
        left.push_back(queen->queenId);
    }
    EXPECT_EQ(left, (std::vector<int32_t>{queens[0]->queenId, queens[1]->queenId, queens[3]->queenId,
                                          queens[4]->queenId}));
}

TEST_F(GalaxyModelTest, DronesOfASystemAreKnownByObjectId) {
    GalaxyData galaxy;
    StarSystemData* system = addSystem(galaxy, 0.0f, 0.0f);
    GalaxyWeapon first(game::GalaxyWeaponDrone, nullptr, {});
    GalaxyWeapon second(game::GalaxyWeaponDrone, nullptr, {});
    LogCapture log;
    system->addDrone(&first);
    system->addDrone(&first);
    EXPECT_TRUE(log.contains("DRONE ALREADY IN SYSTEM!"));
    system->addDrone(&second);
    system->removeDrone(&first);
    EXPECT_TRUE(log.contains("ERASE GALAXY WEAPON FROM INDEX: 0"));
    // The first drone is gone and the second has moved to index 0, so removing the first again
    // must find nothing rather than drop whatever sits there.
    system->removeDrone(&first);
    EXPECT_EQ(system->drones, (std::vector<GalaxyWeapon*>{&second}));
}

TEST_F(GalaxyModelTest, QueensAreBoundToEverySystemStrictlyWithin240) {
    GalaxyData galaxy;
    StarSystemData* west = addSystem(galaxy, 0.0f, 0.0f);
    StarSystemData* east = addSystem(galaxy, 400.0f, 0.0f);
    // The galaxy owns each queen from the push_back on and deletes it at the end of the test. Only
    // the position is set, leaving currentSystem for the assignment to fill in.
    const auto queenAt = [&galaxy](float x) {
        auto* queen = new GalaxyQueen();
        queen->position = {x, 0.0f};
        galaxy.queens.push_back(queen);
        return queen;
    };
    // The systems stand at 0 and 400, so x = 200 is 200 from each and within the limit of both.
    GalaxyQueen* between = queenAt(200.0f);  // near both
    GalaxyQueen* edge = queenAt(-240.0f);    // exactly 240 from west
    GalaxyQueen* inside = queenAt(-239.9f);
    west->queens = {edge};  // stale entries go

    galaxy.assignQueensToSystems();
    // The lists are rebuilt in the order of galaxy.queens. The edge queen, at exactly 240, loses
    // the place she was given by hand.
    EXPECT_EQ(west->queens, (std::vector<GalaxyQueen*>{between, inside}));
    EXPECT_EQ(east->queens, (std::vector<GalaxyQueen*>{between}));
    EXPECT_EQ(between->currentSystem, east) << "the later system wins";
    EXPECT_EQ(inside->currentSystem, west);
    EXPECT_EQ(edge->currentSystem, nullptr);
}

TEST_F(GalaxyModelTest, BodiesCopyDeeply) {
    game::PlanetData planet;
    planet.radius = 9000.0f;
    planet.asteroidPositions = {{1.0f, 2.0f}};
    planet.moons.resize(2);
    planet.moons[0].radius = 2000.0f;
    game::PlanetData copy = planet;
    copy.moons[0].radius = 3000.0f;
    copy.asteroidPositions[0].x = 5.0f;
    EXPECT_EQ(planet.moons[0].radius, 2000.0f);
    EXPECT_EQ(planet.asteroidPositions[0].x, 1.0f);
    // Assignment is checked apart from copy construction: the moon changed to 3000 must go back to
    // the 2000 of the source.
    copy = planet;
    EXPECT_EQ(copy.moons[0].radius, 2000.0f);
}

TEST_F(GalaxyModelTest, TheModelDeletesWhatItOwnsAndSaysSo) {
    {
        LogCapture log;
        { GalaxyData empty; }
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains("GALAXY DATA DELETED"));
    }
    // Filled: the sanitizer's leak check sees anything left.
    auto* galaxy = new GalaxyData();
    StarSystemData* system = addSystem(*galaxy, 0.0f, 0.0f);
    auto* queen = new GalaxyQueen();
    galaxy->queens.push_back(queen);
    // The queen is now in both the galaxy's and the system's list, as the drone and the ship will
    // be, yet each may be deleted only once.
    system->queens.push_back(queen);
    // A drone enters its system and the galaxy as it is made.
    auto* drone = new GalaxyWeapon(game::GalaxyWeaponDrone, system, system->position);
    EXPECT_EQ(galaxy->weapons, std::vector<GalaxyWeapon*>{drone});
    EXPECT_EQ(system->drones, std::vector<GalaxyWeapon*>{drone});
    auto* ship = new game::GalaxyResourceShip();
    ship->parentSystem = system;
    galaxy->resourceShips.push_back(ship);
    system->resourceShip = ship;

    // Through GameState, as a replaced galaxy goes; the profile forgets it.
    game::PlayerProfile player("Ada", scheme());
    game::GameState& state = game::GameState::instance();
    state.profile = &player;
    player.galaxy = galaxy;
    state.setGalaxyObjects(galaxy);
    // Replacing the galaxy with null is what deletes it, so the test has no delete of its own. The
    // profile's pointer must be cleared as well, or it would be left pointing at freed memory.
    state.setGalaxyObjects(nullptr);
    EXPECT_EQ(player.galaxy, nullptr);
}

}  // namespace
