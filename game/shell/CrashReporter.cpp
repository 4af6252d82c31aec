#include "game/shell/CrashReporter.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <fstream>
#include <sstream>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include "engine/base/Log.h"
#include "engine/platform/GamePath.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::logMessage;

namespace {

constexpr int crashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

struct ReporterState {
    bool installed = false;
    std::terminate_handler previousTerminate = nullptr;
    std::vector<char> alternateStack;
    std::string cpu;
    std::string gpuVendor;
    std::string gpuRenderer;
    std::string lastError;
};

ReporterState& reporter() {
    static ReporterState state;
    return state;
}

volatile sig_atomic_t crashing = 0;

std::string gameFolderPath() {
    const std::string& folder = GameState::instance().searchPath;
    return folder.empty() ? std::string(".") : engine::normalizeSeparators(folder);
}

std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Plain writes: no buffered streams in a crashing process.
void writeWholeFile(const std::string& path, const std::string& text) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return;
    }
    const char* cursor = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t written = ::write(fd, cursor, left);
        if (written <= 0) {
            break;
        }
        cursor += written;
        left -= static_cast<std::size_t>(written);
    }
    ::close(fd);
}

std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatted(const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

float sourceValue(float (*source)()) { return source ? source() : 0.0f; }

std::string crashDataText(const std::string& folder) {
    const GameState& state = GameState::instance();
    const CrashDataSources& sources = crashDataSources();
    std::string text = "------------ GAME STATE DATA ------------------\n";
    text += formatted(
        "PLAY_TIME: %f \nTOTAL_TIME: %f \nMANAGER_TIME: %f \nRETURNING_FROM_BATTLE: %d\nBATCHES_CREATED: "
        "%d\nGALAXY_VIEWS_LOADED: %d\n",
        static_cast<double>(sourceValue(sources.battleClock)), static_cast<double>(sourceValue(sources.gameTime)),
        static_cast<double>(sourceValue(sources.menuSceneClock)), state.returningFromBattle ? 1 : 0,
        state.batchBuildCount, state.galaxyViewCount);
    text += "\n";

    if (state.profile == nullptr) {
        text += "NO PLAYER SELECTED\n";
        return text;
    }
    const std::string& name = state.profile->name;
    text += name + "\n";
    const std::string playerPath = folder + "/PLAYERS/" + name + "/" + name + ".plr";
    logMessage("LOADING PLAYER FILE DATA FOR ERROR REPORTING: %s", playerPath.c_str());
    text += "--------------- PLAYER JSON DATA ----------------\n";
    text += readWholeFile(playerPath) + "\n\n";

    if (state.profile->currentShipName.size() > 3) {
        const std::string shipPath = folder + "/PLAYERS/" + name + "/SHIPS/players_ship.json";
        logMessage("LOADING PLAYER FILE DATA FOR ERROR REPORTING: %s", shipPath.c_str());
        text += "--------------- PLAYER CURRENT MOTHERSHIP ----------------\n";
        text += readWholeFile(shipPath) + "\n\n";
    }

    std::string system;
    if (state.currentStarSystem != nullptr && sources.appendStarSystem && sources.appendStarSystem(system)) {
        text += "--------------- CURRENT SYSTEM ----------------\n" + system;
    } else {
        text += "--------------- NO CURRENT SYSTEM ----------------\n";
    }
    return text;
}

void onFatalSignal(int signal) {
    if (crashing == 0) {
        crashing = 1;
        writeCrashData();
    }
    // Let the default action end the process with the original signal.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

[[noreturn]] void onTerminate() {
    if (crashing == 0) {
        crashing = 1;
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
    unsigned int highest = __get_cpuid_max(0x80000000u, nullptr);
    char brand[64] = {};
    for (unsigned int leaf = 0x80000002u, slot = 0; leaf <= 0x80000004u && leaf <= highest; ++leaf, ++slot) {
        unsigned int registers[4] = {};
        if (__get_cpuid(leaf, &registers[0], &registers[1], &registers[2], &registers[3]) == 0) {
            break;
        }
        std::memcpy(brand + slot * 16, registers, 16);
    }
    brand[63] = '\0';
    return brand;
#else
    return {};
#endif
}

void setCrashGpuInfo(const std::string& vendor, const std::string& renderer) {
    reporter().gpuVendor = vendor;
    reporter().gpuRenderer = renderer;
}

bool installCrashReporter() {
    ReporterState& state = reporter();
    if (state.installed) {
        return true;
    }
    state.cpu = processorBrand();
    state.alternateStack.resize(std::max<std::size_t>(SIGSTKSZ, 64 * 1024));
    stack_t stack{};
    stack.ss_sp = state.alternateStack.data();
    stack.ss_size = state.alternateStack.size();
    if (::sigaltstack(&stack, nullptr) != 0) {
        state.lastError = std::string("no alternate signal stack: ") + std::strerror(errno);
        logMessage("CRASH REPORTER: NO ALTERNATE SIGNAL STACK");
        return false;
    }
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : crashSignals) {
        if (::sigaction(signal, &action, nullptr) != 0) {
            state.lastError = "cannot handle signal " + std::to_string(signal) + ": " + std::strerror(errno);
            logMessage("CRASH REPORTER: CANNOT HANDLE SIGNAL %d", signal);
            return false;
        }
    }
    state.previousTerminate = std::set_terminate(onTerminate);
    state.installed = true;
    logMessage("CRASH REPORTER INSTALLED (CPU: %s)", state.cpu.c_str());
    return true;
}

std::string crashReporterLastError() {
    return reporter().lastError;
}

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

int writeCrashData() {
    logMessage("TESSARY CRASHED!");
    const std::string folder = gameFolderPath();
    const ReporterState& state = reporter();
    std::string data = crashDataText(folder);
    data += "\nCPU: " + state.cpu + "\nGPU_VENDOR: " + state.gpuVendor + "\nGPU_RENDER: " + state.gpuRenderer + "\n";
    writeWholeFile(folder + "/CRASH_DATA.txt", data);

    std::time_t now = std::time(nullptr);
    std::string log = std::asctime(std::localtime(&now));
    log += "\n\n" + readWholeFile(folder + "/log.txt");
    writeWholeFile(folder + "/LOG_FOR_CRASH_REPORT.txt", log);
    return 1;
}

}  // namespace game
