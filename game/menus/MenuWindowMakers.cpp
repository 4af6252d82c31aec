#include "game/menus/MenuWindowMakers.h"

#include <map>

#include "engine/base/Log.h"

namespace game {

namespace {

std::map<int32_t, MenuWindowMaker>& makers() {
    static std::map<int32_t, MenuWindowMaker> registry;
    return registry;
}

}  // namespace

void setMenuWindowMaker(int32_t windowId, MenuWindowMaker maker) {
    if (maker) {
        makers()[windowId] = std::move(maker);
    } else {
        makers().erase(windowId);
    }
}

bool hasMenuWindowMaker(int32_t windowId) { return makers().count(windowId) > 0; }

MainMenuWindow* makeMenuWindow(int32_t windowId) {
    const auto found = makers().find(windowId);
    if (found == makers().end()) {
        return nullptr;
    }
    // A copy: the maker may register makers itself.
    const MenuWindowMaker maker = found->second;
    MainMenuWindow* window = maker();
    if (window == nullptr) {
        engine::logMessage("MENU WINDOW %d COULD NOT BE MADE", windowId);
    }
    return window;
}

void clearMenuWindowMakers() { makers().clear(); }

}  // namespace game
