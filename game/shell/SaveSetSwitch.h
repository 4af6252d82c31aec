#pragma once
// Replaces a set of entries (files and folders) of one folder with a new set,
// all or nothing, in a way that survives a kill at any instant.
//
// The new set is built completely in a staging folder beside the old one
// ("<work>/<name>.new"). A small journal file ("<work>/<name>.switch",
// written atomically) then marks the staged set as complete; from that moment
// the switch is bound to finish: each old entry moves into a backup folder
// ("<work>/<name>.old") and its staged twin takes its place, one rename each.
// The journal goes once every entry is in place, then the backup. Every step
// can be redone, so recover() at the next start finishes a switch that has a
// journal and throws away the staging and backup folders of one that has not:
// after a kill the target holds either the whole old set or the whole new one.
//
// Each step that changes files first asks engine::fileStepAllowed, so tests
// can fail or stop the switch at any step.

#include <string>
#include <vector>

namespace game {

class SaveSetSwitch {
public:
    // `entries` are names inside `target`; the work files live in `workFolder`
    // (on the same filesystem) under `name`.
    SaveSetSwitch(std::string target, std::string workFolder, std::string name, std::vector<std::string> entries);

    // Where the caller builds the new set: every entry, under its own name.
    std::string stagingFolder() const;
    // Finishes or clears what an earlier run left (recover), then makes an
    // empty staging folder. False (logged) when that fails.
    bool beginStaging();
    // Switches the staged set in. False (logged) when the staged set is not
    // complete or a step failed; the target then keeps its old set (or, if
    // even undoing failed, the journal stays and recover finishes the switch).
    bool commit();
    // Throws away a staged set that was never committed.
    void abandon();
    // Finishes an interrupted switch that has its journal, or throws away the
    // leftovers of one that has not. False (logged) when a step failed; the
    // journal then stays for the next try.
    bool recover();

private:
    std::string staged(const std::string& entry) const;
    std::string live(const std::string& entry) const;
    std::string kept(const std::string& entry) const;
    std::string journal() const;
    std::string backupFolder() const;

    // Moves every staged entry into place, keeping the old ones.
    bool applyForward();
    // Puts the old entries back and the new ones into staging again.
    bool undo();
    // Removes the journal, then the backup and staging folders.
    bool finish();
    void clearWorkFolders();

    std::string target_;
    std::string workFolder_;
    std::string name_;
    std::vector<std::string> entries_;
};

}  // namespace game
