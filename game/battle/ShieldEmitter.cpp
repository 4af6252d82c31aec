/*
 * Keeps a shield bubble's strength: update recharges it or waits out a break, while bullets,
 * missiles, rams and beams drain it. Each hit that lowers the strength is followed by checkBroken,
 * which stamps the time that update counts from. Hits on a queen's bubble leave its strength alone
 * and go on to the queen in part. The ratio and charge follow from the strength.
 */
#include "game/battle/ShieldEmitter.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleQueen.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/StateHasher.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::logMessage;

ShieldEmitter::ShieldEmitter() { unitType = UNIT_SHIP_PART_SHIELD_EMITTER; }

ShieldEmitter::~ShieldEmitter() { logMessage("SHIELD EMITTER DESTRUCTOR: %d", objectId); }

void ShieldEmitter::update(float dt) {
    GameObject::update(dt);
    // Switching off drops the strength to 0 and skips the recharge, so a bubble switched on again
    // fills from nothing.
    if (switchedOff) {
        strength = 0.0f;
        ratio = 0.0f;
        charge = 0.0f;
        return;
    }
    // With a maximum of 800 the cap is 500: strength 250 gives 0.5 and 600 gives 1. The >= below
    // also keeps a cap of 0 out of the division.
    const float cap = std::min(maxStrength, ratioCap);
    if (strength <= 0.0f) {
        ratio = 0.0f;
    } else {
        ratio = strength >= cap ? 1.0f : strength / cap;
    }
    if (isBroken()) {
        if (battleClock - brokenTime > brokenSeconds) {
            brokenTime = -1.0f;
        }
    } else {
        strength = std::min(strength + rechargeRate * dt, maxStrength);
    }
    // The ratio was taken before the recharge and is still 0 when an empty bubble first regains
    // strength; the floor lets bullets meet it from then on.
    charge = strength > 0.0f ? std::max(ratio, 1.0e-3f) : 0.0f;
}

void ShieldEmitter::checkBroken() {
    if (strength <= 0.0f) {
        strength = 0.0f;
        brokenTime = battleClock;
        charge = 0.0f;
    }
}

void ShieldEmitter::onBulletCollision(GameObject* partner) {
    // An empty bubble takes no hit, so its break time is not stamped anew.
    if (strength <= 0.0f || partner == nullptr) {
        return;
    }
    if (playerSide) {
        if (partner->unitType == UNIT_ENEMY_BULLET && partner->bulletHitTime() < 0.0f) {
            strength -= static_cast<float>(partner->bulletDamage());
        } else if (partner->unitType == UNIT_ENEMY_RECON_SHIP) {
            strength -= rammingCost;
        }
        checkBroken();
        return;
    }
    if (partner->unitType == UNIT_MISSILE_FRIENDLY) {
        takeMissile(*partner);
        return;
    }
    if (partner->unitType != UNIT_FRIENDLY_BULLET || partner->bulletHitTime() >= 0.0f) {
        return;
    }
    const auto damage = static_cast<float>(partner->bulletDamage());
    if (partner->bulletKind() == bulletKindSmall) {
        logMessage("CIW BULLET HIT QUEEN SHIELD -> NO DMG!");
        return;
    }
    // With a reserve ratio of 0.75, a hit of 40 passes 10 on to the queen.
    if (auto* queen = dynamic_cast<BattleQueen*>(ship); queen != nullptr && ship->unitType == UNIT_ENEMY_QUEEN) {
        queen->takeDamage((1.0f - queen->reserveRatio) * damage, nullptr);
        return;
    }
    strength -= damage;
    checkBroken();
}

void ShieldEmitter::takeMissile(GameObject& missile) {
    // An exploded missile has spent itself (on this bubble or elsewhere).
    if (missile.bulletHitTime() >= 0.0f) {
        return;
    }
    const auto damage = static_cast<float>(missile.bulletDamage());
    if (auto* queen = dynamic_cast<BattleQueen*>(ship); queen != nullptr && ship->unitType == UNIT_ENEMY_QUEEN) {
        const float passed = (1.0f - queen->reserveRatio) * damage;
        logMessage("SHIELD QUEEN DAMAGE DECREASE MISSILE: %f   ORG_AMOUNT: %f  STRENGHT_RATIO: %f",
                   static_cast<double>(passed), static_cast<double>(damage), static_cast<double>(queen->reserveRatio));
        queen->takeDamage(passed, nullptr);
        return;
    }
    strength -= damage;
    checkBroken();
}

void ShieldEmitter::absorbBeam(float damage, GameObject* attacker) {
    // The negated test also turns away damage that is not a number.
    if (strength <= 0.0f || !(damage > 0.0f)) {
        return;
    }
    if (ship != nullptr) {
        ship->registerHit(attacker);
    }
    if (auto* queen = dynamic_cast<BattleQueen*>(ship); queen != nullptr && ship->unitType == UNIT_ENEMY_QUEEN) {
        queen->takeDamage((1.0f - queen->reserveRatio) * damage, attacker);
        return;
    }
    strength -= damage;
    checkBroken();
}

void ShieldEmitter::hashState(StateHasher& hasher) const {
    GameObject::hashState(hasher);
    hasher.addRounded(strength, 1.0e-3f);
    hasher.addBool(isBroken());
}

}  // namespace game
