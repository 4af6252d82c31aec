/*
 * Builds one title-and-number row and turns elapsed time into the number it shows. init lays out
 * both labels and the frame, setStat stores a target and stamps the start from the clock field,
 * and updateCount works out the text for the present clock value. Nothing here advances clock, so
 * the owner has to move it before calling updateCount. setStat uses both labels unchecked and
 * therefore needs a successful init first.
 */
#include "game/screens/StatsNode.h"

#include <algorithm>
#include <cstdio>

#include "engine/render/LabelBMFont.h"
#include "game/gui/Easing.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/NodeHelpers.h"

namespace game {

namespace {

constexpr float rowWidth = 100.0f;
constexpr float rowHeight = 50.0f;
constexpr int valueZ = 20;
constexpr int frameZ = 5;
// The value stays inside its frame, clear of the rounded ends.
constexpr float valueFitWidth = rowWidth - 14.0f;
constexpr engine::RgbColor green{0, 255, 0};

}  // namespace

StatsNode* StatsNode::create() {
    auto* node = new StatsNode();
    if (!node->init()) {
        node->release();
        return nullptr;
    }
    return engine::autoreleased(node);
}

bool StatsNode::init() {
    if (!engine::Node::init()) {
        return false;
    }
    setContentSize(engine::Size(rowWidth, rowHeight));
    titleLabel = createLabel("futurism_16p.fnt", "title", engine::Point(0.5f, 1.0f), engine::Point(50.0f, 45.0f), this,
                             noZOrder, 1.0f);
    const engine::Point valuePlace(50.0f, 14.0f);
    valueLabel = createLabel("futurism_19p.fnt", "11111", engine::Point(0.5f, 0.5f), valuePlace, this, valueZ, 1.0f);
    // The frame shares the value's centre and sits at z 5, beneath the label at z 20, so its fill
    // cannot cover the digits.
    GuiWindow* frame = GuiWindow::createWithSize(0, 0, 0, 0, InterfaceColors::cyan, InterfaceColors::panelFill, 0.0f,
                                                 8, rowWidth, 20.0f, "");
    if (frame != nullptr) {
        frame->setAnchorPoint(engine::Point(0.5f, 0.5f));
        frame->setPosition(valuePlace);
        addChildWithZ(frame, frameZ);
    }
    targetValue = -1.0f;
    delay = 3.0f;
    duration = 1.0f;
    showAsTime = false;
    clock = 0.0f;
    return true;
}

void StatsNode::setStat(const std::string& title, float value, float newDelay, float newDuration) {
    titleLabel->setLabelText(title);
    valueLabel->setLabelText("0");
    // Fitting depends on the text's width, so it follows the new text, and pixel alignment comes
    // after the fit.
    fitLabelToWidth(valueLabel, valueFitWidth);
    valueLabel->setColor(green);
    alignToPixels(valueLabel);
    targetValue = value;
    duration = newDuration;
    delay = newDelay;
    startTime = clock;
}

std::string StatsNode::countText(int64_t n) const {
    char text[64];
    if (showAsTime) {
        // Whole division drops the seconds: 7384 gives 2 hours, then (7384 - 7200) / 60 = 3
        // minutes, shown as "02h : 03min".
        const int64_t hours = n / 3600;
        const int64_t minutes = (n - hours * 3600) / 60;
        std::snprintf(text, sizeof text, "%02lldh : %02lldmin", static_cast<long long>(hours),
                      static_cast<long long>(minutes));
    } else {
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(n));
    }
    return text;
}

void StatsNode::updateCount() {
    const float elapsed = clock - startTime - delay;
    // Written as a negation so that a NaN target also stops here.
    if (elapsed <= 0.0f || !(targetValue > 0.0f)) {
        return;
    }
    // With startTime 2, delay 3 and duration 1, a clock of 5.5 gives t = 0.5, and a target of 200
    // shows 100. A duration of 0 or less counts over one second, which avoids dividing by zero.
    const float length = duration > 0.0f ? duration : 1.0f;
    const float t = std::clamp(std::min(elapsed, length) / length, 0.0f, 1.0f);
    const double counted = static_cast<double>(targetValue) * static_cast<double>(smootherstep(t));
    // Beyond what any statistic reaches; keeps the conversion defined.
    const auto n = static_cast<int64_t>(std::min(counted, 9.0e15));
    valueLabel->setLabelText(countText(n));
    fitLabelToWidth(valueLabel, valueFitWidth);
    alignToPixels(valueLabel);
}

}  // namespace game
