// The seeded generator: how many systems it tries, where it puts them, what
// bodies they get, how they are linked, which is home and which carry
// resources, and that one seed gives one galaxy, byte for byte, in any
// process.

#include <cmath>
#include <cstdlib>
#include <deque>
#include <regex>
#include <set>

#include "GalaxyTestSupport.h"
#include "engine/base/Random.h"
#include "game/galaxy/GalaxyGeneration.h"
#include "game/shell/JsonIo.h"
#include "support/LogCapture.h"
#include "support/ProgramRun.h"

using game::GalaxyData;
using game::StarSystemData;
using galaxy_test::addSystem;
using galaxy_test::link;
using testing_support::LogCapture;

namespace {

// The fixture holds one player and generates galaxies for it in memory, so most tests can look at
// systems, bodies and links without touching a file. reachable() and margin() work out links and
// distances on their own, apart from the generator's own bookkeeping.
class GalaxyGenerationTest : public galaxy_test::GalaxyTest {
protected:
    // A generated galaxy, not saved, for a fresh player.
    std::unique_ptr<GalaxyData> generate(int radius, int seed) {
        auto galaxy = std::make_unique<GalaxyData>();
        // This position stands for a fleet that has not been placed yet. chooseStartSystem picks a
        // home only for such a player, so without the reset a second galaxy for the same player
        // would have none.
        player->galaxyPosition = {-100000.0f, -100000.0f};
        // A generator of its own for each call, so the result does not depend on what was drawn
        // before.
        engine::RandomGenerator random(static_cast<uint32_t>(seed));
        game::generateGalaxy(*galaxy, radius, seed, *player, random);
        return galaxy;
    }

    // Every system reached from home over the links.
    static std::set<const StarSystemData*> reachable(const GalaxyData& galaxy) {
        std::set<const StarSystemData*> seen;
        std::deque<const StarSystemData*> open{galaxy.homeSystem()};
        while (!open.empty()) {
            const StarSystemData* system = open.front();
            open.pop_front();
            // A system already seen is skipped, which ends the walk in spite of cycles. Without a
            // home the set stays empty.
            if (system == nullptr || !seen.insert(system).second) {
                continue;
            }
            // Links are followed only in the direction they are stored, so a system that links out
            // but is linked by nobody is not reached.
            open.insert(open.end(), system->neighbours.begin(), system->neighbours.end());
        }
        return seen;
    }

    // Converts the extent of a system to the units of galaxy positions, so it can be subtracted
    // from a distance between systems.
    static float margin(const StarSystemData& system) { return game::mapUnitsPerBattleUnit * system.extent; }

    void SetUp() override {
        galaxy_test::GalaxyTest::SetUp();
        player = std::make_unique<game::PlayerProfile>("Ada", scheme());
    }
    void TearDown() override {
        player.reset();
        galaxy_test::GalaxyTest::TearDown();
    }

    std::unique_ptr<game::PlayerProfile> player;
};

// 64-bit FNV-1a of a file's bytes.
uint64_t fileHash(const std::string& path) {
    uint64_t hash = 1469598103934665603ull;
    for (const char c : profile_test::readFile(path)) {
        // The cast keeps bytes above 127 from being sign-extended where char is signed, which
        // would make the hash differ between platforms. The unsigned product simply wraps at 64
        // bits.
        hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    }
    return hash;
}

TEST_F(GalaxyGenerationTest, AttemptsFollowTheAreaOfTheDisc) {
    // The number grows with the square of the radius and is rounded to the nearest whole. From 240
    // at 15000, a radius of 20000 gives 240 x 16/9 = 426.7, so 427, and 500 gives 0.27, so 0.
    const std::pair<int, int> cases[] = {{15000, 240}, {20000, 427}, {25000, 667}, {1000, 1}, {500, 0}, {0, 0}};
    for (const auto& [radius, attempts] : cases) {
        EXPECT_EQ(game::galaxySystemAttempts(radius), attempts) << radius;
    }
}

TEST_F(GalaxyGenerationTest, SystemsLieInTheDiscWithTheirNearestNeighbourInTheGapBand) {
    for (const int radius : {2500, 15000}) {
        GalaxyData galaxy;
        galaxy.radius = static_cast<float>(radius);
        engine::RandomGenerator random(99);
        LogCapture log;
        game::placeStarSystems(galaxy, radius, random);
        int dropped = 0;
        for (const std::string& line : log.lines()) {
            // rfind with position 0 can match only at the start of the line, which makes this a
            // test for the prefix.
            dropped += line.rfind("NO PLACE FOUND FOR SYSTEM: ", 0) == 0 ? 1 : 0;
        }
        // A dropped attempt is not made up for.
        EXPECT_EQ(static_cast<int>(galaxy.systems.size()) + dropped, game::galaxySystemAttempts(radius)) << radius;
        for (std::size_t i = 0; i < galaxy.systems.size(); ++i) {
            const StarSystemData& system = *galaxy.systems[i];
            const float fromCentre = std::hypot(system.position.x, system.position.y);
            // The middle of the disc, up to 700 from the centre, stays empty; the 0.01 allows for
            // float rounding in both bounds.
            EXPECT_GE(fromCentre, 700.0f - 0.01f) << system.name;
            EXPECT_LE(fromCentre, static_cast<float>(radius) + 0.01f) << system.name;
            if (i == 0) {
                continue;
            }
            float nearest = 1e30f;
            // Only earlier systems are compared, because those were the ones present when this
            // system was placed. A later one may well have come nearer than its first neighbour.
            for (std::size_t j = 0; j < i; ++j) {
                const StarSystemData& other = *galaxy.systems[j];
                // The gap runs from edge to edge: the distance of the centres less both margins,
                // and never below 0 where they overlap.
                const float gap = std::max(
                    0.0f, other.position.distanceTo(system.position) - margin(other) - margin(system));
                nearest = std::min(nearest, gap);
            }
            // As the smallest gap is at least 1000, all earlier systems keep that distance; as it
            // is at most 1990, at least one of them is close.
            EXPECT_GE(nearest, 1000.0f) << system.name;
            EXPECT_LE(nearest, 1990.0f) << system.name;
        }
    }
}

TEST_F(GalaxyGenerationTest, APositionThatCannotBeFoundCostsTenThousandTriesAndIsNoPosition) {
    GalaxyData galaxy;
    StarSystemData* centre = addSystem(galaxy, 0.0f, 0.0f);
    // Without an extent this system adds no margin, so nothing but the distance from the centre
    // counts against a candidate.
    centre->extent = 0.0f;
    StarSystemData newcomer;
    newcomer.name = "XY_123";
    // Every candidate lies 700 to 900 from the only system: always too close.
    engine::RandomGenerator random(5);
    LogCapture log;
    // The origin serves as the answer for "no position". It cannot be mistaken for a real one,
    // since candidates start 700 from the centre.
    EXPECT_EQ(game::findSystemPosition(newcomer, {centre}, 900.0f, random), (engine::Point{0.0f, 0.0f}));
    EXPECT_TRUE(log.contains("NO POS FOUND!!!"));
    EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(), "CLOSE TO SEARCH LIMIT FOR SYSTEM: XY_123"), 999);
    // A discarded draw, the first candidate, and a new candidate for every try.
    engine::RandomGenerator expected(5);
    // A candidate costs two draws, so the search uses 1 + 2 + 20000 = 20003. Equal states
    // afterwards prove that number, and any further draw would change every galaxy made after a
    // failed search.
    for (int i = 0; i < 1 + 2 + 2 * 10000; ++i) {
        expected.next();
    }
    EXPECT_EQ(random.state(), expected.state());

    // With room beyond the gap the first fitting candidate is taken.
    const engine::Point found = game::findSystemPosition(newcomer, {centre}, 1500.0f, random);
    // Candidates now reach out to 1500, so some lie beyond the gap of 1000. The bound also rules
    // out the origin, which would mean the search had failed again.
    EXPECT_GE(std::hypot(found.x, found.y), 1000.0f);
}

TEST_F(GalaxyGenerationTest, EverySystemHasASunAPlanetAndMoonsAsItsSizeSays) {
    const std::unique_ptr<GalaxyData> galaxy = generate(15000, 4);
    const std::regex namePattern("[LXYKVPRF]{2}_[1-9]{3}");
    std::set<std::size_t> moonCounts;
    for (const StarSystemData* system : galaxy->systems) {
        SCOPED_TRACE(system->name);
        EXPECT_TRUE(std::regex_match(system->name, namePattern));
        EXPECT_GE(system->sunRadius, 24000.0f);
        EXPECT_LE(system->sunRadius, 80000.0f);
        const float s = system->sizeScaler;
        // The scaler maps the sun's radius to 0 to 1: 24000 gives 0, 52000 gives 0.5 and 80000
        // gives 1. The sizes and counts below follow from it.
        EXPECT_EQ(s, (system->sunRadius - 24000.0f) / 56000.0f);
        // The cast truncates, so the number runs from 2 for the smallest sun to 6 for the largest;
        // 0.5 gives 4.
        EXPECT_EQ(system->maxNumberOfQueens, static_cast<int32_t>(4.0f * s + 2.0f));
        EXPECT_EQ(system->mapSize, 360000);
        ASSERT_EQ(system->planets.size(), 1u);
        const game::PlanetData& planet = system->planets.front();
        EXPECT_EQ(planet.radius, 8000.0f * s + 12000.0f);
        const std::size_t moons = planet.moons.size();
        moonCounts.insert(moons);
        // Rounding splits the scaler into three ranges: below 0.25 one moon, from 0.25 two, and
        // from 0.75 three.
        EXPECT_EQ(moons, static_cast<std::size_t>(std::floor(2.0f * s + 0.5f)) + 1);
        EXPECT_EQ(system->metalCap, 250.0f * static_cast<float>(moons));
        for (std::size_t a = 0; a < moons; ++a) {
            const game::PlanetData& moon = planet.moons[a];
            EXPECT_GE(moon.radius, 2000.0f);
            // Planets have a radius of 12000 to 20000, so the upper bound for a moon lies between
            // 3000 and 5000.
            EXPECT_LE(moon.radius, planet.radius / 4.0f);
            EXPECT_EQ(moon.planetColour, planet.planetColour);
            for (std::size_t b = 0; b < a; ++b) {
                const game::PlanetData& other = planet.moons[b];
                // Measured between the surfaces, not the centres; the inner loop looks at each
                // pair of moons once.
                EXPECT_GE(moon.position.distanceTo(other.position) - moon.radius - other.radius, 17000.0f);
            }
        }
        EXPECT_EQ(system->protectionPoints.size(), 1u);
        EXPECT_GE(system->metalProductionRate, 100.0f);
        EXPECT_LE(system->metalProductionRate, 400.0f);
        EXPECT_TRUE(system->visitRewardPlutonium == 0 || system->visitRewardPlutonium == 1);
        EXPECT_TRUE(system->visited) << "kept systems were reached";
    }
    // All three counts have to turn up, otherwise the rule above would have been tested on only
    // part of its range.
    EXPECT_EQ(moonCounts, (std::set<std::size_t>{1, 2, 3}));
}

TEST_F(GalaxyGenerationTest, LinksAreShortAndEverySystemIsReachedFromHome) {
    for (const int seed : {4, 20}) {
        const std::unique_ptr<GalaxyData> galaxy = generate(15000, seed);
        ASSERT_GT(galaxy->systems.size(), 100u);
        for (const StarSystemData* system : galaxy->systems) {
            ASSERT_FALSE(system->neighbours.empty()) << system->name;
            for (const StarSystemData* neighbour : system->neighbours) {
                const float length = system->position.distanceTo(neighbour->position);
                // Exactly one link back marks a two-way link. A neighbour that listed this system
                // twice would count as one-way here.
                const bool back = std::count(neighbour->neighbours.begin(), neighbour->neighbours.end(), system) == 1;
                // Triangle links are two-way and at most 2000; a lone system's
                // fallback links are one-way and shorter than 2100.
                EXPECT_TRUE(back ? length <= 2000.0f : length < 2100.0f) << system->name << " " << length;
            }
        }
        EXPECT_EQ(reachable(*galaxy).size(), galaxy->systems.size()) << seed;
    }
}

TEST_F(GalaxyGenerationTest, TheGraphDropsWhatItCannotReachAndLinksLoneSystemsOneWay) {
    GalaxyData galaxy;
    galaxy.radius = 15000.0f;
    // These first three form a triangle with sides of 1500, about 1655 and 1700, all short enough
    // for two-way links.
    StarSystemData* centre = addSystem(galaxy, 100.0f, 0.0f);
    StarSystemData* ring = addSystem(galaxy, 1600.0f, 0.0f);
    StarSystemData* above = addSystem(galaxy, 900.0f, 1500.0f);
    // Alone at 2050 from `ring`: too far for a triangle link.
    StarSystemData* lone = addSystem(galaxy, 3650.0f, 0.0f);
    // Two systems linked to each other only.
    addSystem(galaxy, 9000.0f, 9000.0f);
    addSystem(galaxy, 10500.0f, 9000.0f);
    galaxy.buildNeighbourGraph();
    // At 2050 the distance is over the 2000 for triangle links but under the 2100 for the
    // fallback, so the system gets one link out and none back.
    EXPECT_EQ(lone->neighbours, (std::vector<StarSystemData*>{ring}));
    EXPECT_EQ(std::count(ring->neighbours.begin(), ring->neighbours.end(), lone), 0);
    LogCapture log;
    galaxy.removeUnreachableSystems();
    // Three of six remain: the lone system goes, and so does the pair, whose links lead only to
    // each other.
    EXPECT_TRUE(log.contains("VALID_SYSTEMS: 3  STAR_SYSTEMS: 6"));
    // The lone system links out but nothing links to it.
    EXPECT_EQ(galaxy.systems, (std::vector<StarSystemData*>{centre, ring, above}));
}

TEST_F(GalaxyGenerationTest, HomeIsNearTheCentreWithoutYieldsAndResourceSystemsKeepTheirDistance) {
    const std::unique_ptr<GalaxyData> galaxy = generate(25000, 11);
    const StarSystemData* home = galaxy->homeSystem();
    ASSERT_NE(home, nullptr);
    // Counts the flags over all systems, since homeSystem() returns a single one and would not
    // show a second.
    EXPECT_EQ(std::count_if(galaxy->systems.begin(), galaxy->systems.end(),
                            [](const StarSystemData* s) { return s->isStartSystem; }),
              1);
    EXPECT_LT(std::hypot(home->position.x, home->position.y), 4000.0f);
    // Home has yields of 0, while other systems without resources carry -1; the loop below relies
    // on that difference.
    EXPECT_EQ(home->maxMetalExtraction, 0.0f);
    EXPECT_EQ(home->maxFuelExtraction, 0.0f);
    EXPECT_EQ(home->visitState, 1);
    // The fleet is placed 330 to the side of home, not on top of it.
    EXPECT_EQ(player->galaxyPosition, (engine::Point{home->position.x + 330.0f, home->position.y}));

    int metal = 0;
    int fuel = 0;
    for (const StarSystemData* system : galaxy->systems) {
        if (system == home || (!system->isMetalSystem() && !system->isFuelSystem())) {
            EXPECT_TRUE(system == home || (system->maxMetalExtraction == -1.0f && system->maxFuelExtraction == -1.0f));
            continue;
        }
        SCOPED_TRACE(system->name);
        // A resource system has metal or fuel, never both, so the sum of the two counts below is
        // the number of such systems.
        EXPECT_NE(system->isMetalSystem(), system->isFuelSystem());
        metal += system->isMetalSystem() ? 1 : 0;
        fuel += system->isFuelSystem() ? 1 : 0;
        EXPECT_GE(system->position.distanceTo(home->position), 3500.0f);
        // Resource systems keep out of the outer tenth of the disc: 0.9 x 25000 = 22500.
        EXPECT_LE(std::hypot(system->position.x, system->position.y), 0.9f * 25000.0f);
        const float s = system->sizeScaler;
        if (system->isMetalSystem()) {
            // Bigger suns yield more: 150 at scaler 0, 275 at 0.5 and 400 at 1. Fuel runs from 1
            // to 3 in the same way.
            EXPECT_FLOAT_EQ(system->maxMetalExtraction, 150.0f + 250.0f * s);
            for (const StarSystemData* neighbour : system->neighbours) {
                EXPECT_FALSE(neighbour->isMetalSystem()) << "metal systems never neighbour each other";
            }
        } else {
            EXPECT_FLOAT_EQ(system->maxFuelExtraction, 1.0f + 2.0f * s);
        }
    }
    // 20.7 is a count of systems, truncated.
    EXPECT_EQ(metal + fuel, 20);
    EXPECT_GT(metal, 0);
    EXPECT_GT(fuel, 0);
}

TEST_F(GalaxyGenerationTest, WithoutASystemNearTheCentreTheNearestIsHome) {
    GalaxyData galaxy;
    addSystem(galaxy, 5000.0f, 0.0f);
    // Added between the other two and closer than the last by only half a unit, so neither the
    // order of adding nor a coarse comparison would pick it by luck.
    StarSystemData* nearest = addSystem(galaxy, 0.0f, -4000.0f);
    addSystem(galaxy, 0.0f, 4000.5f);
    engine::RandomGenerator random(3);
    galaxy.chooseStartSystem(*player, random);
    EXPECT_EQ(galaxy.homeSystem(), nearest);
    EXPECT_EQ(player->galaxyPosition, (engine::Point{330.0f, -4000.0f}));

    // A fleet that has a position keeps it, and nothing is drawn.
    GalaxyData again;
    addSystem(again, 10.0f, 0.0f);
    // Taken before the call, so that an equal state afterwards proves that no number was drawn.
    const uint32_t state = random.state();
    again.chooseStartSystem(*player, random);
    EXPECT_EQ(again.homeSystem(), nullptr);
    EXPECT_EQ(random.state(), state);
}

TEST_F(GalaxyGenerationTest, TheTurnCapIsSetOnlyBeforeTheFirstTurn) {
    player->turnCap = 33;
    player->turnCount = 5;
    // The result is thrown away, as only the player's turn values matter; the small radius means
    // few systems to place.
    generate(3000, 1);
    EXPECT_EQ(player->turnCap, 33);
    player->turnCount = 0;
    generate(3000, 1);
    EXPECT_EQ(player->turnCap, 70);
}

TEST_F(GalaxyGenerationTest, OneSeedGivesOneGalaxy) {
    const auto text = [this](int seed) {
        // Ids come from a counter shared by all systems in the process. Without the reset the
        // second galaxy would get higher ids and the texts would differ although the seed is the
        // same.
        game::StarSystemData::setSystemCounter(1);
        return game::writeJsonString(generate(15000, seed)->document());
    };
    const std::string first = text(8);
    EXPECT_EQ(text(8), first);
    // Guards against a generator that ignores its seed, which would pass the check above.
    EXPECT_NE(text(9), first);
}

// Run in a child process by TwoProcessesWriteTheSameFiles: generates the
// galaxy of the seed and copies the files into the folder named by the
// environment. Skipped otherwise.
TEST_F(GalaxyGenerationTest, ChildProcessWritesTheGalaxyOfASeed) {
    // The variable is the only sign that the parent started this run; an ordinary run of all tests
    // does not set it and skips.
    const char* out = std::getenv("TESSARY_GALAXY_CHILD_OUT");
    if (out == nullptr) {
        GTEST_SKIP() << "run by TwoProcessesWriteTheSameFiles";
    }
    ASSERT_TRUE(game::createGalaxy(15000, 20, *player));
    std::filesystem::copy_file(galaxyFile(), std::string(out) + "/GALAXY.glx");
    std::filesystem::copy_file(playerFile("Ada"), std::string(out) + "/Ada.plr");
}

TEST_F(GalaxyGenerationTest, TwoProcessesWriteTheSameFiles) {
    // The link leads to the running test program on Linux, so the child is the very same build.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    for (const char* child : {"first", "second"}) {
        std::filesystem::create_directories(folder.file(child));
        // The variable is set for this one command only, the quotes keep spaces in the paths
        // together, and the filter limits the child to the one test that writes the files.
        const testing_support::ProgramRun run = testing_support::runProgram(
            "TESSARY_GALAXY_CHILD_OUT='" + folder.file(child) + "' '" + self +
            "' --gtest_filter=GalaxyGenerationTest.ChildProcessWritesTheGalaxyOfASeed",
            folder.file(child));
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
    // A third copy is made in this process, which unlike the children may have run other tests
    // before. State left behind by those must not show in the files.
    ASSERT_TRUE(game::createGalaxy(15000, 20, *player));
    for (const char* file : {"GALAXY.glx", "Ada.plr"}) {
        const std::string first = folder.read(std::string("first/") + file);
        // A skipped child also ends with exit code 0; this bound keeps empty or cut-off files from
        // passing as equal.
        ASSERT_GT(first.size(), 1000u) << file;
        EXPECT_EQ(folder.read(std::string("second/") + file), first) << file;
        EXPECT_EQ(profile_test::readFile(playerFolder("Ada") + "/" + file), first) << file << " in this process";
    }
}

TEST_F(GalaxyGenerationTest, GoldenGalaxies) {
    // Change these only for a deliberate change of the generator or the file.
    const std::pair<int, uint64_t> golden[] = {
        {1, 0xdb84bbcd19b251d0ull},
        {20, 0xf7610ff2eedcb887ull},
        {4242, 0x75a8f66fb7fad477ull},
    };
    for (const auto& [seed, hash] : golden) {
        // Removes the file of the seed before, so a run that wrote nothing could not be hashed
        // with old contents.
        std::filesystem::remove(galaxyFile());
        game::StarSystemData::setSystemCounter(1);
        // The galaxy before has placed the fleet; with that position kept, this one would get no
        // home and another hash.
        player->galaxyPosition = {-100000.0f, -100000.0f};
        ASSERT_TRUE(game::createGalaxy(15000, seed, *player));
        // On a mismatch the message shows the new hash in hex, in the form the table above uses.
        EXPECT_EQ(fileHash(galaxyFile()), hash) << "seed " << seed << std::hex << " hash 0x" << fileHash(galaxyFile());
    }
}

}  // namespace
