/*
 * Exercises the life of a node: drawing order, entering and leaving, removal, timers, actions,
 * components and destruction. Probe nodes, actions and components write a line to one shared log
 * for each event, and most tests compare that log with an exact sequence. Time moves only when a
 * test steps the scheduler, which drives actions as well as timers. A new timer or action spends
 * its first step starting, so a test needs a second step to see a tick or any progress.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "SceneTestSupport.h"
#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/DesignSize.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/ActionMoves.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scheduler.h"
#include "support/LogCapture.h"

using namespace engine;
using scene_test::EventLog;
using scene_test::ProbeNode;
using scene_test::RecordingAction;
using scene_test::SceneTest;

namespace {

const SchedulerCallback tickCallback = schedulerCallback(&ProbeNode::tick);

class NodeTest : public SceneTest {
protected:
    // A running parent, as under the running scene.
    ProbeNode* runningParent() {
        auto* parent = ProbeNode::create(&log_, "p");
        parent->onEnter();
        return parent;
    }
    // Clears the log before visiting, so any events recorded earlier are lost. Call it only when
    // they are no longer needed.
    EventLog drawsOf(Node* root) {
        log_.clear();
        root->visit();
        EventLog draws;
        std::copy_if(log_.begin(), log_.end(), std::back_inserter(draws),
                     [](const std::string& line) { return line.rfind("draw ", 0) == 0; });
        return draws;
    }
};

// A component that logs its hooks.
class ProbeComponent : public Component {
public:
    // The log is borrowed and must outlive the component.
    ProbeComponent(EventLog* log, std::string name) : Component(std::move(name)), log_(log) {}
    void update(float) override { log_->push_back("component update " + getName()); }
    void onEnter() override { log_->push_back("component enter " + getName()); }
    void onExit() override { log_->push_back("component exit " + getName()); }

private:
    EventLog* log_;
};

}  // namespace

// Children with a z below 0 draw before the parent, and z 0 already counts as after it. Within one
// z the order of adding decides, so b comes before d and a before c.
TEST_F(NodeTest, ChildrenDrawByZThenArrivalWithNegativeZBeforeTheParent) {
    auto* parent = ProbeNode::create(&log_, "p");
    parent->addChildWithZ(ProbeNode::create(&log_, "a"), 0);
    parent->addChildWithZ(ProbeNode::create(&log_, "b"), -1);
    parent->addChildWithZ(ProbeNode::create(&log_, "c"), 0);
    parent->addChildWithZ(ProbeNode::create(&log_, "d"), -1);
    parent->addChildWithZ(ProbeNode::create(&log_, "e"), 1);
    EXPECT_EQ(drawsOf(parent), (EventLog{"draw b", "draw d", "draw p", "draw a", "draw c", "draw e"}));
}

TEST_F(NodeTest, ReorderedChildGoesAfterItsEqualsAndVisitsResetArrival) {
    auto* parent = ProbeNode::create(&log_, "p");
    auto* a = ProbeNode::create(&log_, "a");
    parent->addChild(a);
    parent->addChild(ProbeNode::create(&log_, "b"));
    parent->addChild(ProbeNode::create(&log_, "c"));
    EXPECT_EQ(drawsOf(parent), (EventLog{"draw p", "draw a", "draw b", "draw c"}));
    // The visit sorts the children and then sets their arrival numbers back to 0. From here ties
    // keep the order of the list until a child is added or reordered.
    for (uint32_t i = 0; i < parent->getChildren()->count(); ++i) {
        EXPECT_EQ(static_cast<Node*>(parent->getChildren()->objectAt(i))->getArrivalOrder(), 0u);
    }
    // The z value is the same as before, yet setting it counts as a new arrival: a moves behind b
    // and c.
    a->setZOrder(0);
    EXPECT_TRUE(parent->isReorderChildDirty());
    EXPECT_EQ(drawsOf(parent), (EventLog{"draw p", "draw b", "draw c", "draw a"}));
    parent->addChildWithZ(ProbeNode::create(&log_, "d"), 0);
    EXPECT_EQ(drawsOf(parent), (EventLog{"draw p", "draw b", "draw c", "draw a", "draw d"}));
    a->setZOrder(-3);
    EXPECT_EQ(drawsOf(parent), (EventLog{"draw a", "draw p", "draw b", "draw c", "draw d"}));
}

TEST_F(NodeTest, InvisibleNodeDrawsNothingButKeepsRunning) {
    ProbeNode* parent = runningParent();
    parent->addChild(ProbeNode::create(&log_, "child"));
    parent->setVisible(false);
    // The first step starts the action and the timer without advancing them. The second covers the
    // action's whole second, which gives x = 10, and fires the timer once.
    parent->startAction(MoveBy::create(1.0f, Point(10.0f, 0.0f)));
    parent->scheduleRepeating(&ProbeNode::tick, 0.0f);
    EXPECT_TRUE(drawsOf(parent).empty());
    step(0.1f);
    step(1.0f);
    EXPECT_FLOAT_EQ(parent->getPositionX(), 10.0f);
    EXPECT_EQ(parent->ticks.size(), 1u);
}

TEST_F(NodeTest, AddingToARunningNodeEntersTheChildAtOnce) {
    ProbeNode* parent = runningParent();
    auto* first = ProbeNode::create(&log_, "first");
    first->logEnterExit = true;
    // The parent has entered but its transition is not finished, and the child takes over exactly
    // that state. The second child, added after onEnterFinished, gets both.
    parent->addChild(first);
    EXPECT_TRUE(first->isRunning());
    EXPECT_FALSE(first->isTransitionFinished());

    parent->onEnterFinished();
    auto* second = ProbeNode::create(&log_, "second");
    second->logEnterExit = true;
    parent->addChild(second);
    EXPECT_TRUE(second->isTransitionFinished());

    parent->removeChildNode(first, true);
    // The pointer can still be read after removal because the autorelease pool keeps its reference
    // until it is drained.
    EXPECT_FALSE(first->isRunning());
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(log_, (EventLog{"enter first", "enter second", "exit first"}));
}

TEST_F(NodeTest, RemovalWithoutCleanupKeepsTimersAndActionsPausedUntilReentry) {
    ProbeNode* parent = runningParent();
    // Holds a reference of its own, so leaving the parent cannot free the child before it is added
    // again.
    RefPtr<ProbeNode> child(ProbeNode::create(&log_, "c"));
    parent->addChild(child.get());
    child->scheduleRepeating(&ProbeNode::tick, 0.0f);
    child->startAction(RecordingAction::create(&log_, "r", 1.0f));
    step(0.1f);
    step(0.25f);
    parent->removeChildNode(child.get(), false);
    // These three steps add up to 0.75 s and must not count. The action stood at 0.25 and
    // continues at 0.50 after one more step; had the time counted, it would have passed its full
    // second.
    steps(3, 0.25f);
    parent->addChild(child.get());
    step(0.25f);
    EXPECT_EQ(log_, (EventLog{"start r", "update r 0.00", "update r 0.25", "tick c", "update r 0.50", "tick c"}));

    // With cleanup the action and the timer are dropped for good, so entering again revives
    // nothing.
    parent->removeChildNode(child.get(), true);
    EXPECT_EQ(actionManager_->actionCountForTarget(child.get()), 0u);
    parent->addChild(child.get());
    log_.clear();
    steps(2, 0.25f);
    EXPECT_TRUE(log_.empty());
}

TEST_F(NodeTest, RemovingWhatIsNotThereChangesNothing) {
    auto* parent = ProbeNode::create(&log_, "p");
    parent->removeChildByTag(7);
    parent->removeChildNode(ProbeNode::create(&log_, "stranger"), true);
    // The child array does not exist until a first child is added. After the last one is removed
    // it stays, with a count of 0, so callers have to handle both forms of empty.
    EXPECT_EQ(parent->getChildren(), nullptr);

    auto* child = ProbeNode::create(&log_, "c");
    parent->addChildWithZAndTag(child, 2, 7);
    parent->removeChildByTag(8);
    parent->removeChildNode(ProbeNode::create(&log_, "stranger"), true);
    EXPECT_EQ(parent->getChildren()->count(), 1u);
    EXPECT_EQ(parent->findChildByTag(7), child);
    EXPECT_EQ(child->getZOrder(), 2);
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildren()->count(), 0u);
}

TEST_F(NodeTest, ChildWithAParentOrNullIsRefused) {
    // The capture has to exist before the refused call, or the message would be missed.
    testing_support::LogCapture capture;
    auto* first = ProbeNode::create(&log_, "first");
    auto* second = ProbeNode::create(&log_, "second");
    auto* child = ProbeNode::create(&log_, "c");
    first->addChild(child);
    second->addChild(child);
    second->addChild(nullptr);
    EXPECT_EQ(child->getParent(), first);
    // The array is still null, so neither refused add got as far as creating it.
    EXPECT_EQ(second->getChildren(), nullptr);
    EXPECT_TRUE(capture.contains("ALREADY HAS A PARENT"));
}

TEST_F(NodeTest, NewNodesTakeSerialsAndDefaults) {
    // The counter is global and earlier tests have advanced it. Starting from 0 makes the serials
    // 0 and 1 predictable, and the log message below relies on the second one.
    nodeSerialCounter = 0;
    auto* first = Node::create();
    auto* second = Node::create();
    EXPECT_EQ(first->getSerial(), 0);
    EXPECT_EQ(second->getSerial(), 1);
    EXPECT_FLOAT_EQ(first->getBlurScale(), -1.0f);
    EXPECT_EQ(first->getTag(), -1);
    EXPECT_EQ(first->getScheduler(), scheduler_);
    EXPECT_EQ(first->getActionManager(), actionManager_);
    EXPECT_FALSE(first->isPostProcessBypass());
    EXPECT_FALSE(first->isSkipInLayerTexture());

    testing_support::LogCapture capture;
    second->setBlurScale(0.5f);
    EXPECT_TRUE(capture.contains("SET_BLUR_SCALE_TO: 0.500000 FOR_NODE: 1"));
}

TEST_F(NodeTest, OffscreenHidingTestsTheOriginAgainstTheDesignSize) {
    // These sizes are global too, so they are put back to 0 at the end of the test.
    designWidth = 800;
    designHeight = 600;
    auto* parent = ProbeNode::create(&log_, "p");
    parent->setPosition(Point(100.0f, 100.0f));
    auto* node = ProbeNode::create(&log_, "n");
    parent->addChild(node);

    node->setPosition(Point(-500.0f, 0.0f));
    node->hideWhenOffscreen(0.0f);
    EXPECT_TRUE(node->isVisible()) << "does nothing before it is enabled";

    node->enableOffscreenHiding();
    EXPECT_FLOAT_EQ(node->getOffscreenWidth(), 800.0f);
    EXPECT_FLOAT_EQ(node->getOffscreenHeight(), 600.0f);
    struct Case {
        Point position;
        bool visible;
    };
    // The parent stands at (100, 100), so x = 700 puts the origin at 800, exactly on the edge and
    // still visible, while 700.5 gives 800.5 and hides the node. Both edges are inclusive: -100
    // lands on 0, and -100.5 falls outside.
    const Case cases[] = {
        {{-100.0f, -100.0f}, true}, {{700.0f, 500.0f}, true},  {{-100.5f, 0.0f}, false},
        {{700.5f, 0.0f}, false},    {{0.0f, -101.0f}, false}, {{0.0f, 501.0f}, false},
    };
    for (const Case& c : cases) {
        node->setPosition(c.position);
        node->hideWhenOffscreen(0.0f);
        EXPECT_EQ(node->isVisible(), c.visible) << c.position.x << ", " << c.position.y;
    }

    // The check runs as a timer once the node is running.
    node->setPosition(Point(0.0f, 0.0f));
    parent->onEnter();
    step(0.1f);
    step(0.1f);
    EXPECT_TRUE(node->isVisible());
    designWidth = 0;
    designHeight = 0;
}

TEST_F(NodeTest, MovingToAnotherSchedulerOrManagerDropsWhatRanOnTheOldOne) {
    ProbeNode* node = runningParent();
    node->scheduleRepeating(&ProbeNode::tick, 0.0f);
    node->startAction(RecordingAction::create(&log_, "r", 1.0f));
    RefPtr<Scheduler> otherScheduler(Scheduler::create());
    RefPtr<ActionManager> otherManager(ActionManager::create());
    // Switching removes the node's timers from the old scheduler, and the line below does the same
    // for its actions. Nothing is carried over, so the tick has to be scheduled again on the new
    // scheduler.
    node->setScheduler(otherScheduler.get());
    node->setActionManager(otherManager.get());
    EXPECT_EQ(node->getScheduler(), otherScheduler.get());
    EXPECT_EQ(actionManager_->actionCountForTarget(node), 0u);
    log_.clear();
    steps(3, 0.1f);
    EXPECT_TRUE(log_.empty());
    node->scheduleRepeating(&ProbeNode::tick, 0.0f);
    otherScheduler->update(0.1f);
    otherScheduler->update(0.1f);
    EXPECT_EQ(log_, (EventLog{"tick p"}));
    // TearDown clears only the fixture's own scheduler, so this one is emptied here.
    otherScheduler->unscheduleAll();
}

TEST_F(NodeTest, ComponentsGetTheFrameTimeOnlyWhileThereAreAny) {
    ProbeNode* node = runningParent();
    step(0.1f);
    EXPECT_TRUE(log_.empty()) << "no per-frame update without components";

    RefPtr<ProbeComponent> radar(new ProbeComponent(&log_, "radar"));
    // The RefPtr took a second reference beside the one from new. Giving that one up leaves the
    // RefPtr as the test's only owner.
    radar->release();
    EXPECT_TRUE(node->addComponent(radar.get()));
    EXPECT_EQ(radar->getOwner(), node);
    RefPtr<ProbeComponent> duplicate(new ProbeComponent(&log_, "radar"));
    duplicate->release();
    // Names are unique within a node. The second component is refused, and no enter line appears
    // for it.
    EXPECT_FALSE(node->addComponent(duplicate.get()));
    step(0.1f);
    EXPECT_FALSE(node->removeComponent("sonar"));
    EXPECT_TRUE(node->removeComponent("radar"));
    EXPECT_EQ(radar->getOwner(), nullptr);
    step(0.1f);
    node->addComponent(radar.get());
    node->removeAllComponents();
    step(0.1f);
    // The node logs its own update before handing the time to its components. After removal by
    // name the node still gets one more "update p", without a component line. After
    // removeAllComponents the last step logs nothing.
    EXPECT_EQ(log_, (EventLog{"component enter radar", "update p", "component update radar",
                              "component exit radar", "update p", "component enter radar",
                              "component exit radar"}));
}

TEST_F(NodeTest, DestroyedParentLeavesItsChildrenWithoutAParent) {
    RefPtr<ProbeNode> child(ProbeNode::create(&log_, "c"));
    {
        auto* parent = ProbeNode::create(&log_, "p");
        parent->addChild(child.get());
        // Only the pool owns the parent, so draining destroys it. The child loses its pool
        // reference as well and lives on through the RefPtr.
        drainPool();
    }
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(log_, (EventLog{"destroyed p"}));
}

TEST_F(NodeTest, NodeRemovingItselfInsideItsOwnTimerIsFreedAfterTheStep) {
    RefPtr<ProbeNode> parent(runningParent());
    auto* child = ProbeNode::create(&log_, "c");
    parent->addChild(child);
    // The probe writes its "tick c end" line after this hook returns, using its own name, so the
    // node must outlive its removal until the timer call is over.
    child->onTick = [child] { child->removeFromParent(); };
    child->scheduleRepeating(&ProbeNode::tick, 0.0f);
    child->startAction(RecordingAction::create(&log_, "r", 10.0f));
    // Drops the pool's references, so the child lives only through its parent and whatever the
    // scheduler holds. Without this it would still be alive at the end and "destroyed c" would be
    // missing.
    drainPool();
    log_.clear();
    step(0.1f);
    step(0.1f);
    // The action goes with the cleanup; the node itself once its timers ran.
    EXPECT_EQ(log_, (EventLog{"update r 0.00", "update r 0.01", "tick c", "destroyed r", "tick c end",
                              "destroyed c"}));
}

TEST_F(NodeTest, CleanupReachesTheWholeSubtree) {
    ProbeNode* parent = runningParent();
    auto* child = ProbeNode::create(&log_, "c");
    parent->addChild(child);
    child->startAction(RecordingAction::create(&log_, "r", 1.0f));
    child->scheduleRepeating(&ProbeNode::tick, 0.0f);
    // The child stays attached and is not cleaned up directly; the call on its parent must reach
    // it.
    parent->cleanup();
    EXPECT_EQ(actionManager_->actionCountForTarget(child), 0u);
    log_.clear();
    steps(2, 0.1f);
    EXPECT_TRUE(log_.empty());
}
