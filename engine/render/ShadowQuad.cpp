/*
 * Draws single quads with a program built on first demand, whose uniform locations are looked up
 * once and kept in a file-wide array. drawShadowQuad asks for the program itself, fills the
 * uniforms and then draws from a stack array, so its callers need no set-up call. Program and
 * locations are set together and dropped together.
 */
#include "engine/render/ShadowQuad.h"

#include <GL/glew.h>

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/GLCheck.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLStateCache.h"

namespace engine {

float gameViewScale = 1.0f;

namespace {

// The uniform names as the shader files spell them.
enum ShadowUniform {
    // The order must match shadowUniformNames, and the four polygon corners must stay consecutive:
    // drawShadowQuad reaches them as ShadowPoly0 + i.
    ShadowLength,
    ShadowStart,
    LayerScale,
    ShadowPoly0,
    ShadowPoly1,
    ShadowPoly2,
    ShadowPoly3,
    ShadowWidth,
    ShadowUniformCount,
};

constexpr const char* shadowUniformNames[ShadowUniformCount] = {
    "shadow_lenght", "shadow_start", "layer_scale", "shadow_poly_0",
    "shadow_poly_1", "shadow_poly_2", "shadow_poly_3", "shadow_width",
};

GLProgram* program = nullptr;
GLint locations[ShadowUniformCount] = {-1, -1, -1, -1, -1, -1, -1, -1};

void forgetLocations() {
    for (GLint& location : locations) {
        location = -1;
    }
}

}  // namespace

void initShadowQuadProgram() {
    if (program != nullptr) {
        return;
    }
    auto* built = new GLProgram();
    bool ok = built->initFromFiles("shadow_quad_shader.vert", "shadow_quad_shader.frag");
    if (ok) {
        // Attribute slots take effect at link time, so they are bound after the files are loaded
        // and before link.
        built->bindAttribLocation("a_position", VertexAttribPosition);
        built->bindAttribLocation("a_texCoord", VertexAttribTexCoords);
        built->bindAttribLocation("a_color", VertexAttribColor);
        ok = built->link();
    }
    if (!ok) {
        logMessage("SHADOW QUAD PROGRAM NOT BUILT");
        built->release();
        return;
    }
    built->lookUpBuiltinUniforms();
    useProgram(built->getProgramHandle());
    for (int i = 0; i < ShadowUniformCount; ++i) {
        locations[i] = built->uniformLocation(shadowUniformNames[i]);
    }
    // Set only when the build has succeeded: a null program is what makes the next call try again.
    program = built;
}

void releaseShadowQuadProgram() {
    releaseReference(program);
    program = nullptr;
    forgetLocations();
}

GLProgram* shadowQuadProgram() { return program; }

void drawShadowQuad(const Point corners[4], const Point shadowPolygon[4], float length, float startX,
                    float startY) {
    initShadowQuadProgram();
    if (program == nullptr) {
        return;
    }
    useProgram(program->getProgramHandle());
    program->uploadBuiltinUniforms();

    // A location of -1 (a uniform the shader leaves out) is ignored by GL.
    GL_CHECK(glUniform1f(locations[ShadowLength], length));
    GL_CHECK(glUniform2f(locations[ShadowStart], startX, startY));
    GL_CHECK(glUniform1f(locations[LayerScale], gameViewScale));
    const float dx = shadowPolygon[1].x - shadowPolygon[0].x;
    const float dy = shadowPolygon[1].y - shadowPolygon[0].y;
    // Half the length of the polygon's first edge: corners (0, 0) and (6, 8) give sqrt(36 + 64) *
    // 0.5 = 5.
    GL_CHECK(glUniform1f(locations[ShadowWidth], std::sqrt(dx * dx + dy * dy) * 0.5f));
    for (int i = 0; i < 4; ++i) {
        GL_CHECK(glUniform2f(locations[ShadowPoly0 + i], shadowPolygon[i].x, shadowPolygon[i].y));
    }

    float xy[8];
    for (int i = 0; i < 4; ++i) {
        xy[2 * i] = corners[i].x;
        xy[2 * i + 1] = corners[i].y;
    }
    enableVertexAttributes(VertexAttribFlagPosition);
    // With no buffer bound, the pointer below means client memory. xy may live on the stack
    // because glDrawArrays reads it before returning.
    GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, 0));
    GL_CHECK(glVertexAttribPointer(VertexAttribPosition, 2, GL_FLOAT, GL_FALSE, 0, xy));
    GL_CHECK(glDrawArrays(GL_QUADS, 0, 4));
}

}  // namespace engine
