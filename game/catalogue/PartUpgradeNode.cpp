/*
 * Builds a setting row and mirrors its slider as text. create() runs init, which lays out the
 * frame, title, menu, slider, cost and percentage; setStat then gives the row its statistic. From
 * there the slider's bar is the common source: update copies its displayed value and fill colour
 * to the percent label, and setting() returns that same value. The cost comes from outside,
 * through setCost.
 */
#include "game/catalogue/PartUpgradeNode.h"

#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "game/catalogue/PartStat.h"
#include "game/gui/ColorHelpers.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/GuiSlider.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PanelParts.h"
#include "game/gui/ProgressBar.h"

namespace game {

using engine::Point;

namespace {

constexpr float frameWidth = 370.0f;
// Tall enough for the title above the slider.
constexpr float frameHeight = 72.0f;
constexpr float sliderY = 24.0f;
constexpr float frameCorner = 15.0f;
const char* const rowFont = "futurism_19p.fnt";

}  // namespace

PartUpgradeNode* PartUpgradeNode::create() {
    auto* row = new PartUpgradeNode();
    if (!row->init()) {
        // A row whose init failed may be half built, with some members still null, so it is
        // released here and not handed out.
        row->release();
        return nullptr;
    }
    return engine::autoreleased(row);
}

bool PartUpgradeNode::init() {
    if (!Node::init()) {
        return false;
    }
    std::vector<Point> outline = makeRectPolygon(frameWidth, frameHeight);
    window_ = GuiWindow::create(outline.data(), static_cast<int>(outline.size()), frameCorner, InterfaceColors::cyan,
                                InterfaceColors::panelFill, "");
    if (window_ == nullptr) {
        return false;
    }
    // The frame's margin lies outside the row, so the row is the frame's size.
    window_->setAnchorPoint(Point(0.0f, 0.0f));
    window_->setPosition(Point(-windowFrameMargin, -windowFrameMargin));
    addChild(window_);
    width_ = frameWidth;
    height_ = frameHeight;
    setContentSize(engine::Size(width_, height_));

    // Made before the slider, which takes this label as its hover caption further down.
    titleLabel_ = createLabel(rowFont, "part spec category", Point(0.0f, 1.0f), Point(15.0f, height_ - 6.0f), this,
                              noZOrder, 1.0f);
    menu_ = GuiMenu::create(this);
    if (menu_ == nullptr) {
        return false;
    }
    addChild(menu_);
    slider_ = GuiSlider::create("", sliderTag, 1, 0.0f);
    if (slider_ == nullptr) {
        return false;
    }
    // Anchored at the left end and half height, so the position's x is the slider's left edge and
    // its y the centre line shared by the icon and labels to its right.
    slider_->setAnchorPoint(Point(0.0f, 0.5f));
    slider_->setPosition(Point(15.0f, sliderY));
    menu_->addWidget(slider_);
    // The bar and the slider can each have a value label of their own. Both are hidden, since
    // percentLabel_ shows the number, and both may be null.
    if (engine::LabelBMFont* barLabel = slider_->getBar()->getValueLabel()) {
        barLabel->setVisible(false);
    }
    if (engine::LabelBMFont* sliderLabel = slider_->getValueLabel()) {
        sliderLabel->setVisible(false);
    }
    slider_->enableHoverValue();
    slider_->addHoverCaption(titleLabel_);  // near the track's left end

    // The items on the right are placed from the slider's right edge, so they follow a change of
    // its width: the percentage 18 past it, the icon 73 and the cost 103.
    const Point sliderAt = slider_->getPosition();
    const float sliderEnd = sliderAt.x + slider_->getContentSize().width;
    costIcon_ = createGlowSymbol("research_symbol.png", Point(0.0f, 0.5f), Point(sliderEnd + 73.0f, sliderAt.y), this,
                                 noZOrder, 0.38f);
    costLabel_ = createLabel(rowFont, "7.3", Point(0.0f, 0.5f), Point(sliderEnd + 73.0f + 30.0f, sliderAt.y), this,
                             noZOrder, 1.0f);
    smoothLabelFont(costLabel_);
    percentLabel_ =
        createLabel(rowFont, "-", Point(0.0f, 0.5f), Point(sliderEnd + 18.0f, sliderAt.y), this, noZOrder, 1.0f);
    return true;
}

void PartUpgradeNode::setStat(int32_t code) {
    stat_ = code;
    // A code without texts leaves the former title standing, and widgetEvent then logs the row as
    // "?".
    if (const PartStatText* text = partStatText(code)) {
        titleLabel_->setLabelText(text->upgradeTitle);
    }
}

void PartUpgradeNode::update(float) {
    const ProgressBar* bar = slider_->getBar();
    // The cast cuts the fraction off, while the log in widgetEvent rounds and reads the slider's
    // own value: 0.557 appears as 55% here but would be logged as 56%.
    engine::setLabelStringFormatted(percentLabel_, 32, "%d%%", static_cast<int>(bar->displayedValue * 100.0f));
    percentLabel_->setColor(byteColor(bar->fillColor));
}

void PartUpgradeNode::widgetEvent(int, int eventCode, engine::Node*) {
    // The panel reads the setting every frame; the log tells where the
    // player left it.
    if (eventCode == GuiEventReleased) {
        const PartStatText* text = partStatText(stat_);
        engine::logMessage("RESEARCH SETTING %s: %d%%", text != nullptr ? text->upgradeTitle : "?",
                           static_cast<int>(std::lround(slider_->getValue() * 100.0f)));
    }
}

float PartUpgradeNode::setting() const {
    // The same field update reads, so the caller gets the exact number behind the whole percentage
    // on screen.
    return slider_->getBar()->displayedValue;
}

void PartUpgradeNode::setCost(float cost) {
    engine::setLabelStringFormatted(costLabel_, 32, "%.1f", static_cast<double>(cost));
}

}  // namespace game
