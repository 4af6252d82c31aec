#pragma once
// The eased slide of panels and of the slide switch's knob: a move to an
// absolute position whose progress follows a logistic curve, slow at both
// ends and fast in the middle. The curve never quite reaches its ends
// (easedProgress(1) is 0.9975269), and the node is deliberately not snapped
// to the target when the move finishes: a finished move rests 0.25 % of the
// distance short of it, the resting place every panel position is tuned to.
//
// Built on MoveBy: MoveBy::startWithTarget records the start position, the
// offset becomes target - start, and update places the node at
// start + offset * easedProgress(t). Timing, isDone, stop and reverse are
// MoveBy's.

#include "engine/base/Geometry.h"
#include "engine/scene/ActionMoves.h"

namespace game {

class MoveToNonLinear : public engine::MoveBy {
public:
    // Autoreleased; a duration of 0 is kept as FLT_EPSILON.
    static MoveToNonLinear* create(float duration, const engine::Point& target);
    bool initWithTarget(float duration, const engine::Point& target);

    // 1 / (1 + 2.7182^-(12t - 6)): the base is the single-precision 2.7182
    // widened to double, the power taken in double and the result rounded to
    // float.
    static float easedProgress(float t);

    MoveToNonLinear* copyObject() const override;
    MoveToNonLinear* clone() const override;
    void startWithTarget(engine::Node* target) override;
    void update(float t) override;

    const engine::Point& getTargetPosition() const { return targetPosition_; }

private:
    engine::Point targetPosition_;
};

}  // namespace game
