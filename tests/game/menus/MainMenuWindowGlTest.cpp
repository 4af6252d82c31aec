// The menu window base: its info message, its show and hide life cycle and
// the end of its fade-in, driven by setting the menu clock.
#include <gtest/gtest.h>

#include "MenuGlFixture.h"
#include "engine/platform/DesignSize.h"
#include "engine/render/GLProgram.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "game/menus/MainMenuWindow.h"
#include "support/OffscreenTarget.h"
#include "game/gui/MenuClock.h"
#include "game/shell/GameSettings.h"

using game::menuClock;
using menus_test::MenuGlTest;
using menus_test::TestWindow;

namespace {

class MainMenuWindowTest : public MenuGlTest {
protected:
    // The window's update at menu clock `at`.
    static void updateAt(TestWindow* window, float at) {
        // The window reads its times from menuClock, so the clock is set first and the frame time
        // can stay 0.
        menuClock = at;
        window->updateWindow(0.0f);
    }
};

TEST_F(MainMenuWindowTest, InfoMessageGrowsInHoldsFadesOutAndIsReplacedAtOnce) {
    TestWindow* window = TestWindow::create();
    ASSERT_NE(window, nullptr);
    root_->addChild(window);
    engine::LabelBMFont* label = window->infoLabel;

    // A start away from 0, so that the moments below have to be measured from the message and not
    // from the clock's beginning.
    menuClock = 10.0f;
    window->showInfoMessage("slot is locked!", 3.0f, game::MainMenuWindow::infoSoundSilent);
    EXPECT_EQ(label->getLabelText(), "slot is locked!");
    EXPECT_EQ(label->getPosition(), window->infoMessagePosition);
    // A window that keeps the default place shows the whole line above the
    // bottom edge (the designer's "saved" messages were cut off below it).
    EXPECT_EQ(label->getAnchorPoint(), engine::Point(0.0f, 1.0f));
    // With the anchor at the top left, the label's bottom edge is its y less its height. That edge
    // must lie 10 to 20 above the bottom of the screen.
    EXPECT_GE(label->getPosition().y - label->getContentSize().height, 10.0f);
    EXPECT_LE(label->getPosition().y - label->getContentSize().height, 20.0f);

    // Equal limits ask for one exact opacity; a wide range is used in the middle of a fade, where
    // only a partly clear label is expected.
    struct Moment {
        float since;
        int minOpacity;
        int maxOpacity;
        float scale;  // < 0: not checked
    };
    // The label is complete after 0.5 s, having shrunk from 1.5 to its normal size. It still holds
    // at 3.99 s, longer than the 3 s asked for, and is gone by 4.26 s.
    const Moment moments[] = {
        {0.0f, 0, 0, 1.5f},        {0.25f, 60, 200, -1.0f},  {0.5f, 255, 255, 1.0f},
        {3.99f, 255, 255, 1.0f},   {4.1f, 60, 200, -1.0f},   {4.26f, 0, 0, -1.0f},
    };
    // The rows run forward in time, because the last one ends the message and a later row would
    // find nothing to show.
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.since);
        updateAt(window, 10.0f + m.since);
        EXPECT_GE(label->getOpacity(), m.minOpacity);
        EXPECT_LE(label->getOpacity(), m.maxOpacity);
        if (m.scale > 0.0f) {
            EXPECT_FLOAT_EQ(label->getScale(), m.scale);
        }
    }
    // A negative start time marks that no message is running.
    EXPECT_LT(window->infoMessageStart, 0.0f) << "the message is over";

    // A second message during the first starts its own fade-in at once.
    window->showInfoMessage("first", 3.0f, game::MainMenuWindow::infoSoundSilent);
    updateAt(window, 11.0f);
    window->showInfoMessage("second", 3.0f, game::MainMenuWindow::infoSoundSilent);
    updateAt(window, 11.0f);
    EXPECT_EQ(label->getLabelText(), "second");
    // Opacity 0 is the first moment of a fade-in, as in the table's first row, so the new text
    // counts its time from its own call.
    EXPECT_EQ(label->getOpacity(), 0);
}

TEST_F(MainMenuWindowTest, InfoMessageSoundFollowsTheTextOrTheCaller) {
    TestWindow* window = TestWindow::create();
    root_->addChild(window);
    // Drops what was played while the window was made.
    takeSounds();
    struct Case {
        const char* text;
        int sound;
        std::vector<int> played;
    };
    // With the automatic choice the text decides: "SAVED" and "saved" both give 11, so case does
    // not matter, and the shortage of points gives 7. A caller's own id is played as it is, and
    // the silent choice wins whatever the text says.
    const Case cases[] = {
        {"Game SAVED!", game::MainMenuWindow::infoSoundAutomatic, {11}},
        {"settings saved!", game::MainMenuWindow::infoSoundAutomatic, {11}},
        {"not enough research points for part", game::MainMenuWindow::infoSoundAutomatic, {7}},
        {"Save", game::MainMenuWindow::infoSoundSilent, {}},
        {"pick a slot", 20, {20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        window->showInfoMessage(c.text, 3.0f, c.sound);
        EXPECT_EQ(takeSounds(), c.played);
    }
    for (const auto& [id, channel] : sounds_) {
        EXPECT_EQ(channel, static_cast<int>(game::AudioChannel::Hud));
    }
}

TEST_F(MainMenuWindowTest, ShowAndHideKeepTheirOwnPendingStates) {
    TestWindow* window = TestWindow::create();
    root_->addChild(window);
    // Closes at once, without a transition, and gives the test a known closed state to begin from.
    window->hideNow();
    EXPECT_FALSE(window->isShown);
    EXPECT_FALSE(window->isVisible());

    menuClock = 2.0f;
    window->showWindow();
    EXPECT_TRUE(window->isShown);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->inputDisabled);
    // The opening time is the menu clock at the call. It is kept when the open window is opened
    // again at 2.5.
    EXPECT_FLOAT_EQ(window->openedAt, 2.0f);
    menuClock = 2.5f;
    window->showWindow();
    EXPECT_FLOAT_EQ(window->openedAt, 2.0f) << "opening an open window changes nothing";

    window->beginHide();
    // A hide only notes its start and blocks input; the closing itself is left to a later update.
    EXPECT_FLOAT_EQ(window->hideStartedAt, 2.5f);
    EXPECT_TRUE(window->inputDisabled);
    EXPECT_TRUE(window->isVisible()) << "it stays while its fade-out runs";
    menuClock = 2.7f;
    window->beginHide();
    EXPECT_FLOAT_EQ(window->hideStartedAt, 2.5f) << "a second hide waits for the first";

    // Opening during the pending hide cancels it.
    window->showWindow();
    // The clock is now 1.5 s past the start of the cancelled hide, and the window must still be
    // open.
    updateAt(window, 4.0f);
    EXPECT_TRUE(window->isShown);
    EXPECT_TRUE(window->isVisible());

    // A hide completes after the transition and parks the window above.
    window->beginHide();
    // This hide began at clock 4.0, so the two updates fall 0.01 s before and 0.01 s after its
    // end.
    updateAt(window, 4.0f + window->transitionDuration - 0.01f);
    EXPECT_TRUE(window->isVisible());
    updateAt(window, 4.0f + window->transitionDuration + 0.01f);
    EXPECT_FALSE(window->isShown);
    EXPECT_FALSE(window->isVisible());
    // The closed window waits two design heights up, outside the screen: at a height of 1080 that
    // is 2160.
    EXPECT_FLOAT_EQ(window->getPositionY(), 2.0f * static_cast<float>(engine::designHeight));
}

TEST_F(MainMenuWindowTest, FadeInEndsWithOrWithoutTheTransitionShader) {
    for (const bool blur : {true, false}) {
        SCOPED_TRACE(blur ? "GUI blur on" : "GUI blur off");
        // Set before the window is created, because the number of its transition programs is
        // already fixed when create() returns.
        game::GameSettings::instance().renderGuiBlur = blur;
        TestWindow* window = TestWindow::create();
        root_->addChild(window);
        EXPECT_EQ(window->transitionPrograms.size(), blur ? 1u : 0u);
        // With the blur off the call returns null, so callers have to expect a window without a
        // program.
        EXPECT_EQ(window->addTransitionShader(window->getLayerTexture()) != nullptr, blur);

        menuClock = 1.0f;
        window->startFadeIn();
        window->showWindow();
        EXPECT_TRUE(window->inTransition);
        // Half a second into the fade, so both flags must still show it running.
        updateAt(window, 1.5f);
        EXPECT_FALSE(window->transitionOver);
        EXPECT_TRUE(window->inTransition);
        // The end is measured on the menu clock, which is why the fade also finishes when there is
        // no program to draw it.
        updateAt(window, 1.0f + window->transitionDuration + 0.01f);
        EXPECT_TRUE(window->transitionOver);
        // 1.1 s after the start. inTransition is cleared by its own limit of one second, apart
        // from transitionOver.
        updateAt(window, 2.1f);
        EXPECT_FALSE(window->inTransition) << "the transition flag lasts one second";
        root_->removeChildNode(window, true);
    }
}

TEST_F(MainMenuWindowTest, AtRestTheWindowIsDrawnThroughItsPlainProgram) {
    // The setting is shared by all tests, so its value is kept here and put back at the end.
    const bool blurWas = game::GameSettings::instance().renderGuiBlur;
    game::GameSettings::instance().renderGuiBlur = true;
    TestWindow* window = TestWindow::create();
    root_->addChild(window);
    ASSERT_EQ(window->transitionPrograms.size(), 1u);
    engine::GLProgram* transition = window->transitionPrograms[0];
    // The sprite of the layer texture is what draws the window, so its program shows which way the
    // window is drawn.
    engine::Sprite* sprite = window->getLayerTexture()->getSprite();

    menuClock = 1.0f;
    window->startFadeIn();
    window->showWindow();
    // Checked before the first update, so the program must have been set by the calls themselves.
    EXPECT_EQ(sprite->getShaderProgram(), transition) << "a transition takes its program at once";
    updateAt(window, 1.2f);
    EXPECT_EQ(sprite->getShaderProgram(), transition);
    updateAt(window, 1.0f + window->transitionDuration + 0.01f);
    // The first update after the end of the fade takes the transition program off the sprite.
    EXPECT_NE(sprite->getShaderProgram(), transition);
    drawFrame();
    // This picture is the reference for the same frame drawn the other way below.
    const std::vector<testing_support::Rgba8> plain = window_->pixels();

    // The same frame through the transition program at rest.
    game::plainProgramAtRest = false;
    // The clock is set to the same moment as for the first picture, so the two frames differ only
    // in the program used.
    updateAt(window, 1.0f + window->transitionDuration + 0.01f);
    EXPECT_EQ(sprite->getShaderProgram(), transition);
    drawFrame();
    // Compared as one truth value, so a failure does not print both pixel lists.
    EXPECT_TRUE(window_->pixels() == plain);
    // The flag is a global; with it set again, the update at 3.0 must return the sprite to the
    // plain program.
    game::plainProgramAtRest = true;

    updateAt(window, 3.0f);
    EXPECT_NE(sprite->getShaderProgram(), transition);
    window->startFadeOut();
    // Starting the fade-out brings the transition program back without waiting for an update.
    EXPECT_EQ(sprite->getShaderProgram(), transition);
    root_->removeChildNode(window, true);
    game::GameSettings::instance().renderGuiBlur = blurWas;
}

TEST_F(MainMenuWindowTest, NarrowDesignsTakeTheSmallerInfoFont) {
    const int savedWidth = engine::designWidth;
    // The two widths lie on either side of the limit: 1599 still takes the small font and 1600 the
    // large one.
    for (const auto& [width, font] : {std::pair{1599, "futurism_19p.fnt"}, std::pair{1600, "futurism_24p.fnt"}}) {
        // The width must be set before create(), because the label's font is chosen while the
        // window is made.
        engine::designWidth = width;
        TestWindow* window = TestWindow::create();
        root_->addChild(window);
        EXPECT_EQ(window->infoLabel->getFontFile(), font) << width;
        root_->removeChildNode(window, true);
    }
    // The design width is a global that other tests lay out by, so it goes back to its old value.
    engine::designWidth = savedWidth;
    drainPool();
}

}  // namespace
