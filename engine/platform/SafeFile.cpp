/*
 * Reads files whole and replaces them so that a reader finds either the old content or the new.
 * Replacing writes go through one helper: it fills a temporary file beside the target, flushes it
 * if asked, and renames it into place. The deferred variant skips that flush and records the path
 * in a mutex-guarded list shared by the process. The list is emptied by an explicit flush or at
 * the start of the next atomic write, which keeps the order on disk. A separate sweep removes
 * temporary files that a killed write left behind, and a replaceable hook can refuse the named
 * steps.
 */
#include "engine/platform/SafeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <set>
#include <vector>

#include "engine/base/Log.h"

namespace engine {

namespace {
// A function-local static is built on first use, so the hook can be reached even while other
// files' statics are being initialised.
FileStepHook& stepHook() {
    static FileStepHook hook;
    return hook;
}

// Gives a path that can be opened in every case: "a/b.txt" gives "a", "b.txt" gives "." and
// "/b.txt" gives "/" rather than an empty string.
std::string parentFolder(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The files writeFileFlushedLater wrote whose flush is still owed.
struct OwedFlushes {
    std::mutex mutex;
    std::vector<std::string> files;
};

OwedFlushes& owedFlushes() {
    static OwedFlushes owed;
    return owed;
}

// A single write may accept fewer bytes than offered, so the loop carries on from where it
// stopped: if 4 of 10 bytes are taken, the cursor moves 4 on and 6 remain. A signal that
// interrupts the call before any byte is written only causes a retry.
bool writeAll(int fd, std::string_view data) {
    const char* cursor = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, cursor, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        cursor += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}
}  // namespace

bool readWholeFile(const std::string& path, std::string& text) {
    text.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info;
    // Opening a directory for reading succeeds, so the type is checked on the open descriptor
    // before anything is read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    // The size only reserves memory. Reading goes on until the end of the file is reported, so a
    // file that grew or shrank since is still taken as it stands.
    text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) {
            break;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            ok = false;
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    // An error midway leaves a partial text, which must not reach the caller.
    if (!ok) {
        text.clear();
    }
    return ok;
}

bool syncPath(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

namespace {

// Through "<path>.tmp" and a rename; the file flushed before the rename when
// `flushNow`.
bool writeThroughTemporary(const std::string& path, std::string_view data, bool flushNow) {
    // The temporary file must be in the target's folder, because a rename cannot cross file
    // systems. The name is fixed, so a leftover from an earlier write is truncated and reused.
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    bool ok = writeAll(fd, data);
    // The flush has to come before the rename; otherwise a power cut could leave the new name
    // pointing at content that never reached the disk.
    ok = ok && (!flushNow || ::fsync(fd) == 0);
    // The close stands on the left of && so that the descriptor is freed even when an earlier step
    // failed. Its own failure counts too, since some file systems report write errors only here.
    ok = (::close(fd) == 0) && ok;
    ok = ok && fileStepAllowed("atomic-write-rename");
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        std::remove(temporary.c_str());
    }
    return ok;
}

}  // namespace

bool writeFileAtomically(const std::string& path, std::string_view data) {
    // What was written before this file reaches the disk before it.
    flushOwedWrites();
    if (!writeThroughTemporary(path, data, true)) {
        return false;
    }
    // The rename itself reaches the disk with the folder.
    syncPath(parentFolder(path));
    return true;
}

bool writeFileFlushedLater(const std::string& path, std::string_view data) {
    if (!writeThroughTemporary(path, data, false)) {
        return false;
    }
    OwedFlushes& owed = owedFlushes();
    const std::lock_guard<std::mutex> lock(owed.mutex);
    // Recorded only after the rename, because the later flush opens the file by its final name.
    owed.files.push_back(path);
    return true;
}

bool flushOwedWrites() {
    std::vector<std::string> files;
    {
        OwedFlushes& owed = owedFlushes();
        const std::lock_guard<std::mutex> lock(owed.mutex);
        // The list is taken over in one swap, so the slow disk flushes run without the lock. Paths
        // added meanwhile wait for the next call, and a path that fails below is not put back.
        files.swap(owed.files);
    }
    bool ok = true;
    std::set<std::string> folders;
    for (const std::string& file : files) {
        // A file removed since (a failed part's pictures) owes nothing.
        if (!syncPath(file) && errno != ENOENT) {
            logMessage("OWED FLUSH FAILED: %s", file.c_str());
            ok = false;
        }
        // The set merges repeated folders: three pictures in one folder cost three file flushes
        // and one folder flush. Folders come after the files so that the content is on disk before
        // the names.
        folders.insert(parentFolder(file));
    }
    for (const std::string& folder : folders) {
        // Nor does a folder removed since (a player's, erased).
        if (!syncPath(folder) && errno != ENOENT) {
            logMessage("OWED FLUSH FAILED: %s", folder.c_str());
            ok = false;
        }
    }
    return ok;
}

int removeInterruptedWrites(const std::string& folder) {
    // The folder itself, not where a link would lead; every entry is then
    // looked at and removed through it, so nothing is reached by another way.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folderFd < 0) {
        return 0;
    }
    // On success the listing takes over the descriptor, and closing the listing closes it. The
    // listing must therefore stay open until the last removal below, which still uses the
    // descriptor.
    DIR* listing = ::fdopendir(folderFd);
    if (listing == nullptr) {
        ::close(folderFd);
        return 0;
    }
    const uid_t self = ::geteuid();
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        // The position where ".tmp" would begin: 8 for "save.dat.tmp", whose target is "save.dat".
        // It is 0 for shorter names and for ".tmp" itself, which are skipped because no target
        // name would remain.
        const std::size_t suffix = name.size() >= 4 ? name.size() - 4 : 0;
        if (suffix == 0 || name.compare(suffix, 4, ".tmp") != 0) {
            continue;
        }
        // What a write of ours leaves: a plain file of our own that nothing
        // else shares, beside a plain file of the name it was to replace, or
        // none.
        struct stat info;
        if (::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode) ||
            info.st_uid != self || info.st_nlink != 1) {
            continue;
        }
        struct stat target;
        const std::string targetName = name.substr(0, suffix);
        if (::fstatat(folderFd, targetName.c_str(), &target, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(target.st_mode)) {
            continue;
        }
        // Names are only collected here, since removing entries while the folder is being read may
        // disturb what the listing returns.
        leftovers.push_back(name);
    }
    int removed = 0;
    for (const std::string& name : leftovers) {
        if (::unlinkat(folderFd, name.c_str(), 0) == 0) {
            logMessage("LEFTOVER OF AN INTERRUPTED WRITE REMOVED: %s/%s", folder.c_str(), name.c_str());
            ++removed;
        }
    }
    ::closedir(listing);
    return removed;
}

bool writeStagedFile(const std::string& path, std::string_view data) {
    // Asked before the file is opened, because opening truncates: a refused step leaves an
    // existing file as it was.
    if (!fileStepAllowed("staged-write")) {
        return false;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    const bool ok = writeAll(fd, data);
    return (::close(fd) == 0) && ok;
}

void setFileStepHook(FileStepHook hook) { stepHook() = std::move(hook); }

bool fileStepAllowed(std::string_view step) {
    // With no hook set, an empty function is never called and the step goes ahead.
    const FileStepHook& hook = stepHook();
    return !hook || hook(step);
}

}  // namespace engine
