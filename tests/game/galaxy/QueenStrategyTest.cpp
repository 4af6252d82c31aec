// The queens' planning run on small hand-made galaxies: which fleets move,
// split or grow, and what holds them.

#include <memory>
#include <string>
#include <vector>

#include "GalaxyTestSupport.h"
#include "RecordingMapHost.h"
#include "game/galaxy/GalaxyWeapon.h"
#include "game/galaxy/QueenStrategy.h"

using game::GalaxyQueen;
using game::StarSystemData;
using galaxy_test::addSystem;
using galaxy_test::link;
using galaxy_test::RecordingMapHost;

namespace {

// home - near - middle - far, in a line; every queen aims at home.
class QueenStrategyTest : public galaxy_test::GalaxyRulesTest {
protected:
    void SetUp() override {
        GalaxyRulesTest::SetUp();
        home = makeHome(addSystem(*galaxy, 0.0f, 0.0f));
        near = addSystem(*galaxy, 1500.0f, 0.0f);
        middle = addSystem(*galaxy, 3000.0f, 0.0f);
        far = addSystem(*galaxy, 4500.0f, 0.0f);
        link(home, near);
        link(near, middle);
        link(middle, far);
        host = std::make_unique<RecordingMapHost>(galaxy.get());
        game::DifficultyBalance& balance = game::difficultyBalance();
        // The cap's lowest and highest values below are both 10, and both split chances are 1, so
        // neither setting can shift with the turn count.
        balance.QUEEN_EVOLUTION_PROBABILITY_PER_TURN = -1.0f;
        balance.QUEEN_FLEET_SIZE_INCREASE_PROBABILITY_PER_TURN = 0.5f;
        balance.QUEEN_FLEET_SPLIT_PROBABILITY_AT_START = 1.0f;
        balance.QUEEN_FLEET_SPLIT_PROBABILITY_MAX = 1.0f;
        balance.MAX_NUMBER_OF_ATTACKING_QUEEN_FLEETS_MIN = 10;
        balance.MAX_NUMBER_OF_ATTACKING_QUEEN_FLEETS_MAX = 10;
        game::maxQueenFleetClass = 2;
        player->turnCount = 5;
    }
    void TearDown() override {
        // The host goes first, while the galaxy's objects still live: its destructor reads the
        // type of each object in mapObjects to find those it must delete, and it also takes itself
        // off as the registered map host.
        host.reset();
        GalaxyRulesTest::TearDown();
    }
    // Back to an empty line of systems for the next case.
    void reset() {
        // The loop walks a copy because removeMapObject detaches each queen from the galaxy and
        // deletes her while the loop is still running.
        for (GalaxyQueen* queen : std::vector<GalaxyQueen*>(galaxy->queens)) {
            host->removeMapObject(*queen);
        }
        // The host never sees these drones, so they are detached and deleted here, in that order,
        // since detach needs a living object.
        for (game::GalaxyWeapon* drone : std::vector<game::GalaxyWeapon*>(galaxy->weapons)) {
            galaxy->detach(*drone);
            delete drone;
        }
        for (StarSystemData* system : galaxy->systems) {
            system->fortificationType = game::FortificationNone;
            // The drones are already deleted, so a pointer left in this list would dangle in the
            // next case.
            system->drones.clear();
        }
    }
    // `count` queens at the system aiming at home; `arrived` marks the fleet
    // as having reached its target.
    std::vector<GalaxyQueen*> fleetAt(StarSystemData* system, int count, bool arrived) {
        std::vector<GalaxyQueen*> fleet;
        for (int i = 0; i < count; ++i) {
            GalaxyQueen* queen = queenAt(system);
            queen->targetSystem = home;
            queen->targetSystemId = home->systemId;
            queen->targetType = 1;
            // Turn 3 lies before the turn count of 5 set in SetUp, so the arrival is in the past;
            // -1 stands for not yet arrived.
            queen->arrivedAtTargetTurn = arrived ? 3 : -1;
            // reset() gets rid of a queen through the host, so each one is handed to it here as
            // well.
            host->addMapObject(*queen);
            fleet.push_back(queen);
        }
        return fleet;
    }

    StarSystemData* home = nullptr;
    StarSystemData* near = nullptr;
    StarSystemData* middle = nullptr;
    StarSystemData* far = nullptr;
    std::unique_ptr<RecordingMapHost> host;
};

TEST_F(QueenStrategyTest, AFleetMovesOneEmptySystemOnUnlessDronesAFortOrQueensHoldIt) {
    enum class Hold { nothing, occupied, drone, extractionFort };
    struct Case {
        Hold hold;
        bool moves;
    };
    for (const Case& c : {Case{Hold::nothing, true}, Case{Hold::occupied, false}, Case{Hold::drone, false},
                          Case{Hold::extractionFort, false}}) {
        SCOPED_TRACE(static_cast<int>(c.hold));
        reset();
        const std::vector<GalaxyQueen*> fleet = fleetAt(far, 2, false);
        // Here the obstacle is in the next system, not at the fleet's own: a single queen already
        // stands at middle.
        if (c.hold == Hold::occupied) {
            fleetAt(middle, 1, false)[0]->queenRetreated = 0.0f;
            // The queen at middle must not leave either: hold it with a fort.
            middle->fortificationType = game::FortificationExtraction;
        }
        if (c.hold == Hold::drone) {
            // The drone is made without a system, so the test enters it in both lists itself: the
            // system's list puts it at far, and the galaxy's list is where reset() finds it to
            // delete.
            auto* drone = new game::GalaxyWeapon(game::GalaxyWeaponDrone, nullptr, far->position);
            galaxy->weapons.push_back(drone);
            far->drones.push_back(drone);
        }
        if (c.hold == Hold::extractionFort) {
            far->fortificationType = game::FortificationExtraction;
        }
        game::runQueenStrategy(*galaxy, *player);
        // A fleet on its way has middle as its next system and no current one; a held fleet has no
        // next system and is still at far.
        for (GalaxyQueen* queen : fleet) {
            EXPECT_EQ(queen->nextSystem, c.moves ? middle : nullptr);
            EXPECT_EQ(queen->currentSystem, c.moves ? nullptr : far);
        }
        // Moved queens are not planned again in the same run: none went on to near.
        EXPECT_TRUE(near->queens.empty());
    }
}

TEST_F(QueenStrategyTest, AFullFleetAtItsTargetSplitsUnlessTheAttackCapIsReachedOrItIsOneQueen) {
    struct Case {
        const char* name;
        int fleet;
        int fleetLimit;
        int attackCap;
        bool splits;
    };
    // The limit is 2 queens in the first two cases, so both fleets are full and only the cap
    // differs. The last fleet is full as well, 1 of 1, but a split would leave nobody behind.
    for (const Case& c : {Case{"full fleet", 2, 2, 10, true}, Case{"attack cap reached", 2, 2, 0, false},
                          Case{"one queen", 1, 1, 10, false}}) {
        SCOPED_TRACE(c.name);
        reset();
        game::maxQueenFleetClass = c.fleetLimit;
        game::difficultyBalance().MAX_NUMBER_OF_ATTACKING_QUEEN_FLEETS_MIN = c.attackCap;
        game::difficultyBalance().MAX_NUMBER_OF_ATTACKING_QUEEN_FLEETS_MAX = c.attackCap;
        middle->maxMetalExtraction = 100.0f;
        // The fleet counts as arrived at middle while its target is still home, so a queen that
        // splits off goes to near, the next system on the way.
        const std::vector<GalaxyQueen*> fleet = fleetAt(middle, c.fleet, true);
        game::runQueenStrategy(*galaxy, *player);
        // Of two queens the one added last leaves and the first stays, so the two ends of the list
        // show the whole split.
        const GalaxyQueen* last = fleet.back();
        EXPECT_EQ(last->nextSystem == near, c.splits);
        EXPECT_EQ(fleet.front()->currentSystem, middle) << "the first queen stays";
    }
}

TEST_F(QueenStrategyTest, AFleetAtAnUnfortifiedMetalTargetGrowsOneQueenATurnUpToTheLimit) {
    // With room for three, one queen becomes two after the first run and three after the second.
    game::maxQueenFleetClass = 3;
    middle->maxMetalExtraction = 100.0f;
    fleetAt(middle, 1, true);
    game::runQueenStrategy(*galaxy, *player);
    EXPECT_EQ(middle->queens.size(), 2u);
    game::runQueenStrategy(*galaxy, *player);
    EXPECT_EQ(middle->queens.size(), 3u);
    // A full fleet would now split, as the split chance is 1. A cap of 0 stops that, so the size
    // after the third run shows growth alone.
    game::difficultyBalance().MAX_NUMBER_OF_ATTACKING_QUEEN_FLEETS_MIN = 0;
    game::difficultyBalance().MAX_NUMBER_OF_ATTACKING_QUEEN_FLEETS_MAX = 0;
    game::runQueenStrategy(*galaxy, *player);
    EXPECT_EQ(middle->queens.size(), 3u) << "a full fleet grows no more";
    // This covers the queens that the runs added as well: they take over the fleet's target.
    for (const GalaxyQueen* queen : middle->queens) {
        EXPECT_EQ(queen->targetSystem, home);
    }
}

}  // namespace
