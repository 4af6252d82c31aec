#pragma once
// Power lines of the designer: the shortest path over the squares inside the
// hull from a part to its reactor (eight directions, 64 straight and 64 x
// sqrt(2) diagonal), and how much of a freshly routed line is drawn as it
// grows from the reactor.
//
// The search is Dijkstra's with the designer's tie rules: the next square is
// the unvisited one of least cost, the earlier in the hull-square list on
// equal costs; neighbours come in the grid's fixed order and are only taken
// when strictly cheaper. A heap keyed by (cost, list place) picks exactly the
// square a scan of the list would. The router keeps its work buffers between
// routes, so rerouting a whole design allocates little. Main thread only.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"

namespace game {

class BuildGrid;
struct BuildSquare;

class PowerLineRouter {
public:
    // Paths are cut after this many squares from the reactor's end (plus the
    // part's own square).
    static constexpr std::size_t maxPathSquares = 300;

    // The squares a route may start or end on: the given squares, and for the
    // parts whose centre lies on a grid corner (sizes 7, 8 and 9) the four
    // squares meeting there, at (trunc(trunc(x -/+ 32) / 64), ...) in the
    // order (c0, r0), (c0, r1), (c1, r0), (c1, r1).
    static std::vector<BuildSquare*> candidateSquares(const BuildGrid& grid, const std::vector<BuildSquare*>& squares,
                                                      engine::Point position, int32_t sizeCode);

    // The line from the reactor's square to the part's square as square
    // centres, reactor end first. The pair of candidates with the closest
    // centres is joined (the first such pair on ties). A goal the search
    // cannot reach gives the part's square alone. Empty when either side has
    // no candidate square.
    std::optional<std::vector<engine::Point>> route(const BuildGrid& grid, const std::vector<BuildSquare*>& partSquares,
                                                    const std::vector<BuildSquare*>& reactorSquares);

private:
    std::vector<float> cost_;
    std::vector<int32_t> previous_;
    std::vector<char> visited_;
    std::vector<std::pair<float, int32_t>> heap_;
    std::vector<int32_t> hullOrder_;
};

// The segments of a line `age` seconds after it was routed: with n points
// each of the n - 1 segments takes 1/n s, segment i starting at i/n s, so a
// line grows from its first point and is whole after 1 s. Segments not yet
// started are left out; the growing one ends part way.
std::vector<std::pair<engine::Point, engine::Point>> grownPowerLine(const std::vector<engine::Point>& line, float age);

}  // namespace game
