#pragma once
// The swarm ship a battle queen launches in batches (UNIT_TYPE 10). Every
// ship belongs to one child strain and takes its statistics, texture, hull
// and turret placements from it; the strain's class decides its conduct:
// light ships chase their target and fire small bullets from a turning turret
// sprite, heavy ships chase it and fight with the gun turret built from the
// strain, supply ships never fight: they fly to a supply source, then to a
// queen short of ships, and are absorbed by her.
//
// Ships are never made directly: the object pool revives a dead ship of the
// same strain or asks the registered maker (registerEnemyShipMaker) for a
// new one. Steering (AIObject mode 5) runs on the physics thread, target
// choice in the tick's think batch; everything here runs on the main thread.
//
// Swarms: a ship's swarm links are its AIObject contacts (at most four ships
// of the same strain nearby). markSwarmGroup numbers the connected swarms
// and collectSwarm gathers one, both with the battle's swarm walk
// (SwarmWalk.h) and the ships' own marks, so a chain of any length costs no
// call depth.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Types.h"
#include "game/battle/SpaceShip.h"

namespace engine {
class Sprite;
}

namespace game {

class EnemyStrain;
class QueenShipSpawner;


class EnemyShip : public SpaceShip {
public:
    static constexpr int32_t classLight = 0;
    static constexpr int32_t classHeavy = 1;
    static constexpr int32_t classSupply = 2;
    // The target search range (AIObject::chaseLimit): the base, and while
    // the battle sends every enemy against the mothership.
    static constexpr float baseSearchRange = 20000.0f;
    static constexpr float allOutSearchRange = 500000.0f;
    // A light ship's shot.
    static constexpr float lightShotDamage = 5.0f;
    static constexpr float lightShotSpeed = 3000.0f;
    static constexpr float lightShotLifetime = 5.0f;
    // What ramming does to the rammed ship.
    static constexpr float rammingDamage = 20.0f;
    // Used when the colour scheme has no enemy engine tint.
    static constexpr engine::RgbColor fallbackEngineTint{255, 150, 70};

    // A ship of the strain: statistics, look, body, turrets; listed in the
    // battle layer. The pool places it afterwards.
    explicit EnemyShip(EnemyStrain* shipStrain);
    ~EnemyShip() override;

    // "LIGHT ENEMY" (or heavy, supply) and "health/max".
    std::string infoText() const override;
    void update(float dt) override;
    void updateFrozen(float) override {}
    void lateUpdate(float) override {}
    void handleInput(int) override {}
    void firstTick() override;
    // Ramming: a player ship or an up shield bubble destroys the ship.
    void onBulletCollision(GameObject* partner) override;
    // Statistics, capture points and groups, then the ship's death.
    void kill() override;
    // Absorption: a supply ship supplies its queen, another ship with a
    // planet target takes its health off the planet's capture value.
    void deactivate() override;
    // On revival: full health, neighbour types, fresh per-life state.
    void restoreHealth() override;
    void hashState(StateHasher& hasher) const override;

    // One small shot at the target when the fire interval has passed.
    void fireAtTarget();
    // Supply ships: the queen to deliver to (nearest or neediest among the
    // queens short of ships); unchanged when none is.
    void chooseSupplyQueen();
    // The light ship's turret position on its hull (sprite coordinates).
    engine::Point turretMountPoint() const;

    // Gives every ship of the swarm `ship` belongs to (live ships reached
    // through live links, not yet marked) the swarm id `id`; returns id.
    static int32_t markSwarmGroup(EnemyShip* ship, int32_t id);
    // Appends every live ship of the swarm of `ship` that the walk reaches;
    // dead ships are passed through but not appended. Visited marks stay
    // set: clearSwarmVisits before the next collection.
    static void collectSwarm(EnemyShip* ship, std::vector<EnemyShip*>& out);
    static void clearSwarmVisits(const std::vector<AIObject*>& ships);

    // The strain's class is the AIObject enemy type steering reads.
    bool isLight() const { return enemyType == classLight; }
    bool isHeavy() const { return enemyType == classHeavy; }
    bool isSupply() const { return enemyType == classSupply; }
    // Counts toward its queen's centre of the strain (not supply ships).
    bool joinsStrainCentre() const { return !isSupply(); }

    int32_t strainId = -1;
    int32_t serial = 0;
    int32_t textureId = -1;
    std::string textureFileName;
    float fireInterval = 0.0f;
    float bulletDamage = 0.0f;
    float attackRange = 0.0f;
    // The unit types the ship reacts to.
    std::vector<int32_t> targetTypes;
    float lastShotTime = 0.0f;
    // Swarm bookkeeping of the battle layer.
    bool swarmMarked = false;
    int32_t swarmGroupId = -1;
    bool swarmVisited = false;
    // The ships of its swarm, one list shared by all of them (a swarm of n
    // ships costs n entries, not n x n); null until the first queen pass.
    std::shared_ptr<const std::vector<EnemyShip*>> swarmMembers;
    std::size_t swarmSize() const { return swarmMembers != nullptr ? swarmMembers->size() : 0; }
    // The queen's bay that launched the ship; it counts the ship while it lives.
    QueenShipSpawner* spawner = nullptr;
    GameObject* supplyQueen = nullptr;
    // How far the ship has come out, 0..1: its fade-in over its first
    // second (its glow and trails widen with it).
    float emergence() const;
    engine::Sprite* turretSprite = nullptr;
    engine::Sprite* engineSprite = nullptr;

protected:
    // The launch bay hears of the loss.
    void onLeaveBattle() override;

private:
    // The types the neighbour scan keeps clear of, from construction and
    // again on every revival: the player's ships and the queens, planets,
    // asteroids, missiles, capture and escape points.
    void switchOnAvoidTypes();
    void setUpBody(float strainSpeed);
    void setUpTurrets();
    void aimTurretSprite();
    void updateConduct();
    void runSupplySteps();
    void followSupplyQueen();
    void createEngineLook();
    void countKillAtCapturePoint() const;
    void addAvoided(GameObject* object, float margin);
    void removeAvoided(const GameObject* object);

    float lastSupplyPathTime = 0.0f;
    float lastWaypointAdvance = 0.0f;
    // The strain's turret records moved to the ship's centre (the strain
    // keeps them in sprite coordinates); the modules point at them.
    std::vector<std::unique_ptr<ShipDesignPart>> partRecords_;
};

// The pool's maker: a new ship of the strain (placed by the pool).
AIObject* makeBattleEnemyShip(EnemyStrain* strain, engine::Point position);
// Registers makeBattleEnemyShip with the battle's object pool, and has the
// queens' bays link the ships they release to themselves.
void registerEnemyShipMaker();

}  // namespace game
