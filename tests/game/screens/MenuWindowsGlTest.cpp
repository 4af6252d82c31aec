// The title windows: the main menu's buttons and keys, the options' resolution
// list and apply, the volume dialog and the credits file.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "MenuGlFixture.h"
#include "engine/base/Random.h"
#include "engine/platform/DesignSize.h"
#include "engine/platform/KeyCodes.h"
#include "engine/platform/audio/AudioChannelGroup.h"
#include "engine/render/LabelBMFont.h"
#include "engine/scene/Director.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiSlider.h"
#include "game/gui/GuiSwitch.h"
#include "game/gui/MenuClock.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MenuWindowId.h"
#include "game/menus/VolumeAdjustDialog.h"
#include "game/screens/CreditsMenu.h"
#include "game/screens/CreditsText.h"
#include "game/screens/MainMenu.h"
#include "game/screens/OptionsMenu.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"
#include "support/KeptPictureCheck.h"
#include "support/LogCapture.h"

using game::GameSettings;
using game::MainMenuManager;
using menus_test::MenuGlTest;

namespace {

// Drives the title windows by widget events and key dispatches, then checks what they show and
// what they leave behind in the settings and game state singletons, the audio channel groups, the
// log and the written config file. Tests that need a running menu get one from menuAt, or start
// the scene directly when its first second matters; others create a window or dialog alone, add it
// to root_ and check it there. Since settings outlive a window, tests assign the fields they
// depend on before creating it. takeSounds empties the list of played sounds, so a call before an
// action leaves just that action's sounds for the next call.
class MenuWindowsTest : public MenuGlTest {
protected:
    void SetUp() override {
        MenuGlTest::SetUp();
        // A skip raised inside the base SetUp returns from that function alone, so without this
        // check the code below would run without the display it needs.
        if (IsSkipped()) {
            return;
        }
        useTitleWindows();
        GameSettings& settings = GameSettings::instance();
        // 1920 x 1080 is a listed size, at index 1 of the resolution list, so an options window
        // opened without further setup has nothing to apply. The default resolution flag starts
        // true so that a test can see apply clear it.
        settings.resWidth = 1920;
        settings.resHeight = 1080;
        settings.fullScreen = false;
        settings.useDefaultResolution = true;
    }

    // Starts the scene at the given window and lets a second pass, so that the opening is over
    // before a test sends events. Sounds of the opening are dropped, otherwise they would show up
    // in the first list a test compares.
    MainMenuManager* menuAt(int id) {
        MainMenuManager* scene = startMenuScene(id);
        run(1.0f);
        takeSounds();
        return scene;
    }
};

TEST_F(MenuWindowsTest, MainMenuButtonsActOnReleaseAndQuitAlreadyOnPress) {
    MainMenuManager* scene = menuAt(game::MenuWindowMainMenu);
    auto* menu = dynamic_cast<game::MainMenu*>(scene->getWindow(0));
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->backButton->isVisible());

    // Pairs each button with the window id it must open: options 6, about 7, play 3.
    for (const auto& [tag, target] : {std::pair{game::MainMenu::optionsTag, 6}, std::pair{game::MainMenu::aboutTag, 7},
                                      std::pair{game::MainMenu::playTag, 3}}) {
        menu->widgetEvent(tag, game::GuiEventPressed, nullptr);
        EXPECT_EQ(scene->getCurrentWindow(), menu) << tag << " waits for the release";
        menu->widgetEvent(tag, game::GuiEventReleased, nullptr);
        EXPECT_EQ(scene->getCurrentWindow()->windowId, target);
        // While fading out the main menu takes no events.
        menu->widgetEvent(game::MainMenu::quitTag, game::GuiEventPressed, nullptr);
        // Also guards the last check of the test: a purge requested here would make that one pass
        // without the final press.
        EXPECT_FALSE(director_->isPurgeRequested());
        // Returns to the main menu and waits until it takes events again. The next round needs
        // this, and so does the quit press after the loop.
        game::showMenuWindow(scene, 0, 0.75f);
        run(1.0f);
    }
    // No release follows, so the purge request can come from the press alone.
    menu->widgetEvent(game::MainMenu::quitTag, game::GuiEventPressed, nullptr);
    EXPECT_TRUE(director_->isPurgeRequested());
}

// Without devCheats the keys are logged but change neither the scene nor the menu; with it, the
// same space key hides the menu.
TEST_F(MenuWindowsTest, DeveloperKeysNeedDevCheats) {
    MainMenuManager* scene = menuAt(game::MenuWindowMainMenu);
    game::MainMenuWindow* menu = scene->getWindow(0);
    {
        testing_support::LogCapture log;
        director_->dispatchKeyUp('T');
        director_->dispatchKeyUp(engine::KeySpace);
        // 84 is the character code of 'T', so the key did arrive and was turned down by the menu,
        // not lost on the way.
        EXPECT_TRUE(log.contains("keypress: 84"));
        EXPECT_EQ(director_->getNextScene(), nullptr);
        run(1.0f);
        EXPECT_TRUE(menu->isShown) << "a player is never left without the menu";
    }
    GameSettings::instance().devCheats = true;
    director_->dispatchKeyUp(engine::KeySpace);
    run(1.0f);
    EXPECT_FALSE(menu->isVisible());
    // The settings object outlives the test, so the flag is put back for those that follow.
    GameSettings::instance().devCheats = false;
}

TEST_F(MenuWindowsTest, OptionsFindTheConfiguredResolutionOrShowItUnlisted) {
    struct Case {
        int width;
        int height;
        int index;
        const char* label;
    };
    // 1921 x 1079 is one pixel off in both directions and still resolves to index 1, while its
    // label keeps the configured numbers. 1366 x 768 matches no entry, which gives index -1 and
    // again a label with the configured size.
    const Case cases[] = {{1920, 1080, 1, "1920 x 1080"}, {1921, 1079, 1, "1921 x 1079"}, {1366, 768, -1, "1366 x 768"}};
    for (const Case& c : cases) {
        // The size goes in before the window is created, because index and label are checked with
        // no frame in between.
        GameSettings::instance().resWidth = c.width;
        GameSettings::instance().resHeight = c.height;
        game::OptionsMenu* options = game::OptionsMenu::create();
        ASSERT_NE(options, nullptr);
        root_->addChild(options);
        EXPECT_EQ(options->resolutionIndex, c.index) << c.label;
        EXPECT_EQ(options->resolutionLabel->getLabelText(), c.label);
    }
    drainPool();
}

// The options keep their picture while nothing on them changes: every
// frame, at 60 and at 5 frames a second, standing, while a slider glides to
// a new value and while a message shows and fades, is the frame they draw
// afresh at that instant.
TEST_F(MenuWindowsTest, TheKeptOptionsPictureIsTheWindowDrawnAfresh) {
    for (const int fps : {60, 5}) {
        SCOPED_TRACE(testing::Message() << fps << " frames a second");
        MainMenuManager* scene = menuAt(game::MenuWindowOptions);
        auto* options = dynamic_cast<game::OptionsMenu*>(scene->getWindow(game::MenuWindowOptions));
        ASSERT_NE(options, nullptr);
        ASSERT_TRUE(options->isKeptWhileStill());
        // The check gets its frames through three callbacks: advance time, draw, and read the
        // pixels back.
        testing_support::KeptPictureCheck check(
            *options, fps, [this](float dt) { step(dt); }, [this] { drawFrame(); },
            [this] { return window_->pixels(); });
        // With the second run by menuAt, the frames below reach 3.6 s, past the 3 s after which
        // the dialog loads. A load in the middle of the check could put the slider back, as
        // setValue without a release stores nothing.
        options->volumeDialog->update(3.0f);  // past its load of the stored volumes
        // Marks the one stretch in which the test changes nothing; it is cleared before the slider
        // moves.
        check.standing = true;
        check.frames(1.0f);
        check.standing = false;
        options->volumeDialog->masterSlider->setValue(0.2f);
        check.frames(0.6f);
        // The message is asked for 0.5 s and followed for a whole second, so both its showing and
        // its fading fall within compared frames.
        options->showInfoMessage("settings saved!", 0.5f, game::MainMenuWindow::infoSoundSilent);
        check.frames(1.0f);
        check.expectFaithful("options");
        // The scene goes before the next frame rate starts one of its own.
        root_->removeChildNode(scene, true);
        drainPool();
    }
}

TEST_F(MenuWindowsTest, ArrowsClampButCountAsAChangeSoApplyRestarts) {
    // An unlisted size, so the selection starts at -1 and the first arrow has to bring it into the
    // list.
    GameSettings::instance().resWidth = 1366;
    GameSettings::instance().resHeight = 768;
    MainMenuManager* scene = menuAt(game::MenuWindowOptions);
    auto* options = dynamic_cast<game::OptionsMenu*>(scene->getWindow(6));
    ASSERT_NE(options, nullptr);
    // One step back from -1 would leave the list, so the index is clamped to 0, the entry 2560 x
    // 1440.
    options->widgetEvent(game::OptionsMenu::previousResolutionTag, game::GuiEventReleased, nullptr);
    EXPECT_EQ(options->resolutionIndex, 0);
    EXPECT_EQ(options->resolutionLabel->getLabelText(), "2560 x 1440");
    // Four steps from 0 go 1, 2 and then stay at 2, the last entry.
    for (int i = 0; i < 4; ++i) {
        options->widgetEvent(game::OptionsMenu::nextResolutionTag, game::GuiEventReleased, nullptr);
    }
    EXPECT_EQ(options->resolutionIndex, 2);
    EXPECT_EQ(options->resolutionLabel->getLabelText(), "1600 x 900");
    options->widgetEvent(game::OptionsMenu::applyTag, game::GuiEventReleased, nullptr);

    const GameSettings& settings = GameSettings::instance();
    EXPECT_EQ(settings.resWidth, 1600);
    EXPECT_EQ(settings.resHeight, 900);
    EXPECT_FALSE(settings.useDefaultResolution);
    // The file is read as well as the settings in memory: the purge ends this run, so the choice
    // has to be on disk by then.
    const std::string written = folder_.read("PLAYERS/conf.cfg");
    EXPECT_NE(written.find("\"res_w\" : 1600"), std::string::npos) << written;
    EXPECT_NE(written.find("\"use_default_resolution\" : false"), std::string::npos);
    EXPECT_TRUE(game::GameState::instance().restartRequested);
    // This is the flag by which the start-up scene skips its logo after a restart.
    EXPECT_TRUE(game::GameState::instance().restartedByOptions);
    EXPECT_TRUE(director_->isPurgeRequested());
}

TEST_F(MenuWindowsTest, ApplyKeepsTheConfiguredSizeWhenNoListedEntryIsChosen) {
    // Only the switch was used, the configured size is not listed; or the
    // list is empty and an arrow was pressed.
    for (const bool emptyList : {false, true}) {
        SCOPED_TRACE(emptyList ? "no modes" : "unlisted size");
        GameSettings& settings = GameSettings::instance();
        if (emptyList) {
            // The list is not filled again in the loop, so the pass that needs it runs first.
            settings.availableResolutions.clear();
        }
        settings.resWidth = 1366;
        settings.resHeight = 768;
        settings.fullScreen = false;
        testing_support::LogCapture log;
        game::OptionsMenu* options = game::OptionsMenu::create();
        root_->addChild(options);
        if (emptyList) {
            options->widgetEvent(game::OptionsMenu::nextResolutionTag, game::GuiEventReleased, nullptr);
            EXPECT_TRUE(log.contains("ERROR! NO AVAILABLE RESOLUTIONS!"));
            EXPECT_EQ(options->resolutionLabel->getLabelText(), "1366 x 768");
        } else {
            // Flips full screen from the false set above to true without touching the resolution,
            // which stays at index -1.
            options->fullScreenSwitch->onPress();
        }
        // An arrow counts as a change even when there was no entry to move to.
        EXPECT_TRUE(options->settingsChanged);
        options->widgetEvent(game::OptionsMenu::applyTag, game::GuiEventReleased, nullptr);
        EXPECT_EQ(settings.resWidth, 1366);
        EXPECT_EQ(settings.resHeight, 768);
        // True in the switch pass, false in the empty list pass, where the switch was left alone.
        EXPECT_EQ(settings.fullScreen, !emptyList);
        EXPECT_TRUE(game::GameState::instance().restartRequested);
        // Cleared so that the second pass cannot succeed on the flag left by the first.
        game::GameState::instance().restartRequested = false;
    }
    drainPool();
}

TEST_F(MenuWindowsTest, UnchangedApplySavesAndSaysSoWithoutARestart) {
    MainMenuManager* scene = menuAt(game::MenuWindowOptions);
    auto* options = dynamic_cast<game::OptionsMenu*>(scene->getWindow(6));
    // Set directly in the settings, past the window, so apply sees no change of its own and yet
    // must write the value. 0.25 is exact in binary, which keeps its text in the file predictable.
    GameSettings::instance().volumeMaster = 0.25f;
    options->widgetEvent(game::OptionsMenu::applyTag, game::GuiEventReleased, nullptr);
    EXPECT_EQ(options->infoLabel->getLabelText(), "settings saved!");
    EXPECT_FLOAT_EQ(options->infoMessageDuration, 3.0f);
    // menuAt has already emptied the list, so sound 11 comes from the apply.
    EXPECT_EQ(takeSounds(), (std::vector<int>{11}));
    EXPECT_FALSE(game::GameState::instance().restartRequested);
    EXPECT_FALSE(director_->isPurgeRequested());
    EXPECT_NE(folder_.read("PLAYERS/conf.cfg").find("\"volume_master\" : 0.25"), std::string::npos);

    // The back arrow twice within a second goes back once.
    testing_support::LogCapture log;
    // The second release comes 0.5 s after the first, inside the second in which a repeat is
    // ignored.
    options->widgetEvent(game::BackButtonTag, game::GuiEventReleased, nullptr);
    run(0.5f);
    options->widgetEvent(game::BackButtonTag, game::GuiEventReleased, nullptr);
    int shown = 0;
    for (const std::string& line : log.lines()) {
        // Counts the log lines, because the current window would be 0 after one return as well as
        // after two.
        shown += line.find("SHOW MENU: 0") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(scene->getCurrentWindow()->windowId, 0);
}

TEST_F(MenuWindowsTest, VolumeReleaseStoresItsOwnVolumeAndOnlySfxPlaysItsSample) {
    game::VolumeAdjustDialog* dialog = game::VolumeAdjustDialog::create();
    root_->addChild(dialog);
    GameSettings& settings = GameSettings::instance();
    // Three different values, none equal to the 0.5 the sliders still show, so a slider value
    // stored by mistake would be noticed.
    settings.volumeMaster = 0.8f;
    settings.volumeSfx = 0.6f;
    settings.volumeAmbience = 0.4f;
    // A frame of zero length leaves the dialog's 3 s until loading untouched.
    step(0.0f);
    takeSounds();

    // A release in the first 3 s, while the others still show 0.5, stores
    // the released volume only: the player's other volumes stay.
    dialog->masterSlider->setValue(0.0f);
    dialog->widgetEvent(game::VolumeAdjustDialog::masterTag, game::GuiEventReleased, dialog->masterSlider);
    // Refreshes the labels without bringing the load nearer. The master label follows its slider
    // to 0%, while the sfx label still reads 50% from its slider although 0.6 is stored.
    dialog->update(0.0f);
    EXPECT_EQ(settings.volumeMaster, 0.0f);
    EXPECT_FLOAT_EQ(settings.volumeSfx, 0.6f);
    EXPECT_FLOAT_EQ(settings.volumeAmbience, 0.4f);
    EXPECT_EQ(audio_->channelGroup(game::AudioChannel::Master)->volume(), 0.0f);
    // The channel group holds the stored 0.4, not the 0.5 of the slider that has not been loaded
    // yet.
    EXPECT_FLOAT_EQ(audio_->channelGroup(game::AudioChannel::Ambience)->volume(), 0.4f);
    EXPECT_EQ(dialog->masterValueLabel->getLabelText(), "0%");
    EXPECT_EQ(dialog->sfxValueLabel->getLabelText(), "50%");
    EXPECT_TRUE(takeSounds().empty());

    dialog->ambienceSlider->setValue(0.3f);
    dialog->widgetEvent(game::VolumeAdjustDialog::ambienceTag, game::GuiEventReleased, dialog->ambienceSlider);
    EXPECT_FLOAT_EQ(settings.volumeAmbience, 0.3f);
    EXPECT_FLOAT_EQ(settings.volumeSfx, 0.6f);
    EXPECT_TRUE(takeSounds().empty());
    dialog->sfxSlider->setValue(0.9f);
    dialog->widgetEvent(game::VolumeAdjustDialog::sfxTag, game::GuiEventReleased, dialog->sfxSlider);
    // Sound 54 is the sample; the master and ambience releases above left the list empty.
    EXPECT_EQ(takeSounds(), (std::vector<int>{54}));
    EXPECT_FLOAT_EQ(audio_->channelGroup(game::AudioChannel::Sfx)->volume(), 0.9f);
    // Dragging changes nothing until the release.
    dialog->widgetEvent(game::VolumeAdjustDialog::sfxTag, game::GuiEventContinuing, dialog->sfxSlider);
    EXPECT_TRUE(takeSounds().empty());

    // After 3 s the stored values come back into the sliders, once: the
    // released ones keep what the player set.
    settings.volumeAmbience = 0.7f;
    // The updates so far passed zero time, so 3.1 s crosses the limit in one call. Ambience takes
    // 0.7 from the settings in place of the 0.3 released earlier, which shows that the sliders are
    // filled from the stored values.
    dialog->update(3.1f);
    EXPECT_TRUE(dialog->loaded);
    EXPECT_FLOAT_EQ(dialog->ambienceSlider->getValue(), 0.7f);
    EXPECT_FLOAT_EQ(dialog->masterSlider->getValue(), 0.0f);
    EXPECT_FLOAT_EQ(dialog->sfxSlider->getValue(), 0.9f);
    settings.volumeAmbience = 0.1f;
    // A second load would bring the slider to 0.1; it stays at 0.7.
    dialog->update(1.0f);
    EXPECT_FLOAT_EQ(dialog->ambienceSlider->getValue(), 0.7f);
}

TEST_F(MenuWindowsTest, MuteTwiceReturnsToTheFirstState) {
    GameSettings& settings = GameSettings::instance();
    // Set before the dialog is created, since the switch takes its first state from it.
    settings.muteSounds = false;
    game::VolumeAdjustDialog* dialog = game::VolumeAdjustDialog::create();
    root_->addChild(dialog);
    EXPECT_FALSE(dialog->muteSwitch->isOn());
    testing_support::LogCapture log;
    for (const bool expected : {true, false}) {
        // The switch is set first and the event sent after it, as the handler is expected to bring
        // the setting and the master group to the switch's state. Unlike the sliders, mute acts on
        // the press.
        dialog->muteSwitch->setOn(expected);
        dialog->widgetEvent(game::VolumeAdjustDialog::muteTag, game::GuiEventPressed, dialog->muteSwitch);
        EXPECT_EQ(settings.muteSounds, expected);
        EXPECT_EQ(audio_->channelGroup(game::AudioChannel::Master)->isMuted(), expected);
    }
    EXPECT_TRUE(log.contains("MUTE STATE SET: 1"));
    EXPECT_TRUE(log.contains("MUTE STATE SET: 0"));
}

TEST_F(MenuWindowsTest, CreditsShowTheFileLineByLineUnderItsHeading) {
    // The file has to exist before the window is created, as its label is checked straight after.
    // Windows line ends are used to show that the carriage returns are dropped and the line breaks
    // kept.
    folder_.write("credits_strings.txt", "first credit\r\nsecond credit\r\nthird\r\n");
    game::CreditsMenu* credits = game::CreditsMenu::create();
    ASSERT_NE(credits, nullptr);
    root_->addChild(credits);
    EXPECT_EQ(credits->additionalCreditsLabel->getLabelText(), "first credit\nsecond credit\nthird\n");
    EXPECT_EQ(credits->backWindowId, 0);
    EXPECT_FLOAT_EQ(credits->additionalCreditsTitle->getPositionY(),
                    credits->additionalCreditsLabel->getPositionY() + 15.0f);

    // A file that is not there gives an empty block.
    testing_support::LogCapture log;
    EXPECT_TRUE(game::loadCreditsText("no_such_credits.txt").empty());
    EXPECT_TRUE(log.contains("NO CREDITS FILE: no_such_credits.txt"));
    drainPool();
}

TEST(CreditsTextTest, ControlCharactersGoAndLongFilesAreCut) {
    // The carriage return and \x01 go; the line break, the tab and \x7f stay.
    EXPECT_EQ(game::cleanCreditsText("a\r\nb\tc\x01\x7f\n"), "a\nb\tc\x7f\n");
    // 100 bytes over the limit, so the result must be cut to exactly maxCreditsBytes.
    const std::string huge(game::maxCreditsBytes + 100, 'x');
    EXPECT_EQ(game::cleanCreditsText(huge).size(), game::maxCreditsBytes);
}

}  // namespace

TEST_F(MenuWindowsTest, TitleEffectsFollowAtTheSameTimesAtAnyFrameRate) {
    // Each effect's start and the interval drawn for the next one, over half
    // a minute of the main menu at 60 and at 5 frames a second.
    std::vector<std::vector<std::pair<float, float>>> runs;
    for (const float frame : {1.0f / 60.0f, 0.2f}) {
        // The same seed for both runs, so that the frame rate is the one thing that differs
        // between them.
        engine::gameSrand(7);
        // Started directly, not through menuAt, whose extra second would pass before the recording
        // and not in frames of this length.
        MainMenuManager* scene = startMenuScene(game::MenuWindowMainMenu);
        ASSERT_NE(scene, nullptr);
        auto* menu = dynamic_cast<game::MainMenu*>(scene->getWindow(game::MenuWindowMainMenu));
        ASSERT_NE(menu, nullptr);
        std::vector<std::pair<float, float>> effects;
        // Gives 1800 frames at 60 and 150 at 5 frames a second; adding 0.5 rounds a quotient that
        // lands just under the whole number.
        for (int i = 0; i < static_cast<int>(30.0f / frame + 0.5f); ++i) {
            run(frame, frame);
            // A start of 0 means no effect has run yet. A start that differs from the last one
            // recorded marks a new effect, and the interval read with it is the wait until the
            // next.
            if (menu->lastEffectStart > 0.0f && (effects.empty() || effects.back().first != menu->lastEffectStart)) {
                effects.emplace_back(menu->lastEffectStart, menu->effectInterval);
            }
        }
        runs.push_back(effects);
        scene->removeFromParent();
    }
    ASSERT_GE(runs[0].size(), 6u);
    // Has to stop the test on failure, because the loop below indexes both runs by the size of the
    // first.
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (std::size_t i = 0; i < runs[0].size(); ++i) {
        // A millisecond is far less than the 0.2 s frame of the second run, so starts must be kept
        // as due times and not as the time of the frame that noticed them. Intervals are compared
        // exactly, being the same draws in the same order.
        EXPECT_NEAR(runs[0][i].first, runs[1][i].first, 1e-3f) << "effect " << i;
        EXPECT_EQ(runs[0][i].second, runs[1][i].second) << "effect " << i;
    }
    // The first starts 5 s in, each next one its interval after the last.
    EXPECT_NEAR(runs[1][0].first, 5.0f, 1e-3f);
    for (std::size_t i = 1; i < runs[1].size(); ++i) {
        // For example, a start at 5 s with an interval of 4 s puts the next at 9 s, even if no
        // frame falls there.
        EXPECT_NEAR(runs[1][i].first, runs[1][i - 1].first + runs[1][i - 1].second, 1e-3f) << "effect " << i;
    }
}
