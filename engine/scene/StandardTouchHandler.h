#pragma once
// The registration of a delegate that takes every touch of a phase as one set.

#include "engine/scene/TouchHandler.h"

namespace engine {

class StandardTouchHandler : public TouchHandler {
public:
    // Autoreleased; null without a delegate.
    static StandardTouchHandler* create(TouchDelegate* delegate, int priority);

private:
    StandardTouchHandler() = default;
};

}  // namespace engine
