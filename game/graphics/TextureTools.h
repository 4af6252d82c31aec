#pragma once
// The small rendering tools every texture generator shares: canvases and
// captures, the Gaussian blur of a sprite, the inner glow of an outline,
// filling triangles into a canvas and copying a canvas upside down into
// another. Canvases are render textures cleared to transparent; a capture
// draws in the canvas's own pixel coordinates (origin bottom left). Every
// canvas made here is autoreleased. Main thread only, with a GL context.

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Types.h"
#include "game/gui/Triangulation.h"

namespace engine {
class Image;
class Node;
class RenderTexture;
class Sprite;
}  // namespace engine

namespace game {

// An autoreleased render texture of width x height pixels, cleared to
// transparent, or null (logged) when it cannot be made (a side below 1 or
// above what GL allows).
engine::RenderTexture* makeCanvas(int width, int height);

// Draws the nodes into the canvas, first clearing it when asked.
void captureNodes(engine::RenderTexture* canvas, std::initializer_list<engine::Node*> nodes, bool clear);

// A blurred copy of the sprite's whole texture on a canvas 20 pixels wider
// and higher (the picture centred): a square Gaussian of `kernelSize` taps
// per side ((kernelSize - 1) / 2 on each side of the centre, at most 24) and
// deviation `sigma`, its result multiplied by `strength`. The sprite's own
// settings are not touched. Returns a sprite retained once for the caller
// (who releases it), blended (ONE, ONE_MINUS_SRC_ALPHA); null when the sprite
// or its texture is missing or a canvas or the program cannot be made.
engine::Sprite* renderBlurredSprite(engine::Sprite* sprite, int kernelSize, float strength, float sigma);

// The outline's rim (a 21.7-wide line in the colour) softened inward and
// outward into a glow, on a width x height canvas. Autoreleased; null when a
// canvas or the program cannot be made.
engine::Sprite* renderInnerGlow(const std::vector<engine::Point>& points, engine::RgbColor color, float width,
                                float height);

// Fills every triangle, its corners first moved by (margin / 2, margin / 2)
// in place, into the canvas in the opaque colour (without clearing it).
void fillTrianglesInto(engine::RenderTexture* target, int margin, std::vector<Triangle>& triangles,
                       engine::RgbColor color);

// Draws the source canvas upside down over the target (without clearing it).
void copyTextureFlipped(engine::RenderTexture* source, engine::RenderTexture* target);

// Whether the pictures savePicture writes reach the disk with the next saved
// file (true) or each before savePicture returns (false, as before).
inline bool picturesFlushedLater = true;

// Writes a picture the game drew for itself from data it keeps (a part's
// layer or icon, a sprite sheet) as a quick PNG, replaced atomically; it is
// flushed to disk with the next saved file (the catalogue or frame list that
// names it: engine::writeFileFlushedLater), so a crash never leaves a saved
// file naming a picture that did not reach the disk. False (logged by the
// writer) when it cannot be written.
bool savePicture(engine::Image& image, const std::string& path);

// The developer switch's memory report: the title, then the GPU's total and
// free video memory in MB where the driver answers the queries without an
// error (none on drivers without them). Through the log file when `toFile`.
void logGpuMemoryState(const char* title, bool toFile);

}  // namespace game
