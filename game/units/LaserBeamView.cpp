/*
 * Draws a laser beam from a handful of nodes that are built once and then moved, scaled or made
 * transparent frame by frame. create() is the only way to get a view and guarantees the beam
 * sprite; the glows, sparks and shader program may each be null, so the other methods test for
 * them. show() sets position, scale and opacity anew, which lets it follow collapse() or cut()
 * without a separate reset. The sparks' emission rate doubles as the flag for whether a hit is in
 * progress.
 */
#include "game/units/LaserBeamView.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Types.h"
#include "engine/render/GLProgram.h"
#include "engine/render/ParticleBatchNode.h"
#include "engine/render/ParticleSystemQuad.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

constexpr const char* beamFrame = "laser_beam_middle_white.png";
constexpr const char* glowFrame = "beam_hit_glow.png";
constexpr const char* sparkFile = "laser_hit_emitter_2.plist";
// Source and background are added in full, so overlapping lights brighten each other and black
// parts of a picture do not show.
constexpr engine::BlendFunc lightBlend{engine::blendOne, engine::blendOne};

// A retained sprite of a cached frame in the layer, additive, invisible.
engine::Sprite* frameSprite(engine::Node& layer, const char* name, int zOrder) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::instance()->frameByName(name);
    engine::Sprite* sprite = frame != nullptr ? engine::Sprite::createFromFrame(frame) : nullptr;
    if (sprite == nullptr) {
        return nullptr;
    }
    sprite->retain();
    sprite->setBlendFunc(lightBlend);
    // Zero scale keeps the sprite unseen until show() gives it a size.
    sprite->setScale(0.0f);
    layer.addChildWithZ(sprite, zOrder);
    return sprite;
}

void release(engine::Node*& node) {
    if (node != nullptr) {
        // Taken off its parent while the view's own reference still holds it, so the node cannot
        // die before the release below.
        node->removeFromParent();
        node->release();
        node = nullptr;
    }
}

}  // namespace

std::array<float, 3> LaserBeamView::beamColour(bool commanded) {
    if (commanded) {
        return {0.20392157f, 1.0f, 0.09803922f};
    }
    return {1.0f, 0.36862746f, 0.09803922f};
}

engine::GLProgram* LaserBeamView::createBeamProgram(bool commanded) {
    engine::GLProgram* program = engine::GLProgram::createWithFiles("BlurGlow.vsh", "beam_shader.fsh");
    if (program == nullptr) {
        logMessage("LASER BEAM SHADER NOT BUILT: beam_shader.fsh");
        return nullptr;
    }
    const std::array<float, 3> colour = beamColour(commanded);
    program->setUniform3f("beam_color", colour[0], colour[1], colour[2]);
    // Starts at the value for "no hit". setShaderValues() sets the same uniform, so the spelling
    // must stay the same in both places and in the shader.
    program->setUniform1f("beam_lenght", -1.0f);
    return program;
}

std::unique_ptr<LaserBeamView> LaserBeamView::create(engine::Node& layer, bool commanded) {
    if (engine::SpriteFrameCache::instance()->frameByName(beamFrame) == nullptr) {
        return nullptr;
    }
    // The constructor is private, out of reach of std::make_unique. From here on an early return
    // destroys the view, whose destructor releases what it has gathered so far.
    std::unique_ptr<LaserBeamView> view(new LaserBeamView());
    view->beam_ = frameSprite(layer, beamFrame, beamZOrder);
    if (view->beam_ == nullptr) {
        return nullptr;
    }
    view->beam_->setOpacity(0);
    // Anchored at the middle of its left edge, so the picture stretches and turns about the beam's
    // origin.
    view->beam_->setAnchorPoint(Point(0.0f, 0.5f));
    // Without a program the beam is still drawn, with the sprite's default shader.
    if (engine::GLProgram* program = createBeamProgram(commanded)) {
        program->retain();
        view->program_ = program;
        view->beam_->setShaderProgram(program);
    }
    view->hitGlow_ = frameSprite(layer, glowFrame, glowZOrder);
    view->impactGlow_ = frameSprite(layer, glowFrame, glowZOrder);
    if (engine::ParticleSystemQuad* sparks = engine::ParticleSystemQuad::createFromFile(sparkFile)) {
        engine::ParticleBatchNode* batch = engine::ParticleBatchNode::createForTexture(sparks->getTexture());
        if (batch != nullptr) {
            batch->retain();
            sparks->retain();
            view->sparkBatch_ = batch;
            view->sparks_ = sparks;
            // Must be read before park() below sets the rate to 0, as show() restores the sparks
            // from this value.
            view->sparkRate_ = sparks->getEmissionRate();
            batch->setScale(1.0f);
            batch->addChild(sparks);
            sparks->setPositionType(engine::ParticlePositionRelative);
            sparks->setScale(sparkScale);
            sparks->setAnchorPoint(Point(0.5f, 0.5f));
            layer.addChildWithZ(batch, glowZOrder);
        }
    } else {
        logMessage("LASER HIT PARTICLES NOT LOADED: %s", sparkFile);
    }
    view->park();
    return view;
}

LaserBeamView::~LaserBeamView() {
    if (sparks_ != nullptr) {
        // Only the view's reference is dropped here; the batch holds the sparks as its child and
        // lets go of them with its own end.
        sparks_->release();
        sparks_ = nullptr;
    }
    engine::Node* nodes[] = {beam_, hitGlow_, impactGlow_, sparkBatch_};
    for (engine::Node*& node : nodes) {
        release(node);
    }
    if (program_ != nullptr) {
        program_->release();
    }
}

void LaserBeamView::setShaderValues(float time, float noise, float beamLength) {
    if (program_ == nullptr) {
        return;
    }
    program_->setUniform1f("time", time);
    program_->setUniform1f("noise", noise);
    program_->setUniform1f("beam_lenght", beamLength);
}

void LaserBeamView::park() {
    if (sparks_ != nullptr) {
        // A rate of 0 also tells show() that the next hit is a new one.
        sparks_->setEmissionRate(0.0f);
        sparks_->setPosition(Point(parkedX, parkedY));
    }
}

void LaserBeamView::show(const BeamFrame& frame) {
    const Point delta = frame.end - frame.origin;
    const float length = std::hypot(delta.x, delta.y);
    const engine::Size size = beam_->getContentSize();
    beam_->setOpacity(255);
    beam_->setPosition(frame.origin);
    // The scale is the wanted size over the picture's size: a beam of 640 from a picture 64 wide
    // needs 10. An empty picture gets 0 instead of a division by zero.
    beam_->setScaleX(size.width > 0.0f ? length / size.width : 0.0f);
    beam_->setScaleY(size.height > 0.0f ? frame.thickness / size.height : 0.0f);
    // atan2 counts anticlockwise and the sprite's rotation runs the other way, so the angle is
    // taken from 360: a beam straight up is 90 degrees and is set as 270.
    const double degrees = std::atan2(static_cast<double>(delta.y), static_cast<double>(delta.x)) * 57.29577951308232;
    beam_->setRotation(static_cast<float>(360.0 - degrees));
    if (hitGlow_ != nullptr) {
        hitGlow_->setOpacity(255);
        hitGlow_->setPosition(frame.end);
        hitGlow_->setScale(frame.glowScale);
    }
    // A miss keeps the glow at the beam's end, but the impact glow and the sparks must go, as the
    // frame before may have been a hit.
    if (!frame.hit) {
        if (impactGlow_ != nullptr) {
            impactGlow_->setScale(0.0f);
        }
        park();
        return;
    }
    if (impactGlow_ != nullptr) {
        impactGlow_->setOpacity(255);
        impactGlow_->setPosition(frame.end);
        impactGlow_->setScale(frame.impactScale);
    }
    if (sparks_ != nullptr) {
        // Restarted only on the first frame of a hit; doing so on each frame would keep throwing
        // away the sparks already in flight.
        if (sparks_->getEmissionRate() == 0.0f) {
            sparks_->setEmissionRate(sparkRate_);
            sparks_->restart();
        }
        sparks_->setPosition(frame.end);
    }
}

// Leaves the opacities alone, whereas cut() leaves the glows' scales alone; show() sets both
// again.
void LaserBeamView::collapse() {
    beam_->setScale(0.0f);
    for (engine::Sprite* glow : {hitGlow_, impactGlow_}) {
        if (glow != nullptr) {
            glow->setScale(0.0f);
        }
    }
    park();
}

void LaserBeamView::cut() {
    beam_->setScale(0.0f);
    for (engine::Sprite* glow : {hitGlow_, impactGlow_}) {
        if (glow != nullptr) {
            glow->setOpacity(0);
        }
    }
    park();
}

void LaserBeamView::hide() {
    // show() does not turn visibility back on, so this is meant as the view's last state.
    beam_->setVisible(false);
    if (hitGlow_ != nullptr) {
        hitGlow_->setVisible(false);
    }
    park();
}

}  // namespace game
