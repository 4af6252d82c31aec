#pragma once
// The designs the import panel offers for a ship class: the example design
// shipped for the class ("BALANCE/EXAMPLE_MOTHERSHIP.json" or
// "BALANCE/EXAMPLE_DESTROYER.json" in the game folder), then every saved
// design of that class in every commander's folder ("PLAYERS/<name>/SHIPS/
// mother_ship_<n>.json" or "frigate_ship_<n>.json", n from 1 to 6), in the
// order the folders are listed.
//
// Only those files are ever offered, so an import reads nothing else: a
// commander's name must pass isValidPlayerName (which also keeps out "."
// and ".." and anything shorter than 3 characters), and each design must be
// a regular file (not a link, not a folder). Plain code, no GL.

#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct ImportCandidate {
    std::string path;
    // "EXAMPLE" or the commander's name.
    std::string owner;
    // "example mothership", "mother 2", "destroyer 4", ...
    std::string title;
    // The file's last change, as the C library's asctime writes the local time.
    std::string fileTime;
};

// The candidates for class 0 (mothership) or any other (destroyers).
std::vector<ImportCandidate> listImportCandidates(int32_t shipClass);

}  // namespace game
