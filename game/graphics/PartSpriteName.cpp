/*
 * Builds the folder and file names of generated pictures. A new name starts as a claim on a file
 * in the player's folder; the claim's token then gives the stored name and its path the place to
 * write to.
 */
#include "game/graphics/PartSpriteName.h"

#include "engine/base/Log.h"
#include "engine/platform/GamePath.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerName.h"

namespace game {

namespace {

const char* const noPlayerFolder = "EMPTY_PLAYER";

}  // namespace

std::string partSpriteFolder(const std::string& playerName) {
    const std::string player = playerName.empty() ? std::string(noPlayerFolder) : playerName;
    return engine::formatGamePath("%s//PLAYERS//%s//PART_SPRITES", GameState::instance().searchPath.c_str(),
                                  player.c_str());
}

std::optional<PartSpriteName> makePartSpriteName(const std::string& playerName) {
    // An empty name is let through because the placeholder folder stands in for it; other names
    // must pass the check before they become part of a path.
    if (!playerName.empty() && !isValidPlayerName(playerName)) {
        engine::logMessage("NO PART SPRITE NAME: THE PLAYER NAME IS NOT VALID");
        return std::nullopt;
    }
    std::optional<engine::ClaimedFile> claim = engine::claimUniqueFile(partSpriteFolder(playerName), ".png");
    if (!claim) {
        engine::logMessage("NO PART SPRITE NAME: NO FILE COULD BE CLAIMED");
        return std::nullopt;
    }
    const std::string player = playerName.empty() ? std::string(noPlayerFolder) : playerName;
    PartSpriteName name;
    name.relativeName = "PLAYERS//" + player + "//PART_SPRITES//" + claim->token + ".png";
    name.fullPath = claim->path;
    // Moved last, since the token and path above are read from the claim.
    name.claim = std::move(*claim);
    return name;
}

}  // namespace game
