// AIObject: health, damage and repair, the hit flash and health bar, the
// requests of the physics pass and the hooks of the unit classes. Steering is
// in AIObjectSteering.cpp, target choice and scans in AIObjectThink.cpp.
#include "game/battle/AIObject.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Types.h"
#include "engine/scene/DrawNode.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/EnemyStrain.h"
#include "game/battle/MotionBody.h"
#include "game/battle/PathPlanner.h"
#include "game/battle/PhysicsMoment.h"
#include "game/battle/StateHasher.h"
#include "game/gui/ColorHelpers.h"
#include "game/gui/InterfaceColors.h"

namespace game {

using engine::Point;

namespace {

constexpr float hitFlashSeconds = 0.5f;
constexpr float travelSampleSeconds = 1.0f;
constexpr float healthBarHeight = 6.0f;

}  // namespace

AIObject::AIObject() {
    // The lists steering sums over, neighbours to the contacts' count.
    steeringLists = reinterpret_cast<const char*>(&neighbours);
    // One past contactCount, so the span takes in neighbours, neighbourCount, contacts and
    // contactCount. This relies on their declaration order in the class: a list moved outside that
    // stretch would no longer be covered.
    steeringListBytes = static_cast<uint32_t>(reinterpret_cast<const char*>(&contactCount + 1) - steeringLists);
}

AIObject::~AIObject() = default;

void AIObject::restoreHealth() {
    health = maxHealth;
}

void AIObject::onMoveOrder() {}

void AIObject::onOrderFinished() {}

void AIObject::onFacingOrder() {}

void AIObject::onLeftRelease() {}

void AIObject::explode() {}

void AIObject::updateMovement(float) {}

void AIObject::showHitFlash(bool) {}

void AIObject::refreshSwarmLinks() {}

void AIObject::collectReactors(std::vector<GameObject*>&) const {}

float AIObject::swarmAvoidanceDistance() const {
    return strain != nullptr ? strain->swarmGroupAvoidanceDistance : 0.0f;
}

float AIObject::strainAttackRange() const {
    return strain != nullptr ? strain->attackRange : 0.0f;
}

float AIObject::strainScore() const {
    return strain != nullptr ? strain->strainScore : 0.0f;
}

void AIObject::addStrainDistance(float distance) {
    if (strain != nullptr) {
        strain->travelledDistance += distance;
    }
}

void AIObject::takeDamage(float amount, GameObject* attacker) {
    // A NaN amount would make health NaN, and no later comparison with 0 would then be true, so
    // damage could never kill the unit again.
    if (isObjectGone(this) || battleDecided || std::isnan(amount)) {
        return;
    }
    // Recorded before the health test, so the attacker and the time are already set when kill()
    // runs.
    lastAttacker = attacker;
    lastDamageTime = battleClock;
    health -= amount;
    if (health <= 0.0f) {
        // The clamp follows the kill: a unit with health 10 hit for 25 stands at -15 as kill()
        // starts and at 0 when this returns.
        kill();
        health = 0.0f;
    }
}

void AIObject::repair(float amount) {
    // The negated comparison turns away NaN together with negative amounts; a plain amount < 0
    // would let NaN through.
    if (!(amount >= 0.0f) || !repairing) {
        return;
    }
    health += amount;
    hitFlashStart = battleClock;
    // Overshoot is cut off: 95 plus 10 with a maximum of 100 gives 100, and both repair flags
    // drop.
    if (health >= maxHealth) {
        health = maxHealth;
        repairing = false;
        repairRequested = false;
    }
}

void AIObject::update(float dt) {
    GameObject::update(dt);
    sampleTravel();
    updateHitFlash();
}

// Adds up straight lines between samples a little over a second apart, so a curved flight counts
// as shorter than it was.
void AIObject::sampleTravel() {
    if (battleClock - lastSampleTime <= travelSampleSeconds) {
        return;
    }
    const Point here = getPosition();
    // Travel in the first second of life is not counted, but the position and time below are still
    // taken, so the next sample measures from here.
    if (strainIdentity() != nullptr && aliveTime > 1.0f) {
        addStrainDistance(lastSamplePosition.distanceTo(here));
    }
    lastSamplePosition = here;
    lastSampleTime = battleClock;
}

void AIObject::updateHitFlash() {
    if (hitFlashStart <= 0.0f) {
        return;
    }
    if (!hitFlashActive) {
        hitFlashActive = true;
        showHitFlash(true);
    }
    if (battleClock - hitFlashStart > hitFlashSeconds) {
        hitFlashStart = -1.0f;
        hitFlashActive = false;
        showHitFlash(false);
    }
}

void AIObject::drawHudPass1(engine::DrawNode* first, engine::DrawNode* second) {
    if (unitType == UNIT_FRIGATE_SHIP || unitType == UNIT_ALLIED_SHIP || hitFlashActive) {
        drawHealthBar(first, second);
    }
}

void AIObject::drawHealthBar(engine::DrawNode* bar, engine::DrawNode* frame) {
    // The last test also refuses a NaN maximum and keeps the division below away from 0.
    if (!(showHealthBar || hitFlashActive) || bar == nullptr || frame == nullptr || !(maxHealth > 0.0f)) {
        return;
    }
    const float zoom = zoomLevel;
    // The width follows the zoom down to a floor: zoom 1 gives 50, while zoom 0.5 would give 25
    // and is held at 35. The height does not scale.
    const float width = std::max(zoom * 50.0f, 35.0f);
    const float fraction = std::clamp(health / maxHealth, 0.0f, 1.0f);
    const Point screen = getScreenPosition();
    const float left = screen.x - width / 2.0f;
    const float bottom = screen.y + radius * 1.6f * zoom;
    const float top = bottom + healthBarHeight;
    const Point filled[4] = {{left, bottom}, {left, top}, {left + fraction * width, top}, {left + fraction * width, bottom}};
    // The hue falls with health from green at 120 to red at 0; half health gives 60, yellow.
    const engine::RgbaColorF fill = floatColor(colorFromHsl(static_cast<int>(fraction * 120.0f), 100, 50));
    if (fraction > 0.0f) {
        bar->appendPolygon(filled, 4, fill, 0.0f, fill);
    }
    const Point outline[4] = {{left, bottom}, {left, top}, {left + width, top}, {left + width, bottom}};
    frame->appendPolyline(outline, 4, 0.5f, floatColor(InterfaceColors::cyan), true);
}

void AIObject::physicsStep(float dt) {
    if (motionBody == nullptr) {
        return;
    }
    const PhysicsMoment& moment = physicsMoment();
    // Other modes, among them the initial -1, get no steering. Only the queen is given dt; the
    // other three work from the physics moment.
    switch (aiMode) {
        case modePlayerShip: steerPlayerShip(moment); break;
        case modeSwarmShip: steerEnemyShip(moment); break;
        case modeMissile: steerMissile(moment); break;
        case modeQueen: updateMovement(dt); break;
        default: break;
    }
}

void AIObject::queueOnce(const ObjectRequest& request) {
    // The match is on the kind alone, so the code of the waiting request stands: a queued Think
    // with thinkOnly is not changed by a later thinkOrDie.
    const bool waiting = std::any_of(requests.begin(), requests.end(), [&request](const ObjectRequest& queued) {
        return queued.kind == request.kind;
    });
    if (!waiting) {
        queueRequest(request);
    }
}

void AIObject::serveRequest(const ObjectRequest& request) {
    switch (request.kind) {
        case ObjectRequestKind::Think:
            think();
            // With thinkOrDie, a unit that still has no target after thinking is killed; with
            // thinkOnly it lives on.
            if (request.code == thinkOrDie && target == nullptr) {
                kill();
            }
            break;
        case ObjectRequestKind::Explode: explode(); break;
        default: GameObject::serveRequest(request); break;
    }
}

void AIObject::hashState(StateHasher& hasher) const {
    GameObject::hashState(hasher);
    hasher.addRounded(health, 1e-3f);
}

bool AIObject::isContact(int32_t id) const {
    // Only the first contactCount entries are in use. Blank ones carry the id -1, so searching the
    // whole array could wrongly report -1 as a contact.
    for (int32_t i = 0; i < contactCount; ++i) {
        if (contacts[static_cast<std::size_t>(i)].objectId == id) {
            return true;
        }
    }
    return false;
}

// The copies spare the path thread from reading live objects. Objects that are gone are left out,
// so the result can be shorter than pathObstacles.
std::vector<PathObstacle> AIObject::pathObstacleSnapshot() const {
    std::vector<PathObstacle> snapshot;
    snapshot.reserve(pathObstacles.size());
    for (const Obstacle& obstacle : pathObstacles) {
        if (!isObjectGone(obstacle.object)) {
            snapshot.push_back(PathPlanner::snapshotObstacle(*obstacle.object, obstacle.margin));
        }
    }
    return snapshot;
}

}  // namespace game
