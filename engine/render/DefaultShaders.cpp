/*
 * Holds the GLSL text of the default programs and the table that pairs vertex stages with fragment
 * stages. Several stages serve more than one program, so an edit to one source can change several
 * rows. The varyings of a pair have to agree in name and type, and the attribute names in the
 * table have to match those in the vertex text.
 */
#include "engine/render/DefaultShaders.h"

#include "engine/render/GLStateCache.h"

namespace engine {

// U_MVPMatrix is used in the vertex stages without being declared, so the text does not compile
// alone: whoever builds a program has to put the declaration in front.
const char* const positionTextureColorVertex = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;

#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
#else
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
#endif

void main()
{
    gl_Position = U_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

namespace {

const char* const positionTextureColorFragment = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D U_Texture0;

void main()
{
    gl_FragColor = v_fragmentColor * texture2D(U_Texture0, v_texCoord);
}
)";

// The test looks at the texture's own alpha before the vertex colour is applied, so fading the
// vertices does not change which pixels are cut. The limit itself is cut too: with U_alpha_value
// at 0.5, a texel of alpha 0.5 is discarded and one of 0.6 is drawn.
const char* const positionTextureColorAlphaTestFragment = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D U_Texture0;
uniform float U_alpha_value;

void main()
{
    vec4 texColor = texture2D(U_Texture0, v_texCoord);
    // Alpha testing without the fixed-function pipeline.
    if (texColor.a <= U_alpha_value)
        discard;
    gl_FragColor = texColor * v_fragmentColor;
}
)";

const char* const positionColorVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;

#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
#else
varying vec4 v_fragmentColor;
#endif

void main()
{
    gl_Position = U_MVPMatrix * a_position;
    v_fragmentColor = a_color;
}
)";

// Serves two programs: the colour may come from a vertex attribute or, through
// positionUColorVertex, from a uniform. Both vertex stages write the same varying, so this stage
// needs no change between them.
const char* const positionColorFragment = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;

void main()
{
    gl_FragColor = v_fragmentColor;
}
)";

const char* const positionTextureVertex = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;

#ifdef GL_ES
varying mediump vec2 v_texCoord;
#else
varying vec2 v_texCoord;
#endif

void main()
{
    gl_Position = U_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
}
)";

const char* const positionTextureFragment = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec2 v_texCoord;
uniform sampler2D U_Texture0;

void main()
{
    gl_FragColor = texture2D(U_Texture0, v_texCoord);
}
)";

// One tint for the whole draw, taken from a uniform, so the vertices need no colour array. It
// shares its vertex stage with the untinted program.
const char* const positionTextureUColorFragment = R"(
#ifdef GL_ES
precision lowp float;
#endif

uniform vec4 u_color;
varying vec2 v_texCoord;
uniform sampler2D U_Texture0;

void main()
{
    gl_FragColor = texture2D(U_Texture0, v_texCoord) * u_color;
}
)";

// Only alpha is scaled by the coverage and the colour stays straight: a vertex alpha of 0.5 over a
// coverage of 0.5 gives alpha 0.25 with unchanged rgb.
const char* const positionTextureA8ColorFragment = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D U_Texture0;

void main()
{
    // Alpha-only textures: the vertex colour with the texture's coverage.
    gl_FragColor = vec4(v_fragmentColor.rgb, v_fragmentColor.a * texture2D(U_Texture0, v_texCoord).a);
}
)";

// The point size takes effect only when points are drawn; lines and triangles ignore it.
const char* const positionUColorVertex = R"(
attribute vec4 a_position;
uniform vec4 u_color;
uniform float u_pointSize;

#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
#else
varying vec4 v_fragmentColor;
#endif

void main()
{
    gl_Position = U_MVPMatrix * a_position;
    gl_PointSize = u_pointSize;
    v_fragmentColor = u_color;
}
)";

// A straight colour (1, 0.5, 0, 0.5) leaves here as (0.5, 0.25, 0, 0.5). The coordinate attribute
// is spelled a_texcoord, unlike in the other stages, so its table row cannot use the shared
// texCoord entry.
const char* const positionLengthTextureColorVertex = R"(
attribute vec4 a_position;
attribute vec2 a_texcoord;
attribute vec4 a_color;

#ifdef GL_ES
varying lowp vec4 v_color;
varying mediump vec2 v_texcoord;
#else
varying vec4 v_color;
varying vec2 v_texcoord;
#endif

void main()
{
    // Draw-node colours arrive straight; blending expects them premultiplied.
    v_color = vec4(a_color.rgb * a_color.a, a_color.a);
    v_texcoord = a_texcoord;
    gl_Position = U_MVPMatrix * a_position;
}
)";

// step gives 1 from zero upwards, so the rim itself is drawn: (0.6, 0.8) has length 1 and keeps
// its colour, while (1, 1) has length 1.41 and gives all zeros. Such pixels are not discarded;
// they still go through blending.
const char* const positionLengthTextureColorFragment = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_color;
varying vec2 v_texcoord;

void main()
{
    // Full colour inside the unit circle of the coordinate, nothing outside.
    gl_FragColor = v_color * step(0.0, 1.0 - length(v_texcoord));
}
)";

// The indices are the state cache's own attribute numbers, the same ones the drawing code passes
// to glVertexAttribPointer. A program bound to other numbers would read the wrong arrays.
constexpr DefaultShaderAttribute position{"a_position", VertexAttribPosition};
constexpr DefaultShaderAttribute color{"a_color", VertexAttribColor};
constexpr DefaultShaderAttribute texCoord{"a_texCoord", VertexAttribTexCoords};

}  // namespace

// An empty {} fills an unused slot and has a null name, so the number at the end of a row must
// equal its filled slots, which come first. ShaderPosition_uColor, for example, has one filled
// slot and the count 1.
const DefaultShaderSource defaultShaderSources[defaultShaderCount] = {
    {"ShaderPositionTextureColor", positionTextureColorVertex, positionTextureColorFragment,
     {position, color, texCoord}, 3},
    {"ShaderPositionTextureColorAlphaTest", positionTextureColorVertex, positionTextureColorAlphaTestFragment,
     {position, color, texCoord}, 3},
    {"ShaderPositionColor", positionColorVertex, positionColorFragment, {position, color, {}}, 2},
    {"ShaderPositionTexture", positionTextureVertex, positionTextureFragment, {position, texCoord, {}}, 2},
    {"ShaderPositionTexture_uColor", positionTextureVertex, positionTextureUColorFragment,
     {position, texCoord, {}}, 2},
    {"ShaderPositionTextureA8Color", positionTextureColorVertex, positionTextureA8ColorFragment,
     {position, color, texCoord}, 3},
    {"ShaderPosition_uColor", positionUColorVertex, positionColorFragment, {position, {}, {}}, 1},
    {"ShaderPositionLengthTextureColor", positionLengthTextureColorVertex, positionLengthTextureColorFragment,
     {position, color, {"a_texcoord", VertexAttribTexCoords}}, 3},
};

}  // namespace engine
