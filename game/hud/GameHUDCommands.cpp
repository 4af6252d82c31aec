// The battle HUD's commands: selecting ships by click and drag box, move
// orders in formation (nearest ship first), facing orders by a right drag,
// waypoint erasing, and the battle keys, including the developer keys.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/platform/KeyCodes.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ActionColors.h"
#include "game/battle/BattleEffects.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleQueen.h"
#include "game/battle/GameLayer.h"
#include "game/battle/ShipPart.h"
#include "game/battle/SpaceShip.h"
#include "game/battle/UnitTypePredicates.h"
#include "game/gui/MouseCursor.h"
#include "game/hud/FleetPlacement.h"
#include "game/hud/GameHUDLayer.h"
#include "game/hud/WeaponSystemPanel.h"
#include "game/shell/GameSettings.h"
#include "game/shell/UnitType.h"
#include "game/units/MotherShip.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

constexpr float glideSeconds = 0.5f;
constexpr float cursorFadeSeconds = 0.25f;
constexpr int numpad3 = 99;

// Unit types a single click may select. Type 31 is in this list only; 3, 4, 10 and 22 are in the
// drag list only.
bool isClickSelectable(int32_t type) {
    switch (type) {
    case 0:
    case 2:
    case 5:
    case 31:
    case 34:
    case 36:
        return true;
    default:
        return false;
    }
}

// Unit types the drag box may pick up. selectShipsInRect also demands isPlayerShipType, a test the
// click path doesn't make itself.
bool isDragSelectable(int32_t type) {
    switch (type) {
    case 0:
    case 2:
    case 3:
    case 4:
    case 5:
    case 10:
    case 22:
    case 34:
    case 36:
        return true;
    default:
        return false;
    }
}

float distance(const Point& a, const Point& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

// Cancels what the arrow is running before it starts the fade, so quick releases don't stack
// several fades on one sprite.
void fadeArrowIn(MouseCursor* cursor) {
    if (cursor != nullptr && cursor->arrowSprite != nullptr) {
        cursor->arrowSprite->cancelActions();
        cursor->arrowSprite->startAction(engine::FadeIn::create(cursorFadeSeconds));
    }
}

}  // namespace

// --- selection ----------------------------------------------------------------

void GameHUDLayer::selectShip(SpaceShip* ship) {
    // The flag keeps a ship from entering selectedShips twice. Null is accepted because callers
    // pass the result of a dynamic_cast straight in.
    if (ship == nullptr || ship->selected) {
        return;
    }
    ship->selected = true;
    ship->selectionTime = gameTime;
    ship->fleetButtonHovered = false;
    selectedShips.push_back(ship);
}

// The selected flag and the list must change together: a ship dropped from the list with its flag
// still set would be refused by selectShip from then on. The loop follows every pointer, so a ship
// must leave selectedShips before it is destroyed.
void GameHUDLayer::clearSelection() {
    for (SpaceShip* ship : selectedShips) {
        ship->selected = false;
        ship->deselectionTime = gameTime;
        ship->repairOrder = false;
    }
    selectedShips.clear();
}

// Clears first, so a click on empty space deselects everything, and a click on a selected ship
// selects it afresh with a new selectionTime.
void GameHUDLayer::selectHoveredShip() {
    clearSelection();
    GameObject* hovered = objectNear(mouseWorldPoint());
    if (hovered != nullptr && isClickSelectable(hovered->unitType)) {
        selectShip(dynamic_cast<SpaceShip*>(hovered));
    }
    logMessage("SELECTED SHIPS: %d (CLICK)", static_cast<int>(selectedShips.size()));
}

// Replaces the selection with the player's ships inside the box. The corners are battle points and
// may come in either order, since a drag can run in any direction.
void GameHUDLayer::selectShipsInRect(float x1, float y1, float x2, float y2) {
    clearSelection();
    if (battleLayer == nullptr) {
        return;
    }
    const float left = std::min(x1, x2);
    const float right = std::max(x1, x2);
    const float bottom = std::min(y1, y2);
    const float top = std::max(y1, y2);
    for (GameObject* object : battleLayer->objects) {
        if (isObjectGone(object) || !isDragSelectable(object->unitType) || !isPlayerShipType(object->unitType)) {
            continue;
        }
        auto* ship = dynamic_cast<SpaceShip*>(object);
        if (ship == nullptr) {
            continue;
        }
        const Point p = ship->getPosition();
        // The ship's position decides, not its outline, and the borders are excluded, so a box
        // without width or height selects nothing.
        if (p.x > left && p.x < right && p.y > bottom && p.y < top) {
            selectShip(ship);
        }
    }
    logMessage("SELECTED SHIPS: %d (BOX)", static_cast<int>(selectedShips.size()));
}

// Converts the pointer into each panel's own space, so the test follows a panel that is moved or
// scaled. Sizes are cut to whole units: a width of 100.7 accepts x up to 100.
bool GameHUDLayer::isMouseOverPanel() const {
    for (engine::Node* node : panels) {
        const Point local = node->toNodeSpace(mousePosition);
        const engine::Size size = node->getContentSize();
        if (local.x > 0.0f && local.x <= static_cast<float>(static_cast<int>(size.width)) && local.y > 0.0f &&
            local.y <= static_cast<float>(static_cast<int>(size.height))) {
            return true;
        }
    }
    return false;
}

// Opens, drops or resizes the drag box according to the pointer. It selects nothing itself;
// handleLeftMouseReleased does that if dragSelecting is still set when the button comes up.
void GameHUDLayer::runDragBox() {
    if (battleLayer == nullptr) {
        return;
    }
    const bool aiming = weaponPanel != nullptr && weaponPanel->isAiming();
    // The distance is measured from leftPressPosition, which handleLeftMousePressed records. Small
    // movements during a click stay below dragOpenDistance and don't open a box, and neither does
    // a drag while a weapon is being aimed.
    if (!dragSelecting && leftButtonHeld && !battleLayer->inputDisabled && !mouseOverHud && clickCount > 0 && !aiming &&
        distance(mousePosition, leftPressPosition) > dragOpenDistance) {
        dragSelecting = true;
        if (selectionBox != nullptr) {
            selectionBox->setVisible(true);
        }
        // The first corner is where the pointer stands when the box opens, a little away from the
        // press. It is kept as a battle point, so it stays on the same spot of the battlefield if
        // the view moves during the drag.
        dragStartWorld = battleLayer->cursorWorldPosition();
    }
    if (!dragSelecting) {
        return;
    }
    // Moving onto the HUD abandons the box and leaves the selection alone. If the button stays
    // held and the pointer comes back out, the test above can open a new box with a new first
    // corner.
    if (mouseOverHud) {
        if (selectionBox != nullptr) {
            selectionBox->setVisible(false);
        }
        dragSelecting = false;
        return;
    }
    dragCurrentPoint = toScreen(mouseWorldPoint());
    if (selectionBox != nullptr) {
        const Point start = toScreen(dragStartWorld);
        // One unit of scale stands for 8 units on screen: a drag 80 wide gives scale 10. The
        // absolute value keeps the scale positive when dragging left or down.
        selectionBox->setScaleX(std::fabs(dragCurrentPoint.x - start.x) * 0.125f);
        selectionBox->setScaleY(std::fabs(dragCurrentPoint.y - start.y) * 0.125f);
        selectionBox->setPosition((start + dragCurrentPoint) * 0.5f);
    }
}

// --- mouse ----------------------------------------------------------------------

void GameHUDLayer::handleLeftMousePressed() {
    // Counted before any early return below, as runDragBox won't open a box while the count is 0.
    ++clickCount;
    // While the battle's slides are open the zone is not shown and a click
    // belongs to them.
    if (battleLayer != nullptr && !battleStarted() && !battleTutorialActive) {
        // The click is judged at its own point, by the zone the ring's
        // colour shows: a move and a click in one frame agree with the ring.
        const Point m = mouseWorldPoint();
        // Without planets there is no zone to ask, and placementValid keeps the value it had.
        if (!battleLayer->planets.empty()) {
            placementValid = placementZone().contains(m);
        }
        if (placementValid) {
            logMessage("FLEET PLACED AT %f %f", static_cast<double>(m.x), static_cast<double>(m.y));
            battleLayer->warpShipsTo(m.x, m.y);
        } else {
            logMessage("FLEET PLACEMENT OUTSIDE THE ZONE: %f %f", static_cast<double>(m.x), static_cast<double>(m.y));
        }
    }
    // Recorded even when the click turns out to belong to a panel, so the drag distance is
    // measured from this press and not from an earlier one.
    leftPressPosition = mousePosition;
    leftPressTime = gameTime;
    if (unitCommandPanel == nullptr || dragSelecting || isMouseOverPanel()) {
        return;
    }
    // A press on a hovered fleet button belongs to that ship. Going on to selectHoveredShip would
    // clear the selection the button is part of.
    for (const SpaceShip* ship : selectedShips) {
        if (ship->fleetButtonHovered) {
            return;
        }
    }
    selectHoveredShip();
}

void GameHUDLayer::handleLeftMouseReleased() {
    if (weaponPanel != nullptr) {
        weaponPanel->cancelQueuedShots();
    }
    // Runs before the box replaces the selection, so ships that are about to be deselected still
    // learn of the release.
    for (SpaceShip* ship : selectedShips) {
        ship->onLeftRelease();
    }
    fadeArrowIn(cursor);
    if (dragSelecting) {
        // The second corner is read again here as a battle point; dragCurrentPoint can't serve
        // because it is in screen coordinates.
        const Point m = mouseWorldPoint();
        selectShipsInRect(dragStartWorld.x, dragStartWorld.y, m.x, m.y);
        if (selectionBox != nullptr) {
            selectionBox->setVisible(false);
        }
        dragSelecting = false;
        dragEndedAt = gameTime;
    }
    for (SpaceShip* ship : selectedShips) {
        ship->onLeftRelease();
    }
}

void GameHUDLayer::handleRightMousePressed() {
    if (!selectedShips.empty() && battleLayer != nullptr) {
        const Point m = mouseWorldPoint();
        logMessage("TARGET_P %f %f", static_cast<double>(m.x), static_cast<double>(m.y));
        // Sorts a copy, which leaves selectedShips in the order of selection. The stable sort
        // keeps that order among ships equally far from the target.
        std::vector<SpaceShip*> order = selectedShips;
        std::stable_sort(order.begin(), order.end(), [this](const SpaceShip* a, const SpaceShip* b) {
            const Point target = mouseWorldPoint();
            return distance(a->getPosition(), target) < distance(b->getPosition(), target);
        });
        // With Ctrl held the ships queue the point behind their waypoints
        // themselves; otherwise each gets its own spot, nearest ship first.
        const bool queued = isKeyHeld(engine::KeyCtrl);
        for (SpaceShip* ship : order) {
            if (!queued) {
                freePositionDepth = 0;
                // Each ship has its move target set before the next one's spot is looked for, so
                // the nearest ship has first choice.
                ship->setMoveTarget(battleLayer->findFreePosition(ship, m), true);
                ship->pathPoints.clear();
                // A time this far in the past makes the last path request look long expired, so a
                // wait measured from it can't hold up the new order.
                ship->lastPathRequestTime = -1.0e9f;
            }
            ship->onMoveOrder();
        }
        // Start of a possible facing drag; handleRightMouseReleased measures from here.
        rightPressWorld = m;
    }
    battleOrderMode = 2;
}

void GameHUDLayer::handleRightMouseReleased() {
    // Starts from zero, so a short drag leaves no direction behind from an earlier order. The
    // ships' onFacingOrder is called below in either case.
    facingDirection = Point();
    if (!selectedShips.empty()) {
        const Point m = mouseWorldPoint();
        const float d = distance(rightPressWorld, m);
        if (d > facingDragThreshold) {
            // Dividing by the length gives a unit vector: a drag from (100, 100) to (400, 500) has
            // length 500 and yields (0.6, 0.8).
            facingDirection = (m - rightPressWorld) * (1.0f / d);
            logMessage("FACING ORDER: %f %f", static_cast<double>(facingDirection.x),
                       static_cast<double>(facingDirection.y));
        }
    }
    rightPressWorld = Point();
    for (SpaceShip* ship : selectedShips) {
        ship->onFacingOrder();
    }
}

// Removes one waypoint, the one nearest to the pointer among all selected ships. There is no limit
// on the distance, so a waypoint goes even when the pointer is far from it.
void GameHUDLayer::eraseWaypoint() {
    logMessage("ERASE WAYPOINT");
    const Point m = mouseWorldPoint();
    SpaceShip* nearestShip = nullptr;
    std::size_t nearestIndex = 0;
    float nearest = std::numeric_limits<float>::max();
    for (SpaceShip* ship : selectedShips) {
        for (std::size_t i = 0; i < ship->waypoints.size(); ++i) {
            const float d = distance(ship->waypoints[i], m);
            // The strict comparison settles ties for the ship selected first, then for the lower
            // index.
            if (d < nearest) {
                nearest = d;
                nearestShip = ship;
                nearestIndex = i;
            }
        }
    }
    if (nearestShip == nullptr) {
        return;
    }
    // With its last waypoint gone the ship has nowhere left to go, so the path is emptied too.
    // While others remain, pathPoints is left as it is.
    if (nearestShip->waypoints.size() == 1) {
        nearestShip->waypoints.clear();
        nearestShip->pathPoints.clear();
    } else {
        nearestShip->waypoints.erase(nearestShip->waypoints.begin() + static_cast<std::ptrdiff_t>(nearestIndex));
    }
}

// --- keys -----------------------------------------------------------------------

void GameHUDLayer::startFlagshipGlide() {
    if (battleLayer == nullptr) {
        return;
    }
    if (GameObject* flagship = getMotherShip()) {
        logMessage("VIEW GLIDES TO THE FLAGSHIP");
        battleLayer->startCameraGlide(flagship->getPosition(), glideSeconds);
    }
}

// Flips each queen separately instead of setting one state for all: two holding and one moving
// become one holding and two moving.
void GameHUDLayer::toggleQueenHolds() {
    if (battleLayer == nullptr) {
        return;
    }
    int holding = 0;
    int moving = 0;
    for (GameObject* object : battleLayer->objects) {
        if (object->unitType == UNIT_ENEMY_QUEEN) {
            if (auto* queen = dynamic_cast<BattleQueen*>(object)) {
                queen->holding = !queen->holding;
                ++(queen->holding ? holding : moving);
            }
        }
    }
    logMessage("QUEENS HOLDING: %d  MOVING: %d", holding, moving);
}

// Returns how many queens were struck, 0 without a battle layer. The loop walks the layer's live
// object list, so kill() must not add to or remove from that list.
int GameHUDLayer::destroyEveryQueen() {
    if (battleLayer == nullptr) {
        return 0;
    }
    int struck = 0;
    for (GameObject* object : battleLayer->objects) {
        if (object->unitType == UNIT_ENEMY_QUEEN && !isObjectGone(object)) {
            // A queen's kill starts her death: she explodes, fades and is
            // gone a moment later, and the end check then sees a victory.
            object->kill();
            ++struck;
        }
    }
    logMessage("DEVELOPER KEY T: %d QUEENS DESTROYED", struck);
    return struck;
}

// The key tests are separate, not an else chain, so one press can do several things: with
// devCheats on, 'K' shows the HUD here and then also toggles the queens' hold in
// handleDevKeyPressed.
void GameHUDLayer::handleKeyPressed(int key) {
    if (BattleState == battleStateLeavingDefeat || battleTutorialActive) {
        return;
    }
    if (key == engine::KeyDelete) {
        eraseWaypoint();
    }
    if (key >= '1' && key <= '8' && weaponPanel != nullptr) {
        weaponPanel->onNumberKeyDown(key);
    }
    if (key == engine::KeyEscape) {
        if (!battleStarted()) {
            showBattleMessage("select fleet position first!", 3.0f);
        } else {
            if (battleLayer != nullptr) {
                for (int held : {engine::KeyCtrl, engine::KeySpace, engine::KeyAlt}) {
                    battleLayer->keyPressTimes[held] = 0.0f;
                }
            }
            if (pauseMenuOpen) {
                closePauseMenu(false);
            } else {
                openPauseMenu(false);
            }
        }
    }
    if (key == 'J') {
        hideHud();
    }
    if (key == 'K') {
        showHud();
    }
    if (key == 'C' || key == numpad3) {
        startFlagshipGlide();
    }
    if (key == engine::KeyEnter) {
        logMessage("ENTER KEY PRESSED!: %f", static_cast<double>(gameTime));
        // Set only if this press took the battle from frozen to running. Without it the same Enter
        // would fall through to the toggle below and pause the battle it had just started.
        bool started = false;
        if (fleetPositioningPending) {
            startFlagshipGlide();
            // Makes the placement step happen once; later presses of Enter only pause and resume.
            fleetPositioningPending = false;
            if (!battleStarted() && battleLayer != nullptr) {
                // Must be read before startBattle, which may change BattleState.
                const bool wasFrozen = BattleState == battleStateFrozen;
                battleLayer->startBattle();
                started = wasFrozen && BattleState == battleStateRunning;
                showHud();
                for (int i = 0; i < 3; ++i) {
                    if (engine::Node* label = fleetPositioningNode(i)) {
                        label->setVisible(false);
                    }
                }
            }
        }
        if (!started) {
            // Any state other than running is treated as a wish to resume. A running battle is
            // paused unless the timer has already decided it.
            if (BattleState != battleStateRunning) {
                resumeBattle();
            } else if (!battleDecidedByTimer()) {
                pauseBattle();
            }
        }
    }
    if (GameSettings::instance().devCheats) {
        handleDevKeyPressed(key);
    }
}

void GameHUDLayer::handleKeyReleased(int key) {
    if (BattleState == battleStateLeavingDefeat || battleTutorialActive) {
        return;
    }
    // Only the release of the key that is being held counts; letting go of another number key
    // leaves the weapon panel alone. A negative heldKey never matches.
    if (weaponPanel != nullptr && weaponPanel->heldKey >= 0 && key == weaponPanel->heldKey) {
        weaponPanel->onNumberKeyUp();
    }
    if (key == 'B') {
        toggleQueenHolds();
    }
    // The destroyer-loss explosion under the pointer, without its sound.
    if (key == 'L' && battleLayer != nullptr && battleLayer->effects != nullptr) {
        battleLayer->effects->spawnExplosion(mouseWorldPoint(), 4, true);
    }
    if (GameSettings::instance().devCheats) {
        handleDevKeyReleased(key);
    }
}

// Runs after the ordinary handling of the same press in handleKeyPressed, so a key listed in both
// acts twice over.
void GameHUDLayer::handleDevKeyPressed(int key) {
    if (battleLayer == nullptr) {
        return;
    }
    const Point m = mouseWorldPoint();
    switch (key) {
    case 'U':
    case 117:
        debugDrawEnabled = !debugDrawEnabled;
        break;
    case 'Y':
    case 121:
        battleLayer->warpShipsTo(m.x, m.y);
        break;
    case 'I':
    case 105:
        setVisible(false);
        break;
    case 'O':
    case 111:
        setVisible(true);
        break;
    case 'H':
    case 104:
        // Only ever sets the hold, unlike toggleQueenHolds, so pressing again doesn't release the
        // queens. Their waypoints and paths are emptied as well, leaving no old route to resume.
        for (GameObject* object : battleLayer->objects) {
            if (auto* queen = dynamic_cast<BattleQueen*>(object)) {
                queen->waypoints.clear();
                queen->pathPoints.clear();
                queen->holding = true;
            }
        }
        break;
    case 'K':
    case 107:
        toggleQueenHolds();
        // For 'K' handleKeyPressed has already shown the HUD; code 107 has no case there, so it is
        // done here.
        if (key == 107) {
            showHud();
        }
        break;
    case 106:
        hideHud();
        break;
    case 'T':
    case 116:
        destroyEveryQueen();
        break;
    case 'N':
    case 110:
        if (auto* flagship = dynamic_cast<SpaceShip*>(getMotherShip())) {
            for (ShipPart* part : flagship->parts) {
                // Puts the last shot exactly one reload back: at clock 50 with a reload of 8 it
                // becomes 42, so the full reload time has passed at once.
                part->lastShotTime = battleClock - part->reloadTime;
            }
        }
        break;
    default:
        break;
    }
}

// Holds only the codes 98 and 108, because handleKeyReleased itself answers 'B' and 'L' with the
// same two actions.
void GameHUDLayer::handleDevKeyReleased(int key) {
    if (key == 98) {
        toggleQueenHolds();
    }
    if (key == 108 && battleLayer != nullptr && battleLayer->effects != nullptr) {
        battleLayer->effects->spawnExplosion(mouseWorldPoint(), 4, true);
    }
}

}  // namespace game
