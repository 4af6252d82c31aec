// The frame half of DesignerController: the per-frame update (timers,
// scrolling, glides, zoom, the erase fade, the cursor target, the upgrade
// label) and the commands of the designer's panels.

#include "game/designer/DesignerController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/platform/KeyCodes.h"
#include "game/battle/DesignSlotTable.h"
#include "game/battle/ShipDesignPart.h"
#include "game/catalogue/PartSize.h"
#include "game/designer/DesignModel.h"
#include "game/designer/OutlineGeometry.h"
#include "game/designer/ShieldCoverage.h"
#include "game/designer/ShipBuilderHost.h"
#include "game/designer/ShipDesignValidator.h"
#include "game/gui/Easing.h"
#include "game/shell/GameSettings.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::Point;

namespace {

// The save button ignores presses this soon after a save (game clock).
constexpr float saveInterval = 2.0f;
// Switches of the overlays answer only after the game clock passed this.
constexpr float switchesReadyTime = 5.0f;
// A quick validation this long after a class or slot switch, a full one
// this long after it was asked for (game clock).
constexpr float switchValidationDelay = 2.0f;
constexpr float fullValidationDelay = 1.5f;
constexpr float eraseSeconds = 1.0f;
// The wheel keeps the zoom within these (screen units per grid unit).
constexpr float minZoom = 0.2f;
constexpr float maxZoom = 1.0f;
constexpr float pointLabelFadeSeconds = 0.5f;
// The build-area upgrade label: waits, grows in and shrinks to its place.
constexpr float upgradeDelay = 0.8f;
// Counted from the end of upgradeDelay, so the label reaches its final size 1.55 s after the
// upgrade's start time.
constexpr float upgradeShrinkSeconds = 0.75f;
constexpr float upgradeShowSeconds = 2.75f;

// Groups the three turret types, so that partCreated treats a second turret of another type as no
// longer the first.
bool isTurret(int32_t unitType) {
    return unitType == UNIT_SHIP_PART_TURRET_BASIC || unitType == UNIT_SHIP_PART_TURRET_MISSILE ||
           unitType == UNIT_SHIP_PART_TURRET_LASER;
}

}  // namespace

DesignerController::DesignerController(DesignModel& model, ShipDesignValidator& validator, DesignModelServices clocks,
                                       DesignerActions actions, const ShipBuilderHost& host,
                                       const std::map<int, float>& heldKeys)
    : model_(model),
      validator_(validator),
      clocks_(std::move(clocks)),
      actions_(std::move(actions)),
      host_(host),
      heldKeys_(heldKeys) {}

// Without a clock from the window the time reads 0, which the timers here that use 0 as their idle
// value take for not started.
float DesignerController::windowClock() const { return clocks_.windowClock ? clocks_.windowClock() : 0.0f; }

float DesignerController::gameClock() const { return clocks_.gameClock ? clocks_.gameClock() : 0.0f; }

void DesignerController::sound(int soundId) const {
    if (actions_.playSound) {
        actions_.playSound(soundId);
    }
}

void DesignerController::message(const std::string& text, float seconds) const {
    if (actions_.showInfoMessage) {
        actions_.showInfoMessage(text, seconds, -1);
    } else {
        engine::logMessage("DESIGNER MESSAGE: %s", text.c_str());
    }
}

bool DesignerController::held(int key) const {
    // Looked up with find because the map is the window's and const here; a key that is absent and
    // one stored with a time of 0 or less both count as up.
    const auto found = heldKeys_.find(key);
    return found != heldKeys_.end() && found->second > 0.0f;
}

// Moves the view and the menu background together. Zooming and toggleBuildDirection write
// panOffset directly instead, so the background stays put for those.
void DesignerController::scrollView(Point step) {
    model_.view().panOffset = model_.view().panOffset + step;
    backdropOffset_ = backdropOffset_ + step;
}

// --- Commands -------------------------------------------------------------------

void DesignerController::validate(bool fullCheck) {
    // The window's rules win when it supplies them; otherwise they are worked out from the current
    // profile and ship class at each call.
    const ValidationRules rules = actions_.validationRules
                                      ? actions_.validationRules()
                                      : ValidationRules::current(clocks_.profile, model_.shipClass());
    validator_.validate(model_, fullCheck, rules, gameClock());
    // A full check answers the quick one a class or slot switch has pending,
    // which would otherwise take the full check's reasons off the screen.
    if (fullCheck) {
        model_.setClassSwitchTime(-1.0f);
    }
}

// Only stamps the time; updateTimers runs the check. Asking again before it has run restarts the
// wait: requests at 10.0 and 11.0 give one check, after 12.5.
void DesignerController::scheduleFullValidation() { fullValidateTime_ = gameClock(); }

void DesignerController::dropPalettePart(const PalettePart* part) {
    // The outline is tested before the part, so the hint appears even when what was released is
    // not a palette button.
    if (model_.outline().leftShape.size() < 2) {
        message("design shape before placing parts", 3.0f);
        return;
    }
    // A release off the build area is dropped without a message.
    if (part == nullptr || !model_.isInsideBuildArea(mouse_)) {
        return;
    }
    if (model_.placeHeldPart(*part)) {
        validate(false);
    }
}

void DesignerController::requestSave() {
    const float now = gameClock();
    // lastConstructionTime_ starts at -100, so the first save passes even at clock 0. A refused
    // press does not move the stamp, so pressing repeatedly does not lengthen the wait.
    if (now - lastConstructionTime_ < saveInterval) {
        message("wait 2 secs before saving again", 2.0f);
        return;
    }
    // Checked in full before constructShip, so the validator's results describe the design as it
    // stands when the window builds it.
    validate(true);
    lastConstructionTime_ = now;
    if (host_.constructShip) {
        host_.constructShip();
    }
}

void DesignerController::requestErase() {
    // A second press during the fade is ignored, as it would restart the fade; updateEraseFade
    // sets the start back to 0 once the design is gone.
    if (eraseStart_ > 0.0f) {
        return;
    }
    // A start of 0 means none, so the very first instant counts as a little later.
    eraseStart_ = std::max(windowClock(), 1e-6f);
    sound(33);
    engine::logMessage("DELETING CURRENT SHIP!");
}

void DesignerController::requestReset() {
    const int32_t unitType = DesignSlotTable::unitTypeOfClass(model_.shipClass());
    // Saved designs are looked up by the unit type of the ship class together with the slot, so
    // the class has to be translated first.
    if (model_.slotDesigns().design(unitType, model_.slot()) == nullptr) {
        message("no design saved", 2.0f);
        return;
    }
    if (host_.reloadSavedDesign) {
        host_.reloadSavedDesign(model_.shipClass(), model_.slot());
    }
    resetTime_ = gameClock();
    sound(33);
}

void DesignerController::toggleSnapToGrid() { model_.setSnapToGrid(!model_.outline().snapToGrid); }

void DesignerController::toggleMirrorMode() { model_.setMirrorMode(!model_.placement().mirrorMode); }

void DesignerController::setShieldDisplay(bool on) {
    // Switching off is ignored in this period just as switching on is, and the state stays as it
    // was.
    if (gameClock() > switchesReadyTime) {
        shieldDisplay_ = on;
    }
}

void DesignerController::setArmourAreas(bool on) {
    if (gameClock() <= switchesReadyTime) {
        return;
    }
    // The one float is both switch and start time: negative means off, and switching on again
    // while already on restarts the time.
    armourAreasTime_ = on ? gameClock() : -1.0f;
    engine::logMessage("DAMAGE AREA DRAWING STATE SET TO: %f", static_cast<double>(armourAreasTime_));
}

// Each switch stamps one of the two times and sets the other to -1, so at most one of them is set
// and it tells which way the last change went.
void DesignerController::toggleFieldsOfFire() {
    showFieldsOfFire_ = !showFieldsOfFire_;
    if (showFieldsOfFire_) {
        fieldsOfFireOnTime_ = windowClock();
        fieldsOfFireOffTime_ = -1.0f;
    } else {
        fieldsOfFireOffTime_ = windowClock();
        fieldsOfFireOnTime_ = -1.0f;
    }
}

void DesignerController::toggleBuildDirection() {
    // The height in screen units at the current zoom: 10 rows at zoom 0.5 make 320. Turning
    // subtracts it from the pan's y, turning back adds it.
    const float shift = static_cast<float>(model_.areaRows()) * 64.0f * model_.view().zoom;
    buildDirection_ = !buildDirection_;
    model_.view().panOffset.y += buildDirection_ ? -shift : shift;
}

void DesignerController::startViewSlide(float seconds, Point grid) {
    if (viewSlide_.running()) {
        return;
    }
    DesignerView& view = model_.view();
    const Point centre(view.screenSize.width * 0.5f, view.screenSize.height * 0.5f);
    // A grid point is drawn at panOffset + (grid - gridAnchor) * zoom; this solves that for the
    // pan that puts it at the centre. With a 1000 by 600 screen, zoom 0.5 and a point 200, 100
    // from the anchor, the target is 400, 250. The slide is given the start pan and the difference
    // to cover.
    const Point target = centre - (grid - view.gridAnchor) * view.zoom;
    viewSlide_.start(gameClock(), seconds, view.panOffset, target - view.panOffset);
}

void DesignerController::partCreated(const ShipDesignPart& part) {
    sound(29);
    const PlayerProfile* profile = clocks_.profile;
    // The hints are for beginners: they need tips enabled, ship class 0, and a profile whose
    // currentShipName is shorter than 5 characters.
    if (GameSettings::instance().disableGameTips || model_.shipClass() != 0 || profile == nullptr ||
        profile->currentShipName.size() >= 5 || !host_.openTutorial) {
        return;
    }
    // The new part is skipped by address, so the answer is the same whether or not the model
    // already lists it.
    auto firstOfKind = [this, &part](auto sameKind) {
        return std::none_of(model_.parts().begin(), model_.parts().end(), [&](const ShipDesignPart* other) {
            return other != &part && sameKind(other->unitType);
        });
    };
    if (part.unitType == UNIT_SHIP_PART_DAMAGE_ABSORBER &&
        firstOfKind([](int32_t type) { return type == UNIT_SHIP_PART_DAMAGE_ABSORBER; })) {
        host_.openTutorial(1);
    } else if (isTurret(part.unitType) && firstOfKind(isTurret)) {
        host_.openTutorial(3);
    }
}

void DesignerController::partRemoving(const ShipDesignPart& part) {
    // The target holds a plain pointer to the part, so it is reset before the part goes;
    // updateHoverRing would otherwise read partId through it.
    if (target_.part == &part) {
        target_ = CursorTarget{};
    }
}

const std::vector<std::vector<const ShipDesignPart*>>& DesignerController::shieldLinks() {
    // The links are kept between calls and rebuilt on the first call after dropShieldLinks. They
    // hold pointers to parts, so they must be dropped when a linked generator is removed.
    if (!shieldLinksValid_) {
        shieldLinks_ = linkShieldGenerators(model_.parts(), model_.catalogue());
        shieldLinksValid_ = true;
    }
    return shieldLinks_;
}

// --- Frame --------------------------------------------------------------------------

void DesignerController::update(float dt, const DesignerFrameInput& input) {
    mouseOverPanel_ = input.mouseOverPanel;
    // The flick tracker is told of every frame, even an inactive one, so its time keeps up with
    // the window's.
    panFlick_.frameEnded(dt);
    if (!input.active) {
        // Keeps the previous position current while inactive, so the first active frame does not
        // see a jump of the mouse.
        previousMouse_ = mouse_;
        return;
    }
    timeInWindow_ += dt;
    updateTimers();
    scrollWithKeys(dt);
    if (viewSlide_.running()) {
        const Point offset = viewSlide_.advance(gameClock());
        // The slide yields an absolute pan while scrollView takes a step, hence the difference. It
        // is taken from the pan after key scrolling, so a running slide overrides the keys in that
        // frame.
        scrollView(offset - model_.view().panOffset);
    }

    // A part being moved keeps its line to the reactor fresh (before the
    // preview, whose marks a grid analysis would wipe).
    if (ShipDesignPart* moved = model_.placement().movedPart; moved != nullptr &&
                                                                moved->unitType != UNIT_SHIP_PART_REACTOR) {
        moved->powerLine.clear();
        model_.routePowerLine(*moved);
    }
    const PalettePart* heldPart = host_.heldPalettePart ? host_.heldPalettePart() : nullptr;
    if (heldPart != nullptr) {
        swallowNextAdd_ = true;
    }
    model_.updatePlacementPreview(heldPart, mouse_);
    model_.rebuildHull();
    mouseOutsideBuildArea_ = !model_.isInsideBuildArea(mouse_);
    model_.advancePartSlides();
    model_.moveHullLights(dt);
    // The target comes before the hover ring, which reads it to choose the part for the
    // information panel.
    updateCursorTarget(heldPart);
    updateHoverRing(heldPart);
    // The ripple at a newly added point lasts 0.7 s; -1 marks that none is running.
    if (lastAddedTime_ >= 0.0f && windowClock() - lastAddedTime_ >= 0.7f) {
        lastAddedTime_ = -1.0f;
    }
    updateEraseFade();
    updateGlide(dt, input);
    updateZoom();
    model_.updateMovingOutlinePoint(mouse_, previousMouse_);
    updatePointLabels();
    updateAddPreview();
    shieldOutline_.clear();
    // Done after slide, glide and zoom have moved the view, since the outline is in screen units
    // and has to match the view that will be drawn.
    if (shieldDisplay_ && !shieldLinks().empty()) {
        std::vector<Point> hull;
        for (const Point& p : model_.outline().hull) {
            hull.push_back(model_.view().toScreen(p));
        }
        shieldOutline_ = shieldOutline(hull, model_.view().zoom);
    }
    updateUpgradeLabel();
    // Updated last, because updateMovingOutlinePoint above needs both this frame's and the last
    // frame's position.
    previousMouse_ = mouse_;
}

void DesignerController::updateTimers() {
    const float now = gameClock();
    const float switched = model_.classSwitchTime();
    // The quick check also waits until the window has been active for over a second. It comes
    // before the full one, so if both fall due in one frame the full results are the ones left.
    if (switched > 0.0f && timeInWindow_ > 1.0f && now - switched > switchValidationDelay) {
        validate(false);
        // A quick validate leaves this time alone, so without the reset the check would run again
        // every frame.
        model_.setClassSwitchTime(-1.0f);
    }
    if (fullValidateTime_ > 0.0f && now - fullValidateTime_ > fullValidationDelay) {
        validate(true);
        fullValidateTime_ = -1.0f;
    }
}

void DesignerController::scrollWithKeys(float dt) {
    // At 700 units a second a frame of 0.016 s moves 11.2 units. Opposite keys cancel out, and two
    // keys at right angles each give their full step.
    const float step = scrollSpeed * dt;
    Point move;
    if (held('W') || held(engine::KeyUp)) {
        move.y -= step;
    }
    if (held('S') || held(engine::KeyDown)) {
        move.y += step;
    }
    if (held('A') || held(engine::KeyLeft)) {
        move.x += step;
    }
    if (held('D') || held(engine::KeyRight)) {
        move.x -= step;
    }
    if (move.x != 0.0f || move.y != 0.0f) {
        scrollView(move);
    }
}

void DesignerController::updateGlide(float dt, const DesignerFrameInput& input) {
    // Holding the right button or Space stops the movement but not the glide's clock, so on
    // release the glide goes on from where its fading would have reached by then.
    if (glideStart_ <= 0.0f || input.rightButtonHeld || held(engine::KeySpace)) {
        return;
    }
    // The travel over this frame's stretch of the fading speed, however long
    // the frame.
    const float elapsed = windowClock() - glideStart_;
    const float travel = fadingGlideTravel(elapsed - dt, elapsed, glideSeconds);
    // One NaN added to the pan would stay there for good and lose the view, so such a glide moves
    // nothing and just runs out.
    if (!std::isnan(glideDirection_.x) && !std::isnan(glideDirection_.y) && !std::isnan(glideSpeed_)) {
        scrollView(glideDirection_ * (travel * glideSpeed_));
    }
    // Written as a negated comparison so that a NaN time also ends the glide.
    if (!(elapsed < glideSeconds)) {
        glideStart_ = 0.0f;
    }
}

void DesignerController::updateZoom() {
    DesignerView& view = model_.view();
    // Must be read before the zoom changes, as it is the grid point the mouse is over at the old
    // zoom.
    const Point anchored = view.toGrid(mouse_);
    const float now = windowClock();
    bool changed = false;
    // The ease returns this frame's share in natural-log units: 0.03 takes a zoom of 0.5 to about
    // 0.485. It is advanced before the limit is tested, so a notch runs out even at the limit. A
    // zoom already below minZoom is left as it is rather than raised to it.
    if (const float out = zoomOut_.advance(now); out > 0.0f && view.zoom >= minZoom) {
        view.zoom = std::max(minZoom, view.zoom * std::exp(-out));
        changed = true;
    }
    if (const float in = zoomIn_.advance(now); in > 0.0f && view.zoom <= maxZoom) {
        view.zoom = std::min(maxZoom, view.zoom * std::exp(in));
        changed = true;
    }
    if (changed) {
        // The grid point under the mouse stays under it.
        view.panOffset = mouse_ - (anchored - view.gridAnchor) * view.zoom;
    }
}

void DesignerController::updateEraseFade() {
    if (eraseStart_ <= 0.0f) {
        fadeFactor_ = 1.0f;
        return;
    }
    const float elapsed = windowClock() - eraseStart_;
    // Falls in a straight line: 0.25 s after the start the factor is 0.75.
    fadeFactor_ = std::clamp(1.0f - elapsed / eraseSeconds, 0.0f, 1.0f);
    // The design is cleared once the fade has reached 0, and the factor returns to 1 in the same
    // step so that new work is drawn at full strength.
    if (elapsed >= eraseSeconds) {
        model_.clearDesign();
        model_.markChanged();
        eraseStart_ = 0.0f;
        fadeFactor_ = 1.0f;
    }
}

void DesignerController::updateUpgradeLabel() {
    const BuildAreaUpgrade& upgrade = model_.buildAreaUpgrade();
    // Reset every frame, so each early return below leaves the label hidden.
    upgradeLabel_ = UpgradeLabel{};
    if (upgrade.startTime < 0.0f || upgrade.applied) {
        return;
    }
    const float elapsed = gameClock() - upgrade.startTime - upgradeDelay;
    if (elapsed < 0.0f) {
        return;
    }
    upgradeLabel_.shown = true;
    // Reached when updates were held up past the whole shrink; the scale of 0 still satisfies the
    // test below, so the upgrade is applied all the same.
    if (elapsed >= upgradeShowSeconds) {
        upgradeLabel_.scale = 0.0f;
        upgradeLabel_.opacity = 0.0f;
    } else {
        const float t = std::min(elapsed, upgradeShrinkSeconds) / upgradeShrinkSeconds;
        // Shrinks from 8 times the size to 1 as t goes from 0 to 1, being 4.5 halfway, while the
        // opacity rises evenly with t.
        upgradeLabel_.scale = 1.0f + 7.0f * (1.0f - smootherstep(t));
        upgradeLabel_.opacity = t;
    }
    // The end of the shrink is what applies the upgrade to the model, and the label is hidden in
    // that same frame.
    if (upgradeLabel_.scale <= 1.0f) {
        model_.applyBuildAreaUpgrade();
        upgradeLabel_.opacity = 0.0f;
        upgradeLabel_.shown = false;
    }
}

void DesignerController::updateCursorTarget(const PalettePart* heldPart) {
    // The target is frozen while something is being held, moved or chosen, so the action stays
    // with the part or point it began on even when the mouse passes over others.
    const bool editing = heldPart != nullptr || model_.placement().movedPart != nullptr ||
                         model_.outline().isMovingPoint() || (host_.partSelectorOpen && host_.partSelectorOpen());
    if (editing) {
        return;
    }
    target_ = findCursorTarget(model_, mouse_, host_.partPickable);
}

void DesignerController::updateHoverRing(const PalettePart* heldPart) {
    if (heldPart != nullptr) {
        const engine::Size size = partSizeToPixels(heldPart->sizeCode);
        // Half the part's diagonal in screen units, so the ring goes round its corners: 64 by 64
        // at zoom 0.5 gives 22.6, rounded down to 22.
        hoverRing_.radius =
            std::floor(std::sqrt(size.width * size.width + size.height * size.height) * 0.5f * model_.view().zoom);
        hoverRing_.visible = true;
        hoverRing_.position = model_.view().toGrid(mouse_);
        return;
    }
    hoverRing_.visible = false;
    // A part hovered in the palette takes precedence over one under the cursor on the grid.
    int32_t shown = host_.hoveredPalettePart ? host_.hoveredPalettePart() : -1;
    const bool moving = model_.placement().movedPart != nullptr || model_.outline().isMovingPoint();
    if (shown < 0 && target_.isPart && !moving) {
        shown = target_.part->partId;
    }
    // The panel is told on a change, not every frame. As -1 is remembered too, leaving a part and
    // coming back to it shows it again.
    if (shown >= 0 && shown != shownInfoPart_ && host_.showPartInfo) {
        host_.showPartInfo(shown);
    }
    shownInfoPart_ = shown;
}

void DesignerController::updateAddPreview() {
    addPreviewTooClose_ = false;
    if (!addPending_) {
        return;
    }
    const DesignerView& view = model_.view();
    Point screen = model_.outline().snapToGrid ? model_.snapToGridCorner(mouse_) : mouse_;
    // The outline is stored as its left half, so a cursor right of the axis is mirrored over
    // before the test, after any snapping.
    if (screen.x > view.axisScreenX()) {
        screen = view.mirrorScreen(screen);
    }
    // The clearance is tried on a copy with the new point at its end; the model's outline is not
    // touched by the preview.
    std::vector<Point> previewed = model_.outline().leftShape;
    previewed.push_back(view.toGrid(screen));
    addPreviewTooClose_ = !outlineKeepsClearance(previewed);
}

void DesignerController::updatePointLabels() {
    const float now = windowClock();
    if (model_.outline().isMovingPoint()) {
        // A new move cancels a fade-out still running. The labels then fade in from the move's
        // start: 0.2 s gives an opacity of 0.4.
        pointLabelsFadeOutStart_ = -1.0f;
        pointLabelOpacity_ = std::min(1.0f, (now - model_.outline().moveStartTime) / pointLabelFadeSeconds);
    } else if (pointLabelsFadeOutStart_ >= 0.0f) {
        pointLabelOpacity_ = std::max(0.0f, 1.0f - (now - pointLabelsFadeOutStart_) / pointLabelFadeSeconds);
    } else {
        pointLabelOpacity_ = 0.0f;
    }
}

}  // namespace game
