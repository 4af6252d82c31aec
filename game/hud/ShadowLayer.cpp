/*
 * Sets up the star's light and the passes that depend on it, and drives them once a tick. init
 * reads the settings and creates the targets they ask for, addStarLight then adds a light with its
 * sprite and program, and renderFrame updates the lights and runs the enabled passes: shadows, god
 * rays, flare. The battle layer's transform links battle points to the screen throughout, so it
 * must be set before the star is added and before a frame can draw. onExit drops the lights and
 * the retained passes.
 */
#include "game/hud/ShadowLayer.h"

#include <algorithm>
#include <cmath>

#include <GL/glew.h>

#include "engine/base/Log.h"
#include "engine/platform/PerformanceCounter.h"
#include "engine/render/DefaultShaders.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShadowQuad.h"
#include "engine/render/Sprite.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattlePlanet.h"
#include "game/battle/GameLayer.h"
#include "game/hud/EffectTargets.h"
#include "game/hud/ScreenCells.h"
#include "game/shell/GameSettings.h"

namespace game {

using engine::Point;

namespace {

constexpr int lightZ = -1;
// LightSource::position multiplies by a 64 of its own, so the two numbers must change together.
constexpr int lightCell = 64;
// A star of this size shows its sprite at 5 x the zoom.
constexpr float starSizeUnit = 256.0f;

// The star burns from its centre: (0.4 + a slow pulse) / r, halved in alpha,
// gone at the rim, breathing with the star's flicker.
const char* const starFragmentSource = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform vec2 resolution;
uniform sampler2D u_texture;
uniform sampler2D sun_texture;
uniform float time;
uniform vec3 star_color;
uniform float star_perlin_noise;

void main()
{
    vec2 uv = v_texCoord;
    float r = max(distance(uv, vec2(0.5, 0.5)), 0.0001);
    float c = (0.4 + 0.01 * sin(time)) / r;
    vec4 colour = vec4(c * star_color, 1.5);
    colour.a *= 0.5;
    colour *= max(0.5 - r, 0.0);
    colour *= 1.0 + 0.02 * star_perlin_noise;
    gl_FragColor = colour;
}
)";

// Returns null when compiling or linking fails, after giving the program back. The result is
// autoreleased, so whoever wants to keep it has to retain it.
engine::GLProgram* buildStarProgram() {
    auto* program = new engine::GLProgram();
    if (!program->initFromSources(engine::positionTextureColorVertex, starFragmentSource, "star vertex source",
                                  "star fragment source")) {
        program->release();
        return nullptr;
    }
    // Attribute locations take effect at link time, so they are bound before link; uniform
    // locations exist only after it.
    program->bindAttribLocation("a_position", engine::VertexAttribPosition);
    program->bindAttribLocation("a_color", engine::VertexAttribColor);
    program->bindAttribLocation("a_texCoord", engine::VertexAttribTexCoords);
    if (!program->link()) {
        program->release();
        return nullptr;
    }
    program->lookUpBuiltinUniforms();
    return engine::autoreleased(program);
}

// The divisor of the shadow target: shadow_detail within 1..4.
float shadowDivisorOf(int32_t detail) { return static_cast<float>(std::clamp(detail, 1, 4)); }

}  // namespace

// Defined here because the header only forward-declares ScreenCells, and a unique_ptr to it needs
// the complete type in the constructor and destructor.
ShadowLayer::ShadowLayer() = default;

ShadowLayer::~ShadowLayer() {
    // The shadow quads' program is built by the first quad of a battle.
    if (shadowsEnabled) {
        engine::releaseShadowQuadProgram();
    }
}

ShadowLayer* ShadowLayer::create() {
    auto* layer = new ShadowLayer();
    if (layer->init()) {
        return engine::autoreleased(layer);
    }
    // A layer whose init failed has not been autoreleased yet, so it is deleted directly.
    delete layer;
    return nullptr;
}

bool ShadowLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    // The records are allocated once at full size and reused each tick; the shadow pass takes the
    // vector's size as its limit and does not grow it.
    shadowRecords_.assign(maxShadowRecords, ShadowRecord{});
    const GameSettings& settings = GameSettings::instance();
    shadowsEnabled = settings.renderShadows;
    godRaysEnabled = settings.renderGodrays;
    lensFlareEnabled = settings.renderLensFlare;
    // The divisor must be known before createShadowTarget, which sizes the target by it.
    shadowDivisor = shadowDivisorOf(settings.shadowDetail);
    if (lensFlareEnabled) {
        flareTarget_ = createScreenTarget(flareScale, nullptr, TargetFiltering::Linear);
        flareClip_ = addInClipNode(*this, flareTarget_);
    }
    if (godRaysEnabled) {
        createGodRayPasses();
    }
    if (shadowsEnabled) {
        createShadowTarget();
    }
    if (lensFlareEnabled) {
        createFlare();
    }
    return true;
}

void ShadowLayer::onExit() {
    // This frees the light records but not their sprites, which are children of the layer. With no
    // lights left, starScreenPosition gives (0, 0) and the shadow pass returns at once.
    lights_.clear();
    flareSprites_.clear();
    godRayPasses_.clear();
    lightTarget_.reset();
    spokeTarget_.reset();
    rayShownTarget_.reset();
    luminanceA_.reset();
    luminanceB_.reset();
    haloSprite_.reset();
    Layer::onExit();
}

// Without the sprite's texture no light is added at all; without the program the light is still
// added, so shadows keep their source. The star's colour and the light's layer are read here once,
// and a later setBattleLayer does not change them.
void ShadowLayer::addStarLight(int x, int y) {
    engine::Sprite* sprite = engine::Sprite::createFromFile("empty_512.png");
    if (sprite == nullptr) {
        engine::logMessage("STAR LIGHT SPRITE NOT LOADED: empty_512.png");
        return;
    }
    const engine::Size screen = effectScreenSize();
    sprite->setAnchorPoint(Point(0.5f, 0.5f));
    // Only a starting place: placeLightSprite moves the sprite to the star's position on screen.
    sprite->setPosition(Point(std::trunc(screen.width / 2.0f), std::trunc(screen.height / 2.0f)));
    sprite->setScale(1.0f);
    sprite->setColor(engine::RgbColor{255, 185, 64});
    addChildWithZ(sprite, lightZ);
    if (engine::GLProgram* program = buildStarProgram()) {
        sprite->setShaderProgram(program);
        const engine::RgbColor colour =
            battleLayer_ != nullptr ? battleLayer_->system.starColor : engine::RgbColor{255, 214, 150};
        // Colour bytes become the 0..1 range the shader expects, so 214 turns into about 0.84.
        const float r = static_cast<float>(colour.r) / 255.0f;
        const float g = static_cast<float>(colour.g) / 255.0f;
        const float b = static_cast<float>(colour.b) / 255.0f;
        engine::logMessage("SETTING STAR COLOR TO R:%f G:%f B:%f", static_cast<double>(r), static_cast<double>(g),
                           static_cast<double>(b));
        program->setUniform3f("star_color", r, g, b);
        program->setUniform1f("star_perlin_noise", 1.0f);
    } else {
        engine::logMessage("STAR PROGRAM NOT BUILT");
    }
    auto light = std::make_unique<LightSource>();
    // The division is done on integers, before the conversion to float: x = 1000 gives cell 15 and
    // so a light at 960, and x = -100 gives cell -1 and -64.
    light->cellX = static_cast<float>(x / lightCell);
    light->cellY = static_cast<float>(y / lightCell);
    light->sprite = sprite;
    light->layer = battleLayer_;
    lights_.push_back(std::move(light));
}

void ShadowLayer::updateLight(LightSource& light) {
    if (light.sprite == nullptr) {
        return;
    }
    // Without a sun the size stays 0 and the sprite shrinks to nothing.
    float starSize = 0.0f;
    if (battleLayer_ != nullptr && battleLayer_->sun != nullptr) {
        if (const BattlePlanet* sun = battleLayer_->sun->asBattlePlanet()) {
            starSize = sun->size;
        }
    }
    const float zoom = battleLayer_ != nullptr ? battleLayer_->getScale() : 1.0f;
    // A star of size 512 at zoom 0.5 gets 512 / 256 x 5 x 0.5 = 5.
    light.sprite->setScale(starSize / starSizeUnit * 5.0f * zoom);
    // The star's fragment source does not read the vertex colour, so this opacity does not enter
    // what it computes.
    light.sprite->setOpacity(0);
    engine::GLProgram* program = light.sprite->getShaderProgram();
    if (program == nullptr) {
        return;
    }
    // The locations are looked up on the first update and kept; a uniform that is not found stays
    // at -1 and is looked up again next time.
    if (light.timeLocation < 0 || light.noiseLocation < 0) {
        light.timeLocation = program->uniformLocation("time");
        light.noiseLocation = program->uniformLocation("star_perlin_noise");
    }
    // glUniform1f writes to the program in use, so this one has to be bound first.
    engine::useProgram(program->getProgramHandle());
    const float noise = flickerMedium;
    // The remainder keeps the value below 3600, where a float still resolves about a quarter of a
    // thousandth; a clock left to grow would lose the fine steps of the pulse.
    const float seconds = static_cast<float>(engine::tickCount() % 3600000u) / 1000.0f;
    if (program->updateUniformCache(light.noiseLocation, &noise, sizeof noise)) {
        glUniform1f(light.noiseLocation, noise);
    }
    if (program->updateUniformCache(light.timeLocation, &seconds, sizeof seconds)) {
        glUniform1f(light.timeLocation, seconds);
    }
}

void ShadowLayer::placeLightSprite(const LightSource& light) {
    if (light.sprite == nullptr || battleLayer_ == nullptr) {
        return;
    }
    // The battle layer's transform leads to the screen, and toNodeSpace from there into this
    // layer, so the sprite follows the battle's panning and zoom while staying outside its node.
    const Point screen = engine::pointApplyAffineTransform(light.position(), battleLayer_->localToWorldTransform());
    light.sprite->setPosition(toNodeSpace(screen));
}

Point ShadowLayer::starScreenPosition() const {
    if (battleLayer_ == nullptr || lights_.empty()) {
        // The (0, 0) returned here looks the same as a star in the screen's corner.
        return Point();
    }
    return engine::pointApplyAffineTransform(lights_.front()->position(), battleLayer_->localToWorldTransform());
}

void ShadowLayer::renderFrame() {
    if (battleLayer_ == nullptr) {
        return;
    }
    // The shadow pass updates the lights itself and places the first one, so the other branch does
    // this work when shadows are off. Either way the lights are current before the god rays and
    // the flare run.
    if (shadowsEnabled) {
        renderShadows();
    } else {
        for (const std::unique_ptr<LightSource>& light : lights_) {
            updateLight(*light);
            placeLightSprite(*light);
        }
    }
    if (godRaysEnabled) {
        renderGodRays();
    }
    if (lensFlareEnabled) {
        renderLensFlare();
    }
}

}  // namespace game
