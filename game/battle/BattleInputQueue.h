#pragma once
// The battle does not act on buttons, keys and HUD widget events when the
// window delivers them: the battle layer's handlers and the HUD's widget
// listener record them here, and the tick replays them once per tick into the
// HUD, after the physics pass and before the objects update. Events are
// replayed in the order they came, however many came in one frame, and each
// button or key event with the HUD's pointer where that event put it: the
// HUD layer's stored mouse position is set to it for the event's handler and
// put back to the latest one after the replay, so a click acts on what lay
// under it, not where the pointer went next. The front list collects and the
// back list is replayed; a replay swaps them first, so whatever a handler
// records during the replay waits for the next tick. While the battle is
// stopped or leaving after a defeat nothing is replayed and the front keeps
// collecting.
//
// A swap exchanges the lists' storage and emptying keeps it, so steady input
// allocates nothing once the lists have grown to the largest burst. Main
// thread only; the workers never touch the queue.

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace game {

class BattleHud;

// A HUD widget event waiting for the replay. Sender and listener are held
// until the replay, so a widget removed meanwhile is still valid to look at.
struct DeferredWidgetEvent {
    engine::RefPtr<engine::Node> sender;
    int32_t widgetTag = 0;
    int32_t eventCode = 0;
    engine::RefPtr<engine::Node> listener;
};

// One recorded event. Buttons and keys carry the HUD pointer of their moment.
struct QueuedBattleInput {
    enum class Kind : uint8_t { KeyDown, KeyUp, LeftDown, LeftUp, RightDown, RightUp, Widget };
    Kind kind = Kind::KeyDown;
    int32_t key = 0;
    engine::Point pointer;
    DeferredWidgetEvent widget;
};

class BattleInputQueue {
public:
    using Kind = QueuedBattleInput::Kind;

    // Producers append to the front; `pointer` is the HUD layer's mouse
    // position as the event left it.
    void keyDown(int32_t key, engine::Point pointer) { record(Kind::KeyDown, key, pointer); }
    void keyUp(int32_t key, engine::Point pointer) { record(Kind::KeyUp, key, pointer); }
    void leftDown(engine::Point pointer) { record(Kind::LeftDown, 0, pointer); }
    void leftUp(engine::Point pointer) { record(Kind::LeftUp, 0, pointer); }
    void rightDown(engine::Point pointer) { record(Kind::RightDown, 0, pointer); }
    void rightUp(engine::Point pointer) { record(Kind::RightUp, 0, pointer); }
    void deferWidgetEvent(engine::Node* sender, int32_t widgetTag, int32_t eventCode, engine::Node* listener);

    // The tick's replay into the HUD (nothing is handed to a null HUD, but
    // the list is still swapped and emptied); see the file comment.
    void replay(int32_t battleState, BattleHud* hud);

    // Events waiting for the next replay.
    std::size_t pending() const { return front_.size(); }
    // The lists' storage (they take turns; steady input reuses both).
    const QueuedBattleInput* frontStorage() const { return front_.data(); }
    const QueuedBattleInput* backStorage() const { return back_.data(); }

private:
    void record(Kind kind, int32_t key, engine::Point pointer);

    std::vector<QueuedBattleInput> front_;
    std::vector<QueuedBattleInput> back_;
};

}  // namespace game
