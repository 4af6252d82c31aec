#pragma once
// The registration of a delegate that takes touches one at a time. The
// delegate claims a touch by answering true to touchBegan; only claimed
// touches reach its moved, ended and cancelled callbacks, and a touch leaves
// the claimed set when it ends or is cancelled. A swallowing handler keeps
// the touches it claims from every handler after it.

#include "engine/scene/TouchHandler.h"

namespace engine {

class Set;

class TargetedTouchHandler : public TouchHandler {
public:
    // Autoreleased; null without a delegate.
    static TargetedTouchHandler* create(TouchDelegate* delegate, int priority, bool swallowsTouches);
    ~TargetedTouchHandler() override;

    bool isSwallowsTouches() const { return swallowsTouches_; }
    Set* getClaimedTouches() const { return claimedTouches_; }

private:
    TargetedTouchHandler() = default;

    bool swallowsTouches_ = false;
    Set* claimedTouches_ = nullptr;
};

}  // namespace engine
