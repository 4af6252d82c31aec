/*
 * Holds the defaults for subclasses: done at once, with empty step and update, while clone
 * autoreleases the copy that copyObject returns.
 */
#include "engine/scene/Action.h"

namespace engine {

bool Action::isDone() const { return true; }

void Action::startWithTarget(Node* target) {
    startTarget_ = target;
    target_ = target;
}

void Action::stop() { target_ = nullptr; }

void Action::step(float) {}

void Action::update(float) {}

Action* Action::clone() const {
    Action* copy = copyObject();
    return copy != nullptr ? autoreleased(copy) : nullptr;
}

}  // namespace engine
