// The galaxy map's HUD panels: the star system panel, the fleet manager, the
// weapon panel with its drone upgrade panel and the resource strip from the
// galaxy panels folder, then the end-turn, battle, tooltip and mission
// panels. Each is made, placed at its hidden place, entered into the GUI blur
// and, where it keeps the mouse from the map, into blockingPanels; the
// sliding ones get their row in the slide table. The hosts tie the panels to
// this window: the pointer, the camera, the turn flow and the help arrows.
// Also here: the panels' per-frame calls and what the first activation shows.
#include <algorithm>
#include <cmath>

#include "engine/platform/DesignSize.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "game/catalogue/PlayerRankNode.h"
#include "game/galaxy/FleetBuilding.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyObject.h"
#include "game/galaxy/StarSystemData.h"
#include "game/galaxy_map/GalaxyEventNotificationPanel.h"
#include "game/galaxy_map/GalaxyViewWindow.h"
#include "game/galaxy_map/TurnPanel.h"
#include "game/galaxy_map/WarpContPanel.h"
#include "game/galaxy_panels/BattlePromptPanel.h"
#include "game/galaxy_panels/DroneUpgradePanel.h"
#include "game/galaxy_panels/FleetManagerPanel.h"
#include "game/galaxy_panels/GalaxyHoverInfoNode.h"
#include "game/galaxy_panels/GalaxyWeaponNode.h"
#include "game/galaxy_panels/NavigationPanel.h"
#include "game/galaxy_panels/ResourcePanel.h"
#include "game/galaxy_panels/ShipCollectionPanel.h"
#include "game/galaxy_panels/StarSystemInfoPanel.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/MenuClock.h"
#include "game/shell/GameModes.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::Point;

namespace {

float designW() { return static_cast<float>(engine::designWidth); }
float designH() { return static_cast<float>(engine::designHeight); }

}  // namespace

void GalaxyViewWindow::addHudPanel(engine::Node* panel, int z, bool blocks) {
    addChildWithZ(panel, z);
    addBlurWindow(panel);
    if (blocks) {
        blockingPanels.push_back(panel);
    }
}

void GalaxyViewWindow::createSystemPanel() {
    const float w = designW();
    const float h = designH();
    starSystemPanel = StarSystemInfoPanel::create();
    if (starSystemPanel == nullptr) {
        return;
    }
    starSystemPanel->setAnchorPoint(Point(0.0f, 0.5f));
    starSystemPanel->hiddenPosition = Point(w / 2.0f, h + 600.0f);
    starSystemPanel->shownPosition = Point(w / 2.0f, h / 2.0f);
    starSystemPanel->setPosition(starSystemPanel->hiddenPosition);
    starSystemPanel->zoomAtPoint = [this](Point mapPoint, float seconds) {
        zoomAtPoint(seconds, mapPoint.x, mapPoint.y);
    };
    addHudPanel(starSystemPanel, 10, true);
    // Invisible while it waits below the screen.
    starSystemPanel->enableOffscreenHiding();
}

void GalaxyViewWindow::createFleetPanel() {
    if (GameMode != gameModeConquest) {
        return;
    }
    const float w = designW();
    fleetManagerPanel = FleetManagerPanel::create();
    if (fleetManagerPanel == nullptr) {
        return;
    }
    FleetPanelHost& host = fleetManagerPanel->host;
    host.window = [this]() -> engine::Node* { return this; };
    host.addPanelArea = [this](engine::Node* frame) {
        addBlurWindow(frame);
        blockingPanels.push_back(frame);
    };
    host.removePanelArea = [this](engine::Node* frame) {
        removeBlurWindow(frame);
        blockingPanels.erase(std::remove(blockingPanels.begin(), blockingPanels.end(), frame), blockingPanels.end());
    };
    host.mousePosition = [this] { return getMousePosition(); };
    host.turnRunning = [this] { return flow.turnPlaying(); };
    host.showWarpIcon = [this](const std::string& picture) {
        if (warpPanel != nullptr) {
            warpPanel->showMothershipWarpIcon(picture);
        }
    };
    // The map's side of the ship manager: the end of the game, the panels it
    // closes, the planned warp a finished build cancels.
    host.onShipManagerMade = [](ShipCollectionPanel& manager) {
        manager.host.gameEnded = [] {
            return currentGalaxyView != nullptr &&
                   (currentGalaxyView->flow.gameEnded || currentGalaxyView->flow.gameEndState != -1);
        };
        manager.host.closeOtherPanels = [] {
            if (currentGalaxyView == nullptr) {
                return;
            }
            if (currentGalaxyView->starSystemPanel != nullptr) {
                currentGalaxyView->starSystemPanel->hide();
            }
            if (currentGalaxyView->rankNode != nullptr) {
                currentGalaxyView->rankNode->hideUpgradeMenu();
            }
        };
        manager.yard().host.cancelPlannedWarp = [] {
            if (currentGalaxyView != nullptr) {
                currentGalaxyView->flow.warpTarget = nullptr;
                currentGalaxyView->flow.turnToTargetStart = -1.0f;
            }
        };
    };
    // The builds count down after each turn through the panel, whose labels follow.
    flow.seams.updateShipBuilding = [this] { fleetManagerPanel->updateShipBuilding(); };
    // The ship manager opens here once it is part of the fleet panel.
    fleetManagerPanel->setAnchorPoint(Point(1.0f, 0.0f));
    fleetManagerPanel->setPosition(Point(w - 10.0f, -340.0f));
    // The outline keeps the mouse from the map; the slot window enters
    // through addPanelArea when it is built.
    addHudPanel(fleetManagerPanel, 10, true);
    slides_.push_back({fleetManagerPanel, Point(w - 10.0f, 10.0f), Point(w - 10.0f, -340.0f), 1.5f, 1.0f});
}

void GalaxyViewWindow::createWeaponPanels() {
    weaponPanel = GalaxyWeaponNode::create();
    if (weaponPanel == nullptr) {
        return;
    }
    GalaxyWeaponHost& host = weaponPanel->host;
    // The weapons aim at the object the tooltip pointed at last, as long as
    // it is still on the map (a turn may have removed it since).
    host.hoveredObject = [this]() -> GalaxyObject* {
        const auto& objects = flow.mapObjects;
        return std::find(objects.begin(), objects.end(), pointedMapObject) != objects.end() ? pointedMapObject : nullptr;
    };
    host.hoveredSystem = [this] { return hoveredSystem; };
    host.refreshPointer = [this] { refreshPointerTargets(); };
    host.pointerMapPoint = [this] { return camera.toWorld(getMousePosition()); };
    host.turnFinished = [this] { return !flow.turnPlaying(); };
    host.openedAt = [this] { return openedAt; };
    host.hideExtractorHint = [this] {
        if (fortArrow != nullptr) {
            fortArrow->setVisible(false);
        }
    };
    host.fortifiedSystems = [this] { return heldSystemsTally; };
    weaponPanel->setAnchorPoint(Point(0.0f, 0.0f));
    weaponPanel->setPosition(Point(10.0f, -120.0f));
    addHudPanel(weaponPanel, 10, true);
    weaponPanel->attachEffects(this);
    slides_.push_back({weaponPanel, Point(10.0f, 10.0f), Point(10.0f, -120.0f), 1.0f, 1.0f});

    droneUpgradePanel = DroneUpgradePanel::create();
    if (droneUpgradePanel == nullptr) {
        return;
    }
    const engine::Size weapon = weaponPanel->getContentSize();
    droneUpgradePanel->setAnchorPoint(Point(1.0f, 0.0f));
    droneUpgradePanel->shownPosition = Point(weapon.width - 20.0f, weapon.height + 25.0f);
    droneUpgradePanel->hiddenPosition = droneUpgradePanel->shownPosition - Point(0.0f, 400.0f);
    droneUpgradePanel->setPosition(droneUpgradePanel->hiddenPosition);
    weaponPanel->addChildWithZ(droneUpgradePanel, -1);
    addBlurWindow(droneUpgradePanel);
    blockingPanels.push_back(droneUpgradePanel);
    droneUpgradePanel->enableOffscreenHiding();
    weaponPanel->droneUpgradePanel = droneUpgradePanel;
    GalaxyWeaponNode* node = weaponPanel;
    droneUpgradePanel->onUpgraded = [node] { node->updateDroneLabels(); };
}

void GalaxyViewWindow::createResourcePanel() {
    const float w = designW();
    const float h = designH();
    NextWindowStyle& style = NextWindowStyle::instance();
    style.gradientPosition = Point(0.0f, 1.0f);
    style.gradientRadius = 40.0f;
    resourcePanel = ResourcePanel::create();
    if (resourcePanel == nullptr) {
        return;
    }
    resourcePanel->setAnchorPoint(Point(1.0f, 1.0f));
    resourcePanel->setPosition(Point(w + 480.0f, h - 10.0f));
    addHudPanel(resourcePanel, 10, false);
    slides_.push_back({resourcePanel, Point(w - 10.0f, h - 10.0f), Point(w + 480.0f, h - 10.0f), 1.5f, 1.0f});
    if (PlayerProfile* profile = GameState::instance().profile; profile != nullptr) {
        profile->resourcePanels[0] = resourcePanel;
    }
}

void GalaxyViewWindow::closeShipCollection() {
    if (fleetManagerPanel != nullptr) {
        if (ShipCollectionPanel* manager = fleetManagerPanel->shipCollectionPanel(); manager != nullptr && manager->isShown()) {
            manager->hide(false);
        }
    }
}

void GalaxyViewWindow::updatePanels(float dt) {
    if (fleetManagerPanel != nullptr) {
        fleetManagerPanel->update(dt);
    }
    if (weaponPanel != nullptr) {
        weaponPanel->update(dt);
    }
}

void GalaxyViewWindow::weaponStruck(GalaxyWeaponKind kind, Point at) {
    if (weaponPanel != nullptr) {
        weaponPanel->weaponStruck(kind, at);
    }
}

void GalaxyViewWindow::setWeaponEffect(GalaxyWeaponKind kind, float value) {
    if (weaponPanel != nullptr) {
        weaponPanel->setWeaponEffect(kind, value);
    }
}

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
        slides_.push_back({warpPanel, Point(warpPanelRestX, h - 10.0f), Point(-290.0f, h - 10.0f), 1.5f, 0.8f});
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
