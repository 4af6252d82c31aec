/*
 * Drives a text field with clicks, key codes and elapsed time, then reads back its text, focus,
 * caret opacity and label geometry. Keys travel through the director and take effect on an active
 * field, while clicks are either handed to one field directly or dispatched to all of them. Caret
 * blinking and backspace repeat advance with update(), so the tests pick frame lengths that make
 * each step visible.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "DirectorGlFixture.h"
#include "engine/platform/KeyCodes.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "game/gui/TextInputLabel.h"
#include "support/LogCapture.h"

using engine::Point;
using gui_test::DirectorGlTest;

namespace {

// Records events in order instead of acting on them, so a test can check both their number and
// their arguments. The sender is kept as a plain pointer and used only for comparison.
class Listener : public engine::Node {
public:
    static Listener* create() {
        auto* listener = new Listener();
        listener->init();
        // Ownership goes to autoreleased, so a test does not delete the listener.
        return engine::autoreleased(listener);
    }
    void widgetEvent(int tag, int code, engine::Node* sender) override { events.emplace_back(tag, code, sender); }
    std::vector<std::tuple<int, int, engine::Node*>> events;
};

class TextInputLabelTest : public DirectorGlTest {
protected:
    game::TextInputLabel* newField(int w = 180, int h = 40) {
        game::TextInputLabel* field =
            game::TextInputLabel::create("futurism_24p.fnt", 1.0f, engine::RgbColor{255, 255, 255}, w, h);
        // An EXPECT rather than an ASSERT, because a fatal assertion needs a function that returns
        // void.
        EXPECT_NE(field, nullptr);
        return field;
    }
    // Calls the handler of this one field without going through the director. The position is
    // relative to the field's lower left corner and must be set first, since the click is judged
    // by it.
    static void clickAt(game::TextInputLabel* field, float x, float y) {
        field->mousePosition = Point(x, y);
        field->onLeftMouseDown();
    }
    // Capital letters and digits serve as their own key codes; the blank is mapped to KeySpace.
    // Each key is released right away, so nothing typed here counts as held.
    void type(const std::string& keys) {
        for (const char key : keys) {
            const int code = key == ' ' ? engine::KeySpace : static_cast<int>(key);
            director_->dispatchKeyDown(code);
            director_->dispatchKeyUp(code);
        }
    }
    void key(int code) {
        director_->dispatchKeyDown(code);
        director_->dispatchKeyUp(code);
    }
};

}  // namespace

TEST_F(TextInputLabelTest, PlaceholderGoesAtTheFirstActivationOnly) {
    game::TextInputLabel* field = newField();
    // The placeholder is stored in the text itself, so reading a field that was never activated
    // gives "-".
    EXPECT_EQ(field->text, "-");
    EXPECT_EQ(field->getLabel()->getLabelText(), "-");
    // The field is 6 larger on each side than requested: 180 + 12 = 192 and 40 + 12 = 52.
    EXPECT_EQ(field->getFieldWidth(), 192);
    EXPECT_EQ(field->getFieldHeight(), 52);
    EXPECT_FALSE(field->isActive());
    type("AB");  // inactive: ignored, not even logged
    EXPECT_EQ(field->text, "-");

    testing_support::LogCapture log;
    clickAt(field, 10, 10);
    EXPECT_TRUE(field->isActive());
    // Checked before the field is left, because "NOT ACTIVE!" contains this text too.
    EXPECT_TRUE(log.contains("ACTIVE!"));
    EXPECT_EQ(field->text, "");
    type("AB");
    EXPECT_TRUE(log.contains("LABEL_STRING: AB"));
    clickAt(field, 500, 10);
    EXPECT_FALSE(field->isActive());
    EXPECT_TRUE(log.contains("NOT ACTIVE!"));
    // A second activation must not clear the text again, or what was typed would be lost.
    field->setActive(true);
    EXPECT_EQ(field->text, "AB");
}

TEST_F(TextInputLabelTest, ClicksInsideIncludeTheLeftAndBottomEdgesOnly) {
    game::TextInputLabel* field = newField();
    struct Case {
        float x, y;
        bool active;
    };
    // The field covers 0 <= x < 192 and 0 <= y < 52, so (191.9, 51.9) is in while 192 or 52 is
    // out. The click at (192, 10) follows an active state and so shows that clicking outside drops
    // the focus.
    for (const Case c : {Case{0, 0, true}, Case{191.9f, 51.9f, true}, Case{192, 10, false}, Case{10, 52, false},
                         Case{-0.5f, 10, false}, Case{10, -0.5f, false}}) {
        clickAt(field, c.x, c.y);
        EXPECT_EQ(field->isActive(), c.active) << c.x << "," << c.y;
    }

    // Every field hears every click: clicking a second one takes the focus.
    game::TextInputLabel* first = newField();
    game::TextInputLabel* second = newField();
    // With the anchor at the lower left corner, the fields cover y from 0 to 52 and from 100 to
    // 152, so the clicks at y = 20 and y = 120 each fall into just one.
    first->setAnchorPoint(Point(0, 0));
    second->setAnchorPoint(Point(0, 0));
    first->setPosition(Point(0, 0));
    second->setPosition(Point(0, 100));
    moveMouse(20, 20);
    director_->dispatchLeftMouseDown();
    director_->dispatchLeftMouseUp();
    EXPECT_TRUE(first->isActive());
    EXPECT_FALSE(second->isActive());
    // Long enough for the blink to show the caret. The last check then proves that losing the
    // focus hides it at once, without another update.
    first->update(1.1f);
    EXPECT_EQ(first->getCaret()->getOpacity(), 255);
    moveMouse(20, 120);
    director_->dispatchLeftMouseDown();
    director_->dispatchLeftMouseUp();
    EXPECT_FALSE(first->isActive());
    EXPECT_TRUE(second->isActive());
    EXPECT_EQ(first->getCaret()->getOpacity(), 0);
}

TEST_F(TextInputLabelTest, KeysByModeAndLength) {
    struct Case {
        const char* what;
        bool numeric;
        uint32_t maxLength;
        std::string keys;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"digits only", true, 10, "A1B", "1"},
        {"numeric mode takes no space", true, 10, "1 2", "12"},
        {"letters arrive as capitals, space as underscore", false, 10, "AB 9", "AB_9"},
        {"punctuation and keypad codes above 127 add nothing", false, 10, "A.,-", "A"},
        {"a full field drops letters", false, 3, "ABCDE", "ABC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game::TextInputLabel* field = newField();
        field->numericMode = c.numeric;
        field->maxLength = c.maxLength;
        field->setActive(true);
        type(c.keys);
        // Neither Tab nor a code above 127 may add a character, whatever the mode or length.
        key(engine::KeyTab);
        key(200);
        EXPECT_EQ(field->text, c.text);
        // Keys go to the director and not to a named field, so this one must stop taking them
        // before the next case types.
        field->setActive(false);
    }

    // Backspace and Enter still work on a full field.
    Listener* listener = Listener::create();
    game::TextInputLabel* field = newField();
    field->listener = listener;
    // Four is also the shortest text Enter accepts here, as the three-character check below shows,
    // so one field covers both limits.
    field->maxLength = 4;
    field->setActive(true);
    type("ABCDE");
    EXPECT_EQ(field->text, "ABCD");
    key(engine::KeyEnter);
    ASSERT_EQ(listener->events.size(), 1u);
    EXPECT_EQ(listener->events[0], std::make_tuple(-1, 1003, static_cast<engine::Node*>(field)));
    EXPECT_TRUE(field->isActive());
    EXPECT_EQ(field->text, "ABCD");
    key(engine::KeyBackspace);
    EXPECT_EQ(field->text, "ABC");
    key(engine::KeyEnter);  // three characters are not enough
    EXPECT_EQ(listener->events.size(), 1u);
    field->listener = nullptr;
    // Four characters satisfy Enter, so it is the missing listener that keeps the event from being
    // sent.
    field->setText("abcd");
    key(engine::KeyEnter);  // nobody to tell
    EXPECT_EQ(listener->events.size(), 1u);
}

TEST_F(TextInputLabelTest, HeldBackspaceDeletesOneMoreEveryFifthOfASecond) {
    game::TextInputLabel* field = newField();
    field->setActive(true);
    field->setText("abcdef");
    // Idle time before the press must not count towards the first repeat.
    field->update(0.5f);
    director_->dispatchKeyDown(engine::KeyBackspace);
    EXPECT_EQ(field->text, "abcde");
    const float dt = 0.07f;
    field->update(dt);
    field->update(dt);
    EXPECT_EQ(field->text, "abcde");
    field->update(dt);  // 0.21 s after the press
    EXPECT_EQ(field->text, "abcd");
    // This brings the total to 0.42 s, just past the second repeat at 0.4 s.
    for (int i = 0; i < 3; ++i) {
        field->update(dt);
    }
    EXPECT_EQ(field->text, "abc");
    // 2.1 s is time for about ten repeats with three characters left, so deleting has to stop at
    // the empty text.
    for (int i = 0; i < 30; ++i) {
        field->update(dt);
    }
    EXPECT_EQ(field->text, "");
    director_->dispatchKeyUp(engine::KeyBackspace);

    field->setText("xyz");
    // 0.7 s would be enough for three repeats if the release had not ended them.
    for (int i = 0; i < 10; ++i) {
        field->update(dt);
    }
    EXPECT_EQ(field->text, "xyz");
}

// A frame of 0.25 s is longer than the 0.2 s repeat interval, so a tap could wrongly earn a repeat
// and a long hold could lose some. A tap must delete one letter at either frame rate, and a
// one-second hold about the same number.
TEST_F(TextInputLabelTest, BackspaceDeletesAsMuchAtFourFramesASecondAsAtSixty) {
    const auto heldFor = [this](float frame, float seconds) {
        game::TextInputLabel* field = newField();
        field->setActive(true);
        field->setText("ABCDEFGHIJKLMNOP");
        field->update(frame);
        director_->dispatchKeyDown(engine::KeyBackspace);
        // The small margin keeps rounding in the summed sixtieths from adding an extra frame.
        for (float held = 0.0f; held < seconds - 1e-4f; held += frame) {
            field->update(frame);
        }
        director_->dispatchKeyUp(engine::KeyBackspace);
        field->update(frame);
        return field->text.size();
    };
    // A tap: pressed in one frame, let go in the next.
    EXPECT_EQ(heldFor(0.25f, 0.25f), 15u);
    EXPECT_EQ(heldFor(1.0f / 60.0f, 1.0f / 60.0f), 15u);
    // Held a second: the press and a repeat every fifth of a second, either
    // way (the last one falls on the frame's edge).
    const double slow = static_cast<double>(heldFor(0.25f, 1.0f));
    const double fast = static_cast<double>(heldFor(1.0f / 60.0f, 1.0f));
    EXPECT_NEAR(slow, fast, 1.0);
    // The press deletes one letter and repeats follow at 0.2, 0.4, 0.6, 0.8 and perhaps 1.0 s.
    // That is 5 or 6 letters, leaving 11 or 10 of 16, and 10.5 plus or minus 0.5 accepts both.
    EXPECT_NEAR(slow, 16.0 - 5.5, 0.5);
}

TEST_F(TextInputLabelTest, CaretBlinksAtTheCentreWhenEmptyAndFollowsTheText) {
    game::TextInputLabel* field = newField();
    EXPECT_EQ(field->getCaret()->getOpacity(), 0);
    field->setActive(true);
    EXPECT_EQ(field->getCaret()->getOpacity(), 0);  // shown by the next updates
    // Half of the 192 by 52 field.
    const Point centre(96, 26);
    std::vector<int> opacities;
    for (int i = 0; i < 4; ++i) {
        // Each step of 1.05 s flips the caret once, starting from hidden.
        field->update(1.05f);
        opacities.push_back(field->getCaret()->getOpacity());
        EXPECT_EQ(field->getCaret()->getPosition(), centre);
    }
    EXPECT_EQ(opacities, (std::vector<int>{255, 0, 255, 0}));

    type("A");
    // The last blink left the caret hidden and 0.1 s is only a fraction of a blink, so it is the
    // typing that makes it visible.
    field->update(0.1f);
    EXPECT_EQ(field->getCaret()->getOpacity(), 255);  // solid while typing
    // This end leaves out the scale, which is right only while the text is drawn at full size;
    // TextAndCaretStayInsideTheFrame multiplies by it.
    const float labelEnd = field->getLabel()->getPositionX() + field->getLabel()->getContentSize().width;
    EXPECT_GT(labelEnd, game::TextInputLabel::textInset);
    EXPECT_NEAR(field->getCaret()->getPosition().x, labelEnd, 0.01f);
    EXPECT_NEAR(field->getCaret()->getPosition().y, 26.0f, 0.01f);
}

// The text stands inside the frame's line (drawn 6 in from the field's
// edges): a short name at full size from the left, the longest name of wide
// letters drawn smaller up to the right edge, the caret after it.
TEST_F(TextInputLabelTest, TextAndCaretStayInsideTheFrame) {
    game::TextInputLabel* field = newField(350, 40);
    field->setAnchorPoint(Point(0.0f, 0.0f));
    field->setPosition(Point(10.0f, 10.0f));
    field->maxLength = 20;
    field->setActive(true);
    const float inside = game::TextInputLabel::textInset;
    const auto rightEnd = [field] {
        const engine::LabelBMFont* label = field->getLabel();
        return label->getPositionX() + label->getContentSize().width * label->getScale();
    };
    type("NOVA");
    EXPECT_EQ(field->getLabel()->getPositionX(), inside);
    EXPECT_FLOAT_EQ(field->getLabel()->getScale(), 1.0f);
    const float shortEnd = rightEnd();

    // Sixteen letters on top of the four fill the limit of 20 exactly.
    type("WWWWWWWWWWWWWWWW");
    ASSERT_EQ(field->text, "NOVAWWWWWWWWWWWWWWWW");
    const auto fieldWidth = static_cast<float>(field->getFieldWidth());
    EXPECT_LT(field->getLabel()->getScale(), 1.0f) << "this long a name is drawn smaller";
    EXPECT_LE(rightEnd(), fieldWidth - inside + 0.01f);
    EXPECT_NEAR(field->getCaret()->getPositionX(), rightEnd(), 0.01f);
    const int savedWidth = width;
    // Widened so that the picture holds a field starting at x = 10, and put back afterwards
    // because the value belongs to the fixture.
    width = 380;
    savePng(draw(field), "text_input_longest_name.png");
    width = savedWidth;

    // The scale must be worked out anew for each text: the short name returns to full size and
    // ends where it did before.
    field->setText("NOVA");
    EXPECT_FLOAT_EQ(field->getLabel()->getScale(), 1.0f) << "full size again";
    EXPECT_NEAR(rightEnd(), shortEnd, 0.01f);
}
