/*
 * Drives actions through the scheduler and compares the whole event log, so each expected list
 * fixes the order of events as well as the events themselves. Probe nodes and recording actions
 * write to the shared log as they start, update, stop, get called or are destroyed. An action's
 * first step counts as progress 0 whatever its length, so tests that measure progress spend one
 * step on it first. Draining the pool before stepping gives up the creation references, so that
 * "destroyed" lines show when the manager lets go.
 */
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/ActionComposites.h"
#include "engine/scene/ActionInstant.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Scheduler.h"

using namespace engine;
using scene_test::EventLog;
using scene_test::ProbeNode;
using scene_test::RecordingAction;
using scene_test::SceneTest;

namespace {

class ActionManagerTest : public SceneTest {
protected:
    // onEnter() is called by hand, without a scene, so that actions on the node advance. The
    // caller gets no reference of its own: once the pool is drained, the node lives only while an
    // action or a RefPtr holds it.
    ProbeNode* runningNode(const char* name) {
        auto* node = ProbeNode::create(&log_, name);
        node->onEnter();
        return node;
    }
};

}  // namespace

TEST_F(ActionManagerTest, ActionOnANodeNotRunningWaitsUntilItEnters) {
    auto* node = ProbeNode::create(&log_, "n");
    node->startAction(RecordingAction::create(&log_, "r", 1.0f));
    // These 1.5 s are not made up later: after onEnter() the first step still gives 0.00 and the
    // second 0.5 / 1.0 = 0.50.
    steps(3, 0.5f);
    node->onEnter();
    step(0.5f);
    step(0.5f);
    EXPECT_EQ(log_, (EventLog{"start r", "update r 0.00", "update r 0.50"}));
}

TEST_F(ActionManagerTest, FinishedActionIsStoppedAndReleasedAndTheNextStillStepsThisFrame) {
    ProbeNode* node = runningNode("n");
    node->startAction(RecordingAction::create(&log_, "a", 0.5f));
    node->startAction(RecordingAction::create(&log_, "b", 2.0f));
    drainPool();
    step(0.1f);
    // a reaches 0.5 / 0.5 = 1.00 and is stopped, while b moves on to 0.5 / 2.0 = 0.25. a is
    // destroyed only after b's update.
    step(0.5f);
    EXPECT_EQ(log_, (EventLog{"start a", "start b", "update a 0.00", "update b 0.00", "update a 1.00", "stop a",
                              "update b 0.25", "destroyed a"}));
    EXPECT_EQ(actionManager_->actionCountForTarget(node), 1u);
}

TEST_F(ActionManagerTest, SequenceWhoseCallbackRemovesAllActionsOfItsTargetFinishesItsStep) {
    RefPtr<ProbeNode> node(runningNode("n"));
    // Captures the RefPtr by reference. A copy would add to the reference count checked below and
    // let the node keep itself alive through its own callback.
    node->onRecord = [&node] { node->cancelActions(); };
    node->startAction(Sequence::createWithTwo(RecordingAction::create(&log_, "r", 0.5f),
                                              CallFunc::create(node.get(), &ProbeNode::record)));
    // This action starts as it is added, while the sequence starts r only in its first update, so
    // "start other" leads the log.
    node->startAction(RecordingAction::create(&log_, "other", 5.0f));
    drainPool();
    const int32_t referencesWithActions = node->referenceCount();
    step(0.1f);
    // The callback empties the target's actions while the sequence is still inside its step.
    // "other" gets no further update, and r is destroyed only after the callback has returned.
    step(1.0f);
    EXPECT_EQ(log_, (EventLog{"start other", "start r", "update r 0.00", "update other 0.00", "update r 1.00",
                              "stop r", "call n", "call n end", "destroyed other", "destroyed r"}));
    EXPECT_EQ(actionManager_->actionCountForTarget(node.get()), 0u);
    // The entry and the CallFunc both let go of the node.
    EXPECT_EQ(node->referenceCount(), referencesWithActions - 2);
}

TEST_F(ActionManagerTest, RemovedActionsAreNotStopped) {
    ProbeNode* node = runningNode("n");
    // The RefPtr keeps the action readable after the manager drops it. A stop would have cleared
    // its target and logged "stop r".
    RefPtr<RecordingAction> action(RecordingAction::create(&log_, "r", 1.0f));
    node->startAction(action.get());
    actionManager_->removeActionsOfTarget(node);
    EXPECT_EQ(action->getTarget(), node);
    EXPECT_EQ(actionManager_->actionCountForTarget(node), 0u);

    node->startAction(action.get());
    actionManager_->removeAction(action.get());
    EXPECT_EQ(action->getTarget(), node);
    EXPECT_EQ(log_, (EventLog{"start r", "start r"}));

    // Null arguments and actions that are not attached change nothing.
    actionManager_->removeAction(nullptr);
    actionManager_->removeAction(action.get());
    actionManager_->removeActionsOfTarget(nullptr);
    actionManager_->addAction(nullptr, node, false);
    EXPECT_EQ(actionManager_->actionCountForTarget(node), 0u);
}

TEST_F(ActionManagerTest, ActionsAdvanceBeforeEveryOtherUpdateAndTimer) {
    ProbeNode* node = runningNode("n");
    scheduler_->scheduleFrameUpdate(node, Scheduler::actionManagerPriority + 1, false);
    // A timer with interval 0 does not fire in its first frame, so "tick n" appears only in the
    // second, behind the action and the frame update.
    scheduler_->scheduleCallback(schedulerCallback(&ProbeNode::tick), node, 0.0f, 0.0f, false);
    node->startAction(RecordingAction::create(&log_, "r", 10.0f));
    log_.clear();
    step(1.0f);
    step(1.0f);
    EXPECT_EQ(log_, (EventLog{"update r 0.00", "update n", "update r 0.10", "update n", "tick n"}));
}

TEST_F(ActionManagerTest, PausedTargetsActionsStandStill) {
    ProbeNode* node = runningNode("n");
    node->startAction(RecordingAction::create(&log_, "r", 1.0f));
    step(0.1f);
    actionManager_->pauseTarget(node);
    // These 0.75 s are lost to the action, which goes on from 0.00 to 0.25 once resumed.
    steps(3, 0.25f);
    actionManager_->resumeTarget(node);
    step(0.25f);
    EXPECT_EQ(log_, (EventLog{"start r", "update r 0.00", "update r 0.25"}));
}

TEST_F(ActionManagerTest, CallbackDroppingAnotherTargetOrAddingActionsIsSafe) {
    ProbeNode* first = runningNode("a");
    ProbeNode* second = runningNode("b");
    // c has no action until the callback runs, so without this RefPtr drainPool() would destroy
    // it. The entries of a and b keep those two alive.
    RefPtr<ProbeNode> third(runningNode("c"));
    first->onRecord = [this, second, &third] {
        actionManager_->removeActionsOfTarget(second);
        third->startAction(RecordingAction::create(&log_, "late", 1.0f));
    };
    first->startAction(CallFunc::create(first, &ProbeNode::record));
    second->startAction(RecordingAction::create(&log_, "r", 1.0f));
    drainPool();
    step(0.1f);
    // b lost its last action and a its finished one, so the manager let go of
    // both after the step; the action added to c during the step got its
    // first step in the same frame.
    EXPECT_EQ(log_, (EventLog{"start r", "call a", "start late", "call a end", "update late 0.00", "destroyed r",
                              "destroyed b", "destroyed a"}));
}

TEST_F(ActionManagerTest, NodeRemovingItselfFromItsParentInsideItsOwnActionIsSafe) {
    RefPtr<ProbeNode> parent(runningNode("parent"));
    auto* child = ProbeNode::create(&log_, "child");
    // Joining a running parent makes the child run too, so its action advances without a call to
    // onEnter().
    parent->addChild(child);
    child->onRecord = [child] { child->removeFromParent(); };
    child->startAction(Sequence::createWithTwo(DelayTime::create(0.1f), CallFunc::create(child, &ProbeNode::record)));
    drainPool();
    step(0.1f);
    // The delay ends and the callback takes away the parent's reference. The running action still
    // holds the child, which is destroyed only after "call child end".
    step(0.1f);
    EXPECT_EQ(log_, (EventLog{"call child", "call child end", "destroyed child"}));
    EXPECT_EQ(parent->getChildren()->count(), 0u);
}
