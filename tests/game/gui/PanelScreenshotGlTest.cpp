/*
 * Draws one panel holding a button, slider, switch, progress bar and circular gauge, then judges
 * the frame by counting coloured pixels. The widgets are placed in the panel's space, while the
 * pixel boxes are in window space; since the panel stands at (100, 100), each box is a widget's
 * position plus 100. Time is stepped before the drawing so that the hover state and tooltip are in
 * the picture, which is also saved as a screenshot.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GuiGlFixture.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "game/gui/CircleProgressBar.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiDrawing.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/GuiSlider.h"
#include "game/gui/GuiSwitch.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/MouseCursor.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PolygonHelpers.h"
#include "game/gui/ProgressBar.h"
#include "game/shell/GameState.h"

using engine::Point;
using namespace game;

namespace {

using PanelScreenshotGlTest = gui_test::GuiGlTest;

// The upper bounds are exclusive: {140, 390, 300, 430} covers 160 by 40 pixels.
struct Box {
    int x0, y0, x1, y1;
};

// Pixels in the box (window coordinates, y up) that differ clearly from the
// backdrop the frame was cleared to, and how many of them are mostly blue and
// green (the interface cyan) or mostly red and green (amber, the fills).
struct Ink {
    int lit = 0;
    int cyan = 0;
    int warm = 0;
};

Ink inkIn(const testing_support::OffscreenTarget& window, const Box& box) {
    const std::vector<testing_support::Rgba8> pixels = window.pixels();
    Ink ink;
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x) {
            // Rows are stored one after another, so a pixel's index is y times the window's width
            // plus x; the box must lie within the window.
            const testing_support::Rgba8& p = pixels[static_cast<std::size_t>(y) * window.width() + x];
            // The three channels together must reach 60 to count, which leaves out a dark
            // backdrop.
            if (p.r + p.g + p.b < 60) {
                continue;
            }
            ++ink.lit;
            // Cyan needs blue above 120 and warm needs it below 100, so no pixel counts as both; a
            // white one is lit but neither.
            if (p.b > 120 && p.g > 120 && p.r < 100) {
                ++ink.cyan;
            }
            if (p.r > 120 && p.g > 80 && p.b < 100) {
                ++ink.warm;
            }
        }
    }
    return ink;
}

}  // namespace

TEST_F(PanelScreenshotGlTest, PanelWithEveryWidgetIsDrawn) {
    MouseCursor* cursor = MouseCursor::create();
    GameState::instance().mouseCursor = cursor;

    // A panel frame as the windows draw it: dark fill, cyan rim.
    const std::vector<Point> frame = makeRoundedRectPolygon(560, 400, 12, Point(6.0f, 6.0f));
    // The outline is shifted by 6 and the picture is 12 larger than the 560 by 400 frame, which
    // leaves 6 units on each side for the rim.
    engine::Sprite* panel = renderPolygonSprite(frame, 572, 412, engine::RgbaColorF{0.0f, 0.16f, 0.30f, 0.85f}, 1.5f,
                                                engine::RgbaColorF{0.075f, 0.85f, 0.96f, 1.0f});
    ASSERT_NE(panel, nullptr);
    panel->setPosition(Point(100.0f, 100.0f));
    root_->addChild(panel);
    createLabel("futurism_24p.fnt", "FLEET SYSTEMS", Point(0.0f, 1.0f), Point(30.0f, 395.0f), panel, noZOrder, 1.0f)
        ->setColor(InterfaceColors::amber);

    GuiMenu* menu = GuiMenu::create(panel);
    ASSERT_NE(menu, nullptr);
    panel->addChild(menu);
    GuiButton* button = GuiButton::create(1, GuiButton::KindStandard, InterfaceColors::cyan, 160, 40,
                                          InterfaceColors::panelFill);
    ASSERT_NE(button, nullptr);
    button->setLabel("LAUNCH", "futurism_24p.fnt", 1.0f);
    // Anchored at its lower left corner, the button covers (40, 290) to (200, 330) in the panel,
    // from which its pixel box follows.
    button->setAnchorPoint(Point(0.0f, 0.0f));
    button->setPosition(Point(40.0f, 290.0f));
    menu->addWidget(button);
    GuiSlider* slider = GuiSlider::create("ENGINE POWER", 2, 1, 0.65f);
    ASSERT_NE(slider, nullptr);
    slider->setAnchorPoint(Point(0.0f, 0.0f));
    slider->setPosition(Point(40.0f, 190.0f));
    menu->addWidget(slider);
    GuiSwitch* toggle = GuiSwitch::create(3, GuiSwitch::StyleSlide, InterfaceColors::cyan, "SHIELDS");
    ASSERT_NE(toggle, nullptr);
    toggle->setAnchorPoint(Point(0.0f, 0.0f));
    toggle->setPosition(Point(300.0f, 290.0f));
    menu->addWidget(toggle);
    toggle->setOn(true);

    ProgressBar* bar = ProgressBar::create(1);
    ASSERT_NE(bar, nullptr);
    bar->setPosition(Point(40.0f, 80.0f));
    panel->addChild(bar);
    bar->scheduleRepeating(&ProgressBar::update, 1.0f / 60.0f);
    bar->setValue(0.35f);
    CircleProgressBar* gauge = CircleProgressBar::create();
    ASSERT_NE(gauge, nullptr);
    gauge->setDiameter(90.0f);
    gauge->setLabelText("HULL");
    gauge->setPosition(Point(400.0f, 70.0f));
    panel->addChild(gauge);
    gauge->setProgress(0.7f);

    // The pointer rests on the button, showing its hover glow.
    root_->addChild(cursor);
    // One point given in two spaces: (120, 310) in the panel is (220, 410) in the window. The two
    // must agree and lie over the button.
    menu->mousePosition = Point(120.0f, 310.0f);
    cursor->setPosition(Point(100.0f + 120.0f, 100.0f + 310.0f));
    button->tooltip = "send the fleet to the gate";
    // The tooltip text is set before these 90 polling intervals, so that the box is up by the time
    // the frame is drawn.
    steps(90, GuiMenu::pollInterval);

    drawFrame();
    const std::string path = saveScreenshot("gui_panel");
    std::cout << "screenshot: " << path << std::endl;

    // The whole panel picture: 100 + 572 = 672 and 100 + 412 = 512.
    const Ink frameInk = inkIn(*window_, {100, 100, 672, 512});
    EXPECT_GT(frameInk.cyan, 1500);
    const Ink buttonInk = inkIn(*window_, {140, 390, 300, 430});
    EXPECT_GT(buttonInk.cyan, 200) << "button outline and label";
    const Ink sliderInk = inkIn(*window_, {140, 290, 348, 320});
    EXPECT_GT(sliderInk.warm, 500) << "slider track, fill and knob";
    const Ink switchInk = inkIn(*window_, {400, 390, 466, 426});
    EXPECT_GT(switchInk.cyan, 100) << "switch track and knob";
    const Ink barInk = inkIn(*window_, {140, 180, 348, 210});
    EXPECT_GT(barInk.warm, 500) << "progress bar frame and fill";
    // The gauge's box starts at its position and spans its diameter of 90; lit pixels are counted
    // here, so the hue does not matter.
    const Ink gaugeInk = inkIn(*window_, {500, 170, 590, 260});
    EXPECT_GT(gaugeInk.lit, 800) << "circular gauge ring and backdrop";
    // The band just under the button, whose lower edge is at 390.
    const Ink tooltipInk = inkIn(*window_, {240, 350, 500, 390});
    EXPECT_GT(tooltipInk.lit, 200) << "tooltip box and text";
}
