/*
 * Saves the loaded player's game when the window closes, then ends the director.
 * handleWindowCloseRequest passes the player to saveOnClose, which picks what to write from
 * GameMode and reads the menu clock and the open galaxy through the hooks in windowCloseServices.
 * Modes other than conquest and waves write nothing.
 */
#include "game/shell/WindowClose.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "game/shell/GameModes.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::logMessage;

namespace {

// The menu scene must have run this long before closing saves anything.
constexpr float menuSettleSeconds = 2.0f;

void saveGalaxy(GalaxyData& galaxy, PlayerProfile& player) {
    const WindowCloseServices& services = windowCloseServices();
    if (services.saveGalaxy) {
        services.saveGalaxy(galaxy, player);
    } else {
        logMessage("ERROR! NO GALAXY WRITER, THE GALAXY WAS NOT SAVED");
    }
}

void saveOnClose(PlayerProfile& player) {
    const WindowCloseServices& services = windowCloseServices();
    // Without a clock hook this stays 0, which fails the strict "> 2" tests below, so neither mode
    // saves.
    const float menuClock = services.menuSceneClock ? services.menuSceneClock() : 0.0f;
    if (GameMode == gameModeConquest) {
        GalaxyData* galaxy = services.galaxyViewGalaxy ? services.galaxyViewGalaxy() : nullptr;
        if (galaxy != nullptr && menuClock > menuSettleSeconds) {
            logMessage("GALAXY VIEW EXISTS AND MANAGER IS ACTIVE");
            player.save();
            saveGalaxy(*galaxy, player);
        } else {
            logMessage("GALAXY VIEW IS NULL");
        }
    } else if (GameMode == gameModeWaves && menuClock > menuSettleSeconds) {
        logMessage("WAVES GAME MODE AND SAVING GALAXY AND PLAYER");
        player.save();
        // Unlike conquest, where a null galaxy skips both writes, the player is already saved by
        // this point.
        if (GalaxyData* galaxy = GameState::instance().galaxy) {
            saveGalaxy(*galaxy, player);
        } else {
            logMessage("WAVES GAME MODE AND NO GALAXY TO SAVE!");
        }
    }
}

}  // namespace

WindowCloseServices& windowCloseServices() {
    // Built on the first call and shared from then on; callers fill in the hooks through the
    // returned reference.
    static WindowCloseServices services;
    return services;
}

void handleWindowCloseRequest() {
    if (PlayerProfile* player = GameState::instance().profile) {
        logMessage("PLAYER QUIT TESSARY BY PRESSING X SO GAME NEEDS TO SAVE!");
        saveOnClose(*player);
    } else {
        logMessage("NO PLAYER SELECTED SO NO NEED TO SAVE!");
    }
    // Comes after the saving, and runs whether or not anything was saved.
    engine::Director::instance()->end();
}

}  // namespace game
