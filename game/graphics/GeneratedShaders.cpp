/*
 * Holds the fragment sources of two one-axis filters and the builder that links such a source with
 * a caller's vertex source. Both filters read U_Texture0 at v_texCoord, so the vertex source has
 * to write that varying. The second axis reads the picture the first one drew.
 */
#include "game/graphics/GeneratedShaders.h"

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/ProgramCache.h"

namespace game {

// With mSize 7, k is 3: j = 1 fetches taps 1 and 2 together, and j = 3 has no partner, so w2 is 0
// and the offset is exactly 3. Dividing by total cancels the weights' scale, so k = 0 returns the
// texel times OPACITY.
const char* const generatedBlurFragment = R"(
varying vec2 v_texCoord;
uniform sampler2D U_Texture0;
uniform vec2 resolution;
uniform vec2 direction;
uniform float sigma;
uniform float mSize;
uniform float OPACITY;

float weight(float j)
{
    return 0.39894 * exp(-0.5 * j * j / (sigma * sigma)) / sigma;
}

void main()
{
    int k = clamp(int((mSize - 1.0) / 2.0), 0, 24);
    vec2 texel = direction / resolution;
    float total = weight(0.0);
    vec4 sum = total * texture2D(U_Texture0, v_texCoord);
    // Taps j and j + 1 share one linearly filtered fetch between them, on
    // each side: the same sum with half the fetches.
    for (int j = 1; j <= k; j += 2) {
        float w1 = weight(float(j));
        float w2 = j + 1 <= k ? weight(float(j + 1)) : 0.0;
        float pair = w1 + w2;
        float offset = (float(j) * w1 + float(j + 1) * w2) / pair;
        sum += pair * (texture2D(U_Texture0, v_texCoord + texel * offset) +
                       texture2D(U_Texture0, v_texCoord - texel * offset));
        total += 2.0 * pair;
    }
    gl_FragColor = total > 0.0 ? sum / total * OPACITY : vec4(0.0);
}
)";

// The weights add up to about 10.4, so each division by 20 leaves about 0.52 of an even field. Two
// axes give 0.27, and the factor 5 lifts that to about 1.36 before gamma.
const char* const generatedInnerGlowFragment = R"(
varying vec2 v_texCoord;
uniform sampler2D U_Texture0;
uniform vec2 resolution;
uniform vec2 direction;
uniform float finalPass;

void main()
{
    vec4 sum = vec4(0.0);
    vec2 step = direction * 4.0 / resolution;
    for (int x = -10; x < 10; ++x) {
        vec4 texel = texture2D(U_Texture0, v_texCoord + step * float(x));
        if (finalPass < 0.5) {
            texel = clamp(pow(texel, vec4(2.2)), 0.0, 1.0);
        }
        sum += texel * exp(-float(x * x) / 36.0);
    }
    sum /= 20.0;
    if (finalPass > 0.5) {
        sum *= 5.0;
        sum = vec4(pow(sum.rgb, vec3(1.0 / 2.2)), sum.a) * 0.8;
    }
    gl_FragColor = sum;
}
)";

engine::GLProgram* buildGeneratedProgram(const char* vertexSource, const char* fragmentSource,
                                         const std::string& name) {
    engine::GLProgram* result =
        engine::GLProgram::createShared(engine::standardSources(vertexSource, fragmentSource, name, name));
    // A null result is logged and still returned, so callers test it before setting uniforms.
    if (result == nullptr) {
        engine::logMessage("GENERATED PROGRAM COULD NOT BE BUILT: %s", name.c_str());
    }
    return result;
}

}  // namespace game
