/*
 * Collects input events in one list and replays them from another, once per call of replay.
 * Recording only appends to the front list; replay swaps the two, walks the back list in order and
 * empties it. Widget events go to their own listener, buttons and keys to the HUD.
 */
#include "game/battle/BattleInputQueue.h"

#include "engine/scene/Layer.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleHud.h"

namespace game {

void BattleInputQueue::record(Kind kind, int32_t key, engine::Point pointer) {
    QueuedBattleInput& input = front_.emplace_back();
    input.kind = kind;
    input.key = key;
    input.pointer = pointer;
    input.widget = DeferredWidgetEvent{};
}

void BattleInputQueue::deferWidgetEvent(engine::Node* sender, int32_t widgetTag, int32_t eventCode,
                                        engine::Node* listener) {
    QueuedBattleInput& input = front_.emplace_back();
    input.kind = Kind::Widget;
    input.key = 0;
    input.pointer = engine::Point();
    input.widget = DeferredWidgetEvent{sender, widgetTag, eventCode, listener};
}

void BattleInputQueue::replay(int32_t battleState, BattleHud* hud) {
    // Returns before the swap, so events recorded in these states stay queued in order; leaving
    // after a victory still replays.
    if (battleState == battleStateStopped || battleState == battleStateLeavingDefeat) {
        return;
    }
    // Handlers may record while the loop runs: their events land in the other vector, so the
    // iteration over back_ stays valid.
    front_.swap(back_);
    engine::Layer* layer = hud != nullptr ? hud->hudLayer() : nullptr;
    const engine::Point latest = layer != nullptr ? layer->mousePosition : engine::Point();
    for (const QueuedBattleInput& input : back_) {
        if (input.kind == Kind::Widget) {
            // Needs no HUD, and leaves the mouse position as the last button or key event set it.
            if (input.widget.listener) {
                input.widget.listener->deferredWidgetEvent(input.widget.sender.get(), input.widget.widgetTag,
                                                           input.widget.eventCode);
            }
            continue;
        }
        if (hud == nullptr) {
            continue;
        }
        // With a press at (10, 20) and a release at (50, 20), each handler sees its own point,
        // although the pointer may already be at (90, 20).
        if (layer != nullptr) {
            layer->mousePosition = input.pointer;
        }
        switch (input.kind) {
            case Kind::KeyDown:
                hud->handleKeyPressed(input.key);
                break;
            case Kind::KeyUp:
                hud->handleKeyReleased(input.key);
                break;
            case Kind::LeftDown:
                hud->handleLeftMousePressed();
                break;
            case Kind::LeftUp:
                hud->handleLeftMouseReleased();
                break;
            case Kind::RightDown:
                hud->handleRightMousePressed();
                break;
            case Kind::RightUp:
                hud->handleRightMouseReleased();
                break;
            case Kind::Widget:
                break;
        }
    }
    if (layer != nullptr) {
        layer->mousePosition = latest;
    }
    // Also drops the references to senders and listeners, which may destroy a node removed since
    // its event.
    back_.clear();
}

}  // namespace game
