// The battle HUD's retreat control and its flagship panels (ship state,
// power, heavy weapons, fleet, mission): made when the HUD makes its panels
// (the ship state panel when the flagship asks for it), slid in and out with
// the others, updated every tick, and the seams through which the flagship
// tells the power panel about its core.
#include <cmath>
#include <memory>

#include "engine/base/Log.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ActionTransforms.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/GameLayer.h"
#include "game/battle/SpaceShip.h"
#include "game/gui/GuiButton.h"
#include "game/gui/MoveToNonLinear.h"
#include "game/hud/GameHUDLayer.h"
#include "game/hud/GameNotificationSystemPanel.h"
#include "game/hud/MissionInfoNode.h"
#include "game/hud/SelectedUnitsPanel.h"
#include "game/hud/ShipPowerPanel.h"
#include "game/hud/ShipStatePanel.h"
#include "game/hud/UnitCommandPanel.h"
#include "game/hud/WarpControlsPanel.h"
#include "game/hud/WeaponSystemPanel.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

constexpr float panelSlideSeconds = 1.0f;
constexpr float fleetSlideSeconds = 0.5f;
constexpr float missionToggleSeconds = 0.5f;
// The size of the arrow's horizontal scale; toggleMissionPanel changes its sign to mirror the
// arrow.
constexpr float missionArrowScale = 0.6f;

// Starts the panel at its hidden position, so setPositions must have been called on the slide
// before. The positions are meant for the anchor passed in: with another anchor the same numbers
// put the panel elsewhere.
template <typename Panel>
void placeHidden(Panel* panel, const PanelSlide& slide, Point anchor, GameHUDLayer& hud) {
    panel->setAnchorPoint(anchor);
    panel->setPosition(slide.hiddenPosition());
    hud.addChild(panel);
}

// Accepts a missing panel, so callers can pass panels that could not be made or do not exist yet.
void slide(PanelSlide& placement, engine::Node* panel, bool shown, float seconds) {
    if (panel == nullptr) {
        return;
    }
    if (shown) {
        placement.show(panel, seconds, false);
    } else {
        placement.hide(panel, seconds, false);
    }
}

// The retreat's view of the HUD: the orders it clears are the HUD's
// selection; at parking the warning, the clock and the message line go.
class HudRetreatHost final : public WarpOutHost {
public:
    // The HUD is borrowed, not owned. The HUD holds this object in retreatHost_, so the reference
    // lasts as long as the host does.
    explicit HudRetreatHost(GameHUDLayer& hud) : hud_(hud) {}
    // Hands out a copy of the list, so a caller can walk it while the HUD's own selection changes.
    std::vector<SpaceShip*> selectedShips() override { return hud_.selectedShips; }
    void hideBattleLabels() override {
        // The casts bring three different pointer types to their common base, without which the
        // braced list would have no single element type. A label that was not made is skipped.
        for (engine::Node* node : {static_cast<engine::Node*>(hud_.outsideDefenseLabel),
                                   static_cast<engine::Node*>(hud_.clockLabel),
                                   static_cast<engine::Node*>(hud_.notificationPanel)}) {
            if (node != nullptr) {
                node->setVisible(false);
            }
        }
    }

private:
    GameHUDLayer& hud_;
};

}  // namespace

void GameHUDLayer::createRetreatPanel() {
    // Made before the panel, which is given a plain pointer to it. The host must therefore live as
    // long as the panel can use it.
    retreatHost_ = std::make_unique<HudRetreatHost>(*this);
    warpControlsPanel = createWarpControlsPanel(this, designSize().height, retreatHost_.get());
    if (warpControlsPanel == nullptr) {
        logMessage("RETREAT PANEL COULD NOT BE MADE");
        return;
    }
    // The panel is created at its hidden place, so its present position is taken as the hidden end
    // of the slide. This has to happen before anything moves the panel.
    warpControlsSlide.setPositions(warpControlsPanel->shownPosition, warpControlsPanel->getPosition());
    forwardTargets.push_back(warpControlsPanel);
}

// A panel that cannot be made is logged and left null, and the rest are still made; the other
// methods here test for that. Hidden positions lie past the screen edge on the side the panel
// leaves by.
void GameHUDLayer::createPanelsBeforeUnitCommands() {
    const engine::Size size = designSize();
    const float w = size.width;
    const float h = size.height;
    missionPanel = MissionInfoNode::create(this);
    if (missionPanel != nullptr) {
        // Both points are for the panel's corner at anchor (1, 1). On a width of 1920 it slides
        // from 2150 to 1910, with the height unchanged.
        missionSlide.setPositions(Point(w - 10.0f, h - 10.0f), Point(w + 230.0f, h - 10.0f));
        placeHidden(missionPanel, missionSlide, Point(1.0f, 1.0f), *this);
        panels.push_back(missionPanel);
    } else {
        logMessage("MISSION PANEL COULD NOT BE MADE");
    }
    powerPanel = ShipPowerPanel::create(this);
    if (powerPanel != nullptr) {
        powerSlide.setPositions(Point(w - 10.0f, 10.0f), Point(w + 500.0f, 10.0f));
        placeHidden(powerPanel, powerSlide, Point(1.0f, 0.0f), *this);
        panels.push_back(powerPanel);
        // The arrow may be missing, and helpArrows must not receive a null pointer.
        if (engine::Node* arrow = powerPanel->reminder.arrow(); arrow != nullptr) {
            helpArrows.push_back(arrow);
        }
    } else {
        logMessage("POWER PANEL COULD NOT BE MADE");
    }
    weaponPanel = WeaponSystemPanel::create(this);
    if (weaponPanel != nullptr) {
        weaponSlide.setPositions(Point(w / 2.0f, h - 10.0f), Point(w / 2.0f, h + 150.0f));
        placeHidden(weaponPanel, weaponSlide, Point(0.5f, 1.0f), *this);
        panels.push_back(weaponPanel);
        // Put at the front, ahead of the targets already in the list, while the other panels here
        // are added at the end.
        forwardTargets.insert(forwardTargets.begin(), weaponPanel);
        if (engine::Node* arrow = weaponPanel->hint.arrow(); arrow != nullptr) {
            helpArrows.push_back(arrow);
        }
    } else {
        logMessage("WEAPON PANEL COULD NOT BE MADE");
    }
}

// Has to run after the unit command panel is made, because the fleet panel's place depends on that
// panel's width.
void GameHUDLayer::createPanelsAfterUnitCommands() {
    fleetPanel = SelectedUnitsPanel::create(this);
    if (fleetPanel == nullptr) {
        logMessage("FLEET PANEL COULD NOT BE MADE");
        return;
    }
    const float unitCommandWidth = unitCommandPanel != nullptr ? unitCommandPanel->width : 0.0f;
    // Placed to the right of the unit command panel: a width of 300 gives x = 504, and a missing
    // panel counts as width 0 and gives 204.
    const float x = 284.0f + unitCommandWidth - 80.0f;
    fleetSlide.setPositions(Point(x, 10.0f), Point(x, -80.0f));
    placeHidden(fleetPanel, fleetSlide, Point(0.0f, 0.0f), *this);
    panels.push_back(fleetPanel);
    forwardTargets.push_back(fleetPanel);
}

// Can be called again without harm to the first panel: an existing one is kept. After a failure
// the pointer stays null, so a later call tries again.
void GameHUDLayer::createShipStatePanel() {
    if (shipStatePanel != nullptr) {
        return;
    }
    shipStatePanel = ShipStatePanel::create(this);
    if (shipStatePanel == nullptr) {
        logMessage("SHIP STATE PANEL COULD NOT BE MADE");
        return;
    }
    shipStateSlide.setPositions(Point(10.0f, 10.0f), Point(-500.0f, 10.0f));
    placeHidden(shipStatePanel, shipStateSlide, Point(0.0f, 0.0f), *this);
    forwardTargets.push_back(shipStatePanel);
    logMessage("SHIP STATE PANEL CREATED: %f", static_cast<double>(gameTime));
    // If the HUD is already out, its slide-in has passed this panel by, so the panel is sent in
    // here. Otherwise it waits hidden for slideFlagshipPanels.
    if (hudShown) {
        slide(shipStateSlide, shipStatePanel, true, panelSlideSeconds);
        shipStatePanelShownAt = gameTime;
    }
}

void GameHUDLayer::slideFlagshipPanels(bool shown) {
    slide(powerSlide, powerPanel, shown, panelSlideSeconds);
    // The other panels go through slide(), which ignores null. This one is tested here because it
    // is made on request and may not exist yet, and because showing it also records the time.
    if (shipStatePanel != nullptr) {
        const Point target = shown ? shipStateSlide.shownPosition() : shipStateSlide.hiddenPosition();
        if (shown) {
            logMessage("MOVING SHIP STATE PANEL TO X:%f Y:%f  CURRENT_POS X: %f  Y: %f", static_cast<double>(target.x),
                       static_cast<double>(target.y), static_cast<double>(shipStatePanel->getPosition().x),
                       static_cast<double>(shipStatePanel->getPosition().y));
            shipStatePanelShownAt = gameTime;
        }
        slide(shipStateSlide, shipStatePanel, shown, panelSlideSeconds);
    } else if (shown) {
        logMessage("SHIP STATE PANEL IS NULL!: %f", static_cast<double>(gameTime));
    }
    slide(weaponSlide, weaponPanel, shown, panelSlideSeconds);
    slide(missionSlide, missionPanel, shown, panelSlideSeconds);
    slide(fleetSlide, fleetPanel, shown, fleetSlideSeconds);
}

void GameHUDLayer::updateFlagshipPanels(float dt) {
    if (powerPanel != nullptr) {
        powerPanel->update();
    }
    if (shipStatePanel != nullptr) {
        shipStatePanel->updateState(dt);
    }
    if (weaponPanel != nullptr) {
        weaponPanel->update();
    }
    if (missionPanel != nullptr) {
        missionPanel->update(dt);
    }
    // Set to null when there is no fleet panel, so the HUD does not keep a ship from an earlier
    // tick.
    hoveredFleetShip = fleetPanel != nullptr ? fleetPanel->hoveredShip() : nullptr;
}

// Works from where the panel stands, not from a stored flag, so it also agrees with slides started
// by slideFlagshipPanels.
void GameHUDLayer::toggleMissionPanel() {
    if (missionPanel == nullptr) {
        return;
    }
    const Point shown = missionSlide.shownPosition();
    // Within 5 units of its shown place the panel counts as open and is sent out. Anywhere else,
    // even halfway through a slide, it is brought in.
    const bool atShown = std::fabs(missionPanel->getPosition().x - shown.x) <= 5.0f;
    const engine::Size size = designSize();
    // Stops a slide still running, which would otherwise move the panel at the same time as the
    // new one.
    missionPanel->cancelActions();
    // The panel is anchored at its right edge, so moving that edge one panel width past the screen
    // takes the whole panel out of view.
    missionPanel->startAction(MoveToNonLinear::create(
        missionToggleSeconds, atShown ? Point(size.width + missionPanel->width, shown.y) : shown));
    if (missionPanel->pageArrow != nullptr) {
        if (engine::Node* arrow = missionPanel->pageArrow->getImage()) {
            arrow->cancelActions();
            // Going from 0.6 to -0.6 turns the arrow over through zero width, so it points the
            // other way when the panel is closed. The vertical scale is passed on unchanged.
            arrow->startAction(engine::ScaleTo::createXY(
                missionToggleSeconds, atShown ? -missionArrowScale : missionArrowScale, arrow->getScaleY()));
        }
    }
}

// The flagship's calls are passed on to the power panel. Without a panel the call is dropped and
// not kept for later.
void GameHUDLayer::announceCoreReady() {
    if (powerPanel != nullptr) {
        powerPanel->announceCoreReady();
    }
}

void GameHUDLayer::coreCommandSpent(int kind) {
    if (powerPanel != nullptr) {
        powerPanel->coreCommandSpent(kind);
    }
}

void GameHUDLayer::hideCoreChargeReminder() {
    if (powerPanel != nullptr) {
        powerPanel->hideCoreChargeReminder();
    }
}

}  // namespace game
