/*
 * Runs a gun turret from aiming to the spent flash. update lets ShipPart go first, refreshes the
 * arc and the target, then either fires by itself once reload and aim allow or, for a heavy
 * weapon, hands over to runCommandedFire; commanded shots come through takeCommandedShot. Both
 * ways use aimAt, which leaves leadPoint and headAngle behind, and end in fireShot, which orders
 * the bullet from the object pool. animateFlash runs last and derives flame and recoil from the
 * time since lastShotTime.
 */
#include "game/units/TurretBasic.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Sprite.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleQueen.h"
#include "game/battle/BattleServices.h"
#include "game/battle/GameLayer.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/SpaceShip.h"
#include "game/battle/StateHasher.h"
#include "game/battle/SteeringMath.h"
#include "game/battle/UnitTypePredicates.h"
#include "game/catalogue/PartSize.h"
#include "game/catalogue/PartSpec.h"
#include "game/shell/AudioManager.h"
#include "game/units/Bullet.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

// Where the flame's root sits in its picture, from the foot.
constexpr float flameRoot = 0.05f;

}  // namespace

TurretBasic::TurretBasic(SpaceShip* owner, const PartSpec* entry, Point mount, float rotation)
    : ShipPart(owner, entry, UNIT_SHIP_PART_TURRET_BASIC, mount, rotation) {
    applyWeaponEntry();
    if (entry != nullptr) {
        bulletSpeed = entry->projectile_speed;
        damage = static_cast<int32_t>(entry->projectile_damage);
        bulletColour = entry->projectileColor;
        barrelAttach = entry->barrelAttachPoint;
    }
    commanded = true;
    ignoresQueens = moduleSizeCode == PART_SIZE_ONE_SQUARE;
    // Zero or below means no shot yet: animateFlash then shows no flame, while the reload test
    // sees time already passed.
    lastShotTime = -1.0f;
    commandSpacing = 0.5f;
    targetKinds = {UNIT_ENEMY_QUEEN, UNIT_ENEMY_RECON_SHIP};
    // A queen's and an enemy ship's barrels sit at fixed points; the shared
    // catalogue record keeps its own.
    const bool queen = owner != nullptr && owner->unitType == UNIT_ENEMY_QUEEN;
    const bool enemyShip = owner != nullptr && owner->unitType == UNIT_ENEMY_RECON_SHIP;
    if (queen) {
        barrelAttach = Point(100.0f, 145.0f);
    } else if (enemyShip) {
        barrelAttach = Point(64.0f, 90.0f);
    }
    const bool tinted = !queen && !enemyShip;
    const bool large = moduleSizeCode != PART_SIZE_ONE_SQUARE;
    auto tint = [&](int largeSlot, int smallSlot) {
        return tinted ? schemeColor(large ? largeSlot : smallSlot) : engine::RgbColor{255, 255, 255};
    };
    enemyOwned = queen || enemyShip;
    baseSprite_ = addPartSprite(0, nullptr, 5, tint(21, 27));
    if (baseSprite_ != nullptr) {
        sprite = baseSprite_;
        engine::Sprite* baseOverlay = addPartSprite(3, baseSprite_, 1, tint(23, 29));
        headSprite_ = addPartSprite(1, baseSprite_, 2, tint(22, 28));
        if (headSprite_ != nullptr) {
            addPartSprite(4, headSprite_, 1, tint(24, 30));
            barrelSprite_ = addPartSprite(2, headSprite_, -1, tint(22, 28));
            if (barrelSprite_ != nullptr) {
                // Anchored at the middle of its foot, the barrel can slide along the head for
                // recoil by changing y alone.
                barrelSprite_->setAnchorPoint(Point(0.5f, 0.0f));
                barrelSprite_->setPosition(Point(barrelAttach.x, barrelAttach.y - 25.0f));
            }
        }
        if (baseOverlay != nullptr && (queen || enemyShip)) {
            baseOverlay->setVisible(false);
        }
        if (baseSprite_->getContentSize().width > normalBulletWidth) {
            bulletKind = 1;
        }
    } else if (partSizeToPixels(moduleSizeCode).width > normalBulletWidth) {
        // Without sprites the footprint stands in for the base's width.
        bulletKind = 1;
    }
    if (currentGameLayer != nullptr && battleServices().createFrameSprite) {
        flashSprite_ = battleServices().createFrameSprite(*currentGameLayer, "blue_barrel_flame_big.png", 2);
        if (flashSprite_ != nullptr) {
            // The flame is drawn pointing up from its root near the picture's foot.
            flashSprite_->setAnchorPoint(Point(0.5f, flameRoot));
            flashSprite_->setOpacity(255);
            flashSprite_->setScale(0.0f);
        }
    }
    createRechargeDot();
}

float TurretBasic::headLength() const {
    if (headSprite_ != nullptr) {
        return headSprite_->getContentSize().height * 0.5f;
    }
    // With no head picture, half the footprint's height is used, but at least 16: a height of 20
    // gives 16, one of 100 gives 50.
    return std::max(16.0f, partSizeToPixels(moduleSizeCode).height * 0.5f);
}

Point TurretBasic::headDirection() const {
    return headingOnMount(headAngle);
}

Point TurretBasic::muzzlePoint() const {
    return getWorldPosition() + headDirection() * headLength();
}

// A queen's damage runs from half at a full reserve to all of it at an empty one. With damage 40
// and a ratio of 0.25 it is 20 + 0.75 * 20 = 35. A queen owner that is not a BattleQueen counts as
// empty, so it hits at full.
float TurretBasic::shotDamage() const {
    const auto full = static_cast<float>(damage);
    if (ship == nullptr || ship->unitType != UNIT_ENEMY_QUEEN) {
        return full;
    }
    const auto* queen = dynamic_cast<const BattleQueen*>(ship);
    const float r = queen != nullptr ? std::clamp(queen->reserveRatio, 0.0f, 1.0f) : 0.0f;
    const float scaled = full * 0.5f + (1.0f - r) * full * 0.5f;
    logMessage("QUEEN TURRET BULLET DAMAGE MAX: %f  CURRENT: %f", static_cast<double>(full),
               static_cast<double>(scaled));
    return scaled;
}

void TurretBasic::aimAt(float dt, Point aim, GameObject& target, float& error) {
    const Point muzzle = muzzlePoint();
    // Lead by the target's velocity over the flight time.
    const float t = bulletSpeed > 0.0f ? distanceBetween(worldPosition, aim) / bulletSpeed : 0.0f;
    // One estimate, not solved again for the moved target: 600 units away at bullet speed 300
    // gives 2 s, so a target moving 10 a second is led by 20. A bullet speed of zero gives no
    // lead.
    leadPoint = aim + target.getVelocity() * t;
    const Point dir = normalizedVector(leadPoint - muzzle);
    flashPoint = muzzle;
    error = turnHead(dt, headAngle, dir, headSprite_);
}

void TurretBasic::update(float dt) {
    if (isObjectGone(this) || isObjectGone(ship)) {
        return;
    }
    ShipPart::update(dt);
    // A disabled turret neither aims nor fires, but its recoil still has to run back to zero.
    if (disabled) {
        animateFlash();
        return;
    }
    updateArc();
    selectTarget();
    if (currentTarget != nullptr && !isHeavyWeapon()) {
        GameObject& target = *currentTarget;
        // At a queen the gun aims for her nearest reactor point, unless it selects its own
        // targets; then it uses her position.
        const Point aim = target.unitType == UNIT_ENEMY_QUEEN && !selectsOwnTargets ? nearestQueenReactorPoint(target)
                                                                                    : target.getPosition();
        float error = 180.0f;
        aimAt(dt, aim, target, error);
        bool ready = battleClock - lastShotTime > reloadTime && error < fireErrorDegrees && bulletSpeed > 0.0f;
        if (ready && selectsOwnTargets) {
            // Range is measured to the target's edge: at distance 550 with radius 80, a range of
            // 500 is enough, since 470 is less. Turrets that don't select their own targets get no
            // range test here.
            ready = distanceBetween(worldPosition, aim) - target.radius < range;
        }
        if (ready) {
            // aimAt has turned the head since it took its muzzle, so the muzzle is worked out
            // afresh and the bullet starts at the head's present tip.
            fireShot(normalizedVector(leadPoint - muzzlePoint()) * bulletSpeed, muzzlePoint(), leadPoint);
            lastShotTime = battleClock;
        }
    } else if (isHeavyWeapon()) {
        runCommandedFire(dt);
    }
    animateFlash();
}

ShipPart::CommandShot TurretBasic::takeCommandedShot(float dt, GameObject& target) {
    if (isOutOfReach(target.getPosition())) {
        return CommandShot::GivenUp;
    }
    float error = 180.0f;
    aimAt(dt, target.getPosition(), target, error);
    // Written as negations, these also keep a NaN error at Aiming.
    if (!(error < commandErrorDegrees) || !(bulletSpeed > 0.0f)) {
        return CommandShot::Aiming;
    }
    fireShot(normalizedVector(leadPoint - muzzlePoint()) * bulletSpeed, muzzlePoint(), leadPoint);
    return CommandShot::Fired;
}

void TurretBasic::executeCommand(const WeaponCommand& command) {
    commandPoint = command.targetPoint;
    commandPending = true;
}

void TurretBasic::animateFlash() {
    const float duration = flashDuration();
    const float elapsed = battleClock - lastShotTime;
    if (lastShotTime > 0.0f && elapsed <= duration) {
        // p runs from 0 to 1 over the flash, and the sine rises and falls with it. Damage 120
        // flashes for 0.35 s: at 0.175 s, p is 0.5 and s is 1, so the flame is at 2.75 and the
        // barrel 40 back.
        const float p = std::clamp(std::min(elapsed, duration) / duration, 0.0f, 1.0f);
        const float s = std::sin(p * pi);
        flashScale = s * (damage >= 30 ? 2.75f : 1.0f);
        recoil = s * (damage > 100 ? 40.0f : 5.0f);
    } else {
        flashScale = 0.0f;
        recoil = 0.0f;
    }
    if (barrelSprite_ != nullptr) {
        barrelSprite_->setPosition(Point(barrelAttach.x, barrelAttach.y - 25.0f - recoil));
    }
    if (flashSprite_ != nullptr) {
        if (flashScale > 0.0f) {
            flashPoint = muzzlePoint();
            flashSprite_->setPosition(flashPoint);
            flashSprite_->setRotation(std::fmod(headingOfVector(headDirection()), 360.0f));
        }
        flashSprite_->setScale(flashScale);
    }
}

void TurretBasic::fireShot(Point velocity, Point muzzle, Point aimPoint) {
    int32_t kind = selectsOwnTargets ? bulletKindNormal : bulletKind;
    const bool queen = ship != nullptr && ship->unitType == UNIT_ENEMY_QUEEN;
    const bool enemyShip = ship != nullptr && ship->unitType == UNIT_ENEMY_RECON_SHIP;
    if (AudioManager* audio = AudioManager::current()) {
        const Point at = getWorldPosition();
        // The sound goes by the kind chosen so far; the switch to the big bullet comes afterwards
        // and doesn't alter it. An enemy ship is silent here unless its bullet is small.
        if (kind == bulletKindSmall) {
            const float u = static_cast<float>(engine::visualRand()) / 32767.0f;
            const SoundId id =
                u <= 0.33f ? SoundId::PointDefence : (u < 0.66f ? SoundId::PointDefence2 : SoundId::PointDefence3);
            audio->playSound(id, AudioChannel::Turrets, false, false, nullptr, at.x, at.y);
        } else if (!enemyShip) {
            audio->playSound(SoundId::ArtilleryTurret, AudioChannel::Turrets, false, false, nullptr, at.x, at.y);
        }
    }
    if (isHeavyWeapon() || queen) {
        kind = bulletKindBig;
    }
    // Counted before the pool test, so the count, which is hashed, grows even when no bullet can
    // be made.
    ++shotsFired;
    if (objectPool == nullptr) {
        return;
    }
    if (!objectPool->makeBullet) {
        objectPool->makeBullet = makeBattleBullet;
    }
    BulletOrder order;
    order.shooter = ship;
    order.damage = shotDamage();
    order.color = bulletColour;
    order.kind = kind;
    order.velocity = velocity;
    order.position = muzzle;
    order.aimPoint = aimPoint;
    GameObject* fired = objectPool->acquireBullet(order);
    if (auto* bullet = dynamic_cast<Bullet*>(fired)) {
        const float speed = vectorLength(bullet->getVelocity());
        // Lifetime turns range into seconds by the speed the bullet really got: range 600 at speed
        // 300 gives 2 s.
        bullet->lifetime = speed > 0.0f ? range / speed : 0.0f;
    }
}

void TurretBasic::resetState() {
    // Zero also suppresses the flash; headAngle and shotsFired are kept.
    lastShotTime = 0.0f;
    isDead = false;
    if (baseSprite_ != nullptr) {
        baseSprite_->setVisible(true);
    }
}

void TurretBasic::setDisabled(bool flag) {
    ShipPart::setDisabled(flag);
    if (flag) {
        flashScale = 0.0f;
        if (flashSprite_ != nullptr) {
            flashSprite_->setScale(0.0f);
        }
    }
}

void TurretBasic::stopEffects() {
    ShipPart::stopEffects();
    // update returns early once the ship is gone and no longer reaches animateFlash, so the flame
    // must be put out here.
    flashScale = 0.0f;
    if (flashSprite_ != nullptr) {
        flashSprite_->setScale(0.0f);
    }
}

void TurretBasic::hashState(StateHasher& hasher) const {
    ShipPart::hashState(hasher);
    // Flash and recoil are left out: they only feed the sprites and follow from the shot time.
    hasher.addRounded(headAngle, 1.0e-3f);
    hasher.addInt(shotsFired);
    hasher.addBool(disabled);
}

}  // namespace game
