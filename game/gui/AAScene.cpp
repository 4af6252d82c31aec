/*
 * Draws its children as one picture that shockwave rings and a CRT effect can distort, and takes
 * cheaper ways when no wave shows. A visit draws them straight into the frame, straight with the
 * waves' box redrawn over them, or into a target that is then blitted or drawn to the window. The
 * choice rests on the shockwave program's uniforms, which hold the wave state and are read back by
 * shockwaveArea. Children marked as post-process bypass are visited afterwards. Before
 * setShockwaveShader has made the target, those are the only ones shown.
 */
#include "game/gui/AAScene.h"

#include "engine/base/Array.h"
#include "engine/base/EnvironmentSwitch.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/render/FrameTarget.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/MatrixStack.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/WindowWayStorage.h"
#include "engine/platform/DesignSize.h"
#include "engine/scene/Director.h"
#include "game/gui/TexturedLayer.h"
#include "game/shell/GameSettings.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

// When off, drawsWavesOverFrame refuses, and a frame with waves goes through the target.
bool wavesOverStraightFrame = true;

using engine::logMessage;

// When off, blitSceneTarget refuses, and the target is drawn as a sprite instead.
bool sceneShownByBlit = true;
// When on, the target is shown even where a bypass layer would hide it completely.
bool sceneShownUnderCoveringLayer = false;
// When false, a target that holds nothing but its clear is not copied: blitSceneTarget clears the
// window to the same colour instead.
bool sceneBareTargetCopied = engine::environmentSwitchedOff("TESSARY_BARE_TARGET_CLEARED");

// U_MVPMatrix is used here without a declaration, as is U_Time in the CRT text, so these sources
// compile only with the engine's declarations put in front.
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

// Serves twice: as the scene's one program when the scene shader is bypassed, and otherwise as the
// cheap program for pixels that no wave moves.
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
uniform float ROWS_TOP_FIRST;

void main()
{
    if (!enable_shockwave) {
        gl_FragColor = texture2D(Texture, v_texCoord);
        return;
    }
    // Screen rows run bottom up; a target kept the window's way stores them
    // top first.
    vec2 pixel = vec2(v_texCoord.x, mix(v_texCoord.y, 1.0 - v_texCoord.y, ROWS_TOP_FIRST)) * SCREEN_SIZE;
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
            coord.y = mix(coord.y, 1.0 - coord.y, ROWS_TOP_FIRST);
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
    // The caller receives the reference that comes with new and has to release it; the failure
    // paths below release it themselves.
    auto* program = new engine::GLProgram();
    if (!program->initFromSources(AAScene::vertexShaderSource, fragmentSource, "scene vertex source", name)) {
        program->release();
        return nullptr;
    }
    // Attribute locations take effect at the next link, so they have to be bound before it.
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

// A target covering the window, shown centred with linear filtering; kept
// the window's way when asked (and the driver can).
engine::RenderTexture* makeWindowTarget(float width, float height, bool windowWay) {
    // The texture gets whole pixels, while the position below uses the untruncated half size.
    const int wide = static_cast<int>(width);
    const int high = static_cast<int>(height);
    engine::RenderTexture* target = windowWay ? engine::RenderTexture::createWindowWay(wide, high)
                                              : engine::RenderTexture::createWithSize(wide, high);
    if (target == nullptr) {
        return nullptr;
    }
    target->setAnchorPoint(engine::Point(0.5f, 0.5f));
    target->setPosition(engine::Point(width / 2.0f, height / 2.0f));
    target->getSprite()->getTexture()->useLinearFiltering();
    // This is the reference that sceneTarget_ or crtTarget_ holds until it is released by the
    // destructor or by a remake.
    target->retain();
    return target;
}

}  // namespace

AAScene::AAScene() = default;

AAScene::~AAScene() {
    logMessage("RELEASE AA SCENE TEXTURES");
    engine::releaseReference(sceneTarget_);
    engine::releaseReference(crtTarget_);
    engine::releaseReference(sceneProgram_);
    engine::releaseReference(stillProgram_);
    engine::releaseReference(crtProgram_);
}

AAScene* AAScene::create() {
    auto* scene = new AAScene();
    if (scene->init()) {
        // The caller gets no reference of its own and must retain the scene or add it to a parent
        // to keep it.
        return engine::autoreleased(scene);
    }
    delete scene;
    return nullptr;
}

bool AAScene::init() { return Node::init(); }

// Makes the targets and programs that do not exist yet. The argument reaches the uniform only in
// the call that makes the scene target; a later call goes straight on to the CRT part.
void AAScene::setShockwaveShader(bool enable) {
    const GameSettings& settings = GameSettings::instance();
    const bool bypass = settings.bypassSceneShader;
    // The window in points: the targets cover exactly what the scene shows.
    const engine::Size window = engine::Director::instance()->getWinSize();

    if (sceneTarget_ == nullptr) {
        sceneTarget_ = makeSceneTarget();
        if (sceneTarget_ == nullptr) {
            logMessage("SCENE TARGET COULD NOT BE MADE");
            return;
        }
        engine::releaseReference(sceneProgram_);
        engine::releaseReference(stillProgram_);
        sceneProgram_ = bypass ? buildProgram(copyShaderSource, "scene copy source")
                               : buildProgram(shockwaveShaderSource, "shockwave source");
        // A null stillProgram_ tells drawSceneTarget that there is just one program and nothing to
        // choose between.
        if (!bypass) {
            stillProgram_ = buildProgram(copyShaderSource, "scene copy source");
        }
        if (sceneProgram_ != nullptr) {
            sceneTarget_->getSprite()->setShaderProgram(sceneProgram_);
            // Uniforms are written to the current program, so it has to be made current before the
            // calls below.
            engine::useProgram(sceneProgram_->getProgramHandle());
            if (!bypass) {
                sceneProgram_->setUniform2f("SCREEN_SIZE", window.width, window.height);
                sceneProgram_->setUniform1i("enable_shockwave", enable ? 1 : 0);
                sceneProgram_->setUniform1i("SHOCKWAVE_COUNT", 0);
                sceneProgram_->setUniform1f("ROWS_TOP_FIRST", sceneTarget_->keptWindowWay() ? 1.0f : 0.0f);
                logMessage("shock_wave_shader_set_to: %d", enable ? 1 : 0);
            }
        }
    }

    // Separate from the block above, so that the CRT effect can be switched on after the scene
    // target was made. The target then stays until the destructor.
    if (settings.crtEffect && crtTarget_ == nullptr) {
        crtTarget_ = makeWindowTarget(window.width, window.height, false);
        if (crtTarget_ == nullptr) {
            logMessage("CRT TARGET COULD NOT BE MADE");
            return;
        }
        engine::releaseReference(crtProgram_);
        crtProgram_ = buildProgram(crtShaderSource, "crt source");
        if (crtProgram_ != nullptr) {
            crtTarget_->getSprite()->setShaderProgram(crtProgram_);
            // Relies on buildProgram having left the new program current.
            crtProgram_->setUniform2f("frameBufSize", window.width, window.height);
        }
    }
}

engine::RenderTexture* AAScene::makeSceneTarget() const {
    // A scene that is drawn straight is excluded because drawsWavesOverFrame refuses a target kept
    // the window's way.
    const engine::Size window = engine::Director::instance()->getWinSize();
    // A target shown by a blit is copied into the window at nearly every
    // frame: kept its way, that copy is a memory copy.
    return makeWindowTarget(window.width, window.height,
                            engine::targetsKeptWindowWay && shownByBlitWhenStill_ && !drawnStraightWhenStill_);
}

// Swaps the target for one made under the present settings, while the programs and the wave
// uniforms they hold stay as they are. Without a target there is nothing to swap.
void AAScene::remakeSceneTarget() {
    if (sceneTarget_ == nullptr) {
        return;
    }
    // Made before the old one goes: a new target never takes the old one's
    // address, which those who kept a picture of it compare.
    engine::RenderTexture* target = makeSceneTarget();
    // On failure the old target stays in use.
    if (target == nullptr) {
        logMessage("SCENE TARGET COULD NOT BE MADE");
        return;
    }
    // The new sprite takes over the program of the old one, so this must come before the old
    // target is released.
    target->getSprite()->setShaderProgram(sceneTarget_->getSprite()->getShaderProgram());
    engine::releaseReference(sceneTarget_);
    sceneTarget_ = target;
    // The plain copy program has no such uniform and is skipped. For the shockwave program the
    // value must follow the new target, or the waves would be mirrored top to bottom.
    if (sceneProgram_ != nullptr && sceneProgram_->uniformLocation("ROWS_TOP_FIRST") >= 0) {
        engine::useProgram(sceneProgram_->getProgramHandle());
        sceneProgram_->setUniform1f("ROWS_TOP_FIRST", sceneTarget_->keptWindowWay() ? 1.0f : 0.0f);
    }
}

// True when the children can go straight into the frame and just the waves' box needs the target's
// texture. The uniform read-back comes last in the condition, so the cheaper tests spare it.
bool AAScene::drawsWavesOverFrame() const {
    float bounds[4] = {};
    if (!wavesOverStraightFrame || !drawnStraightWhenStill_ || sceneTarget_ == nullptr || crtTarget_ != nullptr ||
        stillProgram_ == nullptr || sceneTarget_->keptWindowWay() || glIsEnabled(GL_SCISSOR_TEST) ||
        shockwaveArea(bounds) != WaveArea::Part) {
        return false;
    }
    const engine::Texture2D* texture = sceneTarget_->getTexture();
    GLint viewport[4] = {0, 0, 0, 0};
    // The frame's pixels are copied into the texture one to one, so the viewport must have exactly
    // the texture's size.
    glGetIntegerv(GL_VIEWPORT, viewport);
    return texture != nullptr && viewport[2] == static_cast<GLint>(texture->getPixelsWide()) &&
           viewport[3] == static_cast<GLint>(texture->getPixelsHigh());
}

// With no visible wave and no CRT pass the target would show the children unchanged, so the detour
// through it can be left out.
bool AAScene::drawsStraight() const {
    float bounds[4] = {};
    return drawnStraightWhenStill_ && sceneTarget_ != nullptr && crtTarget_ == nullptr &&
           shockwaveArea(bounds) == WaveArea::None;
}

void AAScene::renderScene() {
    if (sceneTarget_ == nullptr) {
        return;
    }
    // Opaque black, the same clear that clearFrameAsTarget gives the window, so children blend
    // alike on either way.
    sceneTarget_->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 1.0f);
    drawCapturedChildren();
    sceneTarget_->endCapture();
}

// True when no visible, captured child other than the given one exists. It does not test whether
// the given node is among the children, and a null node or a missing child list gives false.
bool AAScene::targetHoldsOnly(const engine::Node* child) {
    engine::Array* children = getChildren();
    if (child == nullptr || children == nullptr) {
        return false;
    }
    for (uint32_t i = 0; i < children->count(); ++i) {
        const auto* other = static_cast<const engine::Node*>(children->objectAt(i));
        if (other != child && !other->isPostProcessBypass() && other->isVisible()) {
            return false;
        }
    }
    return true;
}

void AAScene::clearFrameAsTarget() {
    GLfloat saved[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, saved);
    // A scissor rectangle would limit the clear, so it is switched off for it and restored below,
    // as is the clear colour.
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(saved[0], saved[1], saved[2], saved[3]);
    if (scissor == GL_TRUE) {
        glEnable(GL_SCISSOR_TEST);
    }
}

void AAScene::drawCapturedChildren() {
    engine::Array* children = getChildren();
    if (children != nullptr && children->count() > 0) {
        // The loops below depend on this order: the first stops at the first child with a z order
        // of 0 or more, and the second carries on from that same index.
        sortChildren();
        uint32_t i = 0;
        for (; i < children->count(); ++i) {
            // The reference keeps the child alive if its own visit removes it from the scene. For
            // the same reason the count is read again on every pass.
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
}

namespace {

// Element `index` of a float uniform (array) as the program holds it.
float uniformValue(const engine::GLProgram& program, const std::string& name, int index) {
    // Array elements are looked up by a name such as "shockwave_times[3]". A location below 0
    // means that the program has no such element, and the value reads as 0.
    const int32_t location = program.uniformLocation((name + "[" + std::to_string(index) + "]").c_str());
    GLfloat value = 0.0f;
    if (location >= 0) {
        glGetUniformfv(program.getProgramHandle(), location, &value);
    }
    return value;
}

float uniformValue(const engine::GLProgram& program, const char* name) {
    const int32_t location = program.uniformLocation(name);
    // Room for two, because glGetUniformfv writes as many floats as the uniform has components; a
    // vec2 therefore fits, and its first component is returned.
    GLfloat value[2] = {0.0f, 0.0f};
    if (location >= 0) {
        glGetUniformfv(program.getProgramHandle(), location, value);
    }
    return value[0];
}

}  // namespace

// Finds the box round all pixels that the shockwave program would move, with the same arithmetic
// as the shader. The bounds are left, bottom, right and top as fractions of the screen, and
// callers may use them only when the result is Part.
AAScene::WaveArea AAScene::shockwaveArea(float bounds[4]) const {
    if (sceneProgram_ == nullptr) {
        return WaveArea::None;
    }
    const int32_t enabledAt = sceneProgram_->uniformLocation("enable_shockwave");
    const int32_t countAt = sceneProgram_->uniformLocation("SHOCKWAVE_COUNT");
    const int32_t screenAt = sceneProgram_->uniformLocation("SCREEN_SIZE");
    // The plain copy program lacks these uniforms, so a bypassed scene shader comes out as having
    // no waves.
    if (enabledAt < 0 || countAt < 0 || screenAt < 0) {
        return WaveArea::None;
    }
    const GLuint handle = sceneProgram_->getProgramHandle();
    GLint enabled = 0;
    GLint count = 0;
    GLfloat screen[2] = {0.0f, 0.0f};
    glGetUniformiv(handle, enabledAt, &enabled);
    glGetUniformiv(handle, countAt, &count);
    glGetUniformfv(handle, screenAt, screen);
    if (enabled == 0 || count <= 0) {
        return WaveArea::None;
    }
    // Without a usable screen size the fractions cannot be formed, so the whole picture goes
    // through the shockwave program. Written as a negation so that NaN ends here too.
    if (!(screen[0] > 0.0f && screen[1] > 0.0f)) {
        return WaveArea::Whole;
    }
    const float scale = uniformValue(*sceneProgram_, "GAME_SCALE");
    bool any = false;
    bounds[0] = bounds[1] = 1.0f;
    bounds[2] = bounds[3] = 0.0f;
    for (int i = 0; i < std::min(static_cast<int>(count), maxShockwaves); ++i) {
        const float t = uniformValue(*sceneProgram_, "shockwave_times", i);
        // Finished waves are skipped just as in the shader; counting them would keep the expensive
        // way in use for nothing.
        if (t >= 1.0f) {
            continue;
        }
        // A pixel moves when its distance d from the centre has
        // inner < d < inner + width.
        const float radius = uniformValue(*sceneProgram_, "shockwave_radiuses", i);
        // A wave at (400, 300) with radius 300, time 0.5 and scale 1 has inner 150, width 50 and
        // reach 200. On an 800 x 600 screen its box runs from 0.2475 to 0.7525 across.
        const float inner = radius * t * scale;
        const float width = t * radius / 3.0f * scale;
        const float x = uniformValue(*sceneProgram_, "shockwave_positions_x", i);
        const float y = uniformValue(*sceneProgram_, "shockwave_positions_y", i);
        const float reach = inner + width;
        // A box cannot be trusted to hold such a wave, so the whole screen is reported.
        if (!std::isfinite(reach) || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(width)) {
            return WaveArea::Whole;
        }
        // At time 0 the ring has no width and moves no pixel.
        if (!(width > 0.0f) || !(reach > 0.0f)) {
            continue;
        }
        // As fractions of the screen, two pixels wider all round.
        const float x0 = (x - reach - 2.0f) / screen[0];
        const float x1 = (x + reach + 2.0f) / screen[0];
        const float y0 = (y - reach - 2.0f) / screen[1];
        const float y1 = (y + reach + 2.0f) / screen[1];
        // The first counted wave sets the box and later ones widen it. Taking the minimum with the
        // starting 1 would give a wrong edge for a wave beyond the right or top border.
        bounds[0] = any ? std::min(bounds[0], x0) : x0;
        bounds[1] = any ? std::min(bounds[1], y0) : y0;
        bounds[2] = any ? std::max(bounds[2], x1) : x1;
        bounds[3] = any ? std::max(bounds[3], y1) : y1;
        any = true;
    }
    // A joint box that lies wholly off the screen counts as no wave.
    if (!any || bounds[2] <= 0.0f || bounds[3] <= 0.0f || bounds[0] >= 1.0f || bounds[1] >= 1.0f) {
        return WaveArea::None;
    }
    if (bounds[0] <= 0.0f && bounds[1] <= 0.0f && bounds[2] >= 1.0f && bounds[3] >= 1.0f) {
        return WaveArea::Whole;
    }
    return WaveArea::Part;
}

// Shows the target with the cheapest program for each region. The drawing is passed in because it
// is the target's visit on the plain way and the sprite's visit inside the CRT capture.
void AAScene::drawSceneTarget(const std::function<void()>& draw) {
    engine::Sprite* sprite = sceneTarget_->getSprite();
    // With a single program the sprite already carries what it needs.
    if (stillProgram_ == nullptr) {
        draw();
        return;
    }
    float bounds[4] = {};
    const WaveArea area = shockwaveArea(bounds);
    // Splitting needs the scissor rectangle for itself. If one is already set, a single draw is
    // made, with the shockwave program even when the waves cover just a part.
    if (area != WaveArea::Part || glIsEnabled(GL_SCISSOR_TEST)) {
        sprite->setShaderProgram(area == WaveArea::None ? stillProgram_ : sceneProgram_);
        draw();
        return;
    }
    // Outside the waves' box the shockwave program samples each pixel where
    // it is: the plain copy draws the same there at a fraction of the cost.
    // The box and the four bands round it split the target's pixels.
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Low edges round down, high edges up.
    const auto across = [&](float fraction, int axis, bool high) {
        // The clamp keeps the box inside the viewport. For a width of 1000 the fraction 0.2505
        // gives 250 as a low edge and 251 as a high one, so a partly touched pixel belongs to the
        // box.
        const float pixels = std::clamp(fraction, 0.0f, 1.0f) * static_cast<float>(viewport[axis + 2]);
        return viewport[axis] + static_cast<GLint>(high ? std::ceil(pixels) : std::floor(pixels));
    };
    const GLint left = viewport[0];
    const GLint bottom = viewport[1];
    const GLint right = viewport[0] + viewport[2];
    const GLint top = viewport[1] + viewport[3];
    const GLint x0 = across(bounds[0], 0, false);
    const GLint y0 = across(bounds[1], 1, false);
    // Keeps the size from going negative, which glScissor rejects.
    const GLint x1 = std::max(across(bounds[2], 0, true), x0);
    const GLint y1 = std::max(across(bounds[3], 1, true), y0);
    // For a viewport of 800 x 600 and a box from (198, 98) to (602, 502), the parts are the box of
    // 404 x 404, two bands of 800 x 98 and two of 198 x 404, together 480000 pixels. A gap would
    // leave pixels undrawn, and an overlap would blend them twice.
    const struct {
        GLint x, y, w, h;
        bool waves;
    } parts[] = {
        {x0, y0, x1 - x0, y1 - y0, true},
        {left, bottom, right - left, y0 - bottom, false},
        {left, y1, right - left, top - y1, false},
        {left, y0, x0 - left, y1 - y0, false},
        {x1, y0, right - x1, y1 - y0, false},
    };
    glEnable(GL_SCISSOR_TEST);
    for (const auto& part : parts) {
        // A box that touches an edge of the viewport leaves no band on that side.
        if (part.w <= 0 || part.h <= 0) {
            continue;
        }
        glScissor(part.x, part.y, part.w, part.h);
        sprite->setShaderProgram(part.waves ? sceneProgram_ : stillProgram_);
        draw();
    }
    // Scissoring was off on entry, as tested above, so switching it off restores the state.
    glDisable(GL_SCISSOR_TEST);
}

// Shows the target by copying its pixels. True means that the window is done; false means that
// nothing was drawn and the caller has to draw the target itself.
bool AAScene::blitSceneTarget() {
    if (!sceneShownByBlit || !shownByBlitWhenStill_ || sceneTarget_ == nullptr || crtTarget_ != nullptr) {
        return false;
    }
    float bounds[4] = {};
    // A blit runs no shader, so it cannot move pixels for a wave, and a scissor rectangle would
    // cut it.
    if (shockwaveArea(bounds) != WaveArea::None || glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE) {
        return false;
    }
    // Shown as it stands: neither the scene nor the target's sprite moved,
    // scaled, turned or tinted, the sprite where the target puts it.
    const engine::Sprite* sprite = sceneTarget_->getSprite();
    // A copy can reproduce none of these settings, so one that differs from its neutral value
    // sends the target the sprite way.
    const engine::Point position = getPosition();
    if (position.x != 0.0f || position.y != 0.0f || getScaleX() != 1.0f || getScaleY() != 1.0f ||
        getRotation() != 0.0f || getSkewX() != 0.0f || getSkewY() != 0.0f || sprite == nullptr ||
        !sprite->isVisible() || sprite->getDisplayedOpacity() != 255 ||
        sprite->getDisplayedColor() != engine::colorWhite || !sceneTarget_->isVisible() ||
        sceneTarget_->getScaleX() != 1.0f || sceneTarget_->getScaleY() != 1.0f || sceneTarget_->getRotation() != 0.0f) {
        return false;
    }
    const engine::Texture2D* texture = sceneTarget_->getTexture();
    if (texture == nullptr) {
        return false;
    }
    const auto width = static_cast<GLint>(texture->getContentSizeInPixels().width);
    const auto height = static_cast<GLint>(texture->getContentSizeInPixels().height);
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
    // The blit counts window pixels and ignores the viewport, so the viewport has to start at 0, 0
    // and match the picture's size. A multisampled window is left to the sprite way.
    if (viewport[0] != 0 || viewport[1] != 0 || viewport[2] != width || viewport[3] != height || samples != 0) {
        return false;
    }
    if (!sceneBareTargetCopied && targetHoldsOnlyItsClear()) {
        // What the copy would leave, inside the viewport only.
        GLfloat saved[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        glGetFloatv(GL_COLOR_CLEAR_VALUE, saved);
        // glClear ignores the viewport, so the scissor rectangle confines it. Scissoring is known
        // to be off here and is switched off again afterwards.
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, width, height);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(saved[0], saved[1], saved[2], saved[3]);
        glDisable(GL_SCISSOR_TEST);
        clearedForBareTarget_ = true;
        return true;
    }
    // Just the read binding is changed and put back; the bound draw framebuffer is the one that
    // receives the copy.
    GLint readFramebuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneTarget_->getFramebuffer());
    // Source and destination rectangles are equal, so each pixel lands on its own place and
    // nothing is filtered.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer));
    return true;
}

// Expects the children to be in the frame already. It copies the waves' surroundings from the
// frame into the target's texture and then draws the box from there through the shockwave program.
// The detour is needed because the shader must read unmoved pixels while it replaces them.
void AAScene::showWavesOverFrame() {
    float bounds[4] = {};
    engine::Texture2D* texture = sceneTarget_ != nullptr ? sceneTarget_->getTexture() : nullptr;
    if (texture == nullptr || shockwaveArea(bounds) != WaveArea::Part) {
        return;
    }
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The box as drawSceneTarget cuts it: low edges round down, high up.
    const auto across = [&](float fraction, int axis, bool high) {
        const float pixels = std::clamp(fraction, 0.0f, 1.0f) * static_cast<float>(viewport[axis + 2]);
        // Counted from the viewport's corner, unlike in drawSceneTarget, because the numbers also
        // address texels; the corner is added where the frame is meant.
        return static_cast<GLint>(high ? std::ceil(pixels) : std::floor(pixels));
    };
    const GLint x0 = across(bounds[0], 0, false);
    const GLint y0 = across(bounds[1], 1, false);
    const GLint x1 = std::max(across(bounds[2], 0, true), x0);
    const GLint y1 = std::max(across(bounds[3], 1, true), y0);
    if (x1 <= x0 || y1 <= y0) {
        return;
    }
    // Every texel a wave in the box may read.
    const GLint readX0 = std::max(x0 - waveReadReach, 0);
    // The margin reaches past the box because a moved pixel samples away from its own place;
    // without it, old texture content would show at the rim. Clamping keeps the copy inside the
    // texture, which drawsWavesOverFrame found to be as large as the viewport.
    const GLint readY0 = std::max(y0 - waveReadReach, 0);
    const GLint readX1 = std::min(x1 + waveReadReach, viewport[2]);
    const GLint readY1 = std::min(y1 + waveReadReach, viewport[3]);
    // The copy writes into the bound texture, so the target's has to be bound first.
    engine::bindTexture2D(texture->getName());
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, readX0, readY0, viewport[0] + readX0, viewport[1] + readY0, readX1 - readX0,
                        readY1 - readY0);
    // The moved pixels replace the box: over the target's way they land
    // on the cleared window, not on the children already drawn there.
    engine::Sprite* sprite = sceneTarget_->getSprite();
    const engine::BlendFunc blend = sprite->getBlendFunc();
    sprite->setBlendFunc(engine::BlendFunc{engine::blendOne, engine::blendZero});
    glEnable(GL_SCISSOR_TEST);
    // Limits the draw to the box: outside the copied area the texture holds no picture of this
    // frame.
    glScissor(viewport[0] + x0, viewport[1] + y0, x1 - x0, y1 - y0);
    sprite->setShaderProgram(sceneProgram_);
    sceneTarget_->visit();
    glDisable(GL_SCISSOR_TEST);
    // The other ways of showing the target use the same sprite and need its own blending back.
    sprite->setBlendFunc(blend);
}

bool AAScene::coveringLayerKeptWindowWay() const {
    // The covering layer copies its texture whole onto the frame target: kept
    // alike, that copy and the target's into the window are memory copies.
    engine::Array* children = getChildren();
    for (uint32_t i = 0; children != nullptr && i < children->count(); ++i) {
        // The cast gives null for children of other types, which are passed over.
        auto* layer = dynamic_cast<TexturedLayer*>(static_cast<engine::Node*>(children->objectAt(i)));
        if (layer != nullptr && layer->isPostProcessBypass() && layer->isVisible() &&
            layer->getLayerTexture() != nullptr && layer->getLayerTexture()->keptWindowWay()) {
            return true;
        }
    }
    return false;
}

// When this is true, visit does not show the target at all, so the tests must establish that one
// layer hides every pixel of it. Any doubt gives false, which merely costs the drawing.
bool AAScene::coveredByBypassLayer() {
    engine::Array* children = getChildren();
    if (sceneShownUnderCoveringLayer || children == nullptr || crtTarget_ != nullptr) {
        return false;
    }
    // The layer's design-size picture on the frame's pixels one to one.
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[0] != 0 || viewport[1] != 0 || viewport[2] != static_cast<GLint>(engine::designWidth) ||
        viewport[3] != static_cast<GLint>(engine::designHeight) || glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE) {
        return false;
    }
    // Scene and layer standing where their points are the frame's pixels.
    const engine::AffineTransform identity;
    // A moved or scaled scene would move the layer with it and could uncover part of the frame.
    if (localToParentTransform() != identity) {
        return false;
    }
    for (uint32_t i = 0; i < children->count(); ++i) {
        auto* layer = dynamic_cast<TexturedLayer*>(static_cast<Node*>(children->objectAt(i)));
        if (layer != nullptr && layer->isPostProcessBypass() && layer->isVisible() &&
            layer->localToParentTransform() == identity && layer->bottomCoversLayer()) {
            return true;
        }
    }
    return false;
}

void AAScene::showSceneTarget() {
    // Reset at every show, since blitSceneTarget sets it only when it clears instead of copying.
    clearedForBareTarget_ = false;
    // The copy is tried first; a refusal leads to the sprite way, directly or through the CRT
    // target.
    blittedLastShow_ = blitSceneTarget();
    if (blittedLastShow_) {
        return;
    }
    if (sceneTarget_ != nullptr && crtTarget_ == nullptr) {
        drawSceneTarget([this] { sceneTarget_->visit(); });
    } else if (sceneTarget_ != nullptr && crtTarget_ != nullptr) {
        if (crtProgram_ != nullptr) {
            crtProgram_->lookUpBuiltinUniforms();
        }
        // With the CRT effect the picture passes two targets: the waves are applied while drawing
        // into this one, and its own program is applied when it is visited below.
        crtTarget_->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
        engine::Sprite* sprite = sceneTarget_->getSprite();
        // The sprite is visited by itself here, without its target, so it has to carry the
        // target's position.
        sprite->setPosition(sceneTarget_->getPosition());
        drawSceneTarget([sprite] { sprite->visit(); });
        crtTarget_->endCapture();
        crtTarget_->visit();
    }
}

// The ways are tried from the cheapest on. Whichever is taken, the bypass children come last and
// so lie over the picture, untouched by waves and CRT.
void AAScene::visit() {
    if (!isVisible()) {
        return;
    }
    engine::pushMatrix();
    applyTransform();

    // Kept apart from hidUnderLayer_, which the two straight ways do not update and which may
    // therefore hold an earlier frame's answer.
    bool covered = false;
    if (drawsStraight()) {
        clearFrameAsTarget();
        drawCapturedChildren();
    } else if (drawsWavesOverFrame()) {
        clearFrameAsTarget();
        drawCapturedChildren();
        showWavesOverFrame();
    } else {
        // The target is filled even when a layer then hides it, so it holds this frame's picture
        // in either case.
        renderScene();
        hidUnderLayer_ = coveredByBypassLayer();
        covered = hidUnderLayer_;
        if (!hidUnderLayer_) {
            showSceneTarget();
        }
    }

    // Under a covering layer the frame holds only its clear: the target
    // starts as the frame stands.
    copiedFrameOnce_ = false;
    // Collecting the bypass children in a frame target is tried only when the scene itself left
    // nothing in the window that they would have to be blended over.
    if (covered && engine::frameCopiedOnce) {
        if (frameTarget_ == nullptr) {
            frameTarget_ = std::make_unique<engine::FrameTarget>();
        }
        copiedFrameOnce_ = frameTarget_->begin(coveringLayerKeptWindowWay());
    }
    if (engine::Array* children = getChildren()) {
        for (uint32_t i = 0; i < children->count(); ++i) {
            // Held for the same reason as in drawCapturedChildren: a visit may remove the child.
            engine::RefPtr<Node> child(static_cast<Node*>(children->objectAt(i)));
            if (child->isPostProcessBypass()) {
                child->visit();
            }
        }
    }
    // The end belongs to a begin that succeeded; after a refusal the children went straight into
    // the window.
    if (copiedFrameOnce_) {
        frameTarget_->end();
    }

    setArrivalOrder(0);
    engine::popMatrix();
}

}  // namespace game
