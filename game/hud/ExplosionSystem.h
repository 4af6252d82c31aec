#pragma once
// ExplosionSystem plays every explosion of a battle. Units ask the battle's
// effects for an explosion of a type at a battle point (the death of a ship,
// a bullet's impact); the system takes the next record of that type from a
// fixed round-robin pool, restarts its particles there, animates its flash
// sprite and (ship deaths) 20 flying debris shards, plays the explosion's
// sound and queues a shockwave, a ring-shaped distortion that the battle
// scene's post-process program draws.
//
// One system per battle, owned by the battle's effects and made in the first
// tick (after the run-time sheets exist); its emitters and sprites live in
// the battle layer's scene graph and go with it, so the destructor touches
// none of them. Records animate only while the battle runs; shockwaves follow
// battleClock, which stands still outside that state. Debris speeds come
// from the visual stream, never from the game's generator.
//
// The shockwave queue holds up to 20 waves but the post-process program reads
// at most AAScene::maxShockwaves: the newest of them are uploaded. Without a
// program (or with the plain copy program of "bypass_scene_shader", which
// has no such uniforms) nothing is uploaded. Main thread only.

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class GLProgram;
class ParticleBatchNode;
class ParticleSystemQuad;
class Sprite;
}  // namespace engine

namespace game {

class GameLayer;

enum ExplosionType : int32_t {
    EXPLOSION_SHIP = 0,
    EXPLOSION_BULLET_HIT = 1,
    EXPLOSION_BIG_BULLET_HIT = 2,
    EXPLOSION_LARGE = 3,
    EXPLOSION_DESTROYER = 4,
};
inline constexpr int32_t explosionTypeCount = 5;

// One pooled explosion.
struct Explosion {
    explicit Explosion(ExplosionType explosionType) : type(explosionType) {}

    engine::ParticleSystemQuad* emitter = nullptr;
    bool active = false;
    ExplosionType type;
    float age = 0.0f;
    float flashDuration = 0.0f;
    std::vector<float> debrisSpeeds;
    std::vector<engine::Sprite*> debrisSprites;
    engine::Sprite* flashSprite = nullptr;
    engine::Point position;
};

struct Shockwave {
    float startTime = 0.0f;
    float duration = 0.0f;
    float radius = 0.0f;
    float progress = 0.0f;
    engine::Point position;
};

class ExplosionSystem {
public:
    static constexpr std::size_t maxQueuedShockwaves = 20;
    static constexpr int debrisCount = 20;
    // Waves above this radius last twice as long.
    static constexpr float longShockwaveRadius = 801.0f;

    // The pools on the battle layer; `shockwaveProgram` is the battle scene's
    // post-process program (not owned; may be null).
    ExplosionSystem(GameLayer& layer, engine::GLProgram* shockwaveProgram);
    ~ExplosionSystem();
    ExplosionSystem(const ExplosionSystem&) = delete;
    ExplosionSystem& operator=(const ExplosionSystem&) = delete;

    // How long a wave of the radius lasts: 1 s up to 801, 2 s above.
    static float shockwaveDuration(float radius) { return radius > longShockwaveRadius ? 2.0f : 1.0f; }

    // At a battle point; `silent` leaves the sound out (the caller plays its
    // own), nothing else.
    void spawnExplosion(ExplosionType type, bool silent, engine::Point position);
    // Once per battle tick.
    void update(float dt);

    const std::vector<std::unique_ptr<Explosion>>& pool(ExplosionType type) const { return pools_[type]; }
    std::size_t cursor(ExplosionType type) const { return cursors_[type]; }
    const std::deque<Shockwave>& shockwaves() const { return shockwaves_; }
    // How many waves the last upload gave the program.
    int32_t uploadedShockwaves() const { return uploaded_; }

private:
    void registerType(ExplosionType type, int poolSize, float particleScale, const char* particleFile);
    void buildRecord(Explosion& record);
    void startRecord(Explosion& record, engine::Point position);
    void updateRecord(Explosion& record, float dt);
    void playSound(ExplosionType type, engine::Point position) const;
    void addShockwave(float radius, engine::Point position);
    void setupShockwaveShader();
    void updateShockwaves();

    GameLayer& layer_;
    engine::GLProgram* program_;
    std::array<std::vector<std::unique_ptr<Explosion>>, explosionTypeCount> pools_;
    std::array<std::size_t, explosionTypeCount> cursors_{};
    std::deque<Shockwave> shockwaves_;
    int32_t uploaded_ = 0;
};

}  // namespace game
