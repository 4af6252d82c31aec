#include "game/gui/AAScene.h"

#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/MatrixStack.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "game/shell/GameSettings.h"

namespace game {

using engine::logMessage;

const char* const AAScene::vertexShaderSource = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

void main()
{
    gl_Position = U_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* const AAScene::copyShaderSource = R"(
varying vec2 v_texCoord;
uniform sampler2D Texture;

void main()
{
    gl_FragColor = texture2D(Texture, v_texCoord);
}
)";

// Each live wave (time below 1) displaces the pixels of its ring outwards
// along the ring's normal, most in the middle of the ring and less as the
// wave ages; the sample point is the average over all live waves, those that
// miss the pixel contributing the undisplaced coordinate.
const char* const AAScene::shockwaveShaderSource = R"(
#define MAX_SHOCKWAVES 10
#define _PI 3.141592

varying vec2 v_texCoord;
uniform sampler2D Texture;
uniform bool enable_shockwave;
uniform float shockwave_positions_x[MAX_SHOCKWAVES];
uniform float shockwave_positions_y[MAX_SHOCKWAVES];
uniform float shockwave_times[MAX_SHOCKWAVES];
uniform float shockwave_radiuses[MAX_SHOCKWAVES];
uniform float GAME_SCALE;
uniform float PLAY_TIME;
uniform int SHOCKWAVE_COUNT;
uniform vec2 SCREEN_SIZE;
uniform vec2 frameBufSize;

void main()
{
    if (!enable_shockwave) {
        gl_FragColor = texture2D(Texture, v_texCoord);
        return;
    }
    vec2 pixel = v_texCoord * SCREEN_SIZE;
    vec2 sum = vec2(0.0);
    float counted = 0.0;
    for (int i = 0; i < MAX_SHOCKWAVES; ++i) {
        if (i >= SHOCKWAVE_COUNT) {
            break;
        }
        float t = shockwave_times[i];
        if (t >= 1.0) {
            continue;
        }
        vec2 centre = vec2(shockwave_positions_x[i], shockwave_positions_y[i]);
        float radius = shockwave_radiuses[i];
        float inner = radius * t * GAME_SCALE;
        float width = t * radius / 3.0 * GAME_SCALE;
        float strength = 100.0 - 100.0 * t;
        float d = distance(centre, pixel);
        vec2 coord = v_texCoord;
        if (d > inner && d < inner + width) {
            vec2 push = normalize(pixel - centre) * sin((d - inner) / width * _PI) * strength;
            coord = (pixel - push) / SCREEN_SIZE;
        }
        sum += coord;
        counted += 1.0;
    }
    vec2 samplePoint = counted > 0.0 ? sum / counted : v_texCoord;
    gl_FragColor = texture2D(Texture, samplePoint);
}
)";

// Red and blue are taken from either side of the pixel, further apart towards
// the edges (up to 2 pixels from half the picture's size out); a faint moving
// sine darkens every other few rows.
const char* const AAScene::crtShaderSource = R"(
varying vec2 v_texCoord;
uniform sampler2D Texture;
uniform vec2 frameBufSize;

void main()
{
    vec2 u = v_texCoord;
    float ratio = pow(min(distance(u, vec2(0.5, 0.5)) / 0.5, 1.0), 7.0);
    float x = 1.0 / frameBufSize.x * 2.0 * ratio;
    vec4 centre = texture2D(Texture, u);
    vec3 colour = vec3(texture2D(Texture, vec2(u.x - x, u.y)).r, centre.g, texture2D(Texture, vec2(u.x + x, u.y)).b);
    float y = (u.y + 1.0) * frameBufSize.y;
    colour -= vec3(sin(y + U_Time.y * 29.0 * 0.4) * 0.01);
    gl_FragColor = vec4(colour, centre.a);
}
)";

namespace {

// A linked program of the shared vertex stage and the fragment text, its
// built-in uniforms looked up (which makes it current); null (logged by the
// engine) when it does not build.
engine::GLProgram* buildProgram(const char* fragmentSource, const char* name) {
    auto* program = new engine::GLProgram();
    if (!program->initFromSources(AAScene::vertexShaderSource, fragmentSource, "scene vertex source", name)) {
        program->release();
        return nullptr;
    }
    program->bindAttribLocation("a_position", engine::VertexAttribPosition);
    program->bindAttribLocation("a_texCoord", engine::VertexAttribTexCoords);
    program->bindAttribLocation("a_color", engine::VertexAttribColor);
    if (!program->link()) {
        program->release();
        return nullptr;
    }
    program->lookUpBuiltinUniforms();
    return program;
}

// A target covering the window, shown centred with linear filtering.
engine::RenderTexture* makeWindowTarget(float width, float height) {
    engine::RenderTexture* target =
        engine::RenderTexture::createWithSize(static_cast<int>(width), static_cast<int>(height));
    if (target == nullptr) {
        return nullptr;
    }
    target->setAnchorPoint(engine::Point(0.5f, 0.5f));
    target->setPosition(engine::Point(width / 2.0f, height / 2.0f));
    target->getSprite()->getTexture()->useLinearFiltering();
    target->retain();
    return target;
}

}  // namespace

AAScene::~AAScene() {
    logMessage("RELEASE AA SCENE TEXTURES");
    engine::releaseReference(sceneTarget_);
    engine::releaseReference(crtTarget_);
    engine::releaseReference(sceneProgram_);
    engine::releaseReference(crtProgram_);
}

AAScene* AAScene::create() {
    auto* scene = new AAScene();
    if (scene->init()) {
        return engine::autoreleased(scene);
    }
    delete scene;
    return nullptr;
}

bool AAScene::init() { return Node::init(); }

void AAScene::setShockwaveShader(bool enable) {
    const GameSettings& settings = GameSettings::instance();
    const bool bypass = settings.bypassSceneShader;
    // The window in points: the targets cover exactly what the scene shows.
    const engine::Size window = engine::Director::instance()->getWinSize();

    if (sceneTarget_ == nullptr) {
        sceneTarget_ = makeWindowTarget(window.width, window.height);
        if (sceneTarget_ == nullptr) {
            logMessage("SCENE TARGET COULD NOT BE MADE");
            return;
        }
        engine::releaseReference(sceneProgram_);
        sceneProgram_ = bypass ? buildProgram(copyShaderSource, "scene copy source")
                               : buildProgram(shockwaveShaderSource, "shockwave source");
        if (sceneProgram_ != nullptr) {
            sceneTarget_->getSprite()->setShaderProgram(sceneProgram_);
            engine::useProgram(sceneProgram_->getProgramHandle());
            if (!bypass) {
                sceneProgram_->setUniform2f("SCREEN_SIZE", window.width, window.height);
                sceneProgram_->setUniform1i("enable_shockwave", enable ? 1 : 0);
                sceneProgram_->setUniform1i("SHOCKWAVE_COUNT", 0);
                logMessage("shock_wave_shader_set_to: %d", enable ? 1 : 0);
            }
        }
    }

    if (settings.crtEffect && crtTarget_ == nullptr) {
        crtTarget_ = makeWindowTarget(window.width, window.height);
        if (crtTarget_ == nullptr) {
            logMessage("CRT TARGET COULD NOT BE MADE");
            return;
        }
        engine::releaseReference(crtProgram_);
        crtProgram_ = buildProgram(crtShaderSource, "crt source");
        if (crtProgram_ != nullptr) {
            crtTarget_->getSprite()->setShaderProgram(crtProgram_);
            crtProgram_->setUniform2f("frameBufSize", window.width, window.height);
        }
    }
}

void AAScene::renderScene() {
    if (sceneTarget_ == nullptr) {
        return;
    }
    sceneTarget_->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 1.0f);
    engine::Array* children = getChildren();
    if (children != nullptr && children->count() > 0) {
        sortChildren();
        uint32_t i = 0;
        for (; i < children->count(); ++i) {
            engine::RefPtr<Node> child(static_cast<Node*>(children->objectAt(i)));
            if (child->getZOrder() >= 0) {
                break;
            }
            if (!child->isPostProcessBypass()) {
                child->visit();
            }
        }
        for (; i < children->count(); ++i) {
            engine::RefPtr<Node> child(static_cast<Node*>(children->objectAt(i)));
            if (!child->isPostProcessBypass()) {
                child->visit();
            }
        }
    }
    sceneTarget_->endCapture();
}

void AAScene::visit() {
    if (!isVisible()) {
        return;
    }
    engine::pushMatrix();
    applyTransform();

    renderScene();
    if (sceneTarget_ != nullptr && crtTarget_ == nullptr) {
        sceneTarget_->visit();
    } else if (sceneTarget_ != nullptr && crtTarget_ != nullptr) {
        if (crtProgram_ != nullptr) {
            crtProgram_->lookUpBuiltinUniforms();
        }
        crtTarget_->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
        engine::Sprite* sprite = sceneTarget_->getSprite();
        sprite->setPosition(sceneTarget_->getPosition());
        sprite->visit();
        crtTarget_->endCapture();
        crtTarget_->visit();
    }

    if (engine::Array* children = getChildren()) {
        for (uint32_t i = 0; i < children->count(); ++i) {
            engine::RefPtr<Node> child(static_cast<Node*>(children->objectAt(i)));
            if (child->isPostProcessBypass()) {
                child->visit();
            }
        }
    }

    setArrivalOrder(0);
    engine::popMatrix();
}

}  // namespace game
