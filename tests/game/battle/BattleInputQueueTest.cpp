/*
 * Checks that player input is held back until the battle replays it, and then reaches the HUD in
 * the order it came in. The tests call the layer's mouse and key handlers or defer a widget event,
 * let a tick (or a direct replay call) empty the queue into the HUD, and compare the lines
 * gathered in log_. The layer, the HUD and the log come from the shared fixture, so log_ has to be
 * cleared between steps for a comparison to see one replay only. Some reactions do not wait for
 * the queue, such as the start of a drag and the coasting of the view, and they are checked before
 * the tick.
 */
#include <gtest/gtest.h>

#include <functional>

#include "support/BattleTestSupport.h"
#include "engine/platform/KeyCodes.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleInputQueue.h"
#include "game/battle/GameLayer.h"

using namespace battle_test;
using game::BattleState;

namespace {

class BattleInputQueueTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        tick();  // set-up
        tick();  // fleet positioning: the battle is frozen, input still replays
        // Drops whatever the two ticks logged, so a test starts from an empty log.
        log_.clear();
    }

    engine::Director* director() const { return engine::Director::instance(); }
};

}  // namespace

TEST_F(BattleInputQueueTest, ReplayKeepsTheOrderTheEventsCameIn) {
    // One row plays its input into the layer; replayed is the exact log the next tick must leave,
    // order included.
    struct Case {
        const char* name;
        std::function<void(game::GameLayer&)> input;
        EventLog replayed;
    };
    const Case cases[] = {
        {"press and release in one tick",
         [](game::GameLayer& l) {
             l.onLeftMouseDown();
             l.onLeftMouseUp();
         },
         {"left down", "left up"}},
        {"release before press",
         [](game::GameLayer& l) {
             l.onLeftMouseUp();
             l.onLeftMouseDown();
         },
         {"left up", "left down"}},
        {"every kind, backwards",
         [](game::GameLayer& l) {
             // The listener here is the layer and not the HUD, so this event leaves no line in the
             // HUD's log: eight inputs, seven expected entries.
             l.inputQueue->deferWidgetEvent(nullptr, 14, 1003, &l);
             l.onRightMouseUp();
             l.onRightMouseDown();
             l.onLeftMouseUp();
             l.onLeftMouseDown();
             l.onKeyUp(87);
             l.onKeyDown(65);
             l.onKeyDown(1002);
         },
         {"right up", "right down", "left up", "left down", "key up 87", "key down 65", "key down 1002"}},
        {"two presses",
         [](game::GameLayer& l) {
             l.onRightMouseDown();
             l.onRightMouseDown();
         },
         {"right down", "right down"}},
    };
    // The rows share one layer, so a row that left an event queued would spoil the next one; the
    // second, empty tick rules that out.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        c.input(*layer_);
        EXPECT_TRUE(log_.empty()) << "nothing reaches the HUD before the tick";
        tick();
        EXPECT_EQ(log_, c.replayed);
        log_.clear();
        tick();
        EXPECT_TRUE(log_.empty()) << "each event is replayed once";
    }
}

TEST_F(BattleInputQueueTest, EachClickActsWhereItsOwnEventPutThePointer) {
    // A click, a move and a right click in one frame: each handler sees its
    // own event's pointer, and the latest one is back after the replay.
    EventLog pointers;
    // The hook reads the pointer while an entry is being replayed, which is the position a handler
    // would act on. The casts to int give plain text such as "left down at 100,200".
    hud_->afterEntry = [this, &pointers](const std::string& entry) {
        const engine::Point p = hud_->mousePosition;
        pointers.push_back(entry + " at " + std::to_string(static_cast<int>(p.x)) + "," +
                           std::to_string(static_cast<int>(p.y)));
    };
    hud_->mousePosition = engine::Point(100.0f, 200.0f);
    layer_->onLeftMouseDown();
    layer_->onLeftMouseUp();
    hud_->mousePosition = engine::Point(700.0f, 50.0f);
    layer_->onRightMouseDown();
    layer_->onRightMouseUp();
    // The pointer moves once more with no event of its own. A replay that used the current pointer
    // would report 900,900 four times.
    hud_->mousePosition = engine::Point(900.0f, 900.0f);
    tick();
    EXPECT_EQ(pointers,
              (EventLog{"left down at 100,200", "left up at 100,200", "right down at 700,50", "right up at 700,50"}));
    EXPECT_EQ(hud_->mousePosition, engine::Point(900.0f, 900.0f));
    // The hook holds a reference to the local list, so it must be gone before the test returns.
    hud_->afterEntry = nullptr;
}

TEST_F(BattleInputQueueTest, WidgetEventsTakeTheirPlaceInTheOrderThroughTheirListener) {
    // With the HUD as listener the event does show in the log, and it must come before the key
    // that was pressed after it.
    layer_->inputQueue->deferWidgetEvent(nullptr, 131, 1003, hud_);
    layer_->onKeyDown(65);
    tick();
    const EventLog expected = {"widget 131 1003", "key down 65"};
    EXPECT_EQ(log_, expected);
}

TEST_F(BattleInputQueueTest, WhatAHandlerRecordsDuringTheReplayWaitsForTheNextTick) {
    hud_->afterEntry = [this](const std::string& entry) {
        // Only the key's own entry defers a release; without this condition another entry could
        // queue one more.
        if (entry == "key down 1001") {
            // A button the key pressed reports its release.
            layer_->inputQueue->deferWidgetEvent(nullptr, 15, 1003, hud_);
        }
    };
    layer_->onKeyDown(engine::KeyEnter);
    tick();
    EXPECT_EQ(log_, EventLog{"key down 1001"});
    log_.clear();
    tick();
    EXPECT_EQ(log_, EventLog{"widget 15 1003"});
    hud_->afterEntry = nullptr;
}

TEST_F(BattleInputQueueTest, StoppedOrDefeatedBattleReplaysNothingButKeepsCollecting) {
    for (int32_t state : {game::battleStateStopped, game::battleStateLeavingDefeat}) {
        SCOPED_TRACE(state);
        log_.clear();
        // The queue is empty at this first call, so it shows that a replay in this state is
        // harmless before anything was collected.
        layer_->inputQueue->replay(state, hud_);
        layer_->onLeftMouseDown();
        layer_->inputQueue->replay(state, hud_);
        EXPECT_TRUE(log_.empty());
        EXPECT_EQ(layer_->inputQueue->pending(), 1u);
        // The same queue replays under another state, which proves the click was kept and not
        // dropped. It also empties the queue for the second state of the loop.
        layer_->inputQueue->replay(game::battleStateLeavingVictory, hud_);
        EXPECT_EQ(log_, EventLog{"left down"});
    }
}

TEST_F(BattleInputQueueTest, SpaceStartsTheDragAtOnceAndReachesTheHudAtTheNextTick) {
    hud_->mousePosition = engine::Point(200.0f, 300.0f);
    // A time other than zero, so that dragPressedAt can be told from a field nobody set.
    layer_->elapsedTime = 4.0f;
    // Goes through the director rather than the layer's handler, so the key takes the route by
    // which the engine delivers it.
    director()->dispatchKeyDown(engine::KeySpace);
    EXPECT_EQ(layer_->dragPressedAt, 4.0f);
    EXPECT_EQ(layer_->dragStart, engine::Point(200.0f, 300.0f));
    EXPECT_TRUE(log_.empty());
    tick();
    EXPECT_EQ(log_, EventLog{"key down 1004"});
}

TEST_F(BattleInputQueueTest, InputAfterTheQueueIsGoneIsDroppedButTheCameraStillReacts) {
    // From here on the handlers and the tick run with a null queue and must cope with it.
    layer_->inputQueue.reset();
    layer_->elapsedTime = 2.0f;
    layer_->onLeftMouseDown();
    layer_->onKeyUp(87);
    EXPECT_EQ(layer_->coastStartAt, 2.0f) << "W released: the view coasts";
    EXPECT_EQ(layer_->coastDirection, engine::Point(0.0f, -1.0f));
    tick();
    EXPECT_TRUE(log_.empty());
}

TEST_F(BattleInputQueueTest, SteadyInputReusesTheListsStorage) {
    // Two bursts grow both buffers of the pair.
    for (int burst = 0; burst < 2; ++burst) {
        for (int i = 0; i < 5; ++i) {
            // Five events per burst against one per round later, so the later rounds fit in the
            // storage already grown.
            layer_->onKeyDown(65);
        }
        tick();
    }
    const auto* frontStorage = layer_->inputQueue->frontStorage();
    const auto* backStorage = layer_->inputQueue->backStorage();
    for (int round = 0; round < 4; ++round) {
        layer_->onKeyDown(65);
        tick();
        // The two buffers take turns; neither is reallocated.
        const auto* front = layer_->inputQueue->frontStorage();
        // Which buffer is in front depends on the number of ticks so far, so either of the two
        // remembered addresses will do; a third would mean a new allocation.
        EXPECT_TRUE(front == frontStorage || front == backStorage);
    }
}
