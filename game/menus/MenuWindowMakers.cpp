/*
 * Keeps a map from window id to the function that makes the window and the number of game-stream
 * values its set-up draws. Entries must be registered before a window is asked for; a lookup
 * without an entry gives null or 0 and adds nothing to the map.
 */
#include "game/menus/MenuWindowMakers.h"

#include <map>

#include "engine/base/Log.h"

namespace game {

namespace {

struct RegisteredMaker {
    MenuWindowMaker make;
    int setUpGameDraws = 0;
};

std::map<int32_t, RegisteredMaker>& makers() {
    static std::map<int32_t, RegisteredMaker> registry;
    return registry;
}

}  // namespace

void setMenuWindowMaker(int32_t windowId, MenuWindowMaker maker, int setUpGameDraws) {
    if (maker) {
        // Maker and count are replaced together, so registering again without a count sets it back
        // to 0.
        makers()[windowId] = RegisteredMaker{std::move(maker), setUpGameDraws};
    } else {
        makers().erase(windowId);
    }
}

bool hasMenuWindowMaker(int32_t windowId) { return makers().count(windowId) > 0; }

int menuWindowSetUpGameDraws(int32_t windowId) {
    const auto found = makers().find(windowId);
    return found != makers().end() ? found->second.setUpGameDraws : 0;
}

MainMenuWindow* makeMenuWindow(int32_t windowId) {
    const auto found = makers().find(windowId);
    if (found == makers().end()) {
        return nullptr;
    }
    // A copy: the maker may register makers itself.
    const MenuWindowMaker maker = found->second.make;
    MainMenuWindow* window = maker();
    if (window == nullptr) {
        engine::logMessage("MENU WINDOW %d COULD NOT BE MADE", windowId);
    }
    return window;
}

void clearMenuWindowMakers() { makers().clear(); }

}  // namespace game
