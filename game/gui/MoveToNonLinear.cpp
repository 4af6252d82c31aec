/*
 * Slides a node to an absolute position along a logistic curve. The offset is worked out when the
 * action starts, not when it is created, so the node may still move in between.
 */
#include "game/gui/MoveToNonLinear.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace game {

MoveToNonLinear* MoveToNonLinear::create(float duration, const engine::Point& target) {
    auto* action = new MoveToNonLinear();
    action->initWithTarget(duration, target);
    return engine::autoreleased(action);
}

bool MoveToNonLinear::initWithTarget(float duration, const engine::Point& target) {
    // MoveBy gets a zero offset for now; startWithTarget replaces it once the node's position is
    // known.
    initWithDuration(duration, engine::Point());
    targetPosition_ = target;
    return true;
}

float MoveToNonLinear::easedProgress(float t) {
    constexpr float base = 2.7182f;
    // Runs from 6 at t = 0 to -6 at t = 1, giving about 0.0025 at the start and 0.5 halfway.
    const float exponent = -(12.0f * t - 6.0f);
    return static_cast<float>(1.0 / (1.0 + std::pow(static_cast<double>(base), static_cast<double>(exponent))));
}

MoveToNonLinear* MoveToNonLinear::copyObject() const {
    auto* copy = new MoveToNonLinear();
    copy->initWithTarget(getDuration(), targetPosition_);
    return copy;
}

MoveToNonLinear* MoveToNonLinear::clone() const { return engine::autoreleased(copyObject()); }

void MoveToNonLinear::startWithTarget(engine::Node* target) {
    MoveBy::startWithTarget(target);
    if (target == nullptr) {
        return;
    }
    offset_ = targetPosition_ - target->getPosition();
}

void MoveToNonLinear::update(float t) {
    engine::Node* target = getTarget();
    if (target == nullptr) {
        return;
    }
    target->setPosition(startPosition_ + offset_ * easedProgress(t));
}

}  // namespace game
