#pragma once
// The registry of keypad delegates (layers with the keypad enabled), for the
// back and menu keys of devices that have them. No key of this platform is
// sent here, so on this platform it only keeps the list; a dispatch, were one
// made, queues the changes its callbacks ask for until it ends.

#include "engine/base/Object.h"

namespace engine {

class Array;
class KeypadDelegate;
class PointerArray;

class KeypadDispatcher : public Object {
public:
    enum KeypadMessage : int { MessageBackClicked = 1, MessageMenuClicked = 2 };

    KeypadDispatcher();
    ~KeypadDispatcher() override;

    // A delegate already listed is not added again.
    void addDelegate(KeypadDelegate* delegate);
    void removeDelegate(KeypadDelegate* delegate);
    void forceAddDelegate(KeypadDelegate* delegate);
    void forceRemoveDelegate(KeypadDelegate* delegate);
    bool isRegistered(KeypadDelegate* delegate) const;
    unsigned handlerCount() const;

    // Calls every delegate's back or menu key callback; false without delegates.
    bool dispatchKeypadMessage(KeypadMessage message);

private:
    Array* handlers_;
    bool locked_ = false;
    bool toAdd_ = false;
    bool toRemove_ = false;
    PointerArray* delegatesToAdd_;
    PointerArray* delegatesToRemove_;
};

}  // namespace engine
