/*
 * Checks where the logger sends a line: to the screen, to log.txt or to both, depending on the
 * mute and file switches and on which function is called. The fixture points the log folder at a
 * temporary directory, so a test sets the switches, logs, then compares the file and the captured
 * lines with exact text. The switches outlast a test, which is why the fixture puts them back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>

#include "engine/base/Log.h"
#include "support/LogCapture.h"
#include "support/OutputCapture.h"
#include "support/TempDir.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::OutputCapture;
using testing_support::TempDir;

namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override { setLogFolder(dir_.path()); }
    // Runs while dir_ still exists, so the logger has let go of the folder before the directory
    // object is destroyed.
    void TearDown() override {
        setLogMuted(false);
        setFileLogging(false);
        setLogFolder("");
    }
    TempDir dir_;
};

}  // namespace

// Muting wins over file logging for logMessage: HIDDEN reaches neither place, while the KEPT line
// skips just the screen.
TEST_F(LogTest, MutedLogWritesNothingButToFileStillAppends) {
    LogCapture capture;
    setLogMuted(true);
    setFileLogging(true);
    EXPECT_EQ(logMessage("HIDDEN %d", 1), 0);
    logMessageToFile("KEPT %d", 2);
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_EQ(dir_.read("log.txt"), "KEPT 2\n");
}

TEST_F(LogTest, FileLoggingOffLeavesFileAloneExceptForToFileLines) {
    LogCapture capture;
    EXPECT_GT(logMessage("SCREEN ONLY"), 0);
    logMessageToFile("MILESTONE");
    EXPECT_EQ(dir_.read("log.txt"), "MILESTONE\n");
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"SCREEN ONLY", "MILESTONE"}));
}

// Standard output is block-buffered in a pipe (as under CTest or `| tee`):
// each line must still get there when it is logged, not at exit.
TEST_F(LogTest, EachLineReachesStandardOutputAtOnce) {
    std::string afterFirst;
    std::string afterSecond;
    {
        // The capture ends with this block, before the expectations, because gtest reports
        // failures on standard output too.
        OutputCapture output(STDOUT_FILENO);
        logMessage("FIRST %d", 1);
        afterFirst = output.text();
        logMessageToFile("SECOND");
        afterSecond = output.text();
    }
    EXPECT_EQ(afterFirst, "FIRST 1\n");
    EXPECT_EQ(afterSecond, "FIRST 1\nSECOND\n");
}

TEST_F(LogTest, EveryFileLineEndsWithExactlyOneNewline) {
    LogCapture capture;
    setFileLogging(true);
    EXPECT_EQ(logMessage("A\n"), 0);
    logMessage("B %s", "x");
    // The newline is added without looking at the text, so "A\n" leaves a blank line behind it.
    EXPECT_EQ(dir_.read("log.txt"), "A\n\nB x\n");
}

TEST_F(LogTest, WithoutGameFolderTheFileIsInTheWorkingDirectory) {
    setLogFolder("");
    EXPECT_EQ(logFilePath(), "log.txt");
}

TEST_F(LogTest, ConcurrentCallersProduceWholeLines) {
    setFileLogging(true);
    LogCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i) {
                logMessage("THREAD %d LINE %d", t, i);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    std::string text = dir_.read("log.txt");
    // 4 threads of 50 lines make 200.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 200);
    EXPECT_EQ(capture.lines().size(), 200u);
}
