/*
 * Scale and rotation run in two phases: startWithTarget reads the target's current values and
 * fixes a start and a change, and update then writes start + change * t to the target. The values
 * are absolute, so whatever others write to the same property during the run is overwritten by the
 * next update. Starting the action again measures a new change from wherever the target then is.
 */
#include "engine/scene/ActionTransforms.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

namespace {

// The start angle within one turn and the change that takes the short way.
void shortestTurn(float current, float destination, float& start, float& delta) {
    // fmod keeps the sign, so -450 becomes -90 and 730 becomes 10. From 730 to 350 the raw change
    // of 340 is then corrected to -20.
    start = std::fmod(current, 360.0f);
    delta = destination - start;
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    // At most one of the two corrections applies, and exactly 180 or -180 keeps its direction. The
    // destination is not reduced, so going from 0 to 720 leaves a change of 360.
    if (delta < -180.0f) {
        delta += 360.0f;
    }
}

}  // namespace

ScaleTo* ScaleTo::create(float duration, float scale) { return createXY(duration, scale, scale); }

ScaleTo* ScaleTo::createXY(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo();
    action->initWithDuration(duration, scaleX, scaleY);
    return autoreleased(action);
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    initDuration(duration);
    endScaleX_ = scaleX;
    endScaleY_ = scaleY;
    return true;
}

// The copy carries only the duration and end values, and is returned without autorelease, so the
// caller owns it.
ScaleTo* ScaleTo::copyObject() const {
    auto* copy = new ScaleTo();
    copy->initWithDuration(getDuration(), endScaleX_, endScaleY_);
    return copy;
}

ScaleTo* ScaleTo::reverse() const { return nullptr; }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target == nullptr) {
        return;
    }
    startScaleX_ = target->getScaleX();
    startScaleY_ = target->getScaleY();
    deltaX_ = endScaleX_ - startScaleX_;
    deltaY_ = endScaleY_ - startScaleY_;
}

// From scale 1 to 3 the change is 2, so t = 0.25 gives 1.5.
void ScaleTo::update(float t) {
    if (Node* target = getTarget()) {
        target->setScaleX(startScaleX_ + deltaX_ * t);
        target->setScaleY(startScaleY_ + deltaY_ * t);
    }
}

RotateTo* RotateTo::create(float duration, float angle) {
    auto* action = new RotateTo();
    action->initAngles(duration, angle, angle);
    return autoreleased(action);
}

bool RotateTo::initAngles(float duration, float angleX, float angleY) {
    initDuration(duration);
    destinationAngleX_ = angleX;
    destinationAngleY_ = angleY;
    return true;
}

RotateTo* RotateTo::copyObject() const {
    auto* copy = new RotateTo();
    copy->initAngles(getDuration(), destinationAngleX_, destinationAngleY_);
    return copy;
}

RotateTo* RotateTo::reverse() const { return nullptr; }

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target == nullptr) {
        return;
    }
    shortestTurn(target->getRotationX(), destinationAngleX_, startAngleX_, deltaAngleX_);
    shortestTurn(target->getRotationY(), destinationAngleY_, startAngleY_, deltaAngleY_);
}

// The last value is start plus change, so a turn from 350 to 10 ends at 370.
void RotateTo::update(float t) {
    if (Node* target = getTarget()) {
        target->setRotationX(startAngleX_ + deltaAngleX_ * t);
        target->setRotationY(startAngleY_ + deltaAngleY_ * t);
    }
}

}  // namespace engine
