#pragma once
// AIObject is the steered battle unit between GameObject and the ships
// (player ships, swarm ships, missiles, queens): health with damage, repair
// and the hit flash, the health bar, the target choice of enemy units, the
// lists of nearby objects steering reacts to, and the steering behaviours
// that turn orders and surroundings into forces on the unit's MotionBody.
//
// Steering modes (aiMode): 0 player ship, 5 swarm ship, 8 missile, 9 queen
// (the queen's own updateMovement). Steering only adds forces; it runs in the
// physics pass once per sub-step (physicsStep). What steering decides that
// changes game state (a think out of turn, a kill, an explosion, trails moved
// onto the ship, a waypoint reached, a new face point) it queues as an
// ObjectRequest; serveRequest carries it out on the main thread at the unit's
// next update. Steering reads the route through routeView, so the requests
// of one pass count in its later sub-steps.
//
// Target choice, contacts and neighbour scans (think, updateContacts,
// scanNeighbours, checkTargetPlanet) and health changes run on the main
// thread; swarm ships run them in the tick's think batch (runBatchThink).
//
// Values of the unit classes that steering reads (strain distances, the
// launch direction, the enemy type) are the fields and hooks below; a unit
// class sets the fields and overrides the hooks. Pointers to other objects
// (target, contacts, neighbours) stay valid because battle objects are only
// parked when they die; they are deleted at the battle's end.

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/battle/GameObject.h"
#include "game/battle/PathRequest.h"

namespace game {

struct PhysicsMoment;

class AIObject : public GameObject {
public:
    // Steering modes.
    static constexpr int32_t modePlayerShip = 0;
    static constexpr int32_t modeSwarmShip = 5;
    static constexpr int32_t modeMissile = 8;
    static constexpr int32_t modeQueen = 9;
    // Enemy types of swarm ships; 2 supplies its queens.
    static constexpr int32_t enemyTypeSupply = 2;
    static constexpr int32_t maxNeighbours = 31;
    static constexpr int32_t maxContacts = 4;
    // ObjectRequest codes of a Think request.
    static constexpr int32_t thinkOnly = 0;
    static constexpr int32_t thinkOrDie = 1;

    // `slot` (and a contact's) is the body slot at the scan, for the pass's
    // compact copies (PassBody.h); -1 without body.
    struct Neighbour {
        GameObject* object = nullptr;
        float margin = 0.0f;
        int32_t slot = -1;
    };
    struct Contact {
        AIObject* object = nullptr;
        int32_t objectId = -1;
        // The whole part of the surface gap when found.
        int32_t gapKey = 0;
        float firstSeen = 0.0f;
        // Ramps from 0 to 1 over 0.5 s from firstSeen.
        float weight = 0.0f;
        int32_t slot = -1;
    };
    // An object the unit's paths keep clear of, by radius plus margin.
    struct Obstacle {
        GameObject* object = nullptr;
        float margin = 0.0f;
    };

    AIObject();
    ~AIObject() override;

    AIObject* asAIObject() override { return this; }
    const AIObject* asAIObject() const override { return this; }

    // The health bar of destroyers, allied ships and units showing a hit flash.
    void drawHudPass1(engine::DrawNode* first, engine::DrawNode* second) override;
    // GameObject::update, the travel sample for the strain, the hit flash.
    void update(float dt) override;
    // Physics thread: the steering of aiMode.
    void physicsStep(float dt) override;
    // Think requests and explosions the physics pass left.
    void serveRequest(const ObjectRequest& request) override;
    // Adds health.
    void hashState(StateHasher& hasher) const override;
    int32_t enemyThinkIndex() const override { return thinkIndex; }
    // The think batch: swarm links, contacts, think, neighbours, planet check
    // (contacts and the planet check not for supply ships), target gap.
    void runBatchThink() override;

    // health = maxHealth.
    virtual void restoreHealth();
    // The battle HUD's order hooks on selected units; empty here.
    virtual void onMoveOrder();
    virtual void onOrderFinished();
    virtual void onFacingOrder();
    // The HUD's left-button release on the selected units; empty here.
    virtual void onLeftRelease();
    // The unit's explosion; empty here.
    virtual void explode();
    // Ignored for dead or removed units and once the battle is decided (and
    // for an amount that is not a number). Health falls by the amount; at 0
    // or below the unit is killed and health is 0.
    virtual void takeDamage(float amount, GameObject* attacker);
    // Only while repairing and for amounts from 0: health grows, the hit
    // flash restarts, and at the maximum the repair ends.
    virtual void repair(float amount);
    // Target choice; returns the target (or supply destination) chosen.
    virtual GameObject* think();

    // Hooks of the unit classes.
    // The queen's steering (mode 9); physics thread.
    virtual void updateMovement(float dt);
    // Shows or hides the ship's hit flash.
    virtual void showHitFlash(bool shown);
    // Swarm ships refresh their swarm links before thinking.
    virtual void refreshSwarmLinks();
    // A queen's reactors, for supply ships to choose from.
    virtual void collectReactors(std::vector<GameObject*>& out) const;
    // The strain's identity (units of one strain answer the same pointer;
    // null without strain) and values: contact range and contact separation
    // radius (SWARM_GROUP_AVOIDANCE_DIST), attack range, score; the distance
    // the unit travelled goes to the strain's total. Here they are read from
    // `strain` (0 without one).
    virtual const void* strainIdentity() const { return strain; }
    virtual float swarmAvoidanceDistance() const;
    virtual float strainAttackRange() const;
    virtual float strainScore() const;
    virtual void addStrainDistance(float distance);

    // Main thread: fills neighbours from the battle's objects; returns the count.
    int32_t scanNeighbours();
    // Main thread: the nearest (at most 4) allies of the same strain and type.
    void updateContacts();
    // Main thread, at most every 0.5 s: near its target planet an enemy stops
    // avoiding planets, and within twice its radius it leaves the battle.
    void checkTargetPlanet();
    // Main thread: the bar on the first node, its frame on the second.
    void drawHealthBar(engine::DrawNode* bar, engine::DrawNode* frame);
    // Main thread: the obstacles of pathObstacles that still take part, as
    // the path thread sees them.
    std::vector<PathObstacle> pathObstacleSnapshot() const;
    bool isSupplyShip() const { return enemyType == enemyTypeSupply; }
    bool isContact(int32_t id) const;

    // Steering behaviours (physics thread).
    void steerPlayerShip(const PhysicsMoment& moment);
    void steerEnemyShip(const PhysicsMoment& moment);
    void steerMissile(const PhysicsMoment& moment);
    void applyNeighbourSeparation();

    float health = 0.0f;
    float maxHealth = 0.0f;
    // battleClock when set above 0: the hit flash shows for 0.5 s.
    float hitFlashStart = -1.0f;
    bool hitFlashActive = false;
    float lastDamageTime = 0.0f;
    GameObject* lastAttacker = nullptr;
    bool repairing = false;
    bool repairRequested = false;
    bool showHealthBar = false;
    int32_t aiMode = -1;
    GameObject* target = nullptr;
    GameObject* targetPlanet = nullptr;
    // The object whose spawner launched the unit; think does nothing without it.
    GameObject* home = nullptr;
    // From neighbours to contactCount, in this order: the block the physics
    // pass asks for ahead of the step (GameObject::steeringLists).
    std::array<Neighbour, maxNeighbours + 1> neighbours{};
    int32_t neighbourCount = 0;
    std::array<Contact, maxContacts> contacts{};
    int32_t contactCount = 0;
    float contactUpdateTime = 0.0f;
    float planetMargin = 3000.0f;
    float thrustFactor = 2.5f;
    engine::Point lastSamplePosition;
    float lastSampleTime = 0.0f;
    float lastPlanetCheckTime = 0.0f;
    // Gap to the target's surface at the last think batch.
    float targetGap = 0.0f;

    // Values of the unit classes.
    // Index in the think batches (enemyAiIndexCounter); -1 never thinks.
    int32_t thinkIndex = -1;
    // Of a swarm ship; 2 supply. -1 for other units.
    int32_t enemyType = -1;
    // Followed for the first seconds (swarm ships 2 s, supply ships 3 s,
    // missiles 1 s).
    engine::Point launchDirection;
    float chaseLimit = 20000.0f;
    // Missiles: steering stops while above 0.
    float disabledTime = -1.0f;
    // Supply ships: the queen reactor chosen by think.
    GameObject* supplyDestination = nullptr;
    // Player ships: place in the battle's player list, and the spot they are
    // pinned to before the battle starts (fleet positioning).
    int32_t deploymentNumber = 0;
    engine::Point homePosition;
    // The unit holds its position: the stop command keeps its orders.
    bool holdFlag = false;
    std::vector<Obstacle> pathObstacles;

private:
    // Queues the request once: a kind already waiting is not queued again.
    void queueOnce(const ObjectRequest& request);
    void sampleTravel();
    void updateHitFlash();
    // The neighbour scan's rules: by type alone, and by relation to the other.
    bool ignoresNeighbourType(int32_t type) const;
    bool skipsNeighbour(const GameObject& other, const AIObject* otherUnit, const void* myStrain) const;
    float neighbourMargin(const GameObject& other) const;
};

}  // namespace game
