// The galaxy map's frame: the fixed per-frame order of GalaxyViewWindow and
// the small rules that belong to it alone (help arrows, hovered system,
// counters, the end title's fade, the turn labels, the current system, the
// panel test, the trail).
#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/DesignSize.h"
#include "engine/platform/KeyCodes.h"
#include "engine/render/GLProgram.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "game/catalogue/PlayerRankNode.h"
#include "game/designer/ShipBuilder.h"
#include "game/galaxy/BattleReturn.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyMapRules.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/galaxy/StarSystemData.h"
#include "game/galaxy_map/GalaxyEventNotificationPanel.h"
#include "game/galaxy_map/GalaxyViewWindow.h"
#include "game/galaxy_map/WarpContPanel.h"
#include "game/galaxy_panels/FleetManagerPanel.h"
#include "game/galaxy_panels/GalaxyWeaponNode.h"
#include "game/galaxy_panels/StarSystemInfoPanel.h"
#include "game/gui/Easing.h"
#include "game/gui/GuiButton.h"
#include "game/gui/MenuClock.h"
#include "game/gui/MouseCursor.h"
#include "game/gui/NodeHelpers.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MenuWindowId.h"
#include "game/menus/TutorialPanel.h"
#include "game/shell/GameModes.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/PlayerWaits.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

// Limits the nearest-system search to about five runs a second.
constexpr float currentSystemInterval = 0.2f;
constexpr float turnPulseSeconds = 2.0f;
constexpr float afterBattleDelay = 3.0f;

// The clamp comes before the cast because converting a float outside the range of uint8_t is
// undefined. A fraction of 0.5 gives 127.5, cut to 127.
uint8_t opacity(float fraction) { return static_cast<uint8_t>(std::clamp(fraction, 0.0f, 1.0f) * 255.0f); }

}  // namespace

// When the flow refuses to end the turn, both start times keep their old values. Otherwise the
// turn timer, shown by updateTurnLabels, and the 2 s pulse start from the same moment.
bool GalaxyViewWindow::endTurn() {
    if (!flow.endTurn()) {
        return false;
    }
    turnTimerStart = menuClock;
    turnPulseStart = menuClock;
    return true;
}

// The order of the steps matters: several of them read what an earlier one left behind in the same
// frame, and a few deliberately see the state of the frame before.
void GalaxyViewWindow::updateWindow(float dt) {
    MainMenuWindow::updateWindow(dt);
    // The player sees the map from the first frame its fade-in shows any of
    // it; the fade's end follows.
    if (partlyShown()) {
        logPlayerWait(PlayerWait::FleetToMap, "MAP VISIBLE", false);
    }
    if (isShown && transitionOver) {
        logPlayerWait(PlayerWait::FleetToMap, "MAP SHOWN", true);
    }
    // Stands before the gate below, so the tutorial panel is updated even while the map's input is
    // gated.
    if (tutorialPanel != nullptr) {
        tutorialPanel->update(dt);
    }
    GameState& state = GameState::instance();
    // Later steps use player() and galaxy() without testing them, as updateHudCounters does, so
    // they depend on this return.
    if (!isShown || inputGated || !bound() || !state.galaxyLoaded) {
        return;
    }
    dragFlick.frameEnded(dt);
    PlayerProfile& profile = *player();
    // Play time grows only in frames that pass the gate; time with the map hidden or gated is not
    // added here.
    profile.statistics[StatGameTime] += dt;
    updateDeploy();
    if (eventPanel != nullptr) {
        eventPanel->update(dt);
    }
    // Once, the first frame past 3 s however long the frames are.
    if (!fleetCreationRemoved && windowClock > 3.0f && transitionOver && menuManager != nullptr) {
        fleetCreationRemoved = true;
        menuManager->removeMenuWindow(MenuWindowFleetCreation);
    }
    flowPendingExperience(dt);

    // The turn phases (with the periodic sweep and the auto-save).
    flow.update(dt);
    // Catches the one frame in which the turn stops: turnWasPlaying still holds last frame's
    // answer. It has to be compared before it is overwritten below, or the labels' fade-out would
    // not start.
    if (turnWasPlaying && !flow.turnPlaying()) {
        turnEndFadeStart = menuClock;
    }
    turnWasPlaying = flow.turnPlaying();

    updateHelpArrows();
    if (turnPulseStart > 0.0f && menuClock - turnPulseStart >= turnPulseSeconds) {
        turnPulseStart = -1.0f;
    }
    runAfterBattle();
    if (resourcePanel != nullptr) {
        profile.resourcePanels[0] = resourcePanel;
    }

    cullMapObjects(flow.mapObjects, camera.visibleWorld());
    // Both tallies start from zero in each frame and are read near the end of it by
    // updateHudCounters. Without the reset they would add up from frame to frame.
    collectedPointsTally = 0;
    heldSystemsTally = 0;
    // mapView is a snapshot of the camera. The key pan, inertia, wheel and glide further down
    // change the camera after it was taken, so mapView shows their effect one frame later.
    refreshMapView();
    // The loop walks a copy so that an update which adds or removes map objects cannot invalidate
    // the iteration. The copy holds plain pointers and does not keep an object alive.
    const std::vector<GalaxyObject*> objects = flow.mapObjects;
    for (GalaxyObject* object : objects) {
        object->update(dt);
    }
    applyHeldKeyPan(dt);
    // A press time above zero means that the key is held. The request is repeated in each frame
    // while Space stays down.
    if (const auto space = keyPressTimes.find(engine::KeySpace); space != keyPressTimes.end() && space->second > 0.0f) {
        if (MouseCursor* cursor = GameState::instance().mouseCursor; cursor != nullptr) {
            cursor->panRequested = true;
        }
    }
    // Runs once per window: after the delay the camera glides to the fleet's position.
    if (!initialGlideDone && windowClock > initialGlideDelay) {
        initialGlideDone = true;
        zoomAtPoint(initialGlideSeconds, profile.galaxyPosition.x, profile.galaxyPosition.y);
    }

    drawMapFrame(dt);

    warp.update();
    // Uses the mouseOverPanel found earlier, by the last frame or by an input handler, because
    // updateMouseOverPanels comes a few lines further down.
    updateHoveredSystem();
    updatePanInertia(dt);
    camera.applyWheel(windowClock, getMousePosition());
    if (menuManager != nullptr) {
        menuManager->scrollMenuStars(camera.scroll * menuStarScrollShare);
    }
    updateCurrentSystem();
    updateMouseOverPanels();
    checkGameEnd();
    updateInputPanels();
    // The tooltip first: it finds the object the weapon panel aims at.
    updateHoverTooltip();
    updatePanels(dt);
    // Puts the alpha back to full after the map was drawn, so a lower value has to be set again in
    // the next frame to last.
    for (GalaxyObject* object : flow.mapObjects) {
        object->mapAlpha = 1.0f;
    }
    updateHudCounters();
    if (rankNode != nullptr) {
        rankNode->refresh(dt);
    }
    if (starSystemPanel != nullptr) {
        starSystemPanel->update(dt);
    }
    // The last camera step of the frame, after the key pan, the inertia and the wheel.
    camera.applyGlide(windowClock);
    updateEndTitle();
    if (warpGateSprite != nullptr && warpGateSprite->getShaderProgram() != nullptr) {
        warpGateSprite->getShaderProgram()->setUniform1f("time", windowClock);
    }
    updateTurnLabels();
    recordFleetTrail();
}

void GalaxyViewWindow::refreshMapView() {
    mapView.cameraOffset = camera.offset;
    mapView.zoom = camera.zoom;
    mapView.clock = windowClock;
    mapView.developerView = revealMap;
    // Slots without a matching flicker value get 0, so no jitter from an earlier frame is left
    // when the list is shorter.
    for (std::size_t i = 0; i < mapView.jitter.size(); ++i) {
        mapView.jitter[i] = i < menuFlickerValues.size() ? menuFlickerValues[i] : 0.0f;
    }
    mapView.effectLayer = this;
}

void GalaxyViewWindow::runAfterBattle() {
    GameState& state = GameState::instance();
    // Waits until the window is more than 3 s old and runs at most once for it. A map that was not
    // opened from a battle returns here in each frame.
    if (afterBattleDone || !state.returningFromBattle || windowClock <= afterBattleDelay) {
        return;
    }
    afterBattleDone = true;
    // Set before afterBattle, so that whatever runs inside it already finds kills allowed.
    killsAllowed = true;
    afterBattle(flow, warp);
    experienceFlowing = true;
    // GameState outlives this window. Clearing the flag keeps the next map window from handling
    // the same battle a second time.
    state.returningFromBattle = false;
}

void GalaxyViewWindow::flowPendingExperience(float dt) {
    if (PlayerProfile* profile = player(); profile != nullptr) {
        // The game:: prefix is needed because the member of the same name hides the free function.
        // Until runAfterBattle sets experienceFlowing there, the free function is told so through
        // its last argument.
        game::flowPendingExperience(*profile, dt, experienceFlowing);
    }
}

void GalaxyViewWindow::applyHeldKeyPan(float dt) {
    Point delta;
    // The contributions add up, so W and S held together cancel out and W with D pans diagonally.
    // The pan moves the map and not the viewer: W lowers y, which brings the upper part into view.
    // Scaling by dt keeps the speed independent of the frame rate.
    for (const auto& [key, pressTime] : keyPressTimes) {
        // Released keys can stay in the map with a press time of zero or less.
        if (pressTime <= 0.0f) {
            continue;
        }
        if (key == 'W' || key == engine::KeyUp) {
            delta.y -= panSpeed * dt;
        } else if (key == 'S' || key == engine::KeyDown) {
            delta.y += panSpeed * dt;
        } else if (key == 'A' || key == engine::KeyLeft) {
            delta.x += panSpeed * dt;
        } else if (key == 'D' || key == engine::KeyRight) {
            delta.x -= panSpeed * dt;
        }
    }
    if (delta.x != 0.0f || delta.y != 0.0f) {
        camera.pan(delta);
    }
}

void GalaxyViewWindow::updateCurrentSystem() {
    GalaxyData* model = galaxy();
    // Between two searches currentSystem keeps its last value, so it can lag behind the moving
    // fleet by about 0.2 s.
    if (model == nullptr || windowClock - currentSystemCheckTime < currentSystemInterval) {
        return;
    }
    currentSystemCheckTime = windowClock;
    const Point fleet = player()->galaxyPosition;
    StarSystemData* nearest = nullptr;
    float best = 0.0f;
    for (StarSystemData* system : model->systems) {
        const Point d = system->position - fleet;
        // Squared distances are enough for a comparison and save the root. On a tie the system
        // earlier in the list stays; an empty list leaves currentSystem null, which
        // chooseWarpTarget allows for.
        const float squared = d.x * d.x + d.y * d.y;
        if (nearest == nullptr || squared < best) {
            nearest = system;
            best = squared;
        }
    }
    flow.currentSystem = nearest;
}

void GalaxyViewWindow::updateMouseOverPanels() {
    const Point mouse = getMousePosition();
    for (engine::Node* node : blockingPanels) {
        // A hidden panel does not block the map, although its node stays in the list.
        if (node == nullptr || !node->isVisible()) {
            continue;
        }
        const Point local = node->toNodeSpace(mouse);
        const engine::Size size = node->getContentSize();
        // The test runs in the panel's own coordinates, so its anchor and position are already
        // accounted for. The left and bottom edges are outside, the right and top ones inside; a
        // width of 240.7 counts as 240.
        if (local.x > 0.0f && local.x <= std::trunc(size.width) && local.y > 0.0f &&
            local.y <= std::trunc(size.height)) {
            mouseOverPanel = true;
            return;
        }
    }
    mouseOverPanel = false;
}

void GalaxyViewWindow::recordFleetTrail() {
    // Drops the oldest point before adding a new one, so the trail does not grow past
    // fleetTrailLength. One point is added per frame, so the time it covers depends on the frame
    // rate.
    if (fleetTrail.size() >= fleetTrailLength) {
        fleetTrail.pop_front();
    }
    fleetTrail.push_back(player()->galaxyPosition);
}

void GalaxyViewWindow::updateHoveredSystem() {
    // Over a panel no system counts as hovered, so a click there cannot choose a warp target
    // behind it. The game:: prefix picks the free function over the member of the same name.
    hoveredSystem = mouseOverPanel || galaxy() == nullptr
                        ? nullptr
                        : game::hoveredSystem(galaxy()->systems, camera, getMousePosition());
}

namespace {

// A help arrow: "tutorial_arrow.png" turned by `rotation` degrees with its
// caption (in the interface cyan) as a child, added to `parent`, hidden.
engine::Sprite* makeHelpArrow(engine::Node* parent, float rotation, const char* text, Point labelAt,
                              float labelRotation, Point anchor = Point(0.5f, 0.5f)) {
    engine::Sprite* arrow = createSprite("tutorial_arrow.png", anchor, Point(), parent, 12, 1.0f);
    if (arrow == nullptr) {
        return arrow;
    }
    arrow->setRotation(rotation);
    if (engine::LabelBMFont* label = createLabel("futurism_19p.fnt", text, Point(0.5f, 0.5f), labelAt, arrow, 1, 1.0f);
        label != nullptr) {
        // The caption is a child and turns with its arrow, so its own rotation has to undo the
        // arrow's: 90 and -90 give 0, 225 and 135 give 360. A new arrow needs such a pair to keep
        // its text upright.
        label->setRotation(labelRotation);
        label->setColor(engine::RgbColor{19, 217, 246});
    }
    arrow->setVisible(false);
    return arrow;
}

}  // namespace

void createDesignerHelpArrows(ShipBuilder& designer) {
    // One existing arrow is enough to return, so a repeated call for the same designer does not
    // stack a second pair.
    if (GameMode == gameModeWaves || designer.helpArrow() != nullptr || designer.researchArrow() != nullptr) {
        return;
    }
    engine::Sprite* research = makeHelpArrow(&designer, 90.0f, "open research panel", Point(0.0f, 150.0f), -90.0f);
    engine::Sprite* slides = makeHelpArrow(&designer, 270.0f, "help slides", Point(20.0f, 150.0f), 90.0f);
    designer.setTutorialArrows(slides, research);
}

void GalaxyViewWindow::createHelpArrows() {
    if (GameSettings::instance().disableGameTips) {
        logMessage("GAME TIPS DISABLED! NO HELP ARROWS CREATED");
        return;
    }
    builderArrow = makeHelpArrow(this, 90.0f, "go to ship builder", Point(20.0f, 150.0f), -90.0f);
    fortArrow = makeHelpArrow(this, 0.0f, "build a fort on captured system", Point(60.0f, 70.0f), 0.0f);
    // The tutorial, rank and ship collection arrows belong to conquest mode; the builder and fort
    // arrows are made in the other modes too.
    if (GameMode == gameModeConquest) {
        tutorialArrow = makeHelpArrow(this, 225.0f, "show tutorial slides", Point(20.0f, 110.0f), 135.0f);
        rankArrow = makeHelpArrow(this, 270.0f, "open rank menu", Point(20.0f, 150.0f), 90.0f);
        // This arrow is a child of the fleet panel and moves along with it. Its bottom centre sits
        // on the middle of the panel's top edge.
        if (fleetManagerPanel != nullptr && fleetManagerPanel->tutorialArrow == nullptr) {
            const engine::Size panel = fleetManagerPanel->getContentSize();
            fleetManagerPanel->tutorialArrow = makeHelpArrow(fleetManagerPanel, 0.0f, "open ship collection",
                                                             Point(20.0f, 80.0f), 0.0f, Point(0.5f, 0.0f));
            if (fleetManagerPanel->tutorialArrow != nullptr) {
                fleetManagerPanel->tutorialArrow->setPosition(Point(panel.width / 2.0f, panel.height));
            }
        }
    }
    if (currentShipBuilder != nullptr) {
        createDesignerHelpArrows(*currentShipBuilder);
    }
}

void GalaxyViewWindow::updateHelpArrows() {
    // The shared bobbing offset: it swings between -10 and 10, once in about 2.1 s (2 pi / 3).
    const float b = 10.0f * std::sin(3.0f * menuClock);
    if (builderArrow != nullptr && builderArrow->isVisible() && designerButton != nullptr) {
        builderArrow->setPosition(Point(110.0f + b, designerButton->getPosition().y +
                                                        designerButton->getContentSize().height / 2.0f));
    }
    if (fortArrow != nullptr && weaponPanel != nullptr) {
        if (const GuiButton* fort = weaponPanel->button(GalaxyWeaponNode::extractionTag); fort != nullptr) {
            // The button's position is relative to its parent, while the arrow hangs on the
            // window, so it is converted first. The fort arrow is moved even while hidden and is
            // in place when it appears.
            const Point at = fort->getParent() != nullptr ? fort->getParent()->toWorldSpace(fort->getPosition())
                                                          : fort->getPosition();
            fortArrow->setPosition(Point(at.x + 30.0f, at.y + 90.0f + b));
        }
    }
    if (tutorialArrow != nullptr && tutorialArrow->isVisible() && helpButton != nullptr) {
        // The same offset on both axes makes the arrow bob along the diagonal, between 80 and 60
        // left of and below the button's position.
        tutorialArrow->setPosition(helpButton->getPosition() + Point(b - 70.0f, b - 70.0f));
    }
    if (rankArrow != nullptr && rankArrow->isVisible() && rankNode != nullptr) {
        const Point at = rankNode->getPosition();
        rankArrow->setPosition(Point(at.x - rankNode->getContentSize().width - 40.0f + b, at.y - 30.0f));
    }
}

void GalaxyViewWindow::updateHudCounters() {
    const GalaxyHudCounts counts = galaxyHudCounts(*galaxy(), *player(), collectedPointsTally, heldSystemsTally);
    // The order must match counterValues: queen hives, fortifications, drones. With three texts
    // here, counterValues may not have more than three entries.
    const std::string* texts[3] = {&counts.queenHives, &counts.fortifications, &counts.drones};
    for (std::size_t i = 0; i < counterValues.size(); ++i) {
        if (counterValues[i] != nullptr) {
            counterValues[i]->setLabelText(*texts[i]);
        }
    }
    if (homeValue != nullptr) {
        homeValue->setLabelText(counts.homeResources);
    }
}

void GalaxyViewWindow::updateEndTitle() {
    // Works only after buildEndTitle has set endTime and the screen has set gameEndState.
    if (endTime < 0.0f || flow.gameEndState == -1 || endTitle == nullptr) {
        return;
    }
    // The first 2 s are a pause. At 2.5 s e is 0.5: the title is at half opacity and three times
    // its size, the subtitle at a sixth of its opacity. At 3 s the title stands at full opacity
    // and scale 1, at 5 s the subtitle is complete.
    const float e = menuClock - endTime - 2.0f;
    if (e <= 0.0f) {
        return;
    }
    const float s = smootherstep(std::min(e, 1.0f));
    endTitle->setOpacity(opacity(s));
    endTitle->setScale(1.0f + 4.0f * (1.0f - s));
    if (endSubtitle != nullptr) {
        endSubtitle->setOpacity(opacity(std::min(e, 3.0f) / 3.0f));
    }
}

void GalaxyViewWindow::updateTurnLabels() {
    engine::LabelBMFont* labels[3] = {turnCaption, turnValue, turnTimerLabel};
    // Caption, value, timer and the background of the warp panel's progress fade together through
    // this one helper.
    auto setOpacity = [&](float fraction) {
        for (engine::LabelBMFont* label : labels) {
            if (label != nullptr) {
                label->setOpacity(opacity(fraction));
            }
        }
        if (warpPanel != nullptr && warpPanel->progressBackground != nullptr) {
            warpPanel->progressBackground->setOpacity(opacity(fraction));
        }
    };
    const std::string turn = std::to_string(player()->turnCount);
    if (flow.turnPlaying()) {
        // Fades in over 0.75 s while the number shrinks from six times its size to 1. After 0.375
        // s a is 0.5 and the scale 3.5.
        const float a = std::min(menuClock - flow.turnStartTime, 0.75f) / 0.75f;
        setOpacity(a);
        if (turnValue != nullptr) {
            turnValue->setScale(1.0f + 5.0f * (1.0f - smootherstep(a)));
            turnValue->setLabelText(turn);
        }
        if (turnTimerLabel != nullptr && turnTimerStart > 0.0f) {
            turnTimerLabel->setLabelText(turnTimerText(menuClock - turnTimerStart));
        }
    } else if (turnEndFadeStart > 0.0f) {
        // Fades out over 0.4 s, counted from the frame in which updateWindow saw the turn stop;
        // after 0.1 s f is 0.75.
        const float f = 1.0f - std::min(menuClock - turnEndFadeStart, 0.4f) / 0.4f;
        setOpacity(f);
        if (turnValue != nullptr) {
            turnValue->setLabelText(turn);
        }
        // Switches this branch off once the labels are fully transparent. They keep that opacity
        // until the next turn plays.
        if (f <= 0.0f) {
            turnEndFadeStart = -1.0f;
        }
    }
}

}  // namespace game
