/*
 * Builds the bar's child nodes once in setup, then redraws fill and text at each update from
 * displayedValue. setValue and showValueAtOnce only change numbers; update moves displayedValue
 * along the ease and then derives colour, fill length and label text from it. easeStart carries
 * the ease between them: above 0 it is the bar-clock time the ease began, otherwise no ease runs.
 * setup must come before update, because the fill geometry expects width and height to hold the
 * enlarged, drawn size.
 */
#include "game/gui/ProgressBar.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/LabelBMFont.h"
#include "game/gui/NodeHelpers.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DrawNode.h"
#include "game/gui/ColorHelpers.h"
#include "game/gui/GuiDrawing.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/PolygonHelpers.h"

namespace game {

ProgressBar* ProgressBar::create(int32_t horizontalFlag) {
    auto* bar = new ProgressBar();
    if (!bar->init() || !bar->setup(horizontalFlag)) {
        bar->release();
        return nullptr;
    }
    return engine::autoreleased(bar);
}

namespace {

// The value reads inside the bar's rim: the label is scaled down (never up)
// to the inner height less a point above and below, and to the inner width.
void fitInsideRim(engine::LabelBMFont* label, float width, float height) {
    const engine::Size text = label->getContentSize();
    // A default bar, drawn 208 by 30, leaves 192 by 20 here. A text 24 high then gets 20 / 24 =
    // 0.83, and the width test can only lower that.
    const float innerWidth = width - 16.0f;
    const float innerHeight = height - 10.0f;
    float scale = 1.0f;
    if (text.height > 0.0f) {
        scale = std::min(scale, innerHeight / text.height);
    }
    if (text.width > 0.0f) {
        scale = std::min(scale, innerWidth / text.width);
    }
    // A bar smaller than the margins would give a negative scale and so a mirrored text; 0 hides
    // it instead.
    label->setScale(std::max(scale, 0.0f));
}

}  // namespace

// Call it once per bar: a second call would start from the enlarged size, grow it by another 8 and
// add a second set of children.
bool ProgressBar::setup(int32_t horizontalFlag) {
    std::vector<engine::Point> points =
        makeRoundedRectPolygon(static_cast<int>(width), static_cast<int>(height), 10, engine::Point(0.0f, 0.0f));
    // Shifted by 4, the shape sits centred in a target 8 larger, which is why update starts the
    // fill at x = 4.
    for (engine::Point& p : points) {
        p = p + engine::Point(4.0f, 4.0f);
    }
    const int targetWidth = static_cast<int>(width + 8.0f);
    const int targetHeight = static_cast<int>(height + 8.0f);
    const engine::RgbColor& amber = InterfaceColors::amber;
    const engine::RgbaColorF solidAmber = floatColor(amber);
    // The colour channels are scaled by the same 0.5 as the alpha, so this is a premultiplied
    // colour.
    const engine::RgbaColorF halfAmber{solidAmber.r * 0.5f, solidAmber.g * 0.5f, solidAmber.b * 0.5f, 0.5f};
    engine::Sprite* background = renderPolygonSprite(points, targetWidth, targetHeight, halfAmber, 2.0f, solidAmber);
    engine::DrawNode* fill = engine::DrawNode::create();
    engine::LabelBMFont* value = engine::LabelBMFont::createWithWidth("100%", "futurism_16p.fnt", -1.0f, {});
    engine::LabelBMFont* caption = engine::LabelBMFont::createWithWidth("", "whiteGlowSmall.fnt", -1.0f, {});
    // Tested before any member is written or child added, so a failed setup leaves width and
    // height unchanged.
    if (background == nullptr || fill == nullptr || value == nullptr || caption == nullptr) {
        return false;
    }
    horizontal = horizontalFlag;
    width = static_cast<float>(targetWidth);
    height = static_cast<float>(targetHeight);
    setContentSize(engine::Size(width, height));

    background->setAnchorPoint(engine::Point(0.0f, 0.0f));
    background->setPosition(engine::Point(0.0f, 0.0f));
    background->setBlendFunc(engine::BlendFunc{});
    addChild(background);
    background_ = background;
    fill->installAntialiasProgram();
    fill->setPosition(engine::Point(0.0f, 0.0f));
    addChild(fill);
    fill_ = fill;

    value->setAnchorPoint(engine::Point(0.5f, 0.5f));
    value->setPosition(engine::Point(width / 2.0f, height / 2.0f));
    addChild(value);
    valueLabel_ = value;
    caption->setPosition(engine::Point(0.0f, 0.0f));
    addChild(caption);
    captionLabel = caption;

    if (horizontal == 0) {
        setRotation(-90.0f);
    }
    return true;
}

void ProgressBar::removeValueLabel() {
    // With the pointer cleared, update skips the text and a second call does nothing.
    if (valueLabel_ != nullptr) {
        removeChildNode(valueLabel_, true);
        valueLabel_ = nullptr;
    }
}

void ProgressBar::setValue(float v) {
    if (barClock <= 0.0f) {
        // Nothing has been shown yet: the first value appears as it is
        // instead of waiting for a later one.
        displayedValue = v;
        fromValue = v;
        targetValue = v;
        easeStart = -1.0f;
        return;
    }
    if (eased) {
        // Starting from what is shown now keeps the fill from jumping when a value arrives in the
        // middle of an ease.
        fromValue = displayedValue;
        targetValue = v;
    } else {
        displayedValue = v;
    }
    easeStart = barClock;
}

void ProgressBar::showValueAtOnce(float v) {
    displayedValue = v;
    fromValue = v;
    targetValue = v;
    easeStart = -1.0f;
}

void ProgressBar::update(float dt) {
    if (fill_ != nullptr) {
        fill_->clearShapes();
    }
    barClock += dt;
    if (eased) {
        // Capping elapsed keeps the sine on its rising quarter. Halfway through, e is sin(0.785) =
        // 0.71, so an ease from 0.2 to 0.6 shows 0.48.
        const float elapsed = std::min(barClock - easeStart, easeDuration);
        const float e = easeDuration > 0.0f ? std::sin(elapsed / easeDuration * 1.5707964f) : 1.0f;
        // Without the test on easeStart an idle bar would compute e = 1 and jump to targetValue,
        // even if no value was ever set.
        if (easeStart > 0.0f && e <= 1.0f) {
            displayedValue = fromValue + (targetValue - fromValue) * e;
            if (e >= 1.0f) {
                easeStart = -1.0f;
            }
        }
        displayedValue = std::clamp(displayedValue, 0.0f, 1.0f);
    }
    const float c = invertColor ? 1.0f - displayedValue : displayedValue;
    const int hue = hueRange > -1.0f ? static_cast<int>(c * hueRange) : static_cast<int>(c * 120.0f);
    const engine::RgbColor color = colorFromHsl(hue, 100, 50);
    fillColor = floatColor(color, 0.7f);
    // Drawn height 30 gives r = 9 and drawn width 208 a full length of 182: the segment runs from
    // 13 to 195 and its radius carries it to 4 and 204.
    const float r = (height - 8.0f) / 2.0f - 2.0f;
    const float length = displayedValue * ((width - 8.0f) - 2.0f * r);
    // Near zero the radius shrinks with the length, so the left end stays at x = 4; at exactly
    // zero nothing is drawn.
    const float endRadius = std::min(length, r);
    if (fill_ != nullptr && endRadius > 0.0f) {
        fill_->appendSegment(engine::Point(4.0f + endRadius, height / 2.0f),
                             engine::Point(4.0f + endRadius + length, height / 2.0f), endRadius, fillColor);
    }
    if (valueLabel_ != nullptr) {
        engine::setLabelStringFormatted(valueLabel_, 128, "%.01f%%", static_cast<double>(displayedValue * 100.0f));
        // Must follow the new text, since the scale is worked out from the label's current content
        // size.
        fitInsideRim(valueLabel_, width, height);
        valueLabel_->setPosition(engine::Point(width / 2.0f, height / 2.0f));
        alignToPixels(valueLabel_);
    }
}

}  // namespace game
