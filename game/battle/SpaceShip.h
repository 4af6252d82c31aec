#pragma once
// SpaceShip is the base of every ship-like unit of a battle: the player's
// mothership and destroyers, the swarm ships, missiles and queens. Beyond a
// steered body (AIObject) a ship has modules built from its design (the
// module factory), engine trails, an engine sound, the orders of player ships
// (waypoints and paths, attack orders, pursuit of a target group, escort,
// guard orbit), shields and armour groups with the routing of damage to the
// group nearest the point of impact, and its drawings in the HUD's tactical
// overlay.
//
// Ownership: the ship owns its trails only. Its modules and shield bubbles
// are battle objects the battle layer owns; its design belongs to the
// profile (or whoever built the ship). Nothing here deletes them.
//
// The operations of the shields and armour groups live in
// SpaceShipArmour.cpp, the orders in SpaceShipOrders.cpp. Main thread only,
// inside the battle tick while the physics pass waits.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/battle/AIObject.h"
#include "game/battle/EngineTrail.h"

namespace game {

class ShieldEmitter;
class ShipDesign;
class ShipDesignPart;
class ShipPart;

class SpaceShip : public AIObject {
public:
    // The guard orbit turns this many degrees a second.
    static constexpr float guardOrbitDegreesPerSecond = 5.0f;
    static constexpr float noWeaponRange = 8000.0f;

    SpaceShip();
    ~SpaceShip() override;

    std::string infoText() const override;
    void drawHudPass1(engine::DrawNode* first, engine::DrawNode* second) override;
    void drawHudPass2(engine::DrawNode* first, engine::DrawNode* second) override;
    void update(float dt) override;
    void onBulletCollision(GameObject* partner) override;
    void kill() override;
    void explode() override;
    void takeDamage(float amount, GameObject* attacker) override;
    void hashState(StateHasher& hasher) const override;

    // The module factory: one module per record of a module kind, listed in
    // the battle layer (when there is one) and in parts.
    void createPartObjects(std::vector<ShipDesignPart*> records);
    void computeMinWeaponRange();
    void clearOrders() override;

    // Orders.
    void applyBattleOrder(GameObject* pointedObject, int32_t battleOrderMode, engine::Point formationPoint);
    void attackPointedEnemy(GameObject* pointed);
    void pursueAttackTargets();
    void followEscortTarget();
    void orbitGuardTarget();
    void scanForTargetGroup();
    // The origin when the ship should stay where it is.
    engine::Point computeAttackPosition();
    void advanceWaypoints();

    // Damage and death.
    virtual void damageNearestAbsorberGroup(float amount, GameObject* attacker);
    void registerHit(GameObject* attacker);
    void setWeaponsDisabled(bool flag);

    // Shields and armour groups.
    void createShields();
    void linkTurretsToArmour();
    void linkAbsorberGroups();
    void updateHealthFromAbsorbers();

    virtual void moveWithMotherShip(float x, float y);
    // The flagship's slots (nothing for other ships): it is leaving the
    // battle, and its outline ring starts over transparent.
    virtual bool isRetreating() const { return false; }
    virtual void restartOutlineRing() {}
    void startEngineSound();
    void stopEngineSound();
    void updateEngineSoundPitch();
    void addTrackedObject(float value, GameObject* object);
    void removeTrackedObject(GameObject* object);

    // Trails.
    void createEngineTrail(float x, float y);
    void createTrails(const std::vector<engine::Point>& mounts, int32_t length);
    void resetTrails();
    void clearTrails();

    // The modules in design order (the layer owns them).
    std::vector<ShipPart*> parts;
    // The design's records (the design owns them).
    std::vector<ShipDesignPart*> designParts;
    std::vector<std::unique_ptr<EngineTrail>> trails;
    // battleClock of the last trail sample.
    float lastTrailTime = 0.0f;
    // The trails' width at zoom 1 and the seconds between two samples.
    int32_t trailWidth = 10;
    float trailScale = 1.0f;
    std::vector<ShieldEmitter*> shieldEmitters;
    std::vector<std::pair<GameObject*, float>> trackedObjects;
    bool formationMode = false;
    bool noQueenWeapons = false;
    float lastPathRequestTime = 0.0f;
    engine::Point lastOrderPoint;
    engine::Point facingVector;
    bool showOrderRing = false;
    float facingArrowTime = 0.0f;
    std::vector<GameObject*> targetGroup;
    float lastThreatScanTime = 0.0f;
    bool hasTargetGroup = false;
    bool threatScanEnabled = true;
    bool engineSoundStarted = false;
    GameObject* escortTarget = nullptr;
    float lastEscortPathTime = 0.0f;
    ShipDesign* design = nullptr;
    float minWeaponRange = 0.0f;

    // Player ships: orders. The attack list (objects this ship attacks), the
    // attackers (ships attacking this one), the guarded object.
    std::vector<GameObject*> attackList;
    std::vector<GameObject*> attackers;
    GameObject* guardTarget = nullptr;
    engine::Point guardSamplePoint;
    float guardSampleTime = 0.0f;
    // The facing point of the last move order (the input queue sets it).
    engine::Point facingPoint;
    bool selected = false;
    // The HUD's selection: gameTime of the last selection and deselection,
    // the mark set while the ship's fleet button is hovered, the repair
    // order a deselection ends, and the radius of the selection circle drawn
    // last (screen points).
    float selectionTime = 0.0f;
    float deselectionTime = 0.0f;
    bool fleetButtonHovered = false;
    bool repairOrder = false;
    float selectionCircleRadius = 0.0f;
    bool orderPreview = false;
    float orderTime = 0.0f;
    // The hit record.
    bool hitFlag = false;
    float hitTime = 0.0f;
    GameObject* hitAttacker = nullptr;
    // Set by the layer's set-up: fleet slot and warp-in.
    int32_t playerShipIndex = 0;
    int32_t fleetSlot = -1;
    engine::Point warpStartPosition;
    engine::Point warpTargetPosition;
    float warpStartTime = -1.0f;

protected:
    // The target point of the orders: where an idle ship is sent.
    void setTargetPoint(engine::Point point);
    // The hit record; a queen also remembers its attacker.
    void recordHit(GameObject* attacker);
    // A queen notes who attacks it (the queen class).
    virtual void recordAttacker(GameObject* attacker);
    bool isIdle() const;
    // The guarded object is gone (a destroyer hides its guard symbol).
    virtual void onGuardLost() {}
};

}  // namespace game
