#include "game/shell/WindowClose.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "game/shell/GameState.h"

namespace game {

namespace {
std::function<void()>& closeSaver() {
    static std::function<void()> saver;
    return saver;
}
}  // namespace

void setWindowCloseSaver(std::function<void()> saver) {
    closeSaver() = std::move(saver);
}

void handleWindowCloseRequest() {
    if (GameState::instance().profile == nullptr) {
        engine::logMessage("NO PLAYER SELECTED SO NO NEED TO SAVE!");
    } else {
        engine::logMessage("PLAYER QUIT TESSARY BY PRESSING X SO GAME NEEDS TO SAVE!");
        if (closeSaver()) {
            closeSaver()();
        }
    }
    engine::Director::instance()->end();
}

}  // namespace game
