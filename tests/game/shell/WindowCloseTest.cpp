/*
 * Runs the window close handler through a table of game states and checks the log line, the player
 * file, the number of galaxy saves and the request to end the director. Each case sets the global
 * state and fills the replaceable services with small lambdas, then calls the handler once. The
 * fixture clears all of this again before the base class does its own clean-up.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ProfileTestSupport.h"
#include "engine/scene/Director.h"
#include "game/shell/WindowClose.h"
#include "support/LogCapture.h"

using namespace game;

namespace {

class WindowCloseTest : public profile_test::ProfileTest {
protected:
    // The base class comes last because it compares the number of live engine objects. Before
    // that, the director is ended and its loop run once more, and the services drop lambdas that
    // refer to locals of the test.
    void TearDown() override {
        windowCloseServices() = WindowCloseServices{};
        GameState::instance().profile = nullptr;
        GameState::instance().galaxy = nullptr;
        GameMode = gameModeConquest;
        if (engine::Director* director = engine::Director::current()) {
            director->end();
            director->mainLoop();
        }
        ProfileTest::TearDown();
    }
};

// Stands in for a loaded galaxy: only its address is passed around.
GalaxyData* fakeGalaxy() {
    // Static storage gives the same address on each call, which the comparison in saveGalaxy
    // relies on. The bytes are never read as a galaxy.
    alignas(16) static char storage[16];
    return reinterpret_cast<GalaxyData*>(storage);
}

}  // namespace

TEST_F(WindowCloseTest, ClosingSavesOnlyWhatIsSafeAndAlwaysEndsTheDirector) {
    struct Case {
        const char* name;
        bool player;
        int32_t mode;
        bool galaxyView;
        bool heldGalaxy;
        float menuClock;
        const char* logged;  // the line that tells what happened
        bool playerSaved;
        int galaxySaves;
    };
    // Conquest takes the galaxy from the open view and waves takes it from the game state, so in
    // some cases only the wrong one of the two is present. A menu clock of 2.5 lets a save happen,
    // while 2.0 in conquest and 1.0 in waves do not.
    const Case cases[] = {
        {"no player", false, gameModeConquest, true, true, 9.0f, "NO PLAYER SELECTED SO NO NEED TO SAVE!", false, 0},
        {"conquest, map open", true, gameModeConquest, true, false, 2.5f, "GALAXY VIEW EXISTS AND MANAGER IS ACTIVE",
         true, 1},
        {"conquest, menu too young", true, gameModeConquest, true, false, 2.0f, "GALAXY VIEW IS NULL", false, 0},
        {"conquest, no map", true, gameModeConquest, false, true, 9.0f, "GALAXY VIEW IS NULL", false, 0},
        {"waves with a galaxy", true, gameModeWaves, false, true, 2.5f, "WAVES GAME MODE AND SAVING GALAXY AND PLAYER",
         true, 1},
        {"waves without a galaxy", true, gameModeWaves, true, false, 2.5f, "WAVES GAME MODE AND NO GALAXY TO SAVE!",
         true, 0},
        {"waves, menu too young", true, gameModeWaves, false, true, 1.0f,
         "PLAYER QUIT TESSARY BY PRESSING X SO GAME NEEDS TO SAVE!", false, 0},
    };
    PlayerProfile player("Ada", scheme());
    for (const Case& c : cases) {
        // Removes the file of the previous case, so that its existence afterwards proves a save in
        // this one.
        std::filesystem::remove(playerFile("Ada"));
        int galaxySaves = 0;
        WindowCloseServices& services = windowCloseServices();
        // The lambdas refer to the current case and counter, so they are set again in each round.
        services.menuSceneClock = [&c] { return c.menuClock; };
        services.galaxyViewGalaxy = [&c] { return c.galaxyView ? fakeGalaxy() : nullptr; };
        services.saveGalaxy = [&galaxySaves](GalaxyData& galaxy, PlayerProfile& saved) {
            EXPECT_EQ(&galaxy, fakeGalaxy());
            EXPECT_EQ(saved.name, "Ada");
            ++galaxySaves;
        };
        GameState::instance().profile = c.player ? &player : nullptr;
        GameState::instance().galaxy = c.heldGalaxy ? fakeGalaxy() : nullptr;
        GameMode = c.mode;

        // A new capture for each case keeps lines of earlier cases from satisfying the check.
        testing_support::LogCapture log;
        handleWindowCloseRequest();
        EXPECT_TRUE(log.contains(c.logged)) << c.name;
        if (c.mode == gameModeWaves && !c.playerSaved) {
            EXPECT_FALSE(log.contains("WAVES GAME MODE")) << c.name;  // nothing said, nothing saved
        }
        EXPECT_EQ(std::filesystem::exists(playerFile("Ada")), c.playerSaved) << c.name;
        EXPECT_EQ(galaxySaves, c.galaxySaves) << c.name;
        EXPECT_TRUE(engine::Director::instance()->isPurgeRequested()) << c.name;
    }
    // The pointer refers to the local profile and is cleared before that is destroyed.
    GameState::instance().profile = nullptr;
}
