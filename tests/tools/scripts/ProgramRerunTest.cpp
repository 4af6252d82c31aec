// testing_support::runProgram, through which the tests start the game as a
// child: when the child's leak checker breaks down at exit, the child runs
// again (up to three more times), and each new run meets its folder as the
// first one did, not as the first one left it (a damaged file it repaired, a
// save it wrote).
#include <gtest/gtest.h>

#include <string>

#include "support/ProgramRun.h"
#include "support/TempDir.h"

TEST(ProgramRerunTest, TheRerunStartsFromTheFolderAsItWasBeforeTheFirstRun) {
    testing_support::TempDir game;
    testing_support::TempDir outside;  // counts the runs; not restored
    game.write("PLAYERS/profile.plr", "damaged");
    // Prints what it finds, "repairs" the file and leaves a new one; the
    // first run then fails as a broken-down leak checker does.
    const std::string runs = "'" + outside.file("runs") + "'";
    const std::string command = "cd '" + game.path() + "' && echo run >> " + runs +
                                " && echo \"found: $(cat PLAYERS/profile.plr) $(ls | tr '\\n' ' ')\"" +
                                " && echo repaired > PLAYERS/profile.plr && echo saved > SAVED" +
                                " && if [ \"$(wc -l < " + runs + ")\" -eq 1 ]; then" +
                                " echo 'LeakSanitizer has encountered a fatal error.'; exit 23; fi";
    const testing_support::ProgramRun run = testing_support::runProgram(command, game.path());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(outside.read("runs"), "run\nrun\n");
    EXPECT_EQ(run.output, "found: damaged PLAYERS \n") << "the rerun met the first run's leftovers";
    EXPECT_EQ(game.read("PLAYERS/profile.plr"), "repaired\n");
}

TEST(ProgramRerunTest, AnyOtherFailureIsNotRunAgain) {
    testing_support::TempDir game;
    testing_support::TempDir outside;
    const std::string command =
        "echo run >> '" + outside.file("runs") + "'; echo 'ERROR: LeakSanitizer: detected memory leaks'; exit 23";
    const testing_support::ProgramRun run = testing_support::runProgram(command, game.path());
    EXPECT_EQ(run.exitCode, 23);
    EXPECT_EQ(outside.read("runs"), "run\n");
}

TEST(ProgramRerunTest, ABreakdownEveryTimeStopsAfterThreeMoreRunsAndStaysAFailure) {
    testing_support::TempDir game;
    testing_support::TempDir outside;
    const std::string command = "echo run >> '" + outside.file("runs") +
                                "'; echo 'Tracer caught signal 11'; exit 23";
    const testing_support::ProgramRun run = testing_support::runProgram(command, game.path());
    EXPECT_EQ(run.exitCode, 23);
    EXPECT_EQ(outside.read("runs"), "run\nrun\nrun\nrun\n");
}
