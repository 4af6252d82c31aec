/*
 * Checks reference counting together with deferred release: what autorelease, drains, pops and
 * purges do to an object's count and lifetime. Probes add to a counter in the test when they are
 * destroyed, which is how a test sees the moment of destruction. The fixture purges the pool stack
 * around a test and compares the number of live objects, so a leaked object fails the test even if
 * its own expectations pass. The id and replaceRetained tests run without that fixture.
 */
#include <gtest/gtest.h>

#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Object.h"

using namespace engine;

namespace {

// Records its own destruction.
class Probe : public Object {
public:
    // The counter is borrowed and is a local of the test, so a probe must die before the test body
    // returns. One left in a pool until TearDown would write to a variable that is gone.
    explicit Probe(int* destroyed) : destroyed_(destroyed) {}
    ~Probe() override { ++*destroyed_; }

private:
    int* destroyed_;
};

// Autoreleases another object from its destructor (a drain must catch it).
class ChainedProbe : public Object {
public:
    // Takes over the caller's reference without a retain; the destructor then hands that same
    // reference to the pool.
    explicit ChainedProbe(Object* next) : next_(next) {}
    ~ChainedProbe() override { next_->autorelease(); }

private:
    Object* next_;
};

class AutoreleaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Objects left in a pool by an earlier test must go before the baseline is taken, or the
        // count at the end would come out lower.
        AutoreleasePoolStack::purge();
        liveAtStart_ = Object::liveObjectCount();
    }
    void TearDown() override {
        // Purging first keeps objects that still wait in a pool from being counted as leaks.
        AutoreleasePoolStack::purge();
        EXPECT_EQ(Object::liveObjectCount(), liveAtStart_);
    }
    int64_t liveAtStart_ = 0;
};

}  // namespace

TEST_F(AutoreleaseTest, AutoreleaseWithoutStackCreatesStackAndFirstPool) {
    EXPECT_FALSE(AutoreleasePoolStack::exists());
    int destroyed = 0;
    (new Probe(&destroyed))->autorelease();
    ASSERT_TRUE(AutoreleasePoolStack::exists());
    EXPECT_EQ(AutoreleasePoolStack::instance()->poolCount(), 1u);
    EXPECT_EQ(AutoreleasePoolStack::instance()->currentPool()->entryCount(), 1u);
    AutoreleasePoolStack::instance()->pop();
    EXPECT_EQ(destroyed, 1);
}

// The count is 1 from construction plus 1 from retain. Two autoreleases leave it at 2, since they
// only promise later releases. The extra retain makes it 3, and the drain takes it down to 1.
TEST_F(AutoreleaseTest, ObjectAutoreleasedTwiceIsReleasedTwiceByOneDrain) {
    int destroyed = 0;
    auto* probe = new Probe(&destroyed);
    probe->retain();
    probe->autorelease();
    probe->autorelease();
    EXPECT_EQ(probe->autoreleaseCount(), 2u);
    EXPECT_EQ(probe->referenceCount(), 2);
    probe->retain();  // keep it alive to look at it after the drain
    AutoreleasePoolStack::instance()->pop();
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(probe->referenceCount(), 1);
    EXPECT_EQ(probe->autoreleaseCount(), 0u);
    probe->release();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(AutoreleaseTest, DrainRereadsCountSoDestructorAutoreleasesAreDrainedToo) {
    int destroyed = 0;
    auto* tail = new Probe(&destroyed);
    (new ChainedProbe(tail))->autorelease();
    // The drain destroys the ChainedProbe, whose destructor adds tail to the pool being drained. A
    // loop over the entry count read at the start would miss it and leave destroyed at 0.
    AutoreleasePoolStack::instance()->pop();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(AutoreleasePoolStack::instance()->currentPool()->entryCount(), 0u);
}

TEST_F(AutoreleaseTest, AutoreleasedObjectAddedToContainerSurvivesDrainOwnedByContainer) {
    int destroyed = 0;
    auto* holder = new Array();
    auto* probe = new Probe(&destroyed);
    probe->autorelease();
    // The container retains, so the count goes from 1 to 2 and the drain brings it back to 1, now
    // the container's reference.
    holder->addObject(probe);
    AutoreleasePoolStack::instance()->pop();
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(probe->referenceCount(), 1);
    holder->release();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(AutoreleaseTest, ConstructedObjectIsNotTouchedByDrain) {
    int destroyed = 0;
    auto* probe = new Probe(&destroyed);
    AutoreleasePoolStack::instance()->push();
    AutoreleasePoolStack::instance()->pop();
    EXPECT_EQ(probe->referenceCount(), 1);
    probe->release();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(AutoreleaseTest, OverReleaseBeforeDrainTakesEntriesOutOfThePool) {
    int destroyed = 0;
    auto* probe = new Probe(&destroyed);
    probe->autorelease();
    probe->release();  // caller error: the pool's reference goes early
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(AutoreleasePoolStack::instance()->currentPool()->entryCount(), 0u);
    AutoreleasePoolStack::instance()->pop();  // must not touch the dead object
    EXPECT_EQ(destroyed, 1);
}

TEST_F(AutoreleaseTest, PopKeepsBottomPoolAndRemovesUpperPools) {
    AutoreleasePoolStack* stack = AutoreleasePoolStack::instance();
    // A fresh stack has no pool, so this push makes the bottom one; the pop after it drains that
    // pool but keeps it.
    stack->push();
    AutoreleasePool* bottom = stack->currentPool();
    stack->pop();
    EXPECT_EQ(stack->poolCount(), 1u);
    EXPECT_EQ(stack->currentPool(), bottom);

    int destroyed = 0;
    stack->push();
    EXPECT_EQ(stack->poolCount(), 2u);
    (new Probe(&destroyed))->autorelease();
    stack->pop();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(stack->poolCount(), 1u);
    EXPECT_EQ(stack->currentPool(), bottom);
}

TEST_F(AutoreleaseTest, PurgeDrainsEveryPoolAndForgetsTheStack) {
    int destroyed = 0;
    (new Probe(&destroyed))->autorelease();
    // The first probe sits in the bottom pool and the second in this one, so the purge has to
    // reach both to count 2.
    AutoreleasePoolStack::instance()->push();
    (new Probe(&destroyed))->autorelease();
    AutoreleasePoolStack::purge();
    EXPECT_EQ(destroyed, 2);
    EXPECT_FALSE(AutoreleasePoolStack::exists());
}

TEST(ObjectIdTest, IdsIncreaseByOneWhateverTheClass) {
    auto* first = new Object();
    auto* second = new Array();
    // Nothing else may create an Object between these three lines, as ids come from one counter
    // shared by the classes.
    auto* third = new Object();
    // An Array makes no other object while it is built.
    EXPECT_EQ(second->getId(), first->getId() + 1);
    EXPECT_EQ(third->getId(), second->getId() + 1);
    first->release();
    second->release();
    third->release();
}

TEST(ReplaceRetainedTest, RetainsTheNewBeforeReleasingTheOldAndToleratesTheSameObjectAndNull) {
    int destroyed = 0;
    auto* first = new Probe(&destroyed);
    auto* second = new Probe(&destroyed);
    Probe* slot = nullptr;

    replaceRetained(slot, first);
    EXPECT_EQ(first->referenceCount(), 2);
    first->release();  // the slot holds the last reference now
    // The count goes 1, 2, 1. Releasing before retaining would take it to 0 and destroy the object
    // the slot is about to keep.
    replaceRetained(slot, first);
    EXPECT_EQ(first->referenceCount(), 1) << "setting the same object again must not release it";
    EXPECT_EQ(destroyed, 0);

    replaceRetained(slot, second);
    EXPECT_EQ(destroyed, 1) << "the old object goes with its last reference";
    EXPECT_EQ(slot, second);
    // Gives up the reference from construction; the slot's own keeps the object alive until null
    // replaces it.
    second->release();

    replaceRetained(slot, static_cast<Probe*>(nullptr));
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(destroyed, 2);
}
