/*
 * Combines actions into trees that pass progress down from container to part. Sequence and Spawn
 * receive a normalised t and hand it on through update, so the clocks of their parts do not
 * advance; RepeatForever instead forwards raw seconds to its inner action's step. Containers
 * retain their parts and must be started before they are updated, since the start prepares the
 * parts or the split.
 */
#include "engine/scene/ActionComposites.h"

#include <algorithm>

#include "engine/scene/ActionInstant.h"

namespace engine {

namespace {

// Chains a list from the left with `combine`; one action pairs with an
// ExtraAction. The list ends at its first null.
template <class Combined>
Combined* chainFromList(std::initializer_list<FiniteTimeAction*> actions) {
    FiniteTimeAction* const* it = actions.begin();
    if (it == actions.end() || *it == nullptr) {
        return nullptr;
    }
    FiniteTimeAction* first = *it++;
    if (it == actions.end() || *it == nullptr) {
        return Combined::createWithTwo(first, ExtraAction::create());
    }
    Combined* chain = nullptr;
    FiniteTimeAction* left = first;
    for (; it != actions.end() && *it != nullptr; ++it) {
        // Each new pair retains the chain built so far, so only the outermost pair, which is
        // returned, depends on its autorelease.
        chain = Combined::createWithTwo(left, *it);
        left = chain;
    }
    return chain;
}

// Caller-owned copies of two actions combined into a new caller-owned action.
template <class Combined>
Combined* copyPair(const FiniteTimeAction* first, const FiniteTimeAction* second) {
    FiniteTimeAction* firstCopy = first->copyObject();
    FiniteTimeAction* secondCopy = second->copyObject();
    auto* copy = new Combined();
    copy->initWithTwo(firstCopy, secondCopy);
    // The container has retained both copies, so dropping the references from copyObject leaves
    // them owned through it alone.
    firstCopy->release();
    secondCopy->release();
    return copy;
}

}  // namespace

Sequence* Sequence::createWithTwo(FiniteTimeAction* first, FiniteTimeAction* second) {
    if (first == nullptr || second == nullptr) {
        return nullptr;
    }
    auto* action = new Sequence();
    action->initWithTwo(first, second);
    return autoreleased(action);
}

Sequence* Sequence::createFromList(std::initializer_list<FiniteTimeAction*> actions) {
    return chainFromList<Sequence>(actions);
}

bool Sequence::initWithTwo(FiniteTimeAction* first, FiniteTimeAction* second) {
    if (first == nullptr || second == nullptr) {
        return false;
    }
    initDuration(first->getDuration() + second->getDuration());
    // The new parts are retained before the old ones go, so initialising again with the same
    // actions cannot destroy them in between.
    first->retain();
    second->retain();
    releaseReference(actions_[0]);
    releaseReference(actions_[1]);
    actions_[0] = first;
    actions_[1] = second;
    return true;
}

Sequence::~Sequence() {
    releaseReference(actions_[0]);
    releaseReference(actions_[1]);
}

Sequence* Sequence::copyObject() const { return copyPair<Sequence>(actions_[0], actions_[1]); }

Sequence* Sequence::reverse() const {
    // The order swaps as well as each part: (a, b) becomes (b reversed, a reversed).
    FiniteTimeAction* second = actions_[1]->reverse();
    FiniteTimeAction* first = actions_[0]->reverse();
    return createWithTwo(second, first);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The divisor is not zero even for two zero-length parts, as initDuration replaces 0 with
    // FLT_EPSILON. Parts of 1 and 3 seconds give a split of 0.25.
    split_ = actions_[0]->getDuration() / getDuration();
    last_ = -1;
}

void Sequence::stop() {
    // Only the part that ran last is still open: update stops the first when it moves on to the
    // second.
    if (last_ != -1) {
        actions_[last_]->stop();
    }
    ActionInterval::stop();
}

// Maps the whole's t to one part's local t. With a split of 0.25, t = 0.1 gives the first part
// 0.4, and t = 0.5 gives the second 0.25 / 0.75, about 0.33. last_ holds the running part, or -1
// when neither has run since the start, so parts are started and stopped only on a change.
void Sequence::update(float t) {
    int32_t found = 0;
    float localT = 0.0f;
    if (t < split_) {
        found = 0;
        localT = split_ != 0.0f ? t / split_ : 1.0f;
        if (last_ == 1) {
            // Time went back: the second action is rewound and put away.
            actions_[1]->update(0.0f);
            actions_[1]->stop();
        }
    } else {
        found = 1;
        // A split of 1 means the second part adds no length, so it goes straight to its end
        // instead of dividing by zero.
        localT = split_ == 1.0f ? 1.0f : (t - split_) / (1.0f - split_);
        if (last_ == -1) {
            // The first action never ran: it still gets its whole course.
            actions_[0]->startWithTarget(getTarget());
            actions_[0]->update(1.0f);
            actions_[0]->stop();
        } else if (last_ == 0) {
            actions_[0]->update(1.0f);
            actions_[0]->stop();
        }
    }
    FiniteTimeAction* active = actions_[found];
    // An instant part always reports done, so this keeps a CallFunc from being called again on
    // each later frame.
    if (found == last_ && active->isDone()) {
        return;
    }
    if (found != last_) {
        active->startWithTarget(getTarget());
    }
    active->update(localT);
    last_ = found;
}

Spawn* Spawn::createWithTwo(FiniteTimeAction* first, FiniteTimeAction* second) {
    if (first == nullptr || second == nullptr) {
        return nullptr;
    }
    auto* action = new Spawn();
    action->initWithTwo(first, second);
    return autoreleased(action);
}

Spawn* Spawn::createFromList(std::initializer_list<FiniteTimeAction*> actions) {
    return chainFromList<Spawn>(actions);
}

bool Spawn::initWithTwo(FiniteTimeAction* first, FiniteTimeAction* second) {
    if (first == nullptr || second == nullptr) {
        return false;
    }
    const float firstDuration = first->getDuration();
    const float secondDuration = second->getDuration();
    initDuration(std::max(firstDuration, secondDuration));
    // Padding evens out the durations, so one t fits both parts in update. With 1 and 3 seconds,
    // first is wrapped in a Sequence with a 2 second delay, and getFirst then returns that
    // wrapper.
    if (firstDuration > secondDuration) {
        second = Sequence::createWithTwo(second, DelayTime::create(firstDuration - secondDuration));
    } else if (secondDuration > firstDuration) {
        first = Sequence::createWithTwo(first, DelayTime::create(secondDuration - firstDuration));
    }
    first->retain();
    second->retain();
    releaseReference(first_);
    releaseReference(second_);
    first_ = first;
    second_ = second;
    return true;
}

Spawn::~Spawn() {
    releaseReference(first_);
    releaseReference(second_);
}

Spawn* Spawn::copyObject() const { return copyPair<Spawn>(first_, second_); }

Spawn* Spawn::reverse() const { return createWithTwo(first_->reverse(), second_->reverse()); }

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    first_->startWithTarget(target);
    second_->startWithTarget(target);
}

void Spawn::stop() {
    first_->stop();
    second_->stop();
    ActionInterval::stop();
}

void Spawn::update(float t) {
    // The order matters when both parts set the same property: second_ has the last word.
    first_->update(t);
    second_->update(t);
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (action == nullptr) {
        return nullptr;
    }
    auto* repeat = new RepeatForever();
    repeat->initWithAction(action);
    return autoreleased(repeat);
}

bool RepeatForever::initWithAction(ActionInterval* action) {
    if (action == nullptr) {
        return false;
    }
    action->retain();
    releaseReference(inner_);
    inner_ = action;
    return true;
}

RepeatForever::~RepeatForever() { releaseReference(inner_); }

RepeatForever* RepeatForever::copyObject() const {
    ActionInterval* inner = inner_->copyObject();
    auto* copy = new RepeatForever();
    copy->initWithAction(inner);
    inner->release();
    return copy;
}

RepeatForever* RepeatForever::reverse() const { return create(inner_->reverse()); }

bool RepeatForever::isDone() const { return false; }

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    inner_->step(dt);
    if (inner_->isDone()) {
        // Must be read before the restart clears the clock. At 0.9 of a 1 second cycle, a step of
        // 0.3 leaves an excess of 0.2.
        const float excess = inner_->getElapsed() - inner_->getDuration();
        inner_->startWithTarget(getTarget());
        // The first step after a start ignores its seconds, so an empty one uses it up and the
        // excess then counts in full.
        inner_->step(0.0f);
        inner_->step(excess);
    }
}

}  // namespace engine
