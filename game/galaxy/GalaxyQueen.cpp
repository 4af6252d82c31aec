/*
 * Gives a queen its identity and its icon: construction numbers it, loadIcon finds and retains a
 * picture, and destruction gives the sprites back. The icon folder depends on the loaded profile,
 * so a missing profile or a refused name leads to the shared symbol picture. The id counter is
 * common to all queens and can be set from outside.
 */
#include "game/galaxy/GalaxyQueen.h"

#include "engine/base/Log.h"
#include "engine/platform/GamePath.h"
#include "engine/render/Sprite.h"
#include "game/battle/EnemyStrain.h"
#include "game/galaxy/GalaxySprites.h"
#include "game/galaxy/StarSystemData.h"
#include "game/shell/FleetSlot.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerName.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::logMessage;

namespace {
int32_t queenCounter = 0;
}  // namespace

// Post-increment: the first queen gets id 0 and the counter holds the next id, unlike the object
// ids, which start at 1.
GalaxyQueen::GalaxyQueen() : queenId(queenCounter++) {
    type = GalaxyObjectQueen;
    logMessage("CREATED QUEEN WITH ID: %d  GALAXY OBJECT ID: %d", queenId, objectId);
}

GalaxyQueen::~GalaxyQueen() {
    releaseIcon();
    if (explosion != nullptr) {
        // Taken off its parent before the release, since the pointer must not be used once the
        // queen's reference is gone.
        explosion->removeFromParent();
        explosion->release();
        explosion = nullptr;
    }
}

int32_t GalaxyQueen::peekQueenCounter() {
    return queenCounter;
}

void GalaxyQueen::setQueenCounter(int32_t next) {
    queenCounter = next;
}

bool GalaxyQueen::loadIcon() {
    if (icon != nullptr) {
        return true;
    }
    if (!galaxySpritesAvailable()) {
        return false;
    }
    engine::Sprite* sprite = nullptr;
    // The name comes from the queens file: it names a file in the icon folder
    // only when it is a plain file name (the rule design file names follow).
    const bool plainName = spriteName != "-" && isSafeShipFileName(spriteName);
    // A name of "-" only means that the queen has no icon, so it goes to the symbol without this
    // message.
    if (spriteName != "-" && !plainName) {
        logMessage("QUEEN ICON NAME REFUSED: NOT A PLAIN FILE NAME");
    }
    const std::string folder = queenIconFolder();
    if (plainName && !folder.empty()) {
        sprite = loadGalaxySprite(folder + "/" + spriteName);
    }
    if (sprite == nullptr) {
        logMessage("QUEEN ICONI ON JO POISTETTU");
        sprite = loadGalaxySprite(queenSymbolPicture);
    }
    if (sprite == nullptr) {
        logMessage("QUEEN SYMBOL %s NOT LOADED; THE QUEEN HAS NO ICON", queenSymbolPicture);
        return false;
    }
    // This reference is the one releaseIcon gives back; the early return at the top keeps a second
    // call from taking another.
    sprite->retain();
    icon = sprite;
    return true;
}

void GalaxyQueen::releaseIcon() {
    if (icon != nullptr) {
        icon->release();
        icon = nullptr;
    }
}

int queenIndexInSystem(const GalaxyQueen& queen, const StarSystemData& system) {
    for (std::size_t i = 0; i < system.queens.size(); ++i) {
        // Matches by id, so a different object with the same queen id counts as found.
        if (system.queens[i]->queenId == queen.queenId) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string queenIconFolder() {
    const PlayerProfile* profile = GameState::instance().profile;
    if (profile == nullptr || !isValidPlayerName(profile->name)) {
        return {};
    }
    return engine::formatGamePath("%s\\PLAYERS\\%s\\QUEEN_ICONS", GameState::instance().searchPath.c_str(),
                                  profile->name.c_str());
}

}  // namespace game
