/*
 * Tests the two steps that turn SDL input into what the game sees: SDL events become platform
 * events with Windows-style virtual keys, and virtual keys become the game's own key codes. Both
 * key mappings are also checked in reverse, which scripts and queued key events rely on. The event
 * tests fill a raw SDL event by hand and check the translated type and fields; a false result
 * means that the event is dropped.
 */
#include <gtest/gtest.h>

#include "engine/platform/KeyCodes.h"
#include "engine/platform/sdl/SdlEvents.h"

using namespace engine;

TEST(KeyCodesTest, SpecialKeysGetGameCodesAndOthersKeepTheirVirtualKey) {
    struct Case {
        int virtualKey;
        int gameCode;
    };
    // Letters, digits, function keys and numpad digits keep their virtual key: Key0 + 7 is 48 + 7
    // = 55. Period has virtual key 190 but game code 46, which is Delete's virtual key, so Delete
    // needs its separate code 1013.
    const Case cases[] = {
        {vk::Enter, 1001},  {vk::Escape, 1002}, {vk::Tab, 1003},     {vk::Space, 1004},   {vk::Ctrl, 1005},
        {vk::Shift, 1006},  {vk::Alt, 1007},    {vk::Left, 1008},    {vk::Right, 1009},   {vk::Up, 1010},
        {vk::Down, 1011},   {vk::Backspace, 1012}, {vk::Delete, 1013}, {vk::Period, 46},  {vk::Comma, 44},
        {vk::Minus, 45},    {vk::Insert, 45},   {vk::KeyA, 65},      {'Z', 90},           {vk::Key0 + 7, 55},
        {vk::F1, 112},      {vk::Numpad0 + 3, 99},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gameKeyCodeForVirtualKey(c.virtualKey), c.gameCode) << c.virtualKey;
        // Scripts name keys by game code: the way back gives a key with that code.
        EXPECT_EQ(gameKeyCodeForVirtualKey(virtualKeyForGameKeyCode(c.gameCode)), c.gameCode) << c.gameCode;
    }
    // Minus and Insert both have game code 45, and the way back picks Minus. This is why the loop
    // above compares codes and not keys.
    EXPECT_EQ(virtualKeyForGameKeyCode(45), vk::Minus);
    EXPECT_EQ(virtualKeyForGameKeyCode(46), vk::Period);  // not Delete, whose code is 1013
    // Zero means no key. Enter and Escape are passed here as virtual keys, which are not their
    // game codes (1001 and 1002); 1014 lies just past the last special code.
    for (int none : {0, -1, vk::Enter, vk::Escape, 256, 1014}) {
        EXPECT_EQ(virtualKeyForGameKeyCode(none), 0) << none;
    }
}

TEST(SdlEventsTest, EveryKeyWithAVirtualCodeCanBeQueuedBack) {
    // The range starts at 1 because 0 means no key. Codes with no SDL key are skipped here, so the
    // list below names keys that must have one; without it an empty mapping would pass.
    for (int virtualKey = 1; virtualKey < 256; ++virtualKey) {
        const SDL_Keycode key = sdlKeyForVirtualKey(virtualKey);
        if (key != SDLK_UNKNOWN) {
            EXPECT_EQ(virtualKeyForSdlKey(key), virtualKey) << virtualKey;
        }
    }
    for (int virtualKey : {vk::KeyA, int{'Z'}, vk::Key0, vk::Enter, vk::Escape, vk::Space, vk::Delete, vk::F1 + 11,
                           vk::Numpad0 + 9, vk::Shift, vk::Period}) {
        EXPECT_NE(sdlKeyForVirtualKey(virtualKey), SDLK_UNKNOWN) << virtualKey;
    }
    EXPECT_EQ(sdlKeyForVirtualKey(0), SDLK_UNKNOWN);
    EXPECT_EQ(sdlKeyForVirtualKey(vk::Separator), SDLK_UNKNOWN);
}

TEST(SdlEventsTest, KeysBecomeVirtualKeysAndAltCombinationsAreSystemKeys) {
    struct Case {
        SDL_Keycode key;
        int virtualKey;
    };
    // SDL names letters by their lower-case character, virtual keys by the upper-case one: 97
    // becomes 65. F12 is 112 + 11 = 123 and numpad 5 is 96 + 5 = 101. Left and right variants
    // share one key, as do the two Enter keys.
    const Case keys[] = {{SDLK_a, 65},         {SDLK_z, 90},        {SDLK_0, 48},      {SDLK_F12, 123},
                         {SDLK_KP_ENTER, 13},  {SDLK_KP_5, 101},    {SDLK_PERIOD, 190}, {SDLK_MINUS, 189},
                         {SDLK_INSERT, 45},    {SDLK_RSHIFT, 16},   {SDLK_LALT, 18},   {SDLK_DELETE, 46}};
    for (const Case& c : keys) {
        EXPECT_EQ(virtualKeyForSdlKey(c.key), c.virtualKey) << c.key;
    }

    SDL_Event raw{};
    raw.type = SDL_KEYDOWN;
    raw.key.keysym.sym = SDLK_q;
    PlatformEvent event;
    ASSERT_TRUE(translateSdlEvent(raw, event));
    EXPECT_EQ(event.type, PlatformEvent::Type::KeyDown);
    EXPECT_EQ(event.key, 81);

    raw.key.keysym.mod = KMOD_LALT;  // Alt+Q: swallowed by the view as a system key
    ASSERT_TRUE(translateSdlEvent(raw, event));
    EXPECT_EQ(event.type, PlatformEvent::Type::SystemKeyDown);

    raw.type = SDL_KEYUP;
    // Clearing the whole key structure removes the Alt modifier set above, so F10 is shown to be a
    // system key without Alt.
    raw.key.keysym = {};
    raw.key.keysym.sym = SDLK_F10;
    ASSERT_TRUE(translateSdlEvent(raw, event));
    EXPECT_EQ(event.type, PlatformEvent::Type::SystemKeyUp);
}

TEST(SdlEventsTest, MouseButtonsWheelAndDoubleClicks) {
    SDL_Event raw{};
    PlatformEvent event;
    raw.type = SDL_MOUSEBUTTONDOWN;
    raw.button.button = SDL_BUTTON_LEFT;
    raw.button.x = 10;
    raw.button.y = 20;
    // SDL keeps counting while clicks follow each other quickly. Even counts are double clicks and
    // odd ones plain presses, so four quick clicks give two double clicks and not one press with
    // three repeats.
    const std::pair<int, PlatformEvent::Type> clicks[] = {
        {1, PlatformEvent::Type::LeftDown},
        {2, PlatformEvent::Type::LeftDoubleClick},
        {3, PlatformEvent::Type::LeftDown},
        {4, PlatformEvent::Type::LeftDoubleClick},
    };
    for (const auto& [count, type] : clicks) {
        raw.button.clicks = static_cast<Uint8>(count);
        ASSERT_TRUE(translateSdlEvent(raw, event));
        EXPECT_EQ(event.type, type) << count;
        EXPECT_EQ(event.x, 10);
        EXPECT_EQ(event.y, 20);
    }
    raw.button.button = SDL_BUTTON_MIDDLE;
    EXPECT_FALSE(translateSdlEvent(raw, event));

    // SDL_Event is a union, so it is cleared before it is used as another kind; old button fields
    // would otherwise be read as wheel fields.
    raw = {};
    raw.type = SDL_MOUSEWHEEL;
    raw.wheel.y = -2;
    ASSERT_TRUE(translateSdlEvent(raw, event));
    // One wheel step counts 120, so -2 gives -240. A flipped direction means that SDL reports the
    // opposite sign, and the translation turns it back to 240.
    EXPECT_EQ(event.wheelDelta, -240);
    raw.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    ASSERT_TRUE(translateSdlEvent(raw, event));
    EXPECT_EQ(event.wheelDelta, 240);

    raw = {};
    raw.type = SDL_MOUSEMOTION;
    // With the right button held as well the flag must be false; it is not enough that the left
    // button is down.
    raw.motion.state = SDL_BUTTON_LMASK | SDL_BUTTON_RMASK;
    ASSERT_TRUE(translateSdlEvent(raw, event));
    EXPECT_FALSE(event.leftButtonOnly);
    raw.motion.state = SDL_BUTTON_LMASK;
    ASSERT_TRUE(translateSdlEvent(raw, event));
    EXPECT_TRUE(event.leftButtonOnly);
}

TEST(SdlEventsTest, FingersBecomeTouchesInClientPixelsAndMadeUpEventsAreDropped) {
    struct Case {
        Uint32 sdlType;
        PlatformEvent::Type type;
    };
    const Case phases[] = {{SDL_FINGERDOWN, PlatformEvent::Type::TouchDown},
                           {SDL_FINGERMOTION, PlatformEvent::Type::TouchMove},
                           {SDL_FINGERUP, PlatformEvent::Type::TouchUp}};
    for (const Case& c : phases) {
        SDL_Event raw{};
        raw.type = c.sdlType;
        raw.tfinger.touchId = 3;
        // The finger number does not fit in 32 bits, so it must pass through the translation in a
        // 64-bit field.
        raw.tfinger.fingerId = 1234567890123LL;
        raw.tfinger.x = 0.5f;
        raw.tfinger.y = 0.2499f;  // 299.88 pixels: whole pixels, truncated
        PlatformEvent event;
        // Finger positions run from 0 to 1 and need the client size to become pixels: 0.5 of 1280
        // is 640. The mouse tests leave the size out because their positions are already in
        // pixels.
        ASSERT_TRUE(translateSdlEvent(raw, event, 1280, 1200)) << c.sdlType;
        EXPECT_EQ(event.type, c.type);
        EXPECT_EQ(event.touchId, 1234567890123LL);
        EXPECT_EQ(event.x, 640);
        EXPECT_EQ(event.y, 299);

        // Fingers that SDL makes up from the mouse: the left button is touch 0 already.
        raw.tfinger.touchId = SDL_MOUSE_TOUCHID;
        EXPECT_FALSE(translateSdlEvent(raw, event, 1280, 1200));
    }

    // Mouse events that SDL makes up from fingers: the finger is its own touch.
    SDL_Event raw{};
    PlatformEvent event;
    raw.type = SDL_MOUSEBUTTONDOWN;
    raw.button.button = SDL_BUTTON_LEFT;
    raw.button.clicks = 1;
    raw.button.which = SDL_TOUCH_MOUSEID;
    EXPECT_FALSE(translateSdlEvent(raw, event));
    // The release is dropped like the press, or the game would see a button come up that had not
    // gone down.
    raw.type = SDL_MOUSEBUTTONUP;
    EXPECT_FALSE(translateSdlEvent(raw, event));
    raw = {};
    raw.type = SDL_MOUSEMOTION;
    raw.motion.which = SDL_TOUCH_MOUSEID;
    EXPECT_FALSE(translateSdlEvent(raw, event));
    // The same motion from a real mouse gets through, which shows that the source decides and not
    // the event type.
    raw.motion.which = 0;
    EXPECT_TRUE(translateSdlEvent(raw, event));
}
