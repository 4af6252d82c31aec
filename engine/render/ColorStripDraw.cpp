/*
 * Submits a coloured triangle strip straight from the caller's arrays.
 */
#include "engine/render/ColorStripDraw.h"

#include <GL/glew.h>

#include "engine/render/GLCheck.h"
#include "engine/render/GLStateCache.h"

namespace engine {

void drawColorStrip(const float* positions, const float* colors, int vertexCount) {
    // With no buffer bound, GL reads the two pointers below as client addresses; otherwise they
    // would count as offsets into the buffer.
    GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, 0));
    GL_CHECK(glVertexAttribPointer(VertexAttribPosition, 2, GL_FLOAT, GL_FALSE, 0, positions));
    GL_CHECK(glVertexAttribPointer(VertexAttribColor, 4, GL_FLOAT, GL_FALSE, 0, colors));
    GL_CHECK(glDrawArrays(GL_TRIANGLE_STRIP, 0, vertexCount));
    ++drawCallCount;
}

}  // namespace engine
