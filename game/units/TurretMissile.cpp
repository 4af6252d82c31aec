/*
 * Each update refreshes the arc and the stored head direction, then splits: a heavy weapon goes to
 * runCommandedFire, for which takeCommandedShot is the hook, while any other launcher picks
 * candidates, turns toward the front one and fires by itself. Both paths end in launchSalvo, which
 * has launchMissile take one missile at a time from the object pool and arm it. Missiles leave
 * along headDirection, which is read before the head turns in that tick.
 */
#include "game/units/TurretMissile.h"

#include <cmath>

#include "engine/base/Random.h"
#include "engine/render/Sprite.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/SpaceShip.h"
#include "game/battle/StateHasher.h"
#include "game/battle/SteeringMath.h"
#include "game/catalogue/PartSpec.h"
#include "game/shell/GameSettings.h"
#include "game/shell/UnitType.h"
#include "game/units/Missile.h"

namespace game {

using engine::Point;

namespace {

// With the "mode" setting at 1 every launcher fires this many.
constexpr int32_t modeSalvoSize = 8;

}  // namespace

TurretMissile::TurretMissile(SpaceShip* owner, const PartSpec* entry, Point mount, float rotation)
    : ShipPart(owner, entry, UNIT_SHIP_PART_TURRET_MISSILE, mount, rotation) {
    applyWeaponEntry();
    if (entry != nullptr) {
        salvoSize = entry->barrel_count;
        damage = static_cast<int32_t>(entry->projectile_damage);
    }
    // Checked after the catalogue entry so that it wins: a barrel_count of 2 still becomes 8.
    if (GameSettings::instance().modeFlag) {
        salvoSize = modeSalvoSize;
    }
    commanded = true;
    // Must follow applyWeaponEntry, or the fixed range could be overwritten by the entry's.
    range = launcherRange;
    lastTargetingTime = 0.0f;
    retargetInterval = 0.5f;
    chosenTarget = nullptr;
    targetKinds = {UNIT_ENEMY_RECON_SHIP, UNIT_ENEMY_QUEEN};
    baseSprite_ = addPartSprite(0, nullptr, 5, schemeColor(17));
    if (baseSprite_ != nullptr) {
        sprite = baseSprite_;
        addPartSprite(2, baseSprite_, 1, schemeColor(19));
        headSprite_ = addPartSprite(1, baseSprite_, 2, schemeColor(18));
        if (headSprite_ != nullptr) {
            addPartSprite(3, headSprite_, 1, schemeColor(20));
        }
    }
    // Gives the direction a value before the first update has run.
    headDirection = currentHeadDirection();
    createRechargeDot();
}

Point TurretMissile::currentHeadDirection() const {
    return headingOnMount(headAngle);
}

float TurretMissile::aimAt(float dt, Point aim) {
    const Point toAim = normalizedVector(aim - getWorldPosition());
    return turnHead(dt, headAngle, toAim, headSprite_);
}

bool TurretMissile::shipAtRest() const {
    // A launcher without a ship counts as being at rest.
    return ship == nullptr || vectorLength(ship->getVelocity()) < restSpeed;
}

void TurretMissile::update(float dt) {
    if (isObjectGone(this) || isObjectGone(ship)) {
        return;
    }
    ShipPart::update(dt);
    if (disabled) {
        return;
    }
    updateArc();
    headDirection = currentHeadDirection();
    if (isHeavyWeapon()) {
        runCommandedFire(dt);
        return;
    }
    selectTarget();
    if (candidates.empty()) {
        return;
    }
    const float error = aimAt(dt, candidates.front()->getPosition());
    // Both error bounds are strict, so exactly 45 degrees does not fire, nor does a result of -1
    // or below. With a reloadTime of 3 and a last launch at 10, the clock must pass 13.
    if (error > -1.0f && error < launchErrorDegrees && shipAtRest() && battleClock - lastLaunchTime > reloadTime) {
        // The copy keeps the list steady while missiles are being made, even if candidates
        // changes.
        const std::vector<GameObject*> targets = candidates;
        launchSalvo(targets);
        lastLaunchTime = battleClock;
    }
}

ShipPart::CommandShot TurretMissile::takeCommandedShot(float dt, GameObject& target) {
    const float error = aimAt(dt, target.getPosition());
    // Written as a negation so that a NaN error also counts as still aiming.
    if (!(error > -1.0f && error < commandErrorDegrees)) {
        return CommandShot::Aiming;
    }
    const std::vector<GameObject*> targets = assignedTargets;
    launchSalvo(targets);
    lastLaunchTime = battleClock;
    return CommandShot::Fired;
}

void TurretMissile::launchSalvo(const std::vector<GameObject*>& targets) {
    if (targets.empty()) {
        return;
    }
    std::size_t k = 0;
    for (int32_t i = 0; i < salvoSize; ++i) {
        launchMissile(targets[k], headDirection);
        // Earlier targets get the extra missiles: 8 over A, B, C go A B C A B C A B.
        k = (k + 1) % targets.size();
    }
}

void TurretMissile::launchMissile(GameObject* target, Point direction) {
    // A draw of 0 gives -5 degrees and one of 32767 gives +5.
    const float turn = static_cast<float>(engine::gameRand()) / 3276.7f - spreadDegrees;
    Point turned;
    direction.rotateAroundPivot(turn / degreesPerRadian, turned, Point());
    // Stamped before the pool check, so the launch time advances even when no missile can be made.
    lastLaunchTime = battleClock;
    if (objectPool == nullptr) {
        return;
    }
    // The maker is installed on the first launch that finds none; one already set is kept.
    if (!objectPool->makeMissile) {
        objectPool->makeMissile = makeBattleMissile;
    }
    const Point moveTarget = target != nullptr ? target->getPosition() : getWorldPosition() + turned * range;
    AIObject* made = objectPool->acquireMissile(target, getWorldPosition(), turned, moveTarget);
    // A null or an object of another class fails the cast and is neither armed nor counted.
    if (auto* missile = dynamic_cast<Missile*>(made)) {
        missile->arm(damage, ship);
        ++missilesLaunched;
    }
}

void TurretMissile::hashState(StateHasher& hasher) const {
    ShipPart::hashState(hasher);
    hasher.addRounded(headAngle, 1.0e-3f);
    hasher.addInt(missilesLaunched);
    hasher.addBool(disabled);
}

}  // namespace game
