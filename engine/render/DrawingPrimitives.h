#pragma once
// Immediate-mode flat-colour drawing for panels and effects: a line, a
// four-point outline, a filled convex polygon and a filled ellipse, each drawn
// at once from client memory with the default program
// "ShaderPosition_uColor" (its colour uniform goes through the program's
// uniform cache, so repeating a colour costs no upload). Points are in the
// coordinates of the current model-view matrix; the blend state is whatever
// the caller left. Main thread only, with a current GL context.

#include "engine/base/Geometry.h"
#include "engine/base/Types.h"

namespace engine {

// The colour of lines, outlines and ellipses, (r, g, b, a) from 0 to 1; game
// code sets it directly before drawing. White at start.
extern RgbaColorF primitivesDrawColor;

// Takes and retains the program from the ShaderCache the first time.
void initPrimitivesProgram();
// Drops the program (the director's purge); the next draw takes it again.
void releasePrimitivesProgram();
bool isPrimitivesProgramReady();

void drawLineSegment(const Point& from, const Point& to);
// The closed outline through the four points.
void drawQuadOutline(const Point points[4]);
// A convex polygon in its own colour; the draw colour is left alone.
void drawFilledPolygon(const Point* points, unsigned int count, const RgbaColorF& color);
// A 30-sided fan starting on the rim at `startRadians`; the scales stretch
// the radius on each axis.
void drawFilledEllipse(const Point& centre, float radius, float startRadians, float scaleX, float scaleY);

}  // namespace engine
