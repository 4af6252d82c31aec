#pragma once
// The engine log: printf-style diagnostic lines from every subsystem. Lines go
// to standard output, flushed one by one so that a pipe sees each line as it
// is written, and, with file logging on, are appended to log.txt in the game
// folder (or the working directory before the game folder is known).
// Calls are serialised, so the battle and loader threads may log too.

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

// Returns 0 when muted or after a file write, else the characters written to
// standard output.
int logMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Always appends to the log file, whatever the file-logging flag says.
void logMessageToFile(const char* format, ...) __attribute__((format(printf, 1, 2)));
// For the crash handler: writes one line with plain write(2) calls to
// standard output and, with file logging on, to log.txt, without the lock
// (which the crashed thread may hold), the sink or any allocation.
void logLineInCrash(const char* text);

// Coarse wall clock: milliseconds since start-up as a 32-bit count, in seconds.
float currentTimeSeconds();
// Replaces the milliseconds behind currentTimeSeconds (a scripted run on a
// fixed-step clock counts game time); an empty function restores the wall
// clock. Set it before other threads read the clock.
void setCurrentTimeSource(std::function<uint32_t()> milliseconds);

void setLogMuted(bool muted);
bool isLogMuted();
void setFileLogging(bool enabled);
bool isFileLogging();
// The folder that holds log.txt; empty means the working directory.
void setLogFolder(const std::string& folder);
std::string logFilePath();

// Tests capture lines here; the sink replaces the standard-output copy while set.
using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);

}  // namespace engine
