/*
 * Runs the player's flagship from its construction out of a ship design to the defeat that its
 * loss declares. The constructor takes hull and shield values from the profile's fleet slot and
 * the design's parts; after that update drives the charging, the power-line pulses, the death
 * flash and the repairs. Pauses, flash and repair list are timed by comparing battleClock with
 * stored stamps, so a new action has to set its stamp. Death passes from kill through
 * startDeathExplosion and updateDeathFlash to onKilled, which share deathFlash_ and
 * deathFlashTime. Without a current game layer the ship still works, but has no ring, flash sprite
 * or defeat call.
 */
#include "game/units/MotherShip.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ActionColors.h"
#include "engine/scene/DrawNode.h"
#include "game/battle/BattleEffects.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleHud.h"
#include "game/battle/CollisionWorld.h"
#include "game/battle/GameLayer.h"
#include "game/battle/MotionBody.h"
#include "game/battle/PowerLinePulse.h"
#include "game/battle/ShieldEmitter.h"
#include "game/battle/ShipDesign.h"
#include "game/battle/ShipDesignPart.h"
#include "game/battle/ShipPart.h"
#include "game/battle/SteeringMath.h"
#include "game/shell/AudioManager.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/FleetSlot.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

// Tied to the factor 4 in updateDeathFlash: 0.25 s times 4 is one quarter of a sine wave, so the
// rise ends at full opacity. Changing one without the other makes the brightness jump where the
// fade takes over.
constexpr float flashRise = 0.25f;
constexpr float flashScale = 50.0f;
constexpr int deathFlashZ = 1000;
constexpr int deathExplosionKind = 3;
// Seconds the ring takes to reach full width. drawHudPass2 multiplies by 2 to turn this half
// second into 1, so the two values belong together.
constexpr float repairRingGrowth = 0.5f;
constexpr float repairRingWidth = 1.5f;

PlayerProfile* currentProfile() {
    return GameState::instance().profile;
}

// The unit kinds repair mode looks after.
bool isRepairable(int32_t type) {
    return type == UNIT_FIGHTER_SHIP || type == UNIT_RECON_SHIP || type == UNIT_BOMBER_SHIP ||
           type == UNIT_FRIGATE_SHIP || type == UNIT_ESCAPE_SHIP || type == UNIT_PROTECTION_POINT;
}

// What a ship's repair costs for `healed` health points: its share of the
// fleet slot's build cost. Nothing for units without a priced slot.
float repairCost(const AIObject& unit, float healed, const PlayerProfile& profile) {
    // The negated comparison also rejects a NaN maximum, and it keeps the division at the end from
    // dividing by zero. A result of 0 means the repair is free, not that it is refused.
    const auto* ship = dynamic_cast<const SpaceShip*>(&unit);
    if (ship == nullptr || !(unit.maxHealth > 0.0f)) {
        return 0.0f;
    }
    const auto slot = profile.fleetSlots.find(ship->fleetSlot);
    if (slot == profile.fleetSlots.end() || !(slot->second.buildCost > 0.0f)) {
        return 0.0f;
    }
    // Healing 50 points of a 200-point ship whose slot cost 400 to build comes to 50 / 200 * 400 =
    // 100.
    return healed / unit.maxHealth * slot->second.buildCost;
}

}  // namespace

MotherShip::MotherShip(ShipDesign* shipDesign) : PlayerShip(shipDesign, UNIT_MOTHER_SHIP) {
    fleetSlot = motherShipObjectId;
    if (const PlayerProfile* profile = currentProfile()) {
        const auto slot = profile->fleetSlots.find(motherShipSlot);
        // A negative ratio means there is no stored hull state, and health stays as the base
        // constructor left it. A ratio of 0.4 on a 1000-point hull starts the battle at 400.
        if (slot != profile->fleetSlots.end() && slot->second.healthRatio >= 0.0f) {
            health = maxHealth * slot->second.healthRatio;
        }
    }
    const float duration = difficultyBalance().POWER_CORE_RECHARGE_DURATION;
    // A missing or broken duration would never charge (or charge at once): a full core then takes 30 s.
    const float usable = duration > 0.0f ? duration : 30.0f;
    // Share of a full core gained per second: a duration of 20 s gives 0.05.
    coreChargeRate = 1.0f / usable;
    logMessage("POWER CORE RECHARGE SPEED SET TO: %f   DURATION: %f", static_cast<double>(coreChargeRate),
               static_cast<double>(duration));
    logMessage("PARTS VECTOR SIZE: %d", static_cast<int>(designParts.size()));
    for (const ShipDesignPart* part : designParts) {
        logMessage("part: %d %f %f", part->unitType, static_cast<double>(part->position.x),
                   static_cast<double>(part->position.y));
    }
    if (currentGameLayer != nullptr) {
        currentGameLayer->motherShip = this;
        if (engine::Sprite* ring = engine::Sprite::createFromFile("circ_outline.png")) {
            ring->setAnchorPoint(Point(0.5f, 0.5f));
            ring->setScale(0.5f);
            ring->setVisible(false);
            currentGameLayer->addChild(ring);
            // The member holds its own reference besides the layer's, so the pointer stays valid
            // whichever of the two lets go first. The destructor gives it up by replacing it with
            // null.
            engine::replaceRetained(outlineRing_, ring);
        }
    }
    for (const ShipPart* part : parts) {
        if (part->unitType == UNIT_SHIP_PART_SHIELD_GENERATOR) {
            // The pool holds whole points: a strength of 250.7 becomes 250. With several
            // generators the last one in the list sets the values, they are not added up; with
            // none the pool stays at 0.
            shieldMaximum = shieldCurrent = std::trunc(part->shieldStrength);
            shieldRecharge = part->rechargeRate;
        }
    }
    logMessage("MOTHERSHIP CREATED WITH THRUST: %f   SHIELD_MAX: %f  SHIELD_RECHARGE: %f", 0.0,
               static_cast<double>(shieldMaximum), static_cast<double>(shieldRecharge));
}

MotherShip::~MotherShip() {
    engine::replaceRetained(outlineRing_, static_cast<engine::Sprite*>(nullptr));
    engine::replaceRetained(deathFlash_, static_cast<engine::Sprite*>(nullptr));
}

void MotherShip::update(float dt) {
    PlayerShip::update(dt);
    // Tested after the base update, so that a ship which is gone by then does nothing further. A
    // true result from fadeWhileDying likewise skips charging, flash and repairs for this frame.
    if (isObjectGone(this) || fadeWhileDying()) {
        return;
    }
    logHullMark();
    chargeCore(dt);
    // The planets about the star carry the crawling lights of the glow.
    if (currentGameLayer != nullptr) {
        for (GameObject* planet : currentGameLayer->planets) {
            planet->spawnOutlineCrawlers();
        }
    }
    // Derived anew from the radius in each pass, so a value written from elsewhere lasts only
    // until the next one.
    awarenessRange = 2.0f * radius;
    warpCoreCharge = std::min(1.0f, warpCoreCharge + warpCoreChargeRate * dt);
    if (outlineRing_ != nullptr) {
        // Hidden again on each pass: code that wants the ring seen has to show it after this point
        // in the frame.
        outlineRing_->setVisible(false);
    }
    for (ShipDesignPart* part : designParts) {
        if (!part->powerLine.empty()) {
            updatePowerLine(*part, gameTime);
        }
    }
    updateDeathFlash();
    if (repairMode) {
        repairStep(dt);
    }
}

// Logs the hull marks passed since the last call. hullMarkLogged only goes down, so a hull that is
// repaired and damaged again does not log the same mark twice.
void MotherShip::logHullMark() {
    if (!(maxHealth > 0.0f)) {
        return;
    }
    // The tenth the hull is in: 90 once it is below 90 %, ...; a heavy hit
    // that falls past several marks logs each of them.
    const auto tenths = static_cast<int32_t>(std::floor(std::max(0.0f, health) / maxHealth * 10.0f));
    // The upper edge of the current tenth. At 450 of 1000 points tenths is 4 and the mark 50, so a
    // fall from full health logs 90, 80, 70, 60 and 50. A full hull gives 110 and an empty one 10,
    // which is the last mark.
    const int32_t mark = (tenths + 1) * 10;
    while (mark < hullMarkLogged) {
        hullMarkLogged -= 10;
        logMessage("MOTHERSHIP HULL BELOW %d%%: %.1f OF %.1f", hullMarkLogged, static_cast<double>(health),
                   static_cast<double>(maxHealth));
    }
}

void MotherShip::chargeCore(float dt) {
    // -1 stands for no pause running. The call that finds the pause over only clears the stamp and
    // returns, so charging starts again with the next update.
    if (lastCoreCommandTime > -1.0f) {
        if (battleClock - lastCoreCommandTime >= coreCommandPause) {
            lastCoreCommandTime = -1.0f;
        }
        return;
    }
    if (coreCharge >= 1.0f) {
        return;
    }
    coreCharge += coreChargeRate * dt;
    // Reached once per charge, because a full core returns above. That keeps the HUD from
    // announcing readiness on every frame.
    if (coreCharge >= 1.0f) {
        coreCharge = 1.0f;
        if (BattleHud* hud = battleHud()) {
            hud->announceCoreReady();
        }
    }
}

// Checks first, then applies the effect, then empties the core. The refusals return before
// anything is spent, and a missing HUD costs only the messages.
bool MotherShip::executeCoreCommand(int kind) {
    BattleHud* hud = battleHud();
    const auto message = [hud](const char* text, float seconds) {
        if (hud != nullptr) {
            hud->showBattleMessage(text, seconds);
        }
    };
    if (coreCharge < 1.0f) {
        message("core not charged!", 3.0f);
        return false;
    }
    switch (kind) {
        case commandShield:
            logMessage("CHARGE SHIELD");
            if (shieldEmitters.empty()) {
                message("ship has no shield", 2.0f);
                return false;
            }
            for (ShieldEmitter* emitter : shieldEmitters) {
                // Refills the shield bubbles; the ship's own pool in shieldCurrent is left alone.
                emitter->strength = emitter->maxStrength;
            }
            message("shield charged", 2.0f);
            break;
        case commandEngines:
            logMessage("CHARGE ENGINES");
            engineCommandTime = battleClock;
            message("engine hyperdrive", 2.0f);
            break;
        case commandWeapons:
            logMessage("CHARGE WEAPONS");
            message("weapons charged", 2.0f);
            for (ShipPart* part : parts) {
                if (part->isTurret()) {
                    // Progress equal to the duration puts a turret at the end of its regeneration
                    // period. Parts that are not turrets are passed over.
                    part->chargeRegenProgress = part->chargeRegenDuration;
                }
            }
            break;
        default: break;
    }
    if (kind == commandEngines || kind == commandShield || kind == commandWeapons) {
        if (hud != nullptr) {
            hud->coreCommandSpent(kind);
            hud->hideCoreChargeReminder();
        }
        if (currentGameLayer != nullptr) {
            // The layer keeps its own stamp: the ship's one goes back to -1 once the pause ends,
            // so it cannot tell later when the last command was given.
            currentGameLayer->lastCoreCommandTime = battleClock;
        }
    }
    // Emptying the core and stamping the time belong together, as the stamp is what makes
    // chargeCore wait. With a 30 s duration, a command at battle time 40 resumes charging at about
    // 42 and fills the core at about 72.
    coreCharge = 0.0f;
    lastCoreCommandTime = battleClock;
    if (AudioManager* audio = AudioManager::current()) {
        audio->playSound(SoundId::ElectricitySpark, AudioChannel::Hud);
    }
    return true;
}

void MotherShip::restartOutlineRing() {
    outlineRingCounter = 0;
    if (outlineRing_ != nullptr) {
        outlineRing_->setOpacity(0);
    }
}

void MotherShip::setRepairMode(bool on) {
    // Only a real change goes through. Repeating the current state would restart the growth of the
    // ring and force a new repair list.
    if (on != repairMode) {
        switchRepairMode(on);
    }
}

// Does the switch without comparing states. repairStep also comes here when a payment fails, so
// the HUD switch and the targets' flags follow in that case too.
void MotherShip::switchRepairMode(bool on) {
    repairMode = on;
    repairModeChangeTime = battleClock;
    // Switched on, the ships in reach are listed at once.
    repairListTime = battleClock - repairListInterval;
    if (!on) {
        for (AIObject* repaired : repairTargets) {
            repaired->repairing = false;
            // Withdrawn only when the mode ends; rebuildRepairList clears just the repairing flag,
            // so a request outlives the regular rebuilds.
            repaired->repairRequested = false;
        }
        repairTargets.clear();
    }
    if (battleClock > hudSwitchTime) {
        if (BattleHud* hud = battleHud()) {
            hud->setRepairSwitch(on);
        }
    }
}

void MotherShip::rebuildRepairList() {
    // All old targets lose their mark before the search, so a ship that has left the range or is
    // whole again does not keep it. Those still eligible get it back below.
    for (AIObject* repaired : repairTargets) {
        repaired->repairing = false;
    }
    repairTargets.clear();
    // Stamped before the layer test, so that without a layer the next try waits for the interval
    // instead of coming on every frame.
    repairListTime = battleClock;
    if (currentGameLayer == nullptr) {
        return;
    }
    const Point here = getPosition();
    for (GameObject* object : currentGameLayer->objects) {
        AIObject* unit = object->asAIObject();
        if (unit == nullptr || isObjectGone(unit) || unit == this || !isRepairable(unit->unitType)) {
            continue;
        }
        // Reach is measured to the near edge of the unit: at a distance of 3040 with radius 50 the
        // gap is 2990, which is inside 3000. Undamaged units are left out.
        if (here.distanceTo(unit->getPosition()) - unit->radius >= repairRange || !(unit->health < unit->maxHealth)) {
            continue;
        }
        unit->repairing = true;
        repairTargets.push_back(unit);
    }
}

void MotherShip::repairStep(float dt) {
    if (battleClock - repairListTime >= repairListInterval) {
        rebuildRepairList();
    }
    PlayerProfile* profile = currentProfile();
    for (AIObject* unit : repairTargets) {
        // The list can be up to one interval old, so a unit may have gone or had its repairing
        // flag cleared since it was listed.
        if (isObjectGone(unit) || !unit->repairing) {
            continue;
        }
        // What the ship still lacks is all it gets, and all it costs.
        const float healed = std::min(repairRate * dt, std::max(0.0f, unit->maxHealth - unit->health));
        // Without a profile there is nothing to charge and the repair is free. A unit that has
        // become whole since the last rebuild heals 0 and costs 0.
        const float cost = profile != nullptr ? repairCost(*unit, healed, *profile) : 0.0f;
        // Payment comes before healing, so a refused payment leaves the unit unhealed. Units
        // earlier in the list have already had their share for this step.
        if (profile != nullptr && !profile->spendResources(cost)) {
            if (BattleHud* hud = battleHud()) {
                hud->showBattleMessage("no resources for repair", 2.0f);
            }
            // The switch empties repairTargets, the very list this loop walks, so the return has
            // to follow directly; another turn of the loop would use an invalid iterator.
            switchRepairMode(false);
            return;
        }
        unit->repair(healed);
    }
}

void MotherShip::kill() {
    // While holdDeath returns true the kill is put off, and neither the log line nor the base
    // class's kill runs.
    if (isObjectGone(this) || holdDeath()) {
        return;
    }
    logMessage("MOTHERSHIP DESTROYED");
    PlayerShip::kill();
}

void MotherShip::onDeathDelayStart() {
    startDeathExplosion();
    logMessage("MOTHERSHIP DESTROYED DELAY STARTED");
}

void MotherShip::onKilled() {
    if (deathFlash_ != nullptr && deathFlashTime >= 0.0f) {
        // A dead ship no longer updates: the rest of the flash's fade (0.5 of
        // full opacity a second) runs as an action, from where it stands.
        const float fadeSeconds = 2.0f;
        // Time already spent fading, without the rise. A flash begun at 100 and a kill at 101.05
        // give 0.8 s, which leaves 1.2 s and an opacity of 60 %, the same value updateDeathFlash
        // would show.
        const float faded = std::clamp(battleClock - deathFlashTime - flashRise, 0.0f, fadeSeconds);
        auto* fade = engine::FadeOut::create(fadeSeconds);
        deathFlash_->startAction(fade);
        // The zero step starts the action's clock; the next one moves it on by the time already
        // faded. The action must have been started on the sprite before it is stepped.
        fade->step(0.0f);
        fade->step(faded);
    }
    if (currentGameLayer != nullptr) {
        currentGameLayer->triggerDefeat();
    }
}

void MotherShip::startDeathExplosion() {
    if (deathFlashTime >= 0.0f) {
        return;
    }
    // Set before the layer test: the stamp blocks a second start and lets updateDeathFlash park
    // the ship even when there is no layer to show a flash.
    deathFlashTime = battleClock;
    const Point at = getPosition();
    if (currentGameLayer == nullptr) {
        return;
    }
    if (engine::Sprite* flash = engine::Sprite::createFromFile("exp_queen_0.png")) {
        flash->setAnchorPoint(Point(0.5f, 0.5f));
        flash->setPosition(at);
        // Starts with no size and fully transparent; updateDeathFlash raises both from the next
        // pass on.
        flash->setScale(0.0f);
        flash->setOpacity(0);
        // One and one as factors add the flash's colour to what lies behind it, so it brightens
        // the scene instead of covering it.
        flash->setBlendFunc(engine::BlendFunc{engine::blendOne, engine::blendOne});
        currentGameLayer->addChildWithZ(flash, deathFlashZ);
        engine::replaceRetained(deathFlash_, flash);
    }
    if (currentGameLayer->effects != nullptr) {
        currentGameLayer->effects->spawnExplosion(at, deathExplosionKind);
    }
}

void MotherShip::updateDeathFlash() {
    if (deathFlashTime <= 0.0f) {
        return;
    }
    const float t = battleClock - deathFlashTime;
    // The ship is moved away once, when the flash is at its brightest. The flash has its own
    // position and stays at the place of death.
    if (t > flashRise && !deathFlashParked) {
        if (motionBody != nullptr) {
            motionBody->position = battleParkingPoint();
            motionBody->velocity = Point();
            // Old waypoints would give the parked body a path to follow again.
            waypoints.clear();
        } else if (sprite != nullptr) {
            sprite->setPosition(battleParkingPoint());
            sprite->setRotation(0.0f);
        }
        deathFlashParked = true;
    }
    if (deathFlash_ == nullptr) {
        return;
    }
    // Rises along a quarter sine, then falls by half of full opacity a second: about 0.71 at 0.125
    // s, 1 at 0.25 s, 0.5 at 1.25 s and 0 from 2.25 s on.
    const float opacity =
        t <= flashRise ? std::sin(t * 4.0f * pi / 2.0f) : 1.0f - std::min(t - flashRise, 2.0f) * 0.5f;
    // Clamped before the conversion, because a float outside the range of uint8_t has no defined
    // result.
    deathFlash_->setOpacity(static_cast<uint8_t>(std::clamp(opacity, 0.0f, 1.0f) * 255.0f));
    // Growth ends at 0.2 s, slightly before full brightness: scale is about 35 at 0.1 s and then
    // stays at 50.
    deathFlash_->setScale(flashScale * std::sin(std::min(t / 0.2f, 1.0f) * pi / 2.0f));
}

void MotherShip::lateUpdate(float value) {
    PlayerShip::lateUpdate(value);
    if (outlineRing_ != nullptr) {
        // Placed after the base class's late update, so the ring takes the position the ship has
        // at that point.
        outlineRing_->setPosition(getPosition());
    }
}

void MotherShip::firstTick() {
    PlayerShip::firstTick();
    logMessage("MOTHERHSIP FIRST TICK! %f", static_cast<double>(gameTime));
    if (BattleHud* hud = battleHud()) {
        hud->createShipStatePanel();
    }
}

void MotherShip::onMoveOrder() {
    resetFacing();
    BattleHud* hud = battleHud();
    // With Ctrl held the click extends the path instead of replacing it. Attack orders are cleared
    // before the new point is added, so the clearing cannot affect it.
    if (isCtrlHeld()) {
        if (!attackList.empty()) {
            clearOrders();
        }
        waypoints.push_back(freeMousePosition());
        orderTime = gameTime;
        orderState = 2;
        return;
    }
    // The HUD stored the new move target as the ship's one waypoint: the
    // queued ones are gone already.
    leaveGroup();
    // A plain move order takes the ship out of its group, has it choose a target at once and turns
    // the HUD's attack switch off.
    chooseAttackTargetNow();
    if (hud != nullptr) {
        hud->setAttackSwitch(false);
    }
}

void MotherShip::drawHudPass2(engine::DrawNode* first, engine::DrawNode* second) {
    SpaceShip::drawHudPass2(first, second);
    if (!repairMode || first == nullptr) {
        return;
    }
    // Line width grows after the switch: 0.25 s gives 0.25 * 2 * 1.5 = 0.75, and from 0.5 s on it
    // stays at 1.5.
    const float width = std::min(battleClock - repairModeChangeTime, repairRingGrowth) * 2.0f * repairRingWidth;
    first->appendArc(getScreenPosition(), repairRange * zoomLevel, 60, 0.0f, 1.0f, width,
                     engine::RgbaColorF{0.0f, 1.0f, 0.0f, 1.0f}, false);
}

// Damage beyond what the pool holds is dropped, and the caller is not told: 50 against a remaining
// 30 leaves 0, and the other 20 go nowhere from here. A hit on an empty pool renews
// shieldEmptyTime.
void MotherShip::damageShield(float amount) {
    shieldCurrent -= amount;
    if (shieldCurrent <= 0.0f) {
        shieldCurrent = 0.0f;
        shieldEmptyTime = battleClock;
    }
}

}  // namespace game
