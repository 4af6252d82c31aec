#include "FuzzSupport.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/GamePath.h"
#include "engine/platform/Headless.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"

namespace fuzz {

namespace fs = std::filesystem;

namespace {

// The scratch root goes at exit. It lies in TESSARY_FUZZ_SCRATCH when set
// (tools/fuzz.sh gives a folder in memory that it removes itself, since a
// fuzzer may end without running destructors), else in the temporary folder.
struct ScratchRoot {
    std::string path;
    ScratchRoot() {
        const char* given = std::getenv("TESSARY_FUZZ_SCRATCH");
        std::string pattern = given != nullptr && given[0] != '\0' ? std::string(given)
                                                                    : fs::temp_directory_path().string();
        pattern += "/tessary-fuzz-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        path = pattern;
    }
    ~ScratchRoot() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

ScratchRoot& scratchRoot() {
    static ScratchRoot root;
    return root;
}

std::string& currentFolder() {
    static std::string folder;
    return folder;
}

}  // namespace

void prepare() {
    static const bool prepared = [] {
        engine::setLogMuted(true);
        engine::setLogSink([](const std::string&) {});
        // Lines that always go to the file: "/dev/null/log.txt" can never be
        // made, so they go nowhere.
        engine::setLogFolder("/dev/null");
        engine::setHeadless(true);
        game::GameSettings::setExitHandler([] {});
        return true;
    }();
    (void)prepared;
}

const std::string& useGameFolder(const std::string& target) {
    std::string& folder = currentFolder();
    folder = scratchRoot().path + "/" + target;
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    engine::setGameFolder(folder);
    game::GameState::instance().searchPath = folder;
    return folder;
}

ObjectScope::ObjectScope() { engine::AutoreleasePoolStack::instance()->push(); }

ObjectScope::~ObjectScope() { engine::AutoreleasePoolStack::instance()->pop(); }

std::string writeScratchFile(const std::string& name, const uint8_t* data, std::size_t size) {
    const std::string& folder = currentFolder().empty() ? useGameFolder("files") : currentFolder();
    const fs::path path = fs::path(folder) / name;
    writeScratchFileAt(path.string(), data, size);
    return path.string();
}

void writeScratchFileAt(const std::string& path, const uint8_t* data, std::size_t size) {
    std::error_code ignored;
    fs::create_directories(fs::path(path).parent_path(), ignored);
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
}

}  // namespace fuzz
