#pragma once
// The shadow quad of the battle's shadow pass: one quad drawn with the program
// of "shadow_quad_shader.vert" and "shadow_quad_shader.frag", which darkens
// what lies inside the shadow polygon, fading with the distance from the
// shadow's start. The program is made on first use and lives until
// releaseShadowQuadProgram (each battle builds it anew). Its uniforms are set
// by direct GL calls on every quad, not through the uniform cache. Main
// thread only, with a current GL context.

#include "engine/base/Geometry.h"

namespace engine {

class GLProgram;

// The battle view's current scale (zoom). The battle world writes it; every
// shadow quad passes it to its program as "layer_scale". 1 until then.
extern float gameViewScale;

// Builds the program the first time (and again after a release); a build that
// fails is logged and tried again by the next quad.
void initShadowQuadProgram();
void releaseShadowQuadProgram();
// Null until built.
GLProgram* shadowQuadProgram();

// Draws the quad `corners` (as given, one GL quad) for the shadow polygon
// `shadowPolygon` of length `length` starting at `start`. Not counted as a
// draw call.
void drawShadowQuad(const Point corners[4], const Point shadowPolygon[4], float length, float startX,
                    float startY);

}  // namespace engine
