/*
 * Makes up random-looking file names and claims one by creating the file. The name alone
 * guarantees nothing; exclusive creation decides who owns it, and a clash leads to another token,
 * up to a fixed number of tries. A claim is an empty file, which is also how releasing recognises
 * one that was never filled.
 */
#include "engine/platform/UniqueFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr int tokenLength = 12;
constexpr int claimAttempts = 64;

// Scrambles 64 bits with wrapping unsigned arithmetic. Each step can be undone, so two different
// inputs never give the same result.
uint64_t mix(uint64_t value) {
    value += 0x9e3779b97f4a7c15ull;
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ull;
    value = (value ^ (value >> 27)) * 0x94d049bb133111ebull;
    return value ^ (value >> 31);
}

// Differs between calls, processes and runs: the clock, the process id and
// a sequence number are mixed; the exclusive creation settles collisions.
std::string nextToken() {
    static std::atomic<uint64_t> sequence{0};
    const auto now = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    const auto ticks = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    uint64_t state = mix(now ^ mix(ticks) ^ mix(static_cast<uint64_t>(::getpid()) << 32) ^
                         mix(sequence.fetch_add(1) + 0x51ed27u));
    static const char alphabet[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string token;
    for (int i = 0; i < tokenLength; ++i) {
        // Each digit divides the state by 36. After eight it is at most about 6.5 million, so it
        // is mixed back to a full 64 bits before the last four digits are drawn.
        if (i == 8) {
            state = mix(state);
        }
        token += alphabet[state % 36];
        state /= 36;
    }
    return token;
}

}  // namespace

std::optional<ClaimedFile> claimUniqueFile(const std::string& folder, const std::string& extension) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        logMessage("CANNOT CREATE FOLDER %s: %s", folder.c_str(), error.message().c_str());
        return std::nullopt;
    }
    for (int attempt = 0; attempt < claimAttempts; ++attempt) {
        ClaimedFile claimed;
        claimed.token = nextToken();
        claimed.path = folder + "/" + claimed.token + extension;
        const int fd = ::open(claimed.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            return claimed;
        }
        // Only a taken name is worth another try. Other errors, such as a missing permission or a
        // full disk, are logged and end the search at once.
        if (errno != EEXIST) {
            logMessage("CANNOT CREATE FILE %s: %s", claimed.path.c_str(), std::strerror(errno));
            return std::nullopt;
        }
    }
    logMessage("NO FREE FILE NAME FOUND IN %s", folder.c_str());
    return std::nullopt;
}

void releaseClaimedFile(const ClaimedFile& file) {
    struct stat info {};
    // The size check keeps a file that has received content; a file already gone is passed over.
    if (::stat(file.path.c_str(), &info) == 0 && info.st_size == 0) {
        ::unlink(file.path.c_str());
    }
}

}  // namespace engine
