/*
 * Builds a result cell and writes a statistic's value into it. create() runs init, which makes
 * both labels and the box; setStat then fixes the title, the number format and which end of the
 * range is better. setValue relies on those choices, so the statistic has to be set before the
 * value is.
 */
#include "game/catalogue/PartSpecValueNode.h"

#include <cmath>

#include "engine/render/LabelBMFont.h"
#include "game/catalogue/PartStat.h"
#include "game/gui/ColorHelpers.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PanelParts.h"

namespace game {

using engine::Point;

namespace {

constexpr float cellWidth = 80.0f;
// The name above the value box, apart from it.
constexpr float cellHeight = 46.0f;
constexpr float boxHeight = 25.0f;
// The higher order keeps the text in front of the box, which is added after the labels.
constexpr int labelZ = 8;
constexpr int boxZ = 1;

}  // namespace

float specValueQuality(float value, float max, float min, bool inverted) {
    const float span = max - min;
    // In a range of 10 to 30, a value of -15 gives (15 - 10) / 20 = 0.25, or 0.75 when inverted.
    // Nothing is clamped: 40 gives 1.5.
    float e = (std::fabs(value) - min) / span;
    // A zero span has already been divided by; in floating point that yields infinity or NaN,
    // which is dropped here.
    if (span == 0.0f || !std::isfinite(e)) {
        return 1.0f;
    }
    return inverted ? 1.0f - e : e;
}

PartSpecValueNode* PartSpecValueNode::create() {
    auto* cell = new PartSpecValueNode();
    if (!cell->init()) {
        cell->release();
        return nullptr;
    }
    return engine::autoreleased(cell);
}

bool PartSpecValueNode::init() {
    if (!Node::init()) {
        return false;
    }
    setContentSize(engine::Size(cellWidth, cellHeight));
    stat_ = -1;
    oneDecimal_ = false;
    inverted = false;
    titleLabel_ = createLabel("futurism_16p.fnt", "-", Point(0.5f, 1.0f), Point(cellWidth / 2.0f, cellHeight), this,
                              labelZ, 1.0f);
    valueLabel_ =
        createLabel("futurism_19p.fnt", "123", Point(0.5f, 0.0f), Point(cellWidth / 2.0f, 0.0f), this, labelZ, 1.0f);
    valueLabel_->setColor(engine::RgbColor{0, 255, 0});
    frame_ = createValueBox(cellWidth, boxHeight);
    if (frame_ == nullptr) {
        return false;
    }
    // The value label must exist by now, because its height decides where the box sits.
    frame_->setPosition(Point(cellWidth / 2.0f, valueLabel_->getContentSize().height / 2.0f));
    addChildWithZ(frame_, boxZ);
    return true;
}

void PartSpecValueNode::setStat(int32_t code) {
    stat_ = code;
    const PartStatText* text = partStatText(code);
    if (text == nullptr) {
        return;
    }
    titleLabel_->setLabelText(text->valueTitle);
    oneDecimal_ = text->oneDecimal;
    if (text->inverted) {
        inverted = true;
    }
}

void PartSpecValueNode::setValue(float value, float max, float min) {
    valueLabel_->setColor(qualityColor(specValueQuality(value, max, min, inverted)));
    if (oneDecimal_) {
        engine::setLabelStringFormatted(valueLabel_, 16, "%.1f", static_cast<double>(value));
    } else {
        // Converting NaN or infinity to int is undefined, so such values are written as 0. Others
        // lose their fraction towards zero: -3.7 is shown as -3.
        const float whole = std::isfinite(value) ? std::trunc(value) : 0.0f;
        engine::setLabelStringFormatted(valueLabel_, 16, "%d", static_cast<int>(whole));
    }
}

}  // namespace game
