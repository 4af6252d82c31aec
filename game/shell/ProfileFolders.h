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

// The game folder is a boundary: nothing the game reads, writes or cleans in
// a profile may lead out of it. A profile's folder may be used when it does
// not exist yet (it is made inside), or when it is a folder, not a symbolic
// link, whose real path lies inside the game folder's, and nothing in it at
// any depth (SHIPS, SAVED_GAMES, the player file, every other file) is a
// symbolic link or anything but a file or a folder. Otherwise the profile is
// refused: the fleet list shows it as a fleet that cannot be used, and the
// profile neither reads, writes nor cleans anything there. Each refused
// folder is logged once a run.
bool isProfileFolderUsable(const std::string& playerName);

}  // namespace game
