#include "game/battle/BattleInputQueue.h"

#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleHud.h"

namespace game {

void BattleInputQueue::deferWidgetEvent(engine::Node* sender, int32_t widgetTag, int32_t eventCode,
                                        engine::Node* listener) {
    deferredFront.push_back({sender, widgetTag, eventCode, listener});
}

void BattleInputQueue::replay(int32_t battleState, BattleHud* hud) {
    if (battleState == battleStateStopped || battleState == battleStateLeavingDefeat) {
        return;
    }
    keyDownFront.swap(keyDownBack);
    keyUpFront.swap(keyUpBack);
    leftDownFront.swap(leftDownBack);
    leftUpFront.swap(leftUpBack);
    rightDownFront.swap(rightDownBack);
    rightUpFront.swap(rightUpBack);
    deferredFront.swap(deferredBack);

    if (hud != nullptr) {
        for (int32_t key : keyDownBack) {
            hud->handleKeyPressed(key);
        }
        for (int32_t key : keyUpBack) {
            hud->handleKeyReleased(key);
        }
        for (std::size_t i = 0; i < leftDownBack.size(); ++i) {
            hud->handleLeftMousePressed();
        }
        for (std::size_t i = 0; i < leftUpBack.size(); ++i) {
            hud->handleLeftMouseReleased();
        }
        for (std::size_t i = 0; i < rightDownBack.size(); ++i) {
            hud->handleRightMousePressed();
        }
        for (std::size_t i = 0; i < rightUpBack.size(); ++i) {
            hud->handleRightMouseReleased();
        }
    }
    for (const DeferredWidgetEvent& event : deferredBack) {
        if (event.listener) {
            event.listener->deferredWidgetEvent(event.sender.get(), event.widgetTag, event.eventCode);
        }
    }

    keyDownBack.clear();
    keyUpBack.clear();
    leftDownBack.clear();
    leftUpBack.clear();
    rightDownBack.clear();
    rightUpBack.clear();
    deferredBack.clear();
}

}  // namespace game
