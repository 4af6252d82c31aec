#pragma once
// What the window layer reports to the view: the window messages the game
// reacts to, in the Windows shape the input code was designed around (client
// pixels with y down, wheel deltas of 120 per notch, virtual-key codes).

#include <cstdint>

namespace engine {

struct PlatformEvent {
    enum class Type {
        None,
        Close,            // the user asked to close the window
        ActivateApp,      // `active` tells which way
        Minimized,
        Restored,
        KeyDown,          // `key` is a virtual-key code; `repeat` for auto-repeat
        KeyUp,
        SystemKeyDown,    // keys pressed with Alt, Alt itself, F10
        SystemKeyUp,
        MouseMove,        // `x`, `y`; `leftButtonOnly` when exactly the left button is held
        LeftDown,
        LeftUp,
        LeftDoubleClick,  // replaces the second press of a double click
        RightDown,
        RightUp,
        Wheel,            // `wheelDelta`, positive away from the user
        TouchDown,        // a finger on a touch screen: `touchId`, `x`, `y`
        TouchMove,
        TouchUp,
    };

    Type type = Type::None;
    int x = 0;
    int y = 0;
    int key = 0;
    int wheelDelta = 0;
    int64_t touchId = 0;
    bool repeat = false;
    bool active = false;
    bool leftButtonOnly = false;
};

}  // namespace engine
