// The galaxy map's own HUD panels from the galaxy panels folder: the star
// system panel, the fleet manager, the weapon panel with its drone upgrade
// panel, and the resource strip. Each is made, placed at its hidden place,
// entered into the GUI blur and, where it keeps the mouse from the map, into
// blockingPanels; the sliding ones get their row in the slide table. The
// hosts tie the panels to this window: the pointer, the camera, the turn
// flow and the help arrows.
#include <algorithm>
#include <cmath>

#include "engine/platform/DesignSize.h"
#include "engine/render/Sprite.h"
#include "game/galaxy/GalaxyObject.h"
#include "game/galaxy/GalaxyViewWindow.h"
#include "game/galaxy_panels/DroneUpgradePanel.h"
#include "game/galaxy_panels/FleetManagerPanel.h"
#include "game/galaxy_panels/GalaxyWeaponNode.h"
#include "game/galaxy_panels/ResourcePanel.h"
#include "game/galaxy_panels/StarSystemInfoPanel.h"
#include "game/gui/GuiWindow.h"
#include "game/shell/GameModes.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::Point;

namespace {

float designW() { return static_cast<float>(engine::designWidth); }
float designH() { return static_cast<float>(engine::designHeight); }

// The weapons aim at the map object nearest the pointer, of any kind.
constexpr float pointerReach = 210.0f;

}  // namespace

GalaxyObject* nearestMapObject(const std::vector<GalaxyObject*>& objects, Point mapPoint, float reach) {
    GalaxyObject* nearest = nullptr;
    float best = reach;
    for (GalaxyObject* object : objects) {
        if (object == nullptr) {
            continue;
        }
        const float d = object->position.distanceTo(mapPoint);
        if (d < best) {
            best = d;
            nearest = object;
        }
    }
    return nearest;
}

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
    host.hoveredObject = [this] {
        return nearestMapObject(flow.mapObjects, camera.toWorld(getMousePosition()), pointerReach);
    };
    host.hoveredSystem = [this] { return hoveredSystem; };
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

}  // namespace game
