// The galaxy map with its teaching panels: the slides holding map clicks,
// the options panel from the in-game menu and under Escape, a right click on
// a held system closing the ship manager and the slides, the tips and
// objectives reaching the fleet panel's arrow, the ship manager and the rank
// menu, the research reminder of turn 15 and the fleet slots counting their
// builds down after a turn.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "GalaxyMapGlFixture.h"
#include "engine/platform/DesignSize.h"
#include "engine/platform/KeyCodes.h"
#include "game/galaxy_map/WarpContPanel.h"
#include "game/galaxy_panels/FleetManagerPanel.h"
#include "game/galaxy_panels/ShipCollectionPanel.h"
#include "game/gui/BlurBoxes.h"
#include "game/gui/GuiWidget.h"
#include "game/gui/GuiWindow.h"
#include "game/menus/GalaxyTutorialPanel.h"
#include "game/menus/GameOptionsPanel.h"
#include "game/menus/GameTip.h"
#include "game/menus/GameTipsSystem.h"
#include "game/menus/TutorialPanel.h"
#include "support/LogCapture.h"

using namespace galaxy_test;
using engine::Point;

namespace {

constexpr int released = game::GuiEventReleased;

class GalaxyTeachingGlTest : public GalaxyMapGlTest {
protected:
    static constexpr float tick = 0.1f;

    // The ship manager exists once the fleet panel has read its pictures.
    static game::ShipCollectionPanel* shipManager(GalaxyViewWindow& map) {
        map.fleetManagerPanel->reloadShipImages();
        return map.fleetManagerPanel->shipCollectionPanel();
    }
    static bool tipWaits(const game::GameTipsSystem& tips, int type) {
        return tips.currentType == type || std::any_of(tips.queue.begin(), tips.queue.end(),
                                                       [type](const game::GameTip& tip) { return tip.type == type; });
    }
    // A click with the pointer in the middle of the fleet panel.
    void clickFleetPanel(GalaxyViewWindow& map) {
        const engine::Size size = map.fleetManagerPanel->getContentSize();
        moveMouse(map.fleetManagerPanel->toWorldSpace(Point(size.width / 2.0f, size.height / 2.0f)));
        step(tick);
        pressLeft();
        releaseLeft();
    }
};

TEST_F(GalaxyTeachingGlTest, TheSlidesHoldMapClicksAndTheOptionsComeFromTheMenuAndGoWithEscape) {
    slidesSeen = false;
    testing_support::LogCapture log;
    GalaxyViewWindow* map = openMap(tick);
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->tutorialPanel, nullptr);
    ASSERT_NE(map->optionsPanel, nullptr);
    ASSERT_NE(map->fleetManagerPanel, nullptr);
    EXPECT_TRUE(map->tutorialPanel->isOpen) << "a first visit opens the galaxy slides";
    game::ShipCollectionPanel* manager = shipManager(*map);
    ASSERT_NE(manager, nullptr);
    run(1.5f, tick);

    // While the slides are open a click reaches neither the map nor the fleet panel.
    clickFleetPanel(*map);
    EXPECT_TRUE(log.contains("TUTORIAL PANEL ACTIVE"));
    EXPECT_FALSE(manager->isShown());
    // The help button closes them; the same click then opens the ship manager.
    map->widgetEvent(GalaxyViewWindow::helpButtonTag, released, nullptr);
    EXPECT_FALSE(map->tutorialPanel->isOpen);
    clickFleetPanel(*map);
    EXPECT_TRUE(manager->isShown());

    // A right click on a held system opens its panel and closes the ship
    // manager and the slides.
    map->tutorialPanel->open();
    game::StarSystemData* home = map->flow.home();
    ASSERT_NE(home, nullptr);
    home->conquerState = 2;
    moveMouse(map->worldToScreen(home->position));
    map->onRightMouseUp();
    EXPECT_TRUE(log.contains("OPEN SYSTEM UPGRADE MENU"));
    EXPECT_FALSE(manager->isShown());
    EXPECT_FALSE(map->tutorialPanel->isOpen);
    run(1.0f, tick);

    // "options" in the in-game menu: the menu goes, the panel comes.
    map->onKeyDown(engine::KeyEscape);
    ASSERT_TRUE(map->inGameMenuOpen);
    map->widgetEvent(146, released, nullptr);
    EXPECT_FALSE(map->inGameMenuOpen);
    EXPECT_EQ(map->optionsPanel->hideTime, -1.0f) << "shown";
    run(0.6f, tick);
    EXPECT_LT(map->optionsPanel->getPosition().distanceTo(
                  Point(static_cast<float>(engine::designWidth) / 2.0f, static_cast<float>(engine::designHeight) / 2.0f)),
              3.0f);
    // Escape closes the options (saving once), whose hide brings the menu
    // back, and the same press toggles the menu away with the panels in.
    map->onKeyDown(engine::KeyEscape);
    EXPECT_GT(map->optionsPanel->hideTime, -1.0f);
    EXPECT_EQ(map->optionsPanel->saveCount(), 1);
    EXPECT_FALSE(map->inGameMenuOpen);
    EXPECT_TRUE(map->panelsShown);
    // The dismiss button reaches the map, which hides the panel; the menu slides back.
    map->onKeyDown(engine::KeyEscape);
    map->widgetEvent(146, released, nullptr);
    map->widgetEvent(game::GameOptionsPanel::dismissTag, released, nullptr);
    EXPECT_EQ(map->optionsPanel->saveCount(), 2);
    EXPECT_TRUE(map->inGameMenuOpen);
    map->widgetEvent(game::GameOptionsPanel::dismissTag, released, nullptr);
    EXPECT_EQ(map->optionsPanel->saveCount(), 2) << "a second dismissal without a show saves nothing";
}

TEST_F(GalaxyTeachingGlTest, TipsAndObjectivesReachTheFleetPanelAndTurnsCountBuildsAndRemindOfResearch) {
    testing_support::LogCapture log;
    GalaxyViewWindow* map = openMap(tick, [](game::PlayerProfile& profile, game::GalaxyData&) {
        // A new commander: the objectives are all ahead.
        profile.tutorialFlags.fill(false);
        profile.turnCount = 14;
        profile.shipSlotsOpen = 1;
        game::FleetSlot& slot = profile.fleetSlots[0];
        slot.open = true;
        slot.healthRatio = 0.0f;
        slot.buildStartTurn = 14;
        slot.buildDuration = 3;
        slot.buildCost = -300.0f;
    });
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->tipsSystem, nullptr);
    game::GameTipsSystem& tips = *map->tipsSystem;
    ASSERT_NE(tips.objectivesPanel, nullptr);
    ASSERT_NE(map->fleetManagerPanel, nullptr);
    game::ShipCollectionPanel* manager = shipManager(*map);
    ASSERT_NE(manager, nullptr);
    map->createHelpArrows();
    engine::Sprite* collectionArrow = map->fleetManagerPanel->tutorialArrow;
    ASSERT_NE(collectionArrow, nullptr);
    EXPECT_FALSE(collectionArrow->isVisible());
    run(1.2f, tick);

    // The first mothership design: the objective points at the fleet panel,
    // and its tip, sliding in, sends the open ship manager away.
    map->player()->motherShipsDesigned.push_back(1);
    tips.objectivesPanel->checkObjectives();
    EXPECT_TRUE(collectionArrow->isVisible());
    EXPECT_TRUE(tipWaits(tips, game::TipDesigns));
    manager->open(-1, false);
    ASSERT_TRUE(manager->isShown());
    for (int i = 0; i < 30 && tips.currentType != game::TipDesigns; ++i) {
        step(tick);
    }
    ASSERT_EQ(tips.currentType, game::TipDesigns);
    EXPECT_FALSE(manager->isShown());
    // A tip also closes the rank menu.
    map->rankNode->showUpgradeMenu();
    ASSERT_TRUE(map->rankNode->isUpgradeMenuShown());
    tips.showPanel();
    EXPECT_FALSE(map->rankNode->isUpgradeMenuShown());
    // Sliding the panels out takes the arrow away.
    map->slideOutPanels();
    EXPECT_FALSE(collectionArrow->isVisible());
    map->slideInPanels();

    // A developer on the home system asks for the expand-fleet tip.
    map->galaxyDevCheats = true;
    moveMouse(map->worldToScreen(map->flow.home()->position));
    map->onKeyDown('1');
    EXPECT_TRUE(tipWaits(tips, game::TipExpandFleet));

    // Turn 15 without research: the reminder; slot 0's build counts down
    // through the fleet panel, whose label follows.
    const engine::LabelBMFont* slotLabel = map->fleetManagerPanel->slotButtons()[0].label;
    ASSERT_NE(slotLabel, nullptr);
    EXPECT_EQ(slotLabel->getLabelText(), "0/3");
    ASSERT_TRUE(map->endTurn());
    run(5.0f, tick);
    ASSERT_FALSE(map->flow.turnPlaying());
    EXPECT_EQ(map->player()->turnCount, 15);
    EXPECT_TRUE(tipWaits(tips, game::TipResearchParts));
    EXPECT_EQ(log.count("UPDATING SHIP BUILDING"), 1);
    EXPECT_EQ(map->player()->fleetSlots[0].buildDuration, 2);
    EXPECT_EQ(slotLabel->getLabelText(), "1/3");
    // Turn 16 brings no second reminder.
    tips.queue.clear();
    ASSERT_TRUE(map->endTurn());
    run(5.0f, tick);
    EXPECT_FALSE(tipWaits(tips, game::TipResearchParts));
    EXPECT_EQ(slotLabel->getLabelText(), "2/3");
}

}  // namespace

namespace {

// The window sizes the map is laid out for: the usual one, and the smallest
// the game offers (1300 wide, of 16:9), where the HUD is scaled to 731/900.
struct WindowSize {
    int width;
    int height;
};
void PrintTo(const WindowSize& size, std::ostream* out) {
    *out << size.width << " x " << size.height;
}

class GalaxyPanelsLayoutGlTest : public GalaxyMapGlTest, public ::testing::WithParamInterface<WindowSize> {
protected:
    GalaxyPanelsLayoutGlTest() {
        windowWidth = GetParam().width;
        windowHeight = GetParam().height;
    }
    void SetUp() override {
        GalaxyMapGlTest::SetUp();
        // As the settings set it for a window lower than 900.
        if (windowHeight < 900) {
            game::hudScale = static_cast<float>(windowHeight) / 900.0f;
        }
    }
    void TearDown() override {
        game::hudScale = -1.0f;
        GalaxyMapGlTest::TearDown();
    }

    // A node's box in the window.
    static engine::Rect box(engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return engine::rectApplyAffineTransform(engine::Rect(0.0f, 0.0f, size.width, size.height),
                                                node->localToWorldTransform());
    }
    static engine::Rect unionOf(const std::vector<engine::Node*>& nodes) {
        float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
        for (engine::Node* node : nodes) {
            const engine::Rect r = box(node);
            left = std::min(left, r.getMinX());
            bottom = std::min(bottom, r.getMinY());
            right = std::max(right, r.getMaxX());
            top = std::max(top, r.getMaxY());
        }
        return engine::Rect(left, bottom, right - left, top - bottom);
    }
};

TEST_P(GalaxyPanelsLayoutGlTest, TheObjectivesClearTheTurnLabelsAndTheWarpTargetCaptionClearsItsBox) {
    GalaxyViewWindow* map = openMap(0.1f, [](game::PlayerProfile& profile, game::GalaxyData&) {
        // A new commander: the objectives are shown.
        profile.tutorialFlags.fill(false);
    });
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->tipsSystem, nullptr);
    game::GalaxyTutorialPanel* objectives = map->tipsSystem->objectivesPanel;
    ASSERT_NE(objectives, nullptr);
    game::WarpContPanel* warp = map->warpPanel;
    ASSERT_NE(warp, nullptr);
    // A turn playing brings the turn labels in.
    ASSERT_TRUE(map->endTurn());
    run(1.0f, 0.1f);
    ASSERT_TRUE(map->flow.turnPlaying());
    ASSERT_TRUE(objectives->isVisible());
    drawFrame();
    saveScreenshot("galaxy_objectives_and_turn_" + std::to_string(windowWidth) + "x" + std::to_string(windowHeight));

    std::vector<engine::Node*> checklist{objectives};
    checklist.insert(checklist.end(), objectives->objectiveLabels.begin(), objectives->objectiveLabels.end());
    // The list stands on its dark glass, which holds every label.
    ASSERT_NE(objectives->glass, nullptr);
    const engine::Rect glassBox =
        engine::rectApplyAffineTransform(objectives->glassBox, objectives->localToWorldTransform());
    for (engine::Node* label : objectives->objectiveLabels) {
        const engine::Rect own = box(label);
        EXPECT_TRUE(glassBox.containsPoint(own.origin) && glassBox.containsPoint(Point(own.getMaxX(), own.getMaxY())))
            << static_cast<engine::LabelBMFont*>(label)->getLabelText();
    }
    const engine::Rect objectivesBox = game::unionBox(unionOf(checklist), glassBox);
    const engine::Rect turnBox = unionOf(
        {warp->progressBackground, warp->progressCaption, warp->progressTurnLabel, warp->progressTimeLabel});
    EXPECT_FALSE(objectivesBox.intersectsRect(turnBox))
        << "objectives " << objectivesBox.origin.x << "," << objectivesBox.origin.y << " " << objectivesBox.size.width
        << "x" << objectivesBox.size.height << "; turn labels " << turnBox.origin.x << "," << turnBox.origin.y << " "
        << turnBox.size.width << "x" << turnBox.size.height;
    // Both on the screen, and clear of the warp panel.
    const engine::Rect screen(0.0f, 0.0f, static_cast<float>(windowWidth), static_cast<float>(windowHeight));
    EXPECT_TRUE(screen.containsPoint(objectivesBox.origin) &&
                screen.containsPoint(Point(objectivesBox.getMaxX(), objectivesBox.getMaxY())));
    EXPECT_FALSE(objectivesBox.intersectsRect(box(warp)));

    // A message shown as the turn plays (an order's "game saved!") lies on
    // none of them.
    map->showInfoMessage("not enough rank points for this upgrade", 3.0f, game::MainMenuWindow::infoSoundSilent);
    run(1.0f, 0.1f);
    ASSERT_TRUE(map->flow.turnPlaying());
    ASSERT_GT(map->infoLabel->getOpacity(), 200);
    drawFrame();
    saveScreenshot("galaxy_info_message_while_a_turn_plays_" + std::to_string(windowWidth) + "x" +
                   std::to_string(windowHeight));
    const engine::Rect infoBox = box(map->infoLabel);
    for (const auto& [name, other] : {std::pair{"turn labels", turnBox}, std::pair{"objectives", objectivesBox},
                                      std::pair{"warp panel", box(warp)}}) {
        EXPECT_FALSE(infoBox.intersectsRect(other)) << "the message lies on the " << name << ": message from x "
                                                    << infoBox.getMinX() << ", y " << infoBox.getMinY();
    }
    EXPECT_TRUE(screen.containsPoint(infoBox.origin) &&
                screen.containsPoint(Point(infoBox.getMaxX(), infoBox.getMaxY())));

    ASSERT_NE(warp->targetCaption, nullptr);
    ASSERT_NE(warp->targetNameBox, nullptr);
    // The box's outline lies inside its frame's margin (left for the glow).
    const float boxTop = box(warp->targetNameBox).getMaxY() - game::windowFrameMargin;
    EXPECT_GE(box(warp->targetCaption).getMinY(), boxTop) << "the caption stands above the box";

    // The in-game menu: the checklist (drawn above the menu) slides away with
    // the other panels and comes back with them.
    map->onKeyDown(engine::KeyEscape);
    run(1.5f, 0.1f);
    ASSERT_TRUE(map->inGameMenuOpen);
    EXPECT_FALSE(objectives->isShown);
    EXPECT_LT(objectives->getPosition().distanceTo(objectives->hiddenPosition), 3.0f);
    map->onKeyDown(engine::KeyEscape);
    run(1.5f, 0.1f);
    EXPECT_TRUE(objectives->isShown);
    EXPECT_LT(objectives->getPosition().distanceTo(objectives->shownPosition), 3.0f);
}

INSTANTIATE_TEST_SUITE_P(Windows, GalaxyPanelsLayoutGlTest,
                         ::testing::Values(WindowSize{1920, 1080}, WindowSize{1300, 731}),
                         [](const ::testing::TestParamInfo<WindowSize>& size) {
                             return std::to_string(size.param.width) + "x" + std::to_string(size.param.height);
                         });

}  // namespace
