// The galaxy map's input: the mouse handlers (warp choice, the system panel,
// the Space drag), the keys (Escape, Space flick, C, pan-key inertia, the
// developer keys), the pan inertia, the hover tooltip with pointedMapObject,
// the widget tags the window acts on, and the in-game menu with its quit
// confirmation.
#include <algorithm>
#include <cmath>
#include <csignal>

#include "engine/base/Log.h"
#include "engine/platform/DesignSize.h"
#include "engine/platform/KeyCodes.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ActionComposites.h"
#include "engine/scene/ActionInstant.h"
#include "engine/scene/Director.h"
#include "engine/scene/TransitionFade.h"
#include "game/catalogue/PlayerRankNode.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyMapRules.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/galaxy/StarSystemData.h"
#include "game/galaxy_map/GalaxyViewWindow.h"
#include "game/galaxy_map/SaveLoadPanel.h"
#include "game/galaxy_map/WarpContPanel.h"
#include "game/galaxy_panels/DroneUpgradePanel.h"
#include "game/galaxy_panels/FleetManagerPanel.h"
#include "game/galaxy_panels/GalaxyHoverInfoNode.h"
#include "game/galaxy_panels/GalaxyWeaponNode.h"
#include "game/galaxy_panels/StarSystemInfoPanel.h"
#include "game/gui/ConfirmDialog.h"
#include "game/gui/Easing.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/MenuClock.h"
#include "game/gui/MoveToNonLinear.h"
#include "game/gui/NodeHelpers.h"
#include "game/menus/GameOptionsPanel.h"
#include "game/menus/GameTip.h"
#include "game/menus/GameTipsSystem.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MainMenuManagerLoader.h"
#include "game/menus/MenuWindowId.h"
#include "game/menus/TutorialPanel.h"
#include "game/screens/GameEndWindow.h"
#include "game/shell/GameSettings.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::logMessage;
using engine::Point;

// Set by updateHoverTooltip for users outside the window. It keeps its old value while the mouse
// is over a panel, and it is a plain pointer that does not keep the object alive.
GalaxyObject* pointedMapObject = nullptr;

namespace {

constexpr int mothershipSlot = 1000;
constexpr float flickWindow = 0.2f;
constexpr float inertiaSeconds = 0.75f;
// The starting speed of the glide after a pan key is released, whatever the time it was held. A
// Space flick uses the measured speed instead.
constexpr float keyInertiaSpeed = 700.0f;
// Runs parallel to inGameMenuTexts: the same index gives a button its tag and its caption, and the
// order is the one from top to bottom. A new entry goes into both arrays and needs a case in
// widgetEvent.
constexpr int inGameMenuTags[] = {141, 142, 146, 145, 147};
const char* const inGameMenuTexts[] = {"main menu", "quit", "options", "save", "load"};
constexpr float menuWidth = 240.0f;
constexpr float menuHeight = 330.0f;

// Letters in either case as the upper-case key code.
int upperKey(int key) { return key >= 'a' && key <= 'z' ? key - ('a' - 'A') : key; }

// Guards the camera: once a NaN got into its offset, each later pan would add to NaN and the map
// would not come back.
bool finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

float designW() { return static_cast<float>(engine::designWidth); }
float designH() { return static_cast<float>(engine::designHeight); }

void raiseTestFault() {
    logMessage("CRASH TEST: RAISING A FAULT");
    std::raise(SIGSEGV);
}

}  // namespace

// --- mouse -------------------------------------------------------------------

void GalaxyViewWindow::refreshPointerTargets() {
    // Input events arrive between frames, so the handlers look up the targets afresh for the
    // mouse's present position. The panel test comes first because the two calls after it read
    // mouseOverPanel.
    if (!isShown || !bound()) {
        return;
    }
    updateMouseOverPanels();
    updateHoveredSystem();
    updateHoverTooltip();
}

void GalaxyViewWindow::onLeftMouseDown() {
    refreshPointerTargets();
    // A press beside the panels closes the drone upgrade panel; a press on any blocking panel
    // leaves it open.
    if (droneUpgradePanel != nullptr && droneUpgradePanel->isShown() && !mouseOverPanel) {
        droneUpgradePanel->hide();
    }
}

void GalaxyViewWindow::onLeftMouseUp() {
    if (!isShown || inputGated || !bound()) {
        return;
    }
    refreshPointerTargets();
    if (tutorialPanel != nullptr && tutorialPanel->isOpen) {
        logMessage("TUTORIAL PANEL ACTIVE");
        return;
    }
    // While a turn plays or is unfinished, a click can neither choose a new target nor clear the
    // route in use.
    if (flow.turnPlaying() || !flow.turnFinished) {
        return;
    }
    // While the weapon panel is aiming, the click does not count as a warp choice.
    if (weaponPanel != nullptr && weaponPanel->isAiming()) {
        return;
    }
    // Tells whether the fleet panel still gets the click. chooseWarpTarget returns false when it
    // used the click up, either by closing the system panel or by showing a refusal.
    bool passOn = true;
    if (!mouseOverPanel) {
        if (hoveredSystem != nullptr) {
            passOn = chooseWarpTarget();
        } else {
            clearWarpSelection();
        }
    }
    if (passOn && fleetManagerPanel != nullptr) {
        fleetManagerPanel->handleMapClick();
    }
}

bool GalaxyViewWindow::chooseWarpTarget() {
    // With a system panel open, the first click on a system just closes the panel; choosing a
    // target takes another click.
    if (starSystemPanel != nullptr && starSystemPanel->shownSystem() != nullptr) {
        starSystemPanel->hide();
        return false;
    }
    const PlayerProfile& profile = *player();
    const char* refusal = nullptr;
    // A ship name shorter than four characters counts as having no mothership. The tests go from
    // the most basic obstacle to the most specific, and the first that applies gives the message.
    if (profile.currentShipName.size() < 4) {
        refusal = "build mother ship before moving";
    } else if (profile.isSlotUnderConstruction(mothershipSlot)) {
        refusal = "can't move while mothership is under construction";
    } else {
        if (droneUpgradePanel != nullptr && droneUpgradePanel->isShown()) {
            droneUpgradePanel->hide();
        }
        // Less than one unit of fuel refuses at once: 0.9 is too little, while 1.0 gets as far as
        // selectWarpTarget.
        if (profile.fuelAmount < 1.0f) {
            refusal = "not enough fuel for warp";
        } else if (flow.currentSystem != nullptr && !flow.currentSystem->queens.empty()) {
            refusal = "warp blocked by queen";
        }
    }
    if (refusal != nullptr) {
        showInfoMessage(refusal, 3.0f, infoSoundAutomatic);
        return false;
    }
    // A refused target (too far, the arrival still turning) is not kept:
    // the warp panel would name a target the turn does not fly to.
    const bool prepared = warp.selectWarpTarget(hoveredSystem);
    if (warpPanel != nullptr) {
        if (prepared) {
            warpPanel->setWarpTarget(warp.moveTargetPoint);
        }
        // The panel is refreshed after a refused target too; only the target's name is left as it
        // was.
        warpPanel->update();
    }
    return true;
}

// The warp choice is spread over flow and warp, and both halves have to be cleared together, or a
// route would stay without its target. -1 marks a time or a cost as not set.
void GalaxyViewWindow::clearWarpSelection() {
    flow.turnToTargetStart = -1.0f;
    flow.warpFuelCost = -1.0f;
    flow.warpTarget = nullptr;
    warp.routeStartTime = -1.0f;
    warp.routeSystems.clear();
    warp.pathPoints.clear();
    if (warpPanel != nullptr) {
        warpPanel->setCostText("-");
    }
}

void GalaxyViewWindow::onRightMouseUp() {
    if (!isShown || inputGated) {
        return;
    }
    refreshPointerTargets();
    // State 2 is the fortified one: a hovered system in another state falls through to the log
    // line below and opens nothing.
    if (hoveredSystem != nullptr && hoveredSystem->conquerState == 2) {
        const PlayerProfile* profile = player();
        // Covers an end reached on this map as well as one already stored in the profile.
        if (profile != nullptr && (flow.gameEnded || profile->gameComplete || profile->gameFailed)) {
            showInfoMessage("game has ended", 3.0f, infoSoundAutomatic);
            return;
        }
        logMessage("OPEN SYSTEM UPGRADE MENU");
        // The ship collection, the rank menu and the tutorial are closed first, so that the system
        // panel does not open among them.
        closeShipCollection();
        if (rankNode != nullptr) {
            rankNode->hideUpgradeMenu();
        }
        if (tutorialPanel != nullptr) {
            tutorialPanel->close();
        }
        if (starSystemPanel != nullptr) {
            starSystemPanel->toggleForSystem(hoveredSystem);
        }
        return;
    }
    if (hoveredSystem != nullptr) {
        logMessage("SYSTEM IS NOT FORTIFIED!");
    }
    // A right click that does not open the panel closes the one being shown.
    if (starSystemPanel != nullptr && starSystemPanel->shownSystem() != nullptr) {
        starSystemPanel->hide();
    }
}

void GalaxyViewWindow::onMouseMoved() {
    const auto space = keyPressTimes.find(engine::KeySpace);
    // Dragging works while Space is held; no mouse button is needed.
    if (!isShown || inputGated || space == keyPressTimes.end() || space->second <= 0.0f) {
        return;
    }
    const Point mouse = getMousePosition();
    const Point delta = mouse - dragGrabPoint;
    // The grab point follows the mouse, so each event pans just by the distance since the last
    // one. The first distance is right because onKeyDown sets the point when Space goes down.
    dragGrabPoint = mouse;
    if (finite(delta)) {
        camera.pan(delta);
    }
    // The drag is recorded with its time so that releasing Space can work out the speed of the
    // flick.
    dragFlick.moved(mouse, windowClock);
}

void GalaxyViewWindow::updatePanInertia(float dt) {
    // A start time of 0 means that no glide is running.
    if (inertiaStart <= 0.0f) {
        return;
    }
    const auto space = keyPressTimes.find(engine::KeySpace);
    // A hold with Space and the left button stops the movement, but the glide's time runs on: if
    // the hold lasts past 0.75 s, almost nothing of the glide is left afterwards.
    if (leftButtonHeld && space != keyPressTimes.end() && space->second > 0.0f) {
        return;
    }
    // The travel over this frame's stretch of the fading speed, however long
    // the frame.
    const float elapsed = windowClock - inertiaStart;
    const float travel = fadingGlideTravel(elapsed - dt, elapsed, inertiaSeconds);
    if (finite(inertiaDirection) && std::isfinite(inertiaSpeed)) {
        const Point step = inertiaDirection * (travel * inertiaSpeed);
        if (finite(step)) {
            camera.pan(step);
        }
    }
    // Written as a negation so that a NaN in elapsed also ends the glide; the plain test elapsed
    // >= inertiaSeconds would be false for it and the glide would go on.
    if (!(elapsed < inertiaSeconds)) {
        inertiaStart = 0.0f;
    }
}

void GalaxyViewWindow::updateHoverTooltip() {
    // pointedMapObject stays as it was here, since the pointer is on a panel and not on the map.
    if (mouseOverPanel) {
        if (hoverInfo != nullptr) {
            hoverInfo->hide();
        }
        return;
    }
    if (GameSettings::instance().modeFlag) {
        return;
    }
    const Point mouse = getMousePosition();
    const PointedObjects found = pointedObjects(flow.mapObjects, camera.toWorld(mouse), revealMap);
    // Set before the test for hoverInfo, because aiming needs the object even when there is no
    // tooltip node.
    pointedMapObject = found.nearest;
    if (hoverInfo == nullptr) {
        return;
    }
    if (found.tooltip != nullptr) {
        hoverInfo->showSystem(found.tooltip);
        // A little to the right of and below the mouse, so that the cursor does not cover the
        // text.
        hoverInfo->setPosition(mouse + Point(15.0f, -15.0f));
    } else {
        hoverInfo->hide();
    }
}

void GalaxyViewWindow::removePanelHitArea(engine::Node* node) {
    if (node == nullptr) {
        return;
    }
    // Compares ids and removes all entries with the node's id, so areas sharing an id go together.
    // Null entries stay; updateMouseOverPanels skips them.
    std::erase_if(blockingPanels, [node](engine::Node* area) {
        return area != nullptr && area->getId() == node->getId();
    });
}

// --- keys --------------------------------------------------------------------

void GalaxyViewWindow::onKeyDown(int gameKeyCode) {
    if (inputGated || !isShown) {
        return;
    }
    refreshPointerTargets();
    const GameSettings& settings = GameSettings::instance();
    const int key = upperKey(gameKeyCode);
    if (settings.enableCrashTesting && key == 'K') {
        // A hook set from elsewhere takes precedence over the local fault.
        if (raiseCrashTestFault) {
            raiseCrashTestFault();
        } else {
            raiseTestFault();
        }
    }
    if (galaxyDevCheats && hoveredSystem != nullptr && hoveredSystem == flow.home() && key >= '1' && key <= '5') {
        if (settings.disableGameTips) {
            logMessage("GAME TIPS DISABLED!");
        } else if (tipsSystem != nullptr) {
            tipsSystem->pushTip(TipExpandFleet);
        } else {
            logMessage("NO GAME TIPS ON THIS MAP: TIP \"EXPAND FLEET\" DROPPED");
        }
    }
    if (gameKeyCode == engine::KeyEscape) {
        // During a transition or once an end screen stands, Escape does nothing, so the in-game
        // menu cannot open over the end buttons.
        if (!transitionOver || flow.gameEndState != -1) {
            return;
        }
        if (optionsPanel != nullptr && optionsPanel->isVisible()) {
            optionsPanel->hidePanel();
        }
        // Escape works as a switch: the map's panels slide out when the menu comes and back in
        // when it goes.
        if (inGameMenuOpen) {
            hideInGameMenu();
            slideInPanels();
        } else {
            showInGameMenu();
            slideOutPanels();
        }
        if (saveLoadPanel != nullptr) {
            saveLoadPanel->close();
        }
        // Returning here keeps Escape away from the developer keys and the centring below.
        return;
    }
    if (gameKeyCode == engine::KeySpace) {
        // Starts a drag at the present mouse position. Without it the first movement would pan by
        // the whole distance from the last drag's end.
        dragGrabPoint = getMousePosition();
        dragFlick.begin(dragGrabPoint, windowClock);
    }
    if (devCheatsEnabled) {
        runDeveloperKey(key);
    }
    // Centres the map on the fleet within half a second. With the galaxy cheats on, the same key
    // also switches the revealed map on or off.
    if (key == 'C' && player() != nullptr) {
        zoomAtPoint(0.5f, player()->galaxyPosition.x, player()->galaxyPosition.y);
        if (galaxyDevCheats) {
            revealMap = !revealMap;
        }
    }
}

void GalaxyViewWindow::runDeveloperKey(int key) {
    PlayerProfile* profile = player();
    if (profile == nullptr) {
        return;
    }
    switch (key) {
        case 'T':
            if (hoveredSystem != nullptr) {
                // A copy, because a dying queen may take herself out of the system's list while
                // the loop runs.
                const std::vector<GalaxyQueen*> queens = hoveredSystem->queens;
                for (GalaxyQueen* queen : queens) {
                    queen->die();
                }
            }
            break;
        case 'I': {
            GalaxyData* model = galaxy();
            GalaxyQueen* nearest = nullptr;
            float best = 0.0f;
            const Point mouse = getMousePosition();
            // Both branches give a temporary vector, so the loop walks a copy and a missing model
            // counts as an empty list. The copy lives until the loop ends.
            for (GalaxyQueen* queen : model != nullptr ? model->queens : std::vector<GalaxyQueen*>{}) {
                // Measured on the screen, so the queen that looks nearest to the mouse is chosen
                // at any zoom.
                const Point d = worldToScreen(queen->position) - mouse;
                const float squared = d.x * d.x + d.y * d.y;
                if (nearest == nullptr || squared < best) {
                    nearest = queen;
                    best = squared;
                }
            }
            if (nearest != nullptr) {
                nearest->replaceInPlace();
            }
            break;
        }
        case 'O':
            // Goes through the normal screen with its guards, so a second press changes nothing
            // once the end is shown.
            showVictoryScreen();
            break;
        case 'J':
            profile->addFuel(2.0f);
            profile->addResources(1000.0f);
            profile->addResearchPoints(2.0f);
            profile->homeSystemResources += 2000.0f;
            // Added as pending, so flowPendingExperience is what handles it; key L raises the
            // progress directly instead.
            profile->pendingXp += 100.0f;
            break;
        case 'K':
            profile->spendFuel(100.0f);
            profile->spendResources(1000.0f);
            break;
        case 'L':
            profile->xpProgress += 100.0f;
            // Ranks up at most once per press, even if the progress would cover more.
            if (profile->xpProgress >= profile->xpCap) {
                profile->rankUp();
            }
            break;
        default:
            break;
    }
}

void GalaxyViewWindow::onKeyUp(int gameKeyCode) {
    // Escape does not leave the map (the in-game menu takes it on the press).
    if (gameKeyCode == engine::KeyEscape) {
        return;
    }
    if (isShown && !inputGated) {
        if (gameKeyCode == engine::KeySpace) {
            // A mouse that rested for the flick window of 0.2 s before the release means the map
            // was put down on purpose: no new glide starts, and a running one stops.
            if (dragFlick.rested(windowClock, flickWindow)) {
                inertiaStart = 0.0f;
            } else {
                const Point v = dragFlick.release(getMousePosition(), windowClock);
                // The speed is the length of the flick's velocity and the direction its unit
                // vector: (300, 400) gives 500 and (0.6, 0.8). A speed of 0 would mean dividing by
                // zero and gets an empty direction.
                inertiaSpeed = std::sqrt(v.x * v.x + v.y * v.y);
                inertiaDirection = inertiaSpeed > 0.0f ? v * (1.0f / inertiaSpeed) : Point();
                inertiaStart = windowClock;
                logMessage("MAP FLICK: GLIDING AT %.0f PER SECOND", static_cast<double>(inertiaSpeed));
            }
            return;
        }
        const int key = upperKey(gameKeyCode);
        // The signs are those of applyHeldKeyPan, so the glide carries on the way the held key was
        // panning.
        Point direction;
        const char* keyName = nullptr;
        if (key == 'W' || gameKeyCode == engine::KeyUp) {
            direction = Point(0.0f, -1.0f);
            keyName = key == 'W' ? "W" : "UP";
        } else if (key == 'S' || gameKeyCode == engine::KeyDown) {
            direction = Point(0.0f, 1.0f);
            keyName = key == 'S' ? "S" : "DOWN";
        } else if (key == 'A' || gameKeyCode == engine::KeyLeft) {
            direction = Point(1.0f, 0.0f);
            keyName = key == 'A' ? "A" : "LEFT";
        } else if (key == 'D' || gameKeyCode == engine::KeyRight) {
            direction = Point(-1.0f, 0.0f);
            keyName = key == 'D' ? "D" : "RIGHT";
        }
        // Other keys leave a running glide untouched.
        if (keyName != nullptr) {
            inertiaDirection = direction;
            inertiaStart = windowClock;
            inertiaSpeed = keyInertiaSpeed;
            logMessage("MAP PAN KEY: %s", keyName);
        }
    }
    MainMenuWindow::onKeyUp(gameKeyCode);
}

// --- widget tags -------------------------------------------------------------

bool GalaxyViewWindow::saveForLeaving() {
    PlayerProfile* profile = player();
    GalaxyData* model = galaxy();
    // The order counts: each part runs only if the one before succeeded, so a profile that fails
    // to save stops the galaxy from being written. The callers leave the map only on true.
    const bool saved = profile != nullptr && model != nullptr && profile->save() && model->saveAll(*profile);
    if (saved) {
        showInfoMessage("game saved!", 3.0f, infoSoundAutomatic);
    } else {
        logMessage("THE GAME COULD NOT BE SAVED: THE MAP STAYS OPEN");
        showInfoMessage("the game could not be saved!", 3.0f, infoSoundAutomatic);
    }
    return saved;
}

void GalaxyViewWindow::widgetEvent(int widgetTag, int eventCode, engine::Node* sender) {
    // Stands before the base class call, so a press during a transition reaches neither handler.
    if (inTransition) {
        logMessage("GALAXY VIEW IS IN TRANSITION: %f", windowClock);
        return;
    }
    MainMenuWindow::widgetEvent(widgetTag, eventCode, sender);
    // The dialog's answers are handled before the event code is looked at, and they count only
    // while the in-game menu is open.
    if (widgetTag == ConfirmDialog::yesTag || widgetTag == ConfirmDialog::noTag) {
        if (!inGameMenuOpen) {
            return;
        }
        if (widgetTag == ConfirmDialog::noTag) {
            logMessage("QUIT QUESTION ANSWERED NO");
            hideQuitConfirm();
        } else if (saveForLeaving()) {
            engine::Director::instance()->end();
        } else {
            // A failed save takes the question away and keeps the game running, so the progress is
            // not lost by quitting.
            hideQuitConfirm();
        }
        return;
    }
    // From here on one event code counts; the base class has already seen the others.
    if (eventCode != 1003) {
        return;
    }
    switch (widgetTag) {
        case designerButtonTag:
            // The designer opens only when the fade-in began more than half a second ago; a
            // negative start time means it has not begun.
            if (menuManager != nullptr && fadeInStartTime >= 0.0f && menuClock - fadeInStartTime > 0.5f) {
                showMenuWindow(menuManager, MenuWindowShipDesigner, defaultTransitionSeconds);
                if (builderArrow != nullptr) {
                    builderArrow->setVisible(false);
                }
            }
            break;
        case helpButtonTag:
            // The button works as a switch. Closing comes first, so open slides can be closed even
            // after the game has ended.
            if (tutorialPanel != nullptr && tutorialPanel->isOpen) {
                tutorialPanel->close();
            } else if (flow.gameEnded || flow.gameEndState != -1) {
                showInfoMessage("game has ended", 3.0f, infoSoundAutomatic);
            } else {
                closeShipCollection();
                if (rankNode != nullptr) {
                    rankNode->hideUpgradeMenu();
                }
                openTutorialSlides();
                if (tutorialArrow != nullptr) {
                    tutorialArrow->setVisible(false);
                }
            }
            break;
        case GameOptionsPanel::dismissTag:
            if (optionsPanel != nullptr) {
                optionsPanel->hidePanel();
            }
            break;
        case 128:
            deployFleet();
            break;
        case 129:
            retreatFromPrompt();
            break;
        case 130:
            logMessage("MISSION INFO PRESSED");
            break;
        case 141:
            // The scene is replaced only after a successful save; otherwise the map stays with the
            // message from saveForLeaving.
            if (saveForLeaving()) {
                engine::Director::instance()->replaceScene(
                    engine::TransitionFade::create(1.0f, MainMenuManagerLoader::create()));
            }
            break;
        case 142:
            showQuitConfirm();
            break;
        case 143:
            logMessage("SHOW TUTORIAL");
            if (tutorialPanel != nullptr) {
                hideInGameMenu();
                openTutorialSlides();
            }
            break;
        case 145:
            logMessage("OPEN SAVE DIALOG");
            if (saveLoadPanel != nullptr) {
                // The argument chooses the mode of the shared panel: false saves, true loads.
                saveLoadPanel->open(false);
            }
            break;
        case 146:
            // The menu makes room first, so that the options do not open on top of it.
            hideInGameMenu();
            if (optionsPanel != nullptr) {
                optionsPanel->showPanel();
            }
            break;
        case 147:
            logMessage("OPEN LOAD DIALOG");
            if (saveLoadPanel != nullptr) {
                saveLoadPanel->open(true);
            }
            break;
        case endGameTag:
            if (endGameButton != nullptr) {
                // The way to the result takes 2 s, and a disabled button cannot start it twice.
                endGameButton->setDisabled(true);
            }
            if (menuManager != nullptr) {
                // The result is handed over before the window is shown. If the window is missing
                // or of another type the cast gives null, and just this step is left out.
                if (auto* end = dynamic_cast<GameEndWindow*>(menuManager->getWindow(MenuWindowGameEnd)); end != nullptr) {
                    end->showResult(flow.gameEndState);
                }
                showMenuWindow(menuManager, MenuWindowGameEnd, 2.0f);
            }
            break;
        case continueTag:
            continueAsEndless();
            break;
        default:
            break;
    }
}

// --- in-game menu ------------------------------------------------------------

void GalaxyViewWindow::createInGameMenu() {
    const float w = designW();
    const float h = designH();
    const float c = 28.0f;
    // Six points because two corners are cut by 28: the one at (0, 0) and the one at (240, 330).
    // The decor lines run parallel to these cuts, starting 56 from the corner.
    std::vector<Point> outline = {{0.0f, c},        {0.0f, menuHeight},          {menuWidth - c, menuHeight},
                                  {menuWidth, menuHeight - c}, {menuWidth, 0.0f}, {c, 0.0f}};
    // Applies to the next window made, so it has to stand directly before GuiWindow::create.
    setNextWindowDecor({{{0.0f, c * 2.0f}, {c * 2.0f, 0.0f}, 0},
                        {{menuWidth - c * 2.0f, menuHeight}, {menuWidth, menuHeight - c * 2.0f}, 0}},
                       InterfaceColors::cyan);
    GuiWindow* frame = GuiWindow::create(outline.data(), static_cast<int>(outline.size()), 10.0f,
                                         InterfaceColors::cyan, InterfaceColors::panelFill, "");
    if (frame == nullptr) {
        logMessage("IN-GAME MENU COULD NOT BE MADE");
        return;
    }
    inGameMenu = frame;
    frame->setAnchorPoint(Point(0.5f, 0.5f));
    frame->setTag(GuiWindowFrameTag);
    const engine::Size size = frame->getContentSize();
    // The menu waits above the screen: with its anchor in the centre, its lower edge lies 50 over
    // the top border.
    frame->setPosition(Point(w / 2.0f, h + size.height / 2.0f + 50.0f));
    addChildWithZ(frame, 25);
    addBlurWindow(frame);
    // Makes the frame count in updateMouseOverPanels, so that clicks on the menu do not choose
    // systems behind it.
    blockingPanels.push_back(frame);

    GuiMenu* menu = GuiMenu::create(this);
    if (menu != nullptr) {
        frame->addChild(menu);
        // Five buttons in six steps leave the same space at both ends. A frame 330 high gives a
        // step of 55 and heights of 275, 220, 165, 110 and 55. A sixth button needs a larger
        // divisor.
        const float step = size.height / 6.0f;
        for (std::size_t i = 0; i < std::size(inGameMenuTags); ++i) {
            GuiButton* button = GuiButton::create(inGameMenuTags[i], GuiButton::KindStandard, InterfaceColors::cyan,
                                                  130, 35, InterfaceColors::panelFill);
            if (button == nullptr) {
                // The heights come from the index, so a button that could not be made leaves a gap
                // and the others keep their places.
                continue;
            }
            const float y = size.height - step * static_cast<float>(i + 1);
            logMessage("MENU BUTTON INC: %f  Y: %f", step, y);
            button->setAnchorPoint(Point(0.5f, 0.5f));
            button->setPosition(Point(size.width / 2.0f, y));
            button->setLabel(inGameMenuTexts[i], "futurism_24p.fnt", 1.0f);
            button->keepLabelInside(GuiButton::captionMargin);
            if (inGameMenuTags[i] == 141) {
                button->tooltip = "go back to main menu";
            } else if (inGameMenuTags[i] == 142) {
                button->tooltip = "quit to DESKTOP";
            }
            menu->addWidget(button);
        }
    }

    quitConfirm = ConfirmDialog::create(this, "Are you sure?");
    if (quitConfirm != nullptr) {
        quitHiddenPosition = Point(w / 2.0f, -500.0f);
        // With the anchor at its top edge, the dialog ends up 5 below a menu frame that stands in
        // the middle. For a screen 800 high and a frame of 330 that is 400 - 165 - 5 = 230.
        quitShownPosition = Point(w / 2.0f, h / 2.0f - size.height / 2.0f - 5.0f);
        quitConfirm->setAnchorPoint(Point(0.5f, 1.0f));
        quitConfirm->setPosition(quitHiddenPosition);
        addChildWithZ(quitConfirm, 26);
        // Out of sight it is not drawn: hidden, the GUI blur leaves its box out.
        quitConfirm->setVisible(false);
        addBlurWindow(quitConfirm);
        blockingPanels.push_back(quitConfirm);
    }
}

void GalaxyViewWindow::showQuitConfirm() {
    logMessage("QUIT QUESTION SHOWN");
    if (quitConfirm != nullptr) {
        // A hide still under way would end in parkQuitConfirm and make the dialog vanish again, so
        // it is cancelled first. The new move starts from wherever the dialog is.
        quitConfirm->cancelActions();
        quitConfirm->setVisible(true);
        quitConfirm->startAction(MoveToNonLinear::create(0.75f, quitShownPosition));
    }
}

void GalaxyViewWindow::hideQuitConfirm() {
    if (quitConfirm != nullptr) {
        quitConfirm->cancelActions();
        // The dialog has to stay visible until it is off the screen, so parkQuitConfirm comes
        // second in the sequence and not directly here.
        quitConfirm->startAction(
            engine::Sequence::createWithTwo(MoveToNonLinear::create(0.75f, quitHiddenPosition),
                                            engine::CallFunc::create(this, &GalaxyViewWindow::parkQuitConfirm)));
    }
}

void GalaxyViewWindow::parkQuitConfirm() {
    if (quitConfirm != nullptr) {
        // Hidden, the dialog also stops blocking the map, because updateMouseOverPanels passes
        // over invisible nodes.
        quitConfirm->setVisible(false);
    }
}

}  // namespace game
