/*
 * Plays battle explosions out of pools of nodes built once, and feeds the running shockwaves to a
 * shader program. The constructor fills one pool per type from a table of looks; spawnExplosion
 * then restarts the pool's next record in turn and, for types with a radius, queues a wave.
 * Calling update moves the flash and debris of active records and uploads the newest waves, while
 * the particles run on without it once restarted. Records age by the dt passed in and only while
 * the battle is running, whereas waves are timed by battleClock.
 */
#include "game/hud/ExplosionSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/ParticleBatchNode.h"
#include "engine/render/ParticleSystemQuad.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/CollisionWorld.h"
#include "game/battle/GameLayer.h"
#include "game/gui/AAScene.h"
#include "game/hud/EffectTargets.h"
#include "game/shell/AudioManager.h"

namespace game {

using engine::Point;

namespace {

constexpr float halfPi = std::numbers::pi_v<float> / 2.0f;
constexpr int flashZ = 3000;
constexpr int debrisZ = 3000;
// The flash reaches full size after this time and full brightness a little later, at
// flashBrightSeconds.
constexpr float flashRiseSeconds = 0.2f;
constexpr float flashBrightSeconds = 0.25f;
// The shards are drawn this many times their picture's size.
constexpr float debrisScale = 3.0f;
// Hot metal: the white shards are tinted a glowing orange.
constexpr engine::RgbColor debrisColour{255, 170, 90};

// What a type looks, sounds and shakes like.
struct TypeLook {
    const char* particleFile;
    float particleScale;
    // Records made up front. No spawn is refused: one more than this restarts the record used
    // longest ago, even if it is still showing.
    int poolSize;
    const char* flashFile;  // null: no flash
    // Seconds a record stays active, so it times the debris as well as the flash. With 0 the first
    // update that advances the age retires the record.
    float flashDuration;
    // The scale the flash grows to, not its brightness.
    float flashPeak;
    // Seconds of linear fading, counted from flashBrightSeconds. Their sum has to stay below
    // flashDuration, since nothing hides the flash when the record retires: 0.25 + 0.5 = 0.75
    // against 1.0 in the first row.
    float flashFade;
    bool debris;
    float shockwaveRadius;  // 0: no shockwave
};

// Indexed directly by ExplosionType, so the rows must stand in the order of the enum's values.
constexpr TypeLook looks[explosionTypeCount] = {
    {"enemy_ship_exp.plist", 3.0f, 15, "exp_sprite_1.png", 1.0f, 2.0f, 0.5f, true, 800.0f},
    {"bullet_hit_2.plist", 1.0f, 15, nullptr, 0.0f, 0.0f, 0.0f, false, 0.0f},
    {"big_bullet_exp_blue.plist", 1.0f, 5, "exp_sprite_1.png", 1.0f, 2.0f, 0.5f, false, 800.0f},
    {"queen_exp_emitter_3.plist", 10.0f, 1, "exp_queen_0.png", 3.0f, 15.0f, 2.0f, false, 3200.0f},
    {"queen_exp_emitter_3.plist", 7.5f, 1, "exp_frigate_0.png", 3.0f, 15.0f, 1.0f, false, 1600.0f},
};

}  // namespace

// The layer's explosionBatch has to be set before this runs, because buildRecord looks at it only
// here; without it no record gets debris. A null program leaves out the shader uniforms and
// nothing else.
ExplosionSystem::ExplosionSystem(GameLayer& layer, engine::GLProgram* shockwaveProgram)
    : layer_(layer), program_(shockwaveProgram) {
    for (ExplosionType type : {EXPLOSION_SHIP, EXPLOSION_BULLET_HIT, EXPLOSION_LARGE, EXPLOSION_DESTROYER,
                               EXPLOSION_BIG_BULLET_HIT}) {
        const TypeLook& look = looks[type];
        registerType(type, look.poolSize, look.particleScale, look.particleFile);
    }
    setupShockwaveShader();
}

ExplosionSystem::~ExplosionSystem() = default;

// All emitters of a type share one batch, created from the texture of the first emitter that
// loads. A record whose emitter fails to load still joins the pool, so its flash, debris, sound
// and shockwave work without particles.
void ExplosionSystem::registerType(ExplosionType type, int poolSize, float particleScale, const char* particleFile) {
    std::vector<std::unique_ptr<Explosion>>& records = pools_[type];
    engine::ParticleBatchNode* batch = nullptr;
    // Emitters start out off the map: what a restart emits there is never seen.
    const Point parked = battleParkingPoint();
    for (int i = 0; i < poolSize; ++i) {
        auto record = std::make_unique<Explosion>(type);
        buildRecord(*record);
        engine::ParticleSystemQuad* emitter = engine::ParticleSystemQuad::createFromFile(particleFile);
        if (emitter != nullptr) {
            if (batch == nullptr) {
                batch = engine::ParticleBatchNode::createForTexture(emitter->getTexture());
                if (batch != nullptr) {
                    batch->setScale(particleScale);
                }
            }
            if (batch != nullptr) {
                // The batch's scale multiplies its children's positions, so the position is
                // divided by it first: at scale 3 a target of 300 is stored as 100.
                emitter->setPosition(parked * (1.0f / particleScale));
                emitter->restart();
                emitter->setPositionType(engine::ParticlePositionType(1));
                // spawnExplosion reads this scale back to divide its positions, so it must equal
                // the batch's scale.
                emitter->setScale(particleScale);
                batch->addChild(emitter);
                record->emitter = emitter;
            }
        } else {
            engine::logMessage("EXPLOSION PARTICLES NOT LOADED: %s", particleFile);
        }
        records.push_back(std::move(record));
    }
    if (batch != nullptr) {
        layer_.addChildWithZ(batch, 0);
    }
    cursors_[type] = 0;
}

void ExplosionSystem::buildRecord(Explosion& record) {
    const TypeLook& look = looks[record.type];
    record.flashDuration = look.flashDuration;
    engine::SpriteBatchNode* debrisBatch = layer_.explosionBatch;
    if (look.debris && debrisBatch != nullptr) {
        for (int i = 0; i < debrisCount; ++i) {
            engine::Sprite* shard = engine::Sprite::createFromTexture(debrisBatch->getTexture());
            if (shard == nullptr) {
                // Sprites and speeds are added in pairs, so stopping early keeps both lists the
                // same length, as updateRecord needs when it indexes them together.
                break;
            }
            shard->setBlendFunc(engine::BlendFunc{engine::blendOne, engine::blendOne});
            shard->setScale(debrisScale);
            shard->setColor(debrisColour);
            shard->setOpacity(0);
            debrisBatch->addChildWithZ(shard, debrisZ);
            record.debrisSprites.push_back(shard);
            // Drawn once per record, so a reused record throws its shards at the same speeds
            // again.
            record.debrisSpeeds.push_back(static_cast<float>(20 + engine::visualRand() % 10));
        }
    }
    if (look.flashFile != nullptr) {
        record.flashSprite = engine::Sprite::createFromFile(look.flashFile);
        if (record.flashSprite != nullptr) {
            record.flashSprite->setOpacity(0);
            record.flashSprite->setBlendFunc(engine::BlendFunc{engine::blendOne, engine::blendOne});
            layer_.addChildWithZ(record.flashSprite, flashZ);
        } else {
            engine::logMessage("EXPLOSION FLASH NOT LOADED: %s", look.flashFile);
        }
    }
}

// An out-of-range type is ignored altogether, while `silent` drops only the sound.
void ExplosionSystem::spawnExplosion(ExplosionType type, bool silent, Point position) {
    if (type < 0 || type >= explosionTypeCount) {
        return;
    }
    std::vector<std::unique_ptr<Explosion>>& records = pools_[type];
    if (!records.empty()) {
        std::size_t& cursor = cursors_[type];
        Explosion& record = *records[cursor];
        if (record.emitter != nullptr) {
            record.emitter->setPosition(position * (1.0f / record.emitter->getScale()));
        }
        startRecord(record, position);
        if (record.emitter != nullptr) {
            record.emitter->restart();
        }
        // startRecord leaves the age alone. A reused record would otherwise keep the age of its
        // last run, beyond flashDuration, and be retired at the next update.
        record.age = 0.0f;
        // In a pool of 5 the cursor goes 0, 1, 2, 3, 4 and back to 0, so the sixth spawn takes the
        // first record again.
        cursor = cursor + 1 < records.size() ? cursor + 1 : 0;
    }
    if (!silent) {
        playSound(type, position);
    }
    if (looks[type].shockwaveRadius > 0.0f) {
        addShockwave(looks[type].shockwaveRadius, position);
    }
}

// Shards must go back to the centre here because updateRecord moves them on from wherever they
// stand. The flash starts invisible and at scale 0, and grows from the next update on.
void ExplosionSystem::startRecord(Explosion& record, Point position) {
    record.position = position;
    record.active = true;
    if (record.flashSprite != nullptr) {
        record.flashSprite->setPosition(position);
        record.flashSprite->setScale(0.0f);
        record.flashSprite->setOpacity(0);
    }
    for (engine::Sprite* shard : record.debrisSprites) {
        shard->setPosition(position);
        shard->setOpacity(255);
    }
}

// Bullet hits make no sound even when the spawn is not silent, and the large explosion layers two
// sounds.
void ExplosionSystem::playSound(ExplosionType type, Point position) const {
    AudioManager* audio = AudioManager::current();
    if (audio == nullptr || type == EXPLOSION_BULLET_HIT) {
        return;
    }
    if (type == EXPLOSION_LARGE) {
        audio->playSound(SoundId::ImpactShot, AudioChannel::Explosion, false, true, nullptr, position.x, position.y);
        audio->playSound(SoundId::DistantNuke, AudioChannel::Explosion, false, true, nullptr, position.x, position.y);
        return;
    }
    audio->playSound(SoundId::Explosion, AudioChannel::Explosion, false, false, nullptr, position.x, position.y);
}

void ExplosionSystem::update(float dt) {
    for (auto& records : pools_) {
        for (const std::unique_ptr<Explosion>& record : records) {
            if (record->active) {
                updateRecord(*record, dt);
            }
        }
    }
    updateShockwaves();
}

// Outside the running state the record keeps its age and its sprites stay as they are, so the
// explosion resumes where it stopped.
void ExplosionSystem::updateRecord(Explosion& record, float dt) {
    if (BattleState != battleStateRunning) {
        return;
    }
    record.age += dt;
    if (record.age > record.flashDuration) {
        record.active = false;
        return;
    }
    const TypeLook& look = looks[record.type];
    const float p = std::min(record.age / record.flashDuration, 1.0f);
    // Eases out from 0 to 1 over the record's life: halfway through, e is already about 0.71.
    const float e = std::sin(p * halfPi);
    if (engine::Sprite* flash = record.flashSprite) {
        // The factor 4 is 1 / flashBrightSeconds, so the sine reaches 1 just as the fade takes
        // over; change the two together. With a flashFade of 0.5, an age of 0.5 gives 1 - 0.25 /
        // 0.5 = 0.5.
        const float brightness = record.age <= flashBrightSeconds
                                     ? std::sin(record.age * 4.0f * halfPi)
                                     : 1.0f - std::min(record.age - flashBrightSeconds, look.flashFade) / look.flashFade;
        flash->setPosition(record.position);
        flash->setOpacity(static_cast<uint8_t>(std::clamp(brightness, 0.0f, 1.0f) * 255.0f));
        flash->setScale(look.flashPeak * std::sin(std::min(record.age / flashRiseSeconds, 1.0f) * halfPi));
    }
    const auto count = static_cast<float>(record.debrisSprites.size());
    for (std::size_t i = 0; i < record.debrisSprites.size(); ++i) {
        engine::Sprite* shard = record.debrisSprites[i];
        // Dividing by the shards actually made keeps them evenly spread around the circle even if
        // some could not be created.
        const float degrees = static_cast<float>(i) * 360.0f / count;
        const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
        // Shards slow down as e nears 1. Halfway through, a speed of 20 gives a step of 20 * 0.29
        // * 1.5, about 8.8 points.
        const float step = record.debrisSpeeds[i] * (1.0f - e) * 1.5f;
        shard->setPosition(shard->getPosition() + Point(std::cos(radians), std::sin(radians)) * step);
        shard->setRotation(360.0f - degrees + 90.0f);
        // Reaches 0 once e passes 200 / 230, about 0.87, which is two thirds of the way through
        // the record's life. The shards are thus invisible before it retires.
        shard->setOpacity(static_cast<uint8_t>(std::max(200.0f - 230.0f * e, 0.0f)));
    }
}

// Drops the oldest waves when the queue is full, so a new one always gets in. The position stays
// in the layer's coordinates and is converted at each upload.
void ExplosionSystem::addShockwave(float radius, Point position) {
    while (shockwaves_.size() >= maxQueuedShockwaves) {
        shockwaves_.pop_front();
    }
    Shockwave wave;
    wave.startTime = battleClock;
    wave.duration = shockwaveDuration(radius);
    wave.radius = radius;
    wave.position = position;
    shockwaves_.push_back(wave);
}

void ExplosionSystem::setupShockwaveShader() {
    if (program_ == nullptr) {
        return;
    }
    engine::useProgram(program_->getProgramHandle());
    engine::logMessage("%d %d %d %d %d", program_->uniformLocation("shockwave_positions_x"),
                       program_->uniformLocation("shockwave_positions_y"), program_->uniformLocation("PLAY_TIME"),
                       program_->uniformLocation("shockwave_radiuses"), program_->uniformLocation("SHOCKWAVE_COUNT"));
    const engine::Size screen = effectScreenSize();
    program_->setUniform2f("SCREEN_SIZE", screen.width, screen.height);
    // No wave is drawn until updateShockwaves uploads the first ones.
    program_->setUniform1i("SHOCKWAVE_COUNT", 0);
}

void ExplosionSystem::updateShockwaves() {
    for (Shockwave& wave : shockwaves_) {
        wave.progress = std::min((battleClock - wave.startTime) / wave.duration, 1.0f);
    }
    // The program reads the newest of the queued waves, oldest first.
    const std::size_t first =
        shockwaves_.size() > static_cast<std::size_t>(AAScene::maxShockwaves) ? shockwaves_.size() - AAScene::maxShockwaves : 0;
    std::array<float, AAScene::maxShockwaves> xs{};
    std::array<float, AAScene::maxShockwaves> ys{};
    std::array<float, AAScene::maxShockwaves> times{};
    std::array<float, AAScene::maxShockwaves> radii{};
    // Taken afresh on each update, so waves stay fixed to the map while the layer moves or zooms.
    const engine::AffineTransform toScreen = layer_.localToWorldTransform();
    int32_t count = 0;
    for (std::size_t i = first; i < shockwaves_.size(); ++i, ++count) {
        const Point screen = engine::pointApplyAffineTransform(shockwaves_[i].position, toScreen);
        xs[static_cast<std::size_t>(count)] = screen.x;
        ys[static_cast<std::size_t>(count)] = screen.y;
        times[static_cast<std::size_t>(count)] = shockwaves_[i].progress;
        radii[static_cast<std::size_t>(count)] = shockwaves_[i].radius;
    }
    uploaded_ = count;
    if (program_ != nullptr) {
        program_->setUniform1fv("shockwave_positions_x", xs.data(), count);
        program_->setUniform1fv("shockwave_positions_y", ys.data(), count);
        program_->setUniform1fv("shockwave_times", times.data(), count);
        program_->setUniform1fv("shockwave_radiuses", radii.data(), count);
        program_->setUniform1f("GAME_SCALE", layer_.getScale());
        program_->setUniform1f("PLAY_TIME", battleClock);
        // Also sent when the count is 0, which is what switches off the last wave after it has
        // left the queue.
        program_->setUniform1i("SHOCKWAVE_COUNT", count);
    }
    // Erasing after the upload lets a finished wave be sent once with progress 1 before it goes.
    std::erase_if(shockwaves_, [](const Shockwave& wave) { return wave.progress >= 1.0f; });
}

}  // namespace game
