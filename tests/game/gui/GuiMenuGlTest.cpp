#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GuiGlFixture.h"
#include "engine/base/RefPtr.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiHoverElement.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/MouseCursor.h"
#include "game/shell/GameState.h"
#include "support/LogCapture.h"

using engine::Point;
using namespace game;
using gui_test::RecordingListener;
using gui_test::WidgetEvent;
using Events = std::vector<WidgetEvent>;

namespace {

constexpr float poll = GuiMenu::pollInterval;

// A panel with a menu at its origin, as every screen builds them.
class GuiMenuGlTest : public gui_test::MenuPanelGlTest {
protected:
    GuiButton* addButton(int tag, Point at, int width = 80, int height = 25) {
        GuiButton* button = GuiButton::create(tag, GuiButton::KindStandard, InterfaceColors::cyan, width, height,
                                              InterfaceColors::panelFill);
        EXPECT_NE(button, nullptr);
        button->setAnchorPoint(Point(0.0f, 0.0f));
        button->setPosition(at);
        menu_->addWidget(button);
        return button;
    }

};

}  // namespace

TEST_F(GuiMenuGlTest, HoldModeButtonSession) {
    GuiButton* button = addButton(7, Point(100.0f, 100.0f));
    button->holdMode = true;
    moveMouse(Point(120.0f, 110.0f));
    step(poll);
    pressLeft();
    EXPECT_EQ(listener_->events, (Events{{7, 1001}}));
    EXPECT_TRUE(button->isHeld());

    // Held for a second: no reports while the button is new to the menu,
    // then one 1004 at every poll.
    int pollsAfterHalfSecond = 0;
    for (int i = 0; i < 60; ++i) {
        step(poll);
        if (button->getMenuClock() >= 0.5f) {
            ++pollsAfterHalfSecond;
        }
        if (button->getMenuClock() < 0.49f) {
            EXPECT_EQ(listener_->events.size(), 1u) << "at menu clock " << button->getMenuClock();
        }
    }
    ASSERT_GT(pollsAfterHalfSecond, 25);
    ASSERT_EQ(listener_->events.size(), 1u + static_cast<std::size_t>(pollsAfterHalfSecond));
    for (std::size_t i = 1; i < listener_->events.size(); ++i) {
        EXPECT_EQ(listener_->events[i], (WidgetEvent{7, 1004}));
    }

    // Released far away: a hold-mode button takes every release.
    moveMouse(Point(700.0f, 500.0f));
    step(poll);
    listener_->events.clear();
    releaseLeft();
    EXPECT_EQ(listener_->events, (Events{{7, 1003}}));
    EXPECT_FALSE(button->isHeld());
    step(poll);
    EXPECT_EQ(listener_->events.size(), 1u);
}

TEST_F(GuiMenuGlTest, DisablingAHeldButtonStopsItsReportsAtOnce) {
    GuiButton* button = addButton(3, Point(0.0f, 0.0f));
    button->holdMode = true;
    moveMouse(Point(10.0f, 10.0f));
    steps(40, poll);
    pressLeft();
    step(poll);
    EXPECT_EQ(listener_->events, (Events{{3, 1001}, {3, 1004}}));
    button->setDisabled(true);
    steps(5, poll);
    releaseLeft();
    EXPECT_EQ(listener_->events.size(), 2u);
    pressLeft();
    EXPECT_EQ(listener_->events.size(), 2u);  // disabled buttons ignore presses
}

TEST_F(GuiMenuGlTest, PressAndReleaseActWhereTheirEventPutThePointer) {
    GuiButton* first = addButton(1, Point(100.0f, 100.0f));
    GuiButton* overlapping = addButton(2, Point(150.0f, 100.0f));
    GuiButton* apart = addButton(3, Point(400.0f, 100.0f));
    (void)overlapping;

    // Both overlapping buttons take the press, in list order.
    moveMouse(Point(160.0f, 110.0f));
    step(poll);
    pressLeft();
    releaseLeft();
    EXPECT_EQ(listener_->events, (Events{{1, 1001}, {2, 1001}, {1, 1003}, {2, 1003}}));

    // Several events in one frame (no poll between them): a move, then a
    // click, meet the button under the click, not the one the last poll saw.
    listener_->events.clear();
    moveMouse(Point(410.0f, 110.0f));
    pressLeft();
    releaseLeft();
    EXPECT_EQ(listener_->events, (Events{{3, 1001}, {3, 1003}}));
    EXPECT_FALSE(first->isPressed());
    // A press here, a move and a release there, in one frame: each acts at
    // its own place (the release off the pressed button reports nothing).
    listener_->events.clear();
    pressLeft();
    moveMouse(Point(120.0f, 110.0f));
    releaseLeft();
    EXPECT_EQ(listener_->events, (Events{{3, 1001}}));
    moveMouse(Point(410.0f, 110.0f));
    releaseLeft();
    listener_->events.clear();
    step(poll);
    pressLeft();
    EXPECT_EQ(listener_->events, (Events{{3, 1001}}));

    // A press released off a button not in hold mode stays pressed; the next
    // release over it reports.
    moveMouse(Point(700.0f, 10.0f));
    step(poll);
    releaseLeft();
    EXPECT_EQ(listener_->events, (Events{{3, 1001}}));
    EXPECT_TRUE(apart->isPressed());
    moveMouse(Point(410.0f, 110.0f));
    step(poll);
    releaseLeft();
    EXPECT_EQ(listener_->events, (Events{{3, 1001}, {3, 1003}}));
}

TEST_F(GuiMenuGlTest, ListenersMayRemoveWidgetsAndMenusDuringEvents) {
    GuiButton* doomed = addButton(1, Point(100.0f, 100.0f));
    addButton(2, Point(100.0f, 100.0f));
    GuiButton* third = addButton(3, Point(100.0f, 100.0f));
    listener_->onEvent = [&](int tag, int code, engine::Node* sender) {
        if (tag == 1 && code == 1001) {
            menu_->removeWidget(static_cast<GuiWidget*>(sender));  // itself, inside its own event
        }
        if (tag == 2 && code == 1001) {
            menu_->removeWidget(third);  // a later widget of the same walk
            addButton(5, Point(100.0f, 100.0f));  // joins after this walk
        }
    };
    moveMouse(Point(110.0f, 110.0f));
    step(poll);
    pressLeft();
    EXPECT_EQ(listener_->events, (Events{{1, 1001}, {2, 1001}}));
    EXPECT_EQ(menu_->getWidgets().size(), 2u);
    (void)doomed;
    releaseLeft();
    listener_->onEvent = nullptr;
    listener_->events.clear();
    step(poll);
    pressLeft();
    EXPECT_EQ(listener_->events, (Events{{2, 1001}, {5, 1001}}));

    // Removing the whole menu from inside a poll's report.
    GuiButton* held = addButton(4, Point(100.0f, 100.0f));
    held->holdMode = true;
    steps(40, poll);
    pressLeft();
    listener_->onEvent = [&](int, int code, engine::Node*) {
        if (code == 1004 && menu_ != nullptr) {
            menu_->removeFromParentWithCleanup(true);
            menu_ = nullptr;
        }
    };
    steps(3, poll);
    EXPECT_EQ(menu_, nullptr);
    EXPECT_EQ(listener_->events.back(), (WidgetEvent{4, 1004}));
}

TEST_F(GuiMenuGlTest, RemovingAWidgetTwiceIsLoggedAndChangesNothing) {
    GuiButton* button = addButton(1, Point());
    engine::RefPtr<GuiButton> keep(button);
    addButton(2, Point());
    menu_->removeWidget(button);
    EXPECT_EQ(button->getParent(), nullptr);
    testing_support::LogCapture log;
    menu_->removeWidget(button);
    EXPECT_TRUE(log.contains("ERROR IN REMOVING WIDGET: WIDGET WAS NOT FOUND FROM MENU"));
    EXPECT_EQ(menu_->getWidgets().size(), 1u);
}

TEST_F(GuiMenuGlTest, WidgetIdsAreNeverReused) {
    const int32_t first = addButton(1, Point())->getWidgetId();
    GuiMenu* other = GuiMenu::create(listener_);
    listener_->addChild(other);
    GuiButton* elsewhere = GuiButton::create(9, 0, InterfaceColors::cyan, 40, 20, InterfaceColors::panelFill);
    other->addWidget(elsewhere);
    EXPECT_GT(elsewhere->getWidgetId(), first);
    other->removeWidget(elsewhere);
    EXPECT_GT(addButton(2, Point())->getWidgetId(), elsewhere->getWidgetId());
}

TEST_F(GuiMenuGlTest, TimedAndInstantFades) {
    GuiButton* button = addButton(1, Point());
    button->fadeIn(0.3f, false);  // already shown: nothing, not even the flag
    EXPECT_FALSE(button->isFadeUsed());
    button->fadeOut(0.3f, false);
    EXPECT_TRUE(button->isFadeUsed());
    steps(30, poll);
    EXPECT_EQ(button->getAlphaRatio(), 0.0f);
    button->fadeIn(0.3f, true);
    steps(5, poll);
    EXPECT_EQ(button->getAlphaRatio(), 1.0f);

    // A fade-out asked while a fade-in runs is ignored; the fade-in ends at 1.
    button->fadeOut(0.0f, true);
    button->fadeIn(0.3f, false);
    steps(17, poll);
    EXPECT_GT(button->getAlphaRatio(), 0.9f);
    EXPECT_LT(button->getAlphaRatio(), 1.0f);
    button->fadeOut(0.3f, false);
    steps(5, poll);
    EXPECT_EQ(button->getAlphaRatio(), 1.0f);

    // The floor holds a timed fade-out; a fade of no length ends at once.
    button->fadeFloor = 0.25f;
    button->fadeOut(0.0f, false);
    step(poll);
    EXPECT_EQ(button->getAlphaRatio(), 0.25f);
}

TEST_F(GuiMenuGlTest, TooltipsGoThroughTheCurrentCursor) {
    MouseCursor* cursor = MouseCursor::create();
    ASSERT_NE(cursor, nullptr);
    root_->addChild(cursor);
    GameState::instance().mouseCursor = cursor;
    cursor->update(0.5f);  // show and hide times are cursor-clock readings above 0
    GuiButton* quiet = addButton(1, Point(0.0f, 0.0f));
    GuiButton* helpful = addButton(2, Point(300.0f, 0.0f));
    helpful->tooltip = "launch the fleet";

    moveMouse(Point(10.0f, 10.0f));
    step(poll);
    EXPECT_TRUE(quiet->isHovered());
    EXPECT_EQ(cursor->tooltipShowAt, -1.0f);  // an empty tooltip never touches the cursor
    moveMouse(Point(310.0f, 10.0f));
    step(poll);
    EXPECT_GT(cursor->tooltipShowAt, 0.0f);
    EXPECT_EQ(cursor->getTooltipLabel()->getLabelText(), "launch the fleet");
    moveMouse(Point(500.0f, 300.0f));
    step(poll);
    EXPECT_EQ(cursor->tooltipShowAt, -1.0f);
    EXPECT_GT(cursor->tooltipHideAt, 0.0f);
}

TEST_F(GuiMenuGlTest, APanelSlidingUnderAStillPointerMovesTheHoverAndItsTooltip) {
    // A panel that slides away after its button was clicked (the designer's
    // import panel) must not leave the button's tooltip behind, and one that
    // slides in under the pointer hovers what lands there. The mouse does not
    // move in between.
    MouseCursor* cursor = MouseCursor::create();
    root_->addChild(cursor);
    GameState::instance().mouseCursor = cursor;
    cursor->update(0.5f);
    GuiButton* import = addButton(57, Point(400.0f, 300.0f), 100, 35);
    import->tooltip = "import selected design to ship builder";
    GuiButton* below = addButton(58, Point(400.0f, 100.0f), 100, 35);
    moveMouse(Point(450.0f, 310.0f));
    step(poll);
    ASSERT_TRUE(import->isHovered());
    ASSERT_GT(cursor->tooltipShowAt, 0.0f);

    listener_->setPosition(Point(0.0f, 600.0f));  // slid up, off the pointer
    step(poll);
    EXPECT_FALSE(import->isHovered());
    EXPECT_EQ(cursor->tooltipShowAt, -1.0f);
    EXPECT_GT(cursor->tooltipHideAt, 0.0f);

    listener_->setPosition(Point(0.0f, 200.0f));  // the lower button comes under it
    step(poll);
    EXPECT_FALSE(import->isHovered());
    EXPECT_TRUE(below->isHovered());
    listener_->setPosition(Point(0.0f, 0.0f));
    step(poll);
    EXPECT_TRUE(import->isHovered());
    EXPECT_FALSE(below->isHovered());

    // A click lands on what is under the pointer now.
    listener_->setPosition(Point(0.0f, 200.0f));
    step(poll);
    pressLeft();
    releaseLeft();
    EXPECT_EQ(listener_->events, (Events{{58, 1001}, {58, 1003}}));
}

TEST_F(GuiMenuGlTest, WidgetsOfAHiddenWindowShowNoTooltips) {
    // A hidden menu window keeps its panels visible and only hides itself:
    // neither a button nor a hover element deep inside it may show a tooltip,
    // and one shown when the window hides goes away.
    MouseCursor* cursor = MouseCursor::create();
    root_->addChild(cursor);
    GameState::instance().mouseCursor = cursor;
    cursor->update(0.5f);
    engine::Node* window = engine::Node::create();
    root_->addChild(window);
    engine::Node* panel = engine::Node::create();
    window->addChild(panel);
    engine::Node* area = engine::Node::create();
    area->setContentSize(engine::Size(100.0f, 100.0f));
    area->setPosition(Point(400.0f, 400.0f));
    panel->addChild(area);
    GuiMenu* menu = GuiMenu::create(panel);
    panel->addChild(menu);
    GuiHoverElement* hover = GuiHoverElement::create(area, "part help");
    ASSERT_NE(hover, nullptr);
    menu->addWidget(hover);
    GuiButton* button = GuiButton::create(7, GuiButton::KindStandard, InterfaceColors::cyan, 80, 25,
                                          InterfaceColors::panelFill);
    ASSERT_NE(button, nullptr);
    button->setAnchorPoint(Point(0.0f, 0.0f));
    menu->addWidget(button);
    button->tooltip = "save ship design";
    step(0.0f);

    struct Case {
        Point pointer;
        GuiWidget* widget;
    };
    for (const Case& c : {Case{Point(450.0f, 450.0f), hover}, Case{Point(10.0f, 10.0f), button}}) {
        SCOPED_TRACE(c.widget->tooltip);
        window->setVisible(false);
        moveMouse(c.pointer);
        steps(3, poll);
        EXPECT_FALSE(c.widget->isHovered());
        EXPECT_EQ(cursor->tooltipShowAt, -1.0f);

        window->setVisible(true);
        step(poll);
        EXPECT_TRUE(c.widget->isHovered());
        EXPECT_GT(cursor->tooltipShowAt, 0.0f);
        window->setVisible(false);
        step(poll);
        EXPECT_FALSE(c.widget->isHovered());
        EXPECT_EQ(cursor->tooltipShowAt, -1.0f);
    }
}

TEST_F(GuiMenuGlTest, HoverElementFreezesWhileItsTargetIsHidden) {
    MouseCursor* cursor = MouseCursor::create();
    root_->addChild(cursor);
    GameState::instance().mouseCursor = cursor;
    cursor->update(0.5f);
    engine::Sprite* icon = engine::Sprite::createFromFile("slide_knob.png");
    icon->setScale(2.0f);
    icon->setPosition(Point(200.0f, 200.0f));
    listener_->addChild(icon);
    GuiHoverElement* hover = GuiHoverElement::create(icon, "shield strength");
    ASSERT_NE(hover, nullptr);
    EXPECT_EQ(hover->getContentSize(), engine::Size(64.0f, 64.0f));
    EXPECT_EQ(hover->getTag(), 1);
    menu_->addWidget(hover);

    moveMouse(Point(200.0f, 200.0f));
    step(poll);
    EXPECT_TRUE(hover->isHovered());
    const float shownAt = cursor->tooltipShowAt;
    EXPECT_GT(shownAt, 0.0f);
    pressLeft();
    EXPECT_TRUE(listener_->events.empty());  // hover elements take no clicks

    icon->setVisible(false);
    moveMouse(Point(600.0f, 500.0f));
    steps(3, poll);
    EXPECT_TRUE(hover->isHovered());
    EXPECT_EQ(cursor->tooltipShowAt, shownAt);
    icon->setVisible(true);
    step(poll);
    EXPECT_FALSE(hover->isHovered());
    EXPECT_GT(cursor->tooltipHideAt, 0.0f);
}
