#pragma once
// A launch bay on a queen's hull for one child strain. While players are
// near (a player unit within the queen's spawn range, the queen at her
// attack point, or her target within the spawn range) it opens its doors and
// releases the strain's swarm ships from the object pool in batches of
// BATCH_SIZE, one every 0.2 s, a new batch BATCH_INTERVAL seconds after the
// last one ended, until it has counted NUMBER_OF_UNITS_AT_START ships (a
// queen without type releases one ship every 5 s). Supplies lower the count
// again (EnemyQueen::supply); the queen's reserve is computed from it.
//
// A bay of a supply strain instead releases supply ships, at most BATCH_SIZE
// in all, BATCH_INTERVAL apart, while some typed queen of the battle is short
// of ships; it sets its count to 1 on every active update, so an allowance
// of 1 never releases.
//
// Ships leave the bay within 45 degrees either side of the direction from the
// queen's centre to the bay, at the strain's speed. The queen owns her bays;
// their sprites are children of her sprite. Main thread only.

#include <array>
#include <cstdint>
#include <functional>

#include "engine/base/Geometry.h"

namespace engine {
class Sprite;
}

namespace game {

class AIObject;
class EnemyQueen;
class EnemyStrain;

class QueenShipSpawner {
public:
    static constexpr int32_t releaseLimit = 1000;
    static constexpr float releaseInterval = 0.2f;
    static constexpr float typelessReleaseInterval = 5.0f;
    static constexpr float doorSeconds = 1.5f;
    static constexpr float doorReach = 70.0f;
    static constexpr float spreadDegrees = 45.0f;

    // Called with every ship a bay releases, after the bay has aimed it: the
    // swarm ship kind links the ship to its bay here. Empty: nothing.
    static std::function<void(AIObject& ship, QueenShipSpawner& bay)> onShipReleased;

    // The bay at (x, y) on the queen's sprite (sprite coordinates).
    QueenShipSpawner(EnemyStrain* childStrain, EnemyQueen* owner, float x, float y);
    ~QueenShipSpawner();
    QueenShipSpawner(const QueenShipSpawner&) = delete;
    QueenShipSpawner& operator=(const QueenShipSpawner&) = delete;

    void update(float dt);
    // Releases one ship; false when the pool gave none (nothing counted).
    bool spawnShip();
    void openDoors();
    void closeDoors();
    // The bay's point in battle coordinates.
    engine::Point battlePosition() const;

    bool doorsOpen = false;
    bool isSupply = false;
    engine::Point exitDirection;
    EnemyStrain* strain;
    EnemyQueen* queen;
    // The bay on the queen's sprite (sprite coordinates).
    engine::Point spritePoint;
    int32_t spawned = 0;
    int32_t allowed = 0;
    float batchEndTime = 0.0f;
    float lastSpawnTime = 0.0f;
    int32_t batchLeft = 0;
    bool active = false;
    int32_t maxReleased = releaseLimit;
    int32_t released = 0;
    // Ships of this bay alive now (the swarm ships lower it when they die).
    int32_t aliveCount = 0;
    engine::Sprite* base = nullptr;
    std::array<engine::Sprite*, 4> doors{};
    engine::Sprite* glow = nullptr;

private:
    void moveDoors(bool open);
};

}  // namespace game
