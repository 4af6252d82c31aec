/*
 * Assembles the prompt as a tree: the dialog holds the window, and the window holds the menu with
 * its two buttons and the question label. Decoration and style go into shared settings before the
 * window is created, and the layout then follows the size the window reports. A window, menu or
 * button that cannot be made fails the whole dialog, while a missing question label is tolerated.
 */
#include "game/gui/ConfirmDialog.h"

#include <vector>

#include "engine/render/LabelBMFont.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/InterfaceColors.h"
#include "game/shell/GameSettings.h"

namespace game {

using engine::Point;

ConfirmDialog* ConfirmDialog::create(engine::Node* listener, const std::string& question) {
    auto* dialog = new ConfirmDialog();
    if (dialog->init(listener, question)) {
        return engine::autoreleased(dialog);
    }
    // Gives up the reference from new, since a dialog that failed to build is not handed to the
    // autorelease pool.
    dialog->release();
    return nullptr;
}

bool ConfirmDialog::init(engine::Node* listener, const std::string& question) {
    if (!Node::init()) {
        return false;
    }
    const float w = 380.0f;
    // With w = 380 the dip begins at x = 120, is level at height 96 from 124 to 256, and is back
    // at full height at 260.
    const float h = 100.0f;
    // A rectangle whose top edge dips by 4 over the middle 140 units.
    std::vector<Point> outline = {{0, 0},
                                  {0, h},
                                  {w / 2.0f - 70.0f, h},
                                  {w / 2.0f - 66.0f, h - 4.0f},
                                  {w / 2.0f + 66.0f, h - 4.0f},
                                  {w / 2.0f + 70.0f, h},
                                  {w, h},
                                  {w, 0}};
    // A stroke along the outline in each corner.
    setNextWindowDecor({{{w, 28.0f}, {w - 28.0f, 0.0f}, 0},
                        {{28.0f, 0.0f}, {0.0f, 28.0f}, 0},
                        {{w - 28.0f, h}, {w, h - 28.0f}, 0},
                        {{0.0f, h - 28.0f}, {28.0f, h}, 0}},
                       InterfaceColors::cyan);
    // These settings have to stay ahead of GuiWindow::create, which receives neither them nor the
    // decoration as arguments.
    NextWindowStyle& style = NextWindowStyle::instance();
    style.lineWidth = 5.0f;
    style.gradientPosition = Point(0.0f, 1.0f);
    style.gradientRadius = 350.0f;

    window_ = GuiWindow::create(outline.data(), static_cast<int>(outline.size()), 8.0f, InterfaceColors::cyan,
                                InterfaceColors::panelFill, "");
    if (window_ == nullptr) {
        return false;
    }
    window_->setAnchorPoint(Point(0.0f, 0.0f));
    window_->setPosition(Point(0.0f, 0.0f));
    window_->setTag(GuiWindowFrameTag);
    addChild(window_);
    setContentSize(window_->getContentSize());
    // The window is larger than the outline by its margin, so everything below is placed from its
    // reported size and not from w and h.
    width_ = window_->getContentSize().width;
    height_ = window_->getContentSize().height;

    // The listener is handed to the menu alone; the dialog keeps no pointer to it.
    menu_ = GuiMenu::create(listener);
    if (menu_ == nullptr) {
        return false;
    }
    window_->addChild(menu_);

    GuiButton* yes =
        GuiButton::create(yesTag, GuiButton::KindStandard, InterfaceColors::cyan, 80, 25, InterfaceColors::panelFill);
    GuiButton* no =
        GuiButton::create(noTag, GuiButton::KindStandard, InterfaceColors::cyan, 80, 25, InterfaceColors::panelFill);
    if (yes == nullptr || no == nullptr) {
        return false;
    }
    yes->setAnchorPoint(Point(0.0f, 0.0f));
    // The anchors make the buttons grow away from the middle: at a width of 392, "yes" starts at
    // 201 and "no" ends at 191, a gap of 10.
    yes->setPosition(Point(width_ / 2.0f + 5.0f, 20.0f));
    no->setAnchorPoint(Point(1.0f, 0.0f));
    no->setPosition(Point(width_ / 2.0f - 5.0f, 20.0f));
    yes->setLabel("yes", "futurism_24p.fnt", 1.0f);
    no->setLabel("no", "futurism_24p.fnt", 1.0f);
    menu_->addWidget(yes);
    menu_->addWidget(no);

    questionLabel_ = engine::LabelBMFont::createFromText(question.c_str(), "futurism_24p.fnt");
    if (questionLabel_ != nullptr) {
        questionLabel_->setAnchorPoint(Point(0.5f, 1.0f));
        questionLabel_->setPosition(Point(width_ / 2.0f, height_ - 20.0f));
        window_->addChild(questionLabel_);
    }

    // A scale of zero or less is ignored. Scaling the dialog itself carries the window, buttons
    // and label along, so the positions above stay unscaled.
    if (hudScale > 0.0f) {
        setScale(hudScale);
        setBlurScale(hudScale);
    }
    return true;
}

}  // namespace game
