#pragma once
// The GL side of DrawNode: its one vertex buffer, the upload and draw of the
// collected shape vertices, the max-blend variant of that draw, and the
// antialiasing program built from shader files. The scene node only fills
// the vertex array; everything that touches GL is here. Main thread only,
// with a current GL context.

#include <cstdint>

#include "engine/base/Types.h"
#include "engine/render/GLHandle.h"

namespace engine {

class GLProgram;

// 20 bytes a vertex, fed to GL as is. (u, v) is not a texture lookup but the
// vertex's offset from its shape's centre in units of the shape's radius.
struct ShapeVertex {
    float x = 0.0f;
    float y = 0.0f;
    RgbaColor color{0, 0, 0, 0};
    float u = 0.0f;
    float v = 0.0f;
};

static_assert(sizeof(ShapeVertex) == 20, "GL reads shape vertices with a 20-byte stride");

class DrawNodeBuffer {
public:
    DrawNodeBuffer() = default;
    DrawNodeBuffer(const DrawNodeBuffer&) = delete;
    DrawNodeBuffer& operator=(const DrawNodeBuffer&) = delete;

    // Makes the buffer with room for `capacity` vertices (contents undefined)
    // and points the three vertex attributes into it.
    void create(uint32_t capacity);
    // Uploads first when `dirty` (and clears it), then draws the first `count`
    // vertices as triangles. The buffer keeps its storage: a grown `capacity`
    // reallocates it with the whole array, otherwise only the `count` vertices
    // drawn are written into it. The caller has made its program current and
    // set the blend function.
    void render(const ShapeVertex* vertices, uint32_t capacity, uint32_t count, bool& dirty);
    // The same draw with colour blended by maximum and alpha by minimum; the
    // blend factors in force before are put back afterwards.
    void renderWithMaxBlend(const ShapeVertex* vertices, uint32_t capacity, uint32_t count, bool& dirty);

    uint32_t name() const { return buffer_.get(); }

    // The program of "BlurGlow.vsh" and "draw_node_aa.fsh" with its "fade" set
    // to 1, made current; the caller owns its one reference. Null (logged)
    // when a file is missing or the program does not compile or link.
    static GLProgram* buildAntialiasProgram();

private:
    GLHandle<deleteGLBuffer> buffer_;
    // Vertices the GL storage holds.
    uint32_t allocated_ = 0;
};

}  // namespace engine
