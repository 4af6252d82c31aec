/*
 * Keeps distinct, non-null keypad delegates in the order they were added, as plain pointers it
 * neither retains nor frees; removing one that is not listed changes nothing.
 */
#include "engine/scene/KeypadDispatcher.h"

#include <algorithm>

namespace engine {

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    if (delegate != nullptr && std::find(delegates_.begin(), delegates_.end(), delegate) == delegates_.end()) {
        delegates_.push_back(delegate);
    }
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
    delegates_.erase(std::remove(delegates_.begin(), delegates_.end(), delegate), delegates_.end());
}

}  // namespace engine
