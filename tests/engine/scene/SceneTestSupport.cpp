/*
 * Gives scene tests a fresh scheduler and action manager, and probe objects that write what
 * happens to them into a log. SetUp makes both drivers current, so that new nodes pick them up,
 * and hooks the action manager into the scheduler; one step therefore moves actions and timers
 * alike. TearDown undoes this and compares the number of live objects with the count from the
 * start.
 */
#include "SceneTestSupport.h"

#include <cstdio>

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/SceneDrivers.h"
#include "engine/scene/Scheduler.h"

namespace scene_test {

using namespace engine;

void SceneTest::SetUp() {
    // Leftovers in the pool would be counted now and freed later, which would upset the comparison
    // in TearDown.
    AutoreleasePoolStack::purge();
    liveAtStart_ = Object::liveObjectCount();
    scheduler_ = new Scheduler();
    actionManager_ = new ActionManager();
    scheduler_->scheduleFrameUpdate(actionManager_, Scheduler::actionManagerPriority, false);
    setCurrentScheduler(scheduler_);
    setCurrentActionManager(actionManager_);
}

void SceneTest::TearDown() {
    setCurrentScheduler(nullptr);
    setCurrentActionManager(nullptr);
    // Actions and timers are dropped before the drivers are released, so nothing stays held
    // through them.
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
    actionManager_->release();
    scheduler_->release();
    // This must come before the count, or autoreleased nodes still in the pool would look like
    // leaks.
    AutoreleasePoolStack::purge();
    EXPECT_EQ(Object::liveObjectCount(), liveAtStart_) << "engine objects leaked or freed twice";
}

void SceneTest::step(float dt) { scheduler_->update(dt); }

void SceneTest::steps(int count, float dt) {
    for (int i = 0; i < count; ++i) {
        step(dt);
    }
}

// Objects held by nothing but the current pool are destroyed here.
void SceneTest::drainPool() { AutoreleasePoolStack::instance()->pop(); }

ProbeNode* ProbeNode::create(EventLog* log, std::string name) {
    auto* node = new ProbeNode();
    node->log_ = log;
    node->name_ = std::move(name);
    return autoreleased(node);
}

// The log is written even during destruction, so it must outlive every probe.
ProbeNode::~ProbeNode() { log_->push_back("destroyed " + name_); }

void ProbeNode::draw() { log_->push_back("draw " + name_); }

void ProbeNode::update(float dt) {
    // Logged before the base call, so this line precedes those of the node's components.
    run("update", onUpdate);
    Node::update(dt);
}

void ProbeNode::onEnter() {
    Node::onEnter();
    if (logEnterExit) {
        log_->push_back("enter " + name_);
    }
}

void ProbeNode::onExit() {
    Node::onExit();
    if (logEnterExit) {
        log_->push_back("exit " + name_);
    }
}

void ProbeNode::tick(float dt) {
    ticks.push_back(dt);
    run("tick", onTick);
}

void ProbeNode::tickB(float) { run("tickB", onTickB); }

void ProbeNode::tickC(float) { run("tickC", onTickC); }

void ProbeNode::record() { run("call", onRecord); }

void ProbeNode::run(const char* what, const std::function<void()>& hook) {
    log_->push_back(std::string(what) + " " + name_);
    if (hook) {
        // The hook may remove the node, yet name_ is read afterwards. The closing line appears
        // only when a hook is set and shows which events fell inside it.
        hook();
        log_->push_back(std::string(what) + " " + name_ + " end");
    }
}

RecordingAction* RecordingAction::create(EventLog* log, std::string name, float duration) {
    auto* action = new RecordingAction();
    action->log_ = log;
    action->name_ = std::move(name);
    action->initDuration(duration);
    return autoreleased(action);
}

RecordingAction::~RecordingAction() { log_->push_back("destroyed " + name_); }

RecordingAction* RecordingAction::copyObject() const {
    auto* copy = new RecordingAction();
    copy->log_ = log_;
    copy->name_ = name_;
    copy->initDuration(getDuration());
    // Unlike create, this returns a reference the caller owns and must release.
    return copy;
}

RecordingAction* RecordingAction::reverse() const { return create(log_, name_ + " reversed", getDuration()); }

void RecordingAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    log_->push_back("start " + name_);
}

void RecordingAction::stop() {
    ActionInterval::stop();
    log_->push_back("stop " + name_);
}

void RecordingAction::update(float t) {
    char text[32];
    // Two decimals keep log lines stable against rounding: 0.1 s of a 10 s action reads "0.01".
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(t));
    log_->push_back("update " + name_ + " " + text);
}

}  // namespace scene_test
