/*
 * Builds a player ship from its design and runs what its kinds share: motion limits, obstacle
 * avoidance, facing orders, repairs, hover text and a delayed death. The constructor copies hull
 * health and speed out of the design, while armour health stays in the design's parts, where
 * repairs write it and from where updateHealthFromAbsorbers brings the ship's health up to date.
 * Death takes two steps: holdDeath stamps deathDelayStart on the first kill, and fadeWhileDying
 * fades the sprites from that stamp and kills again once the delay is over. HUD access goes
 * through battleHud, which may return null.
 */
#include "game/units/PlayerShip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/platform/KeyCodes.h"
#include "engine/render/Sprite.h"
#include "game/battle/AbsorberGroup.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleHud.h"
#include "game/battle/BattlePlanet.h"
#include "game/battle/GameLayer.h"
#include "game/battle/MotionBody.h"
#include "game/battle/ShieldEmitter.h"
#include "game/battle/ShipDesign.h"
#include "game/battle/ShipDesignPart.h"
#include "game/battle/ShipPart.h"
#include "game/battle/UnitSetup.h"
#include "game/catalogue/PartSpec.h"
#include "game/gui/ColorHelpers.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::Point;

namespace {

// Clearances of the obstacles every player ship steers around.
constexpr float planetClearance = 5000.0f;
constexpr float moonClearance = 4000.0f;
constexpr float queenClearance = 4500.0f;
constexpr float facingReach = 4.0f;

float speedRating(int32_t topSpeed) {
    return std::clamp(static_cast<float>(topSpeed) / 100.0f, 0.0f, 1.0f);
}

// "%d%%" of a ratio, coloured from red (0) to green (1).
HoverLine ratioLine(const char* format, float ratio) {
    HoverLine line;
    // The clamp keeps both the printed percentage and the hue in range when a ratio overshoots 1
    // or drops below 0.
    const float r = std::clamp(ratio, 0.0f, 1.0f);
    char text[48];
    std::snprintf(text, sizeof text, format, static_cast<int>(r * 100.0f));
    line.text = text;
    line.color = colorFromHsl(static_cast<int>(r * 120.0f), 100, 50);
    line.shown = true;
    return line;
}

}  // namespace

float PlayerShip::maxVelocityFor(int32_t topSpeed) {
    // A top speed of 50 rates 0.5 and gives 500 + 900 * 0.5 = 950.
    return slowestSpeed + (fastestSpeed - slowestSpeed) * speedRating(topSpeed);
}

float PlayerShip::thrustFor(int32_t topSpeed) {
    // The same rating drives the thrust, so a top speed of 50 gives 10 + 30 * 0.5 = 25.
    return weakestThrust + (strongestThrust - weakestThrust) * speedRating(topSpeed);
}

PlayerShip::PlayerShip(ShipDesign* shipDesign, int32_t type) {
    unitType = type;
    hoverInfoShown = true;
    aiMode = modePlayerShip;
    design = shipDesign;
    glowEnabled = true;
    color = ShipPart::schemeColor(13);
    // The fleet flies in formation through its own shields, and through its own shots.
    ignoreCollisionWith[UNIT_MOTHER_SHIP] = 1;
    ignoreCollisionWith[UNIT_FRIGATE_SHIP] = 1;
    ignoreCollisionWith[UNIT_FRIENDLY_BULLET] = 1;
    ignoreCollisionWith[UNIT_MISSILE_FRIENDLY] = 1;
    avoidTypes[UNIT_ASTEROID] = 1;
    avoidTypes[UNIT_PLANET] = 1;
    avoidTypes[UNIT_ENEMY_QUEEN] = 1;
    // A ship without a design keeps only the flags set above; the steps below all rest on the
    // design or on the parts built from it.
    if (design == nullptr) {
        return;
    }
    const UnitLook look = lookOfDesign(*design);
    setupUnitData(*this, false, &look, shipFrameName(design, type != UNIT_MOTHER_SHIP));
    if (sprite != nullptr) {
        sprite->setZOrder(1);
    }
    for (const std::unique_ptr<ShipDesignPart>& part : design->parts) {
        // The design outlives the ship, so pulses left in its parts by earlier use are emptied
        // before this ship takes them over.
        part->pulses.clear();
        designParts.push_back(part.get());
    }
    createPartObjects(designParts);
    health = maxHealth = static_cast<float>(design->shipHealth);
    computeMinWeaponRange();
    maxVelocity = maxVelocityFor(design->topSpeed);
    thrust = thrustFor(design->topSpeed);
    engine::logMessage("FRIGATE_MAX_VELOCITY: %f", static_cast<double>(maxVelocity));
    // The speed ramp starts at zero at the current battle clock and ends at maxVelocity, so
    // maxVelocity and thrust must be set before this block.
    if (motionBody != nullptr) {
        motionBody->movementMode = MotionBody::modePlayerShip;
        motionBody->rampFrom = 0.0f;
        motionBody->rampTo = maxVelocity;
        motionBody->rampStart = battleClock;
        motionBody->turnRate = thrust;
    }
    clearOrders();
    createShields();
    linkTurretsToArmour();
    linkAbsorberGroups();
}

void PlayerShip::update(float dt) {
    SpaceShip::update(dt);
    if (isObjectGone(this)) {
        return;
    }
    updateHealthFromAbsorbers();
    // Checked a second time because the health update can itself end the ship, and a dead ship
    // must not go on to pursue, escort or start its engine sound.
    if (isObjectGone(this)) {
        return;
    }
    pursueAttackTargets();
    followEscortTarget();
    startEngineSound();
}

void PlayerShip::firstTick() {
    SpaceShip::firstTick();
    GameLayer* layer = currentGameLayer;
    if (layer == nullptr) {
        return;
    }
    for (GameObject* object : layer->objects) {
        if (isObjectGone(object) || object == layer->sun) {
            continue;
        }
        if (object->unitType == UNIT_PLANET) {
            const BattlePlanet* planet = object->asBattlePlanet();
            // A planet object that yields no BattlePlanet counts as a full planet and gets the
            // wider clearance.
            const bool moon = planet != nullptr && planet->isMoon;
            pathObstacles.push_back({object, moon ? moonClearance : planetClearance});
        } else if (object->unitType == UNIT_ENEMY_QUEEN) {
            pathObstacles.push_back({object, queenClearance});
        }
    }
}

void PlayerShip::onFacingOrder() {
    const BattleHud* hud = battleHud();
    const Point d = hud != nullptr ? hud->facingDragDirection() : Point();
    facingArrowTime = 0.0f;
    if (d.x != 0.0f || d.y != 0.0f) {
        // The facing is measured from the last waypoint, so it applies to where the ship will end
        // up. With a radius of 100 and a drag direction of (1, 0), the point lies 400 units along
        // x from there.
        const Point from = waypoints.empty() ? getPosition() : waypoints.back();
        facingPoint = from + d * (radius * facingReach);
        facingArrowTime = gameTime;
        facingCleared = false;
    } else {
        facingCleared = true;
    }
}

void PlayerShip::repair(float amount) {
    // The negated comparison turns away NaN as well as negative amounts.
    if (!(amount >= 0.0f) || !repairing) {
        return;
    }
    if (design == nullptr || design->absorberGroups.empty()) {
        SpaceShip::repair(amount);
        return;
    }
    // The most damaged group first, each up to its maximum.
    std::vector<AbsorberGroup*> groups;
    for (const std::unique_ptr<AbsorberGroup>& group : design->absorberGroups) {
        if (!group->members.empty()) {
            groups.push_back(group.get());
        }
    }
    // Sorts by missing health, not by ratio. The first member can speak for its group because all
    // members carry the same group health, a rule the loop below relies on and keeps.
    std::sort(groups.begin(), groups.end(), [](const AbsorberGroup* a, const AbsorberGroup* b) {
        const ShipDesignPart& x = *a->members.front();
        const ShipDesignPart& y = *b->members.front();
        return x.groupHealthMax - x.groupHealthLive > y.groupHealthMax - y.groupHealthLive;
    });
    float left = amount;
    for (AbsorberGroup* group : groups) {
        const ShipDesignPart& first = *group->members.front();
        // With 100 to spend and groups missing 80 and 50, the first takes 80 and the second the
        // remaining 20.
        const float added = std::min(left, std::max(0.0f, first.groupHealthMax - first.groupHealthLive));
        if (added <= 0.0f) {
            continue;
        }
        // Each member holds its own copy of the group's health, so all get the same addition,
        // while the amount is charged only once below.
        for (ShipDesignPart* member : group->members) {
            member->groupHealthLive = std::min(member->groupHealthMax, member->groupHealthLive + added);
        }
        left -= added;
        if (left <= 0.0f) {
            break;
        }
    }
    hitFlashStart = battleClock;
    // Health must be refreshed from the groups before the test below, or a finished repair would
    // be judged by the old value.
    updateHealthFromAbsorbers();
    if (health >= maxHealth) {
        repairing = false;
        repairRequested = false;
    }
}

ShipHoverInfo PlayerShip::hoverInfo() const {
    ShipHoverInfo info;
    info.title = hoverTitle();
    info.hull = ratioLine("hull: %d%%", maxHealth > 0.0f ? health / maxHealth : 0.0f);
    if (!shieldEmitters.empty()) {
        float strength = 0.0f;
        float maximum = 0.0f;
        for (const ShieldEmitter* emitter : shieldEmitters) {
            strength += emitter->strength;
            maximum += emitter->maxStrength;
        }
        // Emitters are pooled before dividing: strengths of 50 of 100 and 100 of 100 read 75%.
        info.shield = ratioLine("shield: %d%%", maximum > 0.0f ? strength / maximum : 0.0f);
    }
    const BattleHud* hud = battleHud();
    float highlight = 0.0f;
    const GameObject* hovered = hud != nullptr ? hud->hoveredPart(highlight) : nullptr;
    const auto* part = dynamic_cast<const ShipPart*>(hovered);
    // The cast gives null when there is no HUD, nothing is hovered or the object is not a module,
    // so this one test covers those cases as well as modules of other ships.
    if (part == nullptr || part->ship != this || highlight < hoverHighlightShown) {
        return info;
    }
    if (part->spec != nullptr) {
        info.partName.text = part->spec->part_name;
    } else if (part->designPart != nullptr) {
        info.partName.text = part->designPart->title;
    }
    info.partName.shown = true;
    if (part->unitType == UNIT_SHIP_PART_DAMAGE_ABSORBER && part->designPart != nullptr) {
        const ShipDesignPart& record = *part->designPart;
        info.partState = ratioLine("%d%%", record.groupHealthMax > 0.0f
                                               ? record.groupHealthLive / record.groupHealthMax
                                               : 0.0f);
    } else {
        info.partState.text = part->disabled ? "DISABLED" : "ACTIVE";
        info.partState.color = part->disabled ? engine::RgbColor{255, 0, 0} : engine::RgbColor{0, 255, 0};
        info.partState.shown = true;
    }
    return info;
}

std::string PlayerShip::infoText() const {
    const ShipHoverInfo info = hoverInfo();
    std::string text = info.title;
    for (const HoverLine* line : {&info.hull, &info.shield, &info.partName, &info.partState}) {
        if (line->shown) {
            text += "\n" + line->text;
        }
    }
    return text;
}

bool PlayerShip::holdDeath() {
    if (deathDelayStart < 0.0f) {
        // Stamped before the hook runs, so a further kill raised from inside it counts as within
        // the delay instead of starting it again. With a start at 12.0, kills are held until the
        // clock reaches 13.0.
        deathDelayStart = battleClock;
        onDeathDelayStart();
        return true;
    }
    return battleClock - deathDelayStart < deathDelaySeconds;
}

bool PlayerShip::fadeWhileDying() {
    if (deathDelayStart < 0.0f) {
        return false;
    }
    // Elapsed seconds are used directly as the faded share, which matches holdDeath only while
    // deathDelaySeconds is 1. After 0.25 s the opacity is 0.75, or 191 as a byte.
    const float opacity = 1.0f - std::min(battleClock - deathDelayStart, deathDelaySeconds);
    if (opacity <= 0.0f) {
        // The full delay has passed by now, so holdDeath no longer holds this kill back.
        kill();
        return isObjectGone(this);
    }
    if (opacity < 1.0f) {
        const auto value = static_cast<uint8_t>(opacity * 255.0f);
        if (sprite != nullptr) {
            sprite->setOpacity(value);
        }
        for (ShipPart* part : parts) {
            for (engine::Sprite* partSprite : part->sprites) {
                partSprite->setOpacity(value);
            }
        }
    }
    return false;
}

BattleHud* PlayerShip::battleHud() {
    return currentGameLayer != nullptr ? currentGameLayer->hud : nullptr;
}

bool PlayerShip::isCtrlHeld() {
    const BattleHud* hud = battleHud();
    return hud != nullptr && hud->isKeyHeld(engine::KeyCtrl);
}

void PlayerShip::resetFacing() {
    facingPoint = Point();
    facePoint = Point();
}

void PlayerShip::leaveGroup() {
    // The list is cleared only after the loop, and unlinkGroupMember must not change this ship's
    // own groupMembers while it is being walked.
    for (GameObject* member : groupMembers) {
        member->unlinkGroupMember(this);
    }
    groupMembers.clear();
}

void PlayerShip::chooseAttackTargetNow() {
    // Backdating the last scan by a second makes the scan below see that much time as already
    // passed.
    lastThreatScanTime = battleClock - 1.0f;
    scanForTargetGroup();
}

Point PlayerShip::freeMousePosition() {
    if (currentGameLayer == nullptr) {
        return getPosition();
    }
    // The depth is a member that outlasts the call, so it is zeroed before each new search.
    freePositionDepth = 0;
    return currentGameLayer->findFreePosition(this, currentGameLayer->cursorWorldPosition());
}

}  // namespace game
