/*
 * Gives battle objects their shared behaviour: leaving the battle, answering where they are and
 * keeping routes and groups in order. Hits and requests collect in two lists through queueHit and
 * queueRequest, and drainHitQueue and serveRequests later work through them on the main thread.
 * Until then routeView shows the route as it will look once the waiting requests are applied. Both
 * kill and deactivate end in leaveBattle, which parks, hides and flags the object without freeing
 * it. Position and velocity come from the motion body when there is one, with fallbacks for
 * objects without.
 */
#include "game/battle/GameObject.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattlePlanet.h"
#include "game/battle/BattleWorkers.h"
#include "game/battle/CollisionWorld.h"
#include "game/battle/GameLayer.h"
#include "game/battle/MotionBody.h"
#include "game/battle/PhysicsMoment.h"
#include "game/battle/StateHasher.h"
#include "game/battle/UnitTypePredicates.h"

namespace game {

using engine::logMessage;
using engine::Point;
using engine::replaceRetained;

int32_t GameObject::nextObjectId = 0;

namespace {

int64_t liveObjects = 0;

// Types of the parts mounted on a ship; they have no body of their own.
bool isMountedPartType(int32_t unitType) {
    return unitType == UNIT_SHIP_PART_TURRET_BASIC || unitType == UNIT_SHIP_PART_TURRET_MISSILE ||
           unitType == UNIT_SHIP_PART_ENGINE || unitType == UNIT_SHIP_PART_REACTOR ||
           unitType == UNIT_SHIP_PART_TURRET_LASER || unitType == UNIT_QUEEN_REACTOR;
}

}  // namespace

int64_t GameObject::liveCount() {
    return liveObjects;
}

GameObject::GameObject() : objectId(nextObjectId++) {
    // The array starts zeroed, so planets are the one type every object avoids from the start;
    // other types have to be switched on elsewhere.
    avoidTypes[UNIT_PLANET] = 1;
    ++liveObjects;
}

GameObject::~GameObject() {
    logMessage("GAME OBJECT DESTRUCTOR FOR OBJECT_ID: %d", objectId);
    // Setting null releases the reference held on each of these three nodes. The main sprite and
    // the motion body are not released here, because this object does not own them.
    replaceRetained(secondarySprite_, static_cast<engine::Sprite*>(nullptr));
    replaceRetained(extraNodeA_, static_cast<engine::Node*>(nullptr));
    replaceRetained(extraNodeB_, static_cast<engine::Node*>(nullptr));
    --liveObjects;
}

std::string GameObject::infoText() const {
    // Large enough for any finite float: the largest has 39 digits before the point, so label,
    // sign, digits, point, six decimals and terminator take 54 bytes.
    char line[64];
    std::snprintf(line, sizeof line, "TIME: %f", static_cast<double>(aliveTime));
    return line;
}

void GameObject::drawHudPass1(engine::DrawNode*, engine::DrawNode*) {}

void GameObject::drawHudPass2(engine::DrawNode*, engine::DrawNode*) {}

void GameObject::update(float) {
    if (firstTickPending) {
        firstTick();
    }
    if (sprite == nullptr) {
        return;
    }
    if (outlinePoints.empty()) {
        // Without an outline the radius is half the longer side of the unscaled sprite: 80 by 50
        // gives 40.
        const engine::Size size = sprite->getContentSize();
        radius = std::max(size.width, size.height) / 2.0f;
        return;
    }
    // The distance to the farthest outline point, so a circle of this radius around outlineCentre
    // holds the whole outline. With the centre at (0, 0) and points (3, 4) and (1, 0) it is 5.
    float largest = 0.0f;
    for (const Point& p : outlinePoints) {
        largest = std::max(largest, outlineCentre.distanceTo(p));
    }
    radius = largest;
}

void GameObject::updateFrozen(float) {}

void GameObject::lateUpdate(float) {}

void GameObject::physicsStep(float) {}

void GameObject::handleInput(int) {}

void GameObject::firstTick() {
    // An override has to call this method or clear the flag itself; otherwise update runs
    // firstTick again on every call.
    firstTickPending = false;
    if (!isBulletType(unitType)) {
        computeBoundingSize();
    }
}

void GameObject::onBulletCollision(GameObject*) {}

void GameObject::park() {
    // An object without a body stays where it is, sprite included; leaveBattle still hides it.
    if (motionBody == nullptr) {
        return;
    }
    const Point parking = battleParkingPoint();
    motionBody->position = parking;
    if (sprite != nullptr) {
        sprite->setPosition(parking);
    }
    if (secondarySprite_ != nullptr) {
        secondarySprite_->setPosition(parking);
    }
}

void GameObject::kill() {
    if (isObjectGone(this)) {
        return;
    }
    // The hook runs before parking and while isDead is still false, so it can read the place where
    // the object died.
    onKilled();
    leaveBattle();
}

void GameObject::deactivate() {
    if (isObjectGone(this)) {
        return;
    }
    leaveBattle();
}

void GameObject::leaveBattle() {
    park();
    // At this point the object already stands at the parking point but isDead is not set yet, so a
    // hook that needs the old position has to use onKilled.
    onLeaveBattle();
    isDead = true;
    if (sprite != nullptr) {
        sprite->setVisible(false);
    }
    if (motionBody != nullptr) {
        motionBody->isSkipped = true;
    }
}

void GameObject::unregister() {
    if (isRemoved) {
        return;
    }
    // Without a current layer there is no list to leave, and only the flag is set.
    if (GameLayer* layer = currentGameLayer) {
        layer->unlistObject(this);
    }
    isRemoved = true;
}

void GameObject::serveRequest(const ObjectRequest& request) {
    switch (request.kind) {
        case ObjectRequestKind::Kill: kill(); break;
        case ObjectRequestKind::Deactivate: deactivate(); break;
        case ObjectRequestKind::DropWaypoint:
            // The point must still match the front waypoint, so a request made for a route that
            // has since been replaced does nothing. With waypoints A, B a request for A leaves B.
            // The last waypoint is never dropped here; that takes EndRoute, which also clears the
            // path.
            if (waypoints.size() >= 2 && waypoints.front() == request.point) {
                waypoints.erase(waypoints.begin());
            }
            break;
        case ObjectRequestKind::EndRoute:
            if (waypoints.size() == 1 && waypoints.front() == request.point) {
                waypoints.clear();
                pathPoints.clear();
            }
            break;
        case ObjectRequestKind::ClearWaypoints: waypoints.clear(); break;
        case ObjectRequestKind::SetFacePoint:
            facePoint = request.point;
            if (motionBody != nullptr) {
                // The turn direction belonged to the previous face point, so it is reset together
                // with it.
                motionBody->faceTurnDirection = 0;
            }
            break;
        case ObjectRequestKind::FaceReached:
            // If a new face point was set after the physics pass reported the old one as reached,
            // the new one is kept.
            if (facePoint == request.point) {
                facePoint = Point();
                if (motionBody != nullptr) {
                    motionBody->faceTurnDirection = 0;
                }
            }
            break;
        // These kinds have no effect at this level; a unit class that needs them handles them
        // before passing the rest on.
        case ObjectRequestKind::Explode:
        case ObjectRequestKind::Think:
        case ObjectRequestKind::MoveTrails:
        case ObjectRequestKind::UnitSpecific: break;
    }
}

GameObject::RouteView GameObject::routeView() const {
    RouteView view;
    view.facePoint = facePoint;
    // Replays the requests in arrival order on a copy, so a later SetFacePoint wins over an
    // earlier one. With three waypoints and two waiting DropWaypoint requests, firstWaypoint is 2
    // and waypointsLeft gives 1.
    for (const ObjectRequest& request : requests) {
        switch (request.kind) {
            case ObjectRequestKind::DropWaypoint: ++view.firstWaypoint; break;
            case ObjectRequestKind::EndRoute:
                view.waypointsCleared = true;
                view.pathCleared = true;
                break;
            case ObjectRequestKind::ClearWaypoints: view.waypointsCleared = true; break;
            case ObjectRequestKind::SetFacePoint: view.facePoint = request.point; break;
            case ObjectRequestKind::FaceReached:
                if (view.facePoint == request.point) {
                    view.facePoint = Point();
                }
                break;
            default: break;
        }
    }
    return view;
}

void GameObject::hashState(StateHasher& hasher) const {
    hasher.addInt(unitType);
    hasher.addBool(isDead);
    hasher.addBool(isRemoved);
    const Point position = getPosition();
    hasher.addRounded(position.x, 1e-3f);
    hasher.addRounded(position.y, 1e-3f);
    hasher.addRounded(getAngle(), 1e-3f);
}

void GameObject::receivePath(std::vector<Point> points) {
    // Replaces the old path as a whole; an empty result is also stored and marked ready.
    pathPoints = std::move(points);
    pathTime = gameTime;
    pathStartVelocity = getVelocity();
    pathReady = true;
}

const PhysicsMoment& GameObject::physicsMoment() const {
    // Static, so the returned reference stays valid after the call.
    static const PhysicsMoment none;
    if (motionBody == nullptr || motionBody->world == nullptr) {
        return none;
    }
    return motionBody->world->moment();
}

int32_t GameObject::enemyThinkIndex() const {
    return -1;
}

void GameObject::runBatchThink() {}

Point GameObject::soundPosition() const {
    return viewPosition;
}

Point GameObject::getPosition() const {
    if (motionBody != nullptr) {
        return motionBody->position;
    }
    if (isMountedPartType(unitType)) {
        return mountedPosition();
    }
    return sprite != nullptr ? sprite->getPosition() : Point();
}

Point GameObject::getVelocity() const {
    return motionBody != nullptr ? motionBody->getVelocity() : Point();
}

float GameObject::getAngle() const {
    return motionBody != nullptr ? motionBody->heading : 0.0f;
}

void GameObject::setPositionAndAngle(const Point& position, float angle) {
    // With a body the sprite is left alone here, since the tick copies the body's position and
    // heading to it afterwards.
    if (motionBody != nullptr) {
        motionBody->position = position;
        motionBody->heading = angle;
    } else if (sprite != nullptr) {
        sprite->setPosition(position);
        sprite->setRotation(angle);
    }
}

void GameObject::addForce(float fx, float fy) {
    if (motionBody == nullptr) {
        return;
    }
    motionBody->force = motionBody->force + Point(fx, fy);
    // The physics pass reads no battle global: its clock comes with the pass.
    motionBody->forceTime = onPhysicsPass() ? physicsMoment().battleClock : battleClock;
}

Point GameObject::getScreenPosition() const {
    const Point p = getPosition();
    if (currentGameLayer == nullptr) {
        return p;
    }
    return engine::pointApplyAffineTransform(p, currentGameLayer->localToWorldTransform());
}

void GameObject::computeBoundingSize() {
    // A positive width marks the size as measured, so later changes of scale or sprite do not
    // alter it. Without a sprite nothing is stored and a later call can still measure.
    if (boundingWidth > 0.0f || sprite == nullptr) {
        return;
    }
    const engine::Size size = sprite->getContentSize();
    // Truncation comes before doubling, so the result is an even whole number: scale 0.5 and width
    // 45 give 22.5, then 22, then 44.
    boundingWidth = 2.0f * std::trunc(scale * size.width);
    boundingHeight = 2.0f * std::trunc(scale * size.height);
}

void GameObject::setMoveTarget(const Point& target, bool forced) {
    if (forcedOrder && !forced && !waypoints.empty()) {
        return;
    }
    // The whole route is replaced by this single point, not extended. An unforced order that gets
    // this far also ends the forced state below, while the time and target of the last forced
    // order stay stored.
    waypoints.assign(1, target);
    if (forced) {
        forcedOrderTime = gameTime;
        forcedOrderTarget = target;
    }
    forcedOrder = forced;
}

void GameObject::removeGroupMember(GameObject* ship) {
    // Members are matched by objectId, and a null ship matches none. Only this leader's list
    // changes for the ship taken out; its own groupLeaders entry is left to unlinkGroupMember.
    auto found = std::find_if(groupMembers.begin(), groupMembers.end(),
                              [ship](const GameObject* m) { return ship != nullptr && m->objectId == ship->objectId; });
    if (found == groupMembers.end()) {
        logMessage("JOKU PIELESSÄ!");
        return;
    }
    groupMembers.erase(found);
    if (groupMembers.size() >= 2) {
        return;
    }
    // The remaining member must forget this leader before the list is cleared, because afterwards
    // there is no way to reach it from here.
    for (GameObject* remaining : groupMembers) {
        remaining->unlinkGroupMember(this);
    }
    groupMembers.clear();
    orderState = 5;

    Point freePoint = getPosition();
    if (GameLayer* layer = currentGameLayer) {
        freePositionDepth = 0;
        freePoint = layer->findFreePosition(this, freePoint);
    }
    // A forced order that still has waypoints survives the end of the group. Otherwise the leader
    // gets an unforced move to the free point, or to its own position when there is no layer.
    if (!(forcedOrder && !waypoints.empty())) {
        waypoints.assign(1, freePoint);
        forcedOrder = false;
    }
    if (isPlayerShipType(unitType)) {
        clearOrders();
    }
}

void GameObject::unlinkGroupMember(GameObject* leader) {
    auto found = std::find_if(groupLeaders.begin(), groupLeaders.end(), [leader](const GameObject* l) {
        return leader != nullptr && l->objectId == leader->objectId;
    });
    if (found == groupLeaders.end()) {
        logMessage("JOKU PIELESSÄ!");
        return;
    }
    groupLeaders.erase(found);
}

void GameObject::resetTargetPoints() {
    facePoint = Point();
    if (motionBody != nullptr) {
        motionBody->faceTurnDirection = 0;
    }
    if (isShipType(unitType)) {
        clearGuardPoint();
    }
}

void GameObject::spawnOutlineCrawlers() {
    constexpr int crawlerCount = 10;
    constexpr int32_t crawlerPoints = 25;
    constexpr float crawlerSeconds = 0.25f;
    if (!outlineCrawlers.empty() || unitType != UNIT_PLANET || motionBody == nullptr) {
        return;
    }
    const BattlePlanet* planet = asBattlePlanet();
    if (planet == nullptr || planet->isMoon || (currentGameLayer != nullptr && currentGameLayer->sun == this)) {
        return;
    }
    const std::size_t outline = motionBody->localOutline.size();
    for (int i = 0; i < crawlerCount; ++i) {
        OutlineCrawler crawler;
        crawler.owner = this;
        crawler.pointCount = crawlerPoints;
        crawler.duration = crawlerSeconds;
        // Multiplying before dividing spreads the start points over the full outline: with 95
        // points, crawler 3 starts at 285 / 10 = 28 and crawler 9 at 85. With fewer than ten
        // points some crawlers share a start.
        crawler.nextIndex = outline * static_cast<std::size_t>(i) / crawlerCount;
        outlineCrawlers.push_back(std::move(crawler));
    }
}

void GameObject::queueHit(GameObject* partner, const Point& at) {
    // Partners are kept as plain pointers and may repeat, so each must stay alive until
    // drainHitQueue has run. The hit point is a single field: only the latest one survives.
    hitQueue.push_back(partner);
    lastHitPoint = at;
}

void GameObject::serveRequests() {
    // A request may queue another (a kill that explodes): serve by index.
    for (std::size_t i = 0; i < requests.size(); ++i) {
        // A copy, not a reference: serving may append to the list, and growing it can move its
        // elements in memory.
        const ObjectRequest request = requests[i];
        serveRequest(request);
    }
    requests.clear();
}

void GameObject::drainHitQueue() {
    // A handler may queue further partners; they are served in this pass too.
    for (std::size_t i = 0; i < hitQueue.size(); ++i) {
        onBulletCollision(hitQueue[i]);
    }
    hitQueue.clear();
}

void GameObject::setSecondarySprite(engine::Sprite* node) {
    replaceRetained(secondarySprite_, node);
}

void GameObject::setExtraNodeA(engine::Node* node) {
    replaceRetained(extraNodeA_, node);
}

void GameObject::setExtraNodeB(engine::Node* node) {
    replaceRetained(extraNodeB_, node);
}

// The hooks below do nothing by default, so a unit class overrides only those it needs.
void GameObject::onKilled() {}

void GameObject::onLeaveBattle() {}

void GameObject::clearGuardPoint() {}

void GameObject::clearOrders() {}

Point GameObject::mountedPosition() const {
    // The same fallback getPosition uses for other objects without a body, so a part type without
    // its own mount point still answers with its sprite's position.
    return sprite != nullptr ? sprite->getPosition() : Point();
}

}  // namespace game
