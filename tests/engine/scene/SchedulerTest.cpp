/*
 * Drives a Scheduler one step at a time and checks which timers and frame updates run, in what
 * order and with what times. A test schedules callbacks on ProbeNodes, whose hooks may change the
 * schedule from inside a callback, then steps and compares the shared log or a node's recorded
 * seconds with the expected ones. A new timer's first step only starts its clock, so it cannot
 * fire there. Draining the pool can leave the scheduler as a node's sole holder, and the
 * "destroyed" entry then shows when it lets go.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "SceneTestSupport.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scheduler.h"

using namespace engine;
using scene_test::EventLog;
using scene_test::ProbeNode;
using scene_test::SceneTest;

namespace {

// A timer is found by its callback together with its target, so unscheduling must pass the same
// callback that scheduling did.
const SchedulerCallback tickCallback = schedulerCallback(&ProbeNode::tick);
const SchedulerCallback tickBCallback = schedulerCallback(&ProbeNode::tickB);
const SchedulerCallback tickCCallback = schedulerCallback(&ProbeNode::tickC);

// frames holds the dt of each step, expectedFires the seconds handed to each tick, so its size is
// also the number of fires expected.
struct TimerCase {
    const char* name;
    float interval;
    float delay;
    std::vector<float> frames;
    std::vector<float> expectedFires;
};

class SchedulerTest : public SceneTest {};

}  // namespace

TEST_F(SchedulerTest, TimerFiresAtMostOncePerStepWithTheAccumulatedTime) {
    const float frame = 1.0f / 60.0f;
    // In the delay case 0.1 starts the clock, 0.3 + 0.3 = 0.6 passes the 0.5 delay and fires,
    // leaving 0.1. Then 0.1 + 1.0 + 1.0 = 2.1 fires and restarts from zero, so the last two frames
    // give 2.0.
    const std::vector<TimerCase> cases = {
        // The first update only starts the clock; its 0.5 s do not count.
        {"first update initialises", 1.0f, 0.0f, {0.5f, 0.4f, 0.4f, 0.25f, 0.5f}, {1.05f}},
        // Shorter than a frame: once per frame with that frame's time, not twice.
        {"1/120 s at 60 fps", 1.0f / 120.0f, 0.0f, {frame, frame, frame, frame}, {frame, frame, frame}},
        // The excess over the delay is kept, the excess over the interval dropped.
        {"delay then interval", 2.0f, 0.5f, {0.1f, 0.3f, 0.3f, 1.0f, 1.0f, 1.0f, 1.0f}, {0.6f, 2.1f, 2.0f}},
        {"interval 0 fires from the second update on", 0.0f, 0.0f, {0.1f, 0.2f, 0.3f}, {0.2f, 0.3f}},
    };
    for (const TimerCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* node = ProbeNode::create(&log_, "timer");
        scheduler_->scheduleCallback(tickCallback, node, c.interval, c.delay, false);
        for (float dt : c.frames) {
            step(dt);
        }
        ASSERT_EQ(node->ticks.size(), c.expectedFires.size());
        for (size_t i = 0; i < c.expectedFires.size(); ++i) {
            EXPECT_NEAR(node->ticks[i], c.expectedFires[i], 1e-5f) << "fire " << i;
        }
        // Without this the timer would go on running in the same scheduler during the next case.
        scheduler_->unscheduleAllForTarget(node);
    }
}

TEST_F(SchedulerTest, SchedulingTheSameCallbackAgainOnlyChangesTheInterval) {
    auto* node = ProbeNode::create(&log_, "n");
    scheduler_->scheduleCallback(tickCallback, node, 1.0f, 0.0f, false);
    step(0.1f);
    step(0.6f);
    // The 0.1 step started the clock and 0.6 has elapsed, still below the first interval. A new
    // timer would spend the next step starting its own clock and not fire.
    scheduler_->scheduleCallback(tickCallback, node, 0.5f, 0.0f, false);
    step(0.1f);
    // Same timer, elapsed kept: fires at 0.7 s instead of starting over.
    ASSERT_EQ(node->ticks.size(), 1u);
    EXPECT_NEAR(node->ticks[0], 0.7f, 1e-6f);
}

TEST_F(SchedulerTest, TimerUnschedulingItselfFinishesAndItsSiblingStillRuns) {
    auto* node = ProbeNode::create(&log_, "n");
    node->onTick = [this, node] { scheduler_->unscheduleCallback(tickCallback, node); };
    scheduler_->scheduleCallback(tickCallback, node, 0.0f, 0.0f, false);
    scheduler_->scheduleCallback(tickBCallback, node, 0.0f, 0.0f, false);
    step(0.1f);
    step(0.1f);
    step(0.1f);
    // The first step starts both clocks. In the second the removed timer still reaches its end
    // entry and tickB follows; in the third tickB runs alone.
    EXPECT_EQ(log_, (EventLog{"tick n", "tick n end", "tickB n", "tickB n"}));
}

TEST_F(SchedulerTest, RemovingAnEarlierTimerDoesNotSkipTheNextOne) {
    auto* node = ProbeNode::create(&log_, "n");
    // In a list walked by index, removing an entry before the running one shifts the later ones,
    // and tickC would lose its turn in that step.
    node->onTickB = [this, node] { scheduler_->unscheduleCallback(tickCallback, node); };
    scheduler_->scheduleCallback(tickCallback, node, 0.0f, 0.0f, false);
    scheduler_->scheduleCallback(tickBCallback, node, 0.0f, 0.0f, false);
    scheduler_->scheduleCallback(tickCCallback, node, 0.0f, 0.0f, false);
    step(0.1f);
    step(0.1f);
    EXPECT_EQ(log_, (EventLog{"tick n", "tickB n", "tickB n end", "tickC n"}));
    log_.clear();
    node->onTickB = nullptr;
    step(0.1f);
    EXPECT_EQ(log_, (EventLog{"tickB n", "tickC n"}));
}

TEST_F(SchedulerTest, TargetLosingAllTimersInItsOwnCallbackLivesUntilItsTimersRan) {
    {
        // Only the scheduler holds the node once the pool is drained.
        auto* node = ProbeNode::create(&log_, "n");
        // The hook is stored in the node it drops, so the node must survive until the callback
        // returns: "tick n end" has to come before "destroyed n". tickB is dropped before its turn
        // and never logs.
        node->onTick = [this, node] { scheduler_->unscheduleAllForTarget(node); };
        scheduler_->scheduleCallback(tickCallback, node, 0.0f, 0.0f, false);
        scheduler_->scheduleCallback(tickBCallback, node, 0.0f, 0.0f, false);
        drainPool();
    }
    step(0.1f);
    step(0.1f);
    EXPECT_EQ(log_, (EventLog{"tick n", "tick n end", "destroyed n"}));
}

TEST_F(SchedulerTest, CallbackMayDropTheNextTargetAndEverything) {
    auto* first = ProbeNode::create(&log_, "a");
    auto* second = ProbeNode::create(&log_, "b");
    auto* third = ProbeNode::create(&log_, "c");
    scheduler_->scheduleCallback(tickCallback, first, 0.0f, 0.0f, false);
    scheduler_->scheduleCallback(tickCallback, second, 0.0f, 0.0f, false);
    scheduler_->scheduleCallback(tickCallback, third, 0.0f, 0.0f, false);
    // b is the target due right after a, so the step has to pass over the dropped one and still
    // reach c.
    first->onTick = [this, second] { scheduler_->unscheduleAllForTarget(second); };
    drainPool();
    step(0.1f);
    step(0.1f);
    // b is freed only once the step is over.
    EXPECT_EQ(log_, (EventLog{"tick a", "tick a end", "tick c", "destroyed b"}));

    log_.clear();
    // Now c is dropped before its turn and a while its callback runs; both are released after a's
    // end entry, c first.
    first->onTick = [this] { scheduler_->unscheduleAll(); };
    step(0.1f);
    EXPECT_EQ(log_, (EventLog{"tick a", "tick a end", "destroyed c", "destroyed a"}));
    step(0.1f);
    EXPECT_EQ(log_.size(), 4u);
}

TEST_F(SchedulerTest, FrameUpdatesRunByPriorityThenSchedulingOrder) {
    auto* first5 = ProbeNode::create(&log_, "first5");
    auto* second5 = ProbeNode::create(&log_, "second5");
    auto* three = ProbeNode::create(&log_, "three");
    auto* zero = ProbeNode::create(&log_, "zero");
    auto* negative = ProbeNode::create(&log_, "negative");
    // Lower numbers run first, whatever the scheduling order; the two at 5 keep the order in which
    // they were scheduled.
    scheduler_->scheduleFrameUpdate(first5, 5, false);
    scheduler_->scheduleFrameUpdate(zero, 0, false);
    scheduler_->scheduleFrameUpdate(second5, 5, false);
    scheduler_->scheduleFrameUpdate(three, 3, false);
    scheduler_->scheduleFrameUpdate(negative, -7, false);
    auto* timer = ProbeNode::create(&log_, "timer");
    scheduler_->scheduleCallback(tickCallback, timer, 0.0f, 0.0f, false);
    step(0.1f);
    step(0.1f);
    const EventLog frame = {"update negative", "update zero", "update three", "update first5", "update second5"};
    // Frame updates run from the first step on, while the timer uses that step to start its clock;
    // hence two rounds of updates but one tick, after the updates of its step.
    EventLog expected = frame;
    expected.insert(expected.end(), frame.begin(), frame.end());
    expected.push_back("tick timer");
    EXPECT_EQ(log_, expected);
}

TEST_F(SchedulerTest, FrameUpdateUnscheduledDuringAStepIsSkippedThenRemoved) {
    auto* remover = ProbeNode::create(&log_, "remover");
    auto* victim = ProbeNode::create(&log_, "victim");
    scheduler_->scheduleFrameUpdate(remover, 1, false);
    // Priority 2 puts the victim after the remover, so its turn is still to come when it is
    // unscheduled.
    scheduler_->scheduleFrameUpdate(victim, 2, false);
    remover->onUpdate = [this, victim] { scheduler_->unscheduleFrameUpdate(victim); };
    drainPool();
    step(0.1f);
    // Marked during the pass: not called, released at the end of the step.
    EXPECT_EQ(log_, (EventLog{"update remover", "update remover end", "destroyed victim"}));
}

TEST_F(SchedulerTest, RescheduledInTheSameStepKeepsItsOldPriority) {
    auto* remover = ProbeNode::create(&log_, "remover");
    auto* victim = ProbeNode::create(&log_, "victim");
    auto* middle = ProbeNode::create(&log_, "middle");
    scheduler_->scheduleFrameUpdate(remover, 1, false);
    scheduler_->scheduleFrameUpdate(victim, 5, false);
    scheduler_->scheduleFrameUpdate(middle, 3, false);
    // Rescheduling within the step revives the existing entry, and -100 is ignored: had it
    // counted, the victim would run before the remover in the second step instead of after middle.
    remover->onUpdate = [this, victim] {
        scheduler_->unscheduleFrameUpdate(victim);
        scheduler_->scheduleFrameUpdate(victim, -100, false);
    };
    step(0.1f);
    remover->onUpdate = nullptr;
    step(0.1f);
    EXPECT_EQ(log_, (EventLog{"update remover", "update remover end", "update middle", "update victim",
                              "update remover", "update middle", "update victim"}));
}

TEST_F(SchedulerTest, PausedTargetKeepsItsElapsedTimeAndSkipsItsUpdate) {
    auto* node = ProbeNode::create(&log_, "n");
    scheduler_->scheduleCallback(tickCallback, node, 1.0f, 0.0f, false);
    scheduler_->scheduleFrameUpdate(node, 0, false);
    step(0.1f);
    step(0.5f);
    scheduler_->pauseTarget(node);
    EXPECT_TRUE(scheduler_->isTargetPaused(node));
    // These 5 seconds are not counted: 0.5 before the pause plus 0.25 + 0.25 after it make 1.0.
    // The update runs in four of the five steps.
    step(5.0f);
    scheduler_->resumeTarget(node);
    step(0.25f);
    step(0.25f);
    ASSERT_EQ(node->ticks.size(), 1u);
    EXPECT_FLOAT_EQ(node->ticks[0], 1.0f);
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "update n"), 4);
}

TEST_F(SchedulerTest, PausedFlagAppliesOnlyToANewTarget) {
    auto* node = ProbeNode::create(&log_, "n");
    // This call registers the target as paused; the false in the next call does not resume it, so
    // both timers stay silent.
    scheduler_->scheduleCallback(tickCallback, node, 0.0f, 0.0f, true);
    scheduler_->scheduleCallback(tickBCallback, node, 0.0f, 0.0f, false);
    steps(3, 0.1f);
    EXPECT_TRUE(log_.empty());
}

TEST_F(SchedulerTest, TargetIsRetainedWhileScheduled) {
    RefPtr<ProbeNode> node(ProbeNode::create(&log_, "n"));
    drainPool();
    // Read after the drain, so that no pending release from the pool can change the count later.
    const int32_t held = node->referenceCount();
    scheduler_->scheduleCallback(tickCallback, node.get(), 1.0f, 0.0f, false);
    scheduler_->scheduleCallback(tickBCallback, node.get(), 1.0f, 0.0f, false);
    scheduler_->scheduleFrameUpdate(node.get(), 0, false);
    // One reference covers both timers and another the frame update. The first is given back only
    // with the last timer.
    EXPECT_EQ(node->referenceCount(), held + 2);
    scheduler_->unscheduleCallback(tickCallback, node.get());
    EXPECT_EQ(node->referenceCount(), held + 2);
    scheduler_->unscheduleCallback(tickBCallback, node.get());
    scheduler_->unscheduleFrameUpdate(node.get());
    EXPECT_EQ(node->referenceCount(), held);
    // Unscheduling what is not scheduled, or with null arguments, does nothing.
    scheduler_->unscheduleCallback(tickCallback, node.get());
    scheduler_->unscheduleCallback(nullptr, node.get());
    scheduler_->unscheduleAllForTarget(nullptr);
    scheduler_->unscheduleFrameUpdate(node.get());
    EXPECT_EQ(node->referenceCount(), held);
}

TEST_F(SchedulerTest, TimeScaleMultipliesTheFrameTime) {
    auto* node = ProbeNode::create(&log_, "n");
    scheduler_->setTimeScale(0.5f);
    scheduler_->scheduleCallback(tickCallback, node, 0.0f, 0.0f, false);
    // The first step starts the clock; the second passes on 1.0 * 0.5 = 0.5.
    step(1.0f);
    step(1.0f);
    ASSERT_EQ(node->ticks.size(), 1u);
    EXPECT_FLOAT_EQ(node->ticks[0], 0.5f);
}
