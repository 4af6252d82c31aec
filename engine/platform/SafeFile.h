#pragma once
// Whole-file reads and writes. A write goes through a temporary file in the
// same folder that is flushed to disk and then renamed over the target, so a
// failed or interrupted write leaves the previous file intact.
//
// The multi-step file operations (this write, the save-slot switch) pass
// through named steps that a test can fail on purpose (setFileStepHook), the
// way a full disk or a kill would stop them.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The whole content of a regular file; false (and `text` empty) when it
// cannot be opened or read. The one place the program reads a file whole.
bool readWholeFile(const std::string& path, std::string& text);

// False when any step failed; the temporary file is then removed.
bool writeFileAtomically(const std::string& path, std::string_view data);

// As writeFileAtomically, but without waiting for the disk: for a file the
// program draws from data it keeps elsewhere (a part's picture, a sprite
// sheet), which matters only once a saved file names it. The file and its
// folder are owed a flush until the next writeFileAtomically (or
// flushOwedWrites), which flushes every owed file first: a saved file never
// reaches the disk before a picture written before it, and a run of
// pictures costs one flush each and one per folder, not two each.
bool writeFileFlushedLater(const std::string& path, std::string_view data);

// Flushes the files writeFileFlushedLater wrote since the last flush, then
// their folders once each. False when any could not be flushed (each is
// logged); nothing is owed afterwards either way.
bool flushOwedWrites();

// Removes what interrupted atomic writes left in `folder`, each logged, and
// only what can be proven a leftover of one: an entry named "<file>.tmp"
// (not in sub-folders) that is a plain file, no link, owned by this user,
// with no other name, beside a plain "<file>" or none. A folder that is itself
// a symbolic link is not touched. Called as the game opens a folder it
// writes that way; returns how many went.
int removeInterruptedWrites(const std::string& folder);

// Writes a file plainly, without a temporary file or a flush: only for the
// staging folder of a save set, whose files are flushed together and then
// committed at once (game/shell/SaveSetSwitch.h), so that a torn file there is
// never used. Passes the step "staged-write" first. False on any failure.
bool writeStagedFile(const std::string& path, std::string_view data);

// Flushes a file or folder to disk; false when it cannot be opened or synced.
bool syncPath(const std::string& path);

// Test seam: called with the step's name before every step of a multi-step
// file operation that changes files ("atomic-write-rename" after the
// temporary file is written; the save-slot steps). Returning false fails that
// step as a disk error would; a test may also throw to stop the operation
// dead, as a kill would. Unset, every step runs. Not thread-safe: set it only
// while no file operation runs.
using FileStepHook = std::function<bool(std::string_view step)>;
void setFileStepHook(FileStepHook hook);
// True unless the hook fails the step.
bool fileStepAllowed(std::string_view step);

}  // namespace engine
