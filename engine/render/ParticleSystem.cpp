/*
 * Simulates a particle emitter: it reads the settings and texture from a property list, gives
 * birth to particles at a steady rate, and moves and ages them on each update. Live particles fill
 * the first particleCount_ slots of a fixed pool, and a death is closed up with the last live one.
 * Each surviving particle goes to updateQuadWithParticle, and postStep ends the update of a system
 * outside a batch; both are empty here and left to derived classes. In a batch, slots also carry
 * the number of their quad within the system's atlas range. initWithTotalParticles must run before
 * settings are stored, because it resets several of them.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/base/String.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GamePath.h"
#include "engine/render/Base64.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleBatchNode.h"
#include "engine/render/RenderHooks.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/render/ZipUtils.h"
#include "engine/scene/Scheduler.h"

namespace engine {

namespace {

constexpr float degreesToRadians = 0.017453292f;
constexpr float radiansToDegrees = 57.29578f;
constexpr uint32_t defaultTotalParticles = 150;

// One draw of the game generator as a value in [-1, 1].
float randomMinus1To1() { return visualRandFraction() * 2.0f - 1.0f; }

float clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

// The change per second that spreads `change` over a particle's life; a
// particle born without life changes not at all (it dies at its first step).
float perSecond(float change, float timeToLive) { return timeToLive > 0.0f ? change / timeToLive : 0.0f; }

// Property lists hold every value as text; a missing key reads as 0.
const String* valueOf(Dictionary* dictionary, const char* key) {
    // An entry that is not a string casts to null and so reads like a missing key.
    return dynamic_cast<const String*>(dictionary->objectForKey(key));
}
float floatOf(Dictionary* dictionary, const char* key) {
    const String* value = valueOf(dictionary, key);
    return value ? value->floatValue() : 0.0f;
}
int intOf(Dictionary* dictionary, const char* key) {
    const String* value = valueOf(dictionary, key);
    // Text that does not start with a number gives 0 as well.
    return value ? std::atoi(value->cString()) : 0;
}
bool boolOf(Dictionary* dictionary, const char* key) {
    const String* value = valueOf(dictionary, key);
    return value && value->boolValue();
}
std::string textOf(Dictionary* dictionary, const char* key) {
    const String* value = valueOf(dictionary, key);
    // A missing key and an empty value look the same to callers, which test with empty().
    return value ? value->text() : std::string();
}

// The folder of a name, up to and including its last "/"; empty without one.
std::string folderOf(const std::string& name) {
    // For example "fx/fire.plist" gives "fx/".
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

}  // namespace

ParticleSystem::ParticleSystem() = default;

ParticleSystem::~ParticleSystem() { releaseReference(texture_); }

bool ParticleSystem::init() { return initWithTotalParticles(defaultTotalParticles); }

bool ParticleSystem::initWithFile(const std::string& file) {
    // Stored before parsing, because the messages and the fallback texture key below use it.
    plistFile_ = FileUtils::instance()->fullPathForFilename(file);
    Dictionary* dictionary = Dictionary::createFromFile(plistFile_);
    if (dictionary == nullptr) {
        logMessage("PARTICLE FILE COULD NOT BE READ: %s", file.c_str());
        return false;
    }
    // The folder comes from the name as given, not from the full path, so texture names are built
    // in the same form as the name of the list.
    const bool built = initWithDictionary(dictionary, folderOf(file));
    dictionary->release();
    return built;
}

// The texture is looked at only once the emitter has been read without error.
bool ParticleSystem::initWithDictionary(Dictionary* dictionary, const std::string& textureFolder) {
    return readEmitter(dictionary) && readTexture(dictionary, textureFolder);
}

bool ParticleSystem::readEmitter(Dictionary* dictionary) {
    const char* file = plistFile_.c_str();
    // Read as signed so that a negative count is refused here instead of turning into a huge
    // unsigned one. A missing count reads as 0 and makes a system that emits nothing.
    const int maxParticles = intOf(dictionary, "maxParticles");
    if (maxParticles < 0) {
        logMessage("PARTICLE FILE HAS A BAD PARTICLE COUNT %d: %s", maxParticles, file);
        return false;
    }
    // Comes before the other settings: it resets the blend function and the emitter mode, which
    // are read from the list afterwards.
    if (!initWithTotalParticles(static_cast<uint32_t>(maxParticles))) {
        return false;
    }

    angle_ = floatOf(dictionary, "angle");
    angleVar_ = floatOf(dictionary, "angleVariance");
    duration_ = floatOf(dictionary, "duration");
    blendFunc_.src = static_cast<uint32_t>(intOf(dictionary, "blendFuncSource"));
    blendFunc_.dst = static_cast<uint32_t>(intOf(dictionary, "blendFuncDestination"));

    startColor_ = {floatOf(dictionary, "startColorRed"), floatOf(dictionary, "startColorGreen"),
                   floatOf(dictionary, "startColorBlue"), floatOf(dictionary, "startColorAlpha")};
    startColorVar_ = {floatOf(dictionary, "startColorVarianceRed"), floatOf(dictionary, "startColorVarianceGreen"),
                      floatOf(dictionary, "startColorVarianceBlue"), floatOf(dictionary, "startColorVarianceAlpha")};
    endColor_ = {floatOf(dictionary, "finishColorRed"), floatOf(dictionary, "finishColorGreen"),
                 floatOf(dictionary, "finishColorBlue"), floatOf(dictionary, "finishColorAlpha")};
    endColorVar_ = {floatOf(dictionary, "finishColorVarianceRed"), floatOf(dictionary, "finishColorVarianceGreen"),
                    floatOf(dictionary, "finishColorVarianceBlue"), floatOf(dictionary, "finishColorVarianceAlpha")};

    startSize_ = floatOf(dictionary, "startParticleSize");
    startSizeVar_ = floatOf(dictionary, "startParticleSizeVariance");
    endSize_ = floatOf(dictionary, "finishParticleSize");
    endSizeVar_ = floatOf(dictionary, "finishParticleSizeVariance");

    // The list's source position moves the node itself; sourcePosition_, the offset that births
    // start from, is not touched.
    setPosition(Point(floatOf(dictionary, "sourcePositionx"), floatOf(dictionary, "sourcePositiony")));
    posVar_ = Point(floatOf(dictionary, "sourcePositionVariancex"), floatOf(dictionary, "sourcePositionVariancey"));

    startSpin_ = floatOf(dictionary, "rotationStart");
    startSpinVar_ = floatOf(dictionary, "rotationStartVariance");
    endSpin_ = floatOf(dictionary, "rotationEnd");
    endSpinVar_ = floatOf(dictionary, "rotationEndVariance");

    const int emitterType = intOf(dictionary, "emitterType");
    if (emitterType == ParticleModeGravity) {
        emitterMode_ = ParticleModeGravity;
        gravity_ = Point(floatOf(dictionary, "gravityx"), floatOf(dictionary, "gravityy"));
        speed_ = floatOf(dictionary, "speed");
        speedVar_ = floatOf(dictionary, "speedVariance");
        radialAccel_ = floatOf(dictionary, "radialAcceleration");
        radialAccelVar_ = floatOf(dictionary, "radialAccelVariance");
        tangentialAccel_ = floatOf(dictionary, "tangentialAcceleration");
        tangentialAccelVar_ = floatOf(dictionary, "tangentialAccelVariance");
        rotationIsDir_ = boolOf(dictionary, "rotationIsDir");
    } else if (emitterType == ParticleModeRadius) {
        emitterMode_ = ParticleModeRadius;
        // Particles travel from the maximum radius to the minimum one. The end gets no variance
        // from the list, so a value left from earlier settings is cleared.
        startRadius_ = floatOf(dictionary, "maxRadius");
        startRadiusVar_ = floatOf(dictionary, "maxRadiusVariance");
        endRadius_ = floatOf(dictionary, "minRadius");
        endRadiusVar_ = 0.0f;
        rotatePerSecond_ = floatOf(dictionary, "rotatePerSecond");
        rotatePerSecondVar_ = floatOf(dictionary, "rotatePerSecondVariance");
    } else {
        logMessage("PARTICLE FILE HAS AN UNKNOWN EMITTER TYPE %d: %s", emitterType, file);
        return false;
    }

    life_ = floatOf(dictionary, "particleLifespan");
    lifeVar_ = floatOf(dictionary, "particleLifespanVariance");
    // The emission rate divides by the lifespan.
    if (!(life_ > 0.0f)) {
        // Zero, negative and NaN lifespans all end up here, because the test is written as a
        // negation.
        logMessage("PARTICLE FILE HAS NO LIFESPAN: %s", file);
        return false;
    }
    // Chosen so that births balance deaths at the average lifespan: 150 particles living 3 seconds
    // give 50 births a second.
    emissionRate_ = static_cast<float>(totalParticles_) / life_;
    return true;
}

// Returns the name to ask the texture cache for, or an empty one if there is none to use. The
// folder check comes first, on the name as written in the list.
std::string ParticleSystem::textureFileNameOf(Dictionary* dictionary, const std::string& textureFolder) {
    // The name is looked up in the folder of the property list. An empty
    // name stays empty (it would otherwise name the folder itself); a name
    // that would leave that folder is not looked up at all.
    std::string name = textOf(dictionary, "textureFileName");
    if (name.empty()) {
        return name;
    }
    if (!isNameInsideFolder(name)) {
        logMessage("PARTICLE TEXTURE NAME LEAVES THE GAME FOLDER, IGNORED: %s", name.c_str());
        return std::string();
    }
    const std::size_t slash = name.rfind('/');
    if (slash != std::string::npos) {
        // The list's folder replaces the one in the name: folder "fx/" and name "img/spark.png"
        // give "fx/spark.png". With an empty list folder the name keeps its own.
        if (!textureFolder.empty() && textureFolder != folderOf(name)) {
            name = textureFolder + name.substr(slash + 1);
        }
    } else {
        name = textureFolder + name;
    }
    return name;
}

// Unpacks the picture carried in the list itself: base64 text to compressed bytes, those to an
// image file, that to an Image. A step that fails logs its own message and gives null; an absent
// picture gives null without one.
RefPtr<Image> ParticleSystem::embeddedTextureImage(Dictionary* dictionary, const std::string& listFile) {
    const char* file = listFile.c_str();
    const std::string embedded = textOf(dictionary, "textureImageData");
    if (embedded.empty()) {
        return nullptr;
    }
    std::vector<unsigned char> compressed;
    if (!base64Decode(embedded.data(), embedded.size(), compressed) || compressed.empty()) {
        logMessage("PARTICLE TEXTURE DATA IS NOT BASE64: %s", file);
        return nullptr;
    }
    const std::vector<unsigned char> bytes = inflateMemory(compressed.data(), compressed.size());
    if (bytes.empty()) {
        logMessage("PARTICLE TEXTURE DATA DOES NOT INFLATE: %s", file);
        return nullptr;
    }
    RefPtr<Image> image(new Image());
    // The RefPtr holds its own reference, so the creation one is given up at once and the early
    // return below frees the image.
    image->release();
    if (!image->initWithImageData(bytes.data(), bytes.size())) {
        logMessage("PARTICLE TEXTURE DATA IS NOT AN IMAGE: %s", file);
        return nullptr;
    }
    return image;
}

bool ParticleSystem::readTexture(Dictionary* dictionary, const std::string& textureFolder) {
    // A batch supplies the texture of its systems.
    if (batchNode_ != nullptr) {
        return true;
    }
    opacityModifyRGB_ = false;
    const char* file = plistFile_.c_str();

    const std::string name = textureFileNameOf(dictionary, textureFolder);
    if (!name.empty()) {
        // A file that cannot be loaded is not final yet, as the embedded picture may still serve,
        // so the popup is switched off for this one load and the earlier setting is put back.
        const bool notify = FileUtils::isPopupNotify();
        FileUtils::setPopupNotify(false);
        Texture2D* texture = TextureCache::instance()->addImage(name);
        FileUtils::setPopupNotify(notify);
        // A texture object without a GL name counts as not loaded.
        if (texture != nullptr && texture->getName() != 0) {
            setTexture(texture);
            return true;
        }
    }

    // Tested here as well because embeddedTextureImage returns null silently when there is no
    // data, and this case needs a message.
    if (textOf(dictionary, "textureImageData").empty()) {
        logMessage("PARTICLE FILE HAS NO TEXTURE: %s: %s", file, name.c_str());
        return false;
    }
    RefPtr<Image> image = embeddedTextureImage(dictionary, plistFile_);
    if (!image) {
        return false;
    }
    // Without a name the file itself keys the texture, so that two files'
    // embedded pictures never meet under one empty key.
    const std::string key = name.empty() ? plistFile_ + "#textureImageData" : name;
    Texture2D* texture = TextureCache::instance()->addTextureFromImage(image.get(), &key);
    if (texture == nullptr || texture->getName() == 0) {
        logMessage("PARTICLE TEXTURE COULD NOT BE MADE: %s", file);
        return false;
    }
    setTexture(texture);
    return true;
}

// Replaces the pool with a zeroed one; existing particles are not carried over. A failed
// allocation returns null instead of throwing, and the old pool then stays in place.
bool ParticleSystem::reallocateParticles(uint32_t count) {
    std::unique_ptr<Particle[]> particles(new (std::nothrow) Particle[count]);
    if (!particles) {
        return false;
    }
    if (count > 0) {
        std::memset(static_cast<void*>(particles.get()), 0, sizeof(Particle) * count);
    }
    particles_ = std::move(particles);
    return true;
}

bool ParticleSystem::initWithTotalParticles(uint32_t n) {
    if (n > maxParticleCount) {
        logMessage("PARTICLE SYSTEM OF %u PARTICLES REFUSED: AT MOST %u", n, maxParticleCount);
        return false;
    }
    totalParticles_ = n;
    if (!reallocateParticles(n)) {
        logMessage("ERROR! BAD ALLOCATION: particle system of %u particles", n);
        return false;
    }
    allocatedParticles_ = n;
    if (batchNode_ != nullptr) {
        for (uint32_t i = 0; i < n; ++i) {
            // Slot i starts out with quad i, counted from the system's own atlas index.
            particles_[i].atlasIndex = i;
        }
    }
    active_ = true;
    blendFunc_ = blendPremultiplied;
    positionType_ = ParticlePositionFree;
    emitterMode_ = ParticleModeGravity;
    autoRemoveOnFinish_ = false;
    transformSystemDirty_ = false;
    // From here on update is called by the scheduler, not by visiting the node.
    if (Scheduler* scheduler = getScheduler()) {
        scheduler->scheduleFrameUpdate(this, 1, !isRunning());
    }
    return true;
}

// Begins the emission period again. Live particles get no life left rather than being dropped, so
// the next update in which the system is visible removes them the usual way and hides their quads
// in a batch.
void ParticleSystem::restart() {
    active_ = true;
    elapsed_ = 0.0f;
    for (uint32_t i = 0; i < particleCount_; ++i) {
        particles_[i].timeToLive = 0.0f;
    }
}

// Fills a slot with a new particle. Most values are a setting plus its variance times a draw from
// -1 to 1, so a life of 2 with variance 0.5 falls between 1.5 and 2.5. The slot's atlasIndex is
// left alone, because the quad belongs to the slot and outlives the particle.
void ParticleSystem::initParticle(Particle& p) {
    // The draws below happen in exactly this order.
    p.timeToLive = std::max(0.0f, life_ + lifeVar_ * randomMinus1To1());
    const float ttl = p.timeToLive;

    p.pos.x = sourcePosition_.x + posVar_.x * randomMinus1To1();
    p.pos.y = sourcePosition_.y + posVar_.y * randomMinus1To1();

    RgbaColorF start;
    start.r = clamp01(startColor_.r + startColorVar_.r * randomMinus1To1());
    start.g = clamp01(startColor_.g + startColorVar_.g * randomMinus1To1());
    start.b = clamp01(startColor_.b + startColorVar_.b * randomMinus1To1());
    start.a = clamp01(startColor_.a + startColorVar_.a * randomMinus1To1());
    RgbaColorF end;
    end.r = clamp01(endColor_.r + endColorVar_.r * randomMinus1To1());
    end.g = clamp01(endColor_.g + endColorVar_.g * randomMinus1To1());
    end.b = clamp01(endColor_.b + endColorVar_.b * randomMinus1To1());
    end.a = clamp01(endColor_.a + endColorVar_.a * randomMinus1To1());
    p.color = start;
    // Taken from the clamped colours, so the particle arrives at the end colour when its life runs
    // out: alpha 1 to 0 over 2 seconds changes by -0.5 a second.
    p.deltaColor = {perSecond(end.r - start.r, ttl), perSecond(end.g - start.g, ttl),
                    perSecond(end.b - start.b, ttl), perSecond(end.a - start.a, ttl)};

    const float startSize = std::max(0.0f, startSize_ + startSizeVar_ * randomMinus1To1());
    p.size = startSize;
    // The marker value means the size stays constant. No random number is drawn in this case,
    // unlike for the end radius further down.
    if (endSize_ == startSizeEqualToEndSize) {
        p.deltaSize = 0.0f;
    } else {
        const float endSize = std::max(0.0f, endSize_ + endSizeVar_ * randomMinus1To1());
        p.deltaSize = perSecond(endSize - startSize, ttl);
    }

    const float startSpin = startSpin_ + startSpinVar_ * randomMinus1To1();
    const float endSpin = endSpin_ + endSpinVar_ * randomMinus1To1();
    p.rotation = startSpin;
    p.deltaRotation = perSecond(endSpin - startSpin, ttl);

    // Remembers where the system was at birth, in world space or in the parent's space; update
    // compares it with the present position. For other position types startPos is neither set here
    // nor read there.
    if (positionType_ == ParticlePositionFree) {
        p.startPos = pointApplyAffineTransform(Point(), localToWorldTransform());
    } else if (positionType_ == ParticlePositionRelative) {
        p.startPos = getPosition();
    }

    // Drawn in both modes: the direction of flight under gravity, the starting angle on the circle
    // in radius mode.
    const float a = (angle_ + angleVar_ * randomMinus1To1()) * degreesToRadians;

    if (emitterMode_ == ParticleModeGravity) {
        const Point unit(std::cos(a), std::sin(a));
        const float speed = speed_ + speedVar_ * randomMinus1To1();
        p.direction = unit * speed;
        p.radialAccel = radialAccel_ + radialAccelVar_ * randomMinus1To1();
        p.tangentialAccel = tangentialAccel_ + tangentialAccelVar_ * randomMinus1To1();
        if (rotationIsDir_) {
            const auto heading = static_cast<float>(
                std::atan2(static_cast<double>(p.direction.y), static_cast<double>(p.direction.x)));
            // Replaces the start spin drawn above; deltaRotation still applies on top. The heading
            // is taken at birth and not followed later, and its sign is turned: 90 degrees is
            // stored as -90.
            p.rotation = -heading * radiansToDegrees;
        }
    } else {
        p.radius = startRadius_ + startRadiusVar_ * randomMinus1To1();
        // Drawn even when the end radius keeps the start one.
        const float endRadius = endRadius_ + endRadiusVar_ * randomMinus1To1();
        p.deltaRadius =
            endRadius_ == startRadiusEqualToEndRadius ? 0.0f : perSecond(endRadius - p.radius, ttl);
        p.angle = a;
        // Despite the field's name this holds radians per second, since update adds it to an angle
        // that goes straight into cos and sin.
        p.degreesPerSecond = (rotatePerSecond_ + rotatePerSecondVar_ * randomMinus1To1()) * degreesToRadians;
    }
}

// Runs one step in a fixed order: births, the emission clock, then ageing and moving of each live
// particle, new ones included. While the pause hook answers true nothing advances, not even the
// emission clock.
void ParticleSystem::update(float dt) {
    const RenderHooks& hooks = renderHooks();
    if (hooks.particlesPaused && hooks.particlesPaused()) {
        return;
    }

    // A rate of zero would divide by zero below; such a system emits nothing and its clock stands
    // still.
    if (active_ && emissionRate_ != 0.0f) {
        const float rate = 1.0f / emissionRate_;
        // Time is saved up only while a slot is free, so a full pool does not build up a burst of
        // births for later.
        if (particleCount_ < totalParticles_) {
            emitCounter_ += dt;
        }
        // With 50 births a second the interval is 0.02: a step of 0.05 from an empty counter gives
        // two births and leaves 0.01 for the next update.
        while (particleCount_ < totalParticles_ && emitCounter_ > rate) {
            initParticle(particles_[particleCount_]);
            ++particleCount_;
            emitCounter_ -= rate;
        }
        elapsed_ += dt;
        // Passing the duration ends emission only; particles already alive live out their time.
        if (duration_ != durationInfinity && duration_ < elapsed_) {
            active_ = false;
            elapsed_ = duration_;
            emitCounter_ = 0.0f;
        }
    }

    particleIdx_ = 0;
    // Worked out once per update, in the same space initParticle used for startPos.
    Point currentPosition;
    if (positionType_ == ParticlePositionFree) {
        currentPosition = pointApplyAffineTransform(Point(), localToWorldTransform());
    } else if (positionType_ == ParticlePositionRelative) {
        currentPosition = getPosition();
    }

    // A hidden system still emits and its clock runs, but its particles neither age nor move until
    // it is shown.
    if (isVisible()) {
        while (particleIdx_ < particleCount_) {
            Particle& p = particles_[particleIdx_];
            p.timeToLive -= dt;
            if (p.timeToLive > 0.0f) {
                if (emitterMode_ == ParticleModeRadius) {
                    p.angle += p.degreesPerSecond * dt;
                    p.radius += p.deltaRadius * dt;
                    // The minus signs put the particle opposite its angle: angle 0 with radius 10
                    // gives (-10, 0).
                    p.pos = Point(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
                } else {
                    Point radial;
                    const float length = std::sqrt(p.pos.x * p.pos.x + p.pos.y * p.pos.y);
                    // A particle exactly on the source has no outward direction; radial stays
                    // zero, which avoids dividing by zero and leaves gravity as the only pull.
                    if (length > 0.0f) {
                        radial = Point(p.pos.x / length, p.pos.y / length);
                    }
                    // The outward direction turned a quarter: (1, 0) becomes (0, 1).
                    const Point tangential(-radial.y, radial.x);
                    const Point acceleration =
                        radial * p.radialAccel + tangential * p.tangentialAccel + gravity_;
                    // The velocity is updated first and the new value moves the particle; swapping
                    // the two lines would change the paths.
                    p.direction = p.direction + acceleration * dt;
                    p.pos = p.pos + p.direction * dt;
                }
                p.color.r += p.deltaColor.r * dt;
                p.color.g += p.deltaColor.g * dt;
                p.color.b += p.deltaColor.b * dt;
                p.color.a += p.deltaColor.a * dt;
                // Size is held at zero or above, as the last step may overshoot a shrink to
                // nothing.
                p.size = std::max(0.0f, p.size + p.deltaSize * dt);
                p.rotation += p.deltaRotation * dt;

                Point drawPosition = p.pos;
                if (positionType_ == ParticlePositionFree || positionType_ == ParticlePositionRelative) {
                    // Takes out the system's movement since the birth. Born with the system at x =
                    // 100 and now 5 from the source, with the system at 130, the particle is drawn
                    // at 5 - 30 = -25, which is still 105 outside.
                    drawPosition = p.pos - (currentPosition - p.startPos);
                }
                if (batchNode_ != nullptr) {
                    // The batch draws the atlas under its own transform alone, so the system's
                    // position has to go into the quad.
                    drawPosition = drawPosition + getPosition();
                }
                updateQuadWithParticle(p, drawPosition);
                // Only a survivor moves the index on.
                ++particleIdx_;
            } else {
                // The last live particle fills the gap. In a batch the dead
                // particle's quad is hidden and goes with the freed slot, so
                // every quad belongs to exactly one slot and none is left
                // showing a particle that has moved elsewhere.
                const uint32_t deadQuad = p.atlasIndex;
                const uint32_t last = particleCount_ - 1;
                // The dying particle may itself be the last one, and then there is nothing to
                // copy.
                if (particleIdx_ != last) {
                    particles_[particleIdx_] = particles_[last];
                }
                if (batchNode_ != nullptr) {
                    batchNode_->disableParticle(atlasIndex_ + deadQuad);
                    // The copy took the last particle's quad number along, so the freed slot
                    // receives the dead one's. If slot 0 of three dies, slot 0 now uses quad 2,
                    // and slot 2 keeps quad 0 for its next birth.
                    particles_[last].atlasIndex = deadQuad;
                }
                // The index stays where it is: the slot now holds the former last particle, which
                // has not been stepped in this update.
                --particleCount_;
                if (particleCount_ == 0 && autoRemoveOnFinish_) {
                    stopFrameUpdate();
                    if (Node* parent = getParent()) {
                        parent->removeChildNode(this, true);
                    }
                    // Removal may have released the last reference to this system, so no member
                    // may be touched after it.
                    return;
                }
            }
        }
        // Cleared only after a visible pass, so a change made while hidden stays marked until the
        // system is shown.
        transformSystemDirty_ = false;
    }

    // In a batch the quads belong to the shared atlas, so the hook for a system's own quads is
    // left out.
    if (batchNode_ == nullptr) {
        postStep();
    }
}

// Refreshes the quads without moving or ageing anything. Particles already at zero life, as after
// restart, are still removed.
void ParticleSystem::updateWithNoTime() { update(0.0f); }

// Called for each survivor with the position to draw it at; a derived class turns the two into a
// quad.
void ParticleSystem::updateQuadWithParticle(Particle&, const Point&) {}

void ParticleSystem::postStep() {}

// Fits the blend function to the texture's alpha. Only the premultiplied blend is adjusted; other
// choices stay as set. The change goes one way: a later premultiplied texture does not bring the
// premultiplied blend back.
void ParticleSystem::updateBlendFunc() {
    if (texture_ == nullptr) {
        return;
    }
    opacityModifyRGB_ = false;
    if (blendFunc_ == blendPremultiplied) {
        if (texture_->hasPremultipliedAlpha()) {
            opacityModifyRGB_ = true;
        } else {
            blendFunc_ = blendStraightAlpha;
        }
    }
}

// This and the next three setters mark the transform as changed before passing the value to the
// node; update clears the mark.
void ParticleSystem::setScaleX(float scaleX) {
    transformSystemDirty_ = true;
    Node::setScaleX(scaleX);
}

void ParticleSystem::setScaleY(float scaleY) {
    transformSystemDirty_ = true;
    Node::setScaleY(scaleY);
}

void ParticleSystem::setScale(float scale) {
    transformSystemDirty_ = true;
    Node::setScale(scale);
}

void ParticleSystem::setRotation(float degrees) {
    transformSystemDirty_ = true;
    Node::setRotation(degrees);
}

void ParticleSystem::setBlendFunc(const BlendFunc& blend) {
    if (blendFunc_ == blend) {
        return;
    }
    blendFunc_ = blend;
    // May replace the value just stored, so getting the blend function can return the
    // straight-alpha one after the premultiplied one was set.
    updateBlendFunc();
}

void ParticleSystem::setTexture(Texture2D* texture) {
    if (texture == texture_) {
        return;
    }
    // The new texture is retained before the old one is released. Null is accepted and leaves the
    // system without a texture.
    if (texture != nullptr) {
        texture->retain();
    }
    releaseReference(texture_);
    texture_ = texture;
    updateBlendFunc();
}

bool ParticleSystem::isBlendAdditive() const { return blendFunc_ == blendAdditive; }

// Switching additive off does not restore the earlier blend; it picks the one that suits the
// texture's alpha, and premultiplied when there is no texture.
void ParticleSystem::setBlendAdditive(bool additive) {
    if (additive) {
        blendFunc_ = blendAdditive;
    } else if (texture_ == nullptr || texture_->hasPremultipliedAlpha()) {
        blendFunc_ = blendPremultiplied;
    } else {
        blendFunc_ = blendStraightAlpha;
    }
}

void ParticleSystem::setBatchNode(ParticleBatchNode* batch) {
    if (batch == batchNode_) {
        return;
    }
    // The batch is not retained. It resets this pointer itself when the system is removed or when
    // the batch is destroyed.
    batchNode_ = batch;
    if (batch != nullptr) {
        // Joining a batch numbers the quads afresh, slot i taking quad i of the system's range.
        // Leaving one keeps the old numbers, which update does not use for drawing without a
        // batch.
        for (uint32_t i = 0; i < totalParticles_; ++i) {
            particles_[i].atlasIndex = i;
        }
    }
}

}  // namespace engine
