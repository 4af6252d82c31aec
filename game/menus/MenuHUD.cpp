/*
 * Sets up a mouse layer that bypasses post-processing and publishes its cursor through GameState,
 * where the latest layer made replaces the one before.
 */
#include "game/menus/MenuHUD.h"

#include "game/gui/MouseCursor.h"
#include "game/shell/GameState.h"

namespace game {

namespace {
constexpr int cursorZ = 1000;
}

MenuHUD* MenuHUD::create() {
    auto* hud = new MenuHUD();
    if (!hud->init()) {
        delete hud;
        return nullptr;
    }
    return engine::autoreleased(hud);
}

bool MenuHUD::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    registerMouseLayer();
    setPostProcessBypass(true);
    cursor_ = MouseCursor::create();
    // Without a cursor the layer still initialises, and GameState's cursor is left untouched.
    if (cursor_ != nullptr) {
        addChildWithZ(cursor_, cursorZ);
        GameState::instance().mouseCursor = cursor_;
    }
    return true;
}

}  // namespace game
