#pragma once
// Keys travel as Windows virtual-key codes from the window layer and reach the
// layers as GameKeyCode: the listed special keys get codes from 1001 up, every
// other key keeps its virtual-key code (letters 65-90, digits 48-57, F1 112...).
// Period, comma and minus arrive as 46, 44 and 45, so Insert and minus share 45.

namespace engine {

enum GameKeyCode : int {
    KeyEnter = 1001,
    KeyEscape = 1002,
    KeyTab = 1003,
    KeySpace = 1004,
    KeyCtrl = 1005,
    KeyShift = 1006,
    KeyAlt = 1007,
    KeyLeft = 1008,
    KeyRight = 1009,
    KeyUp = 1010,
    KeyDown = 1011,
    KeyBackspace = 1012,
    KeyDelete = 1013,
    KeyPeriod = 46,
    KeyComma = 44,
    KeyMinus = 45,
};

// Windows virtual-key codes the window layer produces.
namespace vk {
inline constexpr int Backspace = 8, Tab = 9, Enter = 13, Shift = 16, Ctrl = 17, Alt = 18, Pause = 19,
                     CapsLock = 20, Escape = 27, Space = 32, PageUp = 33, PageDown = 34, End = 35, Home = 36,
                     Left = 37, Up = 38, Right = 39, Down = 40, PrintScreen = 44, Insert = 45, Delete = 46,
                     Key0 = 48, KeyA = 65, LeftWin = 91, RightWin = 92, Apps = 93, Numpad0 = 96, Multiply = 106,
                     Add = 107, Separator = 108, Subtract = 109, Decimal = 110, Divide = 111, F1 = 112, F10 = 121,
                     NumLock = 144, ScrollLock = 145, Semicolon = 186, Plus = 187, Comma = 188, Minus = 189,
                     Period = 190, Slash = 191, Backquote = 192, LeftBracket = 219, Backslash = 220,
                     RightBracket = 221, Quote = 222;
}  // namespace vk

// The code a layer receives for a virtual key (Alt only comes from system keys).
int gameKeyCodeForVirtualKey(int virtualKey);
// The virtual key that gives the code (minus for the 45 that Insert shares),
// 0 for a code no key gives.
int virtualKeyForGameKeyCode(int gameKeyCode);

}  // namespace engine
