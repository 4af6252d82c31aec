#pragma once
// TextInputLabel is the game's one-line text entry: a framed box with a
// bitmap-font label and a blinking caret. A click inside gives it keyboard
// focus, a click anywhere else takes it away (every field hears every click).
// It takes letters and digits, or digits only in numeric mode, up to the
// maximum length; Space types "_"; Backspace deletes (again every 0.2 s while
// held); Enter with more than 3 characters reports (-1, 1003, field) to the
// listener. Keys arrive as GameKeyCode values: letters as capitals.
//
// A new field shows the placeholder "-", which its first activation clears.
// The caret stays solid while the user types and blinks with a 1 s half
// period after a 1 s pause. The owner sets the listener (not retained), the
// maximum length and numeric mode directly after creation and reads the text.

#include <cstdint>
#include <string>

#include "engine/base/Types.h"
#include "engine/scene/Layer.h"

namespace engine {
class LabelBMFont;
class Sprite;
}  // namespace engine

namespace game {

class TextInputLabel : public engine::Layer {
public:
    // The update runs at this interval.
    static constexpr float updateInterval = 1.0f / 30.0f;
    // The text's room from either side of the field: the frame's margin
    // (where its line is drawn) and a gap inside the line.
    static constexpr float textInset = 14.0f;

    ~TextInputLabel() override;

    // Autoreleased; null when the field cannot be built.
    static TextInputLabel* create(const std::string& fontFile, float scale, const engine::RgbColor& colour, int width,
                                  int height);
    using Layer::init;
    virtual bool init(const std::string& fontFile, float scale, const engine::RgbColor& colour, int width,
                      int height);

    void onLeftMouseDown() override;
    void onKeyDown(int gameKeyCode) override;
    // The caret's blink and the held Backspace; scheduled every updateInterval.
    void update(float dt) override;

    void setActive(bool on);
    void setText(const std::string& text);
    void clearText();
    // Shows the text and puts the caret at the label's right end.
    void refreshText();

    bool isActive() const { return active_; }
    engine::LabelBMFont* getLabel() const { return label_; }
    engine::Sprite* getCaret() const { return caret_; }
    int getFieldWidth() const { return fieldWidth_; }
    int getFieldHeight() const { return fieldHeight_; }
    float getClock() const { return clock_; }

    engine::Node* listener = nullptr;
    bool numericMode = false;
    uint32_t maxLength = 10;
    std::string text = "-";

private:
    engine::LabelBMFont* label_ = nullptr;
    float fullScale_ = 1.0f;
    bool active_ = false;
    float clock_ = 0.0f;
    float lastBlink_ = 0.0f;
    float blinkInterval_ = 1.0f;
    engine::Sprite* caret_ = nullptr;
    int fieldWidth_ = 0;
    int fieldHeight_ = 0;
    bool clearOnActivate_ = true;
    // A held Backspace repeats every 0.2 s of the clock from its press, once
    // a frame has seen it held, so a tap in a slow frame deletes one
    // character and a long frame deletes what its time is worth.
    float lastBackspace_ = 0.0f;
    bool backspaceSeenHeld_ = false;
    float lastKey_ = 0.0f;
};

}  // namespace game
