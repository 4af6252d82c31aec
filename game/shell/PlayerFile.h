#pragma once
// The player file "PLAYERS/<name>/<name>.plr": one JSON object "player" with
// every stored member of a PlayerProfile, written by the project's JSON writer
// (members in key order, 3-space indentation) through a temporary file that is
// renamed over the old one.
//
// Reading is defensive: the file is outside input. A member of the wrong type
// or out of range reads as a missing member would (logged); a design file
// name that is not a plain base name reads as "-"; a "name" that differs from
// the folder the file was loaded from is logged and ignored, so a file can
// never send later saves to another folder. Before anything writes over a
// file that could not be read cleanly, a copy of it is kept beside it as
// "<name>.plr.corrupt" (".corrupt.2" and on when that exists); when no copy
// can be made the profile refuses to save.

#include <cstdint>
#include <functional>
#include <string>

namespace Json {
class Value;
}

namespace game {

class PlayerProfile;

class PlayerFile {
public:
    // The player file's path in the game folder.
    static std::string path(const std::string& playerName);

    // Writes the profile's file; false (logged, shown on the galaxy map) when
    // it could not be written or saving is refused. Empties frigateStates.
    static bool save(PlayerProfile& profile);
    // Fills a freshly built profile from the file of that name; false when
    // the file was missing or unusable (the profile keeps its values).
    static bool load(PlayerProfile& profile, const std::string& playerName);

    // The document a save writes, with the given time stamp. Empties
    // frigateStates, as the save does.
    static Json::Value document(PlayerProfile& profile, int64_t timeStamp);

    // The "time_stamp" a save made now writes: seconds since 1970, or the
    // clock a test fixed.
    static int64_t timeStamp();
    // Seconds since 1970 for "time_stamp"; tests fix it. Null restores the clock.
    static void setClock(std::function<int64_t()> clock);
};

}  // namespace game
