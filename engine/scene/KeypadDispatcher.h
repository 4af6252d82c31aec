#pragma once
// The registry of keypad delegates (layers with the keypad enabled). Nothing
// on this platform dispatches keypad events, so it only keeps the list.

#include <vector>

#include "engine/base/Object.h"

namespace engine {

class KeypadDelegate;

class KeypadDispatcher : public Object {
public:
    KeypadDispatcher() = default;

    // A delegate already listed is not added again.
    void addDelegate(KeypadDelegate* delegate);
    void removeDelegate(KeypadDelegate* delegate);
    const std::vector<KeypadDelegate*>& delegates() const { return delegates_; }

private:
    std::vector<KeypadDelegate*> delegates_;
};

}  // namespace engine
