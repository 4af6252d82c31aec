#pragma once
// The fixed index pattern of the engine's quad arrays (texture atlases,
// particle systems): quad i uses vertices 4i to 4i + 3 as two triangles
// sharing the diagonal from vertex 1 to vertex 2, indices 4i, 4i+1, 4i+2,
// 4i+3, 4i+2, 4i+1. 16-bit indices reach 16,384 quads; wider arrays need
// 32-bit ones.

#include <cstddef>
#include <cstdint>

namespace engine {

// Writes the six indices of each of `quads` quads into `out` (6 x quads places).
template <class Index>
void writeQuadIndices(Index* out, uint32_t quads) {
    for (uint32_t i = 0; i < quads; ++i) {
        const auto first = static_cast<Index>(i * 4);
        Index* quad = out + std::size_t{i} * 6;
        quad[0] = first;
        quad[1] = static_cast<Index>(first + 1);
        quad[2] = static_cast<Index>(first + 2);
        quad[3] = static_cast<Index>(first + 3);
        quad[4] = static_cast<Index>(first + 2);
        quad[5] = static_cast<Index>(first + 1);
    }
}

}  // namespace engine
