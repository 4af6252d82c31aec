#pragma once
// One 64 x 64 square of the designer's build grid. Parts stand on squares,
// armour groups cover them, power lines run from square to square. The grid
// (BuildGrid) makes and owns every square once, for the largest build area,
// and never rebuilds them; the flags follow the hull and the parts:
// insideHull and the hull-square list are kept by BuildGrid::markHullSquares,
// occupied by the parts placed and lifted, marked and blocked by the
// placement preview of the part being placed or moved.

#include <array>
#include <cstdint>

#include "engine/base/Geometry.h"

namespace game {

struct BuildSquare {
    // Takes the next serial of a process-wide counter that steps by 2 (the
    // first square of a process gets 2).
    BuildSquare();

    // Lower-left corner in grid coordinates: (64 x column, 64 x row).
    engine::Point position;
    int32_t column = 0;
    int32_t row = 0;
    // (x, y), (x, y + 64), (x + 64, y + 64), (x + 64, y).
    std::array<engine::Point, 4> corners{};
    // A part stands on the square.
    bool occupied = false;
    bool highlighted = false;
    // Covered by the current placement preview.
    bool marked = false;
    // The placement preview may not use it (and shows it refused).
    bool blocked = false;
    bool insideHull = false;
    // Window clock when the square last joined the shown hull; 0 while it is
    // not shown (its fade-in starts there).
    float insideHullTime = 0.0f;
    // 1 - rand() / 65534, drawn once when the square is made.
    float shade = 1.0f;
    int32_t serial = 0;
    // Place in the grid's list of all squares.
    int32_t index = 0;

    engine::Point centre() const { return engine::Point(position.x + 32.0f, position.y + 32.0f); }
};

}  // namespace game
