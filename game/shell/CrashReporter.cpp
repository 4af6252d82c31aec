/*
 * Writes two report files when the process dies from a fatal signal or std::terminate: one with
 * game state, profile and hardware, one with the time and a copy of the log. installCrashReporter
 * first has prepareCrashReport put paths, processor name and time zone offset into static buffers,
 * because a crashed process can no longer count on its heap, and then sets the handlers. At a
 * crash, the handler claims the report for its thread, starts an alarm, calls writeCrashData and
 * lets the process end by the default action. The processor and graphics texts and the paths come
 * from the static buffers, while game state is read live.
 */
#include "game/shell/CrashReporter.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <iterator>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include "engine/base/Log.h"
#include "engine/platform/GamePath.h"
#include "game/shell/CrashText.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::logMessage;

namespace {

// SIGABRT is in the list so that a plain abort(), such as a failed assert, is reported too.
constexpr int crashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// A handler still running after this long is ended by the alarm.
constexpr unsigned watchdogSeconds = 10;
// How long a second crashing thread waits for the first one's report.
constexpr int otherThreadWaitSteps = 300;

constexpr std::size_t pathCapacity = 4096;

// Everything the handler reads besides GameState, in static storage so that
// nothing needs allocating at crash time.
struct PreparedReport {
    // The defaults point into the working directory, so writeCrashData has usable paths even
    // before prepareCrashReport has run.
    char folder[pathCapacity] = ".";
    char crashDataPath[pathCapacity] = "./CRASH_DATA.txt";
    char crashLogPath[pathCapacity] = "./LOG_FOR_CRASH_REPORT.txt";
    char logPath[pathCapacity] = "./log.txt";
    char cpu[64] = "";
    char gpuVendor[256] = "";
    char gpuRenderer[256] = "";
    long utcOffsetSeconds = 0;
};
PreparedReport prepared;

// Bookkeeping of install and uninstall, kept apart from PreparedReport because the handlers do not
// read it. The vector is the memory of the signal stack and must stay allocated while that stack
// is registered.
struct ReporterState {
    bool installed = false;
    std::terminate_handler previousTerminate = nullptr;
    std::vector<char> alternateStack;
    std::string lastError;
};

ReporterState& reporter() {
    static ReporterState state;
    return state;
}

// The thread writing the report, 0 while none is.
std::atomic<long> crashingThread{0};

// Cuts text that does not fit and always ends it with a zero: a 300-character vendor name keeps
// 255 characters in its 256-byte buffer. The size must be at least 1.
void copyText(char* out, std::size_t size, const std::string& text) {
    const std::size_t length = std::min(text.size(), size - 1);
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
}

// A source nobody has set reads as 0, so the report can be written at any stage of the program.
float sourceValue(float (*source)()) { return source ? source() : 0.0f; }

// asctime's form, "Sun Sep 16 01:03:52 1973\n", from the clock and the time
// zone offset taken when the report was prepared.
void writeLocalTime(CrashText& out) {
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // Adding the offset first makes all the arithmetic below yield local time. localtime_r is
    // avoided here because it may take locks and is not allowed in a signal handler.
    const long long seconds = static_cast<long long>(now.tv_sec) + prepared.utcOffsetSeconds;
    long long days1970 = seconds / 86400;
    long long secondOfDay = seconds % 86400;
    // Division rounds toward zero, so times before 1970 need a correction: -1 second becomes day
    // -1, second 86399.
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        --days1970;
    }
    // The remainder lies from -6 to 6, and adding 11 keeps it positive. Day 0 gives 11 % 7 = 4,
    // "Thu"; day 1354 (16 September 1973) gives 14 % 7 = 0, "Sun".
    const long long weekday = ((days1970 % 7) + 11) % 7;  // 1970-01-01 was a Thursday
    // The civil date of a day count (proleptic Gregorian calendar).
    const long long z = days1970 + 719468;
    // z counts days from 1 March of year 0, which puts the leap day at the end of a year. An era
    // is 400 years or 146097 days; the subtraction makes the division round down for negative z.
    // Day 1354 gives z = 720822, era 4 and dayOfEra 136434.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long dayOfEra = z - era * 146097;
    // Removes the leap days before dividing by 365: one for every 1460 days, except at the
    // centuries, and again at the end of the era. 136434 - 93 + 3 - 0 = 136344 gives year 373.
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from March as 0, and each run of five from there has 153 days. Day of year 199
    // gives (995 + 2) / 153 = 6, so month 9 and day 199 - 184 + 1 = 16.
    const long long shiftedMonth = (5 * dayOfYear + 2) / 153;
    const long long day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const long long month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    // January and February close a year that began in March, so they belong to the next calendar
    // year. Here 373 + 4 * 400 = 1973.
    const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);

    // Works for 0 to 99 only, which the hour, minute and second below keep to.
    auto twoDigits = [&out](long long value) {
        const char digits[2] = {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
        out.text(digits, 2);
    };
    out.text(days[weekday]).text(" ").text(months[month - 1]).text(day < 10 ? "  " : " ").integer(day).text(" ");
    twoDigits(secondOfDay / 3600);
    out.text(":");
    twoDigits(secondOfDay / 60 % 60);
    out.text(":");
    twoDigits(secondOfDay % 60);
    out.text(" ").integer(year).text("\n");
}

void writeProfileSections(CrashText& out, const PlayerProfile& profile) {
    const char* const name = profile.name.c_str();
    out.text(name).text("\n");
    // One stack buffer serves both paths in turn, so each file must be written out before the next
    // path is joined.
    char path[pathCapacity];
    const char* const playerParts[] = {prepared.folder, "/PLAYERS/", name, "/", name, ".plr"};
    if (joinCrashPath(path, sizeof path, playerParts, std::size(playerParts))) {
        // The prefix is 46 characters long, so the 64 extra bytes hold it together with any path
        // that fitted, and the result of this join needs no check.
        char line[pathCapacity + 64];
        const char* const lineParts[] = {"LOADING PLAYER FILE DATA FOR ERROR REPORTING: ", path};
        joinCrashPath(line, sizeof line, lineParts, std::size(lineParts));
        engine::logLineInCrash(line);
        out.text("--------------- PLAYER JSON DATA ----------------\n").file(path).text("\n\n");
    }
    // A ship name of three characters or fewer leaves this section out. The name only decides
    // that; the file read has a fixed name.
    if (profile.currentShipName.size() > 3) {
        const char* const shipParts[] = {prepared.folder, "/PLAYERS/", name, "/SHIPS/players_ship.json"};
        if (joinCrashPath(path, sizeof path, shipParts, std::size(shipParts))) {
            char line[pathCapacity + 64];
            const char* const lineParts[] = {"LOADING PLAYER FILE DATA FOR ERROR REPORTING: ", path};
            joinCrashPath(line, sizeof line, lineParts, std::size(lineParts));
            engine::logLineInCrash(line);
            out.text("--------------- PLAYER CURRENT MOTHERSHIP ----------------\n").file(path).text("\n\n");
        }
    }
}

void writeCrashDataFile() {
    // O_TRUNC drops the report of an earlier crash, so the file describes the latest one only.
    const int fd = ::open(prepared.crashDataPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return;
    }
    {
        // The inner block ends the writer's life before the descriptor is closed, so whatever it
        // does on destruction still has an open file.
        CrashText out(fd);
        const GameState& state = GameState::instance();
        const CrashDataSources& sources = crashDataSources();
        out.text("------------ GAME STATE DATA ------------------\n");
        out.text("PLAY_TIME: ").real(static_cast<double>(sourceValue(sources.battleClock)));
        out.text(" \nTOTAL_TIME: ").real(static_cast<double>(sourceValue(sources.gameTime)));
        out.text(" \nMANAGER_TIME: ").real(static_cast<double>(sourceValue(sources.menuSceneClock)));
        out.text(" \nRETURNING_FROM_BATTLE: ").integer(state.returningFromBattle ? 1 : 0);
        out.text("\nBATCHES_CREATED: ").integer(state.batchBuildCount);
        out.text("\nGALAXY_VIEWS_LOADED: ").integer(state.galaxyViewCount);
        out.text("\n\n");

        if (state.profile == nullptr) {
            out.text("NO PLAYER SELECTED\n");
        } else {
            writeProfileSections(out, *state.profile);
            // The "no current system" text also appears when a system is set but no
            // appendStarSystem function has been registered.
            if (state.currentStarSystem != nullptr && sources.appendStarSystem) {
                out.text("--------------- CURRENT SYSTEM ----------------\n");
                // Outside code: what came before is on the disk should it fault.
                out.flush();
                sources.appendStarSystem(out);
            } else {
                out.text("--------------- NO CURRENT SYSTEM ----------------\n");
            }
        }
        // These lines follow the outside code, so a fault in there leaves the file without them.
        out.text("\nCPU: ").text(prepared.cpu);
        out.text("\nGPU_VENDOR: ").text(prepared.gpuVendor);
        out.text("\nGPU_RENDER: ").text(prepared.gpuRenderer).text("\n");
    }
    ::close(fd);
}

void writeCrashLogFile() {
    const int fd = ::open(prepared.crashLogPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return;
    }
    {
        CrashText out(fd);
        writeLocalTime(out);
        out.text("\n\n").file(prepared.logPath);
    }
    ::close(fd);
}

// Kernel thread ids are never 0, which lets crashingThread use 0 for "nobody".
long currentThreadId() { return ::syscall(SYS_gettid); }

// Writes the report once per process. False for the thread that must not
// write: the one already writing (a fault inside the handler) or another one
// that waited for it.
bool claimReport() {
    const long self = currentThreadId();
    long expected = 0;
    // Nothing sets crashingThread back to 0, so a claim lasts until the process ends. When the
    // exchange fails, `expected` receives the owner's id, which tells a fault inside the handler
    // from a crash on another thread.
    if (crashingThread.compare_exchange_strong(expected, self)) {
        return true;
    }
    if (expected != self) {
        // Another thread is writing the report and ends the process when done.
        const struct timespec step {0, 10 * 1000 * 1000};
        // 300 steps of 10 ms make about 3 seconds; then the caller goes on to end the process
        // itself.
        for (int i = 0; i < otherThreadWaitSteps; ++i) {
            ::nanosleep(&step, nullptr);
        }
    }
    return false;
}

// The default action of SIGALRM ends the process, so a report that hangs cannot keep a crashed
// game alive. Setting it first replaces any other handler for that signal.
void startWatchdog() {
    ::signal(SIGALRM, SIG_DFL);
    ::alarm(watchdogSeconds);
}

// A thread that gets no claim skips the report and goes straight to the ending. The signal is
// blocked while its handler runs, so the raised one stays pending and takes effect when the
// handler returns.
void onFatalSignal(int signal) {
    if (claimReport()) {
        startWatchdog();
        writeCrashData();
    }
    // The default action ends the process with the original signal: raised
    // again, or met again when the faulting instruction reruns.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// Reached through std::terminate, for example by an uncaught exception. SIGABRT gets its default
// action before abort(), so the process ends there without passing through onFatalSignal.
[[noreturn]] void onTerminate() {
    if (claimReport()) {
        startWatchdog();
        writeCrashData();
    }
    ::signal(SIGABRT, SIG_DFL);
    std::abort();
}

}  // namespace

CrashDataSources& crashDataSources() {
    static CrashDataSources sources;
    return sources;
}

std::string processorBrand() {
#if defined(__x86_64__) || defined(__i386__)
    // Gives the highest extended leaf, or 0 when there are none; the loop then does not run and
    // the name is empty.
    unsigned int highest = __get_cpuid_max(0x80000000u, nullptr);
    char brand[64] = {};
    for (unsigned int leaf = 0x80000002u, slot = 0; leaf <= 0x80000004u && leaf <= highest; ++leaf, ++slot) {
        unsigned int registers[4] = {};
        if (__get_cpuid(leaf, &registers[0], &registers[1], &registers[2], &registers[3]) == 0) {
            break;
        }
        // Each leaf returns 16 characters in its four registers, so the three leaves fill bytes 0
        // to 47 and the rest stays zero.
        std::memcpy(brand + slot * 16, registers, 16);
    }
    brand[63] = '\0';
    return brand;
#else
    return {};
#endif
}

// prepareCrashReport leaves these two buffers alone, so this may be called before or after it.
void setCrashGpuInfo(const std::string& vendor, const std::string& renderer) {
    copyText(prepared.gpuVendor, sizeof prepared.gpuVendor, vendor);
    copyText(prepared.gpuRenderer, sizeof prepared.gpuRenderer, renderer);
}

void prepareCrashReport() {
    std::string folder = GameState::instance().searchPath;
    if (folder.empty()) {
        std::error_code error;
        folder = std::filesystem::current_path(error).string();
        if (error || folder.empty()) {
            folder.assign(1, '.');  // not = ".": GCC 12 warns falsely of overlap at -O3
        }
    }
    folder = engine::normalizeSeparators(folder);
    // Strips trailing slashes but keeps a lone "/", which is the root folder: "/game//" becomes
    // "/game".
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    const std::string logPath = engine::logFilePath();
    // The longest name added below, "/LOG_FOR_CRASH_REPORT.txt", takes 25 characters and a final
    // zero, within the 32 reserved. Without this test copyText would cut the path and the report
    // would go to some other file name.
    if (folder.size() + 32 >= pathCapacity || logPath.size() >= pathCapacity) {
        logMessage("CRASH REPORTER: THE GAME FOLDER PATH IS TOO LONG; REPORTS GO TO THE WORKING DIRECTORY");
        folder.assign(1, '.');  // not = ".": GCC 12 warns falsely of overlap at -O3
    }
    copyText(prepared.folder, sizeof prepared.folder, folder);
    copyText(prepared.crashDataPath, sizeof prepared.crashDataPath, folder + "/CRASH_DATA.txt");
    copyText(prepared.crashLogPath, sizeof prepared.crashLogPath, folder + "/LOG_FOR_CRASH_REPORT.txt");
    copyText(prepared.logPath, sizeof prepared.logPath, logPath);
    copyText(prepared.cpu, sizeof prepared.cpu, processorBrand());
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // The offset is in seconds east of UTC, 7200 for UTC+2. It is fixed here, so a clock change
    // during play shows up only after the next call.
    prepared.utcOffsetSeconds = localtime_r(&now, &local) != nullptr ? local.tm_gmtoff : 0;
}

bool installCrashReporter() {
    ReporterState& state = reporter();
    prepareCrashReport();
    // A repeated call still refreshes the prepared paths, for instance after the search path has
    // changed, but leaves the handlers as they are.
    if (state.installed) {
        return true;
    }
    // At least 64 KiB, because writeProfileSections alone places two buffers of 4 KiB or more on
    // the stack.
    state.alternateStack.resize(std::max<std::size_t>(SIGSTKSZ, 64 * 1024));
    stack_t stack{};
    stack.ss_sp = state.alternateStack.data();
    stack.ss_size = state.alternateStack.size();
    // After a stack overflow the normal stack has no room for a handler. The alternate stack
    // belongs to the calling thread alone; on other threads the handler runs on their own stack.
    if (::sigaltstack(&stack, nullptr) != 0) {
        state.lastError = std::string("no alternate signal stack: ") + std::strerror(errno);
        logMessage("CRASH REPORTER: NO ALTERNATE SIGNAL STACK");
        return false;
    }
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    action.sa_flags = SA_ONSTACK;
    // While the handler runs every crash signal is held back: a second fault
    // of the same kind then ends the process at once (the kernel does not
    // deliver a blocked fault), and an abort inside it comes back here, where
    // it is not handled twice.
    sigemptyset(&action.sa_mask);
    for (int signal : crashSignals) {
        sigaddset(&action.sa_mask, signal);
    }
    for (int signal : crashSignals) {
        if (::sigaction(signal, &action, nullptr) != 0) {
            state.lastError = "cannot handle signal " + std::to_string(signal) + ": " + std::strerror(errno);
            logMessage("CRASH REPORTER: CANNOT HANDLE SIGNAL %d", signal);
            return false;
        }
    }
    // Kept so that uninstallCrashReporter can put the former terminate handler back.
    state.previousTerminate = std::set_terminate(onTerminate);
    state.installed = true;
    logMessage("CRASH REPORTER INSTALLED (CPU: %s)", prepared.cpu);
    return true;
}

// A later successful install does not clear this text, so go by the result of
// installCrashReporter, not by whether this is empty.
std::string crashReporterLastError() {
    return reporter().lastError;
}

// The signals return to their default action, not to handlers set before the install. The
// alternate stack stays registered, which is fine because its memory lives in the static state.
void uninstallCrashReporter() {
    ReporterState& state = reporter();
    if (!state.installed) {
        return;
    }
    for (int signal : crashSignals) {
        ::signal(signal, SIG_DFL);
    }
    std::set_terminate(state.previousTerminate);
    state.installed = false;
}

// The log is copied last, after the lines logged while the first file was written. A failure to
// open one file does not stop the other, and the result is 1 in either case.
int writeCrashData() {
    engine::logLineInCrash("TESSARY CRASHED!");
    writeCrashDataFile();
    writeCrashLogFile();
    return 1;
}

}  // namespace game
