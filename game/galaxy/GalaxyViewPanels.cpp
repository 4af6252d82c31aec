// The galaxy map's end-turn, battle, tooltip and mission panels: their
// creation in the window's panel order, their places and slides, their
// per-frame calls and what the first activation shows on them.
#include "engine/platform/DesignSize.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/StarSystemData.h"
#include "game/galaxy/GalaxyViewWindow.h"
#include "game/galaxy_panels/BattlePromptPanel.h"
#include "game/galaxy_panels/GalaxyEventNotificationPanel.h"
#include "game/galaxy_panels/GalaxyHoverInfoNode.h"
#include "game/galaxy_panels/NavigationPanel.h"
#include "game/galaxy_panels/TurnPanel.h"
#include "game/galaxy_panels/WarpContPanel.h"
#include "game/menus/MenuClock.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::Point;

namespace {

float designW() { return static_cast<float>(engine::designWidth); }
float designH() { return static_cast<float>(engine::designHeight); }

}  // namespace

void GalaxyViewWindow::createInputPanels() {
    const float w = designW();
    const float h = designH();
    auto place = [this](engine::Node* panel, Point anchor, Point hidden, int z, bool blocks) {
        panel->setAnchorPoint(anchor);
        panel->setPosition(hidden);
        addChildWithZ(panel, z);
        addBlurWindow(panel);
        if (blocks) {
            blockingPanels.push_back(panel);
        }
    };
    // a: the warp panel, top left.
    if ((warpPanel = WarpContPanel::create()) != nullptr) {
        warpPanel->owner = this;
        place(warpPanel, Point(0.0f, 1.0f), Point(-290.0f, h - 10.0f), 10, true);
        slides_.push_back({warpPanel, Point(10.0f, h - 10.0f), Point(-290.0f, h - 10.0f), 1.5f, 0.8f});
    }
    // b: the turn panel stays above the screen both ways.
    if ((turnPanel = TurnPanel::create()) != nullptr) {
        turnPanel->owner = this;
        place(turnPanel, Point(0.0f, 1.0f), Point(10.0f, h + 500.0f), 10, true);
        slides_.push_back({turnPanel, Point(10.0f, h + 500.0f), Point(10.0f, h + 500.0f), 1.5f, 0.8f});
    }
    // h: the battle prompt, its slides ruled by battlePromptShown.
    promptShownPosition = Point(w / 2.0f, h / 2.0f);
    promptHiddenPosition = Point(w / 2.0f, h + 400.0f);
    if ((battlePrompt = BattlePromptPanel::create(this)) != nullptr) {
        place(battlePrompt, Point(0.5f, 0.5f), promptHiddenPosition, 15, true);
    }
    // i: the tooltip, over everything but the menus.
    if ((hoverInfo = GalaxyHoverInfoNode::create()) != nullptr) {
        hoverInfo->setAnchorPoint(Point(0.0f, 1.0f));
        addChildWithZ(hoverInfo, 22);
    }
    // The navigation panel under the warp panel and its range switch, invisible.
    if ((navigationPanel = NavigationPanel::create(this)) != nullptr) {
        const float y = h - 70.0f - WarpContPanel::panelHeight;
        place(navigationPanel, Point(0.0f, 1.0f), Point(-290.0f, y), 10, false);
        navigationPanel->setVisible(false);
        slides_.push_back({navigationPanel, Point(10.0f, y), Point(-290.0f, y), 1.5f, 0.8f});
    }
    // The mission window, collapsed above the screen with its arrow showing,
    // to the right of the home system's counter.
    if ((eventPanel = GalaxyEventNotificationPanel::create()) != nullptr) {
        eventPanel->owner = this;
        eventPanel->shownPosition = Point(w / 2.0f, h / 2.0f);
        eventPanel->collapsedPosition =
            Point(w / 2.0f + 330.0f, h + GalaxyEventNotificationPanel::frameHeight / 2.0f + 5.0f);
        place(eventPanel, Point(0.5f, 0.5f), eventPanel->collapsedPosition, 16, true);
    }
}

void GalaxyViewWindow::slideInputPanels(bool in) {
    if (battlePrompt == nullptr || !flow.battlePromptShown) {
        return;
    }
    slidePanel(battlePrompt, in ? promptShownPosition : promptHiddenPosition, 0.75f);
    if (in && inGameMenuOpen) {
        hideInGameMenu();
    }
}

void GalaxyViewWindow::activateInputPanels() {
    PlayerProfile* profile = player();
    if (profile == nullptr) {
        return;
    }
    if (warpPanel != nullptr) {
        warpPanel->refreshTurnLabels();
    }
    if (hoverInfo != nullptr && flow.home() != nullptr) {
        hoverInfo->homeSystemId = flow.home()->systemId;
    }
    if (!profile->missions.empty() && eventPanel != nullptr) {
        eventPanel->acceptMission();
        if (!profile->missions.empty()) {
            eventPanel->showMission(profile->missions.front());
            eventPanel->refreshMissionProgress();
        }
    }
    if (profile->showBattlePrompt && !GameState::instance().returningFromBattle) {
        showBattlePrompt();
    }
    if (profile->gameComplete && galaxy() != nullptr && !galaxy()->queens.empty()) {
        showEndlessPrompt();
    }
}

void GalaxyViewWindow::updateInputPanels() {
    if (warpPanel != nullptr) {
        warpPanel->update();
    }
    if (navigationPanel != nullptr && player() != nullptr) {
        navigationPanel->showFleetPosition(player()->galaxyPosition);
    }
    if (turnPanel != nullptr) {
        turnPanel->update();
    }
}

}  // namespace game
