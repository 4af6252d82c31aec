/*
 * Checks a timed move whose eased progress follows a logistic curve, so that a finished move rests
 * slightly short of its target. The fixture gives each test a fresh node at the origin of its own
 * choosing and compares the number of live objects before and after. Tests create a move, hand it
 * to run() and read the node's position afterwards.
 */
#include <gtest/gtest.h>

#include <cfloat>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Object.h"
#include "engine/scene/Node.h"
#include "game/gui/MoveToNonLinear.h"

using engine::Node;
using engine::Point;
using game::MoveToNonLinear;

namespace {

class MoveToNonLinearTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Emptied before counting, so that objects still pooled from earlier work cannot be freed
        // during the test and upset the balance.
        engine::AutoreleasePoolStack::purge();
        liveAtStart_ = engine::Object::liveObjectCount();
        node_ = new Node();
    }
    void TearDown() override {
        // The node's own reference goes first and the purge then drops the pooled moves; the count
        // can only match after both.
        node_->release();
        engine::AutoreleasePoolStack::purge();
        EXPECT_EQ(engine::Object::liveObjectCount(), liveAtStart_);
    }

    // Starts the move on the node and steps it: the first step only starts
    // the clock, as the action manager's first step does.
    void run(MoveToNonLinear* move, std::initializer_list<float> steps) {
        move->startWithTarget(node_);
        move->step(0.0f);
        for (float dt : steps) {
            move->step(dt);
        }
    }

    Node* node_ = nullptr;
    int64_t liveAtStart_ = 0;
};

}  // namespace

TEST_F(MoveToNonLinearTest, EasingMatchesTheLogisticSamples) {
    const struct {
        float t;
        float e;
    } samples[] = {{0.0f, 0.0024731f}, {0.25f, 0.0474300f}, {0.5f, 0.5f}, {0.75f, 0.9525700f}, {1.0f, 0.9975269f}};
    for (const auto& s : samples) {
        EXPECT_NEAR(MoveToNonLinear::easedProgress(s.t), s.e, 1e-7f) << "t = " << s.t;
    }
    // The midpoint is exact, not just near, and the halfway positions checked below rest on it.
    EXPECT_EQ(MoveToNonLinear::easedProgress(0.5f), 0.5f);
}

TEST_F(MoveToNonLinearTest, FinishedMoveStopsShortOfItsTarget) {
    node_->setPosition(Point(0.0f, 100.0f));
    auto* move = MoveToNonLinear::create(0.75f, Point(600.0f, 100.0f));
    run(move, {0.375f});
    EXPECT_FLOAT_EQ(node_->getPositionX(), 300.0f);  // exactly halfway at half the duration
    move->step(0.375f);
    EXPECT_TRUE(move->isDone());
    EXPECT_FLOAT_EQ(node_->getPositionX(), 600.0f * 0.9975269f);  // 1.5 units short
    EXPECT_FLOAT_EQ(node_->getPositionY(), 100.0f);
}

TEST_F(MoveToNonLinearTest, ZeroDurationFinishesAtTheFirstTimedStep) {
    node_->setPosition(Point(10.0f, 10.0f));
    auto* move = MoveToNonLinear::create(0.0f, Point(110.0f, -90.0f));
    // A zero duration is replaced by a tiny positive one, so progress can be divided by it and
    // 0.016 s already exceeds it.
    EXPECT_EQ(move->getDuration(), FLT_EPSILON);
    run(move, {0.016f});
    EXPECT_TRUE(move->isDone());
    EXPECT_FLOAT_EQ(node_->getPositionX(), 10.0f + 100.0f * 0.9975269f);
    EXPECT_FLOAT_EQ(node_->getPositionY(), 10.0f - 100.0f * 0.9975269f);
}

TEST_F(MoveToNonLinearTest, ACopyGoesToTheSameTargetFromItsOwnStart) {
    node_->setPosition(Point(0.0f, 0.0f));
    auto* first = MoveToNonLinear::create(1.0f, Point(200.0f, 0.0f));
    run(first, {0.5f});  // the node is now at 100
    // A second move started meanwhile starts from where the node is.
    MoveToNonLinear* copy = first->clone();
    ASSERT_NE(copy, first);
    EXPECT_EQ(copy->getTargetPosition(), Point(200.0f, 0.0f));
    EXPECT_FLOAT_EQ(copy->getDuration(), 1.0f);
    // Start 100, target 200, half the time: 100 + 100 * 0.5 = 150.
    run(copy, {0.5f});
    EXPECT_FLOAT_EQ(node_->getPositionX(), 150.0f);
    // Unlike the clone, this copy belongs to the caller and needs the release below, or the count
    // in TearDown would be one too high.
    MoveToNonLinear* owned = copy->copyObject();
    EXPECT_FALSE(owned->isDone());
    owned->release();
}
