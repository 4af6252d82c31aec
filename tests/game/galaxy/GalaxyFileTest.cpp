// GALAXY.glx: what a saved galaxy brings back, the file's layout, hand-written
// and hostile files, and the refusal to write over a damaged file that could
// not be kept.

#include <cmath>
#include <deque>
#include <set>
#include <sstream>

#include "GalaxyTestSupport.h"
#include "game/galaxy/GalaxyGeneration.h"
#include "game/galaxy/GalaxyQueen.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using game::GalaxyData;
using game::PlanetData;
using game::StarSystemData;
using galaxy_test::addSystem;
using testing_support::LogCapture;

namespace {

// The fixture gives each test a fresh player "Ada" who already counts as having a galaxy. A test
// puts a file on disk with saveAll or loadText, reads it back through loaded(), and compares
// either the records or the raw text. The base fixture supplies the folder, the scheme and the
// file paths.
class GalaxyFileTest : public galaxy_test::GalaxyTest {
protected:
    void SetUp() override {
        // The base goes first because the profile is built from the scheme it provides; TearDown
        // undoes the two in the opposite order.
        galaxy_test::GalaxyTest::SetUp();
        player = std::make_unique<game::PlayerProfile>("Ada", scheme());
        // load() returns false for a player without this flag, so every test that reads a file
        // depends on it.
        player->galaxyCreated = true;
    }
    void TearDown() override {
        player.reset();
        galaxy_test::GalaxyTest::TearDown();
    }

    // Writes a galaxy file by hand and loads it.
    std::unique_ptr<GalaxyData> loadText(const std::string& text) {
        // The path has to name the file that galaxyFile() returns for this player, since loaded()
        // and the checks for kept copies work on that one.
        folder.write("PLAYERS/Ada/GALAXY.glx", text);
        return loaded(*player);
    }

    // Reads the bytes from disk at each call, so a text taken before a save and one taken after it
    // can be compared.
    std::string galaxyText() const { return profile_test::readFile(galaxyFile()); }

    std::unique_ptr<game::PlayerProfile> player;
};

// A galaxy with a bit of everything the file holds.
void fillExample(GalaxyData& galaxy, std::vector<StarSystemData*>& systems) {
    galaxy.name = "example";
    galaxy.radius = 15000.0f;
    galaxy.pointsDetermined = true;
    galaxy.rims = {1.5f, -2.25f};
    galaxy.endPoints = {{100.5f, -7.0f, 9.0f}, {3.0f, 4.0f, 0.0f}};
    // The last argument sets how far out the first planet lies, and the extent expected after
    // loading follows from it: 1.5 x 150000 = 225000.
    StarSystemData* a = galaxy_test::addSystem(galaxy, 1234.5f, -987.25f, 150000.0f);
    StarSystemData* b = galaxy_test::addSystem(galaxy, 2500.0f, -300.0f, 120000.0f);
    StarSystemData* c = galaxy_test::addSystem(galaxy, 800.0f, 900.0f);
    // A link is entered on both sides, which is why b is later expected to list a although only
    // this call joins them.
    galaxy_test::link(a, b);
    galaxy_test::link(a, c);
    a->name = "LX_123";
    a->sunColour = {255, 153, 77};
    a->sunRadius = 30000.5f;
    a->sizeScaler = 0.125f;
    a->mapSize = 50000;  // recomputed on loading
    a->isMissionTarget = 2;  // restored from the player file, not from here
    // The only priority set in this example, so a is the one system expected among the points of
    // interest.
    a->poiPriority = 3;
    a->hiveQueenTypes = {5, 7};
    a->protectionPoints = {{1.0f, 2.0f}, {-3.5f, 4.0f}};
    a->conquerState = 2;
    a->fortificationType = game::FortificationDefence;
    a->attackState = 12.5f;
    a->maxMetalExtraction = 275.0f;
    a->visited = true;
    a->isStartSystem = true;
    a->hiveStrength = 0.75f;
    PlanetData& planet = a->planets.front();
    planet.planetColour = {1, 2, 3};
    planet.outlineColour = {4, 5, 6};
    planet.rotationSpeed = 1.5f;
    planet.missionObjective = 4;
    planet.asteroidPositions = {{10.0f, 20.0f}, {30.0f, 40.0f}};
    planet.asteroidTypes = {1, 2};
    planet.moons.resize(2);
    planet.moons[1].radius = 2500.0f;
    // This lies farther out than the planet's 150000, so an extent that counted moons would come
    // out above the expected 225000.
    planet.moons[1].position = {170000.0f, 5.0f};
    b->extractionState = 3.0f;
    // The farther planet is added second, so taking only the first planet's distance, 120000,
    // would give the wrong map size for b.
    b->planets.push_back(PlanetData{});
    b->planets.back().position = {0.0f, 200000.0f};
    systems = {a, b, c};
}

TEST_F(GalaxyFileTest, ALoadedGalaxyHasWhatWasSavedAndItsSizeRecomputed) {
    {
        // The saved galaxy lives only in this block. Everything checked below it therefore comes
        // from the file and not from records still in memory.
        GalaxyData galaxy;
        std::vector<StarSystemData*> made;
        fillExample(galaxy, made);
        ASSERT_TRUE(galaxy.saveAll(*player));
        // fillExample never sets this count; after the save it covers a alone, the system with
        // priority 3.
        EXPECT_EQ(galaxy.pointOfInterestCount, 1);
    }
    const std::unique_ptr<GalaxyData> galaxy = loaded(*player);
    // Loading ties both ends together: the player points at the galaxy and the galaxy at the
    // player. The player's pointer is a plain one, and the unique_ptr here keeps the object alive.
    EXPECT_EQ(player->galaxy, galaxy.get());
    EXPECT_EQ(galaxy->owningPlayer, player.get());
    EXPECT_EQ(galaxy->name, "example");
    EXPECT_EQ(galaxy->radius, 15000.0f);
    EXPECT_TRUE(galaxy->pointsDetermined);
    EXPECT_EQ(galaxy->rims, (std::vector<float>{1.5f, -2.25f}));
    EXPECT_EQ(galaxy->seed, 0) << "no file the game writes has a seed";
    ASSERT_EQ(galaxy->endPoints.size(), 2u);
    EXPECT_EQ(galaxy->endPoints[0].x, 100.5f);
    EXPECT_EQ(galaxy->endPoints[0].value, 0.0f) << "the file does not carry it";
    ASSERT_EQ(galaxy->systems.size(), 3u);
    StarSystemData* a = galaxy->systems[0];
    StarSystemData* b = galaxy->systems[1];
    StarSystemData* c = galaxy->systems[2];
    EXPECT_EQ(a->systemId, 1);
    EXPECT_EQ(b->systemId, 2);
    EXPECT_EQ(galaxy->systemById(3), c);
    // The list holds pointers to the loaded systems themselves, so it has to be built anew from
    // the priorities.
    EXPECT_EQ(galaxy->pointsOfInterest, (std::vector<StarSystemData*>{a}));
    EXPECT_EQ(a->owningGalaxy, galaxy.get());
    EXPECT_EQ(a->name, "LX_123");
    EXPECT_EQ(a->position, (engine::Point{1234.5f, -987.25f}));
    EXPECT_EQ(a->sunColour, (game::BodyColour{255, 153, 77}));
    EXPECT_EQ(a->sunRadius, 30000.5f);
    EXPECT_EQ(a->hiveQueenTypes, (std::vector<int32_t>{5, 7}));
    EXPECT_EQ(a->protectionPoints, (std::vector<engine::Point>{{1.0f, 2.0f}, {-3.5f, 4.0f}}));
    EXPECT_EQ(a->fortificationType, game::FortificationDefence);
    EXPECT_EQ(a->attackState, 12.5f);
    EXPECT_EQ(a->maxMetalExtraction, 275.0f);
    EXPECT_TRUE(a->isStartSystem && a->visited);
    EXPECT_EQ(a->hiveStrength, 0.75f);
    EXPECT_EQ(a->isMissionTarget, -1);
    // The order of links survives as well: b was linked before c.
    EXPECT_EQ(a->neighbours, (std::vector<StarSystemData*>{b, c}));
    EXPECT_EQ(b->neighbours, (std::vector<StarSystemData*>{a}));
    // Planets only: 1.5 x 150000, and 1.5 x that truncated.
    EXPECT_EQ(a->extent, 225000.0f);
    EXPECT_EQ(a->mapSize, 337500);
    // The second planet at 200000 decides: 1.5 x 200000 = 300000 for the extent, and 1.5 x 300000
    // = 450000 for the map.
    EXPECT_EQ(b->mapSize, 450000) << "the farther of two planets";
    EXPECT_EQ(b->extractionState, 3.0f);
    const PlanetData& planet = a->planets.front();
    EXPECT_EQ(planet.planetColour, (game::BodyColour{1, 2, 3}));
    // fillExample leaves the glow colour alone, so this is the value the planet had from the
    // start, carried through the file.
    EXPECT_EQ(planet.glowColour, (game::BodyColour{51, 204, 255}));
    EXPECT_EQ(planet.outlineColour, (game::BodyColour{4, 5, 6}));
    EXPECT_EQ(planet.rotationSpeed, 1.5f);
    EXPECT_EQ(planet.missionObjective, 4);
    EXPECT_EQ(planet.asteroidPositions, (std::vector<engine::Point>{{10.0f, 20.0f}, {30.0f, 40.0f}}));
    EXPECT_EQ(planet.asteroidTypes, (std::vector<int32_t>{1, 2}));
    ASSERT_EQ(planet.moons.size(), 2u);
    EXPECT_EQ(planet.moons[1].radius, 2500.0f);
    EXPECT_EQ(planet.moons[1].position, (engine::Point{170000.0f, 5.0f}));
}

// The first file is not compared, because loading replaces values such as a's map size of 50000.
// Both texts compared here were written from loaded galaxies, so any difference between them would
// be a value that drifts with each load and save.
TEST_F(GalaxyFileTest, SavingWhatWasLoadedChangesNoByte) {
    {
        GalaxyData galaxy;
        std::vector<StarSystemData*> made;
        fillExample(galaxy, made);
        ASSERT_TRUE(galaxy.saveAll(*player));
    }
    // The loaded galaxy is a temporary that ends with this statement, so the next round has to
    // read the file again.
    ASSERT_TRUE(loaded(*player)->saveAll(*player));
    const std::string once = galaxyText();
    ASSERT_TRUE(loaded(*player)->saveAll(*player));
    EXPECT_EQ(galaxyText(), once);
}

TEST_F(GalaxyFileTest, AGeneratedGalaxyComesBackWithOnlyItsMapSizesChangedAndEverySystemReachable) {
    // Cleared first, so that the check after createGalaxy shows that the call itself sets the
    // flag.
    player->galaxyCreated = false;
    ASSERT_TRUE(game::createGalaxy(15000, 31, *player));
    EXPECT_TRUE(player->galaxyCreated);
    const std::string generated = galaxyText();
    const std::unique_ptr<GalaxyData> galaxy = loaded(*player);
    // Guards the comparisons below against passing on an empty or tiny galaxy.
    ASSERT_GT(galaxy->systems.size(), 100u);
    ASSERT_TRUE(galaxy->saveAll(*player));
    const std::string resaved = galaxyText();

    std::istringstream before(generated);
    std::istringstream after(resaved);
    std::string lineBefore;
    std::string lineAfter;
    int changed = 0;
    while (std::getline(before, lineBefore)) {
        ASSERT_TRUE(std::getline(after, lineAfter));
        // Lines are compared pair by pair, which works only while both files have the same lines
        // in the same order. A line added or lost would shift the rest, and the map_size checks
        // would fail.
        if (lineBefore != lineAfter) {
            ++changed;
            // The generator gives every system the same map size, 360000; loading puts one worked
            // out from the planets in its place.
            EXPECT_NE(lineBefore.find("\"map_size\" : 360000"), std::string::npos) << lineBefore;
            EXPECT_NE(lineAfter.find("\"map_size\""), std::string::npos) << lineAfter;
        }
    }
    // The first text is used up here, so a line left in the second would mean the resaved file
    // grew.
    EXPECT_FALSE(std::getline(after, lineAfter));
    // One changed line for each system: all map sizes were recomputed and nothing else moved.
    EXPECT_EQ(changed, static_cast<int>(galaxy->systems.size()));

    // Every link the generator made comes back, so every system is reached.
    std::set<const StarSystemData*> seen;
    std::deque<const StarSystemData*> open{galaxy->homeSystem()};
    while (!open.empty()) {
        const StarSystemData* system = open.front();
        open.pop_front();
        // insert().second is false for a system already seen, which ends the walk in a graph full
        // of cycles. The null test covers a galaxy without a home; seen then stays empty and the
        // size check fails.
        if (system != nullptr && seen.insert(system).second) {
            open.insert(open.end(), system->neighbours.begin(), system->neighbours.end());
        }
    }
    EXPECT_EQ(seen.size(), galaxy->systems.size());
}

TEST_F(GalaxyFileTest, TheFileListsMembersByNameAndLeavesEmptyListsOut) {
    GalaxyData galaxy;
    for (int i = 0; i < 12; ++i) {
        // The priorities run 0, 1, 2 in turn. Four of the twelve systems (0, 3, 6 and 9) get 0 and
        // are not counted, which leaves the 8 points of interest expected in the text.
        addSystem(galaxy, 2000.0f * static_cast<float>(i), 0.0f)->poiPriority = i % 3;
    }
    ASSERT_TRUE(galaxy.saveAll(*player));
    const std::string text = galaxyText();
    // Members are sorted as strings, so "10" comes before "2" because '1' sorts before '2'.
    // Capitals sort before small letters, which puts GAME_VERSION ahead of the systems.
    EXPECT_LT(text.find("\"star_system_10\""), text.find("\"star_system_2\""));
    EXPECT_LT(text.find("\"GAME_VERSION\""), text.find("\"star_system_0\""));
    for (const char* absent : {"\"neighbour_systems\"", "\"hive_queen_types\"", "\"protection_points\"",
                               "\"asteroid_pos\"", "\"seed\"", "\"game_end_point_0\""}) {
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
    }
    EXPECT_NE(text.find("\"num_of_pois\" : 8,"), std::string::npos);
    // Unlike the lists above, an empty rims list is still written, as [].
    EXPECT_NE(text.find("\"rims\" : [],"), std::string::npos);

    // Loading follows the index, not the text.
    const std::unique_ptr<GalaxyData> back = loaded(*player);
    ASSERT_EQ(back->systems.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        // In text order star_system_10 stands third, so a loader that followed the text would put
        // id 11 at index 2 instead of id 3.
        EXPECT_EQ(back->systems[static_cast<std::size_t>(i)]->systemId, i + 1);
        EXPECT_TRUE(back->systems[static_cast<std::size_t>(i)]->neighbours.empty());
    }
}

TEST_F(GalaxyFileTest, HandWrittenFilesReadAsTheGameReadsThem) {
    // Each odd value has a check below: colours out of range, a real where a whole number belongs,
    // an odd number of coordinates, a planet that is counted but not given, and links that are too
    // long, repeated, unknown or to the system itself.
    const std::unique_ptr<GalaxyData> galaxy = loadText(R"({"galaxy": {
        "num_of_systems": 5, "seed": 77, "GAME_VERSION": 3,
        "star_system_0": {"system_id": 10, "sun_color_r": 300, "sun_color_g": -1, "sun_color_b": 2.9,
                          "pos_in_galaxy_x": 0, "neighbour_systems": [11, 12, 13, 99, 10, 11],
                          "protection_points": [1, 2, 3], "num_of_planets": 1, "is_mission_target": 4,
                          "map_size": 5, "sys_visited": 2},
        "star_system_1": {"system_id": 11, "pos_in_galaxy_x": 2100},
        "star_system_2": {"system_id": 12, "pos_in_galaxy_x": -2100.5},
        "star_system_3": {"system_id": 13, "pos_in_galaxy_y": 1999.5},
        "star_system_4": {"system_id": 13, "pos_in_galaxy_y": 7}
    }})");
    ASSERT_EQ(galaxy->systems.size(), 5u);
    StarSystemData* first = galaxy->systems[0];
    EXPECT_EQ(galaxy->seed, 77);
    // 300 is 256 + 44, so 44 remains; -1 has all its low bits set and gives 255; 2.9 loses its
    // fraction.
    EXPECT_EQ(first->sunColour, (game::BodyColour{44, 255, 2})) << "the low 8 bits; reals truncated";
    EXPECT_EQ(first->protectionPoints, (std::vector<engine::Point>{{1.0f, 2.0f}, {3.0f, 0.0f}}));
    // The file says 4, but the value is not taken from here.
    EXPECT_EQ(first->isMissionTarget, -1);
    EXPECT_TRUE(first->visited);
    // The absent planet object reads as a body of zeros: no extent.
    ASSERT_EQ(first->planets.size(), 1u);
    EXPECT_EQ(first->planets[0].radius, 0.0f);
    // The map_size of 5 in the file is ignored as well; an extent of 0 gives a map of 0.
    EXPECT_EQ(first->mapSize, 0);
    // Links up to 2100 stay; 99 names no system and is not entered; the later
    // system of id 13 took the id, the earlier one an id past every id the
    // file names. Both make the file a damaged one.
    ASSERT_EQ(first->neighbours.size(), 2u);
    EXPECT_EQ(first->neighbours[0], galaxy->systems[1]);
    EXPECT_EQ(first->neighbours[1], galaxy->systems[4]);
    // One entry for each system, under the ids 10, 11, 12, 13 and 100.
    EXPECT_EQ(galaxy->idMap.size(), 5u);
    EXPECT_EQ(galaxy->idMap.count(99), 0u);
    // The highest id named anywhere in the file is 99, though only as a link, so the first free
    // one is 100.
    EXPECT_EQ(galaxy->systems[3]->systemId, 100) << "the earlier system of id 13 takes a free id";
    EXPECT_EQ(galaxy->systemById(100), galaxy->systems[3]);
    // Missing keys read as 0, not as the record's defaults.
    StarSystemData* bare = galaxy->systems[1];
    EXPECT_EQ(bare->poiPriority, 0);
    EXPECT_EQ(bare->maxMetalExtraction, 0.0f);
    EXPECT_EQ(bare->fortificationType, 0);
    EXPECT_TRUE(bare->planets.empty());
    EXPECT_TRUE(std::filesystem::exists(galaxyFile() + ".corrupt")) << "an id twice, a link to no system";
}

TEST_F(GalaxyFileTest, AsteroidListsAreReadInPairsAndOnlyADamagedOneIsLogged) {
    // The capture has to exist before the file is loaded, since the lines of interest are logged
    // during loading.
    LogCapture log;
    const std::unique_ptr<GalaxyData> galaxy = loadText(R"({"galaxy": {
        "num_of_systems": 2,
        "star_system_0": {"system_id": 1, "num_of_planets": 2,
                          "planet_0": {"asteroid_pos": [1, 2, 3, 4], "asteroid_type": [5, 6]},
                          "planet_1": {"asteroid_pos": [7, 8, 9]}},
        "star_system_1": {"system_id": 2, "pos_in_galaxy_x": 2000, "num_of_planets": 1,
                          "planet_0": {"asteroid_pos": [10, 11]}}
    }})");
    ASSERT_EQ(galaxy->systems.size(), 2u);
    const std::vector<PlanetData>& planets = galaxy->systems[0]->planets;
    ASSERT_EQ(planets.size(), 2u);
    EXPECT_EQ(planets[0].asteroidPositions, (std::vector<engine::Point>{{1.0f, 2.0f}, {3.0f, 4.0f}}));
    EXPECT_EQ(planets[0].asteroidTypes, (std::vector<int32_t>{5, 6}));
    // Three values make one full pair and a half; the missing y reads as 0, so the 9 is not lost.
    EXPECT_EQ(planets[1].asteroidPositions, (std::vector<engine::Point>{{7.0f, 8.0f}, {9.0f, 0.0f}}));
    EXPECT_EQ(galaxy->systems[1]->planets.front().asteroidPositions, (std::vector<engine::Point>{{10.0f, 11.0f}}));
    // No line per planet; one for the odd list.
    EXPECT_EQ(log.count("asteroid_count"), 0);
    // The three lists hold 4, 3 and 2 values, and only the one of 3 is odd.
    EXPECT_EQ(log.count("ASTEROID POSITIONS"), 1);
    EXPECT_TRUE(log.contains("ASTEROID POSITIONS OF PLANET 1: 3 VALUES, THE LAST PAIRED WITH 0"));
}

TEST_F(GalaxyFileTest, DamagedAndHostileFilesAreKeptAsideAndLeaveTheGalaxyEmpty) {
    struct Case {
        const char* text;
        // Whether the galaxy was tied to its player, which is how the loop tells a loaded file
        // from a refused one.
        bool loads;
        std::size_t systems;
        // Whether a copy of the file is expected beside it as GALAXY.glx.corrupt.
        bool kept;
    };
    // There are three outcomes. Text that does not parse, a wrong outer shape, or a negative or
    // far too large count of systems, planets, moons or end points refuses the whole file. Smaller
    // faults, such as a wrong type inside a system or a bad num_of_pois, still load but keep a
    // copy. The last row is the control: two systems with distinct ids, and no copy.
    const Case cases[] = {
        {"{\"galaxy\": {\"num_of_systems\": 2, ", false, 0, true},
        {"[]", false, 0, true},
        {"{\"galaxy\": 3}", false, 0, true},
        {"{\"galaxy\": {\"num_of_systems\": 10001}}", false, 0, true},
        {"{\"galaxy\": {\"num_of_end_points\": 2000000000}}", false, 0, true},
        {"{\"galaxy\": {\"num_of_systems\": 2, \"star_system_1\": {\"num_of_planets\": 65}}}", false, 0, true},
        {"{\"galaxy\": {\"num_of_systems\": 1, \"star_system_0\": {\"num_of_planets\": 1, "
         "\"planet_0\": {\"planet_moon_count\": 1000000}}}}",
         false, 0, true},
        {"{\"galaxy\": {\"num_of_systems\": 1, \"star_system_0\": {\"system_name\": 5, \"sun_radius\": 1e300}}}", true,
         1, true},
        {"{\"galaxy\": {\"num_of_systems\": 1, \"star_system_0\": [1]}}", true, 1, true},
        {"{\"galaxy\": {\"num_of_systems\": 1, \"star_system_0\": {\"neighbour_systems\": [\"x\"]}}}", true, 1, true},
        {"{\"galaxy\": {\"num_of_systems\": -5}}", false, 0, true},
        {"{\"galaxy\": {\"num_of_end_points\": -1}}", false, 0, true},
        {"{\"galaxy\": {\"num_of_systems\": 1, \"star_system_0\": {\"num_of_planets\": -1}}}", false, 0, true},
        {"{\"galaxy\": {\"num_of_systems\": 1, \"star_system_0\": {\"num_of_planets\": 1, "
         "\"planet_0\": {\"planet_moon_count\": -3}}}}",
         false, 0, true},
        {"{\"galaxy\": {\"num_of_systems\": 1, \"num_of_pois\": -2}}", true, 1, true},
        {"{\"galaxy\": {\"num_of_systems\": 2, \"star_system_1\": {\"pos_in_galaxy_x\": 9}}}", true, 2, true},
        {"{\"galaxy\": {\"num_of_systems\": 1, \"star_system_0\": {\"system_id\": 4, "
         "\"neighbour_systems\": [5]}}}",
         true, 1, true},
        {"{\"galaxy\": {\"num_of_systems\": 2, \"star_system_0\": {\"system_id\": 1}, "
         "\"star_system_1\": {\"system_id\": 2}}}",
         true, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A copy left by the case before would make the check for this case pass or fail for the
        // wrong reason.
        std::filesystem::remove(galaxyFile() + ".corrupt");
        LogCapture log;
        const std::unique_ptr<GalaxyData> galaxy = loadText(c.text);
        EXPECT_EQ(galaxy->systems.size(), c.systems);
        EXPECT_EQ(galaxy->owningPlayer != nullptr, c.loads);
        EXPECT_EQ(std::filesystem::exists(galaxyFile() + ".corrupt"), c.kept);
        // Saving stays allowed even after a refusal, because the damaged text has already been put
        // aside.
        EXPECT_TRUE(galaxy->canSave());
        if (!c.loads) {
            EXPECT_TRUE(log.contains("ERROR IN LOADING GALAXY FILE!") || log.contains("GALAXY FILE REFUSED"));
            // A refusal leaves nothing half read, not even when the bad count sits in a later
            // system, as with the 65 planets of star_system_1.
            EXPECT_TRUE(galaxy->idMap.empty() && galaxy->endPoints.empty());
        }
    }
    // Nothing at all to keep.
    std::filesystem::remove(galaxyFile());
    std::filesystem::remove(galaxyFile() + ".corrupt");
    // A missing file gives an empty galaxy too, but it is no damage and no copy appears.
    EXPECT_TRUE(loaded(*player)->systems.empty());
    EXPECT_FALSE(std::filesystem::exists(galaxyFile() + ".corrupt"));
}

TEST_F(GalaxyFileTest, ADamagedFileIsKeptAsItWasBeforeTheNextSaveWritesOverIt) {
    // Every system given one id, each linked to its neighbour: the links
    // cannot be told apart, and the save writes the galaxy without them.
    std::ostringstream repeated;
    repeated << "{\"galaxy\": {\"num_of_systems\": 3";
    for (int i = 0; i < 3; ++i) {
        // The systems stand at x = 0, 1000 and 2000, so every distance is below the 2100 that a
        // link may span. Whatever happens to a link here is decided by the ids alone.
        repeated << ", \"star_system_" << i << "\": {\"system_id\": 7, \"system_name\": \"S" << i
                 << "\", \"pos_in_galaxy_x\": " << 1000 * i << ", \"neighbour_systems\": [7, 8]}";
    }
    repeated << "}}";
    const std::string texts[] = {repeated.str(), "{\"galaxy\": {\"num_of_systems\": -5, \"name\": \"gone\"}}"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        std::filesystem::remove(galaxyFile() + ".corrupt");
        LogCapture log;
        const std::unique_ptr<GalaxyData> galaxy = loadText(text);
        // The first text loads with a line about the repeated id, the second is refused for its
        // negative count; each must leave its own message.
        EXPECT_TRUE(log.contains("SYSTEM ID 7 GIVEN TO S0 AND S1") || log.contains("GALAXY FILE REFUSED"));
        // Only the text with repeated ids gets in here, as the refused one leaves no systems.
        if (!galaxy->systems.empty()) {
            // The later system keeps the id and the links; the others take
            // ids past 8, which the file names as a link.
            EXPECT_EQ(galaxy->systems[0]->systemId, 9);
            EXPECT_EQ(galaxy->systems[1]->systemId, 10);
            EXPECT_EQ(galaxy->systems[2]->systemId, 7);
            // The link to 7 now means the last system, the one that kept the id; the link to 8
            // names nobody and is gone.
            EXPECT_EQ(galaxy->systems[0]->neighbours, std::vector<StarSystemData*>{galaxy->systems[2]});
            EXPECT_EQ(galaxy->systems[1]->neighbours, std::vector<StarSystemData*>{galaxy->systems[2]});
        }
        ASSERT_TRUE(galaxy->canSave());
        ASSERT_TRUE(galaxy->saveAll(*player));
        // Shows that the save really replaced the text, so the copy compared next is the only
        // place where the old bytes remain.
        EXPECT_NE(galaxyText(), text);
        EXPECT_EQ(profile_test::readFile(galaxyFile() + ".corrupt"), text);
        // Loading what was saved finds nothing more to keep.
        std::filesystem::remove(galaxyFile() + ".corrupt");
        // Only the effect on disk matters, so the galaxy is dropped at once. The ids written by
        // the save are distinct, and the second load has no reason to make a copy.
        loaded(*player);
        EXPECT_FALSE(std::filesystem::exists(galaxyFile() + ".corrupt"));
    }
}

TEST_F(GalaxyFileTest, APlayerWithoutAGalaxyLoadsNothing) {
    folder.write("PLAYERS/Ada/GALAXY.glx", "{\"galaxy\": {\"num_of_systems\": 2}}");
    player->galaxyCreated = false;
    // Stands in as the player's current galaxy, to show that a load that does nothing also leaves
    // this pointer alone.
    GalaxyData other;
    player->galaxy = &other;
    GalaxyData galaxy;
    EXPECT_FALSE(galaxy.load(*player));
    EXPECT_TRUE(galaxy.systems.empty());
    EXPECT_EQ(player->galaxy, &other);
    // `other` ends with this test body while the player lives on until TearDown, so the pointer
    // has to be cleared before that.
    player->galaxy = nullptr;
}

TEST_F(GalaxyFileTest, ADamagedFileThatCannotBeKeptIsNeverWrittenOver) {
    const std::string damaged = "{\"galaxy\": [ not json";
    folder.write("PLAYERS/Ada/GALAXY.glx", damaged);
    // Every name a copy could take is held by another copy.
    folder.write("PLAYERS/Ada/GALAXY.glx.corrupt", "older");
    // The first copy has no number and the numbered ones start at 2, so with the line above 100
    // names are taken.
    for (int n = 2; n <= 100; ++n) {
        folder.write("PLAYERS/Ada/GALAXY.glx.corrupt." + std::to_string(n), "older " + std::to_string(n));
    }
    std::vector<std::string> shown;
    // Collects what the player would be shown, so that the number of messages can be checked as
    // well as the text.
    game::profileServices().galaxyViewMessage = [&shown](const std::string& text, float, int) {
        shown.push_back(text);
    };
    const std::unique_ptr<GalaxyData> galaxy = loaded(*player);
    // No copy could be made, so the file on disk is the only one there is, and the galaxy must
    // refuse to save over it.
    EXPECT_FALSE(galaxy->canSave());
    EXPECT_FALSE(galaxy->saveAll(*player));
    EXPECT_EQ(galaxyText(), damaged);
    // Exactly one message in all: the failed save reports itself, while the load and canSave()
    // show nothing.
    EXPECT_EQ(shown, (std::vector<std::string>{"game could not be saved!"}));

    // A player name that is not a folder name never reaches a path.
    game::PlayerProfile outside("../Ada", scheme());
    outside.galaxyCreated = true;
    GalaxyData fresh;
    EXPECT_FALSE(fresh.saveAll(outside));
    EXPECT_FALSE(fresh.load(outside));
    EXPECT_FALSE(std::filesystem::exists(folder.file("Ada")));

    // Nor a player whose folder leads out of the game folder.
    testing_support::TempDir elsewhere;
    // The text is a valid galaxy on purpose, so a refusal to load it can only come from where the
    // folder leads.
    const std::string stored = "{\"galaxy\": {\"num_of_systems\": 1}}";
    elsewhere.write("GALAXY.glx", stored);
    // PLAYERS exists by now because the files for Ada were written into it; the link itself is the
    // last part of the path.
    std::filesystem::create_directory_symlink(elsewhere.path(), folder.file("PLAYERS/LINKED"));
    game::PlayerProfile linked("LINKED", scheme());
    linked.galaxyCreated = true;
    GalaxyData through;
    EXPECT_FALSE(through.load(linked));
    EXPECT_TRUE(through.systems.empty());
    EXPECT_FALSE(through.saveAll(linked));
    through.loadQueens(linked);
    // Counts the entries of the outside folder. One means that neither the save nor the loads left
    // a file or a copy there.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(elsewhere.path()), {}), 1);
    EXPECT_EQ(elsewhere.read("GALAXY.glx"), stored);
}

}  // namespace
