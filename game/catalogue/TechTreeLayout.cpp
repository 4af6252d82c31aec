// TechTreePanel: building the window, its buttons, the preview frame and the
// circuit lines.

#include "engine/platform/DesignSize.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DrawNode.h"
#include "game/catalogue/PartGenerationPanel.h"
#include "game/catalogue/ResearchTags.h"
#include "game/catalogue/TechTreePanel.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PanelParts.h"

namespace game {

using engine::LabelBMFont;
using engine::Point;

namespace {

constexpr float W = TechTreePanel::panelWidth;
constexpr float H = TechTreePanel::panelHeight;
constexpr float notchLength = 200.0f;
constexpr float frameCorner = 10.0f;
constexpr int buttonSide = 70;
constexpr int counterZ = 5;
constexpr int counterBoxZ = 3;
constexpr float counterBoxHeight = 25.0f;
constexpr float circuitWidth = 2.0f;
constexpr float circuitDot = 6.0f;
// Centre of the preview frame in panel coordinates, (400, 170). The two labels and the part icon
// follow it, but the circuit lines in buildCircuitPaths end at fixed points, so moving the frame
// means editing those points too.
const Point frameCentre(W * 0.5f, 170.0f);

const char* const captionFont = "futurism_16p.fnt";
const char* const valueFont = "futurism_19p.fnt";
const char* const titleFont = "futurism_24p.fnt";
const engine::RgbaColorF circuitColour{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

// Builds the children in dependency order: the menu must exist before the research buttons are
// added to it, and both the draw node and the paths before drawCircuits runs. A false return
// leaves a half-built panel, which create releases, so the destructor has to cope with members
// that are still null.
bool TechTreePanel::init() {
    if (!Node::init()) {
        return false;
    }
    const auto w = static_cast<float>(engine::designWidth);
    const auto h = static_cast<float>(engine::designHeight);
    // With the centre anchor, the hidden position puts the panel's lower edge at h + 570 + 20 -
    // 285, which is 305 units above the top of the design area before any HUD scaling.
    slide_.setPositions(Point(w * 0.5f, h * 0.5f), Point(w * 0.5f, h + H + 20.0f));
    // The designer may place it elsewhere off screen; it slides from there.
    setAnchorPoint(Point(0.5f, 0.5f));
    setPosition(slide_.hiddenPosition());
    if (!buildFrame()) {
        return false;
    }
    LabelBMFont* title =
        createLabel(titleFont, "research parts", Point(0.5f, 1.0f), Point(W * 0.5f, H - 20.0f), this, noZOrder, 1.0f);
    title->setColor(InterfaceColors::amber);
    menu_ = GuiMenu::create(this);
    if (menu_ == nullptr) {
        return false;
    }
    addChild(menu_);
    if (!buildResearchButtons()) {
        return false;
    }
    buildCategoryLabels();
    buildPreviewFrame();
    drawNode_ = engine::DrawNode::create();
    if (drawNode_ == nullptr) {
        return false;
    }
    drawNode_->installAntialiasProgram();
    drawNode_->setAnchorPoint(Point(0.0f, 0.0f));
    drawNode_->setPosition(Point(0.0f, 0.0f));
    addChild(drawNode_);
    glowDot_ = createCircuitMarker(this);
    buildCircuitPaths();
    drawCircuits();

    GuiButton* close = createCloseButton(closeTag);
    if (close == nullptr) {
        return false;
    }
    close->setAnchorPoint(Point(1.0f, 1.0f));
    // The top right anchor leaves a 20 unit margin whatever the button's size: its corner lands at
    // (780, 550).
    close->setPosition(Point(W - 20.0f, H - 20.0f));
    menu_->addWidget(close);

    generator_ = PartGenerationPanel::create(host_);
    if (generator_ == nullptr) {
        return false;
    }
    // Holds the generator until the destructor releases it. Until the host or onEnter gives it a
    // parent, this is the reference that keeps it alive beyond its creation.
    generator_->retain();
    generator_->setResearchPanel(this);
    // A host with addPanel takes charge of placing the generator. Without one it stays parentless
    // until placeGenerator runs.
    if (host_.addPanel) {
        host_.addPanel(generator_);
    }
    applyHudScale(this);
    return true;
}

bool TechTreePanel::buildFrame() {
    window_ = createPanelFrame(notchedPanelOutline(W, H, notchLength), cornerDecorLines(W, H), frameCorner);
    if (window_ == nullptr) {
        return false;
    }
    addChild(window_);
    // The panel's centre anchor is worked out from this size, so it must match the outline drawn
    // above.
    setContentSize(engine::Size(W, H));
    return true;
}

// Each button is recorded twice, in researchButtons_ and, through its counter, in countLabels_
// under the same tag. refreshCounts walks the first and looks up the second without a null check,
// so the two must be filled together. A button that can't be made fails the whole panel.
bool TechTreePanel::buildResearchButtons() {
    for (const ResearchTagInfo& info : researchTags()) {
        if (!info.hasButton) {
            continue;
        }
        GuiButton* button = createIconButton(info.tag, buttonSide, buttonSide, info.icon);
        if (button == nullptr) {
            return false;
        }
        const auto side = static_cast<float>(buttonSide);
        // The text is a placeholder that refreshCounts replaces, but its height is measured below
        // to place the box. The negative y hangs the counter under the button's lower edge.
        LabelBMFont* counter =
            createLabel(valueFont, "2/5", Point(0.5f, 1.0f), Point(side / 2.0f, -9.0f), button, counterZ, 1.0f);
        const float labelHeight = counter->getContentSize().height;
        // The box sits at the counter's vertical middle: a label 20 high gives y = -9 - 10 = -19.
        // Its lower z order keeps it behind the digits, and if it can't be made the counter simply
        // goes without.
        if (GuiWindow* box = createValueBox(side, counterBoxHeight)) {
            box->setPosition(Point(side / 2.0f, -9.0f - labelHeight * 0.5f));
            button->addChildWithZ(box, counterBoxZ);
        }
        countLabels_[info.tag] = counter;
        button->setAnchorPoint(Point(0.5f, 0.5f));
        button->setPosition(info.position);
        menu_->addWidget(button);
        if (engine::Node* icon = button->getImage()) {
            // Multiplies the scale the icon already has, so the tag's factor adjusts the button's
            // own sizing and does not replace it.
            icon->setScale(icon->getScale() * info.iconScale);
        }
        button->tooltip = info.tooltip;
        researchButtons_.push_back(button);
    }
    return true;
}

void TechTreePanel::buildCategoryLabels() {
    const struct {
        const char* text;
        Point at;
    } captions[] = {{"artillery", {150, 507}}, {"lasers", {150, 342}},  {"missiles", {150, 177}},
                    {"reactors", {440, 507}},  {"engines", {700, 507}}, {"shields", {700, 342}},
                    {"armor", {700, 177}}};
    for (const auto& caption : captions) {
        createLabel(captionFont, caption.text, Point(0.5f, 0.0f), caption.at, this, noZOrder, 1.0f)
            ->setColor(InterfaceColors::cyan);
    }
}

// The frame the new part's icon appears in, its backdrop, and the two labels
// over it.
void TechTreePanel::buildPreviewFrame() {
    frame_ = createSprite("tech_tree_part_frame.png", Point(0.5f, 0.5f), frameCentre, this, noZOrder, 1.0f);
    frame_->setColor(InterfaceColors::cyan);
    const engine::Size frameSize = frame_->getContentSize();
    // The backdrop is a child of the frame, so its position is in the frame's own space, where
    // half the size is the centre. The z order of -1 draws it behind the frame.
    createSprite("research_frame_bg.png", Point(0.5f, 0.5f), Point(frameSize.width / 2.0f, frameSize.height / 2.0f),
                 frame_, -1, 1.0f);
    // Sits below the centre by 30% of the frame's height plus 4: for a frame 200 high, y = 170 -
    // 60 - 4 = 106. It stays transparent until completeResearch starts its animation.
    newPartLabel_ =
        createLabel(valueFont, "new part", Point(0.5f, 0.5f),
                    Point(frameCentre.x, frameCentre.y - frameSize.height * 0.3f - 4.0f), this, noZOrder, 1.0f);
    smoothLabelFont(newPartLabel_);
    newPartLabel_->setOpacity(0);
    newPartLabel_->setColor(engine::RgbColor{0, 255, 0});
    selectLabel_ = createLabel(valueFont, "select research", Point(0.5f, 0.5f), frameCentre, this, noZOrder, 1.0f);
    selectLabel_->setOpacity(255);
}

// Each category's line from its buttons into the frame, by category key.
void TechTreePanel::buildCircuitPaths() {
    circuitPaths_[0] = {{200, 295}, {230, 265}, {230, 185}, {270, 145}};
    circuitPaths_[2] = {{440, 380}, {425, 365}, {425, 300}};
    circuitPaths_[1] = {{605, 470}, {565, 430}, {565, 250}, {525, 210}};
    circuitPaths_[3] = {{605, 305}, {565, 265}, {565, 250}, {525, 210}};
    circuitPaths_[4] = {{605, 140}, {585, 160}, {525, 160}};
    // Stores copies, so a later change to circuitPaths_ would not reach the drawn lines. It also
    // appends, so running this function twice would draw each line twice.
    for (int key : {0, 2, 1, 3, 4}) {
        allPaths_.push_back(circuitPaths_[key]);
    }
}

void TechTreePanel::drawCircuits() {
    // update calls this every frame, so without clearing first the shapes would pile up.
    drawNode_->clearShapes();
    for (const std::vector<Point>& path : allPaths_) {
        for (std::size_t i = 1; i < path.size(); ++i) {
            drawNode_->appendSegment(path[i - 1], path[i], circuitWidth, circuitColour);
        }
        drawNode_->appendDot(path.front(), circuitDot, circuitColour);
        drawNode_->appendDot(path.back(), circuitDot, circuitColour);
    }
}

}  // namespace game
