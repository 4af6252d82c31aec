/*
 * Joins a progress bar, a knob and text labels into a slider with values from 0 to 1. Mouse
 * handlers turn the pointer into a fraction of the knob's travel, store it in value_ and pass it
 * to the bar. Each update then reads the bar's displayed value back and places the knob and the
 * percentage text by it, so both follow the bar's easing rather than value_. An optional hover
 * label shows the value under the pointer and hides captions it would cover.
 */
#include "game/gui/GuiSlider.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/ProgressBar.h"

namespace game {

GuiSlider* GuiSlider::create(const std::string& labelText, int tag, int32_t orientation, float initialValue) {
    auto* slider = new GuiSlider();
    if (!slider->init(labelText, tag, orientation, initialValue)) {
        slider->release();
        return nullptr;
    }
    return engine::autoreleased(slider);
}

// Orientation 0 lays the slider out vertically, any other value horizontally. Without a bar the
// init fails, because update and the setters use bar_ unchecked; the knob and the labels may be
// null and are tested before use.
bool GuiSlider::init(const std::string& labelText, int tag, int32_t orientation, float initialValue) {
    if (!GuiWidget::init()) {
        return false;
    }
    orientation_ = orientation;
    knobHeld_ = false;
    setTag(tag);
    setKind(GuiWidgetKindSlider);
    pressed_ = false;

    ProgressBar* bar = ProgressBar::create(orientation);
    if (bar == nullptr) {
        return false;
    }
    bar->easeDuration = 0.25f;
    bar->invertColor = false;
    addChild(bar);
    bar_ = bar;
    // The slider shows the percentage in a label of its own, so the bar's is hidden.
    if (engine::LabelBMFont* barLabel = bar->getValueLabel()) {
        barLabel->setVisible(false);
    }

    float x = 0.0f;
    float y = 0.0f;
    // An upright bar has its width and height swapped here: a bar 200 wide and 30 high gives a box
    // of 30 x 200. The horizontal case takes the larger side as the length.
    if (orientation == 0) {
        x = bar->height;
        y = bar->width;
    } else {
        x = std::max(bar->width, bar->height);
        y = std::min(bar->width, bar->height);
        engine::logMessage("PROGRESS BAR WIDTH: %f HEIGHT: %f", static_cast<double>(x), static_cast<double>(y));
    }
    visualWidth_ = x;
    visualHeight_ = y;
    bar->setAnchorPoint(engine::Point(0.5f, 0.5f));
    bar->setPosition(engine::Point(x / 2.0f, y / 2.0f));
    // The knob's centre stops 15 units short of both ends: on a length of 200 it travels from 15
    // to 185.
    if (orientation == 0) {
        knobMinimum_ = engine::Point(x / 2.0f, 15.0f);
        knobMaximum_ = engine::Point(x / 2.0f, y - 15.0f);
    } else {
        knobMinimum_ = engine::Point(15.0f, y / 2.0f);
        knobMaximum_ = engine::Point(x - 15.0f, y / 2.0f);
    }
    setContentSize(engine::Size(x, y));

    knob_ = createSprite("slide_knob.png", engine::Point(0.5f, 0.5f), knobMinimum_, this, noZOrder, 1.0f);
    if (knob_ != nullptr) {
        knob_->setColor(InterfaceColors::amber);
    }
    bar->setValue(initialValue);

    // The value under the track, at the font's own size (readable), clear of
    // the track's rim.
    valueLabel_ = createLabel("futurism_16p.fnt", "0%", engine::Point(), engine::Point(), this, noZOrder, 1.0f);
    if (valueLabel_ != nullptr) {
        if (orientation == 0) {
            valueLabel_->setAnchorPoint(engine::Point(0.5f, 1.0f));
            valueLabelPlace_ = engine::Point(x / 2.0f, -2.0f);
        } else {
            valueLabel_->setAnchorPoint(engine::Point(1.0f, 1.0f));
            valueLabelPlace_ = engine::Point(x - 20.0f, -2.0f);
        }
        valueLabel_->setPosition(valueLabelPlace_);
    }
    value_ = initialValue;
    nameLabel_ = createLabel("futurism_16p.fnt", labelText, engine::Point(0.5f, 0.0f), engine::Point(x / 2.0f, y),
                             this, noZOrder, 1.0f);
    hoverLabel_ = nullptr;
    return true;
}

// Projects a point in the slider's space onto the knob's travel. With a travel from 15 to 185, a
// coordinate of 100 gives 0.5, while 5 gives a negative fraction that is clamped to 0. A travel of
// zero length gives 0 instead of a division by zero.
float GuiSlider::travelFraction(const engine::Point& p) const {
    float t = 0.0f;
    if (orientation_ == 0) {
        const float span = knobMaximum_.y - knobMinimum_.y;
        t = span != 0.0f ? (p.y - knobMinimum_.y) / span : 0.0f;
    } else {
        const float span = knobMaximum_.x - knobMinimum_.x;
        t = span != 0.0f ? (p.x - knobMinimum_.x) / span : 0.0f;
    }
    return std::clamp(t, 0.0f, 1.0f);
}

void GuiSlider::update(float dt) {
    GuiWidget::update(dt);
    // The bar goes first, so the displayed value read below belongs to this frame.
    bar_->update(dt);
    const float shown = bar_->displayedValue;
    if (valueLabel_ != nullptr) {
        // The percentage is cut, not rounded: 0.999 shows as 99%.
        engine::setLabelStringFormatted(valueLabel_, 32, "%d%%", static_cast<int>(shown * 100.0f));
        // Starts again from the stored place each time, so pixel alignment can't add up from frame
        // to frame.
        valueLabel_->setPosition(valueLabelPlace_);
        alignToPixels(valueLabel_);
    }
    if (knob_ != nullptr) {
        // With a minimum of 15, a travel of 170 and a displayed value of 0.25, the knob sits at
        // 57.5.
        const engine::Point travel = knobMaximum_ - knobMinimum_;
        if (orientation_ == 0) {
            knob_->setPosition(engine::Point(knobMinimum_.x, knobMinimum_.y + travel.y * shown));
        } else {
            knob_->setPosition(engine::Point(knobMinimum_.x + travel.x * shown, knobMinimum_.y));
        }
    }
    if (hoverLabel_ != nullptr) {
        if (isMouseOver()) {
            const engine::Point pointer = pointerInWidgetSpace();
            // Shows the value a click here would pick, not the slider's current one.
            engine::setLabelStringFormatted(hoverLabel_, 32, "%d%%",
                                            static_cast<int>(travelFraction(pointer) * 100.0f));
            hoverLabel_->setPosition(pointer + engine::Point(-20.0f, 30.0f));
            alignToPixels(hoverLabel_);
            hoverLabel_->setVisible(true);
        } else {
            hoverLabel_->setVisible(false);
        }
        // Runs after the hover label has been placed or hidden, as the overlap test uses its box
        // and visibility.
        makeRoomForHoverValue();
    }
}

namespace {

// The node's content rectangle in world space (unrotated nodes).
engine::Rect worldBox(engine::Node* node) {
    const engine::Size size = node->getContentSize();
    const engine::Point low = node->toWorldSpace(engine::Point(0.0f, 0.0f));
    const engine::Point high = node->toWorldSpace(engine::Point(size.width, size.height));
    // Taking the minimum and the absolute difference keeps the size positive even when a negative
    // scale swaps the corners.
    return engine::Rect(std::min(low.x, high.x), std::min(low.y, high.y), std::fabs(high.x - low.x),
                        std::fabs(high.y - low.y));
}

}  // namespace

// hiddenForHover marks captions that were hidden here, and those alone are shown again once
// uncovered. A caption already hidden for another reason isn't marked and stays hidden.
void GuiSlider::makeRoomForHoverValue() {
    const bool shown = hoverLabel_ != nullptr && hoverLabel_->isVisible();
    const engine::Rect hoverBox = shown ? worldBox(hoverLabel_) : engine::Rect();
    for (HoverCaption& caption : hoverCaptions_) {
        const bool covered = shown && worldBox(caption.label.get()).intersectsRect(hoverBox);
        if (covered && caption.label->isVisible()) {
            caption.label->setVisible(false);
            caption.hiddenForHover = true;
        } else if (!covered && caption.hiddenForHover) {
            caption.label->setVisible(true);
            caption.hiddenForHover = false;
        }
    }
}

void GuiSlider::addHoverCaption(engine::LabelBMFont* caption) {
    if (caption == nullptr) {
        return;
    }
    // A caption is listed once, so a single flag decides when it comes back.
    for (const HoverCaption& known : hoverCaptions_) {
        if (known.label.get() == caption) {
            return;
        }
    }
    hoverCaptions_.push_back(HoverCaption{caption, false});
}

// A press closer to the knob than knobGrabDistance takes hold of it and leaves the value alone.
// Any other press sends the value to the pressed point but doesn't hold the knob, so later moves
// won't drag it.
void GuiSlider::onPress() {
    pressed_ = true;
    const engine::Point p = pointerInWidgetSpace();
    pressPoint_ = p;
    const engine::Point knob = knob_ != nullptr ? knob_->getPosition() : knobMinimum_;
    if (std::hypot(p.x - knob.x, p.y - knob.y) < knobGrabDistance) {
        knobHeld_ = true;
        report(GuiEventPressed);
        return;
    }
    const float t = travelFraction(p);
    // The report goes out before the value changes, so a listener reading the slider on this event
    // still gets the old value.
    report(GuiEventPressed);
    value_ = t;
    bar_->setValue(t);
}

// The value is updated before the report, so listeners read the new one. The pointer may leave the
// slider during a drag; travelFraction then holds the value at the nearer end.
void GuiSlider::onMouseMoved() {
    if (!knobHeld_) {
        return;
    }
    if (orientation_ == 0 || orientation_ == 1) {
        setValue(travelFraction(pointerInWidgetSpace()));
    }
    report(GuiEventContinuing);
}

void GuiSlider::onRelease() {
    knobHeld_ = false;
    // The value moves to the release point before the report: a click near
    // the knob grabs it without moving it, and its listener must read where
    // the slider ends, not where it was.
    if (isMouseOver()) {
        // Released outside the slider, the value stays as the last press or move left it.
        const float t = travelFraction(pointerInWidgetSpace());
        value_ = t;
        bar_->setValue(t);
    }
    // Limits the report to a release that follows a press on this slider. The flag is cleared
    // first, so a listener calling back in can't set off a second report.
    if (pressed_) {
        pressed_ = false;
        report(GuiEventReleased);
    }
}

// Sends no event and doesn't clamp, so callers must pass 0 to 1. The knob follows at the next
// update, as the bar's displayed value eases towards v.
void GuiSlider::setValue(float v) {
    value_ = v;
    bar_->setValue(v);
}

// Like setValue, but the bar skips its easing and the knob lands on the value at the next update.
void GuiSlider::setValueAtOnce(float v) {
    value_ = v;
    bar_->showValueAtOnce(v);
}

// May be called again without effect. The label starts hidden, and update shows it once the
// pointer is over the slider.
void GuiSlider::enableHoverValue() {
    if (hoverLabel_ != nullptr) {
        return;
    }
    hoverLabel_ = createLabel("futurism_16p.fnt", "-", engine::Point(0.0f, 1.0f), engine::Point(0.0f, 0.0f), this,
                              noZOrder, 1.0f);
    if (hoverLabel_ != nullptr) {
        hoverLabel_->setVisible(false);
    }
    // An empty name has nothing to cover, so it isn't registered as a caption.
    if (nameLabel_ != nullptr && !nameLabel_->getLabelText().empty()) {
        addHoverCaption(nameLabel_);
    }
}

}  // namespace game
