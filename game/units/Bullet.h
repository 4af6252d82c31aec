#pragma once
// The projectile of the gun turrets, on both sides, of one of the kinds of
// ObjectPool.h: small (the player's one-square guns), normal, big (heavy
// guns and queens; its hit grows into a blast for a quarter of a second that
// hurts each swarm ship inside it once). A bullet flies straight, lives until
// it hits or its lifetime runs out, and then waits dead in the object pool,
// which fires it again (ObjectPool::acquireBullet, rearmBullet).
//
// Threads: physicsStep (physics pass) only moves the body; hits, damage,
// sounds, explosions, the trail and the fading happen on the main thread.
// The trail and the end fade are kept as values (trailPoints, opacity) and
// copied onto sprites when the bullet has them: normal and big bullets show a
// glowing orb ("big_bullet_white.png" with "big_bullet_decor_glow.png") and
// 20 trail puffs ("big_bullet_trail_white_0.png") from the layer's
// bullets-and-flames sheet; the small one keeps its bolt. The batch owns the
// sprites; the bullet only points to them.

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Types.h"
#include "game/battle/GameObject.h"

namespace game {

struct BulletOrder;
class SpaceShip;

class Bullet : public GameObject {
public:
    static constexpr int32_t trailLength = 20;
    static constexpr float blastSeconds = 0.25f;

    // A new bullet for the order; listed in the battle layer and its pool
    // by the caller's set-up (makeBattleBullet).
    explicit Bullet(const BulletOrder& order);

    std::string infoText() const override;
    void update(float dt) override;
    void physicsStep(float dt) override;
    void firstTick() override;
    void onBulletCollision(GameObject* partner) override;
    void kill() override;
    void hashState(StateHasher& hasher) const override;
    // Far out (zoom below 0.1) a dot of the bullet's colour on the HUD.
    void drawHudPass1(engine::DrawNode* first, engine::DrawNode* second) override;
    float bulletHitTime() const override { return impactTime; }
    int32_t bulletKind() const override { return kind; }
    int32_t bulletDamage() const override { return damage; }
    GameObject* shooterOf() const override { return shooter; }
    void rearmBullet(const BulletOrder& order) override;

    // From the kind and the damage: 1000 to 2000 between the big guns'
    // least and greatest damage for kind 2, 0 for the others.
    void updateKillRadius();
    // The trail restarts at the bullet.
    void resetTrail();
    // 0..1: fades out over the last tenth of a second of the flight.
    float flightOpacity() const;

    int32_t kind = 0;
    int32_t damage = 0;
    GameObject* shooter = nullptr;
    float lifetime = 5.0f;
    float scaleFactor = 1.0f;
    engine::Point impactPoint;
    float impactTime = -1.0f;
    float blastRadius = 0.0f;
    float killRadius = 0.0f;
    std::vector<GameObject*> damagedShips;
    // Kinds 1 and 2: the last 20 trail points, oldest first.
    std::deque<engine::Point> trailPoints;
    int32_t trailIndex = -1;
    engine::Point previousPosition;
    float fireTime = 0.0f;

    // Colours by kind and side onto the sprite; whether the kind has a trail.
    void applyColours();
    // Kinds 1 and 2: the orb, its glow and the trail puffs from the effect
    // sheet (nothing without sheets); the body's outline is centred on the
    // main sprite.
    void createSprites();

    engine::Sprite* glowSprite = nullptr;
    std::array<engine::Sprite*, trailLength> trailSprites{};
    // Turn of each trail point's puff, degrees (looks only: drawn from a
    // generator of its own, so battles stay the same with or without sprites).
    std::deque<float> trailTurns;

private:
    void blast();
    void showTrail();
    void setTrailVisible(bool visible);
};

// The pool's maker: a bullet with its body, listed in the battle layer.
GameObject* makeBattleBullet(const BulletOrder& order);
// Registers makeBattleBullet with the battle's object pool.
void registerBulletMaker();

}  // namespace game
