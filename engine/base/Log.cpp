#include "engine/base/Log.h"

#include <chrono>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <mutex>

namespace engine {

namespace {
constexpr std::size_t bufferSize = 16385;
constexpr std::size_t standardOutputCopyLimit = 2048;

struct LogState {
    std::mutex mutex;
    bool muted = false;
    bool fileLogging = false;
    std::string folder;
    LogSink sink;
};

LogState& state() {
    static LogState logState;
    return logState;
}

std::string filePathLocked(const LogState& s) { return s.folder.empty() ? "log.txt" : s.folder + "/log.txt"; }

void appendToFileLocked(const LogState& s, const char* text) {
    if (std::FILE* file = std::fopen(filePathLocked(s).c_str(), "a")) {
        std::fputs(text, file);
        std::fputc('\n', file);
        std::fclose(file);
    }
}

int writeOutputLocked(const LogState& s, const char* text) {
    if (s.sink) {
        s.sink(text);
        return static_cast<int>(std::char_traits<char>::length(text));
    }
    const int written = std::printf("%s\n", text);
    // Whole lines at once, also when standard output is a pipe or a file.
    std::fflush(stdout);
    return written;
}
}  // namespace

int logMessage(const char* format, ...) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.muted) {
        return 0;
    }
    char buffer[bufferSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    int written = writeOutputLocked(s, buffer);
    if (!s.fileLogging) {
        return written;
    }
    appendToFileLocked(s, buffer);
    return 0;
}

void logMessageToFile(const char* format, ...) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    char buffer[bufferSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (!s.muted) {
        std::string copy(buffer, std::min(std::char_traits<char>::length(buffer), standardOutputCopyLimit));
        writeOutputLocked(s, copy.c_str());
    }
    appendToFileLocked(s, buffer);
}

float currentTimeSeconds() {
    static const auto start = std::chrono::steady_clock::now();
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    auto ticks = static_cast<uint32_t>(elapsed.count());
    return static_cast<float>(ticks) / 1000.0f;
}

void setLogMuted(bool muted) {
    std::lock_guard lock(state().mutex);
    state().muted = muted;
}

bool isLogMuted() {
    std::lock_guard lock(state().mutex);
    return state().muted;
}

void setFileLogging(bool enabled) {
    std::lock_guard lock(state().mutex);
    state().fileLogging = enabled;
}

bool isFileLogging() {
    std::lock_guard lock(state().mutex);
    return state().fileLogging;
}

void setLogFolder(const std::string& folder) {
    std::lock_guard lock(state().mutex);
    state().folder = folder;
}

std::string logFilePath() {
    std::lock_guard lock(state().mutex);
    return filePathLocked(state());
}

void setLogSink(LogSink sink) {
    std::lock_guard lock(state().mutex);
    state().sink = std::move(sink);
}

}  // namespace engine
