#include "game/shell/SaveSetSwitch.h"

#include <boost/filesystem.hpp>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/platform/SafeFile.h"

namespace game {

namespace fs = boost::filesystem;
using engine::logMessage;

namespace {

bool exists(const std::string& path) {
    boost::system::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

bool removeAll(const std::string& path) {
    boost::system::error_code error;
    fs::remove_all(path, error);
    return !error;
}

// One step of the switch: refused by a test, or the rename's own result.
bool renameStep(const char* step, const std::string& from, const std::string& to) {
    if (!engine::fileStepAllowed(step)) {
        return false;
    }
    boost::system::error_code error;
    fs::rename(from, to, error);
    if (error) {
        logMessage("SAVE SWITCH: CANNOT MOVE %s TO %s: %s", from.c_str(), to.c_str(), error.message().c_str());
        return false;
    }
    return true;
}

// Flushes every file and folder of a tree, so that the journal never reaches
// the disk before what it vouches for.
bool syncTree(const std::string& folder) {
    bool ok = true;
    boost::system::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        ok = engine::syncPath(it->path().string()) && ok;
    }
    return ok && !error && engine::syncPath(folder);
}

}  // namespace

SaveSetSwitch::SaveSetSwitch(std::string target, std::string workFolder, std::string name,
                             std::vector<std::string> entries)
    : target_(std::move(target)), workFolder_(std::move(workFolder)), name_(std::move(name)),
      entries_(std::move(entries)) {}

std::string SaveSetSwitch::stagingFolder() const { return workFolder_ + "/" + name_ + ".new"; }
std::string SaveSetSwitch::backupFolder() const { return workFolder_ + "/" + name_ + ".old"; }
std::string SaveSetSwitch::journal() const { return workFolder_ + "/" + name_ + ".switch"; }
std::string SaveSetSwitch::staged(const std::string& entry) const { return stagingFolder() + "/" + entry; }
std::string SaveSetSwitch::live(const std::string& entry) const { return target_ + "/" + entry; }
std::string SaveSetSwitch::kept(const std::string& entry) const { return backupFolder() + "/" + entry; }

bool SaveSetSwitch::beginStaging() {
    if (!recover()) {
        return false;
    }
    boost::system::error_code error;
    fs::create_directories(stagingFolder(), error);
    if (error) {
        logMessage("SAVE SWITCH: CANNOT MAKE %s: %s", stagingFolder().c_str(), error.message().c_str());
        return false;
    }
    return true;
}

void SaveSetSwitch::abandon() { clearWorkFolders(); }

void SaveSetSwitch::clearWorkFolders() {
    if (engine::fileStepAllowed("switch-clear")) {
        removeAll(stagingFolder());
        removeAll(backupFolder());
        // A journal write that was cut short.
        removeAll(journal() + ".tmp");
    }
}

bool SaveSetSwitch::commit() {
    for (const std::string& entry : entries_) {
        if (!exists(staged(entry))) {
            logMessage("SAVE SWITCH: THE NEW SET LACKS %s; NOTHING CHANGED", entry.c_str());
            abandon();
            return false;
        }
    }
    // The journal says the staged set is whole: it is written only once the
    // set is on the disk, and from then on the switch is finished, never undone
    // by a restart.
    if (!syncTree(stagingFolder()) || !engine::fileStepAllowed("switch-journal") ||
        !engine::writeFileAtomically(journal(), "the staged set is complete\n")) {
        logMessage("SAVE SWITCH: %s COULD NOT BE MARKED COMPLETE; NOTHING CHANGED", stagingFolder().c_str());
        abandon();
        return false;
    }
    if (applyForward()) {
        // What remains is cleaning up; a failure there leaves the new set in place.
        finish();
        return true;
    }
    if (undo() && engine::fileStepAllowed("switch-unjournal") && std::remove(journal().c_str()) == 0) {
        logMessage("SAVE SWITCH: FAILED; THE OLD SET OF %s IS KEPT", target_.c_str());
        clearWorkFolders();
        return false;
    }
    logMessage("SAVE SWITCH: INTERRUPTED IN %s; IT IS FINISHED AT THE NEXT START", target_.c_str());
    return false;
}

bool SaveSetSwitch::applyForward() {
    boost::system::error_code error;
    fs::create_directories(backupFolder(), error);
    if (error) {
        return false;
    }
    for (const std::string& entry : entries_) {
        if (!exists(staged(entry))) {
            continue;  // already in place
        }
        if (exists(live(entry))) {
            if (exists(kept(entry))) {
                // The old version is kept already; what stands there now goes.
                if (!engine::fileStepAllowed("switch-keep") || !removeAll(live(entry))) {
                    return false;
                }
            } else if (!renameStep("switch-keep", live(entry), kept(entry))) {
                return false;
            }
        }
        if (!renameStep("switch-place", staged(entry), live(entry))) {
            return false;
        }
    }
    return engine::syncPath(target_) && engine::syncPath(backupFolder());
}

bool SaveSetSwitch::undo() {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        const std::string& entry = *it;
        if (!exists(staged(entry)) && exists(live(entry)) &&
            !renameStep("switch-undo", live(entry), staged(entry))) {
            return false;
        }
        if (exists(kept(entry)) && !renameStep("switch-undo", kept(entry), live(entry))) {
            return false;
        }
    }
    return engine::syncPath(target_);
}

bool SaveSetSwitch::finish() {
    if (!engine::fileStepAllowed("switch-unjournal") || std::remove(journal().c_str()) != 0) {
        logMessage("SAVE SWITCH: THE JOURNAL %s COULD NOT BE REMOVED", journal().c_str());
        return false;
    }
    engine::syncPath(workFolder_);
    clearWorkFolders();
    return true;
}

bool SaveSetSwitch::recover() {
    if (exists(journal())) {
        logMessage("SAVE SWITCH: FINISHING AN INTERRUPTED SWITCH OF %s", target_.c_str());
        if (!applyForward() || !finish()) {
            logMessage("SAVE SWITCH: %s COULD NOT BE FINISHED YET", target_.c_str());
            return false;
        }
        return true;
    }
    // No journal: a staged set was never complete, and a backup is what is
    // left of a finished switch.
    if (exists(stagingFolder()) || exists(backupFolder()) || exists(journal() + ".tmp")) {
        clearWorkFolders();
    }
    return true;
}

}  // namespace game
