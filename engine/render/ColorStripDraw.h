#pragma once
// Draws one triangle strip of 2D positions with a colour per vertex from
// client memory, with the current program and blend; counts one draw call.
// The caller has made its program current and enabled the position and colour
// attributes (enableVertexAttributes). Needs the GL context.

namespace engine {

// `positions` holds two floats per vertex, `colors` four (0 to 1).
void drawColorStrip(const float* positions, const float* colors, int vertexCount);

}  // namespace engine
