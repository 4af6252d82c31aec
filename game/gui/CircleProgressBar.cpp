/*
 * Builds a gauge from a backdrop sprite and a draw node, and redraws the draw node's segments when
 * the value changes. Setting the diameter resizes the backdrop and moves the ring but leaves the
 * drawn segments alone, so diameter and style have to be set before the value meant to show them.
 */
#include "game/gui/CircleProgressBar.h"

#include <cmath>

#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DrawNode.h"
#include "game/gui/ColorHelpers.h"
#include "game/gui/InterfaceColors.h"

namespace game {

namespace {

// (radius, 0) turned counter-clockwise by the angle.
engine::Point onCircle(float radius, float degrees) {
    const float radians = degrees * 0.01745329f;
    return {std::cos(radians) * radius, std::sin(radians) * radius};
}

}  // namespace

CircleProgressBar* CircleProgressBar::create() {
    auto* gauge = new CircleProgressBar();
    if (!gauge->init()) {
        gauge->release();
        return nullptr;
    }
    return engine::autoreleased(gauge);
}

bool CircleProgressBar::init() {
    if (!Node::init()) {
        return false;
    }
    setContentSize(engine::Size(128.0f, 128.0f));
    engine::Sprite* background = engine::Sprite::createFromFile("circle_progress_bg.png");
    engine::DrawNode* ring = engine::DrawNode::create();
    if (background == nullptr || ring == nullptr) {
        return false;
    }
    background->setOpacity(255);
    background->setColor(InterfaceColors::cyan);
    background->setAnchorPoint(engine::Point(0.0f, 0.0f));
    background->setPosition(engine::Point(0.0f, 0.0f));
    addChild(background);
    background_ = background;
    ring->installAntialiasProgram();
    ring->setAnchorPoint(engine::Point(0.0f, 0.0f));
    ring->setPosition(engine::Point(0.0f, 0.0f));
    addChild(ring);
    ring_ = ring;
    style = StyleArc;
    // The style is set first because this call already draws with it. 0.9 differs from the initial
    // progress of 0, so it gets past the check for an unchanged value.
    setProgress(0.9f);
    return true;
}

void CircleProgressBar::setDiameter(float diameter) {
    diameter_ = diameter;
    const float backgroundWidth = background_->getContentSize().width;
    // The guard avoids a division by zero for a backdrop without width, which then keeps its
    // scale.
    if (backgroundWidth > 0.0f) {
        background_->setScale(diameter / backgroundWidth);
    }
    ring_->setAnchorPoint(engine::Point(0.5f, 0.5f));
    ring_->setPosition(engine::Point(diameter / 2.0f, diameter / 2.0f));
    setContentSize(engine::Size(diameter, diameter));
}

void CircleProgressBar::setProgress(float value) {
    // The title is placed ahead of the early return below, so that one added later finds its place
    // even when the same value is set again.
    if (isVisible() && label_ != nullptr) {
        label_->setPosition(engine::Point(diameter_ / 2.0f, diameter_));
    }
    if (value == progress_) {
        return;
    }
    // The value is stored before the visibility check. One set while hidden is therefore
    // remembered, and setting it again once the gauge is shown draws nothing.
    progress_ = value;
    if (!isVisible()) {
        return;
    }
    ring_->clearShapes();
    barColor_ = colorFromHsl(static_cast<int>(value * 120.0f), 100, 50);
    const engine::RgbaColorF color = floatColor(barColor_);
    const float r = diameter_ / 2.0f;
    const float total = value * 360.0f;
    if (style == StyleArc) {
        // 6-degree chords, and a last one that ends exactly at the value.
        int a = 0;
        // For a total of 20 degrees this draws 0-6, 6-12 and 12-18 and leaves a at 24, so the
        // closing segment runs from 18 to 20. With a total of 0 the loop never runs, a stays 0 and
        // nothing is drawn.
        for (; static_cast<float>(a) < total; a += 6) {
            if (a > 0) {
                ring_->appendSegment(onCircle(r, static_cast<float>(a - 6)), onCircle(r, static_cast<float>(a)), 3.0f,
                                     color);
            }
        }
        if (a > 0) {
            ring_->appendSegment(onCircle(r, static_cast<float>(a - 6)), onCircle(r, total), 3.0f, color);
        }
    } else if (style == StyleTicks) {
        const int whole = static_cast<int>(total / 15.0f);
        // A tick starts on the circle and points outwards along the radius. A diameter of 0 gives
        // no direction, so the unit vector falls back to a default point instead of dividing by
        // zero.
        auto tick = [&](float degrees, float length) {
            const engine::Point p = onCircle(r, degrees);
            const float norm = std::sqrt(p.x * p.x + p.y * p.y);
            const engine::Point u = norm > 0.0f ? engine::Point(p.x / norm, p.y / norm) : engine::Point();
            ring_->appendSegment(p, p + u * length, 1.5f, color);
        };
        for (int i = 0; i < whole; ++i) {
            tick(15.0f * static_cast<float>(i), 5.0f);
        }
        // The last tick shows the remainder by its length: a total of 100 degrees gives six full
        // ticks at 0 to 75 and one at 90 with length 10 / 15 * 5, about 3.3.
        const float rest = std::fabs(total - 15.0f * static_cast<float>(whole));
        tick(15.0f * static_cast<float>(whole), rest / 15.0f * 5.0f);
    }
}

// The label gets no position here; the next setProgress on a visible gauge puts it on the top
// edge.
void CircleProgressBar::setLabelText(const std::string& text) {
    engine::LabelBMFont* label = engine::LabelBMFont::createFromText(text.c_str(), "futurism_16p.fnt");
    if (label == nullptr) {
        return;
    }
    label->setAnchorPoint(engine::Point(0.5f, 0.0f));
    label->setScale(1.0f);
    addChild(label);
    label_ = label;
}

}  // namespace game
