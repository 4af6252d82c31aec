#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GuiGlFixture.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/GamePath.h"
#include "engine/platform/Headless.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/GuiSlider.h"
#include "game/gui/GuiSwitch.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/MoveToNonLinear.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/ProgressBar.h"
#include "game/shell/AudioManager.h"
#include "game/shell/GameSettings.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using engine::Point;
using namespace game;
using gui_test::RecordingListener;
using gui_test::WidgetEvent;
using Events = std::vector<WidgetEvent>;

namespace {

constexpr float poll = GuiMenu::pollInterval;

class WidgetsGlTest : public gui_test::MenuPanelGlTest {
protected:
    template <class W>
    W* add(W* widget, Point at) {
        EXPECT_NE(widget, nullptr);
        widget->setAnchorPoint(Point(0.0f, 0.0f));
        widget->setPosition(at);
        menu_->addWidget(widget);
        return widget;
    }
    // The pointer where the menu's next poll sees it.
    void pointAt(Point at) {
        moveMouse(at);
        step(poll);
    }

};

}  // namespace

// The in-game menus' 130-wide buttons: a caption that would run to the
// button's edges is drawn smaller, one that fits keeps its size.
TEST_F(WidgetsGlTest, AMenuButtonsCaptionKeepsClearOfItsEdges) {
    const struct {
        const char* text;
        bool shrinks;
    } cases[] = {{"main menu", true}, {"quit", false}, {"options", false}};
    for (const auto& c : cases) {
        GuiButton* button =
            GuiButton::create(1, GuiButton::KindStandard, InterfaceColors::cyan, 130, 35, InterfaceColors::panelFill);
        ASSERT_NE(button, nullptr);
        button->setLabel(c.text, "futurism_24p.fnt", 1.0f);
        const float fullWidth = button->getLabel()->getContentSize().width;
        button->keepLabelInside(GuiButton::captionMargin);
        const float scale = button->getLabel()->getScale();
        EXPECT_LE(fullWidth * scale, 130.0f - 2.0f * GuiButton::captionMargin + 0.01f) << c.text;
        EXPECT_EQ(scale < 1.0f, c.shrinks) << c.text << " is " << fullWidth << " wide";
        EXPECT_GT(scale, 0.85f) << c.text;
    }
    GuiButton* bare =
        GuiButton::create(2, GuiButton::KindStandard, InterfaceColors::cyan, 130, 35, InterfaceColors::panelFill);
    ASSERT_NE(bare, nullptr);
    bare->keepLabelInside(GuiButton::captionMargin);
    EXPECT_EQ(bare->getLabel(), nullptr);
}

TEST_F(WidgetsGlTest, ButtonLooksFollowHoverDisabledAndFades) {
    GuiButton* button = add(GuiButton::create(5, GuiButton::KindStandard, InterfaceColors::cyan, 120, 30,
                                              InterfaceColors::panelFill),
                            Point(100.0f, 100.0f));
    ASSERT_NE(button->getBody(), nullptr);
    ASSERT_NE(button->getGlow(), nullptr);
    EXPECT_EQ(button->getGlow()->getOpacity(), 0);
    button->setLabel("launch", "futurism_24p.fnt", 1.0f);
    button->setLabel("abort", "futurism_16p.fnt", 0.5f);
    EXPECT_EQ(button->getLabel()->getLabelText(), "abort");
    EXPECT_EQ(button->getLabel()->getFontFile(), "futurism_24p.fnt");  // the first font stays
    EXPECT_EQ(button->getLabel()->getScale(), 0.5f);

    // Hovering raises the glow to its maximum within 0.25 s (after the
    // button's first half second in the menu).
    steps(31, poll);
    pointAt(Point(110.0f, 110.0f));
    steps(16, poll);
    EXPECT_EQ(button->getGlowLevel(), 180.0f);
    step(poll);
    EXPECT_EQ(button->getGlow()->getOpacity(), 180);
    pointAt(Point(600.0f, 500.0f));
    steps(60, poll);
    EXPECT_LT(button->getGlowLevel(), 1.0f);

    // Releasing over a pressed button plays nothing and reports 1003.
    pointAt(Point(110.0f, 110.0f));
    pressLeft();
    releaseLeft();
    EXPECT_EQ(listener_->events, (Events{{5, 1001}, {5, 1003}}));

    // Disabled and never faded: the dimmed look, nothing else moves.
    button->setDisabled(true);
    step(poll);
    EXPECT_EQ(button->getLabel()->getOpacity(), 100);
    button->setDisabled(false);
    step(poll);
    EXPECT_EQ(button->getLabel()->getOpacity(), 255);
    EXPECT_EQ(button->getBody()->getOpacity(), 255);

    // Faded to half, every part follows the ratio.
    button->fadeOut(1.0f, false);
    steps(30, poll);
    EXPECT_NEAR(button->getBody()->getOpacity(), 127, 5);
    EXPECT_EQ(button->getLabel()->getOpacity(), button->getBody()->getOpacity());
}

TEST_F(WidgetsGlTest, ButtonImagesAndGradientKind) {
    GuiButton* tall = add(GuiButton::create(1, 0, InterfaceColors::cyan, 40, 80, InterfaceColors::panelFill),
                          Point());
    tall->setImage("slide_knob.png");  // 32 x 32, 0.8 of the narrower side
    ASSERT_NE(tall->getImage(), nullptr);
    EXPECT_FLOAT_EQ(tall->getImage()->getScale(), 0.8f * 40.0f / 32.0f);
    EXPECT_EQ(tall->getImage()->getPosition(), Point(20.0f, 40.0f));
    testing_support::LogCapture log;
    tall->setImage("missing_picture.png");
    EXPECT_EQ(tall->getImage(), nullptr);
    EXPECT_TRUE(log.contains("ERROR! BUTTON INVALID! FILE_NAME: missing_picture.png"));

    GuiButton* gradient = add(GuiButton::create(2, GuiButton::KindGradientImages, InterfaceColors::cyan, 64, 64,
                                                InterfaceColors::panelFill),
                              Point(200.0f, 0.0f));
    EXPECT_EQ(gradient->getBody(), nullptr);
    EXPECT_EQ(gradient->getGlow(), nullptr);
    gradient->setGradientImages("switch_indicator_light.png", "slide_knob.png");
    ASSERT_NE(gradient->getBaseImage(), nullptr);
    ASSERT_NE(gradient->getHoverImage(), nullptr);
    EXPECT_FLOAT_EQ(gradient->getBaseImage()->getScale(), 0.8f * 64.0f / 32.0f);
    steps(31, poll);
    gradient->fadeOut(0.1f, false);
    steps(10, poll);
    EXPECT_FALSE(gradient->getBaseImage()->isVisible());
    gradient->fadeIn(0.1f, false);
    steps(10, poll);
    EXPECT_FALSE(gradient->getBaseImage()->isVisible());  // hidden for good

    // A disabled button never faded shows its image at 150.
    GuiButton* withImage = add(GuiButton::create(3, 0, InterfaceColors::cyan, 80, 40, InterfaceColors::panelFill),
                               Point(400.0f, 0.0f));
    withImage->setImage("pan_symbol.png");
    withImage->setDisabled(true);
    step(poll);
    EXPECT_EQ(static_cast<engine::Sprite*>(withImage->getImage())->getOpacity(), 150);
}

TEST_F(WidgetsGlTest, SliderTrackClickReportsFirstThenEases) {
    GuiSlider* slider = add(GuiSlider::create("volume", 11, 1, 0.2f), Point(100.0f, 100.0f));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->getContentSize(), engine::Size(208.0f, 30.0f));
    EXPECT_EQ(slider->getKnobMinimum(), Point(15.0f, 15.0f));
    EXPECT_EQ(slider->getKnobMaximum(), Point(193.0f, 15.0f));
    EXPECT_FALSE(slider->getBar()->getValueLabel()->isVisible());
    step(poll);
    EXPECT_FLOAT_EQ(slider->getBar()->displayedValue, 0.2f);  // the initial value shows at once
    EXPECT_EQ(slider->getValueLabel()->getLabelText(), "20%");
    // The value is readable: the font's own size, under the track (clear of
    // its rim), its corner on a whole pixel.
    engine::LabelBMFont* value = slider->getValueLabel();
    EXPECT_FLOAT_EQ(value->getScale(), 1.0f);
    EXPECT_LT(value->getPositionY(), 0.0f);
    const float left = 100.0f + value->getPositionX() - value->getContentSize().width;
    EXPECT_FLOAT_EQ(left, std::round(left));
    const float knobX = 15.0f + 178.0f * 0.2f;
    EXPECT_FLOAT_EQ(slider->getKnob()->getPositionX(), knobX);

    float valueSeenInEvent = -1.0f;
    listener_->onEvent = [&](int, int code, engine::Node*) {
        if (code == 1001) {
            valueSeenInEvent = slider->getValue();
        }
    };
    const float clickX = 150.0f;  // 100 units from the knob, a whole number as the poll truncates
    pointAt(Point(100.0f + clickX, 110.0f));
    pressLeft();
    EXPECT_EQ(listener_->events, (Events{{11, 1001}}));
    EXPECT_FLOAT_EQ(valueSeenInEvent, 0.2f);  // the report comes before the change
    const float target = (clickX - 15.0f) / 178.0f;
    EXPECT_FLOAT_EQ(slider->getValue(), target);

    // The bar, the knob and the value label follow the eased value for 0.25 s.
    steps(8, poll);
    const float midway = slider->getBar()->displayedValue;
    EXPECT_GT(midway, 0.2f + (target - 0.2f) * 0.6f);
    EXPECT_LT(midway, target);
    EXPECT_FLOAT_EQ(slider->getKnob()->getPositionX(), 15.0f + 178.0f * midway);
    steps(8, poll);
    EXPECT_FLOAT_EQ(slider->getBar()->displayedValue, target);
    EXPECT_EQ(slider->getValueLabel()->getLabelText(),
              std::to_string(static_cast<int>(target * 100.0f)) + "%");
    releaseLeft();
    EXPECT_EQ(listener_->events, (Events{{11, 1001}, {11, 1003}}));
}

TEST_F(WidgetsGlTest, SliderKnobDragClampsAndReleasesAnywhere) {
    GuiSlider* slider = add(GuiSlider::create("music", 12, 1, 0.5f), Point(100.0f, 100.0f));
    step(poll);
    const Point knob = slider->getKnob()->getPosition() + Point(100.0f, 100.0f);
    pointAt(knob);
    pressLeft();
    EXPECT_TRUE(slider->isKnobHeld());
    // A move takes the knob to where that move put the pointer at once.
    moveMouse(Point(500.0f, 115.0f));
    EXPECT_GT(slider->getValue(), 0.5f);
    pointAt(Point(700.0f, 115.0f));
    EXPECT_EQ(slider->getValue(), 1.0f);
    pointAt(Point(705.0f, 115.0f));  // far past the end
    steps(20, poll);
    EXPECT_EQ(slider->getValue(), 1.0f);
    EXPECT_EQ(slider->getValueLabel()->getLabelText(), "100%");
    pointAt(Point(700.0f, 400.0f));  // released off the slider
    releaseLeft();
    EXPECT_EQ(listener_->events, (Events{{12, 1001}, {12, 1004}, {12, 1004}, {12, 1004}, {12, 1004}, {12, 1003}}));
    EXPECT_EQ(slider->getValue(), 1.0f);
    EXPECT_FALSE(slider->isKnobHeld());

    // A press elsewhere released over the slider moves it without a report.
    listener_->events.clear();
    pointAt(Point(700.0f, 500.0f));
    pressLeft();
    pointAt(Point(159.0f, 110.0f));
    releaseLeft();
    EXPECT_TRUE(listener_->events.empty());
    EXPECT_FLOAT_EQ(slider->getValue(), 44.0f / 178.0f);

    slider->enableHoverValue();
    slider->enableHoverValue();
    ASSERT_NE(slider->getHoverLabel(), nullptr);
    pointAt(Point(204.0f, 110.0f));
    EXPECT_TRUE(slider->getHoverLabel()->isVisible());
    EXPECT_EQ(slider->getHoverLabel()->getLabelText(), "50%");
    EXPECT_EQ(slider->getHoverLabel()->getPosition(), Point(104.0f - 20.0f, 10.0f + 30.0f));
    pointAt(Point(700.0f, 500.0f));
    EXPECT_FALSE(slider->getHoverLabel()->isVisible());
}

// The value under the pointer stands 30 above it, where the slider's name or
// a panel's caption above the track is: a caption it covers gives way while
// it shows (text never lies on text), one it does not cover stays, and one
// its owner hid stays hidden.
TEST_F(WidgetsGlTest, TheHoverValueHidesOnlyTheCaptionsItCovers) {
    GuiSlider* slider = add(GuiSlider::create("music", 15, 1, 0.5f), Point(100.0f, 100.0f));
    auto caption = [&](const char* text, Point at) {
        engine::LabelBMFont* label =
            createLabel("futurism_19p.fnt", text, Point(0.5f, 0.0f), at, root_, noZOrder, 1.0f);
        slider->addHoverCaption(label);
        return label;
    };
    // A panel's caption over the track's right part, one far off, and one
    // its owner hides.
    engine::LabelBMFont* right = caption("chance", Point(320.0f, 132.0f));
    engine::LabelBMFont* apart = caption("far away", Point(600.0f, 400.0f));
    engine::LabelBMFont* ownersOwn = caption("hidden", Point(320.0f, 132.0f));
    ownersOwn->setVisible(false);
    slider->enableHoverValue();
    engine::LabelBMFont* name = slider->getNameLabel();  // centred above the track

    struct Case {
        Point pointer;
        bool hoverShown, nameShown, rightShown;
    };
    const Case cases[] = {
        {Point(204.0f, 115.0f), true, false, true},  // the middle: over the name
        {Point(290.0f, 115.0f), true, true, false},  // the right part: over the panel's caption
        {Point(120.0f, 115.0f), true, true, true},   // the left end: clear of both
        {Point(700.0f, 500.0f), false, true, true},  // off the slider: everything back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pointer.x));
        pointAt(c.pointer);
        EXPECT_EQ(slider->getHoverLabel()->isVisible(), c.hoverShown);
        EXPECT_EQ(name->isVisible(), c.nameShown);
        EXPECT_EQ(right->isVisible(), c.rightShown);
        EXPECT_TRUE(apart->isVisible());
        EXPECT_FALSE(ownersOwn->isVisible());
    }
}

// A click within the knob's reach grabs the knob and moves nothing on the
// press; the release moves the value to the click, and the release report
// must already carry it (an options panel stores what it reads then).
TEST_F(WidgetsGlTest, SliderClickNearTheKnobReportsTheValueItEndsAt) {
    GuiSlider* slider = add(GuiSlider::create("ambience", 14, 0, 0.5f), Point(100.0f, 100.0f));
    step(poll);
    float valueAtRelease = -1.0f;
    listener_->onEvent = [&](int, int code, engine::Node*) {
        if (code == 1003) {
            valueAtRelease = slider->getValue();
        }
    };
    const float clickY = 15.0f + 178.0f * 0.5f - 20.0f;  // 20 units under the knob's centre
    pointAt(Point(115.0f, 100.0f + clickY));
    pressLeft();
    EXPECT_TRUE(slider->isKnobHeld());
    EXPECT_EQ(slider->getValue(), 0.5f);
    releaseLeft();
    EXPECT_EQ(listener_->events, (Events{{14, 1001}, {14, 1003}}));
    EXPECT_FLOAT_EQ(slider->getValue(), (clickY - 15.0f) / 178.0f);
    EXPECT_FLOAT_EQ(valueAtRelease, slider->getValue());
}

TEST_F(WidgetsGlTest, VerticalSliderGrowsUpward) {
    GuiSlider* slider = add(GuiSlider::create("zoom", 13, 0, 0.0f), Point(100.0f, 100.0f));
    EXPECT_EQ(slider->getContentSize(), engine::Size(30.0f, 208.0f));
    EXPECT_EQ(slider->getBar()->getRotation(), -90.0f);
    step(poll);
    pointAt(Point(115.0f, 100.0f + 15.0f + 178.0f * 0.5f));
    pressLeft();
    releaseLeft();
    EXPECT_FLOAT_EQ(slider->getValue(), 0.5f);
}

TEST_F(WidgetsGlTest, SlideSwitchAnimatesKnobAndLight) {
    GuiSwitch* toggle = add(GuiSwitch::create(21, GuiSwitch::StyleSlide, InterfaceColors::cyan, "shields"),
                            Point(100.0f, 100.0f));
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->getContentSize(), engine::Size(66.0f, 36.0f));
    EXPECT_EQ(toggle->getKnob()->getPosition(), toggle->getOffPosition());
    EXPECT_EQ(toggle->getLight()->getPosition(), toggle->getOnPosition());
    EXPECT_EQ(toggle->getLight()->getColor(), (engine::RgbColor{255, 0, 0}));
    EXPECT_EQ(toggle->getCaption()->getPosition(), Point(33.0f, 36.0f));

    bool onDuringEvent = false;
    listener_->onEvent = [&](int, int, engine::Node*) { onDuringEvent = toggle->isOn(); };
    pointAt(Point(120.0f, 110.0f));
    pressLeft();
    EXPECT_EQ(listener_->events, (Events{{21, 1001}}));
    EXPECT_TRUE(onDuringEvent);
    steps(16, poll);  // a little over 0.25 s
    const float expectedX = 18.48f + (47.52f - 18.48f) * MoveToNonLinear::easedProgress(1.0f);
    EXPECT_NEAR(toggle->getKnob()->getPositionX(), expectedX, 1e-3f);
    steps(8, poll);
    EXPECT_EQ(toggle->getLight()->getPosition(), toggle->getOffPosition());
    EXPECT_EQ(toggle->getLight()->getColor(), (engine::RgbColor{0, 255, 0}));
    steps(40, poll);
    EXPECT_EQ(toggle->getLight()->getOpacity(), 255);
    releaseLeft();
    EXPECT_EQ(listener_->events.size(), 1u);  // slide switches report nothing on release

    // Disabled: presses change nothing.
    toggle->setDisabled(true);
    pressLeft();
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(listener_->events.size(), 1u);

    toggle->setOnInstant(false);
    EXPECT_EQ(toggle->getKnob()->getPosition(), toggle->getOffPosition());
    EXPECT_FALSE(toggle->isOn());
}

TEST_F(WidgetsGlTest, RadioGroupKeepsExactlyOneToggleOn) {
    auto group = std::make_shared<GuiSwitchGroup>();
    std::vector<GuiSwitch*> toggles;
    for (int i = 0; i < 3; ++i) {
        GuiSwitch* toggle = GuiSwitch::createImageToggle(30 + i, InterfaceColors::cyan, 60, 30, "", "x");
        ASSERT_NE(toggle, nullptr);
        add(toggle, Point(100.0f + 100.0f * static_cast<float>(i), 100.0f));
        toggle->radio = true;
        toggle->group = group;
        group->push_back(toggle);
        toggles.push_back(toggle);
    }
    EXPECT_FALSE(toggles[0]->getCaption()->isVisible());  // a one-letter caption only shapes the body
    EXPECT_EQ(toggles[0]->getBody()->getOpacity(), 150);
    auto onCount = [&] {
        return std::count_if(toggles.begin(), toggles.end(), [](GuiSwitch* t) { return t->isOn(); });
    };
    const int order[] = {0, 2, 2, 1, 0, 0};
    for (int index : order) {
        listener_->events.clear();
        const bool wasOn = toggles[static_cast<std::size_t>(index)]->isOn();
        pointAt(Point(110.0f + 100.0f * static_cast<float>(index), 110.0f));
        pressLeft();
        releaseLeft();
        EXPECT_EQ(onCount(), 1) << "after pressing " << index;
        EXPECT_TRUE(toggles[static_cast<std::size_t>(index)]->isOn());
        if (wasOn) {
            // The active member ignores the press entirely (the release still reports).
            EXPECT_EQ(listener_->events, (Events{{30 + index, 1003}}));
        } else {
            EXPECT_EQ(listener_->events, (Events{{30 + index, 1001}, {30 + index, 1003}}));
        }
    }
    step(poll);
    EXPECT_EQ(toggles[0]->getBody()->getOpacity(), 255);
    EXPECT_EQ(toggles[1]->getBody()->getOpacity(), 150);

    // A member destroyed leaves the group; the others carry on.
    menu_->removeWidget(toggles[1]);
    drainPool();
    EXPECT_EQ(group->size(), 2u);
    pointAt(Point(310.0f, 110.0f));
    pressLeft();
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_FALSE(toggles[0]->isOn());
}

TEST_F(WidgetsGlTest, ImageToggleOutsideAGroupAndAutoOff) {
    GuiSwitch* toggle = add(GuiSwitch::createImageToggle(40, InterfaceColors::cyan, 80, 40, "pan_symbol.png", "map"),
                            Point(100.0f, 100.0f));
    ASSERT_NE(toggle->getImage(), nullptr);
    ASSERT_NE(toggle->getBody(), nullptr);
    EXPECT_EQ(toggle->getContentSize(), toggle->getBody()->getContentSize());
    EXPECT_FLOAT_EQ(toggle->getImage()->getScale(), 0.75f * toggle->getBody()->getContentSize().width / 32.0f);
    EXPECT_TRUE(toggle->getCaption()->isVisible());
    pointAt(Point(110.0f, 110.0f));
    pressLeft();
    EXPECT_TRUE(toggle->isOn());
    pressLeft();  // on and not in a group: off again, still reported
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(listener_->events, (Events{{40, 1001}, {40, 1001}}));

    GuiSwitch* timed = add(GuiSwitch::create(41, GuiSwitch::StyleSlide, InterfaceColors::amber, "boost"),
                           Point(400.0f, 100.0f));
    timed->autoOffDelay = 2.0f;
    listener_->events.clear();
    pointAt(Point(410.0f, 110.0f));
    pressLeft();
    steps(110, poll);
    EXPECT_TRUE(timed->isOn());
    steps(20, poll);
    EXPECT_FALSE(timed->isOn());
    EXPECT_EQ(listener_->events, (Events{{41, 1001}}));
}

namespace {

// Interface clicks reach the live audio manager (a loopback one here, with
// the game's sounds). Every play that starts draws two numbers from the game
// generator, which is how the test counts the plays.
class WidgetSoundsGlTest : public WidgetsGlTest {
protected:
    void SetUp() override {
        WidgetsGlTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        namespace fs = std::filesystem;
        fs::create_directories(folder_.file("SOUNDS"));
        for (const auto& entry : fs::directory_iterator(TESSARY_ASSETS_DIR "/SOUNDS")) {
            fs::create_symlink(entry.path(), folder_.file("SOUNDS/" + entry.path().filename().string()));
        }
        folder_.write("PLAYERS/conf.cfg", "{}");
        engine::setGameFolder(folder_.path());
        engine::setLogFolder(folder_.path());
        engine::setHeadless(true);
        GameSettings::setExitHandler([] { ADD_FAILURE() << "conf.cfg was not usable"; });
        GameSettings::instance().volumeSfx = 1.0f;
        audio_ = std::make_unique<AudioManager>(AudioManager::Output::Loopback, 48000);
    }
    void TearDown() override {
        audio_.reset();
        GameSettings::setExitHandler(nullptr);
        engine::setGameFolder("");
        engine::setLogFolder("");
        WidgetsGlTest::TearDown();
    }

    // Plays started by `action` (each draws pitch and volume from the
    // visual stream).
    template <class Action>
    int playsDuring(Action action) {
        engine::visualRandom().seed(4242);
        action();
        engine::RandomGenerator replay(4242);
        for (int draws = 0; draws <= 20; ++draws) {
            if (replay.state() == engine::visualRandom().state()) {
                return draws / 2;
            }
            replay.next();
        }
        return -1;
    }

    testing_support::TempDir folder_;
    std::unique_ptr<AudioManager> audio_;
};

}  // namespace

TEST_F(WidgetSoundsGlTest, ClicksPlayWhereTheWidgetsSay) {
    GuiButton* button = add(GuiButton::create(1, 0, InterfaceColors::cyan, 80, 30, InterfaceColors::panelFill),
                            Point(100.0f, 100.0f));
    pointAt(Point(110.0f, 110.0f));
    EXPECT_EQ(playsDuring([&] { pressLeft(); }), 1);
    EXPECT_EQ(playsDuring([&] { releaseLeft(); }), 0);  // no release sound by default
    button->releaseSound = 4;
    pressLeft();
    EXPECT_EQ(playsDuring([&] { releaseLeft(); }), 1);
    button->pressSound = -1;
    EXPECT_EQ(playsDuring([&] { pressLeft(); }), 0);
    releaseLeft();

    GuiSwitch* slide = add(GuiSwitch::create(2, GuiSwitch::StyleSlide, InterfaceColors::cyan, "a"),
                           Point(300.0f, 100.0f));
    pointAt(Point(310.0f, 110.0f));
    EXPECT_EQ(playsDuring([&] { pressLeft(); }), 1);
    releaseLeft();
    EXPECT_EQ(playsDuring([&] { pressLeft(); }), 1);  // turning off clicks too
    releaseLeft();
    (void)slide;

    GuiSwitch* toggle = add(GuiSwitch::createImageToggle(3, InterfaceColors::cyan, 60, 30, "", "on"),
                            Point(500.0f, 100.0f));
    pointAt(Point(510.0f, 110.0f));
    EXPECT_EQ(playsDuring([&] { pressLeft(); }), 1);
    EXPECT_TRUE(toggle->isOn());
    releaseLeft();
    EXPECT_EQ(playsDuring([&] { pressLeft(); }), 0);  // an image toggle turning off is silent
    EXPECT_FALSE(toggle->isOn());
    releaseLeft();
}
