/*
 * Cleans path texts and places them under one process-wide game folder. setGameFolder stores the
 * folder already normalised and without a trailing slash, and resolveGamePath depends on that form
 * for its prefix test. formatGamePath builds its text first and then takes the same route, while
 * isNameInsideFolder is a separate check that reads no stored folder.
 */
#include "engine/platform/GamePath.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace engine {

namespace {
std::string& folderStorage() {
    static std::string folder;
    return folder;
}
}  // namespace

void setGameFolder(const std::string& folder) {
    std::string normalized = normalizeSeparators(folder);
    // The size test keeps a folder of "/" from being stripped to an empty string, which would mean
    // that no folder is set.
    while (normalized.size() > 1 && normalized.back() == '/') {
        normalized.pop_back();
    }
    folderStorage() = normalized;
}

const std::string& gameFolder() { return folderStorage(); }

std::string normalizeSeparators(std::string_view path) {
    std::string result;
    result.reserve(path.size());
    for (char c : path) {
        if (c == '\\') {
            c = '/';
        }
        if (c == '/' && !result.empty() && result.back() == '/') {
            continue;
        }
        result.push_back(c);
    }
    return result;
}

std::string resolveGamePath(std::string_view path) {
    std::string normalized = normalizeSeparators(path);
    if (normalized.empty() || normalized.front() != '/') {
        return normalized;
    }
    const std::string& folder = gameFolder();
    // The slash is part of the comparison so that a sibling does not match: with folder
    // "/data/game", "/data/game2/a.png" is still treated as a game path and becomes
    // "/data/game/data/game2/a.png".
    if (!folder.empty() &&
        (normalized == folder || normalized.compare(0, folder.size() + 1, folder + "/") == 0)) {
        return normalized;
    }
    std::string relative = normalized.substr(1);
    if (folder.empty()) {
        return relative;
    }
    return folder == "/" ? "/" + relative : folder + "/" + relative;
}

bool isNameInsideFolder(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\' || name.find(':') != std::string_view::npos) {
        return false;
    }
    std::size_t start = 0;
    // Walks the parts between separators of either kind. Only a part that is exactly ".." fails,
    // so "a/../b" is refused and "a..b" passes.
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) {
            end = name.size();
        }
        if (name.substr(start, end - start) == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

std::string formatGamePath(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // The first pass only measures. It consumes a copy of the argument list because the second
    // pass needs the list unread.
    int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) + 1 : 1, '\0');
    if (size > 0) {
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
    }
    va_end(args);
    return resolveGamePath(buffer.data());
}

}  // namespace engine
