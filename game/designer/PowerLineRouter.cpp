/*
 * Routes a line over the squares of the hull and cuts it into the segments visible at a given age.
 * candidateSquares widens the lists of end squares, and route joins the closest pair. The search
 * runs from the part towards the reactor and the predecessors are walked back from the goal, which
 * is why the line comes out reactor first. The work buffers are indexed by the squares' index and
 * refilled on each route, so no result carries over.
 */
#include "game/designer/PowerLineRouter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>

#include "game/catalogue/PartSize.h"
#include "game/designer/BuildGrid.h"
#include "game/designer/BuildSquare.h"

namespace game {

using engine::Point;

std::vector<BuildSquare*> PowerLineRouter::candidateSquares(const BuildGrid& grid,
                                                            const std::vector<BuildSquare*>& squares, Point position,
                                                            int32_t sizeCode) {
    std::vector<BuildSquare*> candidates = squares;
    if (sizeCode != PART_SIZE_FOUR_BY_FOUR && sizeCode != PART_SIZE_SIX_BY_SIX && sizeCode != PART_SIZE_EIGHT_BY_EIGHT) {
        return candidates;
    }
    // Written as a negated comparison so that NaN is turned away too; the bound keeps the cast to
    // int32_t in range.
    if (!(std::fabs(position.x) < 1.0e8f) || !(std::fabs(position.y) < 1.0e8f)) {
        return candidates;
    }
    // Both steps round towards zero: a centre at x = 128 gives 96 / 64 = 1 and 160 / 64 = 2, the
    // columns either side of the corner. Values strictly between -64 and 64 all give cell 0.
    auto cell = [](float value) { return static_cast<int32_t>(std::trunc(value)) / 64; };
    const int32_t c0 = cell(position.x - 32.0f);
    const int32_t c1 = cell(position.x + 32.0f);
    const int32_t r0 = cell(position.y - 32.0f);
    const int32_t r1 = cell(position.y + 32.0f);
    for (const auto& [c, r] : {std::pair(c0, r0), std::pair(c0, r1), std::pair(c1, r0), std::pair(c1, r1)}) {
        if (BuildSquare* square = grid.squareAt(c, r)) {
            candidates.push_back(square);
        }
    }
    return candidates;
}

std::optional<std::vector<Point>> PowerLineRouter::route(const BuildGrid& grid,
                                                         const std::vector<BuildSquare*>& partSquares,
                                                         const std::vector<BuildSquare*>& reactorSquares) {
    BuildSquare* start = nullptr;
    BuildSquare* goal = nullptr;
    float closest = FLT_MAX;
    for (BuildSquare* s : partSquares) {
        for (BuildSquare* g : reactorSquares) {
            const float distance = s->centre().distanceTo(g->centre());
            if (distance < closest) {
                closest = distance;
                start = s;
                goal = g;
            }
        }
    }
    if (start == nullptr) {
        return std::nullopt;
    }

    const auto& squares = grid.squares();
    const std::size_t count = squares.size();
    cost_.assign(count, FLT_MAX);
    previous_.assign(count, -1);
    visited_.assign(count, 0);
    hullOrder_.assign(count, -1);
    const auto& hullSquares = grid.hullSquares();
    for (std::size_t k = 0; k < hullSquares.size(); ++k) {
        hullOrder_[static_cast<std::size_t>(hullSquares[k]->index)] = static_cast<int32_t>(k);
    }
    // Min-heap on (cost, place in the hull list): the square a scan of the
    // list for the least cost would pick. Stale entries are skipped.
    heap_.clear();
    // The standard heap functions keep the largest element on top; comparing with greater puts the
    // least pair there, by cost first and then by list place.
    const auto later = std::greater<std::pair<float, int32_t>>();

    auto at = [](int32_t index) { return static_cast<std::size_t>(index); };
    int32_t current = start->index;
    cost_[at(current)] = 0.0f;
    while (current != goal->index) {
        const BuildSquare& here = *squares[at(current)];
        for (BuildSquare* next : grid.validNeighbours(here)) {
            const std::size_t n = at(next->index);
            if (visited_[n] != 0) {
                continue;
            }
            const float d = cost_[at(current)] + here.centre().distanceTo(next->centre());
            if (cost_[n] > d) {
                cost_[n] = d;
                previous_[n] = current;
                // A square outside the hull list has no place to key it by, so it can be given a
                // cost but is never expanded from.
                if (hullOrder_[n] >= 0) {
                    heap_.emplace_back(d, hullOrder_[n]);
                    std::push_heap(heap_.begin(), heap_.end(), later);
                }
            }
        }
        visited_[at(current)] = 1;
        current = -1;
        while (!heap_.empty()) {
            std::pop_heap(heap_.begin(), heap_.end(), later);
            const auto [entryCost, order] = heap_.back();
            heap_.pop_back();
            const std::size_t candidate = at(hullSquares[at(order)]->index);
            // When a square gets cheaper its older entry stays in the heap with the higher cost.
            // The same float was stored in both places, so exact equality picks out the current
            // entry.
            if (visited_[candidate] == 0 && cost_[candidate] == entryCost) {
                current = static_cast<int32_t>(candidate);
                break;
            }
        }
        if (current < 0) {
            break;
        }
    }

    std::vector<Point> line;
    int32_t walk = goal->index;
    // The start has no predecessor, which ends the walk. If the search ran dry before pricing the
    // goal, the loop does not run and the start is the whole line.
    while (previous_[at(walk)] >= 0 && line.size() < maxPathSquares) {
        line.push_back(squares[at(walk)]->centre());
        walk = previous_[at(walk)];
    }
    line.push_back(start->centre());
    return line;
}

std::vector<std::pair<Point, Point>> grownPowerLine(const std::vector<Point>& line, float age) {
    std::vector<std::pair<Point, Point>> segments;
    const std::size_t n = line.size();
    if (n < 2) {
        return segments;
    }
    const float share = 1.0f / static_cast<float>(n);
    for (std::size_t i = 1; i < n; ++i) {
        const float begins = static_cast<float>(i) * share;
        if (begins > age) {
            break;
        }
        // With 4 points the share is 0.25. At age 0.6 segment 1 (from 0.25) is whole, segment 2
        // (from 0.5) gets 0.1 / 0.25 = 0.4 of its length, and segment 3 (from 0.75) has not begun.
        const float fraction = std::min(share, age - begins) / share;
        segments.emplace_back(line[i - 1], line[i - 1] + (line[i] - line[i - 1]) * fraction);
    }
    return segments;
}

}  // namespace game
