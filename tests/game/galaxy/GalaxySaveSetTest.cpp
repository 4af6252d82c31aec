// The galaxy save set under failures and kills: whatever step a galaxy save
// stops at, the profile folder holds the five files of one save, old or new,
// after the next start-up, and the profile and its galaxy (with its queen,
// resource ship and drone) load from them.
// "galaxy_created" is true on disk only beside a galaxy file it was saved with.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <optional>
#include <set>

#include "GalaxyTestSupport.h"
#include "game/catalogue/TechTree.h"
#include "game/galaxy/GalaxyResourceShip.h"
#include "game/galaxy/GalaxyWeapon.h"
#include "game/shell/JsonIo.h"
#include "game/shell/SaveSlots.h"
#include "support/FileStepInjector.h"

using game::GalaxyData;
using galaxy_test::addSystem;
using galaxy_test::link;
using testing_support::FileStepInjector;
using testing_support::SimulatedKill;
namespace fs = std::filesystem;

namespace {

class GalaxySaveSetTest : public galaxy_test::GalaxyTest {
protected:
    void SetUp() override {
        galaxy_test::GalaxyTest::SetUp();
        player = std::make_unique<game::PlayerProfile>("Ada", scheme());
        galaxy = std::make_unique<GalaxyData>();
        game::StarSystemData* home = addSystem(*galaxy, 0.0f, 0.0f);
        game::StarSystemData* east = addSystem(*galaxy, 1500.0f, 0.0f);
        link(home, east);
        queen = new game::GalaxyQueen();
        queen->position = east->position;
        galaxy->queens.push_back(queen);
        ship = new game::GalaxyResourceShip();
        ship->currentSystem = ship->parentSystem = east;
        galaxy->resourceShips.push_back(ship);
        drone = new game::GalaxyWeapon(game::GalaxyWeaponDrone, home, home->position);
    }
    void TearDown() override {
        galaxy.reset();
        player.reset();
        galaxy_test::GalaxyTest::TearDown();
    }

    // Marks the galaxy, its queen, ship and drone and the player file with generation g.
    void setGeneration(int g) {
        galaxy->name = "generation " + std::to_string(g);
        player->turnCount = g;
        queen->fleetSize = g;
        ship->resourceAmount = static_cast<float>(g);
        drone->turnsLeft = g;
    }

    // What the next start of the game finds: the profile (which finishes or
    // throws away an interrupted switch) and its galaxy, when they make one
    // whole save; "galaxy_created" false with no galaxy file is generation 0.
    std::optional<int> startUp() {
        game::PlayerProfile restarted("Ada", scheme());
        const bool galaxyFileThere = fs::exists(galaxyFile());
        if (!restarted.galaxyCreated) {
            return galaxyFileThere ? std::nullopt : std::optional<int>(0);
        }
        const std::unique_ptr<GalaxyData> back = loaded(restarted);
        back->loadQueens(restarted);
        back->loadResourceShips(restarted);
        back->loadDrones(restarted);
        const int g = restarted.turnCount;
        if (back->name != "generation " + std::to_string(g) || back->systems.size() != 2 ||
            back->queens.size() != 1 || back->queens[0]->fleetSize != g || back->resourceShips.size() != 1 ||
            back->resourceShips[0]->resourceAmount != static_cast<float>(g) || back->weapons.size() != 1 ||
            back->weapons[0]->turnsLeft != g) {
            return std::nullopt;
        }
        return g;
    }

    // No work file of the switch is left in the profile folder.
    void expectNoLeftovers() const {
        for (const auto& entry : fs::directory_iterator(playerFolder("Ada"))) {
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(name.find("GALAXY_SAVE"), std::string::npos) << name;
            EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
        }
    }

    int stepsOfASave() {
        FileStepInjector counter(0, FileStepInjector::Mode::Fail);
        EXPECT_TRUE(galaxy->saveAll(*player));
        return counter.steps();
    }

    std::unique_ptr<game::PlayerProfile> player;
    std::unique_ptr<GalaxyData> galaxy;
    game::GalaxyQueen* queen = nullptr;
    game::GalaxyResourceShip* ship = nullptr;
    game::GalaxyWeapon* drone = nullptr;
};

TEST_F(GalaxySaveSetTest, AFailureAtAnyStepIsReportedAndKeepsTheOldSet) {
    std::vector<std::string> shown;
    game::profileServices().galaxyViewMessage = [&shown](const std::string& text, float, int) {
        shown.push_back(text);
    };
    setGeneration(1);
    const int steps = stepsOfASave();
    ASSERT_GT(steps, 10);
    EXPECT_EQ(shown, (std::vector<std::string>{"game saved!"}));
    int onDisk = 1;
    for (int failAt = 1; failAt <= steps; ++failAt) {
        setGeneration(100 + failAt);
        shown.clear();
        bool saved = false;
        {
            FileStepInjector fail(failAt, FileStepInjector::Mode::Fail);
            saved = galaxy->saveAll(*player);
        }
        EXPECT_EQ(shown, (std::vector<std::string>{saved ? "game saved!" : "game could not be saved!"}));
        onDisk = saved ? 100 + failAt : onDisk;
        EXPECT_EQ(startUp(), onDisk) << "failing at step " << failAt;
        expectNoLeftovers();
    }
}

TEST_F(GalaxySaveSetTest, TheFirstSaveStoppedAtAnyStepLeavesNoGalaxyOrAWholeOne) {
    const int steps = stepsOfASave();
    for (int stopAt = 1; stopAt <= steps; ++stopAt) {
        for (const FileStepInjector::Mode mode : {FileStepInjector::Mode::Fail, FileStepInjector::Mode::Kill}) {
            // A profile that has never saved a galaxy.
            for (const char* file : {"GALAXY.glx", "QUEENS.json", "RESOURCE_SHIPS.json", "DRONES.json"}) {
                fs::remove(playerFolder("Ada") + "/" + file);
            }
            player->galaxyCreated = false;
            setGeneration(0);
            ASSERT_TRUE(player->save());
            setGeneration(7);
            bool saved = false;
            try {
                FileStepInjector stop(stopAt, mode);
                saved = galaxy->saveAll(*player);
            } catch (const SimulatedKill&) {
            }
            if (mode == FileStepInjector::Mode::Fail) {
                EXPECT_EQ(player->galaxyCreated, saved) << "the flag follows the files";
                // The plain player save that may follow keeps the flag true only with a galaxy.
                ASSERT_TRUE(player->save());
            }
            const std::optional<int> found = startUp();
            ASSERT_TRUE(found == 0 || found == 7) << "stopped at step " << stopAt;
            if (mode == FileStepInjector::Mode::Fail) {
                EXPECT_EQ(found, saved ? 7 : 0) << "failing at step " << stopAt;
            }
            expectNoLeftovers();
        }
    }
}

TEST_F(GalaxySaveSetTest, AKillAtAnyStepOfTwoHundredSavesLeavesTheOldOrTheNewSetWhole) {
    setGeneration(0);
    const int steps = stepsOfASave();
    int onDisk = 0;
    std::set<bool> outcomes;
    for (int i = 1; i <= 200; ++i) {
        setGeneration(i);
        const int killAt = 1 + (i - 1) % (steps + 1);  // steps + 1: the save runs through
        try {
            FileStepInjector kill(killAt, FileStepInjector::Mode::Kill);
            galaxy->saveAll(*player);
        } catch (const SimulatedKill&) {
        }
        if (i % 9 == 0) {
            // Killed again while the next start finishes the switch.
            try {
                FileStepInjector kill(1 + i % 4, FileStepInjector::Mode::Kill);
                game::recoverSaveSlotSwitches(playerFolder("Ada"), "Ada");
            } catch (const SimulatedKill&) {
            }
        }
        const std::optional<int> found = startUp();
        ASSERT_TRUE(found == onDisk || found == i) << "save " << i << " killed at step " << killAt;
        expectNoLeftovers();
        outcomes.insert(*found == i);
        onDisk = *found;
    }
    EXPECT_EQ(outcomes.size(), 2u) << "both the old and the new set must have been seen";
}

TEST_F(GalaxySaveSetTest, RealKillsDuringTwoHundredSavesLeaveWholeSets) {
    setGeneration(0);
    // How long a save takes depends on the disk.
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(galaxy->saveAll(*player));
    }
    const auto saveMicroseconds =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count() / 3;
    const auto spread = static_cast<uint32_t>(std::max<long long>(1000, saveMicroseconds * 2));
    engine::RandomGenerator random(41);
    int before = 0;
    std::set<bool> childSaved;
    for (int run = 0; run < 200; ++run) {
        int saves[2];
        ASSERT_EQ(pipe(saves), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves over and over until killed, telling the parent as it starts
            // and after each save.
            close(saves[0]);
            for (int g = 1 + run * 100000;; ++g) {
                if (write(saves[1], "s", 1) != 1) {
                    _exit(1);
                }
                setGeneration(g);
                galaxy->saveAll(*player);
            }
        }
        close(saves[1]);
        // Every other child is killed anywhere in its first two saves, the
        // others anywhere in the save after their first; every tenth at once.
        char byte = 0;
        bool childRuns = read(saves[0], &byte, 1) == 1;
        if (run % 2 == 1) {
            childRuns = childRuns && read(saves[0], &byte, 1) == 1;
        }
        const uint32_t draw = static_cast<uint32_t>(random.next()) << 15 | static_cast<uint32_t>(random.next());
        usleep(run % 10 == 0 ? 0 : static_cast<useconds_t>(draw % spread));
        kill(child, SIGKILL);
        close(saves[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(childRuns);
        const std::optional<int> found = startUp();
        ASSERT_TRUE(found.has_value()) << "killed in run " << run;
        ASSERT_TRUE(*found == before || *found > run * 100000) << "killed in run " << run;
        childSaved.insert(*found != before);
        before = *found;
        expectNoLeftovers();
    }
    EXPECT_EQ(childSaved.size(), 2u) << "kills before and after a finished save";
}

TEST_F(GalaxySaveSetTest, ASlotSaveFindsTheInterruptedGalaxySaveFinished) {
    setGeneration(1);
    ASSERT_TRUE(galaxy->saveAll(*player));
    setGeneration(2);
    // Killed once the new set is marked complete, before anything moved.
    int places = 0;
    try {
        engine::setFileStepHook([&places](std::string_view step) {
            if (step == "switch-place" && ++places == 1) {
                throw SimulatedKill{};
            }
            return true;
        });
        galaxy->saveAll(*player);
    } catch (const SimulatedKill&) {
    }
    engine::setFileStepHook(nullptr);
    folder.write("PLAYERS/Ada/TECH_TREE.json", "{}");
    ASSERT_TRUE(game::copyLiveGameToSlot(*player, 1));
    const std::string slot = game::saveSlotFolder(*player, 1);
    EXPECT_NE(profile_test::readFile(slot + "/GALAXY.glx").find("generation 2"), std::string::npos);
    EXPECT_NE(profile_test::readFile(slot + "/Ada.plr").find("\"turn_count\" : 2,"), std::string::npos);
    expectNoLeftovers();
}

// Every file and folder of the live game (the profile folder but its save
// slots), with the bytes of each file.
std::map<std::string, std::string> snapshot(const std::string& root) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(entry.path(), root).string();
        if (name.rfind("SAVED_GAMES", 0) == 0) {
            continue;
        }
        entries[name] = entry.is_regular_file() ? profile_test::readFile(entry.path().string()) : "(folder)";
    }
    return entries;
}

TEST_F(GalaxySaveSetTest, ASlotWithAFileThatDoesNotReadWholeNeverReplacesTheLiveGame) {
    // The judges the galaxy model and the catalogue register at start-up.
    game::profileServices().galaxySaveFileIsSound = GalaxyData::isSoundSaveFile;
    game::profileServices().techTreeFileIsSound = game::TechTree::isSoundFile;
    setGeneration(1);
    ASSERT_TRUE(galaxy->saveAll(*player));
    folder.write("PLAYERS/Ada/TECH_TREE.json", "{ \"tech_tree\" : {} }");
    folder.write("PLAYERS/Ada/SHIPS/hammer.json", "hammer");
    ASSERT_TRUE(game::copyLiveGameToSlot(*player, 1));
    const std::string slot = game::saveSlotFolder(*player, 1);
    const std::string soundGalaxy = profile_test::readFile(slot + "/GALAXY.glx");
    EXPECT_TRUE(game::saveSlotIsSound(*player, 1));

    // The live game plays on.
    setGeneration(2);
    ASSERT_TRUE(galaxy->saveAll(*player));

    // The second system given the first one's id.
    std::string repeatedIds = soundGalaxy;
    const std::string secondId = "\"system_id\" : " + std::to_string(galaxy->systems[1]->systemId) + ",";
    const std::size_t second = repeatedIds.find(secondId);
    ASSERT_NE(second, std::string::npos);
    repeatedIds.replace(second, secondId.size(),
                        "\"system_id\" : " + std::to_string(galaxy->systems[0]->systemId) + ",");
    const struct {
        const char* file;
        std::string text;  // empty: the file is missing
    } cases[] = {
        {"GALAXY.glx", std::string("\x8f\x01random bytes\xff", 15)},
        {"GALAXY.glx", repeatedIds},
        {"GALAXY.glx", "{ \"galaxy\" : { \"num_of_systems\" : -5 } }"},
        {"QUEENS.json", "{ \"queens\" : [ 1, 2 ] }"},
        {"DRONES.json", "{ \"DRONES\" : { \"drone_0\" : 3 } }"},
        {"RESOURCE_SHIPS.json", "not json"},
        {"TECH_TREE.json", "{ \"tech_tree\" : [] }"},
        {"Ada.plr", "{ \"player\" : 1 }"},
        {"DRONES.json", ""},
    };
    const std::map<std::string, std::string> liveGame = snapshot(playerFolder("Ada"));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.text);
        const std::string path = slot + "/" + c.file;
        const std::string kept = profile_test::readFile(path);
        if (c.text.empty()) {
            fs::remove(path);
        } else {
            folder.write("PLAYERS/Ada/SAVED_GAMES/SLOT_1/" + std::string(c.file), c.text);
        }
        EXPECT_FALSE(game::saveSlotIsSound(*player, 1));
        EXPECT_FALSE(game::restoreSaveSlot(1, *player));
        EXPECT_EQ(snapshot(playerFolder("Ada")), liveGame);
        folder.write("PLAYERS/Ada/SAVED_GAMES/SLOT_1/" + std::string(c.file), kept);
    }

    // The slot made sound again replaces the game.
    ASSERT_TRUE(game::restoreSaveSlot(1, *player));
    EXPECT_EQ(profile_test::readFile(galaxyFile()), soundGalaxy);
}

}  // namespace
