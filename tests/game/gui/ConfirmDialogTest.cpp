/*
 * Checks the yes/no dialog from two sides: where its parts stand, and what its listener hears when
 * a button is clicked. The layout test turns each button's anchor, position and size into edges
 * with spanOf() and compares them with fixed numbers. The click test sends input through the
 * director, in the order move, poll, press, release, and compares the pairs that Listener
 * recorded. The director, the window and the leak count at tear-down come from DirectorGlTest.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "DirectorGlFixture.h"
#include "engine/base/Array.h"
#include "engine/render/LabelBMFont.h"
#include "engine/scene/Director.h"
#include "game/gui/ConfirmDialog.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/GuiWindow.h"

using engine::Point;
using gui_test::DirectorGlTest;

namespace {

// Keeps the (tag, code) pairs in order of arrival and drops the sender, so one vector comparison
// checks the number, the order and the source of the events.
class Listener : public engine::Node {
public:
    static Listener* create() {
        auto* listener = new Listener();
        listener->init();
        return engine::autoreleased(listener);
    }
    void widgetEvent(int tag, int code, engine::Node*) override { events.emplace_back(tag, code); }
    std::vector<std::pair<int, int>> events;
};

// The left and right edges and the bottom of a node in its parent's space.
struct Span {
    float left, right, bottom;
};
// The result holds for any anchor: a node 80 wide at x 100 with anchor x 0.5 spans 60 to 140.
// Scale is left out, so it fits unscaled nodes only.
Span spanOf(engine::Node* node) {
    const engine::Size size = node->getContentSize();
    const Point anchor = node->getAnchorPoint();
    const Point at = node->getPosition();
    return {at.x - anchor.x * size.width, at.x + (1.0f - anchor.x) * size.width, at.y - anchor.y * size.height};
}

}  // namespace

TEST_F(DirectorGlTest, ConfirmDialogMeasuresItsFramedOutlineWithNoLeftAndYesRight) {
    Listener* listener = Listener::create();
    game::ConfirmDialog* dialog = game::ConfirmDialog::create(listener, "Are you sure?");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getContentSize(), engine::Size(392, 112));
    EXPECT_EQ(dialog->getWidth(), 392.0f);
    EXPECT_EQ(dialog->getHeight(), 112.0f);
    ASSERT_EQ(dialog->findChildByTag(game::GuiWindowFrameTag), dialog->getWindow());
    EXPECT_EQ(dialog->getMenu()->getListener(), listener);
    EXPECT_EQ(dialog->getQuestionLabel()->getLabelText(), "Are you sure?");
    EXPECT_EQ(dialog->getQuestionLabel()->getPosition(), Point(196, 92));

    const std::vector<game::GuiWidget*>& widgets = dialog->getMenu()->getWidgets();
    ASSERT_EQ(widgets.size(), 2u);
    EXPECT_EQ(widgets[0]->getTag(), game::ConfirmDialog::yesTag);
    EXPECT_EQ(widgets[1]->getTag(), game::ConfirmDialog::noTag);
    const Span yes = spanOf(widgets[0]);
    const Span no = spanOf(widgets[1]);
    // The buttons stand 5 to each side of x 196, the middle of the 392 wide dialog, which leaves a
    // gap of 10.
    EXPECT_FLOAT_EQ(no.right, 191.0f);
    EXPECT_FLOAT_EQ(yes.left, 201.0f);
    EXPECT_LT(no.left, no.right);
    EXPECT_GT(yes.right, yes.left);
    EXPECT_FLOAT_EQ(no.bottom, 20.0f);
    EXPECT_FLOAT_EQ(yes.bottom, 20.0f);
    EXPECT_EQ(static_cast<game::GuiButton*>(widgets[1])->getLabel()->getLabelText(), "no");

    // A decorated dialog leaves no decoration for the next window.
    EXPECT_TRUE(game::NextWindowStyle::instance().decorLines.empty());
}

TEST_F(DirectorGlTest, ConfirmDialogAnswersGoToTheListener) {
    Listener* listener = Listener::create();
    game::ConfirmDialog* dialog = game::ConfirmDialog::create(listener, "erase fleet?");
    ASSERT_NE(dialog, nullptr);
    game::GuiMenu* menu = dialog->getMenu();
    // Over "yes" (201..281 x 20..45 in the dialog, placed at the origin).
    moveMouse(240.0f, 30.0f);
    // No frames run in this test, so the menu is polled by hand after each move and before the
    // press.
    menu->poll(game::GuiMenu::pollInterval);
    director_->dispatchLeftMouseDown();
    director_->dispatchLeftMouseUp();
    EXPECT_EQ(listener->events,
              (std::vector<std::pair<int, int>>{{game::ConfirmDialog::yesTag, 1001}, {game::ConfirmDialog::yesTag, 1003}}));
    EXPECT_EQ(dialog->getWindow()->getParent(), dialog);  // the listener removes it, not the dialog

    // Emptied so that the second comparison sees the events of "no" alone.
    listener->events.clear();
    moveMouse(150.0f, 30.0f);
    menu->poll(game::GuiMenu::pollInterval);
    director_->dispatchLeftMouseDown();
    director_->dispatchLeftMouseUp();
    EXPECT_EQ(listener->events,
              (std::vector<std::pair<int, int>>{{game::ConfirmDialog::noTag, 1001}, {game::ConfirmDialog::noTag, 1003}}));
}
