#include "support/TempDir.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testing_support {

namespace {

// Where the folders go: in memory (/dev/shm) when the machine has a gigabyte
// free there, else the system's temporary folder; TMPDIR, when set, decides.
// The game flushes every save to the disk (fsync), which on a real disk costs
// milliseconds a file: the save suites, thousands of saves each, waited on
// the disk far longer than they computed. Their kills stop a process, never
// the machine, so whether a write reached the platter changes no check.
std::filesystem::path temporaryRoot() {
    static const std::filesystem::path root = [] {
        const char* chosen = std::getenv("TMPDIR");
        if (chosen == nullptr || chosen[0] == '\0') {
            const char* memory = "/dev/shm";
            struct statvfs space;
            if (::statvfs(memory, &space) == 0 && ::access(memory, W_OK | X_OK) == 0 &&
                static_cast<unsigned long long>(space.f_bavail) * space.f_frsize >= (1ULL << 30)) {
                return std::filesystem::path(memory);
            }
        }
        return std::filesystem::temp_directory_path();
    }();
    return root;
}

}  // namespace

TempDir::TempDir() {
    std::string pattern = (temporaryRoot() / "tessary-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::write(const std::string& name, const std::string& content) const {
    std::filesystem::path target = std::filesystem::path(path_) / name;
    std::filesystem::create_directories(target.parent_path());
    std::ofstream(target, std::ios::binary) << content;
    return target.string();
}

std::string TempDir::read(const std::string& name) const {
    std::ifstream in(std::filesystem::path(path_) / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace testing_support
