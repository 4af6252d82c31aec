#include "game/shell/DamagedFile.h"

#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/platform/SafeFile.h"

namespace game {

using engine::logMessage;

namespace {

bool sameContent(const std::string& a, const std::string& b) {
    bool exists = false;
    const std::string first = readWholeFile(a, exists);
    const std::string second = readWholeFile(b, exists);
    return exists && first == second;
}

}  // namespace

std::string readWholeFile(const std::string& path, bool& exists) {
    std::error_code error;
    exists = std::filesystem::exists(path, error);
    std::string text;
    engine::readWholeFile(path, text);
    return text;
}

bool keepDamagedCopy(const std::string& path, const char* what) {
    for (int n = 1; n <= 100; ++n) {
        const std::string copy = n == 1 ? path + ".corrupt" : path + ".corrupt." + std::to_string(n);
        std::error_code error;
        if (std::filesystem::exists(copy, error)) {
            if (sameContent(path, copy)) {
                logMessage("DAMAGED %s ALREADY KEPT AS: %s", what, copy.c_str());
                return true;
            }
            continue;
        }
        if (std::filesystem::copy_file(path, copy, error)) {
            logMessage("DAMAGED %s KEPT AS: %s", what, copy.c_str());
            return true;
        }
        logMessage("ERROR! DAMAGED %s COULD NOT BE KEPT: %s: %s", what, copy.c_str(), error.message().c_str());
        return false;
    }
    logMessage("ERROR! TOO MANY DAMAGED COPIES OF: %s", path.c_str());
    return false;
}

}  // namespace game
