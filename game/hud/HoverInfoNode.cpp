/*
 * Keeps a box of text rows beside the cursor and fills it from one target object. init makes every
 * label, gauge and strip up front; setTarget stores the object with the current game time, and
 * each refresh then moves the box, rewrites the texts, lays strips behind them and checks the
 * timeout. Both hide and the timeout clear the target, after which refresh writes no text. The
 * strips are worked out anew from the labels in layoutLabels, so a label has to be in that list to
 * get one.
 */
#include "game/hud/HoverInfoNode.h"

#include <sstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/GameLayer.h"
#include "game/battle/GameObject.h"
#include "game/gui/CircleProgressBar.h"
#include "game/gui/NodeHelpers.h"
#include "game/units/PlayerShip.h"

namespace game {

using engine::Point;

namespace {

constexpr const char* font = "futurism_16p.fnt";
constexpr float partLabelX = -40.0f;
constexpr float stripReach = 20.0f;
constexpr float stripHeightScale = 1.1f;
const engine::RgbColor white{255, 255, 255};

// A line that is not shown also loses its text, so no old wording is left on the label when it is
// made visible again.
void setLine(engine::LabelBMFont* label, const HoverLine& line) {
    label->setVisible(line.shown);
    label->setLabelText(line.shown ? line.text : std::string());
    label->setColor(line.color);
}

}  // namespace

HoverInfoNode* HoverInfoNode::create() {
    auto* node = new HoverInfoNode();
    if (node->init()) {
        return engine::autoreleased(node);
    }
    delete node;
    return nullptr;
}

bool HoverInfoNode::init() {
    if (!Node::init()) {
        return false;
    }
    targetTime = 0.0f;
    target = nullptr;
    for (int i = 0; i < rowCount; ++i) {
        engine::LabelBMFont* row =
            createLabel(font, "", Point(0.0f, 1.0f), Point(0.0f, -rowSpacing * static_cast<float>(i)), this, 10, 1.0f);
        // The rows start fully transparent; setTarget raises them to 255.
        row->setOpacity(0);
        rows[static_cast<std::size_t>(i)] = row;
        // The order of this list is the order in which layStrips hands out strips: the eight rows
        // first, then the two part labels. That makes ten labels for ten strips.
        layoutLabels.push_back(row);
    }
    const Point hullPlace(15.0f, -45.0f);
    const Point unitsPlace(15.0f, -115.0f);
    // Walks over the addresses of the two members so that one body can fill both; comparing the
    // address with &hullRing picks the place, caption and value label.
    for (CircleProgressBar** ring : {&hullRing, &unitsRing}) {
        *ring = CircleProgressBar::create();
        // A gauge that cannot be made does not fail init. Its ring and value pointers stay null,
        // so code that uses them has to test for that, as hide does.
        if (*ring == nullptr) {
            engine::logMessage("HOVER GAUGE COULD NOT BE MADE");
            continue;
        }
        (*ring)->setDiameter(40.0f);
        (*ring)->setProgress(1.0f);
        (*ring)->setAnchorPoint(Point(0.0f, 1.0f));
        (*ring)->setPosition(ring == &hullRing ? hullPlace : unitsPlace);
        (*ring)->setLabelText(ring == &hullRing ? "hull" : "units");
        (*ring)->setVisible(false);
        addChild(*ring);
        const engine::Size size = (*ring)->getContentSize();
        engine::LabelBMFont* value = createLabel(font, "-", Point(0.0f, 0.5f),
                                                 Point(size.width + 20.0f, size.height / 2.0f), *ring, noZOrder, 1.0f);
        (ring == &hullRing ? hullValue : unitsValue) = value;
    }
    // Anchored at the right edge, the part labels end at x -40 and grow to the left, away from the
    // rows, which start at x 0 and grow to the right.
    partNameLabel = createLabel(font, "", Point(1.0f, 1.0f), Point(partLabelX, 0.0f), this, 10, 1.0f);
    partStateLabel = createLabel(font, "", Point(1.0f, 1.0f), Point(partLabelX, -rowSpacing), this, 10, 1.0f);
    partNameLabel->setVisible(false);
    partStateLabel->setVisible(false);
    layoutLabels.push_back(partNameLabel);
    layoutLabels.push_back(partStateLabel);
    for (engine::Sprite*& strip : rowBackgrounds) {
        // The strips have z 0 and the labels z 10, so the texts are drawn over them.
        strip = createSprite("hover_info_row_black_bg.png", Point(0.5f, 0.5f), Point(), this, 0, 1.0f);
        strip->setOpacity(stripOpacity);
        strip->setVisible(false);
    }
    return true;
}

// Restarts the timeout even when the object is the same as before. The rows are made visible but
// stay blank until the next refresh writes them.
void HoverInfoNode::setTarget(GameObject* object) {
    targetTime = gameTime;
    target = object;
    for (engine::LabelBMFont* row : rows) {
        row->setLabelText("");
        row->setVisible(true);
        row->setOpacity(255);
    }
}

// Leaves the strips alone; the next layStrips switches them off, since it finds no visible text to
// back.
void HoverInfoNode::hide() {
    for (engine::LabelBMFont* row : rows) {
        row->setLabelText("");
        row->setVisible(false);
    }
    for (engine::Node* node : {static_cast<engine::Node*>(hullRing), static_cast<engine::Node*>(unitsRing),
                               static_cast<engine::Node*>(partNameLabel), static_cast<engine::Node*>(partStateLabel)}) {
        if (node != nullptr) {
            node->setVisible(false);
        }
    }
    target = nullptr;
}

// Needs a target that is not null, which refresh checks before the call. A player ship fills the
// rows from its hover info, anything else from the lines of infoText.
void HoverInfoNode::writeTargetText() {
    if (const auto* ship = dynamic_cast<const PlayerShip*>(target)) {
        const ShipHoverInfo info = ship->hoverInfo();
        rows[0]->setLabelText(info.title);
        // Row 0 is the title, and the shown lines close up below it: with the hull line not shown,
        // the shield line takes row 1 instead of leaving a gap.
        std::size_t row = 1;
        for (const HoverLine* line : {&info.hull, &info.shield}) {
            if (line->shown) {
                rows[row]->setLabelText(line->text);
                rows[row]->setColor(line->color);
                ++row;
            }
        }
        for (; row < rows.size(); ++row) {
            rows[row]->setLabelText("");
        }
        setLine(partNameLabel, info.partName);
        setLine(partStateLabel, info.partState);
        return;
    }
    std::istringstream lines(target->infoText());
    std::string line;
    std::size_t row = 0;
    // Stops at whichever ends first, the rows or the text. Two lines fill rows 0 and 1 and the
    // loop below blanks 2 to 7; lines past the eighth are dropped.
    while (row < rows.size() && std::getline(lines, line)) {
        rows[row++]->setLabelText(line);
    }
    for (; row < rows.size(); ++row) {
        rows[row]->setLabelText("");
    }
}

void HoverInfoNode::refresh() {
    // The ship branch colours some rows, so each pass starts again from white; otherwise a hull or
    // shield colour would stay on a row that later holds other text.
    for (engine::LabelBMFont* row : rows) {
        row->setColor(white);
    }
    const bool live = target != nullptr && !isObjectGone(target);
    if (live) {
        const Point cursor = currentGameLayer != nullptr ? currentGameLayer->cursorScreenPosition() : getPosition();
        setPosition(cursor + Point(30.0f, -30.0f));
        writeTargetText();
    }
    // Has to follow the text writing, because the strips are sized from the labels' current
    // content.
    layStrips();
    // The age counts from setTarget, not from the last refresh. At exactly 3 seconds the box still
    // stands.
    if (live && gameTime - targetTime > timeoutSeconds) {
        hide();
    }
}

// Switches every strip off, then gives one to each visible label with text, in list order, until
// the strips run out. No strip is tied to a fixed label.
void HoverInfoNode::layStrips() {
    for (engine::Sprite* strip : rowBackgrounds) {
        strip->setVisible(false);
    }
    std::size_t next = 0;
    for (engine::LabelBMFont* label : layoutLabels) {
        if (next >= rowBackgrounds.size()) {
            break;
        }
        if (!label->isVisible() || label->getLabelText().empty()) {
            continue;
        }
        engine::Sprite* strip = rowBackgrounds[next++];
        const float width = label->getContentSize().width * label->getScaleX();
        const float height = label->getContentSize().height * label->getScaleY();
        const Point at = label->getPosition();
        // A label anchored at 0 extends to the right of its position, the others to the left. At
        // width 60, a row at x 0 has its centre at 30 and a part label at x -40 has it at -70.
        const float centreX = label->getAnchorPoint().x == 0.0f ? at.x + width / 2.0f : at.x - width / 2.0f;
        // The labels are anchored at their top edge, so the middle lies half a height lower.
        strip->setPosition(Point(centreX, at.y - height / 2.0f));
        const float stripWidth = strip->getContentSize().width;
        // Stretches the strip to the text plus 10 points on each side: text 60 wide over an image
        // 200 wide gives 80 / 200 = 0.4. An image without width keeps scale 1 rather than dividing
        // by zero.
        strip->setScaleX(stripWidth > 0.0f ? (width + stripReach) / stripWidth : 1.0f);
        strip->setScaleY(stripHeightScale);
        strip->setVisible(true);
    }
}

}  // namespace game
