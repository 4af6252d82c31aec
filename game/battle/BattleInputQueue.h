#pragma once
// The battle does not act on buttons, keys and HUD widget events when the
// window delivers them: the battle layer's handlers and the HUD's widget
// listener record them here, and the tick replays them once per tick into the
// HUD, after the physics pass and before the objects update. Each kind has a
// front list that collects and a back list that is replayed; a replay swaps
// the pairs first, so whatever a handler records during the replay waits for
// the next tick. The replay orders by kind, not by time: key-downs, key-ups,
// left presses, left releases, right presses, right releases, then widget
// events. While the battle is stopped or leaving after a defeat nothing is
// replayed and the fronts keep collecting.
//
// A swap exchanges the lists' storage and emptying keeps it, so steady input
// allocates nothing once the lists have grown to the largest burst. Main
// thread only; the workers never touch the queue.

#include <cstdint>
#include <vector>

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

class BattleInputQueue {
public:
    // Producers append to the fronts.
    void keyUp(int32_t key) { keyUpFront.push_back(key); }
    void keyDown(int32_t key) { keyDownFront.push_back(key); }
    void leftDown() { leftDownFront.push_back(1); }
    void rightDown() { rightDownFront.push_back(1); }
    void leftUp() { leftUpFront.push_back(1); }
    void rightUp() { rightUpFront.push_back(1); }
    void deferWidgetEvent(engine::Node* sender, int32_t widgetTag, int32_t eventCode, engine::Node* listener);

    // The tick's replay into the HUD (nothing is handed to a null HUD, but
    // the lists are still swapped and emptied); see the file comment.
    void replay(int32_t battleState, BattleHud* hud);

    std::vector<int32_t> keyUpFront, keyUpBack;
    std::vector<int32_t> keyDownFront, keyDownBack;
    std::vector<int32_t> leftDownFront, rightDownFront;
    std::vector<int32_t> leftDownBack, rightDownBack;
    std::vector<int32_t> leftUpFront, rightUpFront;
    std::vector<int32_t> leftUpBack, rightUpBack;
    std::vector<DeferredWidgetEvent> deferredFront, deferredBack;
};

}  // namespace game
