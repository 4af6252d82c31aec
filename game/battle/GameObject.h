#pragma once
// GameObject is the base of every battle object: ships, ship parts, bullets,
// missiles, planets, queens, gates. It is a plain game object, not a node: it
// points to its sprite in the battle layer's scene graph and to its physics
// body in the collision world. The battle layer owns every object it lists
// and deletes them all at the battle's end; an object that dies is parked off
// the map, hidden and skipped (kill, deactivate), never deleted where it dies.
//
// The tick drives each live object in this order (GameLayer::updateObjects):
// the requests the physics pass left (serveRequest), the collision partners
// queued since the last tick (onBulletCollision), then update (updateFrozen
// while the battle is frozen) and lateUpdate; afterwards it copies the body's
// position and heading to the sprites. Dead and removed objects are skipped.
//
// Threads: all game-state changes happen on the main thread. The physics pass
// calls physicsStep, addForce, queueRequest and queueHit, and reads what the
// main thread wrote before the hand-off; it must never kill, explode, choose
// targets, touch sprites, trails or sounds, or draw from the game generator:
// it queues a request instead. The main thread reads hit queues and requests
// only after waiting for the physics pass, so neither needs a lock.
//
// Slots for unit classes: the virtual operations below, in the order the tick
// and the physics pass call them, plus the protected hooks that kill,
// deactivate and the group operations run (onKilled, onLeaveBattle,
// clearGuardPoint, clearOrders, mountedPosition). A mounted part answers
// getPosition through mountedPosition; a planet sets its own radius after
// GameObject::update.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Types.h"
#include "game/battle/ObjectRequest.h"
#include "game/battle/OutlineCrawler.h"
#include "game/shell/SoundUnit.h"
#include "game/shell/UnitType.h"

namespace engine {
class DrawNode;
class Node;
class Sprite;
}  // namespace engine

namespace game {

class AIObject;
class BattlePlanet;
struct BulletOrder;
class EnemyStrain;
class StateHasher;
struct MotionBody;
struct PhysicsMoment;

class GameObject : public SoundUnit {
public:
    // The next object id: starts at 0, one per constructed object, never reset,
    // so ids keep growing across battles.
    static int32_t nextObjectId;
    // Objects constructed and not yet destroyed (the release tests use it).
    static int64_t liveCount();

    GameObject();
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // The line of the debug info label: "TIME: %f" with aliveTime.
    virtual std::string infoText() const;
    // The HUD's tactical overlay draws through these two passes.
    virtual void drawHudPass1(engine::DrawNode* first, engine::DrawNode* second);
    virtual void drawHudPass2(engine::DrawNode* first, engine::DrawNode* second);
    // Runs firstTick once, then measures the radius (objects with a sprite).
    virtual void update(float dt);
    // Instead of update while the battle is frozen.
    virtual void updateFrozen(float dt);
    virtual void lateUpdate(float value);
    // Physics thread, once per sub-step before the body is integrated: the
    // steering of the object adds its forces here.
    virtual void physicsStep(float dt);
    virtual void handleInput(int value);
    // Clears firstTickPending; measures the bounding size unless a bullet.
    virtual void firstTick();
    // Once per queued collision partner (ships, planets, shields, bullets).
    virtual void onBulletCollision(GameObject* partner);
    // Parks, hides and skips the object; see the file comment. Twice is once.
    virtual void kill();
    // As kill, without onKilled (no defeat for the mothership).
    virtual void deactivate();
    // Takes the object out of the battle's list; it is deleted one tick later.
    virtual void unregister();
    // Main thread: serves one request of the physics pass. Kill and
    // Deactivate are handled here; units handle the other kinds and call
    // this for the rest.
    virtual void serveRequest(const ObjectRequest& request);
    // What the determinism checks compare after every tick: type, flags,
    // position and heading to 1e-3 (the layer adds the id, counted from the
    // battle's first). Units add their own state.
    virtual void hashState(StateHasher& hasher) const;
    // Main thread: a finished path for the last requested route; stamps the
    // path time (gameTime) and the velocity it starts from.
    virtual void receivePath(std::vector<engine::Point> points);
    // Enemy ships think in batches of ten by this index; -1 never thinks.
    virtual int32_t enemyThinkIndex() const;
    // One think of the batch (swarm links, think, neighbours, target checks).
    virtual void runBatchThink();

    // The position as of the last object pass, for sounds that follow the
    // object between ticks (the body may be moving on the physics thread).
    engine::Point soundPosition() const override;

    // A bullet's hit time: battleClock when it struck, -1 before (and for
    // every other object). Ships ignore direct damage from a bullet that
    // has already struck.
    virtual float bulletHitTime() const { return -1.0f; }
    // Who fired this bullet or launched this missile; null for other objects.
    virtual GameObject* shooterOf() const { return nullptr; }
    // A bullet's kind (2 the largest); -1 for every other object.
    virtual int32_t bulletKind() const { return -1; }
    // The damage a bullet (or a missile) deals; 0 for every other object.
    virtual int32_t bulletDamage() const { return 0; }
    // A pooled bullet fired again: damage (truncated), shooter, trail, kill
    // radius and the per-flight values from the order; the pool has placed
    // it and set its velocity.
    virtual void rearmBullet(const BulletOrder&) {}
    // The orbit size of a guard point: a capture point's capture radius, an
    // escape gate's radius value; the radius for the others.
    virtual float captureRadius() const { return radius; }

    // This object as a planet, moon or sun; null for the others.
    virtual BattlePlanet* asBattlePlanet() { return nullptr; }

    // This object as a steered unit; null for plain objects. A virtual call,
    // so the per-tick scans need no dynamic_cast.
    virtual AIObject* asAIObject() { return nullptr; }
    virtual const AIObject* asAIObject() const { return nullptr; }

    // The clocks and rosters of the physics pass the body last ran in (the
    // collision world keeps them); a default moment without body or world.
    const PhysicsMoment& physicsMoment() const;

    // The body's position; without a body a mounted part's mount point, else
    // the sprite's position, else (0, 0).
    engine::Point getPosition() const;
    // The body's velocity ((0, 0) without body or when not a number).
    engine::Point getVelocity() const;
    // The body's heading in degrees; 0 without body.
    float getAngle() const;
    // Into the body, or onto the sprite without body.
    void setPositionAndAngle(const engine::Point& position, float angle);
    // Adds to the body's force and stamps the force time; nothing without body.
    void addForce(float fx, float fy);
    // getPosition through the battle layer's node-to-world transform.
    engine::Point getScreenPosition() const;
    // Once, while boundingWidth is not above 0: twice the scaled sprite size.
    void computeBoundingSize();
    // A move order; an unforced one never replaces a forced order that still
    // has waypoints.
    void setMoveTarget(const engine::Point& target, bool forced);
    // On a leader: drops the ship; a group left with one member dissolves.
    void removeGroupMember(GameObject* ship);
    // On a member: forgets the leader.
    void unlinkGroupMember(GameObject* leader);
    void resetTargetPoints();
    // A planet that orbits the star and has no crawlers yet gets ten, of 25
    // points and 0.25 s each, spread along its outline; nothing otherwise.
    void spawnOutlineCrawlers();

    // The route and facing as the physics pass must see them: the fields
    // with the route and facing requests still waiting applied (the pass
    // never writes the fields themselves; see ObjectRequest.h).
    struct RouteView {
        // Waypoints from this index on are left; none when cleared.
        std::size_t firstWaypoint = 0;
        bool waypointsCleared = false;
        bool pathCleared = false;
        engine::Point facePoint;
        std::size_t waypointsLeft(const std::vector<engine::Point>& all) const {
            return waypointsCleared || firstWaypoint >= all.size() ? 0 : all.size() - firstWaypoint;
        }
    };
    RouteView routeView() const;

    // Physics thread (while the main thread waits) or main thread.
    void queueRequest(const ObjectRequest& request) { requests.push_back(request); }
    // The collision pass: the partner joins the hit queue, the point is kept.
    void queueHit(GameObject* partner, const engine::Point& at);
    // Main thread: serves and empties the request list.
    void serveRequests();
    // Main thread: onBulletCollision for each queued partner, then empties.
    void drainHitQueue();

    // Retains the new node and releases the old one.
    void setSecondarySprite(engine::Sprite* sprite);
    void setExtraNodeA(engine::Node* node);
    void setExtraNodeB(engine::Node* node);
    engine::Sprite* getSecondarySprite() const { return secondarySprite_; }
    engine::Node* getExtraNodeA() const { return extraNodeA_; }
    engine::Node* getExtraNodeB() const { return extraNodeB_; }

    const int32_t objectId;
    int32_t unitType = UNIT_MOTHER_SHIP;
    // Near the top, with the type, the radius and the body: what the scans of
    // many units read of every other object sits in its first cache line.
    bool isDead = false;
    bool isRemoved = false;
    float aliveTime = 0.0f;
    // Owned by the collision world; null for mounted parts.
    MotionBody* motionBody = nullptr;
    float frozenTime = 0.0f;
    // The strain an enemy unit was built from; null for the others.
    EnemyStrain* strain = nullptr;
    // Size factor of the sprite for the bounding size.
    float scale = 1.0f;
    // In the battle layer's scene graph; not retained.
    engine::Sprite* sprite = nullptr;
    engine::Point outlineCentre;
    std::vector<engine::Point> outlinePoints;
    // Collision partners since the last tick, in arrival order.
    std::vector<GameObject*> hitQueue;
    engine::Point lastHitPoint;
    // Requests of the physics pass since the last tick, in order.
    std::vector<ObjectRequest> requests;
    bool firstTickPending = true;
    float awarenessRange = 2000.0f;
    float boundingWidth = 0.0f;
    float boundingHeight = 0.0f;
    // Indexed by UNIT_TYPE: never test collisions against that type.
    std::array<int32_t, UNITS_SIZE> ignoreCollisionWith{};
    // Indexed by UNIT_TYPE: the neighbour scan considers that type.
    std::array<int32_t, UNITS_SIZE> avoidTypes{};
    // The point the body turns to while it stands still; (0, 0) = none. The
    // way it is turning is the body's (MotionBody::faceTurnDirection).
    engine::Point facePoint;
    // 5: no order.
    int32_t orderState = 5;
    bool forcedOrder = false;
    engine::Point forcedOrderTarget;
    float forcedOrderTime = 0.0f;
    // On a leader: its followers. On a member: its leaders.
    std::vector<GameObject*> groupMembers;
    std::vector<GameObject*> groupLeaders;
    std::vector<engine::Point> waypoints;
    std::vector<engine::Point> pathPoints;
    // What the owner's steering reads of its own beyond the route (a unit's
    // neighbour and contact lists): the physics pass asks for those bytes a
    // few bodies ahead of the step. Empty for objects without such lists.
    const char* steeringLists = nullptr;
    uint32_t steeringListBytes = 0;
    bool pathReady = false;
    // gameTime when the path arrived and the velocity the ship then had.
    float pathTime = 0.0f;
    engine::Point pathStartVelocity;
    // The ticket of the last path request; older results are dropped.
    uint64_t pathTicket = 0;
    // Set by the cull: the body lies within the visible rectangle.
    bool onScreen = false;
    // How much of the object shows, 0..1; the effects scale its glow and
    // trails by it (held at 1 until the battle has started).
    float presence = 1.0f;
    // What the battle's glow layer draws of the object: whether it glows at
    // all, in which colour (swarm ships glow in their second colour) and, for
    // bullets, the radius of their dot at zoom 1.
    bool glowEnabled = false;
    engine::RgbColor color{255, 255, 255};
    engine::RgbColor secondColor{255, 255, 255};
    float dotSize = 0.0f;
    // The lights crawling along the outline (the glow layer's light trails).
    std::vector<OutlineCrawler> outlineCrawlers;
    // Where the object stood at the last object pass.
    engine::Point viewPosition;
    // Of an object escorted by enemy ships: the point 10000 from it toward
    // its escorts (the battle's guard pass, once a second).
    engine::Point rallyPoint;
    // Missiles now chasing this object (they spread over targets by it).
    int32_t incomingMissiles = 0;
    // The kind writes hover lines of its own (infoText): the HUD shows its
    // hover box for it.
    bool hoverInfoShown = false;

protected:
    // Kill only, after the dead check and before parking (the mothership
    // starts its death explosion and the defeat here).
    virtual void onKilled();
    // Kill and deactivate, after parking (an enemy ship lowers its spawner's
    // alive count here).
    virtual void onLeaveBattle();
    // resetTargetPoints on ship types: the ship's guard point.
    virtual void clearGuardPoint();
    // A player ship whose group dissolved drops its orders.
    virtual void clearOrders();
    // getPosition of a body-less mounted part (types 14, 15, 17, 18, 21) and
    // of a queen's reactor (32).
    virtual engine::Point mountedPosition() const;

private:
    void park();
    // Parked, hidden, skipped and dead.
    void leaveBattle();

    engine::Sprite* secondarySprite_ = nullptr;
    engine::Node* extraNodeA_ = nullptr;
    engine::Node* extraNodeB_ = nullptr;
};

// Dead or removed (null counts as gone).
inline bool isObjectGone(const GameObject* object) {
    return object == nullptr || object->isDead || object->isRemoved;
}

}  // namespace game
