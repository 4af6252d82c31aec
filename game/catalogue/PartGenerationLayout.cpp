// PartGenerationPanel: building the window and its rows.

#include <vector>

#include "engine/platform/DesignSize.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DrawNode.h"
#include "game/catalogue/PartGenerationPanel.h"
#include "game/catalogue/PartSpecValueNode.h"
#include "game/catalogue/PartUpgradeNode.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/GuiSlider.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PanelParts.h"
#include "game/gui/ProgressBar.h"
#include "game/shell/AudioManager.h"

namespace game {

using engine::LabelBMFont;
using engine::Point;

namespace {

constexpr float W = PartGenerationPanel::panelWidth;
constexpr float H = PartGenerationPanel::panelHeight;
// The height the lower widgets are laid out from.
constexpr float base = 95.0f;
constexpr float notchLength = 200.0f;
constexpr float frameCorner = 10.0f;
constexpr int generateSide = 60;
constexpr float boxWidth = 100.0f;
constexpr float boxHeight = 30.0f;
constexpr float resultBoxWidth = 105.0f;
// The box behind the result cells holds two pairs under its caption.
constexpr float specsWidth = 250.0f;
constexpr float specsHeight = 150.0f;
constexpr float specsTop = base + 335.0f;
// These orders compare children of the panel with one another: the specs box at 1 lies behind its
// cells at 4, and the cost, price and result boxes at 5 come in front of both. The label order of
// 10 counts only among the children of one box.
constexpr int boxZ = 5;
constexpr int boxLabelZ = 10;
constexpr int specsBoxZ = 1;
constexpr int specCellZ = 4;
// Rows rest far off the panel until a research shows them.
const Point parked(-2000.0f, -2000.0f);

const char* const captionFont = "futurism_16p.fnt";
const char* const valueFont = "futurism_19p.fnt";
const char* const bigFont = "futurism_24p.fnt";
const engine::RgbColor green{0, 255, 0};
const engine::RgbColor yellow{255, 255, 0};
const engine::RgbaColorF white{1.0f, 1.0f, 1.0f, 1.0f};

// Makes a label through createLabel and tints it. The parent and order are passed straight on, so
// a caller whose text never changes can drop the returned pointer.
LabelBMFont* colouredLabel(const char* font, const char* text, const Point& anchor, const Point& at,
                           engine::Node* parent, int z, const engine::RgbColor& colour) {
    LabelBMFont* label = createLabel(font, text, anchor, at, parent, z, 1.0f);
    label->setColor(colour);
    return label;
}

}  // namespace

// Builds the panel in the order its parts depend on each other: the buttons and the slider are
// added to menu_, buildBoxes hangs the result box under the generate button, and buildConnectors
// reads where the cost box, the button and the slider stand. A failing step returns false at once,
// and create then releases the half-built panel.
bool PartGenerationPanel::init() {
    if (!Node::init()) {
        return false;
    }
    const auto w = static_cast<float>(engine::designWidth);
    const auto h = static_cast<float>(engine::designHeight);
    // The first point is the middle of the screen. The second has the same x but lies a full panel
    // height above the top edge, so the panel, anchored at its middle, hides with its lower edge
    // 375 units above the screen before HUD scaling.
    slide_.setPositions(Point(w * 0.5f, h * 0.5f), Point(w * 0.5f, h + H));
    setAnchorPoint(Point(0.5f, 0.5f));
    setPosition(slide_.hiddenPosition());
    if (!buildFrame()) {
        return false;
    }
    enableOffscreenHiding();
    menu_ = GuiMenu::create(this);
    if (menu_ == nullptr) {
        return false;
    }
    addChild(menu_);
    if (!buildButtons() || !buildBoxes()) {
        return false;
    }
    if (!createUpgradeNodes() || !createSpecValueNodes()) {
        return false;
    }
    headingLabel_ = colouredLabel(bigFont, "part generator", Point(0.5f, 1.0f), Point(W / 2.0f, H - 10.0f), this,
                                  noZOrder, InterfaceColors::amber);
    titleLabel_ = colouredLabel(valueFont, "-", Point(0.5f, 1.0f), Point(W / 2.0f, H - 44.0f), this, noZOrder, green);
    if (!buildProbabilitySlider()) {
        return false;
    }
    // This step cannot fail the panel. The lines and markers are decoration, and updateRoll skips
    // a marker that is null.
    buildConnectors();
    // Scaling comes last; the layout above is written in plain panel units, 500 wide and 750 high.
    applyHudScale(this);
    return true;
}

bool PartGenerationPanel::buildFrame() {
    window_ = createPanelFrame(notchedPanelOutline(W, H, notchLength), cornerDecorLines(W, H), frameCorner);
    if (window_ == nullptr) {
        return false;
    }
    addChild(window_);
    // The panel's anchor of 0.5 is a fraction of this size. Without it the slide positions would
    // not refer to the panel's middle.
    setContentSize(engine::Size(W, H));
    return true;
}

// Both buttons go into menu_ and are told apart by their tags in widgetEvent. The generate
// button's position, (250, 165), must be set here because buildBoxes and buildConnectors measure
// from it.
bool PartGenerationPanel::buildButtons() {
    closeButton_ = createCloseButton(closeTag);
    generateButton_ = createIconButton(generateTag, generateSide, generateSide, "research_symbol.png");
    if (closeButton_ == nullptr || generateButton_ == nullptr) {
        return false;
    }
    closeButton_->setAnchorPoint(Point(1.0f, 1.0f));
    closeButton_->setPosition(Point(W - 20.0f, H - 20.0f));
    menu_->addWidget(closeButton_);
    generateButton_->setAnchorPoint(Point(0.5f, 0.5f));
    generateButton_->setPosition(Point(W / 2.0f, base + 70.0f));
    generateButton_->tooltip = "research new part";
    generateButton_->pressSound = static_cast<int32_t>(SoundId::ResearchSelected);
    generateButton_->releaseSound = static_cast<int32_t>(SoundId::ResearchSelected);
    menu_->addWidget(generateButton_);
    return true;
}

// The research cost, price and result boxes and the box behind the result
// cells.
bool PartGenerationPanel::buildBoxes() {
    researchCostBox_ = createValueBox(boxWidth, boxHeight);
    priceBox_ = createValueBox(boxWidth, boxHeight);
    resultBox_ = createValueBox(resultBoxWidth, boxHeight);
    std::vector<Point> specsOutline = makeRectPolygon(specsWidth, specsHeight);
    specsBox_ = GuiWindow::create(specsOutline.data(), static_cast<int>(specsOutline.size()), 15.0f,
                                  InterfaceColors::cyan, InterfaceColors::panelFill, "");
    if (researchCostBox_ == nullptr || priceBox_ == nullptr || resultBox_ == nullptr || specsBox_ == nullptr) {
        return false;
    }
    // Contents of a box are placed from its frame margin m. A caption at m + boxHeight + 4
    // therefore stands 4 units above the box's 30 unit high inner area, and midY is the middle of
    // that area.
    const float m = windowFrameMargin;
    const float midY = m + boxHeight / 2.0f;

    researchCostBox_->setPosition(Point(W / 2.0f + 130.0f, base + 190.0f));
    addChildWithZ(researchCostBox_, boxZ);
    createGlowSymbol("research_symbol.png", Point(0.5f, 0.5f), Point(m + 16.0f, midY), researchCostBox_, noZOrder,
                     0.32f);
    // The dash stands until applyResearch writes the first cost. The label is centred at 60 of the
    // box's 100 units, which leaves the left end to the symbol.
    researchCostLabel_ =
        createLabel(bigFont, "-", Point(0.5f, 0.5f), Point(m + 60.0f, midY), researchCostBox_, boxLabelZ, 1.0f);
    colouredLabel(captionFont, "research cost", Point(0.5f, 0.0f), Point(m + boxWidth / 2.0f, m + boxHeight + 4.0f),
                  researchCostBox_, noZOrder, InterfaceColors::cyan);

    priceBox_->setPosition(Point(W / 2.0f + 130.0f, base + 250.0f));
    addChildWithZ(priceBox_, boxZ);
    createGlowSymbol("resource_symbol_real_64.png", Point(0.5f, 0.5f), Point(m + 16.0f, midY), priceBox_, noZOrder,
                     0.32f);
    priceLabel_ = createLabel(bigFont, "-", Point(0.5f, 0.5f), Point(m + 60.0f, midY), priceBox_, boxLabelZ, 1.0f);
    colouredLabel(captionFont, "build cost", Point(0.5f, 0.0f), Point(m + boxWidth / 2.0f, m + boxHeight + 4.0f),
                  priceBox_, noZOrder, InterfaceColors::cyan);

    resultBox_->setAnchorPoint(Point(0.5f, 1.0f));
    const Point button = generateButton_->getPosition();
    // The box is anchored at its top centre. From the button's centre at 165 it goes down 30 to
    // the button's edge and 5 more as a gap, to 130; adding m lets the frame margin reach into
    // that gap, so that the inner area starts at 130.
    resultBox_->setPosition(Point(button.x, button.y - static_cast<float>(generateSide) / 2.0f - 5.0f + m));
    addChildWithZ(resultBox_, boxZ);
    resultLabel_ = createLabel(bigFont, "-", Point(0.5f, 0.5f), Point(m + resultBoxWidth / 2.0f, midY), resultBox_,
                               noZOrder, 1.0f);
    resultLabel_->setColor(yellow);
    // updateResult draws this label at up to six times its size while the result shrinks into
    // place, which is where a smoothed font shows.
    smoothLabelFont(resultLabel_);

    specsBox_->setAnchorPoint(Point(0.5f, 0.5f));
    // The centre is (190, 355), so the 150 unit high box reaches from 280 to 430. The cells' tops
    // at 395 and 345, set in openForResearch, fall inside it. openForResearch later sets x anew
    // and keeps this y.
    specsBox_->setPosition(Point(W / 2.0f - 60.0f, specsTop - specsHeight / 2.0f));
    addChildWithZ(specsBox_, specsBoxZ);
    colouredLabel(valueFont, "part specs", Point(0.5f, 1.0f), Point(m + specsWidth / 2.0f, m + specsHeight - 6.0f),
                  specsBox_, 5, green);
    return true;
}

bool PartGenerationPanel::buildProbabilitySlider() {
    probabilitySlider_ = GuiSlider::create("", probabilityTag, 1, 1.0f);
    if (probabilitySlider_ == nullptr) {
        return false;
    }
    probabilitySlider_->setAnchorPoint(Point(0.5f, 0.0f));
    probabilitySlider_->setPosition(Point(W / 2.0f, 30.0f));
    menu_->addWidget(probabilitySlider_);
    // The labels of the bar and the slider are hidden because probabilityLabel_, rewritten in
    // update, shows the percentage beside the slider instead.
    if (LabelBMFont* barLabel = probabilitySlider_->getBar()->getValueLabel()) {
        barLabel->setVisible(false);
    }
    if (LabelBMFont* valueLabel = probabilitySlider_->getValueLabel()) {
        valueLabel->setVisible(false);
    }
    probabilitySlider_->enableHoverValue();
    // The slider is anchored at its bottom centre, so half its width and half its height lead from
    // its position to the middle of its right end. The percentage starts 20 units beyond that.
    const engine::Size size = probabilitySlider_->getContentSize();
    probabilityLabel_ =
        createLabel(valueFont, "", Point(0.0f, 0.5f),
                    Point(W / 2.0f + size.width / 2.0f + 20.0f, 30.0f + size.height / 2.0f), this, noZOrder, 1.0f);
    // The value under the pointer shows where this caption stands.
    probabilitySlider_->addHoverCaption(colouredLabel(valueFont, "probability", Point(0.5f, 0.0f),
                                                      Point(W / 2.0f, 30.0f + size.height + 2.0f), this, noZOrder,
                                                      InterfaceColors::cyan));
    return true;
}

// The two connector lines the markers run along during a roll: from the
// research cost box and from the probability slider into the generate
// button.
void PartGenerationPanel::buildConnectors() {
    connectors_ = engine::DrawNode::create();
    if (connectors_ == nullptr) {
        return;
    }
    connectors_->installAntialiasProgram();
    connectors_->setPosition(Point(0.0f, 0.0f));
    addChild(connectors_);
    const Point box = researchCostBox_->getPosition();
    const Point button = generateButton_->getPosition();
    const float buttonHalf = static_cast<float>(generateSide) / 2.0f;
    // With the cost box at (380, 285) and the button at (250, 165) the line runs (380, 261), (380,
    // 195), (350, 165), (290, 165): down, a 45 degree corner of 30 units, then left to 10 units
    // short of the button's right edge.
    paths_[0] = {Point(box.x, box.y - 24.0f), Point(box.x, button.y + 30.0f), Point(box.x - 30.0f, button.y),
                 Point(button.x + 40.0f, button.y)};
    const Point slider = probabilitySlider_->getPosition();
    const engine::Size size = probabilitySlider_->getContentSize();
    const float x0 = slider.x - size.width / 2.0f - 7.0f;
    const float y0 = slider.y + size.height / 2.0f;
    // Starts 7 units left of the slider at its mid height, goes left, up and right again with two
    // 45 degree corners of 20 units, and ends at x 210, 10 units short of the button's left edge.
    // Moving the slider or the button moves the line with it.
    paths_[1] = {Point(x0, y0),
                 Point(x0 - 30.0f, y0),
                 Point(x0 - 50.0f, y0 + 20.0f),
                 Point(x0 - 50.0f, button.y - 20.0f),
                 Point(x0 - 30.0f, button.y),
                 Point(button.x - buttonHalf - 10.0f, button.y)};
    for (const std::vector<Point>& path : paths_) {
        connectors_->appendPolyline(path.data(), static_cast<uint32_t>(path.size()), 1.5f, white, false);
        connectors_->appendDot(path.front(), 4.0f, white);
        connectors_->appendDot(path.back(), 4.0f, white);
    }
    // The reference to the pointer lets the loop store into markers_. Both paths are filled by
    // now, so a marker that exists has a path for updateRoll to move it along.
    for (engine::Sprite*& marker : markers_) {
        marker = createCircuitMarker(this);
    }
}

// Makes one row per statistic, in order, so that the index in upgradeNodes_ is the statistic's
// number. upgradeNode, refreshSpecs and applyResearch index by that rule; skipping or reordering a
// row would attach values to the wrong statistic.
bool PartGenerationPanel::createUpgradeNodes() {
    for (int stat = 0; stat < partStatCount; ++stat) {
        PartUpgradeNode* row = PartUpgradeNode::create();
        if (row == nullptr) {
            return false;
        }
        row->setAnchorPoint(Point(0.5f, 1.0f));
        row->setPosition(parked);
        row->setStat(stat);
        addChild(row);
        row->setVisible(false);
        upgradeNodes_.push_back(row);
    }
    return true;
}

// Follows the same rule as the rows: index equals statistic. The cells get no position here, since
// openForResearch places each one before making it visible.
bool PartGenerationPanel::createSpecValueNodes() {
    for (int stat = 0; stat < partStatCount; ++stat) {
        PartSpecValueNode* cell = PartSpecValueNode::create();
        if (cell == nullptr) {
            return false;
        }
        cell->setAnchorPoint(Point(0.5f, 1.0f));
        cell->setStat(stat);
        addChildWithZ(cell, specCellZ);
        cell->setVisible(false);
        specNodes_.push_back(cell);
    }
    return true;
}

}  // namespace game
