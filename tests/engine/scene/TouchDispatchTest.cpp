/*
 * Checks how touch, keypad and accelerometer input reaches delegates, and how the touch and keypad
 * dispatchers behave when delegates change their registrations from inside a call. Recorders write
 * each call to a log and may run a hook right after it, so a test can add or remove handlers in
 * the middle of a dispatch and compare the log with the expected order. Touches are built by the
 * fixture, which keeps them so that later phases can send the same objects again. The touch and
 * keypad tests also compare the count of live objects before and after, to catch references that
 * were never given back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Set.h"
#include "engine/scene/Accelerometer.h"
#include "engine/scene/KeypadDelegate.h"
#include "engine/scene/KeypadDispatcher.h"
#include "engine/scene/TargetedTouchHandler.h"
#include "engine/scene/Touch.h"
#include "engine/scene/TouchDelegate.h"
#include "engine/scene/TouchDispatcher.h"
#include "engine/platform/KeyCodes.h"

using namespace engine;

namespace {

using EventLog = std::vector<std::string>;

// A touch delegate that writes each call into the log ("A began 0" for the
// touch of slot 0, "S moved 2" for a set of two) and claims touches when told.
class Recorder : public Object, public TouchDelegate {
public:
    Recorder(EventLog* log, std::string name, bool claims = true) : log_(log), name_(std::move(name)), claims_(claims) {}

    // The result tells the dispatcher whether this handler claims the touch; a targeted handler
    // that declines gets none of its later phases.
    bool touchBegan(Touch* touch, Object*) override {
        record("began", touch->getId());
        return claims_;
    }
    void touchMoved(Touch* touch, Object*) override { record("moved", touch->getId()); }
    void touchEnded(Touch* touch, Object*) override { record("ended", touch->getId()); }
    void touchCancelled(Touch* touch, Object*) override { record("cancelled", touch->getId()); }
    void touchesBegan(Set* touches, Object*) override { record("began", static_cast<int>(touches->count())); }
    void touchesMoved(Set* touches, Object*) override { record("moved", static_cast<int>(touches->count())); }
    void touchesEnded(Set* touches, Object*) override { record("ended", static_cast<int>(touches->count())); }
    void touchesCancelled(Set* touches, Object*) override {
        record("cancelled", static_cast<int>(touches->count()));
    }

    // Runs after each call is written.
    std::function<void()> hook;

private:
    // The entry is written before the hook runs, so changes made by the hook come after the call
    // that triggered them.
    void record(const char* what, int value) {
        log_->push_back(name_ + " " + what + " " + std::to_string(value));
        if (hook) {
            hook();
        }
    }

    EventLog* log_;
    std::string name_;
    bool claims_;
};

class TouchDispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Emptied before the count is taken, so that objects already waiting in the pool are not
        // part of the baseline.
        AutoreleasePoolStack::purge();
        liveAtStart_ = Object::liveObjectCount();
        dispatcher_ = new TouchDispatcher();
        dispatcher_->init();
    }
    void TearDown() override {
        // The dispatcher's handlers hold references to the recorders, and touches may still be
        // claimed. Dispatcher, recorders, touches and pool must all let go before the count, or
        // objects awaiting release would show as leaks.
        dispatcher_->release();
        recorders_.clear();
        touches_.clear();
        AutoreleasePoolStack::purge();
        EXPECT_EQ(Object::liveObjectCount(), liveAtStart_);
    }

    Recorder* recorder(const std::string& name, bool claims = true) {
        // The new object starts with one reference and the RefPtr adds its own; releasing the
        // first leaves recorders_ as the owner, which keeps the returned raw pointer valid until
        // TearDown().
        auto* made = new Recorder(&log_, name, claims);
        recorders_.emplace_back(made);
        made->release();
        return made;
    }
    // A set of new touches with the given slot ids.
    RefPtr<Set> touchSet(std::initializer_list<int> ids) {
        // Tests pass touchSet(...).get() straight to a dispatch: the temporary RefPtr lives to the
        // end of that statement, which covers the whole call.
        RefPtr<Set> set(new Set());
        set->release();
        for (int id : ids) {
            RefPtr<Touch> touch(new Touch());
            touch->release();
            touch->setTouchInfo(id, 10.0f * static_cast<float>(id), 5.0f);
            touches_.push_back(touch);
            set->addObject(touch.get());
        }
        return set;
    }
    // The same touches again (the ones made last with these ids).
    RefPtr<Set> sameTouches(std::initializer_list<int> ids) {
        RefPtr<Set> set(new Set());
        set->release();
        for (int id : ids) {
            // Searching from the back finds the newest touch when an id was used more than once;
            // an id with no touch is silently left out of the set.
            for (auto it = touches_.rbegin(); it != touches_.rend(); ++it) {
                if ((*it)->getId() == id) {
                    set->addObject(it->get());
                    break;
                }
            }
        }
        return set;
    }

    TouchDispatcher* dispatcher_ = nullptr;
    EventLog log_;

private:
    std::vector<RefPtr<Recorder>> recorders_;
    std::vector<RefPtr<Touch>> touches_;
    int64_t liveAtStart_ = 0;
};

}  // namespace

TEST_F(TouchDispatchTest, TargetedHandlersRunByPriorityAndANewOneGoesBeforeItsEquals) {
    Recorder* a = recorder("A", false);
    Recorder* b = recorder("B", false);
    Recorder* low = recorder("L", false);
    Recorder* high = recorder("H", false);
    // Lower numbers come first, and B, added later at the same priority, goes ahead of A. No
    // recorder here claims, so the touch passes through the whole list.
    dispatcher_->addTargetedDelegate(a, 0, false);
    dispatcher_->addTargetedDelegate(b, 0, false);
    dispatcher_->addTargetedDelegate(high, 5, false);
    dispatcher_->addTargetedDelegate(low, -3, false);
    dispatcher_->addTargetedDelegate(a, -10, true);  // a second handler for A is refused
    EXPECT_EQ(dispatcher_->targetedHandlerCount(), 4u);

    dispatcher_->touchesBegan(touchSet({0}).get(), nullptr);
    EXPECT_EQ(log_, (EventLog{"L began 0", "B began 0", "A began 0", "H began 0"}));
}

TEST_F(TouchDispatchTest, ClaimedTouchesFollowTheirHandlerAndASwallowerHidesThemFromEveryoneAfter) {
    Recorder* passer = recorder("P", false);  // first, never claims
    Recorder* swallower = recorder("W");
    Recorder* later = recorder("T");
    Recorder* standard = recorder("S");
    // Swallowing takes effect only with a claim: P is set to swallow but declines, so W still sees
    // the touch.
    dispatcher_->addTargetedDelegate(passer, -1, true);
    dispatcher_->addTargetedDelegate(swallower, 0, true);
    dispatcher_->addTargetedDelegate(later, 1, false);
    // Even at -50 a standard handler does not come before the targeted ones.
    dispatcher_->addStandardDelegate(standard, -50);

    dispatcher_->touchesBegan(touchSet({0}).get(), nullptr);
    EXPECT_EQ(log_, (EventLog{"P began 0", "W began 0"}));

    // Phases after the press reach only the handler that claimed the touch.
    log_.clear();
    dispatcher_->touchesMoved(sameTouches({0}).get(), nullptr);
    dispatcher_->touchesEnded(sameTouches({0}).get(), nullptr);
    EXPECT_EQ(log_, (EventLog{"W moved 0", "W ended 0"}));
    // The cast to the targeted type holds because W was added as a targeted delegate; the count
    // below shows that the ended phase removed the touch from its claimed set.
    auto* handler = static_cast<TargetedTouchHandler*>(dispatcher_->findHandler(swallower));
    EXPECT_EQ(handler->getClaimedTouches()->count(), 0u);

    // Two touches: the swallower takes both; nothing is left for the standard handler.
    log_.clear();
    dispatcher_->touchesBegan(touchSet({1, 2}).get(), nullptr);
    EXPECT_EQ(log_.size(), 4u);  // P and W for each touch
    EXPECT_TRUE(std::none_of(log_.begin(), log_.end(), [](const std::string& e) { return e[0] == 'S' || e[0] == 'T'; }));
    // No end was sent for these two, so they stay claimed.
    EXPECT_EQ(handler->getClaimedTouches()->count(), 2u);
}

TEST_F(TouchDispatchTest, TouchesNoTargetedHandlerSwallowedReachTheStandardHandlersAsOneSet) {
    Recorder* keeper = recorder("K");  // claims without swallowing
    Recorder* standardA = recorder("S");
    Recorder* standardB = recorder("R");
    dispatcher_->addTargetedDelegate(keeper, 0, false);
    dispatcher_->addStandardDelegate(standardA, 7);
    dispatcher_->addStandardDelegate(standardB, -7);  // equal priority 0: goes first
    // Standard handlers get priority 0 whatever number is passed, so the 7 given above reads back
    // as 0.
    EXPECT_EQ(dispatcher_->findHandler(standardA)->getPriority(), 0);

    dispatcher_->touchesBegan(touchSet({0, 1}).get(), nullptr);
    // The first two entries are K's, one for each touch; the size must hold before the indexing
    // below.
    ASSERT_EQ(log_.size(), 4u);
    EXPECT_EQ(log_[2], "R began 2");
    EXPECT_EQ(log_[3], "S began 2");
    log_.clear();
    dispatcher_->touchesCancelled(sameTouches({1}).get(), nullptr);
    // The number has two meanings here: K gets the touch of slot 1, while R and S get a set
    // holding one touch.
    EXPECT_EQ(log_, (EventLog{"K cancelled 1", "R cancelled 1", "S cancelled 1"}));
}

TEST_F(TouchDispatchTest, ChangesDuringADispatchWaitUntilItEnds) {
    Recorder* a = recorder("A", false);
    Recorder* b = recorder("B", false);
    Recorder* c = recorder("C", false);
    Recorder* d = recorder("D", false);
    dispatcher_->addTargetedDelegate(a, 0, false);
    dispatcher_->addTargetedDelegate(b, 1, false);
    // These changes are made while A's call is running and B's is still to come. The hook clears
    // itself so that they happen only once.
    a->hook = [&] {
        dispatcher_->removeDelegate(b);              // still called in this dispatch
        dispatcher_->addTargetedDelegate(c, -1, false);  // first from the next one
        dispatcher_->addTargetedDelegate(d, 0, false);   // added and removed again:
        dispatcher_->removeDelegate(d);                  // never registered
        a->hook = nullptr;
    };
    dispatcher_->touchesBegan(touchSet({0}).get(), nullptr);
    EXPECT_EQ(log_, (EventLog{"A began 0", "B began 0"}));
    // The waiting changes have been applied by now: B is gone, and D left no handler behind.
    EXPECT_EQ(dispatcher_->findHandler(b), nullptr);
    EXPECT_EQ(dispatcher_->findHandler(d), nullptr);

    log_.clear();
    dispatcher_->touchesBegan(touchSet({1}).get(), nullptr);
    EXPECT_EQ(log_, (EventLog{"C began 1", "A began 1"}));

    // Removed and added back within a dispatch: the handler stays.
    log_.clear();
    // The removal and the addition cancel out, so C and A make up the two handlers counted
    // afterwards.
    c->hook = [&] {
        dispatcher_->removeDelegate(a);
        dispatcher_->addTargetedDelegate(a, 0, false);
        c->hook = nullptr;
    };
    dispatcher_->touchesBegan(touchSet({2}).get(), nullptr);
    EXPECT_EQ(dispatcher_->targetedHandlerCount(), 2u);
    EXPECT_NE(dispatcher_->findHandler(a), nullptr);
}

TEST_F(TouchDispatchTest, QuitDuringADispatchRemovesEveryHandlerAfterItAndDisabledDispatchReachesNoOne) {
    Recorder* a = recorder("A", false);
    Recorder* s = recorder("S");
    dispatcher_->addTargetedDelegate(a, 0, false);
    dispatcher_->addStandardDelegate(s, 0);
    // S comes after A in this dispatch and is still called; the handlers are removed once the
    // dispatch is over. "S began 1" means a set of one touch, not slot 1.
    a->hook = [&] { dispatcher_->setToQuit(); };
    dispatcher_->touchesBegan(touchSet({0}).get(), nullptr);
    EXPECT_EQ(log_, (EventLog{"A began 0", "S began 1"}));
    EXPECT_EQ(dispatcher_->targetedHandlerCount() + dispatcher_->standardHandlerCount(), 0u);

    log_.clear();
    // Registered again, so the empty log below comes from the disabled dispatch and not from a
    // missing handler.
    dispatcher_->addStandardDelegate(s, 0);
    dispatcher_->setDispatchEvents(false);
    dispatcher_->touchesBegan(touchSet({1}).get(), nullptr);
    EXPECT_TRUE(log_.empty());
}

TEST_F(TouchDispatchTest, AHandlerKeepsItsDelegateAliveUntilRemoved) {
    Recorder* a = recorder("A");
    const int32_t before = a->referenceCount();
    dispatcher_->addTargetedDelegate(a, 0, true);
    EXPECT_EQ(a->referenceCount(), before + 1);
    // If only the pool kept the handler, this purge would free it and the count would drop; it
    // stays, so the dispatcher itself holds on to the handler.
    AutoreleasePoolStack::purge();
    EXPECT_EQ(a->referenceCount(), before + 1);
    dispatcher_->removeDelegate(a);
    EXPECT_EQ(a->referenceCount(), before);
}

namespace {

// Logs the keypad calls; only the back key runs the hook, after its entry is written.
class KeypadRecorder : public Object, public KeypadDelegate {
public:
    KeypadRecorder(EventLog* log, std::string name) : log_(log), name_(std::move(name)) {}
    void backKeyPressed() override {
        log_->push_back(name_ + " back");
        if (hook) {
            hook();
        }
    }
    void menuKeyPressed() override { log_->push_back(name_ + " menu"); }
    std::function<void()> hook;

private:
    EventLog* log_;
    std::string name_;
};

}  // namespace

// There is no fixture here, so the test takes its own baseline. The inner block ends before the
// final count so that its RefPtrs have let go by then.
TEST(KeypadDispatchTest, DelegatesAreKeptOnceAndChangesDuringADispatchWait) {
    AutoreleasePoolStack::purge();
    const int64_t liveAtStart = Object::liveObjectCount();
    EventLog log;
    {
        RefPtr<KeypadDispatcher> dispatcher(new KeypadDispatcher());
        dispatcher->release();
        RefPtr<KeypadRecorder> a(new KeypadRecorder(&log, "A"));
        RefPtr<KeypadRecorder> b(new KeypadRecorder(&log, "B"));
        a->release();
        b->release();
        dispatcher->addDelegate(a.get());
        dispatcher->addDelegate(a.get());
        EXPECT_EQ(dispatcher->handlerCount(), 1u);
        // One reference is the RefPtr's and one the dispatcher's; the second addDelegate() added
        // none.
        EXPECT_EQ(a->referenceCount(), 2);

        // The changes wait until the dispatch is over, so B does not get this back key and first
        // hears the menu key.
        a->hook = [&] {
            dispatcher->removeDelegate(a.get());
            dispatcher->addDelegate(b.get());
            EXPECT_EQ(dispatcher->handlerCount(), 1u);
            a->hook = nullptr;
        };
        EXPECT_TRUE(dispatcher->dispatchKeypadMessage(KeypadDispatcher::MessageBackClicked));
        EXPECT_FALSE(dispatcher->isRegistered(a.get()));
        EXPECT_TRUE(dispatcher->isRegistered(b.get()));
        EXPECT_TRUE(dispatcher->dispatchKeypadMessage(KeypadDispatcher::MessageMenuClicked));
        EXPECT_EQ(log, (EventLog{"A back", "B menu"}));
        dispatcher->removeDelegate(b.get());
        // With no delegate registered the dispatch reports false.
        EXPECT_FALSE(dispatcher->dispatchKeypadMessage(KeypadDispatcher::MessageBackClicked));
    }
    AutoreleasePoolStack::purge();
    EXPECT_EQ(Object::liveObjectCount(), liveAtStart);
}

TEST(AccelerometerTest, KeysStepTheSimulatedAxesWithinOneAndReleasesZeroThem) {
    Accelerometer accelerometer;
    std::vector<Acceleration> received;
    accelerometer.setDelegate([&](const Acceleration& a) { received.push_back(a); });
    EXPECT_TRUE(isAccelerometerKeyHookInstalled());

    // A press moves an axis by 0.2, as the single Down and Comma show with -0.2. Seven would reach
    // 1.4, but the value stops at 1.0.
    for (int i = 0; i < 7; ++i) {
        EXPECT_TRUE(simulateAccelerationKeyDown(vk::Right));
    }
    EXPECT_TRUE(simulateAccelerationKeyDown(vk::Down));
    EXPECT_TRUE(simulateAccelerationKeyDown(vk::Comma));
    EXPECT_FALSE(simulateAccelerationKeyDown('Q'));
    EXPECT_DOUBLE_EQ(simulatedAcceleration().x, 1.0);
    EXPECT_NEAR(simulatedAcceleration().y, -0.2, 1e-12);
    EXPECT_NEAR(simulatedAcceleration().z, -0.2, 1e-12);
    // The release of Left clears x although Right was the key pressed: the axis goes to zero
    // instead of stepping back.
    EXPECT_TRUE(simulateAccelerationKeyUp(vk::Left));
    EXPECT_DOUBLE_EQ(simulatedAcceleration().x, 0.0);

    accelerometer.update(0.5, 0.25, 0.0, 3.0);
    // The one entry comes from update(): the key presses changed the simulated axes without
    // calling the delegate.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_DOUBLE_EQ(received[0].x, 0.5);

    // A null delegate removes the key hook and also clears y and z, which were still at -0.2.
    accelerometer.setDelegate(nullptr);
    EXPECT_FALSE(isAccelerometerKeyHookInstalled());
    EXPECT_DOUBLE_EQ(simulatedAcceleration().y, 0.0);
    EXPECT_DOUBLE_EQ(simulatedAcceleration().z, 0.0);
}
