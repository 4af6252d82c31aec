/*
 * Drives the research panel and the part generator it opens through a rendered scene, clicking
 * their buttons and stepping time, and checks what the player sees, pays and receives. The fixture
 * gives the panel a host whose callbacks write into one shared record, so a test can read back
 * what the designer was asked to do. Control runs from a research button to the generator, from
 * there to a new locked part in the tech tree, and back to the panel, whose reveal unlocks the
 * part. The profile's points and tree are set up before the panel is shown, and prices, point
 * totals and tree sizes are read before the click that changes them.
 */
#include <gtest/gtest.h>
#include <json/value.h>

#include <string>
#include <vector>

#include "CataloguePanelGlFixture.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "game/catalogue/PartGenerationPanel.h"
#include "game/catalogue/PartResearch.h"
#include "game/catalogue/PartSpec.h"
#include "game/catalogue/PartSpecValueNode.h"
#include "game/catalogue/PartUpgradeNode.h"
#include "game/catalogue/ResearchPartBuilder.h"
#include "game/catalogue/ResearchTags.h"
#include "game/catalogue/TechTree.h"
#include "game/catalogue/TechTreePanel.h"
#include "game/gui/ColorHelpers.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiSlider.h"
#include "game/gui/MenuClock.h"
#include "game/gui/ProgressBar.h"
#include "game/shell/AchievementStore.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/GameModes.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"
#include "game/shell/JsonIo.h"
#include "game/shell/UnitType.h"

using namespace game;
using catalogue_test::CataloguePanelGlTest;
using engine::Point;

namespace {

// What the designer would have been told.
struct DesignerCalls {
    std::vector<std::string> messages;
    std::vector<int> categories;
    std::vector<int> sizeFilters;
    std::vector<int32_t> partButtons;
    std::vector<int32_t> partInfos;
    std::vector<engine::Node*> panels;
};

// The panel supplies its own generator; the fixture only fetches it, and the host's addPanel
// callback is what puts it into the scene next to the panel.
class ResearchPanelsGlTest : public CataloguePanelGlTest {
protected:
    void SetUp() override {
        CataloguePanelGlTest::SetUp();
        // A skip raised in the base SetUp returns from that function only, so without this check
        // the code below would still go on to build the panels.
        if (IsSkipped()) {
            return;
        }
        ResearchPanelHost host;
        // Records the panel and also attaches it. Without the addChild the generator would not be
        // part of the scene that is clicked and drawn.
        host.addPanel = [this](engine::Node* added) {
            calls.panels.push_back(added);
            root_->addChild(added);
        };
        host.showInfoMessage = [this](const std::string& text, float, int) { calls.messages.push_back(text); };
        host.showPaletteCategory = [this](int id) { calls.categories.push_back(id); };
        host.paletteCategory = [this] { return calls.categories.empty() ? -1 : calls.categories.back(); };
        host.setPaletteSizeFilter = [this](int filter) { calls.sizeFilters.push_back(filter); };
        host.addPartButton = [this](int32_t part) { calls.partButtons.push_back(part); };
        host.showPartInfo = [this](int32_t part) { calls.partInfos.push_back(part); };
        panel = TechTreePanel::create(host);
        ASSERT_NE(panel, nullptr);
        panel->setAnchorPoint(Point(0.5f, 0.5f));
        root_->addChild(panel);
        generator = panel->getGenerator();
        // Hands the time step of a frame to the panel. The tests never call the panel's update
        // themselves, so reveals would stand still without this hook.
        onFrame = [this](float dt) { panel->update(dt); };
        profile().researchPoints = 100.0f;
        // The tree has to exist before a test body runs, because tree() dereferences the profile's
        // pointer without a check.
        profile().ensureTechTree();
        panel->show();
        advance(1.0f);
    }

    TechTree& tree() { return *profile().techTree; }
    int treeSize() { return static_cast<int>(tree().parts().size()); }
    // The unlock state TECH_TREE.json holds for the part; -1 when it has none.
    int storedUnlockState(int32_t part) {
        // Parses the file again on every call, so the answer is what has been saved and not what
        // the tree holds in memory. A file that cannot be read gives -1 too, the same as a part
        // that is absent from it.
        Json::Value root;
        if (!readJsonFile(tree().filePath(), root)) {
            return -1;
        }
        const Json::Value& entry = root["tech_tree"]["SHIP_PART_" + std::to_string(part)];
        // An entry without the key would read as 0, since JsonCpp turns a null value into 0.
        return entry.isObject() ? entry["unlock_state"].asInt() : -1;
    }

    DesignerCalls calls;
    TechTreePanel* panel = nullptr;
    PartGenerationPanel* generator = nullptr;
};

}  // namespace

TEST_F(ResearchPanelsGlTest, AResearchRunsFromButtonToUnlockOnTheMenuClock) {
    // The generator was handed to the host while SetUp ran, and it is the only panel that was.
    EXPECT_EQ(calls.panels, std::vector<engine::Node*>{generator});
    EXPECT_EQ(panel->countLabel(194)->getLabelText(), "0/6");

    click(panel->researchButton(194));
    EXPECT_TRUE(generator->isShown());
    EXPECT_FALSE(panel->isShown());
    EXPECT_EQ(generator->getTitleLabel()->getLabelText(), "medium artillery turret");
    advance(0.6f);

    // Settings open at 0.5 and show at once; the chance is certain.
    const PartStatValues settings = [] {
        // The braces set the remaining statistics to 0, which matches how the generator treats
        // rows it does not show. Starting them at 0.5 as well could add costs that the panel never
        // charges.
        PartStatValues values{};
        values[PartStatDamage] = values[PartStatRange] = values[PartStatFieldOfFire] = 0.5f;
        return values;
    }();
    const float shownCost = generator->getResearchCost();
    EXPECT_FLOAT_EQ(shownCost, computePartResearch(194, settings, 1.0f).researchCost);
    // A price of 0 would let the two charge checks below pass without anything having been paid.
    EXPECT_GT(shownCost, 0.0f);
    // Taken before the click, because the points are gone as soon as the click returns, long
    // before the part exists.
    const float pointsBefore = profile().researchPoints;
    const int partsBefore = treeSize();

    // Drops the sounds made while opening the generator, so the sequence compared at the end
    // starts with the generate click.
    played.clear();
    click(generator->getGenerateButton());
    const float pressed = menuClock;
    EXPECT_FLOAT_EQ(profile().researchPoints, pointsBefore - shownCost);

    // A negative time means not seen yet. Each condition in the callback tests for that, so a
    // variable keeps the clock of the first frame on which its event showed.
    float built = -1.0f;
    float revealStarted = -1.0f;
    float unlocked = -1.0f;
    int32_t part = -1;
    // Starts at -2 so that a reveal that was never sampled differs from -1, the answer for a part
    // the file does not hold.
    int lockedInFile = -2;
    // The three waits add up to 2.85 + 0.75 + 3.5 = 7.1 s, so 9 s covers the whole run with room
    // to spare. The callback looks for the events in the order they happen, because the later
    // checks need the part number found by the first.
    advance(9.0f, [&] {
        if (built < 0.0f && treeSize() > partsBefore) {
            built = menuClock;
            part = tree().parts().back()->part_num;
            EXPECT_EQ(tree().parts().back()->unlock_state, PartLocked);
            EXPECT_EQ(tree().parts().back()->unit_type, UNIT_SHIP_PART_TURRET_BASIC);
        }
        if (revealStarted < 0.0f && part >= 0 && panel->getRevealedPart() == part) {
            revealStarted = menuClock;
        }
        if (unlocked < 0.0f && part >= 0 && storedUnlockState(part) == PartUnlocked) {
            unlocked = menuClock;
        }
        // Overwritten on each frame between the start of the reveal and the unlock, so it ends
        // with the last reading before the unlock. It comes after the unlock check so that the
        // unlocking frame itself is not sampled.
        if (revealStarted > 0.0f && unlocked < 0.0f) {
            lockedInFile = storedUnlockState(part);
        }
    });
    // Built 2.85 s after the release, handed over 0.75 s after the generator
    // closed, unlocked 3.5 s into the reveal: each within a frame.
    ASSERT_GE(part, 0);
    // The events are sampled once a frame, so one can be noticed up to a frame late; the extra
    // half frame absorbs rounding in the summed clock.
    EXPECT_NEAR(built - pressed, 2.85f, frame * 1.5f);
    EXPECT_NEAR(revealStarted - built, 0.75f, frame * 1.5f);
    EXPECT_NEAR(unlocked - revealStarted, 3.5f, frame * 1.5f);
    EXPECT_EQ(lockedInFile, -1) << "the file never held the part locked";
    EXPECT_EQ(tree().findPartSpec(part)->unlock_state, PartUnlocked);
    // Compared again after the whole run, so a second charge when the part is built or unlocked
    // would show up here.
    EXPECT_FLOAT_EQ(profile().researchPoints, pointsBefore - shownCost) << "charged once";

    // The order counts as well as the set. Sound 39 belongs to a roll that succeeded; the failing
    // roll in the last test of this fixture gives 40 in its place.
    EXPECT_EQ(playedOf({35, 36, 37, 38, 39, 40}), (std::vector<int>{35, 35, 39, 36, 38, 37}));
    EXPECT_TRUE(panel->isShown());
    EXPECT_FALSE(generator->isShown());
    EXPECT_EQ(calls.partButtons, std::vector<int32_t>{part});
    EXPECT_EQ(calls.partInfos, std::vector<int32_t>{part});
    EXPECT_EQ(calls.sizeFilters, std::vector<int>{183});
    EXPECT_EQ(calls.categories, (std::vector<int>{178, 178}));
    EXPECT_EQ(panel->countLabel(194)->getLabelText(), "1/6");
    EXPECT_EQ(profile().statistics[StatPartsResearched], 1.0f);
    ASSERT_NE(panel->getPreview(), nullptr);
    EXPECT_EQ(panel->getSelectLabel()->getDisplayedOpacity(), 0);

    drawFrame();
    saveScreenshot("research_panel_after_reveal");
    const std::vector<std::string> problems = layoutProblems(visibleLabels(panel), worldBox(panel));
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

// The generator takes the research panel's place under a pointer that stays
// where the player clicked: the clicked button stops being hovered, so its
// tooltip ("research CIW turrets") does not stay over the generator.
TEST_F(ResearchPanelsGlTest, TheClickedButtonLetsGoOfTheHoverWhenTheGeneratorOpens) {
    GuiButton* button = panel->researchButton(193);
    ASSERT_NE(button, nullptr);
    // Confirms that there is a tooltip which could linger; the pointer is not moved again after
    // the click below.
    EXPECT_EQ(button->tooltip, "research CIW turrets");
    click(button);
    ASSERT_TRUE(generator->isShown());
    advance(1.5f);
    EXPECT_FALSE(button->isHovered());
    drawFrame();
    saveScreenshot("part_generator_over_the_clicked_button");
}

TEST_F(ResearchPanelsGlTest, GenerateTwiceQuicklyChargesOnce) {
    click(panel->researchButton(202));
    advance(0.6f);
    // The price has to be read while the generator is still idle, as the baseline for the single
    // charge.
    const float cost = generator->getResearchCost();
    const float before = profile().researchPoints;
    const int parts = treeSize();
    click(generator->getGenerateButton());
    EXPECT_TRUE(generator->getGenerateButton()->isDisabled());
    // One click follows at once and another half a second later. Both fall inside the 2.85 s
    // before the part is built, so neither may charge again.
    click(generator->getGenerateButton());
    advance(0.5f);
    click(generator->getGenerateButton());
    EXPECT_FLOAT_EQ(profile().researchPoints, before - cost);
    // Brings the time since the first click to about 3.5 s, past the 2.85 s at which the part is
    // added. Exactly one new part shows that the extra clicks did not queue another roll.
    advance(3.0f);
    EXPECT_EQ(treeSize(), parts + 1);
    // The reveal runs: generate stays refused until the part is unlocked.
    click(panel->researchButton(202));
    EXPECT_TRUE(generator->isBusy());
    click(generator->getGenerateButton());
    EXPECT_FLOAT_EQ(profile().researchPoints, before - cost);
    // About 8 s have now passed since the first click, more than the 7.1 s that building,
    // hand-over and unlocking take together, so the generator has to be free again.
    advance(4.5f);
    EXPECT_FALSE(generator->isBusy());
    EXPECT_FALSE(generator->getGenerateButton()->isDisabled());
}

TEST_F(ResearchPanelsGlTest, GeneratorShowsTheTagsRowsAndCells) {
    click(panel->researchButton(204));
    advance(0.8f);
    // Shield: three settings, four cells (power shown as a drain).
    std::vector<int> shownRows;
    std::vector<int> shownCells;
    // Collects in ascending order of the statistic's index, so the expected lists below have to be
    // written in that order too.
    for (int stat = 0; stat < 12; ++stat) {
        if (generator->upgradeNode(stat)->isVisible()) {
            shownRows.push_back(stat);
        }
        if (generator->specNode(stat)->isVisible()) {
            shownCells.push_back(stat);
        }
    }
    EXPECT_EQ(shownRows, (std::vector<int>{PartStatRange, PartStatShieldStrength, PartStatShieldArc}));
    // Power has a cell but no row: the player cannot set it, it results from the other settings.
    EXPECT_EQ(shownCells, (std::vector<int>{PartStatRange, PartStatShieldStrength, PartStatShieldArc, PartStatPower}));
    EXPECT_EQ(generator->upgradeNode(PartStatShieldStrength)->getPercentLabel()->getLabelText(), "50%");
    EXPECT_EQ(generator->getProbabilityLabel()->getLabelText(), "100%");
    EXPECT_EQ(generator->specNode(PartStatPower)->getValueLabel()->getLabelText().front(), '-');

    drawFrame();
    saveScreenshot("part_generator_panel");
    // The heading sits on the frame's top edge; everything else inside.
    std::vector<CataloguePanelGlTest::LabelBox> labels = visibleLabels(generator);
    engine::Rect area = worldBox(generator);
    // Only the height grows and the origin stays, so the allowed area gets 30 units taller for the
    // heading while the other edges remain strict.
    area.size.height += 30.0f;
    const std::vector<std::string> problems = layoutProblems(labels, area);
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

// The value under the pointer stands above it, where the "probability"
// caption and the rows' titles are: wherever the pointer rests on a slider,
// no two texts of the generator lie over each other.
TEST_F(ResearchPanelsGlTest, TheValueUnderThePointerNeverLiesOnACaption) {
    click(panel->researchButton(193));
    advance(0.8f);
    struct Place {
        GuiSlider* slider;
        float along;  // a fraction of the slider's width
        const char* shot;
    };
    // The probability slider is tried at two places, and each visible row close to both ends. Only
    // the first place names a screenshot; a null name means none is saved.
    std::vector<Place> places = {{generator->getProbabilitySlider(), 0.5f, "part_generator_probability_hovered"},
                                 {generator->getProbabilitySlider(), 0.2f, nullptr}};
    for (int stat = 0; stat < 12; ++stat) {
        if (generator->upgradeNode(stat)->isVisible()) {
            places.push_back({generator->upgradeNode(stat)->getSlider(), 0.05f, nullptr});
            places.push_back({generator->upgradeNode(stat)->getSlider(), 0.9f, nullptr});
        }
    }
    // Two places belong to the probability slider, so four or more prove that at least one row was
    // visible and tested.
    ASSERT_GE(places.size(), 4u);
    for (const Place& place : places) {
        SCOPED_TRACE(std::to_string(place.along));
        const engine::Size size = place.slider->getContentSize();
        // The point is worked out in the slider's own coordinates and then converted, because the
        // mouse is placed in world coordinates.
        moveMouse(place.slider->toWorldSpace(Point(size.width * place.along, size.height / 2.0f)));
        // Gives the hover a few frames to register before its label is looked at.
        advance(3.0f * frame);
        // If the label were hidden, the layout check below would pass without testing the text
        // this test is about.
        ASSERT_TRUE(place.slider->getHoverLabel()->isVisible());
        engine::Rect area = worldBox(generator);
        area.size.height += 30.0f;
        const std::vector<std::string> problems = layoutProblems(visibleLabels(generator), area);
        EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
        if (place.shot != nullptr) {
            drawFrame();
            saveScreenshot(place.shot);
        }
    }
}

TEST_F(ResearchPanelsGlTest, RevealsWaitTheirTurnAndEachUnlocksAndCounts) {
    // The limits change after SetUp has already shown the panel, which is why refreshCounts is
    // called before the labels are read. A limit of 0 disables its button from the start.
    difficultyBalance().PART_COUNT_MAX_MEDIUM_REACTOR = 2;
    difficultyBalance().PART_COUNT_MAX_LARGE_LASER_TURRET = 0;
    difficultyBalance().ACHIEVEMENT_RESEARCHER_TARGET = 2;
    GameSettings::instance().achievementPartResearchCount = 0;
    ASSERT_TRUE(AchievementStore::instance().init(folder_.file("PLAYERS/ACHIEVEMENTS.json")));
    GameState::instance().steamAvailable = true;
    panel->refreshCounts();
    EXPECT_EQ(panel->countLabel(197)->getLabelText(), "0/0");
    EXPECT_TRUE(panel->researchButton(197)->isDisabled());

    // Two reactors handed over at once: the second waits for the first.
    PartStatValues settings{};
    settings.fill(0.5f);
    const PartResearch research = computePartResearch(202, settings, 1.0f);
    const ResearchBuildOrder order = researchBuildOrder(202, researchGeneratedPart(*findResearchTag(202), research));
    // One order can be built any number of times; each call adds a separate part with its own
    // number.
    const int32_t first = buildResearchPart(order, tree(), profile());
    const int32_t second = buildResearchPart(order, tree(), profile());
    panel->revealNewPart(tree().findPartSpec(first));
    panel->revealNewPart(tree().findPartSpec(second));
    EXPECT_EQ(panel->getRevealedPart(), first);
    // Just past the 3.5 s a reveal needs to unlock, so the first part is done and the second is
    // still waiting, locked.
    advance(3.6f);
    EXPECT_EQ(tree().findPartSpec(first)->unlock_state, PartUnlocked);
    EXPECT_EQ(tree().findPartSpec(second)->unlock_state, PartLocked);
    EXPECT_TRUE(panel->isRevealing());
    // Makes 8.2 s in all. Two unlock waits take 7 s, which leaves 1.2 s for passing from one
    // reveal to the next and for ending the last.
    advance(4.6f);
    EXPECT_EQ(tree().findPartSpec(second)->unlock_state, PartUnlocked);
    EXPECT_FALSE(panel->isRevealing());
    EXPECT_EQ(panel->countLabel(202)->getLabelText(), "2/2");
    EXPECT_TRUE(panel->researchButton(202)->isDisabled()) << "the cap is reached";
    // Closing and opening again must not bring the button back while the count still stands at its
    // limit.
    panel->hide();
    panel->show();
    EXPECT_TRUE(panel->researchButton(202)->isDisabled());

    EXPECT_EQ(AchievementStore::instance().counter("RESEARCHER"), 2);
    // Preset to false, so the true expected below can only have been written by the store. Two
    // unlocks meet the target of 2 set above.
    bool achieved = false;
    EXPECT_TRUE(AchievementStore::instance().getAchievement("RESEARCHER", achieved));
    EXPECT_TRUE(achieved);

    // Waves mode unlocks as well but leaves the counter alone.
    GameMode = gameModeWaves;
    // A third reactor is built although the count stands at 2/2: the limit is kept by the button,
    // and buildResearchPart does not enforce it.
    const int32_t third = buildResearchPart(order, tree(), profile());
    panel->revealNewPart(tree().findPartSpec(third));
    advance(3.6f);
    EXPECT_EQ(tree().findPartSpec(third)->unlock_state, PartUnlocked);
    EXPECT_EQ(AchievementStore::instance().counter("RESEARCHER"), 2);
    // The game state is a shared instance, so the flag raised for this test is lowered again for
    // whatever runs next.
    GameState::instance().steamAvailable = false;
}

TEST_F(ResearchPanelsGlTest, RowsShowTheirSettingAndCellsTheirValue) {
    PartUpgradeNode* row = generator->upgradeNode(PartStatDamage);
    // Sets the bar without its gradual movement; the update with no elapsed time then refreshes
    // the text. 33.7 percent is cut to 33, not rounded to 34.
    row->getSlider()->getBar()->showValueAtOnce(0.337f);
    row->update(0.0f);
    EXPECT_EQ(row->getPercentLabel()->getLabelText(), "33%");

    PartSpecValueNode* rate = generator->specNode(PartStatFireRate);
    // The arguments are value, maximum, minimum. Fire rate keeps one decimal, while damage drops
    // the fraction, so the same 2.5 reads "2.5" in one cell and "2" in the other.
    rate->setValue(2.5f, 4.0f, 1.0f);
    EXPECT_EQ(rate->getValueLabel()->getLabelText(), "2.5");
    PartSpecValueNode* damage = generator->specNode(PartStatDamage);
    damage->setValue(2.5f, 4.0f, 1.0f);
    EXPECT_EQ(damage->getValueLabel()->getLabelText(), "2");
    // The fraction is cut towards zero, giving -12 and not -13. The colour ignores the sign: 12.7
    // lies 7.7 / 15 of the way from 5 to 20, and that share of 120 is 61.6, cut to hue 61.
    damage->setValue(-12.7f, 20.0f, 5.0f);
    EXPECT_EQ(damage->getValueLabel()->getLabelText(), "-12");
    EXPECT_EQ(damage->getValueLabel()->getColor(), colorFromHsl(61, 100, 50));
    damage->setValue(5.0f, 20.0f, 5.0f);
    EXPECT_EQ(damage->getValueLabel()->getColor(), colorFromHsl(0, 100, 50));
    PartSpecValueNode* mass = generator->specNode(PartStatMassEfficiency);
    EXPECT_TRUE(mass->inverted);
    mass->setValue(5.0f, 20.0f, 5.0f);
    EXPECT_EQ(mass->getValueLabel()->getColor(), colorFromHsl(120, 100, 50)) << "the lightest is best";
}

TEST_F(ResearchPanelsGlTest, TooFewPointsAreRefusedWithAMessage) {
    profile().researchPoints = 1.0f;
    click(panel->researchButton(195));
    advance(0.6f);
    // Makes sure the price really exceeds the single point left, otherwise the refusal below would
    // prove nothing.
    ASSERT_GT(generator->getResearchCost(), 1.0f);
    EXPECT_EQ(generator->getResearchCostLabel()->getColor(), colorFromHsl(0, 100, 50));
    click(generator->getGenerateButton());
    EXPECT_EQ(calls.messages, std::vector<std::string>{"not enough research points for part"});
    EXPECT_FLOAT_EQ(profile().researchPoints, 1.0f);
    EXPECT_FALSE(generator->isRolling());
    // A chance of 0 costs nothing and never succeeds.
    generator->getProbabilitySlider()->setValueAtOnce(0.0f);
    // One frame lets the generator work out the price again from the new chance.
    advance(frame);
    EXPECT_FLOAT_EQ(generator->getResearchCost(), 0.0f);
    EXPECT_EQ(generator->getResearchCostLabel()->getColor(), colorFromHsl(120, 100, 50));
    const int parts = treeSize();
    click(generator->getGenerateButton());
    // Longer than the 2.85 s after which a successful roll adds its part, so the unchanged tree
    // size means failure and not merely an unfinished roll.
    advance(3.0f);
    EXPECT_FALSE(generator->lastRollSucceeded());
    EXPECT_EQ(generator->getResultLabel()->getLabelText(), "failure");
    EXPECT_TRUE(generator->isShown());
    EXPECT_EQ(treeSize(), parts);
    EXPECT_EQ(playedOf({39, 40}), std::vector<int>{40});
}
