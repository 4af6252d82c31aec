#pragma once
// The glowing power lines laid over ship and queen hull textures. A player's
// design brings its lines (one per placed part but armour, drawn from the
// designer); a queen's are generated: stepped paths from the queen's centre
// to the doors of its child strains (supply strains excepted), and from its
// reactor to every turret left of it, each mirrored across the reactor's
// vertical line. The overlay is white lines with a glow, handed back as a
// tinted sprite. The path building is pure; the rendering needs the GL
// context (main thread).

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/gui/LineRecord.h"

namespace engine {
class Sprite;
}

namespace game {

struct ShipDrawing;

// A stepped path from start to end in ten-ths of their distance: each step
// takes the one of the eight 45-degree directions that lands nearest the end
// (the smaller angle on a tie), never the previous direction while more than
// three steps away, so far from the end the path zigzags. The last point is
// exactly `end`. Not closed, not tapered, width 1, minimum width 1.
LineRecord buildStepPath(engine::Point start, engine::Point end);

// The record mirrored across the vertical line x = axis (widths list left
// empty; flags, width and minimum width kept).
LineRecord mirrorLineRecord(const LineRecord& record, float axis);

// Where a queen's lines run: its centre, the enemy class and spawn point of
// each child strain, its first reactor position and its turret placements,
// in texture coordinates.
struct QueenLineLayout {
    engine::Point centre;
    std::vector<int32_t> childClasses;
    std::vector<engine::Point> childDoors;
    engine::Point reactor;
    std::vector<engine::Point> turrets;
};

struct QueenPowerLines {
    // Door lines first (tapered, width 15, minimum 2), then each pair of a
    // turret line and its mirror (tapered, width 10, minimum 4).
    std::vector<LineRecord> lines;
    // Per turret: its line's points; empty for a turret that got none.
    std::vector<std::vector<engine::Point>> turretLines;
};

// The queen's lines. A turret left of the reactor gets its own line; the
// first turret right of the reactor within 5 of its height gets the mirror.
QueenPowerLines buildQueenPowerLines(const QueenLineLayout& layout);

// The design's records: a copy of every non-armour part's power line.
std::vector<LineRecord> designPowerLines(const ShipDrawing& design);

// Draws the records (half-width `lineWidth`) in white with a glow (strength
// 1) on a trunc(width) x trunc(height) canvas and returns an autoreleased,
// vertically flipped sprite of it tinted with `tint`; null when the canvas
// cannot be made.
engine::Sprite* renderPowerLineOverlay(const std::vector<LineRecord>& lines, float lineWidth, float width,
                                       float height, engine::RgbColor tint);

}  // namespace game
