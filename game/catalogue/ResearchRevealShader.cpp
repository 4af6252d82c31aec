/*
 * Builds the GL program for a picture that glitches in. The engine's stock vertex shader is paired
 * with the fragment source held here, which chooses between fading and plain drawing by the sign
 * of fade_in_ratio. While fading, alpha is the largest of the three shifted samples, so a colour
 * fringe is not cut off at the picture's edge. The code that draws must set the three effect
 * uniforms, with resolution.x above 0 because the shift is divided by it.
 */
#include "game/catalogue/ResearchRevealShader.h"

#include "engine/base/Log.h"
#include "engine/render/DefaultShaders.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLStateCache.h"

namespace game {

namespace {

// Two-dimensional simplex noise in its published mod289 / permute form,
// then the three-channel wiggle.
const char* const revealFragment = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D U_Texture0;
uniform vec2 resolution;
uniform float time;
uniform float fade_in_ratio;

vec3 mod289(vec3 x) { return x - floor(x * (1.0 / 289.0)) * 289.0; }
vec2 mod289(vec2 x) { return x - floor(x * (1.0 / 289.0)) * 289.0; }
vec3 permute(vec3 x) { return mod289(((x * 34.0) + 1.0) * x); }

float snoise(vec2 v)
{
    const vec4 C = vec4(0.211324865405187, 0.366025403784439, -0.577350269189626, 0.024390243902439);
    vec2 i = floor(v + dot(v, C.yy));
    vec2 x0 = v - i + dot(i, C.xx);
    vec2 i1 = (x0.x > x0.y) ? vec2(1.0, 0.0) : vec2(0.0, 1.0);
    vec4 x12 = x0.xyxy + C.xxzz;
    x12.xy -= i1;
    i = mod289(i);
    vec3 p = permute(permute(i.y + vec3(0.0, i1.y, 1.0)) + i.x + vec3(0.0, i1.x, 1.0));
    vec3 m = max(0.5 - vec3(dot(x0, x0), dot(x12.xy, x12.xy), dot(x12.zw, x12.zw)), 0.0);
    m = m * m;
    m = m * m;
    vec3 x = 2.0 * fract(p * C.www) - 1.0;
    vec3 h = abs(x) - 0.5;
    vec3 ox = floor(x + 0.5);
    vec3 a0 = x - ox;
    m *= 1.79284291400159 - 0.85373472095314 * (a0 * a0 + h * h);
    vec3 g;
    g.x = a0.x * x0.x + h.x * x0.y;
    g.yz = a0.yz * x12.xz + h.yz * x12.yw;
    return 130.0 * dot(m, g);
}

void main()
{
    vec4 colour;
    if (fade_in_ratio >= 0.0) {
        float wiggle = snoise(vec2(time * 5.0, v_texCoord.y * 80.0)) * 8.0;
        float shift = wiggle * (2.0 / resolution.x) * (1.0 - fade_in_ratio);
        vec4 red = texture2D(U_Texture0, v_texCoord + vec2(-shift, 0.0));
        vec4 green = texture2D(U_Texture0, v_texCoord + vec2(shift, 0.0));
        vec4 blue = texture2D(U_Texture0, v_texCoord + vec2(2.0 * shift, 0.0));
        colour = vec4(red.r, green.g, blue.b, max(max(red.a, green.a), blue.a)) * fade_in_ratio;
    } else {
        colour = texture2D(U_Texture0, v_texCoord);
    }
    gl_FragColor = colour * v_fragmentColor;
}
)";

}  // namespace

// The sideways shift is wiggle * 2 / width * (1 - ratio), in texture coordinates. With a wiggle of
// 8, a width of 128 and a ratio of 0.5 it is 0.0625, or 8 pixels; blue is shifted by twice that.
engine::GLProgram* createResearchRevealProgram() {
    auto* program = new engine::GLProgram();
    bool built =
        program->initFromSources(engine::positionTextureColorVertex, revealFragment, "research reveal vertex",
                                 "research reveal fragment");
    if (built) {
        // Attribute locations take effect at the next link, so these calls must stay ahead of
        // link().
        program->bindAttribLocation("a_position", engine::VertexAttribPosition);
        program->bindAttribLocation("a_color", engine::VertexAttribColor);
        program->bindAttribLocation("a_texCoord", engine::VertexAttribTexCoords);
        built = program->link();
    }
    // A failed compile skips the link and ends here too, so both failures give up the new program
    // in one place.
    if (!built) {
        engine::logMessage("RESEARCH REVEAL PROGRAM COULD NOT BE BUILT");
        program->release();
        return nullptr;
    }
    // Uniform locations exist only once the program has linked.
    program->lookUpBuiltinUniforms();
    return engine::autoreleased(program);
}

}  // namespace game
