/*
 * Formats printf-style lines, sends them to standard output or a sink and optionally appends them
 * to a file; a coarse millisecond clock lives beside it. Ordinary logging holds one mutex from
 * reading the settings to the end of the file write, and the helpers ending in Locked expect it to
 * be held already. The crash path takes no lock, so the setters copy the settings it needs into a
 * separate mirror. The clock source is not covered by that mutex.
 */
#include "engine/base/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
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

// Built on first use, so logging also works from static initialisers that run before this file's
// own.
LogState& state() {
    static LogState logState;
    return logState;
}

std::string filePathLocked(const LogState& s) { return s.folder.empty() ? "log.txt" : s.folder + "/log.txt"; }

// What the crash handler reads without the lock: copies kept up to date by
// the setters. A log folder path longer than the buffer leaves file lines out.
struct CrashMirror {
    std::atomic<bool> muted{false};
    std::atomic<bool> fileLogging{false};
    char path[4096] = "log.txt";
};
CrashMirror crashMirror;

void mirrorPathLocked(const LogState& s) {
    const std::string path = filePathLocked(s);
    // The strict comparison leaves room for the terminator: a path of 4095 characters fits, one of
    // 4096 empties the mirror.
    if (path.size() < sizeof crashMirror.path) {
        std::memcpy(crashMirror.path, path.c_str(), path.size() + 1);
    } else {
        crashMirror.path[0] = '\0';
    }
}

// write may accept only part of the text, so the loop advances and tries the rest: if 4 of 10
// bytes go out, the next pass sends 6. An interrupted call is repeated; any other failure drops
// the remainder.
void writeRaw(int fd, const char* text, std::size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(fd, text, length);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        text += written;
        length -= static_cast<std::size_t>(written);
    }
}

void appendToFileLocked(const LogState& s, const char* text) {
    // Opening and closing for each line means a new folder takes effect on the next line. If the
    // file cannot be opened, the line is dropped silently.
    if (std::FILE* file = std::fopen(filePathLocked(s).c_str(), "a")) {
        std::fputs(text, file);
        std::fputc('\n', file);
        std::fclose(file);
    }
}

// The sink runs with the log mutex held, so it must not call back into the locking log functions.
// Its count leaves out the newline that printf includes: "hi" yields 2 through a sink and 3 on
// standard output.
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
    // Muting stops the file line as well here, unlike in logMessageToFile.
    if (s.muted) {
        return 0;
    }
    char buffer[bufferSize];
    va_list args;
    va_start(args, format);
    // Longer text is cut to 16384 characters plus the terminator.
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
        // Only the standard output or sink copy is cut to 2048 characters; the file receives the
        // whole buffer.
        std::string copy(buffer, std::min(std::char_traits<char>::length(buffer), standardOutputCopyLimit));
        writeOutputLocked(s, copy.c_str());
    }
    appendToFileLocked(s, buffer);
}

namespace {
std::function<uint32_t()>& currentTimeSource() {
    static std::function<uint32_t()> source;
    return source;
}
}  // namespace

float currentTimeSeconds() {
    // The first call fixes the start, so on the wall clock that call reads about 0.
    static const auto start = std::chrono::steady_clock::now();
    uint32_t ticks = 0;
    if (const std::function<uint32_t()>& source = currentTimeSource(); source) {
        ticks = source();
    } else {
        auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        ticks = static_cast<uint32_t>(elapsed.count());
    }
    // The 32-bit count wraps after about 49.7 days. Past 2^24 ms, about 4.7 hours, a float can no
    // longer tell every single millisecond apart.
    return static_cast<float>(ticks) / 1000.0f;
}

void setCurrentTimeSource(std::function<uint32_t()> milliseconds) {
    currentTimeSource() = std::move(milliseconds);
}

void logLineInCrash(const char* text) {
    if (crashMirror.muted.load()) {
        return;
    }
    const std::size_t length = std::strlen(text);
    writeRaw(STDOUT_FILENO, text, length);
    writeRaw(STDOUT_FILENO, "\n", 1);
    // An empty path is the mark mirrorPathLocked leaves when the path did not fit.
    if (crashMirror.fileLogging.load() && crashMirror.path[0] != '\0') {
        const int fd = ::open(crashMirror.path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0) {
            writeRaw(fd, text, length);
            writeRaw(fd, "\n", 1);
            ::close(fd);
        }
    }
}

void setLogMuted(bool muted) {
    std::lock_guard lock(state().mutex);
    state().muted = muted;
    // Setting the mirror under the same lock keeps two concurrent setters from leaving it
    // different from the state.
    crashMirror.muted = muted;
}

bool isLogMuted() {
    std::lock_guard lock(state().mutex);
    return state().muted;
}

void setFileLogging(bool enabled) {
    std::lock_guard lock(state().mutex);
    state().fileLogging = enabled;
    crashMirror.fileLogging = enabled;
}

bool isFileLogging() {
    std::lock_guard lock(state().mutex);
    return state().fileLogging;
}

void setLogFolder(const std::string& folder) {
    std::lock_guard lock(state().mutex);
    state().folder = folder;
    // The mirror is built from the stored folder, so this has to follow the assignment.
    mirrorPathLocked(state());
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
