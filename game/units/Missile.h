#pragma once
// The player's missile (UNIT_TYPE 19): a small steered ship that a missile
// launcher fires from the object pool. It fades in over its first second,
// homes on its target with a top speed that wobbles with its own noise,
// chooses a new target when its target dies (the least-chased of the eleven
// nearest enemies ahead of it, counted by the objects' incoming-missile
// counts), explodes on contact or at the end of its 15-second life (or when
// nothing is left to chase), fades out and dies 1.3 s after exploding; the
// pool then fires it again.
//
// Threads: steering runs in AIObject's physics step (mode 8); its proximity
// fuse reaches the missile as an Explode request, served here on the main
// thread like a contact with its target. Everything else is main thread.

#include <cstdint>
#include <map>
#include <string>

#include "engine/base/Geometry.h"
#include "game/battle/SpaceShip.h"
#include "game/graphics/PerlinNoise.h"

namespace game {

class Missile : public SpaceShip {
public:
    static constexpr float lifetimeSeconds = 15.0f;
    // Seconds between exploding and dying.
    static constexpr float afterlife = 1.3f;
    // Targets are chosen among this many nearest.
    static constexpr int32_t nearestConsidered = 11;
    // Targets must lie within this many degrees of the flight direction.
    static constexpr float targetConeDegrees = 45.0f;

    // `noiseSeed` seeds the wobble of the top speed.
    explicit Missile(uint32_t noiseSeed);

    std::string infoText() const override;
    void update(float dt) override;
    void firstTick() override { firstTickPending = false; }
    void onBulletCollision(GameObject* partner) override;
    void explode() override;
    void serveRequest(const ObjectRequest& request) override;
    void hashState(StateHasher& hasher) const override;
    // A shield or the armour reads these as for a bullet: -1 until exploded.
    float bulletHitTime() const override { return explodeTime; }
    int32_t bulletDamage() const override { return damage; }
    GameObject* shooterOf() const override { return launcher; }

    // Ready for a new flight: damage and launcher set, clock and explosion reset.
    void arm(int32_t missileDamage, SpaceShip* launchingShip);
    // The nearest eleven enemies ahead within reach; the one with the fewest
    // missiles already aimed at it. None: the missile self-destructs.
    void pickTarget();
    // How far the missile can still fly at its top speed.
    float reach() const;
    bool hasExploded() const { return explodeTime > 0.0f; }
    // The missiles' base speed (the light enemies' top speed).
    static float baseSpeed();

    SpaceShip* launcher = nullptr;
    int32_t damage = 100;
    float explodeTime = -1.0f;
    float fade = 0.0f;
    float age = 0.0f;
    float lifetime = lifetimeSeconds;
    // Eligible targets by distance, from the last pickTarget.
    std::map<float, GameObject*> nearbyTargets;

private:
    // Stops flying: explosion time stamped, path cleared, body stopped.
    void stopFlight();
    // The player's ship may aim at queens only while ordered onto one.
    bool mayChaseQueens() const;

    PerlinNoise speedNoise_;
};

// The pool's maker: a missile with its sprite and body, listed in the battle.
AIObject* makeBattleMissile(engine::Point position);
// Registers makeBattleMissile with the battle's object pool.
void registerMissileMaker();

}  // namespace game
