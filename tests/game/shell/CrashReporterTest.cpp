/*
 * Checks that a crash leaves two report files behind and still ends the process. Some tests call
 * writeCrashData directly and read the files; others fork a child that installs the reporter and
 * crashes for real, while the parent polls for its end and then reads what it left. The fixture
 * sets the search path and writes a log before it calls prepareCrashReport, and the profile and
 * star system that a test sets after that still show in the report.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <stdexcept>
#include <thread>

#include "ProfileTestSupport.h"
#include "game/shell/CrashReporter.h"
#include "game/shell/CrashText.h"

using namespace game;
using profile_test::readFile;

namespace {

// Takes the place of the code that describes a star system. It never looks at the system itself,
// which lets a test point currentStarSystem at an int.
bool threeQueenSystem(CrashText& text) {
    text.text("SYSTEM_NAME: sol  NUM_OF_QUEENS: ").integer(3).text("  NUM_OF_MOONS: 1   IS_HIVE: 0  \n\n");
    return true;
}

// A null write the sanitizers leave to the processor.
__attribute__((no_sanitize("address", "undefined"))) void writeThroughNull() {
    // The volatile pointer keeps the compiler from assuming that it is null, and the volatile
    // target keeps it from dropping the store, so the write really happens.
    volatile int* volatile target = nullptr;
    *target = 1;
}

bool faultingSystem(CrashText&) {
    writeThroughNull();
    return true;
}

// How a crashing child ended, or that it was still running at the deadline.
struct ChildEnd {
    bool hung = false;
    int signal = 0;
    double seconds = 0.0;
};

// Runs `crash` in a child process with the reporter installed and waits for
// it to end. The deadline only tells a hung handler from a working one: the
// reports take milliseconds.
ChildEnd crashInChild(const std::function<void()>& crash) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        // Installed in the child alone, so the signal handlers of the test process stay as they
        // were.
        installCrashReporter();
        crash();
        // Reached when the crash did not happen; the caller then sees signal 0. _exit skips the
        // exit handlers and stream flushing that the child inherited from the test process.
        _exit(0);
    }
    ChildEnd end;
    int status = 0;
    for (;;) {
        // With WNOHANG the call returns 0 at once while the child runs, which leaves room for the
        // deadline check. A blocking wait would hang along with the child.
        const pid_t done = waitpid(child, &status, WNOHANG);
        end.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (done == child) {
            end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
            return end;
        }
        if (end.seconds > 5.0) {
            kill(child, SIGKILL);
            // Collects the killed child, which would otherwise stay behind as a zombie.
            waitpid(child, &status, 0);
            end.hung = true;
            return end;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

class CrashReporterTest : public profile_test::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        GameState::instance().searchPath = folder.path();
        folder.write("log.txt", "LINE ONE\nLINE TWO\n");
        prepareCrashReport();
    }
    void TearDown() override {
        crashDataSources() = CrashDataSources();
        GameState::instance().searchPath.clear();
        GameState::instance().profile = nullptr;
        GameState::instance().currentStarSystem = nullptr;
        ProfileTest::TearDown();
    }
    std::string crashData() const { return readFile(folder.file("CRASH_DATA.txt")); }
    std::string crashLog() const { return readFile(folder.file("LOG_FOR_CRASH_REPORT.txt")); }
    // Called between cases, as files from an earlier crash would otherwise satisfy the checks of a
    // later one.
    void removeReports() const {
        std::filesystem::remove(folder.file("CRASH_DATA.txt"));
        std::filesystem::remove(folder.file("LOG_FOR_CRASH_REPORT.txt"));
    }
};

}  // namespace

TEST_F(CrashReporterTest, WithoutAProfileTheReportStopsAfterTheGameState) {
    GameState::instance().batchBuildCount = 2;
    EXPECT_EQ(writeCrashData(), 1);
    const std::string data = crashData();
    EXPECT_EQ(data.rfind("------------ GAME STATE DATA ------------------\nPLAY_TIME: 0.000000 \n", 0), 0u);
    EXPECT_NE(data.find("BATCHES_CREATED: 2\n"), std::string::npos);
    EXPECT_NE(data.find("NO PLAYER SELECTED\n"), std::string::npos);
    EXPECT_EQ(data.find("PLAYER JSON DATA"), std::string::npos);
    EXPECT_NE(data.find("CPU: "), std::string::npos);
    EXPECT_NE(data.find("GPU_RENDER: "), std::string::npos);

    // asctime's form of the local time, then the log.
    const std::string log = crashLog();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char year[8];
    std::strftime(year, sizeof year, "%Y", &local);
    // The time takes 24 characters, with a blank at index 3 and the year at 20 to 23, and the
    // first of the three newlines after it is asctime's own. The length is asserted first because
    // substr throws when it starts beyond the end.
    ASSERT_GE(log.size(), 25u) << log;
    EXPECT_EQ(log[3], ' ');
    EXPECT_EQ(log.substr(20, 4), year) << log;
    EXPECT_EQ(log.substr(24), "\n\n\nLINE ONE\nLINE TWO\n");
}

TEST_F(CrashReporterTest, ProfileMothershipAndSystemSections) {
    PlayerProfile profile("Ada", scheme());
    ASSERT_TRUE(profile.save());
    GameState::instance().profile = &profile;
    folder.write("PLAYERS/Ada/SHIPS/players_ship.json", "{ \"ship\" : {} }");

    // A ship name of "-" stands for no ship: the mothership section is left out although the ship
    // file exists.
    profile.currentShipName = "-";
    writeCrashData();
    std::string data = crashData();
    const std::string playerSection = "Ada\n--------------- PLAYER JSON DATA ----------------\n" +
                                      readFile(playerFile("Ada")) + "\n\n";
    EXPECT_NE(data.find(playerSection), std::string::npos);
    EXPECT_EQ(data.find("PLAYER CURRENT MOTHERSHIP"), std::string::npos);
    EXPECT_NE(data.find("--------------- NO CURRENT SYSTEM ----------------\n"), std::string::npos);

    profile.currentShipName = "hammer";
    // Only the address counts. Being non-null it brings in the system section, and
    // threeQueenSystem ignores what it points to; reading it as a StarSystemData would be invalid.
    int standIn = 0;
    crashDataSources().appendStarSystem = threeQueenSystem;
    GameState::instance().currentStarSystem = reinterpret_cast<StarSystemData*>(&standIn);
    writeCrashData();
    data = crashData();
    EXPECT_NE(data.find("--------------- PLAYER CURRENT MOTHERSHIP ----------------\n{ \"ship\" : {} }\n\n"),
              std::string::npos);
    EXPECT_NE(data.find("--------------- CURRENT SYSTEM ----------------\nSYSTEM_NAME: sol  NUM_OF_QUEENS: 3 "),
              std::string::npos);
}

TEST_F(CrashReporterTest, CrashTextFormatsNumbersAsPrintfDoes) {
    struct Case {
        double value;
        const char* text;
    };
    // Six decimals, rounded: 0.0000004 falls to 0.000000, 0.9999996 carries into the whole part as
    // 1.000000, and negative zero keeps its sign.
    const Case cases[] = {
        {0.0, "0.000000"},   {1.5, "1.500000"},       {-2.25, "-2.250000"},  {0.0000004, "0.000000"},
        {0.9999996, "1.000000"}, {123456.789, "123456.789000"}, {-0.0, "-0.000000"},
    };
    for (const Case& c : cases) {
        // Creates the file first, since the open below has no O_CREAT.
        folder.write("number.txt", "");
        const int fd = ::open(folder.file("number.txt").c_str(), O_WRONLY | O_TRUNC);
        {
            // The inner scope ends the CrashText before its descriptor is closed.
            CrashText text(fd);
            text.real(c.value).text("|").integer(-42).text("|").integer(9223372036854775807LL);
        }
        ::close(fd);
        EXPECT_EQ(readFile(folder.file("number.txt")), std::string(c.text) + "|-42|9223372036854775807") << c.value;
    }
}

TEST_F(CrashReporterTest, RealCrashesLeaveBothFilesPromptlyAndEndTheProcess) {
    PlayerProfile profile("Ada", scheme());
    ASSERT_TRUE(profile.save());
    struct Case {
        const char* name;
        std::function<void()> crash;
        int signal;
        bool profile;
    };
    const Case cases[] = {
        {"a null write", writeThroughNull, SIGSEGV, true},
        // The log lock is held when the fault comes: the handler must not wait for it.
        {"an abort inside a log call",
         [] {
             // The sink is replaced inside the child, which has its own memory after the fork, so
             // logging in the test process is untouched.
             engine::setLogSink([](const std::string&) { std::abort(); });
             engine::logMessage("THIS LINE NEVER ARRIVES");
         },
         SIGABRT, true},
        {"an exception nobody catches, on another thread",
         [] { std::thread([] { throw std::runtime_error("nobody catches this"); }).join(); }, SIGABRT, false},
        {"a raised bus error", [] { std::raise(SIGBUS); }, SIGBUS, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        removeReports();
        // Set before the fork, so the child inherits the choice.
        GameState::instance().profile = c.profile ? &profile : nullptr;
        const ChildEnd end = crashInChild(c.crash);
        ASSERT_FALSE(end.hung) << "the crash handler hung";
        // The process has to die by the signal that started the report, or the parent could not
        // tell the crashes apart. The uncaught exception arrives as SIGABRT, because
        // std::terminate aborts.
        EXPECT_EQ(end.signal, c.signal);
        EXPECT_LT(end.seconds, 5.0);
        EXPECT_NE(crashData().find(c.profile ? readFile(playerFile("Ada")) : "NO PLAYER SELECTED"), std::string::npos);
        EXPECT_NE(crashData().find("GPU_RENDER: "), std::string::npos);
        EXPECT_NE(crashLog().find("\n\n\nLINE ONE\nLINE TWO\n"), std::string::npos);
    }
    // The profile is destroyed at the end of this body, before TearDown runs, so the pointer to it
    // goes first.
    GameState::instance().profile = nullptr;
}

TEST_F(CrashReporterTest, AFaultInsideTheHandlerEndsTheProcessAtOnce) {
    PlayerProfile profile("Ada", scheme());
    ASSERT_TRUE(profile.save());
    GameState::instance().profile = &profile;
    int standIn = 0;
    GameState::instance().currentStarSystem = reinterpret_cast<StarSystemData*>(&standIn);
    crashDataSources().appendStarSystem = faultingSystem;
    const ChildEnd end = crashInChild([] { std::raise(SIGILL); });
    ASSERT_FALSE(end.hung);
    // SIGILL starts the report and the null write inside it brings SIGSEGV. Either may be the one
    // that ends the process, as long as it does not hang.
    EXPECT_TRUE(end.signal == SIGSEGV || end.signal == SIGILL) << end.signal;
    // What was written before the second fault stays.
    EXPECT_NE(crashData().find("--------------- CURRENT SYSTEM ----------------\n"), std::string::npos);
}
