/*
 * Turns SDL events into the engine's platform events, following Windows conventions for system
 * keys and double clicks. translateSdlEvent resets the output, then passes each event by its type
 * to a helper or handles it in place; a false return means there is nothing to report and the
 * output is not to be used. SDL can echo touches as mouse events and the mouse as touches, so both
 * echoes are dropped and one action is reported once. The key mapping also runs backwards, by
 * searching the forward one.
 */
#include "engine/platform/sdl/SdlEvents.h"

#include "engine/platform/KeyCodes.h"

namespace engine {

int virtualKeyForSdlKey(SDL_Keycode key) {
    // SDL letters are lower-case ASCII and run without gaps, so the offset carries over: SDLK_c is
    // 2 past SDLK_a and gives KeyA + 2.
    if (key >= SDLK_a && key <= SDLK_z) {
        return vk::KeyA + (key - SDLK_a);
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return vk::Key0 + (key - SDLK_0);
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return vk::F1 + (key - SDLK_F1);
    }
    // SDL places keypad 0 after keypad 9, so this range starts at 1 and 0 is left to the switch.
    // SDLK_KP_3 gives Numpad0 + 1 + 2.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
        return vk::Numpad0 + 1 + (key - SDLK_KP_1);
    }
    switch (key) {
        case SDLK_KP_0: return vk::Numpad0;
        case SDLK_KP_MULTIPLY: return vk::Multiply;
        case SDLK_KP_PLUS: return vk::Add;
        case SDLK_KP_MINUS: return vk::Subtract;
        case SDLK_KP_PERIOD: return vk::Decimal;
        case SDLK_KP_DIVIDE: return vk::Divide;
        case SDLK_KP_ENTER:
        case SDLK_RETURN: return vk::Enter;
        case SDLK_ESCAPE: return vk::Escape;
        case SDLK_TAB: return vk::Tab;
        case SDLK_SPACE: return vk::Space;
        case SDLK_BACKSPACE: return vk::Backspace;
        case SDLK_DELETE: return vk::Delete;
        case SDLK_INSERT: return vk::Insert;
        case SDLK_HOME: return vk::Home;
        case SDLK_END: return vk::End;
        case SDLK_PAGEUP: return vk::PageUp;
        case SDLK_PAGEDOWN: return vk::PageDown;
        case SDLK_LEFT: return vk::Left;
        case SDLK_RIGHT: return vk::Right;
        case SDLK_UP: return vk::Up;
        case SDLK_DOWN: return vk::Down;
        // Left and right share one code, so the side is lost; the reverse lookup returns the left
        // key.
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return vk::Shift;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return vk::Ctrl;
        case SDLK_LALT:
        case SDLK_RALT: return vk::Alt;
        case SDLK_CAPSLOCK: return vk::CapsLock;
        case SDLK_PAUSE: return vk::Pause;
        case SDLK_PRINTSCREEN: return vk::PrintScreen;
        case SDLK_NUMLOCKCLEAR: return vk::NumLock;
        case SDLK_SCROLLLOCK: return vk::ScrollLock;
        case SDLK_LGUI: return vk::LeftWin;
        case SDLK_RGUI: return vk::RightWin;
        case SDLK_APPLICATION: return vk::Apps;
        case SDLK_PERIOD: return vk::Period;
        case SDLK_COMMA: return vk::Comma;
        case SDLK_MINUS: return vk::Minus;
        // The keypad's plus is Add; Plus is the main keyboard's equals key.
        case SDLK_EQUALS: return vk::Plus;
        case SDLK_SEMICOLON: return vk::Semicolon;
        case SDLK_SLASH: return vk::Slash;
        case SDLK_BACKQUOTE: return vk::Backquote;
        case SDLK_LEFTBRACKET: return vk::LeftBracket;
        case SDLK_BACKSLASH: return vk::Backslash;
        case SDLK_RIGHTBRACKET: return vk::RightBracket;
        case SDLK_QUOTE: return vk::Quote;
        default: return 0;
    }
}

SDL_Keycode sdlKeyForVirtualKey(int virtualKey) {
    if (virtualKey == 0) {
        return SDLK_UNKNOWN;
    }
    // Every key of the table above, the main keyboard's first where two share a code.
    static constexpr SDL_Keycode others[] = {
        SDLK_RETURN, SDLK_ESCAPE, SDLK_TAB, SDLK_SPACE, SDLK_BACKSPACE, SDLK_DELETE, SDLK_INSERT, SDLK_HOME,
        SDLK_END, SDLK_PAGEUP, SDLK_PAGEDOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_LSHIFT, SDLK_LCTRL,
        SDLK_LALT, SDLK_CAPSLOCK, SDLK_PAUSE, SDLK_PRINTSCREEN, SDLK_NUMLOCKCLEAR, SDLK_SCROLLLOCK, SDLK_LGUI,
        SDLK_RGUI, SDLK_APPLICATION, SDLK_PERIOD, SDLK_COMMA, SDLK_MINUS, SDLK_EQUALS, SDLK_SEMICOLON, SDLK_SLASH,
        SDLK_BACKQUOTE, SDLK_LEFTBRACKET, SDLK_BACKSLASH, SDLK_RIGHTBRACKET, SDLK_QUOTE, SDLK_KP_0,
        SDLK_KP_MULTIPLY, SDLK_KP_PLUS, SDLK_KP_MINUS, SDLK_KP_PERIOD, SDLK_KP_DIVIDE};
    // Asking the forward mapping keeps the two directions in step. A key added to the switch needs
    // an entry in this list too, or its code cannot be turned back. Enter gives SDLK_RETURN, since
    // the keypad's Enter is not listed.
    for (SDL_Keycode key : others) {
        if (virtualKeyForSdlKey(key) == virtualKey) {
            return key;
        }
    }
    struct Range {
        SDL_Keycode first;
        SDL_Keycode last;
    };
    // The same four runs that the forward mapping computes by offset; change both together.
    static constexpr Range ranges[] = {{SDLK_a, SDLK_z}, {SDLK_0, SDLK_9}, {SDLK_F1, SDLK_F12}, {SDLK_KP_1, SDLK_KP_9}};
    for (const Range& range : ranges) {
        for (SDL_Keycode key = range.first; key <= range.last; ++key) {
            if (virtualKeyForSdlKey(key) == virtualKey) {
                return key;
            }
        }
    }
    return SDLK_UNKNOWN;
}

namespace {

// Windows reports keys pressed with Alt, Alt itself and F10 as system keys.
bool isSystemKey(const SDL_KeyboardEvent& key, int virtualKey) {
    // Alt is tested by its code as well as by the modifier, because its own release arrives when
    // the modifier is already cleared.
    return virtualKey == vk::Alt || virtualKey == vk::F10 || (key.keysym.mod & KMOD_ALT) != 0;
}

bool translateKey(const SDL_KeyboardEvent& key, bool down, PlatformEvent& out) {
    const int virtualKey = virtualKeyForSdlKey(key.keysym.sym);
    if (virtualKey == 0) {
        return false;
    }
    const bool system = isSystemKey(key, virtualKey);
    if (down) {
        out.type = system ? PlatformEvent::Type::SystemKeyDown : PlatformEvent::Type::KeyDown;
    } else {
        out.type = system ? PlatformEvent::Type::SystemKeyUp : PlatformEvent::Type::KeyUp;
    }
    out.key = virtualKey;
    // Auto-repeat is passed on as a flag and not filtered, so a held key yields further down
    // events.
    out.repeat = key.repeat != 0;
    return true;
}

bool translateWindowEvent(const SDL_WindowEvent& window, PlatformEvent& out) {
    switch (window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            out.type = PlatformEvent::Type::Close;
            return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        // Both changes share one event type; active tells gain from loss.
        case SDL_WINDOWEVENT_FOCUS_LOST:
            out.type = PlatformEvent::Type::ActivateApp;
            out.active = window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            return true;
        case SDL_WINDOWEVENT_MINIMIZED:
            out.type = PlatformEvent::Type::Minimized;
            return true;
        case SDL_WINDOWEVENT_RESTORED:
            out.type = PlatformEvent::Type::Restored;
            return true;
        default:
            return false;
    }
}

bool translateFinger(const SDL_TouchFingerEvent& finger, Uint32 type, int clientWidth, int clientHeight,
                     PlatformEvent& out) {
    // A touch that SDL made from the mouse; the mouse event itself is reported instead.
    if (finger.touchId == SDL_MOUSE_TOUCHID) {
        return false;
    }
    switch (type) {
        case SDL_FINGERDOWN: out.type = PlatformEvent::Type::TouchDown; break;
        case SDL_FINGERMOTION: out.type = PlatformEvent::Type::TouchMove; break;
        default: out.type = PlatformEvent::Type::TouchUp; break;
    }
    out.touchId = finger.fingerId;
    // Whole pixels, truncated, as touch screens report them.
    out.x = static_cast<int>(finger.x * static_cast<float>(clientWidth));
    // SDL gives finger positions as fractions of the window: y 0.251 in a height of 600 is 150.6
    // and becomes 150.
    out.y = static_cast<int>(finger.y * static_cast<float>(clientHeight));
    return true;
}

}  // namespace

bool translateSdlEvent(const SDL_Event& in, PlatformEvent& out, int clientWidth, int clientHeight) {
    // Clears what the last event left behind, since each branch sets only the fields it needs.
    out = PlatformEvent();
    switch (in.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return translateFinger(in.tfinger, in.type, clientWidth, clientHeight, out);
        case SDL_QUIT:
            out.type = PlatformEvent::Type::Close;
            return true;
        case SDL_WINDOWEVENT:
            return translateWindowEvent(in.window, out);
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return translateKey(in.key, in.type == SDL_KEYDOWN, out);
        case SDL_MOUSEMOTION: {
            // A mouse event that SDL made from a touch, which is reported through its finger
            // event.
            if (in.motion.which == SDL_TOUCH_MOUSEID) {
                return false;
            }
            out.type = PlatformEvent::Type::MouseMove;
            out.x = in.motion.x;
            out.y = in.motion.y;
            // Windows' "only the left button" test also fails with Shift or Ctrl held.
            const bool modifiers = (SDL_GetModState() & (KMOD_SHIFT | KMOD_CTRL)) != 0;
            // state holds every button that is down, so the equality fails when another is held
            // along with the left.
            out.leftButtonOnly = in.motion.state == SDL_BUTTON_LMASK && !modifiers;
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (in.button.which == SDL_TOUCH_MOUSEID) {
                return false;
            }
            const bool down = in.type == SDL_MOUSEBUTTONDOWN;
            out.x = in.button.x;
            out.y = in.button.y;
            if (in.button.button == SDL_BUTTON_LEFT) {
                // The second press of each pair arrives as a double click.
                if (down && in.button.clicks >= 2 && in.button.clicks % 2 == 0) {
                    // Presses counted 1, 2, 3, 4 give down, double, down, double. The double click
                    // replaces LeftDown for that press, and its release is still LeftUp.
                    out.type = PlatformEvent::Type::LeftDoubleClick;
                } else {
                    out.type = down ? PlatformEvent::Type::LeftDown : PlatformEvent::Type::LeftUp;
                }
                return true;
            }
            if (in.button.button == SDL_BUTTON_RIGHT) {
                out.type = down ? PlatformEvent::Type::RightDown : PlatformEvent::Type::RightUp;
                return true;
            }
            return false;
        }
        case SDL_MOUSEWHEEL: {
            if (in.wheel.which == SDL_TOUCH_MOUSEID) {
                return false;
            }
            int steps = in.wheel.y;
            // With reversed scrolling SDL negates the amount; negating it again restores the usual
            // sign.
            if (in.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                steps = -steps;
            }
            // A purely sideways scroll has y at 0.
            if (steps == 0) {
                return false;
            }
            out.type = PlatformEvent::Type::Wheel;
            // Two steps up give 240, one step down gives -120.
            out.wheelDelta = steps * 120;
            return true;
        }
        default:
            return false;
    }
}

}  // namespace engine
