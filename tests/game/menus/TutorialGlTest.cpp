// The game's self-teaching: the tips queue and its panel, the slide shows
// (start mode, paging, jumps), the galaxy tutorial objectives and the
// in-game options panel, each on the test display with the build's fonts
// and pictures; a 1920 x 1080 screenshot of each kept in the build folder.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "MenuGlFixture.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/ShipDesignPart.h"
#include "game/catalogue/PartSize.h"
#include "game/designer/ArmourGroupSet.h"
#include "game/designer/ShipDesignTipsPanel.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/StarSystemData.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiSwitch.h"
#include "game/gui/GuiWidget.h"
#include "game/gui/MenuClock.h"
#include "game/menus/GalaxyTutorialPanel.h"
#include "game/menus/GameOptionsPanel.h"
#include "game/menus/GameTipsSystem.h"
#include "game/menus/TutorialPanel.h"
#include "game/menus/TutorialSlide.h"
#include "game/shell/FleetSlot.h"
#include "game/shell/GameModes.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/UnitType.h"
#include "support/LogCapture.h"

using game::GalaxyTutorialPanel;
using game::GameOptionsPanel;
using game::GameTipsSystem;
using game::TutorialPanel;
using menus_test::MenuGlTest;

namespace {

// The tests pass this code straight to widgetEvent together with a widget's tag, which stands for
// a finished click without pointer input or hit testing.
constexpr int released = game::GuiEventReleased;

// Sets the global state the tips, slides and options panel read (settings, game mode, clocks,
// current profile) to known values before each test and puts most of it back afterwards. The tests
// here write to those globals freely, so a test that changes another one should have it reset in
// TearDown too.
class TutorialTest : public MenuGlTest {
protected:
    void SetUp() override {
        MenuGlTest::SetUp();
        // GTEST_SKIP in the base set-up only returns from that function, so the skip has to be
        // tested for here before going on. TearDown still runs after a skip; profile_ is then null
        // and deleting it does nothing.
        if (IsSkipped()) {
            return;
        }
        // The tips switch is a global setting, so it is turned on explicitly; with it off, pushTip
        // would drop what the tests queue.
        game::GameSettings::instance().disableGameTips = false;
        game::GameMode = game::gameModeConquest;
        game::gameTime = 0.0f;
        // The fixture owns the profile and GameState only borrows the pointer. TearDown therefore
        // clears that pointer before the delete.
        profile_ = new game::PlayerProfile("ADA", game::ColorScheme{});
        game::GameState::instance().profile = profile_;
    }
    void TearDown() override {
        game::GameState& state = game::GameState::instance();
        state.profile = nullptr;
        // The galaxy and the current system may point at members of a derived fixture, so they are
        // let go here, before that fixture object is destroyed.
        state.galaxy = nullptr;
        state.currentStarSystem = nullptr;
        delete profile_;
        game::GameSettings::instance().disableGameTips = false;
        game::gameTime = 0.0f;
        // One test moves the options panel to the battle HUD; the host is a global and would
        // otherwise carry over into the next test.
        game::OptionsPanelHost = game::OptionsHostGalaxyMap;
        // The base tear-down comes last, as it removes the scenes and makers this class was built
        // on.
        MenuGlTest::TearDown();
    }

    // A tips system on the root, set up for the host with the given hooks.
    GameTipsSystem* makeTips(int host, game::GameTipsHooks hooks = {}) {
        GameTipsSystem* tips = GameTipsSystem::create();
        EXPECT_NE(tips, nullptr);
        root_->addChild(tips);
        // The window hook is overwritten with the root whatever the caller passed, so a test fills
        // in only the callbacks it wants to observe.
        hooks.window = root_;
        tips->setup(host, hooks);
        return tips;
    }
    // The tips system's update at a menu clock.
    static void tickAt(GameTipsSystem* tips, float clock) {
        // The clock is set outright and update gets a frame time of 0, so the tip's waits can be
        // tested at exact instants. Movement of the panel needs real frame time, which is why
        // tests that check its position call steps as well.
        game::menuClock = clock;
        tips->update(0.0f);
    }
    TutorialPanel* makeSlides(int set) {
        TutorialPanel* panel = TutorialPanel::create(set);
        EXPECT_NE(panel, nullptr);
        panel->setAnchorPoint(engine::Point(0.5f, 0.5f));
        // The panel starts hidden; a test has to call open before it tries paging or the
        // countdown.
        panel->setVisible(false);
        panel->buildSlideIndex();
        root_->addChild(panel);
        return panel;
    }
    static std::vector<int> togglesOn(const TutorialPanel* panel) {
        std::vector<int> on;
        for (std::size_t i = 0; i < panel->indexToggles.size(); ++i) {
            if (panel->indexToggles[i]->isOn()) {
                on.push_back(static_cast<int>(i));
            }
        }
        return on;
    }
    void useDesignSize(int width, int height) {
        windowWidth = width;
        windowHeight = height;
    }

    // Owned here: made in SetUp, deleted in TearDown, and null when the set-up was skipped.
    game::PlayerProfile* profile_ = nullptr;
};

// --- tips ------------------------------------------------------------------

TEST_F(TutorialTest, TipsQueuedTogetherShowOneAtATimeASecondAfterEachDismissal) {
    GameTipsSystem* tips = makeTips(game::TipsHostShipDesigner);
    tips->pushTip(game::TipDesigns);
    tips->pushTip(game::TipMothership);
    tips->pushTip(-1);
    tips->pushTip(12);
    ASSERT_EQ(tips->queue.size(), 2u) << "kinds outside 0 to 11 are dropped";

    // The limit is strict: at exactly 1.0 nothing is shown, at 1.01 the first tip is.
    tickAt(tips, 1.0f);
    EXPECT_EQ(tips->currentType, -1) << "nothing before menuClock passes 1 s";
    tickAt(tips, 1.01f);
    EXPECT_EQ(tips->currentType, game::TipDesigns);
    EXPECT_EQ(tips->titleLabel->getLabelText(), "DESIGNS");
    EXPECT_FALSE(tips->canDismiss);
    // The tip appeared at 1.01, so 28.99 s have passed: well beyond the 2 s after which it may be
    // dismissed, yet it is still up and the second tip still waits in the queue.
    tickAt(tips, 30.0f);
    EXPECT_EQ(tips->currentType, game::TipDesigns) << "a tip never times out";
    EXPECT_TRUE(tips->canDismiss) << "a click may dismiss it after 2 s";
    EXPECT_EQ(tips->queue.size(), 1u);

    // The menu clock still reads 30.0 from the last tick, so that is the time of the dismissal.
    // The next tip is due once the clock is past 31.0: 30.9 is too early, 31.05 is late enough.
    tips->widgetEvent(GameTipsSystem::dismissTag, released, nullptr);
    EXPECT_EQ(tips->currentType, -1);
    tickAt(tips, 30.9f);
    EXPECT_EQ(tips->currentType, -1) << "the second waits a second after the dismissal";
    tickAt(tips, 31.05f);
    EXPECT_EQ(tips->currentType, game::TipMothership);
    EXPECT_EQ(tips->titleLabel->getLabelText(), "MOTHERSHIP");
    EXPECT_TRUE(tips->queue.empty());
}

// "Now press the turn button and wait for the mothership to be complete"
// stays while it is built and goes, shown or queued, once it is.
TEST_F(TutorialTest, TheMothershipTipGoesOnceTheMothershipIsBuilt) {
    GameTipsSystem* tips = makeTips(game::TipsHostGalaxyMap);
    profile_->currentShipName = "players_ship";
    game::FleetSlot& mothership = profile_->fleetSlots[game::motherShipSlot];
    // An open slot with a build start turn and a duration is a ship under construction, which is
    // the state that keeps this tip on show.
    mothership.open = true;
    mothership.buildStartTurn = 1;
    mothership.buildDuration = 2;
    tips->pushTip(game::TipMothership);
    tickAt(tips, 2.0f);
    ASSERT_EQ(tips->currentType, game::TipMothership);
    tickAt(tips, 10.0f);
    EXPECT_EQ(tips->currentType, game::TipMothership) << "still being built";

    // Both build fields at -1 mean that no build is running, and the full health ratio says that a
    // ship is there. Together they make the slot count as built.
    mothership.buildStartTurn = -1;
    mothership.buildDuration = -1;
    mothership.healthRatio = 1.0f;
    tickAt(tips, 10.1f);
    EXPECT_EQ(tips->currentType, -1) << "built: the tip goes";
    // The tick above passed no frame time, so the panel has not moved yet. Eighty frames of 1/60
    // s, about 1.33 s, let it reach its hidden position to within 2 units.
    steps(80, 1.0f / 60.0f);
    EXPECT_NEAR(tips->getPosition().y, tips->hiddenPosition.y, 2.0f);

    // One still waiting in the queue behind another tip goes too.
    tips->pushTip(game::TipDesigns);
    // The mothership is already built at this point, so the tip is accepted into the queue but
    // must be dropped by the next update, although it is not the one on show.
    tips->pushTip(game::TipMothership);
    // The last tip went at 10.1, so the one second pause is long over. The same update shows the
    // designs tip and clears the mothership tip, which leaves the queue empty.
    tickAt(tips, 20.0f);
    EXPECT_EQ(tips->currentType, game::TipDesigns);
    EXPECT_TRUE(tips->queue.empty());
}

TEST_F(TutorialTest, PreviousTipBeforeAnyTipSaysSoAndAfterADismissalSlidesTheTextBack) {
    std::vector<std::string> messages;
    game::GameTipsHooks hooks;
    // Messages are collected instead of shown; the second argument is ignored, since the test is
    // about the text only.
    hooks.showInfoMessage = [&messages](const std::string& text, float) { messages.push_back(text); };
    GameTipsSystem* tips = makeTips(game::TipsHostShipDesigner, hooks);
    ASSERT_NE(tips->previousTipButton, nullptr);

    // No tip has been shown yet, so there is no text to bring back, and the click must end in a
    // message and not in an empty panel.
    tips->widgetEvent(GameTipsSystem::previousTipTag, released, nullptr);
    EXPECT_EQ(messages, std::vector<std::string>{"no previous tip to show"});

    tips->pushTip(game::TipPartCount);
    tickAt(tips, 2.0f);
    tips->dismissTip();
    // The panel has to be fully out of view first; otherwise finding it at the shown position
    // later would not prove that the recall moved it.
    steps(80, 1.0f / 60.0f);
    EXPECT_NEAR(tips->getPosition().y, tips->hiddenPosition.y, 2.0f);
    tips->widgetEvent(GameTipsSystem::previousTipTag, released, nullptr);
    steps(80, 1.0f / 60.0f);
    EXPECT_NEAR(tips->getPosition().y, tips->shownPosition.y, 2.0f) << "the last text comes back";
    EXPECT_NE(tips->textLabel->getLabelText().find("rank up"), std::string::npos);
    // Recalling a tip only slides the old text back in: currentType stays -1, so the recalled text
    // does not count as the current tip.
    EXPECT_EQ(tips->currentType, -1) << "a recalled tip is not a new one";
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(TutorialTest, RankPointsReminderComesOncePerProfileAndSetsItsFlagWithTipsOff) {
    struct Case {
        int32_t rankPoints;
        bool tipsOff;
        std::size_t queued;
        bool flagSet;
    };
    // One point is below the limit, so nothing happens and the flag stays clear. Two points queue
    // the reminder, call the arrow hook and set the flag. Two points with tips off set the flag
    // alone, so that switching tips on later does not bring up the old reminder.
    const Case cases[] = {{1, false, 0u, false}, {2, false, 1u, true}, {2, true, 0u, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rank points " << c.rankPoints << " tips off " << c.tipsOff);
        // The profile is shared by the cases, so its flags are cleared each time; a flag left set
        // by the second case would hide what the third one does.
        profile_->tutorialFlags = {};
        profile_->rankPoints = c.rankPoints;
        game::GameSettings::instance().disableGameTips = c.tipsOff;
        int arrows = 0;
        game::GameTipsHooks hooks;
        hooks.showRankMenuArrow = [&arrows] { ++arrows; };
        GameTipsSystem* tips = makeTips(game::TipsHostGalaxyMap, hooks);
        tips->dismissedAt = -1.0f;  // keep the queue where it is
        tickAt(tips, 5.0f);
        // The second update, 4 s on with the points unspent, checks that the reminder is not
        // queued again and the arrow not called twice.
        tickAt(tips, 9.0f);
        EXPECT_EQ(tips->queue.size(), c.queued);
        EXPECT_EQ(profile_->tutorialFlags[game::FlagTipSpendRankPoints], c.flagSet);
        EXPECT_EQ(arrows, static_cast<int>(c.queued));
        // The hook holds a reference to the local arrows counter, so the system must be off the
        // root before this pass of the loop ends.
        tips->removeFromParentWithCleanup(true);
    }
    // A profile that was reminded (the flag saved) is not reminded again.
    game::GameSettings::instance().disableGameTips = false;
    // The last case left the profile with two points and the flag set. With tips on again, the
    // flag is the only thing that holds the reminder back.
    GameTipsSystem* again = makeTips(game::TipsHostGalaxyMap);
    again->dismissedAt = -1.0f;
    tickAt(again, 20.0f);
    EXPECT_TRUE(again->queue.empty());
}

TEST_F(TutorialTest, TipsSwitchedOffQueueNothingAndHideAShownPanel) {
    GameTipsSystem* tips = makeTips(game::TipsHostShipDesigner);
    game::GameSettings::instance().disableGameTips = true;
    testing_support::LogCapture log;
    tips->pushTip(game::TipDesigns);
    // Tips enter the queue by two ways, made from a kind by pushTip or ready made through
    // appendTip. Both must respect the switch, hence the two log lines expected below.
    game::GameTip prepared = game::makeGameTip(game::TipRecommendedSpecs, 0.0f);
    tips->appendTip(prepared);
    EXPECT_TRUE(tips->queue.empty());
    EXPECT_EQ(log.count("GAME TIPS DISABLED!"), 2);
    tickAt(tips, 5.0f);
    EXPECT_FALSE(tips->isVisible());
}

// --- slide shows -----------------------------------------------------------

TEST_F(TutorialTest, StartModeHoldsPagingFiveSecondsAndOffersStartOnlyOnTheLastSlideAfterTheCountdown) {
    TutorialPanel* panel = makeSlides(game::SlideSetBattle);
    int closes = 0;
    bool endedStartMode = false;
    // The hook counts its calls and keeps its argument, which tells the host whether this close
    // ended start mode or was an ordinary one.
    panel->hooks.onClose = [&](bool ended) {
        ++closes;
        endedStartMode = ended;
    };
    ASSERT_EQ(panel->slides.size(), 8u);
    panel->addStartButton();
    panel->open();
    ASSERT_NE(panel->startButton, nullptr);

    // The panel was opened at game time 0, so at 4.5 half a second of the hold is left. The label
    // gives it as seconds and hundredths, 00:50, and a click on next is ignored.
    game::gameTime = 4.5f;
    panel->widgetEvent(TutorialPanel::nextTag, released, nullptr);
    EXPECT_EQ(panel->currentSlide, 0) << "paging held";
    panel->update(0.0f);
    EXPECT_EQ(panel->countdownLabel->getLabelText(), "00:50");

    // Half a second past the hold, paging works and the countdown rests at 00:00 instead of going
    // negative. The start and dismiss buttons need the last slide as well as the end of the
    // countdown.
    game::gameTime = 5.5f;
    panel->widgetEvent(TutorialPanel::nextTag, released, nullptr);
    EXPECT_EQ(panel->currentSlide, 1);
    panel->update(0.0f);
    EXPECT_EQ(panel->countdownLabel->getLabelText(), "00:00");
    EXPECT_FALSE(panel->startButton->isVisible()) << "not on the last slide yet";
    EXPECT_FALSE(panel->dismissButton->isVisible());

    // Index toggles have consecutive tags, so first tag plus 7 jumps to slide index 7, the eighth
    // and last, without paging through the others.
    panel->widgetEvent(TutorialPanel::firstToggleTag + 7, released, nullptr);
    // The buttons and the page label are read after an update, so a jump is always followed by one
    // here.
    panel->update(0.0f);
    EXPECT_TRUE(panel->startButton->isVisible());
    EXPECT_TRUE(panel->dismissButton->isVisible());
    EXPECT_EQ(panel->pageLabel->getLabelText(), "8/8");

    panel->widgetEvent(TutorialPanel::dismissTag, released, nullptr);
    EXPECT_FALSE(panel->isOpen);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(endedStartMode);
    EXPECT_FALSE(panel->startMode);
    panel->close();
    EXPECT_EQ(closes, 1) << "closing a closed panel does nothing";
    // The close leaves the panel visible at first; it takes an update that carries it past one
    // second to hide it.
    panel->update(1.1f);
    EXPECT_FALSE(panel->isVisible()) << "hidden a second after the close";
}

TEST_F(TutorialTest, PagingStopsAtBothEndsAndBadIndicesAreIgnored) {
    // This set has a single slide, so it is first and last at once and both paging buttons must be
    // disabled.
    TutorialPanel* waves = makeSlides(game::SlideSetWaves);
    waves->open();
    waves->update(0.0f);
    EXPECT_EQ(waves->pageLabel->getLabelText(), "1/1");
    EXPECT_TRUE(waves->nextButton->isDisabled());
    EXPECT_TRUE(waves->previousButton->isDisabled());

    TutorialPanel* designer = makeSlides(game::SlideSetShipDesigner);
    testing_support::LogCapture log;
    designer->open();
    // Already at slide 0, so this logs the one "NO MORE SLIDE!". The two messages differ by an S
    // before the exclamation mark, which keeps their counts apart.
    designer->previousSlide();
    EXPECT_EQ(designer->currentSlide, 0);
    // Six steps from slide 0 in a set of five: four of them move to index 4 and the other two each
    // log "NO MORE SLIDES!".
    for (int i = 0; i < 6; ++i) {
        designer->nextSlide();
    }
    EXPECT_EQ(designer->currentSlide, 4);
    // The valid indices are 0 to 4, so these two lie just outside on either side; both leave the
    // current slide as it was.
    designer->showSlide(-1);
    designer->showSlide(5);
    EXPECT_EQ(designer->currentSlide, 4);
    EXPECT_EQ(log.count("INVALID SLIDE INDEX!"), 2);
    EXPECT_EQ(log.count("NO MORE SLIDES!"), 2);
    EXPECT_EQ(log.count("NO MORE SLIDE!"), 1);
    // A plain slide shows its heading and picture, never its empty labels.
    const game::TutorialSlide* slide = designer->slides[4];
    EXPECT_TRUE(slide->labels[game::TutorialSlide::HeadingLabel]->isVisible());
    EXPECT_FALSE(slide->labels[game::TutorialSlide::BodyLabel]->isVisible());
    ASSERT_NE(slide->image, nullptr);
    EXPECT_GT(slide->image->getContentSize().width, 0.0f) << "the picture is there";
}

// --- objectives ------------------------------------------------------------

class ObjectivesTest : public TutorialTest {
protected:
    void SetUp() override {
        TutorialTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // The extractor is listed first on purpose: the order in which the objectives visit the
        // systems can then be told from the order of this list.
        galaxy_.systems = {&extractor_, &defence_};
        game::GameState::instance().galaxy = &galaxy_;
        game::GameTipsHooks hooks;
        tips_ = makeTips(game::TipsHostGalaxyMap, hooks);
        // With a negative dismissal time no tip is taken off the queue for display, so queuedTypes
        // sees each one that was added, in order.
        tips_->dismissedAt = -1.0f;
        objectives_ = tips_->objectivesPanel;
        ASSERT_NE(objectives_, nullptr);
        // Records which galaxy slide an objective asks for instead of opening the slide show.
        objectives_->openGalaxySlides = [this](int slide) { slidesOpened_.push_back(slide); };
    }
    void TearDown() override {
        // The systems are declared after galaxy_ and so are destroyed before it; emptying the list
        // keeps the galaxy from holding pointers to them at that moment.
        galaxy_.systems.clear();
        TutorialTest::TearDown();
    }
    std::vector<int> queuedTypes() const {
        std::vector<int> types;
        for (const game::GameTip& tip : tips_->queue) {
            types.push_back(tip.type);
        }
        return types;
    }

    game::GalaxyData galaxy_;
    game::StarSystemData extractor_;
    game::StarSystemData defence_;
    GameTipsSystem* tips_ = nullptr;
    GalaxyTutorialPanel* objectives_ = nullptr;
    std::vector<int> slidesOpened_;
};

TEST_F(ObjectivesTest, MetObjectivesRunInTheirOrderAndFinishWithTheCompletionTip) {
    profile_->motherShipsDesigned = {1};
    profile_->currentShipName = "FALCON";
    // Still being built: its tip stays queued.
    game::FleetSlot& mothership = profile_->fleetSlots[game::motherShipSlot];
    mothership.open = true;
    mothership.buildStartTurn = 0;
    mothership.buildDuration = 1;
    extractor_.fortificationType = game::FortificationExtraction;
    defence_.fortificationType = game::FortificationDefence;
    // One call handles several met objectives at once, in their fixed order. The two systems give
    // slides 5 and 4 although the list holds them the other way round.
    objectives_->checkObjectives();
    EXPECT_EQ(queuedTypes(), (std::vector<int>{game::TipDesigns, game::TipMothership}));
    EXPECT_EQ(slidesOpened_, (std::vector<int>{5, 4})) << "the defence fort is visited before the extractor";
    // No current star system is set yet, so this objective must stay open after the first check.
    EXPECT_FALSE(profile_->tutorialFlags[game::FlagObjectiveFlyToSystem]);

    extractor_.maxMetalExtraction = 3.0f;
    game::GameState::instance().currentStarSystem = &extractor_;
    profile_->statistics[game::StatPartsResearched] = 1.0f;
    // Half health is enough: a ship that is present counts, whether or not it is at full strength.
    game::FleetSlot slot;
    slot.open = true;
    slot.healthRatio = 0.5f;
    profile_->fleetSlots[2] = slot;
    // The entry is null, so checkObjectives can count it but must not read through it; it is taken
    // out again right after the call.
    galaxy_.weapons.push_back(nullptr);
    objectives_->checkObjectives();
    galaxy_.weapons.clear();
    // The first two tips appear once each although the check has run twice, because an objective
    // already flagged is not announced again. The completion tip comes last.
    EXPECT_EQ(queuedTypes(), (std::vector<int>{game::TipDesigns, game::TipMothership, game::TipDrones,
                                               game::TipTutorialComplete}));
    EXPECT_TRUE(GalaxyTutorialPanel::allObjectivesDone(*profile_));
    EXPECT_EQ(objectives_->objectiveLabels[5]->getColor(), (engine::RgbColor{0, 255, 0}));

    // The owner's next check hides the finished panel; no second tip 9.
    tickAt(tips_, 5.0f);
    EXPECT_FALSE(objectives_->isVisible());
    // Hiding the finished panel adds nothing to the queue: still the four tips from before.
    EXPECT_EQ(tips_->queue.size(), 4u);
}

TEST_F(ObjectivesTest, ADestroyerSlotCountsOnlyWhileBuildingOrHoldingAShip) {
    struct Case {
        int32_t slotNumber;
        bool open;
        int32_t buildStartTurn;
        float healthRatio;
        bool met;
    };
    // In slot 2, build start -1 with health 0 is an empty slot and fails. Start turn 0 is a real
    // turn and counts as building, and health 0.2 counts as a ship. A closed slot fails even with
    // both, and the mothership's own slot never counts as a destroyer.
    const Case cases[] = {{2, true, -1, 0.0f, false}, {2, true, 0, 0.0f, true},    {2, true, -1, 0.2f, true},
                          {2, false, 3, 1.0f, false}, {game::motherShipSlot, true, 3, 1.0f, false}};
    for (const Case& c : cases) {
        game::FleetSlot slot;
        slot.open = c.open;
        slot.buildStartTurn = c.buildStartTurn;
        slot.healthRatio = c.healthRatio;
        // The whole map is replaced, so the slot of one case cannot satisfy the next.
        profile_->fleetSlots = {{c.slotNumber, slot}};
        EXPECT_EQ(GalaxyTutorialPanel::objectiveMet(6, *profile_), c.met)
            << "slot " << c.slotNumber << " open " << c.open << " build " << c.buildStartTurn << " health "
            << c.healthRatio;
    }
}

TEST_F(ObjectivesTest, AProfileWithEveryFlagSetIsHiddenByTheFirstCheckWithoutTip) {
    // This is a profile that finished the tutorial earlier. The panel must go without a tip, since
    // the completion tip belongs to the check that finishes the last objective.
    profile_->tutorialFlags.fill(true);
    tickAt(tips_, 5.0f);
    EXPECT_FALSE(objectives_->isVisible());
    EXPECT_TRUE(tips_->queue.empty());
}

// --- options panel ---------------------------------------------------------

TEST_F(TutorialTest, TwoDismissalsSaveOnceAndTheTipsSwitchReachesTheHost) {
    game::OptionsPanelHost = game::OptionsHostBattleHud;
    std::vector<bool> switched;
    game::GameOptionsPanelHooks hooks;
    hooks.dismissListener = root_;
    hooks.applyTipsSwitch = [&switched](bool on) { switched.push_back(on); };
    GameOptionsPanel* panel = GameOptionsPanel::create(hooks);
    ASSERT_NE(panel, nullptr);
    root_->addChild(panel);
    // The switch shows the opposite of the stored setting: disableGameTips is false, so it stands
    // at on.
    EXPECT_TRUE(panel->tipsSwitch->isOn());

    panel->hidePanel();
    EXPECT_EQ(panel->saveCount(), 0) << "never shown: nothing to hide";
    panel->showPanel();
    game::gameTime = 10.0f;
    panel->hidePanel();
    // The second dismissal comes while the first hide is still unfinished, so it must not write
    // the settings again.
    panel->hidePanel();
    EXPECT_EQ(panel->saveCount(), 1);
    EXPECT_TRUE(panel->lastSaveSucceeded());

    // Called at the very time of the dismissal, this is too early and leaves the panel visible. At
    // 12.1, which is 2.1 s later, the same call hides it.
    panel->finishHide();
    EXPECT_TRUE(panel->isVisible());
    game::gameTime = 12.1f;
    panel->finishHide();
    EXPECT_FALSE(panel->isVisible());
    panel->hidePanel();
    EXPECT_EQ(panel->saveCount(), 2) << "after the HUD finished the hide a dismissal saves again";

    // Setting the switch only changes its state; the event sent next is what makes the panel store
    // the setting and tell the host. The panel acts on the pressed event here, not on the released
    // one used for buttons.
    panel->tipsSwitch->setOnInstant(false);
    panel->widgetEvent(GameOptionsPanel::tipsSwitchTag, game::GuiEventPressed, panel->tipsSwitch);
    EXPECT_TRUE(game::GameSettings::instance().disableGameTips);
    EXPECT_EQ(switched, std::vector<bool>{false});
    // Reads the file from the test's own game folder to see that the change reached the disk and
    // not just the settings in memory.
    std::ifstream conf(folder_.path() + "/PLAYERS/conf.cfg");
    std::stringstream text;
    text << conf.rdbuf();
    EXPECT_NE(text.str().find("disable_game_tips"), std::string::npos);
}

// --- recommended specs -----------------------------------------------------

TEST_F(TutorialTest, RecommendedSpecsCountTheRightPartsAndColourTheirValues) {
    struct Part {
        int32_t type;
        int32_t size;
    };
    // Each part and the row it counts in (-1 none).
    struct Case {
        Part part;
        int row;
    };
    // Type and size decide the row together. A two by two turret of the three kinds goes to row 1,
    // but a one square laser counts nowhere, while a shield generator counts in row 6 at both
    // sizes.
    const Case cases[] = {
        {{game::UNIT_SHIP_PART_TURRET_BASIC, game::PART_SIZE_ONE_SQUARE}, 0},
        {{game::UNIT_SHIP_PART_TURRET_LASER, game::PART_SIZE_TWO_BY_TWO}, 1},
        {{game::UNIT_SHIP_PART_TURRET_MISSILE, game::PART_SIZE_TWO_BY_TWO}, 1},
        {{game::UNIT_SHIP_PART_TURRET_BASIC, game::PART_SIZE_TWO_BY_TWO}, 1},
        {{game::UNIT_SHIP_PART_TURRET_LASER, game::PART_SIZE_SIX_BY_SIX}, 2},
        {{game::UNIT_SHIP_PART_TURRET_LASER, game::PART_SIZE_ONE_SQUARE}, -1},
        {{game::UNIT_SHIP_PART_REACTOR, game::PART_SIZE_EIGHT_BY_EIGHT}, 3},
        {{game::UNIT_SHIP_PART_REACTOR, game::PART_SIZE_SIX_BY_SIX}, -1},
        {{game::UNIT_SHIP_PART_ENGINE, game::PART_SIZE_THREE_BY_SIX}, 4},
        {{game::UNIT_SHIP_PART_ENGINE, game::PART_SIZE_TWO_BY_TWO}, -1},
        {{game::UNIT_SHIP_PART_SHIELD_GENERATOR, game::PART_SIZE_TWO_BY_TWO}, 6},
        {{game::UNIT_SHIP_PART_SHIELD_GENERATOR, game::PART_SIZE_SIX_BY_SIX}, 6},
    };
    // The function gives 0 for each part, so armour adds nothing and the counts come from type and
    // size alone.
    const game::ArmourGroupSet noArmour([](const game::ShipDesignPart&) { return 0.0f; });
    for (const Case& c : cases) {
        game::ShipDesignPart part;
        part.unitType = c.part.type;
        part.sizeCode = c.part.size;
        // The array starts at zero and gets at most a single 1. Comparing it whole also catches a
        // part that is counted in a second row.
        std::array<int32_t, game::ShipDesignTipsPanel::rowCount> expected{};
        if (c.row >= 0) {
            expected[static_cast<std::size_t>(c.row)] = 1;
        }
        EXPECT_EQ(game::ShipDesignTipsPanel::countDesign({&part}, noArmour), expected)
            << "type " << c.part.type << " size " << c.part.size;
    }

    game::ShipDesignTipsPanel* panel = game::ShipDesignTipsPanel::create();
    ASSERT_NE(panel, nullptr);
    root_->addChild(panel);
    panel->showCounts(game::ShipDesignTipsPanel::countDesign({}, noArmour));
    // The number after the slash is the row's target; an empty design misses each of them, so the
    // values are red.
    const char* const empty[] = {"0/8", "0/4", "0/1", "0/2", "0/2", "0/2", "0/1"};
    for (std::size_t i = 0; i < panel->rowLabels.size(); ++i) {
        EXPECT_EQ(panel->rowLabels[i].second->getLabelText(), empty[i]);
        EXPECT_EQ(panel->rowLabels[i].second->getColor(), (engine::RgbColor{255, 0, 0}));
    }
    EXPECT_FALSE(panel->allSpecsMet);
    // The vector gets its full size before any address is taken. Growing it later could move the
    // parts and leave the pointers in placed dangling.
    std::vector<game::ShipDesignPart> guns(10);
    std::vector<game::ShipDesignPart*> placed;
    for (game::ShipDesignPart& gun : guns) {
        gun.unitType = game::UNIT_SHIP_PART_TURRET_BASIC;
        gun.sizeCode = game::PART_SIZE_ONE_SQUARE;
        placed.push_back(&gun);
    }
    panel->showCounts(game::ShipDesignTipsPanel::countDesign(placed, noArmour));
    // The count is not capped at the target: ten guns read 10/8, and the row is green because the
    // target is reached or passed.
    EXPECT_EQ(panel->rowLabels[0].second->getLabelText(), "10/8");
    EXPECT_EQ(panel->rowLabels[0].second->getColor(), (engine::RgbColor{0, 255, 0}));
    // These counts equal the seven targets exactly, so meeting a target is enough and it need not
    // be passed.
    panel->showCounts({8, 4, 1, 2, 2, 2, 1});
    EXPECT_TRUE(panel->allSpecsMet);

    // The row in one size, "medium armor groups:" not squeezed smaller than
    // its neighbours; the names apart from each other, clear of the toggle
    // button's glow and inside the strip, each value under its name.
    const float scale = panel->rowLabels[0].first->getScale();
    // The button's position is taken as its left edge, so adding its width gives the right edge
    // the first name has to clear.
    float previousRight = panel->toggleButton->getPosition().x + panel->toggleButton->getContentSize().width;
    for (const auto& [name, value] : panel->rowLabels) {
        SCOPED_TRACE(name->getLabelText());
        EXPECT_EQ(name->getScale(), scale);
        EXPECT_EQ(value->getScale(), scale);
        EXPECT_EQ(value->getPosition().x, name->getPosition().x);
        // A name is centred on its position, so half its scaled width reaches to each side. The
        // loop goes from left to right, and each name must start at least 12 units after the right
        // edge of the one before.
        const float half = name->getContentSize().width * scale / 2.0f;
        EXPECT_GE(name->getPosition().x - half, previousRight + 12.0f);
        previousRight = name->getPosition().x + half;
    }
    EXPECT_LE(previousRight, panel->panelWidth);
    EXPECT_EQ(scale, 1.0f) << "the names fit at full size";
}

// --- screenshots -----------------------------------------------------------

class TutorialScreensTest : public TutorialTest {
protected:
    // Runs after the base constructor has chosen 640 x 360 and before SetUp, so the larger size is
    // in place when the window is made.
    TutorialScreensTest() {
        windowWidth = 1920;
        windowHeight = 1080;
    }
};

TEST_F(TutorialScreensTest, EverySlideTheTipTheObjectivesAndTheOptionsPanel) {
    game::hudScale = -1.0f;
    const int sets[] = {game::SlideSetBattle, game::SlideSetGalaxyMap, game::SlideSetShipDesigner,
                        game::SlideSetWaves};
    for (const int set : sets) {
        TutorialPanel* panel = makeSlides(set);
        panel->open();
        // One second of frames lets the opening finish before the first picture is taken.
        steps(60, 1.0f / 60.0f);
        for (std::size_t i = 0; i < panel->slides.size(); ++i) {
            panel->showSlide(static_cast<int>(i));
            panel->update(0.0f);
            steps(2, 1.0f / 60.0f);
            drawFrame();
            saveScreenshot("tutorial_slides_" + std::to_string(set) + "_" + std::to_string(i));
        }
        // Each set is removed before the next is opened, so no picture has an earlier show behind
        // it.
        panel->removeFromParentWithCleanup(true);
    }

    GameTipsSystem* tips = makeTips(game::TipsHostGalaxyMap);
    tips->pushTip(game::TipUseRankPoints);
    tickAt(tips, 2.0f);
    game::GameOptionsPanelHooks hooks;
    hooks.dismissListener = root_;
    GameOptionsPanel* options = GameOptionsPanel::create(hooks);
    ASSERT_NE(options, nullptr);
    root_->addChild(options);
    options->setAnchorPoint(engine::Point(0.5f, 0.5f));
    options->showPanel();
    game::ShipDesignTipsPanel* specs = game::ShipDesignTipsPanel::create();
    ASSERT_NE(specs, nullptr);
    root_->addChild(specs);
    specs->show();
    // Against the targets 8, 4, 1, 2, 2, 2 and 1, the rows 0, 3 and 6 are met and the other four
    // fall short, so the picture shows both colours.
    specs->showCounts({10, 1, 0, 2, 1, 0, 1});
    // Four seconds of frames give the tip, the options and the specs strip time to come to rest.
    // The pictures are only saved, and no pixels are compared.
    steps(240, 1.0f / 60.0f);
    drawFrame();
    saveScreenshot("tutorial_tip_objectives_options");
}

}  // namespace
