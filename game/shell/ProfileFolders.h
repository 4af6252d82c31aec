#pragma once
// Where a profile lives on disk. Profile folders are "PLAYERS/<name>" in the
// game folder, holding the player file "<name>.plr", and the game has always
// found them without regard to letter case: the fleet list shows names
// lower-cased, the name field types capitals, and a folder made on a system
// that ignores case may come in any case. These look-ups are the one place
// that settles which entry on disk a name means, so the fleet list, the
// profile and its player file always agree: the entry spelled exactly as
// asked wins, else the first in name order that differs only in case, else
// the name as given (a profile not yet made). Names are compared in ASCII.
//
// Callers check isValidPlayerName before they build any path from a name.
// Main thread only (the game folder is GameState's).

#include <string>
#include <string_view>

namespace game {

// "<game folder>/PLAYERS".
std::string playersFolder();
// Whether two names are equal ignoring ASCII letter case.
bool sameNameIgnoringCase(std::string_view a, std::string_view b);
// The entry of `folder` that `name` means (see above), or `name`.
std::string findEntryIgnoringCase(const std::string& folder, const std::string& name);
// The name of the profile folder of the player on disk, or the name as given.
std::string profileFolderName(const std::string& playerName);
// "<game folder>/PLAYERS/<folder name>".
std::string profileFolderPath(const std::string& playerName);
// The player file in that folder: "<name>.plr" found ignoring case, else
// "<folder name>.plr".
std::string profilePlayerFilePath(const std::string& playerName);

}  // namespace game
