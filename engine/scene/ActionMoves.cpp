/*
 * Moves a node by a fixed offset or to a fixed point. Both actions share MoveBy::update, which
 * sets the position to the start plus a share of the offset; MoveTo works out that offset when it
 * starts, so the start must come before the first update.
 */
#include "engine/scene/ActionMoves.h"

#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Point& offset) {
    auto* action = new MoveBy();
    action->initWithDuration(duration, offset);
    return autoreleased(action);
}

bool MoveBy::initWithDuration(float duration, const Point& offset) {
    initDuration(duration);
    offset_ = offset;
    return true;
}

MoveBy* MoveBy::copyObject() const {
    auto* copy = new MoveBy();
    copy->initWithDuration(getDuration(), offset_);
    return copy;
}

MoveBy* MoveBy::reverse() const { return create(getDuration(), Point(-offset_.x, -offset_.y)); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target == nullptr) {
        return;
    }
    startPosition_ = target->getPosition();
    previousPosition_ = startPosition_;
}

void MoveBy::update(float t) {
    Node* target = getTarget();
    if (target == nullptr) {
        return;
    }
    const Point current = target->getPosition();
    // Whatever moved the node since the last update shifts the start too, so other movers add up
    // instead of being overwritten. With offset 100 and start 0, t = 0.5 gives 50; if the node is
    // then pushed to 60, the start becomes 10 and t = 0.6 gives 70.
    startPosition_ = startPosition_ + (current - previousPosition_);
    const Point position = startPosition_ + offset_ * t;
    target->setPosition(position);
    previousPosition_ = position;
}

MoveTo* MoveTo::create(float duration, const Point& position) {
    auto* action = new MoveTo();
    action->initWithDuration(duration, position);
    return autoreleased(action);
}

bool MoveTo::initWithDuration(float duration, const Point& position) {
    initDuration(duration);
    endPosition_ = position;
    return true;
}

MoveTo* MoveTo::copyObject() const {
    auto* copy = new MoveTo();
    copy->initWithDuration(getDuration(), endPosition_);
    return copy;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    if (target == nullptr) {
        return;
    }
    // Worked out anew at each start from where the node then stands: from 20 to 100 gives 80.
    offset_ = endPosition_ - target->getPosition();
}

}  // namespace engine
