#pragma once
// What every loader of a player's files does with a file it cannot use:
// before anything can write over it, a copy is kept beside it as
// "<file>.corrupt" (".corrupt.2" and on when an earlier, different copy is
// there; an identical copy is not made twice), so the player's data is never
// lost to a save. A loader whose copy fails must refuse to save.

#include <string>

namespace game {

// The whole content of a file, read as bytes (engine::readWholeFile);
// `exists` tells whether the file was there (an unreadable file gives empty
// text).
std::string readWholeFile(const std::string& path, bool& exists);

// Keeps a copy of a damaged file; false (logged) when none could be kept.
// `what` names the file in the log lines ("PLAYER FILE").
bool keepDamagedCopy(const std::string& path, const char* what);

}  // namespace game
