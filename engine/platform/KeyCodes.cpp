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

}  // namespace engine
