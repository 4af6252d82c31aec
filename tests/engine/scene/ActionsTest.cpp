/*
 * Checks the arithmetic, life cycle, copying and reversing of the actions themselves. Most tests
 * start an action by hand on a target and feed it time with step(), which shows its progress
 * without a manager in between; a few go through a running node to see the manager finish and
 * release it. The first step after a start gives progress 0 whatever its time, so expected values
 * count from the second step. Composites pass their own progress on to their parts, and the event
 * log shows in which order those parts start, update and stop.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "SceneTestSupport.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/ActionColors.h"
#include "engine/scene/ActionComposites.h"
#include "engine/scene/ActionInstant.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/ActionMoves.h"
#include "engine/scene/ActionTransforms.h"
#include "engine/scene/NodeRGBA.h"

using namespace engine;
using scene_test::EventLog;
using scene_test::ProbeNode;
using scene_test::RecordingAction;
using scene_test::SceneTest;

namespace {

// Lets a test step an action directly. Such an action has no manager to own it, so the fixture
// holds the reference instead.
class ActionsTest : public SceneTest {
protected:
    // Member destructors run only after TearDown(), so the actions are released here, while what
    // the base fixture set up still exists.
    void TearDown() override {
        held_.clear();
        SceneTest::TearDown();
    }

    // Starts the action on the target the way the action manager does and
    // keeps it alive for the test.
    template <class A>
    A* start(A* action, Node* target) {
        // The RefPtr adds a reference of its own, so the action no longer depends on the
        // autorelease pool. The target is not held here.
        held_.emplace_back(action);
        action->startWithTarget(target);
        return action;
    }

    // Owns the actions passed to start() until TearDown().
    std::vector<RefPtr<Action>> held_;
};

// An eased move built on MoveBy the way the GUI toolkit's slide is: its own
// end point and update, MoveBy's start, clock, stop and reverse.
class QuadraticMove : public MoveBy {
public:
    // The offset is passed as zero because it depends on where the target stands, which is known
    // only at the start. The result is autoreleased, so a caller that keeps it must retain it.
    static QuadraticMove* create(float duration, const Point& end) {
        auto* action = new QuadraticMove();
        action->initWithDuration(duration, Point());
        action->end_ = end;
        return autoreleased(action);
    }
    // Copies the parameters only; start position, offset and elapsed time belong to a run and are
    // set by the next start. The copy is returned with its creation reference, which the caller
    // must release. Without this override a clone would lose the end point and the easing.
    QuadraticMove* copyObject() const override {
        auto* copy = new QuadraticMove();
        copy->initWithDuration(getDuration(), Point());
        copy->end_ = end_;
        return copy;
    }
    // The base call comes first because it records the target and startPosition_, which update()
    // reads. Storing the distance in offset_ also lets MoveBy's reverse() work: from (100, 100) to
    // (200, 300) the offset is (100, 200).
    void startWithTarget(Node* target) override {
        MoveBy::startWithTarget(target);
        offset_ = end_ - target->getPosition();
    }
    // Places the target at an absolute point on the curve, so moves made by others meanwhile are
    // overwritten rather than added. At t = 0.5 only a quarter of the offset is covered, and at t
    // = 1 all of it.
    void update(float t) override {
        const Point position = startPosition_ + offset_ * (t * t);
        getTarget()->setPosition(position);
        // MoveBy's own bookkeeping is kept in step with the position just set.
        previousPosition_ = position;
    }

private:
    // An absolute position, unlike the offset that MoveBy takes.
    Point end_;
};

}  // namespace

TEST_F(ActionsTest, FadesSetTheIntegerPartOfTheirProgressAsOpacity) {
    struct FadeCase {
        const char* name;
        // Builds the action when its case runs, so that each case starts a fresh one.
        std::function<ActionInterval*()> make;
        std::vector<uint8_t> opacities;
    };
    const std::vector<FadeCase> cases = {
        {"fade in ignores the start opacity", [] { return FadeIn::create(1.0f); }, {0, 127, 191, 255}},
        {"fade out", [] { return FadeOut::create(1.0f); }, {255, 127, 63, 0}},
        {"clone of a fade out", [] { return static_cast<ActionInterval*>(FadeOut::create(1.0f)->clone()); },
         {255, 127, 63, 0}},
    };
    // The 0.1 s of the first frame is not counted; the other three add up to 0.5, 0.75 and 1.0.
    const std::vector<float> frames = {0.1f, 0.5f, 0.25f, 0.25f};
    for (const FadeCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* node = NodeRGBA::create();
        // A start value that neither fade may show: the first step already sets 0 or 255.
        node->setOpacity(77);
        ActionInterval* fade = start(c.make(), node);
        for (size_t i = 0; i < frames.size(); ++i) {
            EXPECT_FALSE(fade->isDone());
            fade->step(frames[i]);
            EXPECT_EQ(node->getOpacity(), c.opacities[i]) << "step " << i;
        }
        EXPECT_TRUE(fade->isDone());
    }
    // A target without colours is left alone.
    ActionInterval* fade = start(FadeIn::create(1.0f), Node::create());
    fade->step(0.0f);
    fade->step(1.0f);
    EXPECT_TRUE(fade->isDone());
}

// Halfway through the 2 s, white has moved half the distance in each channel and lost its
// fraction: 255 to 0 gives 127.5, 255 to 100 gives 177.5 and 255 to 200 gives 227.5, stored as
// 127, 177 and 227.
TEST_F(ActionsTest, TintToBlendsEachChannelFromTheStartColour) {
    auto* node = NodeRGBA::create();
    ActionInterval* tint = start(TintTo::create(2.0f, 0, 100, 200), node);
    tint->step(0.0f);
    EXPECT_EQ(node->getColor(), (RgbColor{255, 255, 255}));
    tint->step(1.0f);
    EXPECT_EQ(node->getColor(), (RgbColor{127, 177, 227}));
    tint->step(1.0f);
    EXPECT_EQ(node->getColor(), (RgbColor{0, 100, 200}));
}

TEST_F(ActionsTest, MovesCombineWithMovesMadeByOthers) {
    auto* node = Node::create();
    node->setPosition(Point(10.0f, 20.0f));
    node->onEnter();
    node->startAction(MoveBy::create(1.0f, Point(100.0f, 0.0f)));
    node->startAction(MoveBy::create(1.0f, Point(0.0f, 50.0f)));
    step(0.1f);
    step(0.5f);
    EXPECT_EQ(node->getPosition(), Point(60.0f, 45.0f));
    step(0.5f);
    EXPECT_EQ(node->getPosition(), Point(110.0f, 70.0f));
    EXPECT_EQ(actionManager_->actionCountForTarget(node), 0u);
}

// The offset is end minus start, here zero, so each step must give the start point again,
// including the ones between start and end.
TEST_F(ActionsTest, MoveToItsOwnPositionDoesNotMove) {
    auto* node = Node::create();
    node->setPosition(Point(5.0f, -5.0f));
    ActionInterval* move = start(MoveTo::create(1.0f, Point(5.0f, -5.0f)), node);
    for (float dt : {0.0f, 0.3f, 0.7f}) {
        move->step(dt);
        EXPECT_EQ(node->getPosition(), Point(5.0f, -5.0f));
    }
    EXPECT_TRUE(move->isDone());
}

// The start angle is first reduced to less than a full turn with its sign kept, then the turn is
// changed by 360 if it exceeds half a circle. From 350 to 10 the difference of -340 becomes +20,
// so the node ends at 370, not at 10. From 810 the start becomes 90, and the way to 0 passes 45.
TEST_F(ActionsTest, RotateToTurnsTheShortWay) {
    struct RotateCase {
        float from, to, halfway, end;
    };
    const std::vector<RotateCase> cases = {
        {350.0f, 10.0f, 360.0f, 370.0f},
        {10.0f, 350.0f, 0.0f, -10.0f},
        {-370.0f, 0.0f, -5.0f, 0.0f},
        {810.0f, 0.0f, 45.0f, 0.0f},
    };
    for (const RotateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        auto* node = Node::create();
        node->setRotation(c.from);
        ActionInterval* rotate = start(RotateTo::create(1.0f, c.to), node);
        rotate->step(0.0f);
        rotate->step(0.5f);
        EXPECT_FLOAT_EQ(node->getRotationX(), c.halfway);
        EXPECT_FLOAT_EQ(node->getRotationY(), c.halfway);
        rotate->step(0.5f);
        EXPECT_FLOAT_EQ(node->getRotation(), c.end);
    }
}

// Only x is set beforehand; y starts from the default of 1. A quarter of the way gives 2 + 2 *
// 0.25 = 2.5 and 1 - 1 * 0.25 = 0.75.
TEST_F(ActionsTest, ScaleToMovesBothAxesFromTheirStart) {
    auto* node = Node::create();
    node->setScaleX(2.0f);
    ActionInterval* scale = start(ScaleTo::createXY(1.0f, 4.0f, 0.0f), node);
    scale->step(0.0f);
    scale->step(0.25f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.5f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 0.75f);
}

// The second step goes far past the end while the delay stands at 0. The sequence must still give
// the delay its final 1.00 and stop it before it makes the call.
TEST_F(ActionsTest, SequenceJumpingPastTheDelayCallsBackOnceAfterTheDelaysLastUpdate) {
    auto* node = ProbeNode::create(&log_, "n");
    Sequence* sequence = start(Sequence::createWithTwo(RecordingAction::create(&log_, "delay", 0.5f),
                                                       CallFunc::create(node, &ProbeNode::record)),
                               node);
    sequence->step(0.016f);
    sequence->step(2.0f);
    EXPECT_TRUE(sequence->isDone());
    EXPECT_EQ(log_, (EventLog{"start delay", "update delay 0.00", "update delay 1.00", "stop delay", "call n"}));
}

TEST_F(ActionsTest, DelayThenCallbackSteppedPastItsEndCallsOnceAndFinishes) {
    auto* node = ProbeNode::create(&log_, "n");
    node->onEnter();
    node->startAction(Sequence::createWithTwo(DelayTime::create(0.5f), CallFunc::create(node, &ProbeNode::record)));
    step(0.016f);
    EXPECT_TRUE(log_.empty());
    step(2.0f);
    EXPECT_EQ(log_, (EventLog{"call n"}));
    EXPECT_EQ(actionManager_->actionCountForTarget(node), 0u);
    // The manager has dropped the finished sequence, so more time brings no second call.
    steps(2, 2.0f);
    EXPECT_EQ(log_.size(), 1u);
}

// The callback has no duration, so its share of the sequence is 0 / (0 + 1) = 0. Progress 0
// therefore already lies in the second part, and one update makes the call and starts the delay.
TEST_F(ActionsTest, SequenceStartingWithACallbackCallsItOnItsFirstUpdate) {
    auto* node = ProbeNode::create(&log_, "n");
    Sequence* sequence = start(Sequence::createWithTwo(CallFunc::create(node, &ProbeNode::record),
                                                       RecordingAction::create(&log_, "delay", 1.0f)),
                               node);
    EXPECT_FLOAT_EQ(sequence->getSplit(), 0.0f);
    sequence->step(0.1f);
    sequence->step(0.5f);
    EXPECT_EQ(log_, (EventLog{"call n", "start delay", "update delay 0.00", "update delay 0.50"}));
}

TEST_F(ActionsTest, SequenceOnARunningNodeIsDrivenByTheManager) {
    auto* node = ProbeNode::create(&log_, "n");
    node->onEnter();
    node->startAction(Sequence::createFromList({RecordingAction::create(&log_, "a", 1.0f),
                                                RecordingAction::create(&log_, "b", 1.0f),
                                                CallFunc::create(node, &ProbeNode::record)}));
    drainPool();
    step(0.1f);
    // The time reaches 1.5 of 2 s. The step jumps over the border between a and b, yet a gets its
    // 1.00 and its stop before b starts, directly at 0.50.
    step(1.5f);
    // The overshoot is cut to progress 1, so b ends and the callback runs. With the pool drained,
    // the manager's entry and the CallFunc were the node's last holders, so n is destroyed as
    // well.
    step(1.0f);
    EXPECT_EQ(log_, (EventLog{"start a", "update a 0.00", "update a 1.00", "stop a", "start b", "update b 0.50",
                              "update b 1.00", "stop b", "call n", "destroyed a", "destroyed b",
                              "destroyed n"}));
}

TEST_F(ActionsTest, SpawnPadsTheShorterActionAndLastsAsLongAsTheLonger) {
    auto* node = Node::create();
    Spawn* spawn =
        start(Spawn::createWithTwo(MoveBy::create(1.0f, Point(100.0f, 0.0f)), MoveBy::create(3.0f, Point(0.0f, 300.0f))),
              node);
    EXPECT_FLOAT_EQ(spawn->getDuration(), 3.0f);
    // The shorter move becomes a sequence of itself and a delay of 3 - 1 = 2 s, which makes both
    // parts of the spawn equally long.
    auto* padded = dynamic_cast<Sequence*>(spawn->getFirst());
    ASSERT_NE(padded, nullptr);
    EXPECT_NE(dynamic_cast<DelayTime*>(padded->getSecond()), nullptr);
    EXPECT_FLOAT_EQ(padded->getSecond()->getDuration(), 2.0f);

    spawn->step(0.0f);
    const std::vector<Point> expected = {{100.0f, 100.0f}, {100.0f, 200.0f}, {100.0f, 300.0f}};
    for (const Point& position : expected) {
        spawn->step(1.0f);
        // A tolerance is needed because the padded part splits at 1/3, which a float cannot hold
        // exactly.
        EXPECT_NEAR(node->getPositionX(), position.x, 1e-3f);
        EXPECT_NEAR(node->getPositionY(), position.y, 1e-3f);
    }
    EXPECT_TRUE(spawn->isDone());
}

// The step of 1.25 s brings the inner action to 1.75 s. It gets its final 1.00, is started again
// and receives the remaining 0.75 s. A restarted action ignores the time of its first step, so a
// zero step goes ahead of the remainder; without it the overshoot would be lost. No stop is logged
// between cycles.
TEST_F(ActionsTest, RepeatForeverCarriesTheOvershootIntoTheNextCycle) {
    auto* node = Node::create();
    auto* inner = RecordingAction::create(&log_, "r", 1.0f);
    RepeatForever* repeat = start(RepeatForever::create(inner), node);
    repeat->step(0.1f);
    repeat->step(0.5f);
    repeat->step(1.25f);
    EXPECT_FLOAT_EQ(inner->getElapsed(), 0.75f);
    repeat->step(0.5f);
    EXPECT_FLOAT_EQ(inner->getElapsed(), 0.25f);
    EXPECT_FALSE(repeat->isDone());
    EXPECT_EQ(log_, (EventLog{"start r", "update r 0.00", "update r 0.50", "update r 1.00", "start r",
                              "update r 0.00", "update r 0.75", "update r 1.00", "start r", "update r 0.00",
                              "update r 0.25"}));
}

// The first step counts as no time, and a following step of 0 s adds none, so both give 0.00. The
// first time that really passes completes the action.
TEST_F(ActionsTest, ZeroDurationGivesZeroThenOne) {
    RecordingAction* action = start(RecordingAction::create(&log_, "r", 0.0f), Node::create());
    action->step(0.5f);
    EXPECT_FALSE(action->isDone());
    action->step(0.0f);
    EXPECT_FALSE(action->isDone());
    action->step(0.01f);
    EXPECT_TRUE(action->isDone());
    EXPECT_EQ(log_, (EventLog{"start r", "update r 0.00", "update r 0.00", "update r 1.00"}));
}

// Actions towards an absolute value have no reverse of their own and return null. A composite
// returns null as soon as one of its parts does, so callers must check the result.
TEST_F(ActionsTest, ReversesWhereTheyExist) {
    EXPECT_EQ(ScaleTo::create(1.0f, 2.0f)->reverse(), nullptr);
    EXPECT_EQ(RotateTo::create(1.0f, 90.0f)->reverse(), nullptr);
    EXPECT_EQ(TintTo::create(1.0f, 1, 2, 3)->reverse(), nullptr);
    EXPECT_EQ(Sequence::createWithTwo(DelayTime::create(1.0f), ScaleTo::create(1.0f, 2.0f))->reverse(), nullptr);
    EXPECT_EQ(Spawn::createWithTwo(DelayTime::create(1.0f), TintTo::create(1.0f, 1, 2, 3))->reverse(), nullptr);
    EXPECT_EQ(RepeatForever::create(RotateTo::create(1.0f, 90.0f))->reverse(), nullptr);

    MoveBy* back = MoveBy::create(2.0f, Point(3.0f, -4.0f))->reverse();
    EXPECT_EQ(back->getOffset(), Point(-3.0f, 4.0f));
    EXPECT_FLOAT_EQ(back->getDuration(), 2.0f);
    // A MoveTo reverses the offset of its last start: none yet.
    EXPECT_EQ(MoveTo::create(1.0f, Point(50.0f, 50.0f))->reverse()->getOffset(), Point());
    EXPECT_NE(dynamic_cast<FadeOut*>(FadeIn::create(1.0f)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<FadeIn*>(FadeOut::create(1.0f)->reverse()), nullptr);

    // Reversing a sequence swaps its parts and reverses each of them.
    Sequence* reversed =
        Sequence::createWithTwo(MoveBy::create(1.0f, Point(1.0f, 0.0f)), DelayTime::create(2.0f))->reverse();
    ASSERT_NE(reversed, nullptr);
    EXPECT_NE(dynamic_cast<DelayTime*>(reversed->getFirst()), nullptr);
    EXPECT_EQ(dynamic_cast<MoveBy*>(reversed->getSecond())->getOffset(), Point(-1.0f, 0.0f));
}

TEST_F(ActionsTest, ListsChainFromTheLeft) {
    auto* a = DelayTime::create(1.0f);
    // A sequence needs two parts, so a lone action gets a filler without duration as its second.
    Sequence* single = Sequence::createFromList({a});
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->getFirst(), a);
    EXPECT_NE(dynamic_cast<ExtraAction*>(single->getSecond()), nullptr);
    EXPECT_FLOAT_EQ(single->getDuration(), 1.0f);

    auto* b = DelayTime::create(2.0f);
    auto* c = DelayTime::create(4.0f);
    // The list ends at the first null: the 8 s delay behind it is ignored and the duration is 1 +
    // 2 + 4 = 7. The result is nested as ((a, b), c).
    Sequence* chain = Sequence::createFromList({a, b, c, nullptr, DelayTime::create(8.0f)});
    ASSERT_NE(chain, nullptr);
    EXPECT_FLOAT_EQ(chain->getDuration(), 7.0f);
    EXPECT_EQ(chain->getSecond(), c);
    auto* left = dynamic_cast<Sequence*>(chain->getFirst());
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->getFirst(), a);
    EXPECT_EQ(left->getSecond(), b);

    // With no action before the end of the list there is nothing to build, and the result is null.
    EXPECT_EQ(Sequence::createFromList({}), nullptr);
    EXPECT_EQ(Spawn::createFromList({nullptr}), nullptr);
    Spawn* spawn = Spawn::createFromList({a, b, c});
    ASSERT_NE(spawn, nullptr);
    EXPECT_FLOAT_EQ(spawn->getDuration(), 4.0f);
    // The filler of a one-action spawn is padded like any shorter part.
    auto* paddedFiller = dynamic_cast<Sequence*>(Spawn::createFromList({a})->getSecond());
    ASSERT_NE(paddedFiller, nullptr);
    EXPECT_NE(dynamic_cast<ExtraAction*>(paddedFiller->getFirst()), nullptr);
    EXPECT_FLOAT_EQ(paddedFiller->getDuration(), 1.0f);
}

// The original is halfway through its run when it is cloned, so leftover run state would show up
// in the clone. Cloning a sequence clones its parts too, so that original and clone can run
// independently.
TEST_F(ActionsTest, ClonesAreFreshCopiesOfTheParameters) {
    auto* node = ProbeNode::create(&log_, "n");
    MoveBy* move = start(MoveBy::create(0.5f, Point(10.0f, 0.0f)), node);
    move->step(0.0f);
    move->step(0.25f);
    auto* moveClone = dynamic_cast<MoveBy*>(move->clone());
    ASSERT_NE(moveClone, nullptr);
    EXPECT_EQ(moveClone->getTarget(), nullptr);
    EXPECT_FLOAT_EQ(moveClone->getElapsed(), 0.0f);
    EXPECT_TRUE(moveClone->isFirstTick());
    EXPECT_EQ(moveClone->getOffset(), Point(10.0f, 0.0f));
    EXPECT_EQ(moveClone->getTag(), -1);

    auto* sequence = Sequence::createWithTwo(move, CallFunc::create(node, &ProbeNode::record));
    auto* sequenceClone = dynamic_cast<Sequence*>(sequence->clone());
    ASSERT_NE(sequenceClone, nullptr);
    EXPECT_NE(sequenceClone->getFirst(), move);
    EXPECT_NE(dynamic_cast<MoveBy*>(sequenceClone->getFirst()), nullptr);
    EXPECT_FLOAT_EQ(sequenceClone->getDuration(), 0.5f);

    Object* copy = FadeOut::create(0.5f)->copyObject();
    // copyObject() hands its single reference to the caller, hence the release() below.
    EXPECT_EQ(copy->referenceCount(), 1);
    EXPECT_FLOAT_EQ(dynamic_cast<FadeOut*>(copy)->getDuration(), 0.5f);
    copy->release();
}

TEST_F(ActionsTest, MoveBySubclassCanEaseItsOwnWay) {
    auto* node = Node::create();
    node->setPosition(Point(100.0f, 100.0f));
    QuadraticMove* move = start(QuadraticMove::create(1.0f, Point(200.0f, 300.0f)), node);
    move->step(0.0f);
    move->step(0.5f);
    EXPECT_EQ(node->getPosition(), Point(125.0f, 150.0f));
    move->step(0.5f);
    EXPECT_TRUE(move->isDone());
    EXPECT_EQ(node->getPosition(), Point(200.0f, 300.0f));
    // Stopping clears the current target but keeps the start target and the offset, so reverse()
    // still works afterwards.
    move->stop();
    EXPECT_EQ(move->getTarget(), nullptr);
    EXPECT_EQ(move->getStartTarget(), node);
    // MoveBy's reverse: back by the offset of the last start.
    EXPECT_EQ(move->reverse()->getOffset(), Point(-100.0f, -200.0f));
    EXPECT_NE(dynamic_cast<QuadraticMove*>(move->clone()), nullptr);
}
