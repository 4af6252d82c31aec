#pragma once
// A registration with the touch dispatcher: the delegate and its priority.
// The handler keeps the delegate alive while it is registered (when the
// delegate is an engine object, as layers are), so a layer that leaves the
// stage during a dispatch is still safe to call until the dispatch ends.

#include "engine/base/Object.h"

namespace engine {

class TouchDelegate;

class TouchHandler : public Object {
public:
    ~TouchHandler() override;

    TouchDelegate* getDelegate() const { return delegate_; }
    int getPriority() const { return priority_; }

protected:
    TouchHandler() = default;
    bool initWithDelegate(TouchDelegate* delegate, int priority);

private:
    TouchDelegate* delegate_ = nullptr;
    int priority_ = 0;
};

}  // namespace engine
