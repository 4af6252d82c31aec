/*
 * Draws flat-coloured shapes at once, each function laying its points out as packed x, y floats
 * and handing them to drawPoints. That helper takes the shared program on demand, sets the
 * uniforms and issues the draw. The retained program and its colour location are shared by all of
 * them and are set and dropped together.
 */
#include "engine/render/DrawingPrimitives.h"

#include <GL/glew.h>

#include <cmath>

#include "engine/render/GLCheck.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/ShaderCache.h"

namespace engine {

RgbaColorF primitivesDrawColor{1.0f, 1.0f, 1.0f, 1.0f};

namespace {

GLProgram* primitivesProgram = nullptr;
GLint colorLocation = -1;

constexpr int ellipsePoints = 31;
// A thirtieth of a full turn, 12 degrees. 31 points therefore span the whole circle, the last
// landing on the first and closing it.
constexpr float ellipseStep = 0.20943952f;

// The common steps: program, built-in uniforms, colour, position-only array,
// one draw. False when no program could be had.
void drawPoints(GLenum mode, const float* xy, GLsizei count, const RgbaColorF& color) {
    // Asked on each draw, since the program may have been released in between; it returns at once
    // when one is held. If none can be had, nothing is drawn and the next draw tries again.
    initPrimitivesProgram();
    if (primitivesProgram == nullptr || count <= 0) {
        return;
    }
    useProgram(primitivesProgram->getProgramHandle());
    primitivesProgram->uploadBuiltinUniforms();
    const float rgba[4] = {color.r, color.g, color.b, color.a};
    // The uniform is sent only when the cache reports a changed value. It goes to the program in
    // use, so useProgram must come first.
    if (primitivesProgram->updateUniformCache(colorLocation, rgba, sizeof rgba)) {
        GL_CHECK(glUniform4fv(colorLocation, 1, rgba));
    }
    enableVertexAttributes(VertexAttribFlagPosition);
    GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, 0));
    GL_CHECK(glVertexAttribPointer(VertexAttribPosition, 2, GL_FLOAT, GL_FALSE, 0, xy));
    GL_CHECK(glDrawArrays(mode, 0, count));
    ++drawCallCount;
}

}  // namespace

void initPrimitivesProgram() {
    if (primitivesProgram != nullptr) {
        return;
    }
    ShaderCache* shaders = ShaderCache::instance();
    GLProgram* program = shaders ? shaders->programByName("ShaderPosition_uColor") : nullptr;
    if (program == nullptr) {
        return;
    }
    // The extra reference keeps the program alive here even if the cache lets go of its own;
    // releasePrimitivesProgram gives it back.
    program->retain();
    primitivesProgram = program;
    colorLocation = program->uniformLocation("u_color");
}

void releasePrimitivesProgram() {
    releaseReference(primitivesProgram);
    primitivesProgram = nullptr;
    // The location belongs to the program just dropped and may differ in the next one.
    colorLocation = -1;
}

bool isPrimitivesProgramReady() { return primitivesProgram != nullptr; }

void drawLineSegment(const Point& from, const Point& to) {
    const float xy[4] = {from.x, from.y, to.x, to.y};
    drawPoints(GL_LINES, xy, 2, primitivesDrawColor);
}

void drawQuadOutline(const Point points[4]) {
    float xy[8];
    for (int i = 0; i < 4; ++i) {
        xy[2 * i] = points[i].x;
        xy[2 * i + 1] = points[i].y;
    }
    drawPoints(GL_LINE_LOOP, xy, 4, primitivesDrawColor);
}

void drawFilledPolygon(const Point* points, unsigned int count, const RgbaColorF& color) {
    if (points == nullptr || count == 0) {
        return;
    }
    // Point is two packed floats: GL reads the array as it is.
    static_assert(sizeof(Point) == 2 * sizeof(float));
    drawPoints(GL_TRIANGLE_FAN, &points[0].x, static_cast<GLsizei>(count), color);
}

void drawFilledEllipse(const Point& centre, float radius, float startRadians, float scaleX, float scaleY) {
    float xy[2 * ellipsePoints];
    for (int i = 0; i < ellipsePoints; ++i) {
        // With start 0, radius 10 and scaleX 2, point 0 lies 20 right of the centre and point 15,
        // half a turn on, 20 left of it. The fan needs no centre point because an ellipse is
        // convex.
        const float angle = startRadians + static_cast<float>(i) * ellipseStep;
        xy[2 * i] = centre.x + std::cos(angle) * radius * scaleX;
        xy[2 * i + 1] = centre.y + std::sin(angle) * radius * scaleY;
    }
    drawPoints(GL_TRIANGLE_FAN, xy, ellipsePoints, primitivesDrawColor);
}

}  // namespace engine
