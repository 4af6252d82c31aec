#pragma once
// Drawing lists of LineRecord: closed records become outlined polygons, open
// records chains of round-ended segments whose half-width is the one given
// for the whole list or, for a tapered record, shrinks along the record from
// its start down to its minimum width. A glow pass draws the list again into
// a scratch canvas, blurs it and lays the blur over a target. The records'
// own widths lists and colours are not used here: the caller gives one width
// and one colour for the list. Main thread only, inside captures.

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Types.h"
#include "game/gui/LineRecord.h"

namespace engine {
class DrawNode;
class RenderTexture;
}  // namespace engine

namespace game {

// Outline: segment i (1 .. n - 1) runs from point i to point i - 1 and a
// taper loses 1 per segment. Glow: from point i - 1 to point i, losing 0.5.
enum class LineStyle { Outline, Glow };

struct LineSegment {
    engine::Point from;
    engine::Point to;
    float halfWidth = 0.0f;
};

// The open records' segments in drawing order (closed records give none).
std::vector<LineSegment> lineSegments(const std::vector<LineRecord>& lines, float width, LineStyle style);

// Appends every record to the draw node: closed records as transparent
// polygons with a border of `width`, open records as their segments.
void appendLineRecords(engine::DrawNode* node, const std::vector<LineRecord>& lines, float width,
                       const engine::RgbaColorF& color, LineStyle style);

// Draws the list into the canvas being captured, antialiased.
void drawLineRecords(const std::vector<LineRecord>& lines, float width, const engine::RgbaColorF& color);

// How a glow is blurred: at the target's own size, or at half of it
// (a quarter of the pixels; a blur this wide hides the coarser source, the
// result drawn back twice as large with linear filtering).
enum class GlowSize { Full, Half };

// The part pictures' glows at half size (true) or at full size (false, as
// before).
inline bool partGlowsAtHalfSize = true;

// Draws the list (glow style) into a scratch canvas of (extentX + 50) x
// (extentY + 50), blurs it (kernel 20, sigma 6, `strength` as opacity) and
// draws the blur centred over the target without clearing it. At half size
// the scratch canvas, the kernel and the deviation are halved.
void addGlowPass(engine::RenderTexture* target, const std::vector<LineRecord>& lines, float extentX, float extentY,
                 const engine::RgbaColorF& color, float width, float strength, GlowSize size = GlowSize::Full);

}  // namespace game
