#pragma once
// Shared fixture of the scene tests: a scheduler with its action manager at
// the lowest priority, installed as the drivers new nodes attach to, and a
// check that every engine object is gone after the tear-down.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/ActionInterval.h"
#include "engine/scene/Node.h"

namespace scene_test {

using EventLog = std::vector<std::string>;

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // One frame of the director's scheduler step.
    void step(float dt);
    void steps(int count, float dt);
    // The director drains the pool after each frame.
    static void drainPool();

    engine::Scheduler* scheduler_ = nullptr;
    engine::ActionManager* actionManager_ = nullptr;
    EventLog log_;

private:
    int64_t liveAtStart_ = 0;
};

// A node that writes what happens to it into a log: draws, timer ticks,
// frame updates, callbacks, enter and exit (when asked) and its destruction.
// Hooks run inside the callbacks, between the entry and an "end" entry.
class ProbeNode : public engine::Node {
public:
    static ProbeNode* create(EventLog* log, std::string name);
    ~ProbeNode() override;

    void draw() override;
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

    // Timer callbacks; tick also records the seconds it is given.
    void tick(float dt);
    void tickB(float dt);
    void tickC(float dt);
    // The CallFunc callback.
    void record();

    const std::string& name() const { return name_; }
    std::vector<float> ticks;
    bool logEnterExit = false;
    std::function<void()> onTick, onTickB, onTickC, onRecord, onUpdate;

private:
    void run(const char* what, const std::function<void()>& hook);

    EventLog* log_ = nullptr;
    std::string name_;
};

// A timed action that logs its start, updates (with t to two decimals) and
// stop, and its destruction.
class RecordingAction : public engine::ActionInterval {
public:
    static RecordingAction* create(EventLog* log, std::string name, float duration);
    ~RecordingAction() override;

    RecordingAction* copyObject() const override;
    RecordingAction* reverse() const override;
    void startWithTarget(engine::Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    EventLog* log_ = nullptr;
    std::string name_;
};

}  // namespace scene_test
