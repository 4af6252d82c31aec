#pragma once
// Where the hex cells of a hull texture go and how each is drawn, as plain
// data: a hexagon-shaped field of pointy-topped cells centred on the hull's
// centroid, each cell shaded by its distance to what the hull carries (the
// parts of a player design; the doors, turrets, reactor and inset edge of a
// queen; the inset edge of a swarm ship). Cells near those features (or near
// a power line) are filled at once; the rest are deferred and drawn later as
// outlines, each also mirrored across the vertical line through the centre.
// renderHexPattern turns a plan into sprite draws. Pure code.

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Types.h"

namespace game {

// What the hull is, which selects the grid, the shading and the features.
enum class HexSubject {
    Plain,   // no design and no strain (escape ships): every cell outlined
    Design,  // a player ship design
    Queen,   // a queen strain (unit type 22)
    Swarm,   // a swarm ship strain (unit type 10)
};

// One placed part of a design: its position and its reach, the distance
// inside which cells count as touching it.
struct HexPartFeature {
    engine::Point position;
    float reach = 0.0f;
};

// Everything the pattern compares cells with, in the hull texture's canvas
// coordinates (outline + 50 on both axes).
struct HexPatternSpec {
    HexSubject subject = HexSubject::Plain;
    // Design: the ship class (unit type 0, 2 or 5).
    int32_t shipClass = 0;
    std::vector<HexPartFeature> parts;
    // Queen: the spawn points of the child strains in list order, the turret
    // placements, the first reactor position (when there is one).
    std::vector<engine::Point> doors;
    std::vector<engine::Point> turrets;
    bool hasReactor = false;
    engine::Point reactor;
    // Queen and swarm ship: the inset outline as one open polyline.
    std::vector<engine::Point> edge;
    // Design: every part's power line; queen: the strain's power lines.
    std::vector<std::vector<engine::Point>> powerLines;
    engine::Point centre;
    engine::RgbColor color;
};

struct HexCell {
    int32_t x = 0;
    int32_t y = 0;
    engine::RgbColor color;
};

struct HexCellPlan {
    int32_t rows = 0;
    float scale = 0.0f;
    // Filled cells in grid order, drawn at once.
    std::vector<HexCell> filled;
    // Outlined cells in grid order, each drawn at (x, y) and at (2 cx - x, y).
    std::vector<HexCell> deferred;
    // Every cell of the grid.
    int32_t cellCount = 0;
};

inline constexpr float hexNoFeature = std::numeric_limits<float>::infinity();

// How far a part of that footprint (pixels) reaches: 0.35 of its diagonal,
// three quarters of that for size code 9.
float hexPartReach(engine::Size footprint, int32_t sizeCode);

// The grid's row count (the middle row's cell count) and the cell scale.
void hexGridSize(const HexPatternSpec& spec, int32_t& rows, float& scale);

// The cell positions of an N-row field about the centre, row by row from the
// bottom: row w holds N - |w - N/2| cells, rows 1.5 r apart, cells sqrt(3) r
// apart, coordinates truncated toward zero. r = 128 x scale.
std::vector<engine::Point> hexCellPositions(int32_t rows, float scale, engine::Point centre);

// Distance from the cell to the segment, measured as the hull renderer does
// (the squared length truncated to a whole number; a zero length measures to
// the segment's end).
float hexSegmentDistance(engine::Point cell, engine::Point start, engine::Point end);

// The whole plan of the pattern.
HexCellPlan planHexCells(const HexPatternSpec& spec);

}  // namespace game
