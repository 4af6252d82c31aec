/*
 * Aims a laser head and burns a beam for a set time, then recharges. update turns the head and
 * applies damage through fireBeam, with updateAutomatic or updateCommanded choosing the target;
 * lateUpdate calls drawBeam, which traces the beam again for its picture, its width and the loop's
 * volume. The two share beamStartTime and beamEndTime: starting sets the first to the clock and
 * the second to -1, and stopBeam does the reverse. drawBeam also ends a beam that has burned its
 * full time, so an automatic laser depends on lateUpdate being run.
 */
#include "game/units/TurretLaser.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/CollisionWorld.h"
#include "game/battle/GameLayer.h"
#include "game/battle/ShieldEmitter.h"
#include "game/battle/SpaceShip.h"
#include "game/battle/StateHasher.h"
#include "game/battle/SteeringMath.h"
#include "game/catalogue/PartSize.h"
#include "game/catalogue/PartSpec.h"
#include "game/shell/AudioManager.h"
#include "game/shell/SoundObject.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

// What a beam stops at: asteroids, enemy ships, planets and queens (and the
// shield bubbles the grid finds in front of such ships).
const std::vector<int32_t> beamTargetTypes = {UNIT_ASTEROID, UNIT_ENEMY_RECON_SHIP, UNIT_PLANET, UNIT_ENEMY_QUEEN};

}  // namespace

TurretLaser::TurretLaser(SpaceShip* owner, const PartSpec* entry, Point mount)
    : ShipPart(owner, entry, UNIT_SHIP_PART_TURRET_LASER, mount, 0.0f) {
    Point barrelAttach;
    applyWeaponEntry();
    if (entry != nullptr) {
        beamSeconds = entry->beam_duration;
        damagePerSecond = entry->projectile_damage;
        beamColour = entry->projectileColor;
        chargeRegenDuration = entry->fire_rate > 0.0f ? entry->fire_rate : chargeRegenDuration;
        barrelAttach = entry->barrelAttachPoint;
    }
    commanded = true;
    chargeSeconds = playerControlled ? commandedChargeSeconds : reloadTime;
    commandSpacing = beamSeconds;
    maxCharges = 1;
    charges = 1;
    lastShotTime = 0.0f;
    targetKinds = {UNIT_ENEMY_QUEEN, UNIT_ENEMY_RECON_SHIP};
    if (moduleSizeCode == PART_SIZE_SIX_BY_SIX) {
        beamWidthMax = 70.0f;
        glowScale = 2.5f;
    }
    logMessage("LASER TURRET BULLET DAMAGE: %f  PART_SPECS_PART_ID: %d", static_cast<double>(damagePerSecond),
               partNumber);
    logMessage("laser_turret_beam_duration_set: %f   -   fire_rate: %f", static_cast<double>(beamSeconds),
               static_cast<double>(reloadTime));

    engine::Sprite* base = addPartSprite(0, nullptr, 5, schemeColor(13));
    if (base != nullptr) {
        sprite = base;
        addPartSprite(3, base, 1, schemeColor(15));
        headSprite_ = addPartSprite(1, base, 2, schemeColor(14));
    }
    if (headSprite_ != nullptr) {
        const engine::Size head = headSprite_->getContentSize();
        headCentre_ = Point(head.width * 0.5f, head.height * 0.5f);
        float barrelHeight = 0.0f;
        if (engine::Sprite* barrel = addPartSprite(2, headSprite_, -1, schemeColor(14))) {
            barrel->setAnchorPoint(Point(0.5f, 0.0f));
            barrel->setPosition(Point(barrelAttach.x, barrelAttach.y - 25.0f));
            barrelHeight = barrel->getContentSize().height;
        }
        addPartSprite(4, headSprite_, 1, schemeColor(16));
        // The barrel's foot sits 25 below the attach point, so this puts the beam 25 short of its
        // tip: with attach y 90 and height 120 the barrel runs from 65 to 185 and the beam starts
        // at 160.
        beamOriginLocal_ = Point(barrelAttach.x, barrelAttach.y + barrelHeight - 50.0f);
    }
    if (currentGameLayer != nullptr) {
        view_ = LaserBeamView::create(*currentGameLayer, playerControlled);
    }
    createRechargeDot();
}

TurretLaser::~TurretLaser() = default;

float TurretLaser::headLength() const {
    return std::max(16.0f, partSizeToPixels(moduleSizeCode).height * 0.5f);
}

Point TurretLaser::headDirection() const {
    return headingOnMount(headAngle);
}

// The origin is made relative to the head's centre, then turned by the mount's heading plus the
// head's angle, so it follows both ship and head.
Point TurretLaser::beamOrigin() const {
    const float world = mountHeading() + headAngle;
    // On the head picture when there is one, else at the head's tip.
    const Point local = headSprite_ != nullptr ? beamOriginLocal_ - headCentre_ : Point(0.0f, headLength());
    return getWorldPosition() + turnedClockwise(local, world);
}

float TurretLaser::fullWidth() const {
    // Zoomed out to 0.1, a beam 70 wide would be 7 on screen; if that is under thinnestOnScreen,
    // the width becomes ten times thinnestOnScreen. A zoom of zero or less skips the division.
    if (zoomLevel > 0.0f && zoomLevel * beamWidthMax < thinnestOnScreen) {
        return thinnestOnScreen / zoomLevel;
    }
    return beamWidthMax;
}

bool TurretLaser::isCharged() const {
    // Said as "elapsed >= chargeSeconds" so that a zero recharge is no division.
    return beamEndTime <= 0.0f || battleClock - beamEndTime >= chargeSeconds;
}

float TurretLaser::aimAt(float dt, Point aim) {
    const Point toAim = aim - getWorldPosition();
    const Point want = vectorLength(toAim) > 0.0f ? normalizedVector(toAim) : Point();
    return turnHead(dt, headAngle, want, headSprite_);
}

void TurretLaser::drawHudPass1(engine::DrawNode* first, engine::DrawNode* second) {
    if (isObjectGone(ship) || disabled) {
        return;
    }
    ShipPart::drawHudPass1(first, second);
}

void TurretLaser::update(float dt) {
    ShipPart::update(dt);
    if (disabled) {
        return;
    }
    if (isObjectGone(ship)) {
        if (view_ != nullptr) {
            view_->hide();
        }
        return;
    }
    updateArc();
    if (isHeavyWeapon()) {
        if (!commandReady) {
            updateCommanded(dt);
        }
        return;
    }
    updateAutomatic(dt);
}

void TurretLaser::updateAutomatic(float dt) {
    // Kept because currentTarget may already be a new, living target by the time the old one's
    // loss is tested.
    GameObject* previous = currentTarget;
    // Between retargets the target is kept, but a gone one is replaced at once rather than after
    // retargetSeconds.
    if (battleClock - lastRetarget > retargetSeconds || isObjectGone(currentTarget)) {
        selectTarget();
        currentTarget = chosenTarget;
        lastRetarget = battleClock;
    }
    // A target that died under the beam ends it at once (the recharge starts now).
    const bool lost = (previous != nullptr && isObjectGone(previous)) || isObjectGone(currentTarget);
    if (lost && isBeamOn() && beamEndTime < 0.0f) {
        stopBeam();
    }
    if (isObjectGone(currentTarget)) {
        return;
    }
    targetPoint = currentTarget->getPosition();
    const float error = aimAt(dt, targetPoint);
    // Off aim, a burning beam does no damage this tick but stays lit until drawBeam ends it.
    if (error < fireErrorDegrees && isCharged()) {
        if (!isBeamOn()) {
            beamStartTime = battleClock;
            beamEndTime = -1.0f;
            ++beamsFired;
            startBeamSound();
        }
        fireBeam(headDirection(), dt);
    }
}

void TurretLaser::updateCommanded(float dt) {
    // Stay on the assigned ship nearest to the point worked on while it lives.
    GameObject* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (GameObject* target : assignedTargets) {
        if (isObjectGone(target)) {
            continue;
        }
        const float d = squaredDistance(target->getPosition(), targetPoint);
        if (d < best) {
            best = d;
            nearest = target;
        }
    }
    // With every assigned ship gone, the last point is kept and the laser goes on aiming there.
    if (nearest != nullptr) {
        targetPoint = nearest->getPosition();
    }
    if (isOutOfReach(targetPoint)) {
        commandReady = true;
        return;
    }
    const float error = aimAt(dt, targetPoint);
    if (!(error < fireErrorDegrees) || !isCharged()) {
        return;
    }
    const bool wasOn = isBeamOn();
    fireBeam(headDirection(), dt);
    beamFiringTime += dt;
    // wasOn was read before the start, so the charge is spent once, on the beam's first tick, and
    // not on each tick it burns.
    if (!wasOn) {
        charges = 0;
        chargeRegenSince = battleClock;
        ++beamsFired;
        startBeamSound();
        beamStartTime = battleClock;
        beamEndTime = -1.0f;
    }
    if (beamFiringTime > beamSeconds) {
        stopBeam();
    }
}

void TurretLaser::setTargetPoint(Point point) {
    beamStartTime = battleClock;
    targetPoint = point;
}

void TurretLaser::executeCommand(const WeaponCommand& command) {
    ShipPart::executeCommand(command);
    targetPoint = command.targetPoint;
    commandTime = battleClock;
}

// Measures for drawing and does no damage. A hit is told by the beam ending more than hitMargin
// short of its full range.
bool TurretLaser::traceBeam(Point origin, Point direction, Point& end) const {
    const Point full = origin + direction * range;
    end = full;
    if (collisionWorld == nullptr) {
        return false;
    }
    collisionWorld->queryBeam(origin, full, beamTargetTypes, end);
    return distanceBetween(end, full) > hitMargin;
}

void TurretLaser::fireBeam(Point direction, float dt) {
    const Point origin = beamOrigin();
    const Point full = origin + direction * range;
    Point end = full;
    GameObject* struck = collisionWorld != nullptr ? collisionWorld->queryBeam(origin, full, beamTargetTypes, end)
                                                   : nullptr;
    lastShotTime = battleClock;
    tickBeamEnd = end;
    tickHit = struck != nullptr;
    // Damage is spread over time: 60 a second with a dt of 0.05 is 3 this tick.
    const float damage = damagePerSecond * dt;
    if (struck == nullptr) {
        return;
    }
    // A shield is given the tick's damage and the branch returns, so takeDamage is not called on
    // the ship behind it.
    if (struck->unitType == UNIT_SHIP_PART_SHIELD_EMITTER) {
        if (auto* shield = dynamic_cast<ShieldEmitter*>(struck)) {
            shield->absorbBeam(damage, ship);
        }
        return;
    }
    // Planets and asteroids only stop the beam.
    if (auto* target = dynamic_cast<SpaceShip*>(struck)) {
        // Written before takeDamage, so whatever that sets off already sees this tick's point.
        target->lastHitPoint = end;
        target->takeDamage(damage, ship);
        target->registerHit(ship);
    }
}

// Ends the command and starts the recharge from now. With no beam on, a call would start the
// recharge over, so setDisabled and stopEffects ask isBeamOn first.
void TurretLaser::stopBeam() {
    commandReady = true;
    beamStartTime = -1.0f;
    beamFiringTime = 0.0f;
    beamEndTime = battleClock;
    commandTime = -1.0f;
}

// The loop is looked up by serial in the current list rather than held by pointer, so an object
// that has left the list isn't touched. Serial 0 means no loop.
SoundObject* TurretLaser::loopSound() const {
    AudioManager* audio = AudioManager::current();
    if (audio == nullptr || loopSerial_ == 0) {
        return nullptr;
    }
    for (SoundObject* object : audio->soundObjects()) {
        if (object->serial == loopSerial_ && !object->stopped) {
            return object;
        }
    }
    return nullptr;
}

void TurretLaser::stopLoopSound() {
    if (SoundObject* loop = loopSound()) {
        loop->stopped = true;
        loop->unit = nullptr;
    }
    loopSerial_ = 0;
}

void TurretLaser::startBeamSound() {
    if (AudioManager* audio = AudioManager::current()) {
        audio->playSound(SoundId::LaserTurret, AudioChannel::Turrets, false, false, ship);
        // Has to come before the new loop: it clears loopSerial_, and skipping it would leave the
        // old loop with no serial to stop it by.
        stopLoopSound();
        SoundObject* loop = audio->playSound(SoundId::LaserBeam, AudioChannel::Turrets, true, true, ship);
        loopSerial_ = loop != nullptr ? loop->serial : 0;
    }
    lastShotTime = battleClock;
}

void TurretLaser::lateUpdate(float value) {
    ShipPart::lateUpdate(value);
    drawBeam();
}

void TurretLaser::drawBeam() {
    // Starts at zero on each call and only renderBeam raises it, so the loop falls silent whenever
    // no beam is drawn; the next beam or stopEffects stops it for good.
    loopVolume = 0.0f;
    beamShown = false;
    if (disabled || isObjectGone(ship)) {
        // A disabled laser's beam is cut; a dead ship's is hidden (update).
        beamWidth = 0.0f;
        beamLength = -1.0f;
    } else {
        if (isBeamOn() && battleClock - beamStartTime >= beamSeconds) {
            stopBeam();
        }
        const Point origin = beamOrigin();
        Point end;
        if (isBeamOn()) {
            const bool hit = traceBeam(origin, headDirection(), end);
            // The width follows sin(2 * pi * t): at 0.125 s it is 0.71 of full, at 0.25 s it would
            // be full. Without the cap on t the sine would fall again after that and narrow a
            // steady beam.
            const float opening = std::min(battleClock - beamStartTime, openingSeconds);
            beamWidth = std::sin(opening * 4.0f * pi / 2.0f) * fullWidth();
            beamLength = hit ? distanceBetween(origin, end) : -1.0f;
            renderBeam(hit, origin, end);
        } else if (beamEndTime > 0.0f) {
            const float closing = std::min(battleClock - beamEndTime, openingSeconds);
            // The opening curve shifted by a quarter turn, so it starts at 1 and falls: 0.71 at
            // 0.125 s. At zero or less the beam is gone and the view collapses.
            const float c = std::sin(closing * 4.0f * pi / 2.0f + pi / 2.0f);
            if (c <= 0.0f) {
                beamWidth = 0.0f;
                beamLength = -1.0f;
                if (view_ != nullptr) {
                    view_->collapse();
                }
            } else {
                const bool hit = traceBeam(origin, headDirection(), end);
                beamWidth = beamWidthMax * c;
                beamLength = hit ? distanceBetween(origin, end) : -1.0f;
                renderBeam(hit, origin, end);
            }
        }
    }
    if (view_ != nullptr) {
        view_->setShaderValues(gameTime, flickerA, beamLength);
    }
    if (SoundObject* loop = loopSound()) {
        loop->volume = loopVolume;
    }
}

void TurretLaser::renderBeam(bool hit, Point origin, Point end) {
    const float pulse = flickerA;
    if (!hit) {
        const Point along = end - origin;
        if (vectorLength(along) > 0.0f) {
            // A beam that hits nothing has its end pushed outward with the flicker: a pulse of 0.5
            // adds 25 units. end is a copy, so only the picture changes.
            end = end + normalizedVector(along) * (50.0f * pulse);
        }
    }
    const float fraction = beamWidthMax > 0.0f ? beamWidth / beamWidthMax : 0.0f;
    frame.origin = origin;
    frame.end = end;
    frame.thickness = beamWidthFactor * beamWidth * (pulse * 0.1f + 1.0f);
    frame.glowScale = fraction * glowScale;
    frame.hit = hit;
    frame.impactScale = hit ? (isHeavyWeapon() ? pulse * 0.5f + 3.0f : 1.0f) : 0.0f;
    loopVolume = fraction;
    beamShown = true;
    if (view_ != nullptr) {
        view_->show(frame);
    }
}

void TurretLaser::setDisabled(bool flag) {
    ShipPart::setDisabled(flag);
    if (!flag) {
        return;
    }
    // The recharge runs from this cut; enabling the laser again does not resume the beam.
    if (isBeamOn()) {
        stopBeam();
    }
    beamWidth = 0.0f;
    if (view_ != nullptr) {
        view_->cut();
    }
}

void TurretLaser::stopEffects() {
    if (isBeamOn()) {
        stopBeam();
    }
    beamWidth = 0.0f;
    stopLoopSound();
    if (view_ != nullptr) {
        view_->hide();
    }
}

void TurretLaser::hashState(StateHasher& hasher) const {
    ShipPart::hashState(hasher);
    // Beam width and frame are left out: they serve the drawing and vary with zoomLevel.
    hasher.addRounded(headAngle, 1.0e-3f);
    hasher.addInt(beamsFired);
    hasher.addBool(isBeamOn());
    hasher.addBool(disabled);
}

}  // namespace game
