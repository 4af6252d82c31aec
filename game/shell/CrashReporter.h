#pragma once
// Local crash reporting. When the process crashes (a fatal signal or an
// uncaught exception), writeCrashData leaves two files in the game folder:
// CRASH_DATA.txt, a snapshot of the game state, the player file, the current
// mothership design and the current star system, and LOG_FOR_CRASH_REPORT.txt,
// a time stamp and a copy of log.txt. Nothing is uploaded and nothing restarts:
// the report stays on the player's disk. The handler runs on its own stack and
// its file names are prepared when it is installed; the rest is best effort,
// as anything a crashing process does.

#include <string>

namespace game {

// What other subsystems contribute to the report; each is optional and reads
// as 0 / empty until its subsystem registers it.
struct CrashDataSources {
    float (*battleClock)() = nullptr;
    float (*gameTime)() = nullptr;
    float (*menuSceneClock)() = nullptr;
    // Appends the current star system section, or returns false when there is none.
    bool (*appendStarSystem)(std::string& text) = nullptr;
};

CrashDataSources& crashDataSources();

// Installs the signal and terminate handlers and records the report's
// properties. False when the handlers could not be installed.
bool installCrashReporter();
void uninstallCrashReporter();
// Recorded once a GL context exists ("GPU_VENDOR: ", "GPU_RENDER: ").
void setCrashGpuInfo(const std::string& vendor, const std::string& renderer);
// The processor's brand text ("CPU: "), empty when the processor gives none.
std::string processorBrand();

// Writes both files into the game folder (GameState::searchPath, else the
// working directory). Always returns 1.
int writeCrashData();

}  // namespace game
