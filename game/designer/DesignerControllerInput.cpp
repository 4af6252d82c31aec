// The input half of DesignerController: keys, wheel and mouse.

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/KeyCodes.h"
#include "game/battle/ShipDesignPart.h"
#include "game/designer/DesignModel.h"
#include "game/designer/DesignerController.h"
#include "game/designer/ShipBuilderHost.h"
#include "game/designer/ShipDesignValidator.h"
#include "game/shell/GameModes.h"
#include "game/shell/GameSettings.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::Point;

namespace {

// Letters arrive as their upper-case codes; the release handler reads them
// lower-cased. Nothing else is touched (special keys are 1001 and above).
int lowerCased(int key) { return key >= 'A' && key <= 'Z' ? key + ('a' - 'A') : key; }

// The letter must be passed in lower case, since its upper-case code is found by subtraction. For
// 'e' (101) both 101 and 69 match.
bool isKey(int key, char letter) { return key == letter || key == letter - ('a' - 'A'); }

// A flick only glides when the view moved this recently (window clock).
constexpr float flickWindow = 0.2f;
// A point inserted closer than this to a half-outline point is refused (grid units).
constexpr float insertClearance = 10.0f;
// Menu window ids the designer goes back to.
constexpr int galaxyMapWindow = 4;
constexpr int wavesModeWindow = 10;
constexpr float windowTransitionSeconds = 0.75f;

}  // namespace

// The handlers below read mouse_ instead of taking a position, so this has to run before the event
// that depends on it.
void DesignerController::pointerAt(Point mouse) { mouse_ = mouse; }

// Without a heldPalettePart callback the target is worked out as if no part were held. The panel
// flag is kept for addPointAtCursor, which adds nothing over a panel.
void DesignerController::refreshPointerTarget(bool mouseOverPanel) {
    mouseOverPanel_ = mouseOverPanel;
    updateCursorTarget(host_.heldPalettePart ? host_.heldPalettePart() : nullptr);
}

// For 'e', 'q', 'r' and space a press only prepares state; onKeyUp completes the action.
void DesignerController::onKeyDown(int key) {
    if (isKey(key, 'e')) {
        // With no point targeted at the press, the add becomes pending and the release appends at
        // the cursor. Otherwise the release inserts, provided a point is targeted at that moment.
        if (!target_.isPoint) {
            addPending_ = true;
            addPendingTime_ = windowClock();
        }
        validator_.clear();
    } else if (key == engine::KeyEscape) {
        // While a window is hiding, Escape is ignored so that a second window change does not
        // start during the first. The return also skips the glide reset below.
        if (actions_.windowHiding && actions_.windowHiding()) {
            return;
        }
        if (actions_.showMenuWindow) {
            actions_.showMenuWindow(GameMode == gameModeWaves ? wavesModeWindow : galaxyMapWindow,
                                    windowTransitionSeconds);
        }
    } else if (isKey(key, 'q')) {
        if (target_.isPart && target_.part != nullptr) {
            model_.beginMovePart(target_.part);
        } else {
            // Picking up a point cancels an add begun with 'e', so a later release of 'e' does not
            // append at the cursor.
            addPending_ = false;
            model_.pickOutlinePoint(mouse_);
        }
        validator_.clear();
    } else if (key == engine::KeySpace) {
        // Both records start at the press position: lastPanMouse_ makes the first drag step
        // relative to it, and panFlick_ gathers the motion that flick() turns into a glide.
        lastPanMouse_ = mouse_;
        panFlick_.begin(mouse_, windowClock());
    } else if (isKey(key, 'j')) {
        if (GameSettings::instance().devCheats && clocks_.profile != nullptr) {
            clocks_.profile->addResources(1000.0f);
            clocks_.profile->addResearchPoints(5.0f);
        }
    } else if (isKey(key, 'r')) {
        if (target_.isPart && target_.part != nullptr) {
            rotating_ = true;
            // While this is set, addPointAtCursor drops one append. Releasing the left button
            // clears it too.
            swallowNextAdd_ = true;
            if (host_.beginRotation) {
                host_.beginRotation(*target_.part);
            }
        }
    }
    // A new key press halts the running glide by clearing its direction; 'r' leaves it alone.
    if (!isKey(key, 'r')) {
        glideDirection_ = Point();
    }
}

void DesignerController::onKeyUp(int key) {
    switch (lowerCased(key)) {
    case 'e':
        engine::logMessage("window_activated: %d", 1);
        if (addPending_) {
            addPointAtCursor();
            sound(30);
        } else if (target_.isPoint) {
            insertPointAtTarget();
            sound(30);
        }
        validate(false);
        break;
    case engine::KeySpace:
        flick();
        break;
    case engine::KeyDelete:
        engine::logMessage("DELETE RELEASED!");
        deleteAtTarget();
        validate(false);
        break;
    case 'q':
        endMoves();
        break;
    case 'r':
        // The host is told to end a rotation only if it reports one, but rotating_ is cleared on
        // each release of 'r', even when no turret was targeted.
        if (host_.rotating && host_.rotating() && host_.endRotation) {
            host_.endRotation();
        }
        rotating_ = false;
        model_.markChanged();
        break;
    case 'x':
        sound(4);
        toggleSnapToGrid();
        // The switch is set from the model after the toggle, so it shows the state the key press
        // produced.
        if (actions_.setSwitch) {
            actions_.setSwitch(snapSwitchTag, model_.outline().snapToGrid);
        }
        break;
    case 'm':
        sound(4);
        toggleMirrorMode();
        if (actions_.setSwitch) {
            actions_.setSwitch(mirrorSwitchTag, model_.placement().mirrorMode);
        }
        break;
    case 'c':
        if (clocks_.profile != nullptr) {
            sound(4);
            startViewSlide(0.4f, model_.view().gridAnchor);
        }
        break;
    case 'w':
    case engine::KeyUp:
        addGlide(Point(0.0f, -1.0f));
        break;
    case 's':
    case engine::KeyDown:
        addGlide(Point(0.0f, 1.0f));
        break;
    case 'a':
    case engine::KeyLeft:
        addGlide(Point(1.0f, 0.0f));
        break;
    case 'd':
    case engine::KeyRight:
        addGlide(Point(-1.0f, 0.0f));
        break;
    default:
        break;
    }
}

void DesignerController::onWheelUp() {
    if (actions_.windowHiding && actions_.windowHiding()) {
        return;
    }
    // Starting one zoom stops the other, so turning the wheel back reverses the zoom instead of
    // running both.
    zoomIn_.start(windowClock());
    zoomOut_.stop();
}

void DesignerController::onWheelDown() {
    if (actions_.windowHiding && actions_.windowHiding()) {
        return;
    }
    zoomOut_.start(windowClock());
    zoomIn_.stop();
}

void DesignerController::onLeftMouseDown(bool mouseOverPanel) {
    if (host_.dismissTip) {
        host_.dismissTip();
    }
    if (!mouseOverPanel && model_.isInsideBuildArea(mouse_)) {
        message("use 'e' to add point,  'q' to move point and 'del' to remove point", 3.0f);
    }
}

void DesignerController::onLeftMouseUp() { swallowNextAdd_ = false; }

void DesignerController::onMouseMoved() {
    if (!held(engine::KeySpace)) {
        return;
    }
    // Each step is measured from the previous event. Moving from 100 to 104 to 110 scrolls by 4
    // and then 6; without the update below, the second step would be 10.
    scrollView(mouse_ - lastPanMouse_);
    lastPanMouse_ = mouse_;
    panFlick_.moved(mouse_, windowClock());
}

// --- Editing -------------------------------------------------------------------------

void DesignerController::addPointAtCursor() {
    // Cleared before the checks, so a refused add does not stay pending for a later release.
    addPending_ = false;
    if (mouseOverPanel_) {
        return;
    }
    if (swallowNextAdd_) {
        swallowNextAdd_ = false;
        return;
    }
    if (!model_.isInsideBuildArea(mouse_)) {
        message("point is outside build area", 2.0f);
        return;
    }
    const DesignerView& view = model_.view();
    Point screen = mouse_;
    // Snapping comes before mirroring: the corner is chosen on the side where the cursor is, and
    // then reflected to the left half, where the outline is kept.
    if (model_.outline().snapToGrid) {
        screen = model_.snapToGridCorner(screen);
    }
    if (screen.x > view.axisScreenX()) {
        screen = view.mirrorScreen(screen);
    }
    if (!model_.appendOutlinePointAtScreen(screen)) {
        return;
    }
    lastAddedPoint_ = view.toGrid(screen);
    lastAddedTime_ = windowClock();
    model_.updateHullLights();
    model_.markChanged();
}

void DesignerController::insertPointAtTarget() {
    const DesignerView& view = model_.view();
    Point screen = target_.point;
    // The targeted point may lie on the right half, so it is reflected before being compared with
    // leftShape.
    if (screen.x > view.axisScreenX()) {
        screen = view.mirrorScreen(screen);
    }
    const Point grid = view.toGrid(screen);
    for (const Point& existing : model_.outline().leftShape) {
        // The comparison is strict: with a point at (100, 50), inserting at (106, 58) is exactly
        // 10 away and passes.
        if (existing.distanceTo(grid) < insertClearance) {
            message("to close to existing point", 2.0f);
            return;
        }
    }
    if (model_.insertOutlinePoint(grid)) {
        lastAddedPoint_ = model_.outline().lastInsertPoint;
        lastAddedTime_ = windowClock();
        model_.markChanged();
    }
}

void DesignerController::deleteAtTarget() {
    const DesignerView& view = model_.view();
    if (target_.isPoint) {
        Point screen = target_.point;
        if (screen.x > view.axisScreenX()) {
            screen = view.mirrorScreen(screen);
        }
        model_.removeNearestOutlinePoint(view.toGrid(screen));
        model_.rebuildHull();
        model_.markChanged();
        sound(31);
    } else if (target_.isPart && target_.part != nullptr) {
        // The position is copied because it is still needed for the mirrored twin after the part
        // has been removed.
        const Point position = target_.part->position;
        model_.removePartAt(position);
        model_.markChanged();
        if (model_.placement().mirrorMode) {
            // Reflects x about the grid anchor: with the anchor at 400, a part at 350 has its twin
            // at 450, at the same height.
            model_.removePartAt(Point(2.0f * view.gridAnchor.x - position.x, position.y));
        }
        sound(31);
    }
}

void DesignerController::endMoves() {
    // A held part takes precedence over a moving outline point. With neither, releasing 'q'
    // changes nothing.
    if (model_.placement().movedPart != nullptr) {
        model_.dropHeldPart();
        validate(false);
        model_.markChanged();
    } else if (model_.outline().isMovingPoint()) {
        model_.endMoveOutlinePoint();
        pointLabelsFadeOutStart_ = windowClock();
        validate(false);
    }
}

void DesignerController::flick() {
    const float now = windowClock();
    // A start time of 0 stands for no glide. That is the result when the view was not grabbed or
    // had already come to rest before the release.
    if (!panFlick_.grabbed() || panFlick_.rested(now, flickWindow)) {
        glideStart_ = 0.0f;
        return;
    }
    const Point velocity = panFlick_.release(mouse_, now);
    const float speed = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y);
    glideSpeed_ = speed;
    // Speed and unit direction are stored apart: a velocity of (30, 40) gives 50 and (0.6, 0.8).
    // Zero speed gets a zero direction, which avoids dividing by zero.
    glideDirection_ = speed > 0.0f ? velocity * (1.0f / speed) : Point();
    glideStart_ = std::max(now, 1e-6f);
}

void DesignerController::addGlide(Point direction) {
    // Directions add up between key presses, so releasing 'a' and then 'w' after holding both
    // gives (1, -1). The sum is not normalised.
    glideDirection_ = glideDirection_ + direction;
    glideSpeed_ = scrollSpeed;
    // Kept above zero because flick() uses 0 to mean that nothing glides.
    glideStart_ = std::max(windowClock(), 1e-6f);
}

}  // namespace game
