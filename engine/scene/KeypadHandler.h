#pragma once
// A registration with the keypad dispatcher; it keeps its delegate alive
// (when the delegate is an engine object, as layers are) while registered.

#include "engine/base/Object.h"

namespace engine {

class KeypadDelegate;

class KeypadHandler : public Object {
public:
    // Autoreleased; null without a delegate.
    static KeypadHandler* create(KeypadDelegate* delegate);
    ~KeypadHandler() override;

    KeypadDelegate* getDelegate() const { return delegate_; }

private:
    KeypadHandler() = default;

    KeypadDelegate* delegate_ = nullptr;
};

}  // namespace engine
