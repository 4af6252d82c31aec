/*
 * Animates a number by recomputing it from the counter's own clock on each tick. setTargetValue
 * only records where the count starts, where it ends and when it began; tick derives currentValue
 * from these, then refreshes colour, text and layout. Layout comes last because it measures the
 * text just written.
 */
#include "game/gui/LabelCounter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/LabelBMFont.h"
#include "game/gui/ColorHelpers.h"
#include "game/gui/NodeHelpers.h"

namespace game {

LabelCounter* LabelCounter::create() {
    auto* counter = new LabelCounter();
    if (!counter->init()) {
        delete counter;
        return nullptr;
    }
    return engine::autoreleased(counter);
}

bool LabelCounter::init() {
    if (!engine::Node::init()) {
        return false;
    }
    scheduleRepeating(&LabelCounter::tick, tickInterval);
    makeLabels("futurism_16p.fnt", "futurism_19p.fnt");
    return true;
}

void LabelCounter::makeLabels(const std::string& titleFont, const std::string& valueFont) {
    valueLabel = createLabel(valueFont, "", engine::Point(0.0f, 0.0f), engine::Point(0.0f, 0.0f), this, noZOrder, 1.0f);
    titleLabel =
        createLabel(titleFont, "", engine::Point(0.0f, 0.0f), engine::Point(0.0f, titleOffset), this, noZOrder, 1.0f);
}

void LabelCounter::setFonts(const std::string& titleFont, const std::string& valueFont) {
    if (titleLabel != nullptr) {
        removeChildNode(titleLabel, true);
        titleLabel = nullptr;
    }
    if (valueLabel != nullptr) {
        removeChildNode(valueLabel, true);
        valueLabel = nullptr;
    }
    makeLabels(titleFont, valueFont);
}

void LabelCounter::setTitle(const std::string& text) {
    if (titleLabel != nullptr) {
        titleLabel->setLabelText(text);
    }
}

// Starting from currentValue keeps a retarget in mid-count smooth: a count from 0 to 100
// interrupted at 70.7 goes on from 70.7. Repeating the same target also restarts the count, over
// another full duration.
void LabelCounter::setTargetValue(float value) {
    fromValue = currentValue;
    toValue = value;
    startTime = clock;
}

void LabelCounter::tick(float dt) {
    clock += dt;
    // A duration of 0 or less would break the division below, so it counts as one second. Capping
    // elapsed at length holds the sine at 1 once the time is up, and the value rests on toValue.
    // Halfway from 0 to 100 the sine is 0.707, so 70.7 is shown.
    const float length = duration > 0.0f ? duration : 1.0f;
    const float elapsed = std::min(clock - startTime, length);
    const float eased = std::sin(elapsed / length * std::numbers::pi_v<float> / 2.0f);
    currentValue = fromValue + eased * (toValue - fromValue);
    updateColor();
    updateText();
    updateLayout();
}

void LabelCounter::updateColor() {
    if (colorRange <= -1.0f || valueLabel == nullptr) {
        return;
    }
    // Against a range of 0 every positive value is at or above it; the rest,
    // like negative ratios, reads as the bottom of the scale.
    float ratio = colorRange != 0.0f ? currentValue / colorRange : (currentValue > 0.0f ? 1.0f : 0.0f);
    ratio = std::clamp(ratio, 0.0f, 1.0f);
    if (colorReversed) {
        ratio = 1.0f - ratio;
    }
    // The ratio becomes a hue from 0 to 120 degrees. A value of 25 against a range of 100 gives
    // hue 30, or 90 when reversed.
    valueLabel->setColor(colorFromHsl(static_cast<int>(ratio * 120.0f), 100, 50));
}

void LabelCounter::updateText() {
    if (valueLabel == nullptr) {
        return;
    }
    // The cast cuts towards zero, so 99.9 shows as 99 and a count from 0 to 100 shows 100 only as
    // it finishes.
    const int whole = static_cast<int>(currentValue);
    if (showPercent) {
        engine::setLabelStringFormatted(valueLabel, 128, "%d%%", whole);
    } else if (displayFormat == formatWholeNumber) {
        engine::setLabelStringFormatted(valueLabel, 128, "%d%s", whole, suffix.c_str());
    } else if (displayFormat == formatSeconds) {
        engine::setLabelStringFormatted(valueLabel, 128, "%0.1fs", static_cast<double>(currentValue));
    }
}

void LabelCounter::updateLayout() {
    if (valueLabel == nullptr || titleLabel == nullptr) {
        return;
    }
    const engine::Size value = valueLabel->getContentSize();
    // With a title and no centring, the node's size is left as it was. The centred branch comes
    // second, so its size wins when both apply.
    if (titleLabel->getLabelText().empty()) {
        setContentSize(engine::Size(value.width * valueLabel->getScaleX(), value.height * valueLabel->getScaleY()));
    }
    if (centered) {
        const float titleWidth = titleLabel->getContentSize().width * titleLabel->getScaleX();
        valueLabel->setAnchorPoint(engine::Point(0.5f, 0.0f));
        // Under a title 80 units wide the value's middle goes to x = 40.
        valueLabel->setPosition(engine::Point(titleWidth / 2.0f, valueLabel->getPositionY()));
        setContentSize(engine::Size(titleWidth, value.height));
    }
}

}  // namespace game
