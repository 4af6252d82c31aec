#pragma once
// GuiSlider is the game's slider: a ProgressBar as its track (easing over
// 0.25 s), a knob that follows the bar's displayed value, a name label above
// and a small value label. Pressing on the knob holds it and every mouse move
// then sets the value and reports 1004; pressing elsewhere on the track
// reports 1001 first and then jumps the value there (so a listener reading
// the value during that 1001 sees the previous one). Every left release
// reaches the slider: a release over it moves the value there, and then,
// after the slider's own press, reports 1003 (so the listener reads the value
// the slider ends at); a press elsewhere released over it moves it without a
// report. An optional hover label shows the value under the pointer; a
// caption it would cover (the name label, or one a panel names) gives way
// while it shows, so the two texts never lie over each other.
//
// Orientation 0 is vertical (the bar turned to grow upward), 1 horizontal.
// The slider has no disabled state: the widget flag changes nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "game/gui/GuiWidget.h"

namespace engine {
class LabelBMFont;
class Sprite;
}  // namespace engine

namespace game {

class ProgressBar;

class GuiSlider : public GuiWidget {
public:
    static constexpr float knobGrabDistance = 30.0f;

    static GuiSlider* create(const std::string& labelText, int tag, int32_t orientation, float initialValue);
    using GuiWidget::init;
    virtual bool init(const std::string& labelText, int tag, int32_t orientation, float initialValue);

    void update(float dt) override;
    void onPress() override;
    void onRelease() override;
    // The drag: while the knob is held, the pointer sets the value.
    void onMouseMoved() override;
    bool receivesReleaseAnywhere() const override { return true; }

    void setValue(float v);
    // The value, shown at once instead of eased to (a panel presetting its
    // sliders shows the settings it charges for).
    void setValueAtOnce(float v);
    float getValue() const { return value_; }
    // Creates the hover label once (hidden until the pointer is over); the
    // slider's own name label, when it has text, becomes a hover caption.
    void enableHoverValue();
    // A caption near the slider that the hover value may cover (a panel's
    // own caption above the track, a row's title): hidden while the hover
    // label's box overlaps its box, shown again once it does not. Only a
    // caption the slider hid itself is shown again. Kept alive by the slider.
    void addHoverCaption(engine::LabelBMFont* caption);

    ProgressBar* getBar() const { return bar_; }
    engine::Sprite* getKnob() const { return knob_; }
    engine::LabelBMFont* getValueLabel() const { return valueLabel_; }
    engine::LabelBMFont* getNameLabel() const { return nameLabel_; }
    engine::LabelBMFont* getHoverLabel() const { return hoverLabel_; }
    bool isKnobHeld() const { return knobHeld_; }
    bool isPressed() const { return pressed_; }
    const engine::Point& getKnobMinimum() const { return knobMinimum_; }
    const engine::Point& getKnobMaximum() const { return knobMaximum_; }

private:
    // Where a point of the slider's space lies along the knob's travel, 0 to 1.
    float travelFraction(const engine::Point& p) const;
    // Hides the hover captions the shown hover label overlaps, shows again
    // those it hid that it no longer overlaps.
    void makeRoomForHoverValue();

    struct HoverCaption {
        engine::RefPtr<engine::LabelBMFont> label;
        bool hiddenForHover = false;
    };

    bool pressed_ = false;
    ProgressBar* bar_ = nullptr;
    engine::Point knobMinimum_;
    engine::Point knobMaximum_;
    engine::Point pressPoint_;
    engine::LabelBMFont* nameLabel_ = nullptr;
    engine::LabelBMFont* valueLabel_ = nullptr;
    engine::Point valueLabelPlace_;
    engine::Sprite* knob_ = nullptr;
    int32_t orientation_ = 1;
    float value_ = 0.0f;
    bool knobHeld_ = false;
    engine::LabelBMFont* hoverLabel_ = nullptr;
    std::vector<HoverCaption> hoverCaptions_;
    float visualWidth_ = 0.0f;
    float visualHeight_ = 0.0f;
};

}  // namespace game
