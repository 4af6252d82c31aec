/*
 * Builds the prompt shown before a battle, with a list of enemy queens, the rewards and the deploy
 * and retreat buttons, and fills it for a given star system. init() makes every row and label
 * once; showSystemQueens() then reuses them for each system, so it needs a panel that create()
 * returned. Button events go to the listener passed to create(), not to the panel, so the listener
 * must handle deployTag and retreatTag.
 */
#include "game/galaxy_panels/BattlePromptPanel.h"

#include <cstdio>
#include <vector>

#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "game/galaxy/StarSystemData.h"
#include "game/galaxy_panels/PanelDecor.h"
#include "game/galaxy_panels/QueenHoverData.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PanelParts.h"
#include "game/shell/ProfileProgression.h"

namespace game {

using engine::Point;

namespace {

constexpr float cutCorner = 28.0f;

// A symbol with its value in a small box to the right of it.
engine::LabelBMFont* addReward(engine::Node* panel, const char* symbol, float symbolScale, Point at, float boxWidth) {
    createGlowSymbol(symbol, Point(0.5f, 0.5f), at, panel, 1, symbolScale);
    // The box's centre is 30 plus half its width from the symbol: 65 for a width of 70, 60 for a
    // width of 60. Centred there, boxes of different widths share the same left edge.
    const Point boxAt = at + Point(30.0f + boxWidth / 2.0f, 0.0f);
    if (GuiWindow* box = createValueBox(boxWidth, 28.0f); box != nullptr) {
        box->setPosition(boxAt);
        panel->addChildWithZ(box, 0);
    }
    // Returned so that the caller can set the value later; it is made even when the box is not.
    return createLabel("futurism_19p.fnt", "0", Point(0.5f, 0.5f), boxAt, panel, 1, 1.0f);
}

}  // namespace

BattlePromptPanel* BattlePromptPanel::create(engine::Node* listener, float width, float height) {
    auto* panel = new BattlePromptPanel();
    if (!panel->init(listener, width, height)) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

bool BattlePromptPanel::init(engine::Node* listener, float width, float height) {
    if (!Node::init()) {
        return false;
    }
    width_ = width;
    height_ = height;
    const float w = width_;
    const float h = height_;
    const float c = cutCorner;
    GuiWindow* frame = createCutCornerFrame(w, h, c);
    if (frame == nullptr) {
        return false;
    }
    addChild(frame);
    setContentSize(engine::Size(w, h));
    createLabel("futurism_24p.fnt", "BATTLE", Point(0.5f, 1.0f), Point(w / 2.0f, h - 12.0f), this, 1, 1.0f)
        ->setColor(InterfaceColors::cyan);

    GuiMenu* menu = GuiMenu::create(listener);
    if (menu == nullptr) {
        return false;
    }
    addChildWithZ(menu, 2);
    const float rightColumn = w - 125.0f;
    deploy_ = addDeployButton(menu, this, deployTag, Point(rightColumn + 40.0f, 95.0f));
    if (deploy_ == nullptr) {
        return false;
    }
    createLabel("futurism_16p.fnt", "deploy", Point(0.5f, 0.5f), Point(rightColumn + 40.0f, 40.0f), this, 1, 1.0f)
        ->setColor(InterfaceColors::cyan);
    GuiButton* retreat = createIconButton(retreatTag, 40, 40, "parts_page_back_arrow.png");
    if (retreat == nullptr) {
        return false;
    }
    retreat->setAnchorPoint(Point(0.5f, 0.5f));
    retreat->setPosition(Point(25.0f, 25.0f));
    retreat->tooltip = "retreat from battle with minor XP cost";
    menu->addWidget(retreat);

    const float listX = 120.0f;
    const float headerY = h - 55.0f;
    createLabel("futurism_19p.fnt", "enemy fleet", Point(0.5f, 1.0f), Point(listX, headerY), this, 1, 1.0f)
        ->setColor(engine::RgbColor{255, 0, 0});
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        rows_[i] = QueenHoverData::create();
        if (rows_[i] == nullptr) {
            // Each row is required, as showSystemQueens() uses the rows without a null check.
            return false;
        }
        rows_[i]->setAnchorPoint(Point(0.0f, 0.5f));
        // The i + 1 puts the first row a full rowSpacing under the point 10 below the header's
        // top, so it clears the title.
        rows_[i]->setPosition(Point(listX - 20.0f, headerY - 10.0f - rowSpacing * static_cast<float>(i + 1)));
        rows_[i]->hide();
        addChildWithZ(rows_[i], 1);
    }
    objective_ = createLabel("futurism_19p.fnt", "destroy queens", Point(0.5f, 1.0f), Point(rightColumn + 40.0f, headerY),
                             this, 1, 1.0f);
    objective_->setColor(engine::RgbColor{255, 255, 0});
    tutorialArrow_ = createSprite("tutorial_arrow.png", Point(0.5f, 0.5f), Point(), this, 3, 1.0f);
    tutorialArrow_->setVisible(false);
    createLabel("futurism_16p.fnt", "reward", Point(0.5f, 0.5f), Point(rightColumn + 40.0f, h - 105.0f), this, 1, 1.0f)
        ->setColor(InterfaceColors::cyan);
    // The three rewards stand 40 apart in one column and show "0" until a system is given.
    metal_ = addReward(this, "resource_symbol_real_64.png", 0.5f, Point(rightColumn, h - 140.0f), 70.0f);
    fuel_ = addReward(this, "nuke_symbol_64_real.png", 0.6f, Point(rightColumn, h - 180.0f), 70.0f);
    experience_ = addReward(this, "rank_star_40.png", 0.8f, Point(rightColumn, h - 220.0f), 60.0f);
    return true;
}

void BattlePromptPanel::showSystemQueens(const StarSystemData& system) {
    // Hides all rows first, so that queens of an earlier, larger system do not stay in the list.
    for (QueenHoverData* row : rows_) {
        row->hide();
    }
    // Stops at the shorter of the two lists: with three queens and enough rows, the first three
    // are filled and the others stay hidden.
    for (std::size_t i = 0; i < rows_.size() && i < system.queens.size(); ++i) {
        rows_[i]->setQueen(system.queens[i]);
    }
    // Works on the whole queen list, so queens beyond the last row still count towards the
    // rewards.
    const BattleRewards rewards = computeBattleRewards(system.queens, true);
    // The cast drops any fraction, so 12.9 would read 12; fuel keeps one decimal.
    setLabelStringFormatted(metal_, 32, "%d", static_cast<int>(rewards.metal));
    setLabelStringFormatted(fuel_, 32, "%.1f", static_cast<double>(rewards.fuel));
    setLabelStringFormatted(experience_, 32, "%d", static_cast<int>(rewards.experience));
    for (engine::LabelBMFont* label : {metal_, fuel_, experience_}) {
        // Done after the texts are set, because the width of a centred label decides where its
        // edges fall.
        alignToPixels(label);
    }
}

}  // namespace game
