/*
 * Resolves file names by trying each search path with each resolution directory, in order, and
 * reads whole files into memory. The first candidate that exists wins and is cached under the name
 * asked for. Changing the search paths, the resolution order or the lookup dictionary does not
 * clear that cache, so names already resolved keep their old path until purgeCachedEntries is
 * called. A name that is found nowhere comes back unchanged.
 */
#include "engine/platform/FileUtils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"

namespace engine {

namespace {
FileUtils* sharedInstance = nullptr;
// Kept outside the instance, so the setting survives destroyInstance.
bool popupNotify = true;

std::string workingDirectoryRoot() {
    // The static is initialised once, so a later change of working directory does not move the
    // root.
    static const std::string root = [] {
        std::error_code error;
        std::string cwd = std::filesystem::current_path(error).string();
        if (error || cwd.empty()) {
            return std::string("./");
        }
        if (cwd.back() != '/') {
            cwd.push_back('/');
        }
        return cwd;
    }();
    return root;
}

// An empty prefix matches nothing; otherwise an empty resource root would make every name that
// begins with '/' absolute.
bool startsWith(const std::string& text, const std::string& prefix) {
    return !prefix.empty() && text.compare(0, prefix.size(), prefix) == 0;
}

// Directories count as existing too; getFileData sorts them out when it reads.
bool pathExists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}
}  // namespace

FileUtils* FileUtils::instance() {
    if (sharedInstance == nullptr) {
        sharedInstance = new FileUtils();
        // A failed init leaves no instance behind: the caller gets null and the next call tries
        // again.
        if (!sharedInstance->init()) {
            delete sharedInstance;
            sharedInstance = nullptr;
        }
    }
    return sharedInstance;
}

void FileUtils::destroyInstance() {
    delete sharedInstance;
    sharedInstance = nullptr;
}

FileUtils::~FileUtils() {
    if (filenameLookup_ != nullptr) {
        filenameLookup_->release();
    }
}

bool FileUtils::init() {
    defaultResourceRoot_ = workingDirectoryRoot();
    searchPaths_.push_back(defaultResourceRoot_);
    // The empty entry stands for the search directory itself. With no entries the inner loop of
    // fullPathForFilename would try nothing.
    resolutionsOrder_.push_back("");
    return true;
}

// The search paths are not rebuilt here: they keep the root they were made with until
// setSearchPaths is called.
void FileUtils::setDefaultResourceRoot(const std::string& root) {
    defaultResourceRoot_ = root;
    if (!defaultResourceRoot_.empty() && defaultResourceRoot_.back() != '/') {
        defaultResourceRoot_.push_back('/');
    }
}

void FileUtils::purgeCachedEntries() { fullPathCache_.clear(); }

FileData FileUtils::getFileData(const std::string& name, const char* mode) {
    FileData result;
    const std::string fullPath = fullPathForFilename(name);
    std::FILE* file = std::fopen(fullPath.c_str(), mode);
    if (file == nullptr) {
        logMessage("Get data from file(%s) failed!", name.c_str());
        return result;
    }
    long size = -1;
    struct stat info;
    // Opening a directory for reading can succeed, so the file type is checked as well. Anything
    // but a regular file leaves size at -1.
    const bool regular = ::fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode);
    if (regular && std::fseek(file, 0, SEEK_END) == 0) {
        size = std::ftell(file);
        std::fseek(file, 0, SEEK_SET);
    }
    if (size < 0) {
        // A directory or an unseekable stream: nothing to read as a file.
        std::fclose(file);
        logMessage("Get data from file(%s) failed!", name.c_str());
        return result;
    }
    // One spare byte so that an empty file still gives a buffer.
    result.bytes.reset(new unsigned char[static_cast<std::size_t>(size) + 1]);
    // The size is what was actually read, which can be less than what was measured. The added zero
    // is not counted: a 3-byte file gets a 4-byte buffer, size 3 and a zero at index 3.
    result.size = std::fread(result.bytes.get(), 1, static_cast<std::size_t>(size), file);
    result.bytes[result.size] = 0;
    std::fclose(file);
    return result;
}

std::string FileUtils::fullPathForFilename(const std::string& name) {
    if (isAbsolutePath(name)) {
        return name;
    }
    auto cached = fullPathCache_.find(name);
    if (cached != fullPathCache_.end()) {
        return cached->second;
    }
    const std::string newName = getNewFilename(name);
    // Search paths take precedence over resolutions: with paths A/ and B/ and resolutions hd/ and
    // "", the order is A/hd/, A/, B/hd/, B/.
    for (const std::string& searchPath : searchPaths_) {
        for (const std::string& resolution : resolutionsOrder_) {
            std::string path = getPathForFilename(newName, resolution, searchPath);
            if (!path.empty()) {
                fullPathCache_[name] = path;
                return path;
            }
        }
    }
    // A miss is not cached, so a file created later is still found, at the cost of a full search
    // on each request.
    return name;
}

std::string FileUtils::getNewFilename(const std::string& name) {
    if (filenameLookup_ != nullptr) {
        if (auto* text = dynamic_cast<String*>(filenameLookup_->objectForKey(name))) {
            if (!text->text().empty()) {
                return text->text();
            }
        }
    }
    return name;
}

std::string FileUtils::getPathForFilename(const std::string& name, const std::string& resolutionDirectory,
                                          const std::string& searchPath) {
    std::string directory;
    std::string file = name;
    std::size_t slash = name.rfind('/');
    if (slash != std::string::npos) {
        directory = name.substr(0, slash + 1);
        file = name.substr(slash + 1);
    }
    // The resolution directory goes between the name's own directory and the file: "ui/icon.png"
    // with "hd/" under "/game/" becomes "/game/ui/hd/icon.png".
    return getFullPathForDirectoryAndFilename(searchPath + directory + resolutionDirectory, file);
}

// An empty result tells fullPathForFilename to go on to the next candidate.
std::string FileUtils::getFullPathForDirectoryAndFilename(const std::string& directory, const std::string& name) {
    std::string path = directory + name;
    return isFileExist(path) ? path : std::string();
}

void FileUtils::loadFilenameLookupDictionaryFromFile(const std::string& name) {
    const std::string fullPath = fullPathForFilename(name);
    if (fullPath.empty()) {
        return;
    }
    Dictionary* dictionary = createDictionaryFromFile(fullPath);
    if (dictionary == nullptr) {
        return;
    }
    if (auto* metadata = dynamic_cast<Dictionary*>(dictionary->objectForKey("metadata"))) {
        if (metadata->stringForKey("version")->intValue() == 1) {
            if (auto* filenames = dynamic_cast<Dictionary*>(dictionary->objectForKey("filenames"))) {
                // The lookup takes its own reference, so it outlives the release of the enclosing
                // dictionary below.
                setFilenameLookupDictionary(filenames);
            }
        }
    }
    dictionary->release();
}

// Retaining before releasing keeps the dictionary alive when the current one is set again. Null
// removes the lookup.
void FileUtils::setFilenameLookupDictionary(Dictionary* dictionary) {
    if (dictionary != nullptr) {
        dictionary->retain();
    }
    if (filenameLookup_ != nullptr) {
        filenameLookup_->release();
    }
    filenameLookup_ = dictionary;
}

// Builds a sibling path without searching or checking that it exists: "a.png" relative to
// "fonts/a.fnt" gives "fonts/a.png", unless the lookup renames it.
std::string FileUtils::fullPathFromRelativeFile(const std::string& name, const std::string& relativeFile) {
    std::size_t slash = relativeFile.rfind('/');
    std::string directory = slash == std::string::npos ? std::string() : relativeFile.substr(0, slash + 1);
    return directory + getNewFilename(name);
}

void FileUtils::setSearchResolutionsOrder(const std::vector<std::string>& order) {
    resolutionsOrder_.clear();
    bool hasEmpty = false;
    for (std::string entry : order) {
        if (entry.empty()) {
            hasEmpty = true;
        } else if (entry.back() != '/') {
            entry.push_back('/');
        }
        resolutionsOrder_.push_back(entry);
    }
    // The plain directory is tried last unless the caller placed it elsewhere: {"hd"} becomes
    // {"hd/", ""}.
    if (!hasEmpty) {
        resolutionsOrder_.push_back("");
    }
}

// Stored as given, behind the existing entries, so a directory must already end in '/'.
void FileUtils::addSearchResolutionsOrder(const std::string& order) { resolutionsOrder_.push_back(order); }

// Relative paths are placed under the resource root, which is itself appended last when not
// listed: with root "/game/", {"mods"} becomes "/game/mods/", "/game/".
void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    bool hasRoot = false;
    for (const std::string& given : paths) {
        std::string path = isAbsolutePath(given) ? given : defaultResourceRoot_ + given;
        if (!path.empty() && path.back() != '/') {
            path.push_back('/');
        }
        hasRoot = hasRoot || path == defaultResourceRoot_;
        searchPaths_.push_back(path);
    }
    if (!hasRoot) {
        searchPaths_.push_back(defaultResourceRoot_);
    }
}

// Environment values that do not begin with '/' are passed over. The directory is created on
// demand, and the resource root is the fallback when neither variable serves or creation fails.
std::string FileUtils::getWritablePath() {
    std::string base;
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome != nullptr && dataHome[0] == '/') {
        base = dataHome;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        base = std::string(home) + "/.local/share";
    } else {
        return defaultResourceRoot_;
    }
    std::string path = base + "/tessary/";
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return error ? defaultResourceRoot_ : path;
}

// A relative name is checked against the resource root alone, not the search paths.
bool FileUtils::isFileExist(const std::string& name) {
    if (name.empty()) {
        return false;
    }
    return pathExists(isAbsolutePath(name) ? name : defaultResourceRoot_ + name);
}

bool FileUtils::isAbsolutePath(const std::string& name) {
    if (name.empty() || name.front() != '/') {
        return false;
    }
    // A name under the root counts as absolute even when nothing exists there, so
    // fullPathForFilename returns it without searching.
    return startsWith(name, defaultResourceRoot_) || pathExists(name);
}

void FileUtils::setPopupNotify(bool notify) { popupNotify = notify; }

bool FileUtils::isPopupNotify() { return popupNotify; }

}  // namespace engine
