/*
 * Lays out one upgrade's row and keeps it in step with the level stored in the profile. After
 * create, the row has to be added to the menu window and then given its type by setup, which
 * builds the button, boxes, labels and bar. The button lives in the shared menu, while the other
 * parts hang under the row. Building the dots also records a bar fraction for each level, and
 * refresh later uses these as targets for the bar. Since refresh uses the parts unchecked, it may
 * only follow a successful setup.
 */
#include "game/catalogue/RankUpgradeNode.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "game/catalogue/RankUpgrades.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PanelParts.h"
#include "game/gui/ProgressBar.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::Point;

namespace {

constexpr int buttonSide = 55;
constexpr float costBoxWidth = 65.0f;
constexpr float valueBoxWidth = 84.0f;
constexpr float boxHeight = 25.0f;
constexpr float middle = RankUpgradeNode::rowHeight / 2.0f;
// Centre of the value label and its box; the level bar ends 50 to the left of it.
constexpr float valueX = 330.0f;
constexpr int boxZ = 1;
// Above boxZ, so the value is drawn over its box although the box is added after it.
constexpr int valueZ = 10;
constexpr float barEaseSeconds = 1.0f;
const engine::RgbColor green{0, 255, 0};

}  // namespace

RankUpgradeNode* RankUpgradeNode::create() {
    auto* row = new RankUpgradeNode();
    if (!row->init()) {
        row->release();
        return nullptr;
    }
    return engine::autoreleased(row);
}

bool RankUpgradeNode::init() {
    if (!Node::init()) {
        return false;
    }
    // Set before the menu places the row by its upper middle, an anchor that depends on this size.
    setContentSize(engine::Size(rowWidth, rowHeight));
    return true;
}

bool RankUpgradeNode::setup(int type, GuiMenu* menu) {
    const RankUpgradeMenuRow* row = findRankUpgradeRow(type);
    // An unknown type or a missing menu fails here, before any part is built.
    if (row == nullptr || menu == nullptr) {
        return false;
    }
    type_ = type;
    const UpgradeTable table = rankUpgradeTable(type);

    button_ = createIconButton(row->buttonTag, buttonSide, buttonSide, row->icon);
    if (button_ == nullptr) {
        return false;
    }
    button_->setAnchorPoint(Point(0.0f, 0.5f));
    // The button is no child of the row, so the row's left middle (0, 35) goes through world space
    // into the menu's coordinates. Row and menu share the window as parent, so they stay aligned
    // when it slides.
    const Point rowLeftMiddle = toWorldSpace(Point(0.0f, middle));
    button_->setPosition(menu->toNodeSpace(rowLeftMiddle));
    button_->tooltip = row->tooltip;
    menu->addWidget(button_);

    // Has to come before the texts below, as it creates costLabel_ and valueLabel_.
    if (!buildBoxes()) {
        return false;
    }
    titleLabel_ = createLabel("futurism_16p.fnt", row->title, Point(0.0f, 1.0f),
                              Point(static_cast<float>(buttonSide) + 20.0f, rowHeight), this, noZOrder, 1.0f);
    titleLabel_->setColor(green);
    // Shows the first level whatever the profile holds; refresh puts in the real one. With an
    // empty table both labels keep their "-".
    if (!table.empty()) {
        engine::setLabelStringFormatted(costLabel_, 16, "%d", table.front().cost);
        engine::setLabelStringFormatted(valueLabel_, 16, "%d", static_cast<int>(std::trunc(table.front().value)));
    }

    levelBar_ = ProgressBar::create(1);
    if (levelBar_ == nullptr) {
        return false;
    }
    levelBar_->setAnchorPoint(Point(1.0f, 0.5f));
    levelBar_->setPosition(Point(valueX - 50.0f, middle));
    if (engine::LabelBMFont* percent = levelBar_->getValueLabel()) {
        percent->setVisible(false);
    }
    levelBar_->easeDuration = barEaseSeconds;
    addChild(levelBar_);
    // Needs the finished bar, which gives the width and becomes the dots' parent.
    buildLevelDots(table.size());
    return true;
}

// The cost box on the right with its star, and the box behind the value.
bool RankUpgradeNode::buildBoxes() {
    const float m = windowFrameMargin;
    GuiWindow* costBox = createValueBox(costBoxWidth, boxHeight);
    GuiWindow* valueBox = createValueBox(valueBoxWidth, boxHeight);
    // Checked together before either box is added, so a failure leaves no half-built pair in the
    // row.
    if (costBox == nullptr || valueBox == nullptr) {
        return false;
    }
    costBox->setAnchorPoint(Point(1.0f, 0.5f));
    // Moved right by the frame margin, so that the margin and not the box itself extends past the
    // row's edge.
    costBox->setPosition(Point(rowWidth + m, middle));
    addChildWithZ(costBox, boxZ);
    // The star at the left end, the cost centred in the rest.
    createGlowSymbol("rank_star_40.png", Point(0.0f, 0.5f), Point(m + 5.0f, m + boxHeight * 0.5f), costBox, boxZ,
                     0.55f);
    costLabel_ = createLabel("futurism_24p.fnt", "-", Point(0.5f, 0.5f),
                             Point(m + costBoxWidth * 0.5f + 10.0f, m + boxHeight * 0.5f), costBox, noZOrder, 1.0f);

    valueLabel_ = createLabel("futurism_19p.fnt", "-", Point(0.5f, 0.5f), Point(valueX, middle), this, valueZ, 1.0f);
    valueLabel_->setColor(green);
    valueBox->setPosition(valueLabel_->getPosition());
    addChildWithZ(valueBox, boxZ);
    return true;
}

// Spreads the dots evenly, each shifted 10 to the left, and stores the fraction at which the bar
// stops for it, another 10 short. With a width of 200 and 4 levels, dot 1 lies at 40 with fraction
// 0.15 and dot 4 at 190 with 0.9. With no levels the loop, and so the division, is skipped.
void RankUpgradeNode::buildLevelDots(std::size_t levels) {
    dotFractions_.clear();
    const float width = levelBar_->width;
    for (std::size_t i = 1; i <= levels; ++i) {
        const float x = static_cast<float>(i) * width / static_cast<float>(levels) - 10.0f;
        createSprite("reserach_glow_dot.png", Point(0.5f, 1.0f), Point(x, 10.0f), levelBar_, noZOrder, 0.75f);
        dotFractions_.push_back((x - 10.0f) / width);
    }
}

void RankUpgradeNode::refresh() {
    PlayerProfile* profile = GameState::instance().profile;
    int32_t* levelField = profile != nullptr ? rankUpgradeLevel(*profile, type_) : nullptr;
    // The level counts what has been bought and is therefore also the index of the next entry.
    // Without a profile or a level field the row shows level 0.
    const int32_t level = levelField != nullptr ? *levelField : 0;
    engine::logMessage("UPGRTADE_TYPE: %d CURRENT_INDEX: %d", type_, level);
    const UpgradeTable table = rankUpgradeTable(type_);
    float target = 1.0f;
    // The sign is tested first, since a negative level cast to size_t would become a huge index.
    if (level >= 0 && static_cast<std::size_t>(level) < table.size()) {
        const UpgradeLevel& next = table[static_cast<std::size_t>(level)];
        engine::setLabelStringFormatted(costLabel_, 16, "%d", next.cost);
        engine::setLabelStringFormatted(valueLabel_, 16, "%d", static_cast<int>(std::trunc(next.value)));
        if (level == 0 || dotFractions_.empty()) {
            target = 0.0f;
        } else {
            // The last level bought has index level - 1: at level 2 the bar goes to the second
            // dot. The min keeps the index inside the dots made in setup should the table now be
            // longer.
            target = dotFractions_[std::min(static_cast<std::size_t>(level), dotFractions_.size()) - 1];
        }
    } else {
        // Reached when no entry is left; target keeps its 1, a full bar. Nothing in refresh
        // enables the button again.
        button_->setDisabled(true);
        costLabel_->setLabelText("-");
        valueLabel_->setLabelText("-");
    }
    levelBar_->setValue(target);
}

}  // namespace game
