#pragma once
// A minimal reader of one directory in the C style of the fleet list's
// folder scan: open a listing, read the current entry, step to the next,
// close. Every call returns 0 on success or -1 with the reason in errno:
// EINVAL for a missing argument or an empty path, ENAMETOOLONG for a path or
// name that does not fit the fixed buffers, ENOENT for a folder that cannot
// be listed (or a listing that is not open or has run out), EIO when the
// system fails part-way (the listing is then closed).
//
// The entries come in the system's order after "." and "..", which lead as
// they do on every platform the game has listed folders on. A name of 256
// characters or more cannot be read (ENAMETOOLONG, the entry left as it was);
// the caller skips it and steps on.
//
// Ownership: the listing owns its search until closeDirectory, which is safe
// to call twice and is also run by the destructor. Any thread, one listing per
// thread.

#include <cstddef>
#include <memory>

namespace game {

inline constexpr std::size_t directoryPathLimit = 4096;
inline constexpr std::size_t directoryNameLimit = 256;

struct DirectorySearch;

struct DirectoryEntry {
    // The listing's path + "/" + name.
    char path[directoryPathLimit] = {};
    char name[directoryNameLimit] = {};
    // Where the extension starts in `name`: just after its last '.', or at
    // its terminating NUL when it has none.
    std::size_t extensionOffset = 0;
    int isDirectory = 0;
    // 0 for folders and devices (block, character, pipe, socket), else 1.
    int isRegular = 0;

    const char* extension() const { return name + extensionOffset; }
};

struct DirectoryListing {
    DirectoryListing();
    ~DirectoryListing();
    DirectoryListing(const DirectoryListing&) = delete;
    DirectoryListing& operator=(const DirectoryListing&) = delete;

    char path[directoryPathLimit] = {};
    int hasNext = 0;
    // Kept 0: the listing reads one entry at a time.
    unsigned entryCount = 0;
    // The running search; null when none is open.
    std::unique_ptr<DirectorySearch> search;
};

int openDirectory(DirectoryListing* listing, const char* path);
int readDirectoryEntry(DirectoryListing* listing, DirectoryEntry* entry);
int nextDirectoryEntry(DirectoryListing* listing);
void closeDirectory(DirectoryListing* listing);

}  // namespace game
