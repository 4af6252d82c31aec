/*
 * Maps virtual keys to game key codes with a switch and inverts that mapping by running the same
 * switch over candidate keys. A key added to the switch must therefore also go into the list in
 * the reverse function, or its code will not be found there.
 */
#include "engine/platform/KeyCodes.h"

namespace engine {

int gameKeyCodeForVirtualKey(int virtualKey) {
    switch (virtualKey) {
        case vk::Enter: return KeyEnter;
        case vk::Escape: return KeyEscape;
        case vk::Tab: return KeyTab;
        case vk::Space: return KeySpace;
        case vk::Ctrl: return KeyCtrl;
        case vk::Shift: return KeyShift;
        case vk::Alt: return KeyAlt;
        case vk::Left: return KeyLeft;
        case vk::Right: return KeyRight;
        case vk::Up: return KeyUp;
        case vk::Down: return KeyDown;
        case vk::Backspace: return KeyBackspace;
        case vk::Delete: return KeyDelete;
        case vk::Period: return KeyPeriod;
        case vk::Comma: return KeyComma;
        case vk::Minus: return KeyMinus;
        default: return virtualKey;
    }
}

int virtualKeyForGameKeyCode(int gameKeyCode) {
    // Every code the switch above gives for another key, the ambiguous 45
    // (minus or Insert) as minus.
    static constexpr int specials[] = {vk::Enter, vk::Escape, vk::Tab,   vk::Space,     vk::Ctrl,
                                       vk::Shift, vk::Alt,    vk::Left,  vk::Right,     vk::Up,
                                       vk::Down,  vk::Backspace, vk::Delete, vk::Period, vk::Comma,
                                       vk::Minus};
    // Special keys are tried first, so 46 gives vk::Period and 44 gives vk::Comma, although Delete
    // and PrintScreen have those numbers as virtual keys.
    for (int key : specials) {
        if (gameKeyCodeForVirtualKey(key) == gameKeyCode) {
            return key;
        }
    }
    // Only codes that map to themselves remain: 65 returns 65, but 13 gives 0 because that virtual
    // key yields KeyEnter.
    if (gameKeyCode <= 0 || gameKeyCode > 255 || gameKeyCodeForVirtualKey(gameKeyCode) != gameKeyCode) {
        return 0;
    }
    return gameKeyCode;
}

}  // namespace engine
