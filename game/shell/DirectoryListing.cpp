/*
 * Walks one folder as a small state machine kept in the listing. Opening checks the path, copies
 * it and starts a search at stage 0; reading describes the current position without moving, and
 * stepping moves the stage or the system iterator. A failed open or step closes the listing, while
 * a failed read leaves it in place so the caller can step past the entry.
 */
#include "game/shell/DirectoryListing.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace game {

namespace fs = std::filesystem;

// The system's iterator, led by the two entries it never yields.
struct DirectorySearch {
    fs::directory_iterator iterator;
    // 0 ".", 1 "..", 2 the iterator's entries.
    int stage = 0;

    // A default-constructed iterator is the end marker. The stage test comes first, so an empty
    // folder still yields "." and "..".
    bool atEnd() const { return stage >= 2 && iterator == fs::directory_iterator(); }
};

namespace {

int fail(int code) {
    errno = code;
    return -1;
}

struct CurrentEntry {
    std::string name;
    bool directory = false;
    bool regular = false;
};

CurrentEntry currentEntry(const DirectorySearch& search) {
    CurrentEntry current;
    if (search.stage < 2) {
        current.name = search.stage == 0 ? "." : "..";
        current.directory = true;
        return current;
    }
    const fs::directory_entry& entry = *search.iterator;
    current.name = entry.path().filename().string();
    std::error_code error;
    // The status follows links, so a link to a folder counts as a folder. If it cannot be read,
    // both tests below are false and the entry counts as regular.
    const fs::file_status status = entry.status(error);
    current.directory = !error && fs::is_directory(status);
    const bool device = !error && (fs::is_block_file(status) || fs::is_character_file(status) ||
                                   fs::is_fifo(status) || fs::is_socket(status));
    current.regular = !current.directory && !device;
    return current;
}

}  // namespace

DirectoryListing::DirectoryListing() = default;

DirectoryListing::~DirectoryListing() { closeDirectory(this); }

int openDirectory(DirectoryListing* listing, const char* path) {
    if (listing == nullptr || path == nullptr || path[0] == '\0') {
        return fail(EINVAL);
    }
    const std::size_t length = std::strlen(path);
    if (length + 2 >= directoryPathLimit) {
        return fail(ENAMETOOLONG);
    }
    // The argument checks come first, so a call they reject leaves an already open listing
    // untouched.
    closeDirectory(listing);
    std::memcpy(listing->path, path, length + 1);
    auto search = std::make_unique<DirectorySearch>();
    std::error_code error;
    search->iterator = fs::directory_iterator(fs::path(path), error);
    if (error) {
        closeDirectory(listing);
        return fail(ENOENT);
    }
    listing->search = std::move(search);
    listing->hasNext = 1;
    return 0;
}

int readDirectoryEntry(DirectoryListing* listing, DirectoryEntry* entry) {
    if (listing == nullptr || entry == nullptr) {
        return fail(EINVAL);
    }
    if (listing->search == nullptr || listing->search->atEnd()) {
        return fail(ENOENT);
    }
    const CurrentEntry current = currentEntry(*listing->search);
    const std::size_t pathLength = std::strlen(listing->path);
    // Both sizes are checked before anything is written, which keeps the caller's entry intact on
    // failure. Path and name together may take 4092 characters, leaving room for the slash and the
    // NUL.
    if (pathLength + current.name.size() + 3 >= directoryPathLimit || current.name.size() >= directoryNameLimit) {
        return fail(ENAMETOOLONG);
    }
    std::memcpy(entry->name, current.name.c_str(), current.name.size() + 1);
    std::memcpy(entry->path, listing->path, pathLength);
    entry->path[pathLength] = '/';
    std::memcpy(entry->path + pathLength + 1, current.name.c_str(), current.name.size() + 1);
    const std::size_t dot = current.name.rfind('.');
    // "a.tar.gz" gives 6, so the extension is "gz"; "." and ".." give their own length, an empty
    // extension.
    entry->extensionOffset = dot == std::string::npos ? current.name.size() : dot + 1;
    entry->isDirectory = current.directory ? 1 : 0;
    entry->isRegular = current.regular ? 1 : 0;
    return 0;
}

int nextDirectoryEntry(DirectoryListing* listing) {
    if (listing == nullptr) {
        return fail(EINVAL);
    }
    if (listing->hasNext == 0 || listing->search == nullptr) {
        return fail(ENOENT);
    }
    DirectorySearch& search = *listing->search;
    // Going from stage 1 to 2 must not increment: the iterator already stands on the first real
    // entry.
    if (search.stage < 2) {
        ++search.stage;
    } else {
        std::error_code error;
        search.iterator.increment(error);
        if (error) {
            // Closing comes before setting errno, so the cleanup cannot overwrite the reason.
            closeDirectory(listing);
            return fail(EIO);
        }
    }
    // The step past the last entry still returns 0; the next read or step then fails with ENOENT.
    if (search.atEnd()) {
        listing->hasNext = 0;
    }
    return 0;
}

void closeDirectory(DirectoryListing* listing) {
    if (listing == nullptr) {
        return;
    }
    std::memset(listing->path, 0, sizeof listing->path);
    listing->hasNext = 0;
    listing->entryCount = 0;
    listing->search.reset();
}

}  // namespace game
