#pragma once
// The one quad layout of sprites, texture atlases, batch nodes, particle quads
// and atlas labels: four vertices top-left, bottom-left, top-right,
// bottom-right, each position (x, y, z), colour bytes (r, g, b, a) and texture
// coordinates (u, v): 24 bytes a vertex, 96 a quad, fed to GL as is.

#include "engine/base/Types.h"

namespace engine {

struct Vertex3F {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct Tex2F {
    float u = 0.0f;
    float v = 0.0f;
};

struct QuadVertex {
    Vertex3F vertices;
    RgbaColor colors;
    Tex2F texCoords;
};

struct SpriteQuad {
    QuadVertex tl;
    QuadVertex bl;
    QuadVertex tr;
    QuadVertex br;
};

static_assert(sizeof(QuadVertex) == 24, "GL reads vertices with a 24-byte stride");
static_assert(sizeof(SpriteQuad) == 96, "GL reads quads as 96 bytes");

}  // namespace engine
