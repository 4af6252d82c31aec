#pragma once
// Shaded layers of generated part pictures: a filled outline lit by a linear
// gradient ("turret_gradient_shader.fsh") and a reactor core shaded as a
// glowing ring band ("reactor_gradient_shader.fsh"). Both programs are built
// per call from "BlurGlow.vsh" and their fragment file, so every returned
// sprite carries its own uniform values. Main thread only, with a GL context.

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Types.h"

namespace engine {
class RenderTexture;
class Sprite;
}  // namespace engine

namespace game {

// Where the polygon gradient starts and how far it reaches, for a part of
// that unit type: origin (0.5, 0.5) and length |centroid - min corner| /
// width, except engines (origin y 1.0, 1.5 times the length), turrets shaded
// as gradient tops (origin y 0.1, twice the length) and reactors (the length
// negated and halved); the result times `scale`.
struct GradientSetting {
    engine::Point origin;
    float length = 0.0f;
};
GradientSetting gradientSetting(int unitType, const std::vector<engine::Point>& polygon, float width, float scale,
                                bool shadeTurret, bool turretTop);

// The polygon filled in the colour and lit by the gradient on a width x
// height canvas (a turret base with `shadeTurret` off stays unlit); reactors
// also get a grey dot of radius 30 at the centroid. Returns a sprite retained
// for the caller; null when the polygon cannot be triangulated into anything
// or a canvas or program cannot be made.
engine::Sprite* renderGradientSprite(int unitType, const std::vector<engine::Point>& polygon, float width,
                                     float height, float scale, bool shadeTurret, bool turretTop,
                                     const engine::RgbaColorF& color);

// A sprite of the source canvas's texture (anchor and position at the
// origin) drawn through the core program with the band from `start` to `end`
// pixels on a `size` x `size` texture. Retained for the caller; null when the
// program cannot be built.
engine::Sprite* renderReactorGradient(engine::RenderTexture* source, float start, float end, float size);

}  // namespace game
