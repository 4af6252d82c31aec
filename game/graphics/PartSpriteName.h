#pragma once
// Names of generated part pictures. A picture lives in the player's
// PART_SPRITES folder under a fresh token; the catalogue stores the relative
// name "PLAYERS//<player>//PART_SPRITES//<token>.png" (EMPTY_PLAYER without a
// player), never the full path. The name is claimed on disk when it is made
// (engine/platform/UniqueFile.h), so it never repeats, not even across runs;
// the folder is created when missing. Main thread only.

#include <optional>
#include <string>

#include "engine/platform/UniqueFile.h"

namespace game {

struct PartSpriteName {
    // What the catalogue stores.
    std::string relativeName;
    // Where the picture is written.
    std::string fullPath;
    engine::ClaimedFile claim;
};

// The folder of a player's part pictures ("" for EMPTY_PLAYER), as a path.
std::string partSpriteFolder(const std::string& playerName);

// A new name, its file claimed; empty (logged) for a player name that may
// not become a path, or when no file could be claimed.
std::optional<PartSpriteName> makePartSpriteName(const std::string& playerName);

}  // namespace game
