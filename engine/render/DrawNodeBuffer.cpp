/*
 * Keeps a shape's vertices in one GL buffer and draws them as triangles. create has to run before
 * the first render, which uploads changed vertices, points the attributes into the buffer and
 * draws. The max-blend variant wraps that same render in a temporary change of blend state.
 */
#include "engine/render/DrawNodeBuffer.h"

#include <GL/glew.h>

#include <cstddef>

#include "engine/base/Log.h"
#include "engine/render/GLCheck.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLStateCache.h"

namespace engine {

namespace {
// The pointers are byte offsets (0, 8 and 12) into the bound buffer, so the shape buffer must be
// bound first. Colour bytes are normalized: 255 reaches the shader as 1.0.
void setAttributePointers() {
    const auto stride = static_cast<GLsizei>(sizeof(ShapeVertex));
    GL_CHECK(glVertexAttribPointer(VertexAttribPosition, 2, GL_FLOAT, GL_FALSE, stride,
                                   reinterpret_cast<const void*>(offsetof(ShapeVertex, x))));
    GL_CHECK(glVertexAttribPointer(VertexAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                   reinterpret_cast<const void*>(offsetof(ShapeVertex, color))));
    GL_CHECK(glVertexAttribPointer(VertexAttribTexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                                   reinterpret_cast<const void*>(offsetof(ShapeVertex, u))));
}
}  // namespace

void DrawNodeBuffer::create(uint32_t capacity) {
    GLuint name = 0;
    glGenBuffers(1, &name);
    buffer_.reset(name);
    GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, name));
    GL_CHECK(glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(ShapeVertex) * capacity), nullptr,
                          GL_STREAM_DRAW));
    allocated_ = capacity;
    // Through the state cache, so that it knows which arrays are on.
    enableVertexAttributes(VertexAttribFlagPosColorTex);
    setAttributePointers();
    // Left bound, the buffer would make later draws from client memory treat their pointers as
    // offsets into it.
    GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, 0));
}

void DrawNodeBuffer::render(const ShapeVertex* vertices, uint32_t capacity, uint32_t count, bool& dirty) {
    if (dirty) {
        GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, buffer_.get()));
        // This branch reads the whole array, not just the used part: with room for 512, a capacity
        // of 1024 and a count of 600, all 1024 vertices are uploaded, so `vertices` must really
        // hold that many.
        if (capacity > allocated_) {
            GL_CHECK(glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(ShapeVertex) * capacity), vertices,
                                  GL_STREAM_DRAW));
            allocated_ = capacity;
        } else if (count > 0) {
            // Into the storage the buffer has: a node redrawn every frame
            // (trails, marks) makes the driver allocate nothing.
            GL_CHECK(
                glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(sizeof(ShapeVertex) * count), vertices));
        }
        dirty = false;
    }
    enableVertexAttributes(VertexAttribFlagPosColorTex);
    GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, buffer_.get()));
    // Set again for each draw, because other drawing code points the same attribute indices at its
    // own arrays.
    setAttributePointers();
    GL_CHECK(glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count)));
    GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, 0));
    ++drawCallCount;
}

void DrawNodeBuffer::renderWithMaxBlend(const ShapeVertex* vertices, uint32_t capacity, uint32_t count, bool& dirty) {
    GLint source = GL_ONE;
    GLint destination = GL_ZERO;
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &source);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &destination);
    // Behind the state cache's back on purpose: the pair is put back below.
    GL_CHECK(glBlendFunc(GL_ONE, GL_ONE));
    // A source of colour 0.8 and alpha 0.3 over a target of 0.5 and 0.6 leaves 0.8 and 0.3.
    GL_CHECK(glBlendEquationSeparate(GL_MAX, GL_MIN));
    render(vertices, capacity, count, dirty);
    // The equation goes back to plain addition without having been read first; only the factors
    // are saved and restored.
    GL_CHECK(glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD));
    GL_CHECK(glBlendFunc(static_cast<GLenum>(source), static_cast<GLenum>(destination)));
}

GLProgram* DrawNodeBuffer::buildAntialiasProgram() {
    auto* program = new GLProgram();
    if (!program->initSharedFromFiles("BlurGlow.vsh", "draw_node_aa.fsh")) {
        logMessage("DRAW NODE ANTIALIAS PROGRAM NOT BUILT");
        program->release();
        return nullptr;
    }
    // Sets a uniform of the current program, so it has to follow a successful build, which makes
    // this program current.
    program->setUniform1f("fade", 1.0f);
    return program;
}

}  // namespace engine
