#pragma once
// Local crash reporting. When the process crashes (a fatal signal or an
// uncaught exception), writeCrashData leaves two files in the game folder:
// CRASH_DATA.txt, a snapshot of the game state, the player file, the current
// mothership design and the current star system, and LOG_FOR_CRASH_REPORT.txt,
// a time stamp and a copy of log.txt. Nothing is uploaded and nothing restarts:
// the report stays on the player's disk.
//
// A crashing process may hold any lock and any allocator state, so the
// handler relies on nothing of the kind: the file paths, fixed texts and the
// time zone are prepared beforehand (prepareCrashReport), the report is
// written with plain write(2) calls through CrashText, the log lock is never
// taken, and the handler runs on its own stack. A second fault while the
// handler runs ends the process at once, a fault on another thread meanwhile
// waits for the first report, and a watchdog alarm ends a handler that hangs.

#include <string>

namespace game {

class CrashText;

// What other subsystems contribute to the report; each is optional and reads
// as 0 / empty until its subsystem registers it. They are called inside the
// crash handler: they must only read plain values and write through the
// CrashText, never allocate or lock.
struct CrashDataSources {
    float (*battleClock)() = nullptr;
    float (*gameTime)() = nullptr;
    float (*menuSceneClock)() = nullptr;
    // Writes the current star system section, or returns false when there is none.
    bool (*appendStarSystem)(CrashText& text) = nullptr;
};

CrashDataSources& crashDataSources();

// Prepares the report, then installs the signal and terminate handlers.
// False when the handlers could not be installed.
bool installCrashReporter();
// Captures what the handler needs (the game folder, GameState::searchPath or
// else the working directory; the log file's path; the processor's name; the
// time zone). Installing does it; the application delegate does it again
// once the game folder is set. Main thread only.
void prepareCrashReport();
// Why the last installation failed.
std::string crashReporterLastError();
void uninstallCrashReporter();
// Recorded once a GL context exists ("GPU_VENDOR: ", "GPU_RENDER: ").
void setCrashGpuInfo(const std::string& vendor, const std::string& renderer);
// The processor's brand text ("CPU: "), empty when the processor gives none.
std::string processorBrand();

// Writes both files into the prepared game folder. Always returns 1.
// Signal-safe once prepareCrashReport has run.
int writeCrashData();

}  // namespace game
