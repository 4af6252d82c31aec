#pragma once
// The designer's build grid: one BuildSquare for every 64-unit cell of the
// largest build area, both bounds included ((columns + 1) x (rows + 1)
// squares), found by AbsorberGroup::squareKey of (column, row). After every
// outline or part change markHullSquares re-derives which squares lie inside
// the hull (all four corners inside the hull polygon or within 5 units of its
// outline), the hull-square list in scan order, and the shown list the grid
// drawing uses (the hull squares, their neighbours, and the squares within
// one square of the outline).
//
// While a grid lives, AbsorberGroup::squareIsValid answers "the square exists
// and lies inside the hull", so armour groups cover the squares the designer
// shows; the previous answer is put back when the grid goes. Grids nest
// (last made, first gone). Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/designer/BuildSquare.h"

namespace engine {
class RandomGenerator;
}

namespace game {

class BuildGrid {
public:
    // Makes the squares row by row, columns left to right; logs
    // "NUM_OF_SQUARES: %d". The generator draws each square's shade.
    BuildGrid(int32_t maxColumns, int32_t maxRows, engine::RandomGenerator& random);
    ~BuildGrid();
    BuildGrid(const BuildGrid&) = delete;
    BuildGrid& operator=(const BuildGrid&) = delete;

    int32_t maxColumns() const { return maxColumns_; }
    int32_t maxRows() const { return maxRows_; }

    // The square at (column, row), or null outside the grid.
    BuildSquare* squareAt(int32_t column, int32_t row) const;
    // The square holding a grid point: column trunc(trunc(x) / 64), row
    // likewise (so points just left of or below 0 fall into column or row 0).
    BuildSquare* squareContaining(engine::Point grid) const;
    // The square dc columns and dr rows away, or null.
    BuildSquare* neighbourAt(const BuildSquare& square, int32_t dc, int32_t dr) const;
    // The existing neighbours in the fixed order up-left, up, up-right,
    // right, down-right, down, down-left, left; validNeighbours keeps those
    // inside the hull.
    std::vector<BuildSquare*> neighbours(const BuildSquare& square) const;
    std::vector<BuildSquare*> validNeighbours(const BuildSquare& square) const;

    // Re-derives the inside flags and the two lists against a hull polygon in
    // grid coordinates (fewer than 3 points: nothing is inside). Unoccupied
    // squares lose their highlight, every square its mark; an inside square
    // whose inside-hull time is 0 takes `windowClock`, a square that leaves
    // the shown list goes back to 0 (so it fades in when shown again).
    void markHullSquares(const std::vector<engine::Point>& hull, float windowClock);
    // Every square free, unmarked, unblocked and inside the hull (until the
    // next markHullSquares).
    void resetGridMarks();

    const std::vector<std::unique_ptr<BuildSquare>>& squares() const { return squares_; }
    // Squares inside the hull, in scan order (rows bottom up, columns left to right).
    const std::vector<BuildSquare*>& hullSquares() const { return hullSquares_; }
    // Squares the grid drawing shows.
    const std::vector<BuildSquare*>& shownSquares() const { return shownSquares_; }
    int32_t insideCount() const { return static_cast<int32_t>(hullSquares_.size()); }

private:
    int32_t maxColumns_;
    int32_t maxRows_;
    std::vector<std::unique_ptr<BuildSquare>> squares_;
    std::unordered_map<int64_t, BuildSquare*> squareMap_;
    std::vector<BuildSquare*> hullSquares_;
    std::vector<BuildSquare*> shownSquares_;
    std::function<bool(int32_t, int32_t)> previousSquareIsValid_;
};

}  // namespace game
