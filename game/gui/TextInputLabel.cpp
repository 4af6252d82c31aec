/*
 * Runs a one-line text field: a framed label with a blinking caret, edited while the field is
 * active. Mouse clicks switch it on and off, key presses change text, and the scheduled update
 * drives the blinking and the repeat of a held Backspace. text is the master copy; after changing
 * it, code calls refreshText to bring label, scale and caret position into line. Timing rests on
 * clock_, which sums the update steps and is compared with the stored times of the last key, blink
 * and deletion.
 */
#include "game/gui/TextInputLabel.h"

#include <GL/glew.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/KeyCodes.h"
#include "engine/render/DrawingPrimitives.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "game/gui/ColorHelpers.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/NodeHelpers.h"

namespace game {

static_assert(TextInputLabel::textInset > windowFrameMargin, "the text starts inside the frame's line");

using engine::logMessage;
using engine::Point;

namespace {

// A held Backspace deletes one more character this often.
constexpr float backspaceRepeat = 0.2f;

}  // namespace

TextInputLabel::~TextInputLabel() = default;

TextInputLabel* TextInputLabel::create(const std::string& fontFile, float scale, const engine::RgbColor& colour,
                                       int width, int height) {
    auto* field = new TextInputLabel();
    if (field->init(fontFile, scale, colour, width, height)) {
        return engine::autoreleased(field);
    }
    field->release();
    return nullptr;
}

bool TextInputLabel::init(const std::string& fontFile, float scale, const engine::RgbColor& colour, int width,
                          int height) {
    if (!Layer::init()) {
        return false;
    }
    maxLength = 10;
    numericMode = false;

    std::vector<Point> rectangle = makeRectPolygon(static_cast<float>(width), static_cast<float>(height));
    GuiWindow* frame = GuiWindow::create(rectangle.data(), static_cast<int>(rectangle.size()), 10.0f,
                                         InterfaceColors::cyan, InterfaceColors::panelFill, "");
    if (frame == nullptr) {
        return false;
    }
    frame->setAnchorPoint(Point(0.0f, 0.0f));
    frame->setPosition(Point(0.0f, 0.0f));
    addChildWithZ(frame, 0);
    setContentSize(frame->getContentSize());
    // Taken from the finished frame rather than from the arguments, so the click test and the
    // centring follow the frame's own size.
    fieldWidth_ = static_cast<int>(frame->getContentSize().width);
    fieldHeight_ = static_cast<int>(frame->getContentSize().height);
    setIgnoreAnchorForPosition(false);

    listener = nullptr;
    text.assign(1, '-');  // not = "-": GCC 12 warns falsely (-Wrestrict) at -O2
    label_ = engine::LabelBMFont::createFromText("-", fontFile);
    if (label_ == nullptr) {
        return false;
    }
    label_->setAnchorPoint(Point(0.0f, 0.5f));
    label_->setPosition(Point(textInset, static_cast<float>(fieldHeight_) * 0.5f));
    label_->setColor(colour);
    label_->setScale(scale);
    fullScale_ = scale;
    addChild(label_);

    lastBackspace_ = 0.0f;
    lastKey_ = 0.0f;
    lastBlink_ = 0.0f;
    // The "-" is a placeholder that the first activation removes. A text given to setText before
    // then is cleared by that activation too.
    clearOnActivate_ = true;

    // The caret: a bar in the text colour.
    engine::RenderTexture* bar = engine::RenderTexture::createWithSize(4, 30);
    if (bar == nullptr) {
        return false;
    }
    bar->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    const auto h = static_cast<float>(height);
    // The polygon is wider than the 4-point texture, which cuts it off; a field lower than 30
    // gives a correspondingly shorter bar.
    const Point corners[4] = {Point(0.0f, 0.0f), Point(10.0f, 0.0f), Point(10.0f, h), Point(0.0f, h)};
    engine::setBlendFunction(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    engine::drawFilledPolygon(corners, 4,
                              floatColor(colour));
    bar->endCapture();
    caret_ = engine::Sprite::createFromTexture(bar->getTexture());
    if (caret_ == nullptr) {
        return false;
    }
    caret_->setVerticalFlip(true);
    caret_->setAnchorPoint(Point(1.0f, 0.5f));
    caret_->setPosition(Point(static_cast<float>(fieldWidth_) * 0.5f, static_cast<float>(fieldHeight_) * 0.5f));
    // Hidden until the field is active, since update leaves the caret alone before that.
    caret_->setOpacity(0);
    addChild(caret_);

    active_ = false;
    registerMouseLayer();
    clock_ = 0.0f;
    blinkInterval_ = 1.0f;
    scheduleRepeating(&TextInputLabel::update, updateInterval);
    // Comes after both label and caret exist, because refreshText uses them without a null test.
    refreshText();
    return true;
}

void TextInputLabel::onLeftMouseDown() {
    const Point mouse = getMousePosition();
    // The right and top edges are exclusive. A click inside a field that is already active keeps
    // its text, since the clearing happens just once.
    if (mouse.x >= 0.0f && mouse.x < static_cast<float>(fieldWidth_) && mouse.y >= 0.0f &&
        mouse.y < static_cast<float>(fieldHeight_)) {
        setActive(true);
        return;
    }
    caret_->setOpacity(0);
    active_ = false;
    logMessage("NOT ACTIVE!");
}

void TextInputLabel::setActive(bool on) {
    if (!on) {
        caret_->setOpacity(0);
        active_ = false;
        logMessage("NOT ACTIVE!");
        return;
    }
    active_ = true;
    if (clearOnActivate_) {
        setText("");
        clearOnActivate_ = false;
    }
    logMessage("ACTIVE!");
}

// Takes the text as given: maxLength and numericMode restrict typing, not this call. With a text
// at or over maxLength, further characters are refused until enough are deleted.
void TextInputLabel::setText(const std::string& newText) {
    text = newText;
    label_->setLabelText(text);
    refreshText();
}

void TextInputLabel::clearText() {
    text.clear();
    refreshText();
    setText("");
}

void TextInputLabel::refreshText() {
    label_->setLabelText(text);
    // A long text (wide letters up to the length limit) is drawn smaller
    // rather than past the frame's right edge.
    fitLabelToWidth(label_, static_cast<float>(fieldWidth_) - 2.0f * textInset, fullScale_);
    const engine::Size labelSize = label_->getContentSize();
    // The label's far corner goes through world space back into the field's space, so its position
    // and scale are both counted. A label 100 wide at scale 0.5 puts the caret at textInset + 50.
    // This has to follow the fitting, which may change the scale.
    const Point corner = engine::pointApplyAffineTransform(Point(labelSize.width, labelSize.height),
                                                           label_->localToWorldTransform());
    const Point inField = engine::pointApplyAffineTransform(corner, worldToLocalTransform());
    caret_->setPosition(Point(inField.x, getContentSize().height * 0.5f));
}

void TextInputLabel::onKeyDown(int gameKeyCode) {
    if (!active_) {
        return;
    }
    // Backspace, Enter and Tab are handled before the length test, so they still work when the
    // field is full.
    if (gameKeyCode == engine::KeyBackspace) {
        if (!text.empty()) {
            text.pop_back();
        }
        lastBackspace_ = clock_;
        // The deletion has just been done here; clearing the flag lets update time the first
        // repeat from this press.
        backspaceSeenHeld_ = false;
    } else if (gameKeyCode == engine::KeyEnter) {
        // Enter reports only texts of four or more characters and leaves the text as it is. The
        // listener must not delete the field during the call, because the lines below go on using
        // it.
        if (listener != nullptr && text.size() > 3) {
            listener->widgetEvent(-1, 1003, this);
        }
    } else if (gameKeyCode == engine::KeyTab) {
        // Tab types nothing.
    } else if (text.size() < maxLength) {
        if (gameKeyCode == engine::KeySpace) {
            if (!numericMode) {
                text.push_back('_');
                lastKey_ = clock_;
            }
        } else if (gameKeyCode >= 0 && gameKeyCode < 128) {
            const auto character = static_cast<unsigned char>(gameKeyCode);
            const bool accepted = numericMode ? std::isdigit(character) != 0 : std::isalnum(character) != 0;
            if (accepted) {
                text.push_back(static_cast<char>(character));
                lastKey_ = clock_;
            }
        }
    }
    logMessage("LABEL_STRING: %s", text.c_str());
    refreshText();
}

void TextInputLabel::update(float dt) {
    // The clock also runs while the field is inactive, so by the time it is activated a blink is
    // usually due and the caret shows at the next update.
    clock_ += dt;
    if (!active_) {
        return;
    }
    if (clock_ - lastBlink_ > blinkInterval_ && clock_ - lastKey_ > 1.0f) {
        caret_->setOpacity(caret_->getOpacity() == 255 ? 0 : 255);
        // An empty text has no end to stand at, so the caret is moved to the middle of the field.
        if (text.empty()) {
            caret_->setPosition(Point(getContentSize().width * 0.5f, getContentSize().height * 0.5f));
        }
        lastBlink_ = clock_;
    }
    // For a second after a typed character the caret stays solid; the blink test above waits for
    // the same second.
    if (clock_ - lastKey_ < 1.0f) {
        caret_->setOpacity(255);
    }
    const auto held = keyPressTimes.find(engine::KeyBackspace);
    if (held == keyPressTimes.end() || held->second <= 0.0f) {
        backspaceSeenHeld_ = false;
        return;
    }
    if (!backspaceSeenHeld_) {
        // Held without a press this field heard: counted from now.
        backspaceSeenHeld_ = true;
        // After a press at clock 5.0 the max keeps 5.0, so the first repeat falls due after 5.2.
        // An old time, such as 0 at clock 30, is raised to 29.8; otherwise the loop below would
        // make up for some 150 deletions at once.
        lastBackspace_ = std::max(lastBackspace_, clock_ - backspaceRepeat);
        return;
    }
    bool deleted = false;
    // Advancing by the interval instead of jumping to clock_ keeps the remainder. With 0.5 seconds
    // passed, two characters go and 0.1 counts towards the next.
    while (clock_ - lastBackspace_ > backspaceRepeat && !text.empty()) {
        text.pop_back();
        lastBackspace_ += backspaceRepeat;
        deleted = true;
    }
    if (deleted) {
        refreshText();
    }
}

}  // namespace game
