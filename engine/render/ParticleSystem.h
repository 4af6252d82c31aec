#pragma once
// ParticleSystem is the emitter behind explosions, hits and weapon effects. It
// emits particles at a rate, gives each one random start values within the
// configured ranges, moves them every frame in gravity or radius mode, fades
// and resizes them, and hands each live one to its subclass to be turned into
// a quad (ParticleSystemQuad draws; this class alone draws nothing).
//
// Emitters are described by particle property lists (initWithFile). Random
// values come from the game generator (gameRand), drawn in a fixed order per
// new particle, so a seeded generator replays the same effect. Live particles
// stay packed at the front of one array: a dying particle is replaced by the
// last one.
//
// The frame update is scheduled at priority 1 on the node's scheduler when
// the particle array is made; the scheduler then holds a reference until the
// node is cleaned up. While the director's particlesPaused flag is set (read
// through RenderHooks) nothing moves, ages or is emitted. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/render/TextureProtocol.h"
#include "engine/scene/Node.h"

namespace engine {

class Dictionary;
class Image;
class ParticleBatchNode;
class Texture2D;

enum ParticlePositionType : int32_t {
    // Particles stay where they were emitted in the world when the node moves.
    ParticlePositionFree = 0,
    // They stay put when the node's parent moves, but follow the node.
    ParticlePositionRelative = 1,
    // They follow the node.
    ParticlePositionGrouped = 2,
};

enum ParticleEmitterMode : int32_t {
    ParticleModeGravity = 0,
    ParticleModeRadius = 1,
};

// One particle: 104 bytes.
struct Particle {
    Point pos;
    Point startPos;
    RgbaColorF color;
    RgbaColorF deltaColor;
    float size;
    float deltaSize;
    float rotation;
    float deltaRotation;
    float timeToLive;
    uint32_t atlasIndex;
    // Gravity mode.
    Point direction;
    float radialAccel;
    float tangentialAccel;
    // Radius mode (angles in radians).
    float angle;
    float degreesPerSecond;
    float radius;
    float deltaRadius;
};

static_assert(sizeof(Particle) == 104, "a particle record is 104 bytes");

class ParticleSystem : public Node, public TextureProtocol {
public:
    // A duration that never ends.
    static constexpr float durationInfinity = -1.0f;
    // An end size (or end radius) that keeps the start value.
    static constexpr float startSizeEqualToEndSize = -1.0f;
    static constexpr float startRadiusEqualToEndRadius = -1.0f;
    // Quads reach this many per system at most (16-bit indices).
    static constexpr uint32_t maxParticleCount = 16384;

    ParticleSystem();
    ~ParticleSystem() override;

    // initWithTotalParticles(150).
    bool init() override;
    // Reads the property list and builds the emitter; false (logged) on any
    // fault of the file. The texture folder is the name's own folder.
    bool initWithFile(const std::string& file);
    bool initWithDictionary(Dictionary* dictionary, const std::string& textureFolder);
    // The emitter's values of a property list, everything but its texture;
    // false (logged) on a fault of the list.
    bool readEmitter(Dictionary* dictionary);
    // The texture a list names ("textureFileName"), looked up in the list's
    // folder; empty when it names none, or one that would leave that folder
    // (an absolute name, a ".." part: logged, never looked up).
    static std::string textureFileNameOf(Dictionary* dictionary, const std::string& textureFolder);
    // The picture a list embeds ("textureImageData": Base64 of zlib or gzip
    // packed image file data); null when there is none or (logged) it does
    // not decode. Decoding needs no GL context.
    static RefPtr<Image> embeddedTextureImage(Dictionary* dictionary, const std::string& listFile);
    // Makes room for n zeroed particles and schedules the frame update.
    virtual bool initWithTotalParticles(uint32_t n);

    // Emitting again with no live particles.
    void restart();
    void update(float dt) override;
    virtual void updateWithNoTime();
    // Hooks of the drawing subclass: one particle's quad at its draw position,
    // and the upload after a step (outside a batch).
    virtual void updateQuadWithParticle(Particle& particle, const Point& position);
    virtual void postStep();
    // Picks the blend that fits the texture (see the .cpp).
    virtual void updateBlendFunc();

    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setScale(float scale) override;
    void setRotation(float degrees) override;

    // Texture and blending. The blend setter runs updateBlendFunc when the
    // value changes; the texture setter when the texture does.
    void setBlendFunc(const BlendFunc& blend) override;
    BlendFunc getBlendFunc() const override { return blendFunc_; }
    Texture2D* getTexture() const override { return texture_; }
    void setTexture(Texture2D* texture) override;
    // Additive is (GL_SRC_ALPHA, GL_ONE).
    virtual bool isBlendAdditive() const;
    virtual void setBlendAdditive(bool additive);

    // Not owned. Joining a batch numbers the particles' quads from 0.
    virtual ParticleBatchNode* getBatchNode() const { return batchNode_; }
    virtual void setBatchNode(ParticleBatchNode* batch);
    virtual uint32_t getAtlasIndex() const { return atlasIndex_; }
    virtual void setAtlasIndex(uint32_t index) { atlasIndex_ = index; }
    virtual uint32_t getParticleCount() const { return particleCount_; }
    virtual float getDuration() const { return duration_; }
    virtual void setDuration(float duration) { duration_ = duration; }
    virtual const Point& getSourcePosition() const { return sourcePosition_; }
    virtual void setSourcePosition(const Point& position) { sourcePosition_ = position; }
    virtual const Point& getPosVar() const { return posVar_; }
    virtual void setPosVar(const Point& variance) { posVar_ = variance; }
    virtual float getLife() const { return life_; }
    virtual void setLife(float life) { life_ = life; }
    virtual float getLifeVar() const { return lifeVar_; }
    virtual void setLifeVar(float variance) { lifeVar_ = variance; }
    virtual float getAngle() const { return angle_; }
    virtual void setAngle(float angle) { angle_ = angle; }
    virtual float getAngleVar() const { return angleVar_; }
    virtual void setAngleVar(float variance) { angleVar_ = variance; }
    virtual const Point& getGravity() const { return gravity_; }
    virtual void setGravity(const Point& gravity) { gravity_ = gravity; }
    virtual float getSpeed() const { return speed_; }
    virtual void setSpeed(float speed) { speed_ = speed; }
    virtual float getSpeedVar() const { return speedVar_; }
    virtual void setSpeedVar(float variance) { speedVar_ = variance; }
    virtual float getTangentialAccel() const { return tangentialAccel_; }
    virtual void setTangentialAccel(float accel) { tangentialAccel_ = accel; }
    virtual float getTangentialAccelVar() const { return tangentialAccelVar_; }
    virtual void setTangentialAccelVar(float variance) { tangentialAccelVar_ = variance; }
    virtual float getRadialAccel() const { return radialAccel_; }
    virtual void setRadialAccel(float accel) { radialAccel_ = accel; }
    virtual float getRadialAccelVar() const { return radialAccelVar_; }
    virtual void setRadialAccelVar(float variance) { radialAccelVar_ = variance; }
    virtual bool getRotationIsDir() const { return rotationIsDir_; }
    virtual void setRotationIsDir(bool follows) { rotationIsDir_ = follows; }
    virtual float getStartRadius() const { return startRadius_; }
    virtual void setStartRadius(float radius) { startRadius_ = radius; }
    virtual float getStartRadiusVar() const { return startRadiusVar_; }
    virtual void setStartRadiusVar(float variance) { startRadiusVar_ = variance; }
    virtual float getEndRadius() const { return endRadius_; }
    virtual void setEndRadius(float radius) { endRadius_ = radius; }
    virtual float getEndRadiusVar() const { return endRadiusVar_; }
    virtual void setEndRadiusVar(float variance) { endRadiusVar_ = variance; }
    virtual float getRotatePerSecond() const { return rotatePerSecond_; }
    virtual void setRotatePerSecond(float degrees) { rotatePerSecond_ = degrees; }
    virtual float getRotatePerSecondVar() const { return rotatePerSecondVar_; }
    virtual void setRotatePerSecondVar(float variance) { rotatePerSecondVar_ = variance; }
    virtual bool isActive() const { return active_; }
    virtual float getStartSize() const { return startSize_; }
    virtual void setStartSize(float size) { startSize_ = size; }
    virtual float getStartSizeVar() const { return startSizeVar_; }
    virtual void setStartSizeVar(float variance) { startSizeVar_ = variance; }
    virtual float getEndSize() const { return endSize_; }
    virtual void setEndSize(float size) { endSize_ = size; }
    virtual float getEndSizeVar() const { return endSizeVar_; }
    virtual void setEndSizeVar(float variance) { endSizeVar_ = variance; }
    virtual const RgbaColorF& getStartColor() const { return startColor_; }
    virtual void setStartColor(const RgbaColorF& color) { startColor_ = color; }
    virtual const RgbaColorF& getStartColorVar() const { return startColorVar_; }
    virtual void setStartColorVar(const RgbaColorF& variance) { startColorVar_ = variance; }
    virtual const RgbaColorF& getEndColor() const { return endColor_; }
    virtual void setEndColor(const RgbaColorF& color) { endColor_ = color; }
    virtual const RgbaColorF& getEndColorVar() const { return endColorVar_; }
    virtual void setEndColorVar(const RgbaColorF& variance) { endColorVar_ = variance; }
    virtual float getStartSpin() const { return startSpin_; }
    virtual void setStartSpin(float spin) { startSpin_ = spin; }
    virtual float getStartSpinVar() const { return startSpinVar_; }
    virtual void setStartSpinVar(float variance) { startSpinVar_ = variance; }
    virtual float getEndSpin() const { return endSpin_; }
    virtual void setEndSpin(float spin) { endSpin_ = spin; }
    virtual float getEndSpinVar() const { return endSpinVar_; }
    virtual void setEndSpinVar(float variance) { endSpinVar_ = variance; }
    virtual float getEmissionRate() const { return emissionRate_; }
    virtual void setEmissionRate(float rate) { emissionRate_ = rate; }
    virtual uint32_t getTotalParticles() const { return totalParticles_; }
    // Only stores the number here; the quad subclass reallocates.
    virtual void setTotalParticles(uint32_t total) { totalParticles_ = total; }
    virtual bool getOpacityModifyRGB() const { return opacityModifyRGB_; }
    virtual void setOpacityModifyRGB(bool modifies) { opacityModifyRGB_ = modifies; }
    virtual ParticlePositionType getPositionType() const { return positionType_; }
    virtual void setPositionType(ParticlePositionType type) { positionType_ = type; }
    virtual bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }
    virtual void setAutoRemoveOnFinish(bool autoRemove) { autoRemoveOnFinish_ = autoRemove; }
    virtual ParticleEmitterMode getEmitterMode() const { return emitterMode_; }
    virtual void setEmitterMode(ParticleEmitterMode mode) { emitterMode_ = mode; }

    const std::string& getPlistFile() const { return plistFile_; }
    float getElapsed() const { return elapsed_; }
    float getEmitCounter() const { return emitCounter_; }
    // Particles drawn by the last update.
    uint32_t getParticleIndex() const { return particleIdx_; }
    uint32_t getAllocatedCount() const { return allocatedParticles_; }
    bool isTransformSystemDirty() const { return transformSystemDirty_; }
    Particle* particles() const { return particles_.get(); }

protected:
    // Fills the particle with random start values.
    void initParticle(Particle& particle);
    // Reallocates the particle array; false when memory is short.
    bool reallocateParticles(uint32_t count);

    std::string plistFile_;
    float elapsed_ = 0.0f;
    Point gravity_;
    float speed_ = 0.0f;
    float speedVar_ = 0.0f;
    float tangentialAccel_ = 0.0f;
    float tangentialAccelVar_ = 0.0f;
    float radialAccel_ = 0.0f;
    float radialAccelVar_ = 0.0f;
    bool rotationIsDir_ = false;
    float startRadius_ = 0.0f;
    float startRadiusVar_ = 0.0f;
    float endRadius_ = 0.0f;
    float endRadiusVar_ = 0.0f;
    float rotatePerSecond_ = 0.0f;
    float rotatePerSecondVar_ = 0.0f;
    std::unique_ptr<Particle[]> particles_;
    float emitCounter_ = 0.0f;
    uint32_t particleIdx_ = 0;
    ParticleBatchNode* batchNode_ = nullptr;
    uint32_t atlasIndex_ = 0;
    bool transformSystemDirty_ = false;
    uint32_t allocatedParticles_ = 0;
    bool active_ = true;
    uint32_t particleCount_ = 0;
    float duration_ = 0.0f;
    Point sourcePosition_;
    Point posVar_;
    float life_ = 0.0f;
    float lifeVar_ = 0.0f;
    float angle_ = 0.0f;
    float angleVar_ = 0.0f;
    float startSize_ = 0.0f;
    float startSizeVar_ = 0.0f;
    float endSize_ = 0.0f;
    float endSizeVar_ = 0.0f;
    RgbaColorF startColor_{0.0f, 0.0f, 0.0f, 0.0f};
    RgbaColorF startColorVar_{0.0f, 0.0f, 0.0f, 0.0f};
    RgbaColorF endColor_{0.0f, 0.0f, 0.0f, 0.0f};
    RgbaColorF endColorVar_{0.0f, 0.0f, 0.0f, 0.0f};
    float startSpin_ = 0.0f;
    float startSpinVar_ = 0.0f;
    float endSpin_ = 0.0f;
    float endSpinVar_ = 0.0f;
    float emissionRate_ = 0.0f;
    uint32_t totalParticles_ = 0;
    Texture2D* texture_ = nullptr;
    BlendFunc blendFunc_;
    bool opacityModifyRGB_ = false;
    ParticlePositionType positionType_ = ParticlePositionFree;
    bool autoRemoveOnFinish_ = false;
    ParticleEmitterMode emitterMode_ = ParticleModeGravity;

private:
    bool readTexture(Dictionary* dictionary, const std::string& textureFolder);
};

}  // namespace engine
