/*
 * Sorts ship positions into a uniform grid so that a query reads a few cells rather than the whole
 * list. build feeds each grid through begin, add and finish, in that order, and near then answers
 * from the finished cells. The second grid is filled only when the pool's order differs from the
 * objects' order. Entries are raw pointers with the positions of the build, so the index must be
 * rebuilt after ships move or go away.
 */
#include "game/battle/SwarmIndex.h"

#include <algorithm>
#include <cmath>

#include "game/battle/AIObject.h"
#include "game/battle/GameObject.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::Point;

namespace {

constexpr float baseCellSide = 1024.0f;
// Positions farther out than this are not put in cells (parked or lost ships).
constexpr float farthest = 1.0e7f;
// The grid's cells at the most; a wider spread takes larger cells.
constexpr int64_t mostCells = 1 << 16;

// Live objects of the swarm type at a position that can be near anything (a
// position not a number is near nothing).
bool indexable(const GameObject* ship) {
    if (ship == nullptr || isObjectGone(ship) || ship->unitType != UNIT_ENEMY_RECON_SHIP) {
        return false;
    }
    const Point at = ship->getPosition();
    return std::isfinite(at.x) && std::isfinite(at.y);
}

// The bound also keeps the cell arithmetic in finish small enough for int64_t. The far ships skip
// the cells but still reach every query through the far list.
bool inCells(Point at) {
    return std::fabs(at.x) < farthest && std::fabs(at.y) < farthest;
}

// Orders are list indices and so unique within one grid, which makes the result the same on every
// run although std::sort is not stable.
void sortByOrder(std::vector<SwarmIndex::Entry>& out) {
    std::sort(out.begin(), out.end(),
              [](const SwarmIndex::Entry& a, const SwarmIndex::Entry& b) { return a.order < b.order; });
}

}  // namespace

void SwarmIndex::Grid::begin() {
    positions.clear();
    pending.clear();
    far.clear();
}

void SwarmIndex::Grid::add(Point at, const Entry& entry) {
    if (inCells(at)) {
        positions.push_back(at);
        pending.push_back(entry);
    } else {
        far.push_back(entry);
    }
}

// Lays the entries out cell by cell with a counting sort. An empty grid ends with zero columns,
// which near takes as "no cells to read".
void SwarmIndex::Grid::finish() {
    entries.clear();
    start.assign(1, 0);
    columns = rows = 0;
    if (positions.empty()) {
        return;
    }
    Point low = positions.front();
    Point high = low;
    for (const Point& p : positions) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    cellSide = baseCellSide;
    const auto span = [&](float from, float to) { return static_cast<int64_t>(std::floor((to - from) / cellSide)) + 1; };
    // Doubling the side bounds the memory for a wide spread: a square 400000 across needs 391 x
    // 391 = 152881 cells at 1024, over the limit of 65536, but 196 x 196 = 38416 at 2048.
    while (span(low.x, high.x) * span(low.y, high.y) > mostCells) {
        cellSide *= 2.0f;
    }
    originX = low.x;
    originY = low.y;
    columns = span(low.x, high.x);
    rows = span(low.y, high.y);
    const auto cellOf = [&](Point p) {
        // The cap guards against rounding in the division putting a ship at the far edge one
        // column past the end. No lower bound is needed, as the origin is the minimum of the
        // positions.
        const int64_t x = std::min(static_cast<int64_t>((p.x - originX) / cellSide), columns - 1);
        const int64_t y = std::min(static_cast<int64_t>((p.y - originY) / cellSide), rows - 1);
        return static_cast<std::size_t>(y * columns + x);
    };
    const std::size_t cells = static_cast<std::size_t>(columns * rows);
    start.assign(cells + 1, 0);
    for (const Point& p : positions) {
        // Counting one slot ahead lets the running sum turn counts into start offsets: cells with
        // 2, 0 and 3 ships give 0, 2, 0, 3 and then 0, 2, 2, 5, so the last cell holds entries 2
        // to 4.
        ++start[cellOf(p) + 1];
    }
    for (std::size_t c = 0; c < cells; ++c) {
        start[c + 1] += start[c];
    }
    entries.resize(pending.size());
    // A copy serves as the write cursors, so start keeps the offsets that near relies on. Walking
    // pending from the front keeps list order inside each cell.
    std::vector<uint32_t> next(start.begin(), start.end() - 1);
    for (std::size_t i = 0; i < pending.size(); ++i) {
        entries[next[cellOf(positions[i])]++] = pending[i];
    }
}

void SwarmIndex::Grid::near(Point at, float reach, std::vector<Entry>& out) const {
    // The far list was filled in list order, so the early returns below can leave it unsorted.
    out = far;
    if (!std::isfinite(at.x) || !std::isfinite(at.y) || !(reach >= 0.0f) || columns == 0) {
        return;
    }
    const auto clampedCell = [](float offset, float side, int64_t count) {
        const float cell = std::floor(offset / side);
        // Written as a negation so that NaN lands in cell 0 too. The upper bound is compared as a
        // float before the cast, because converting an oversized float to an integer is undefined.
        if (!(cell > 0.0f)) {
            return int64_t{0};
        }
        return cell >= static_cast<float>(count - 1) ? count - 1 : static_cast<int64_t>(cell);
    };
    // The box around `at`, clamped to the grid (a box beside the grid
    // reaches no cell).
    if (at.x + reach < originX || at.y + reach < originY ||
        at.x - reach > originX + cellSide * static_cast<float>(columns) ||
        at.y - reach > originY + cellSide * static_cast<float>(rows)) {
        return;
    }
    const int64_t fromX = clampedCell(at.x - reach - originX, cellSide, columns);
    const int64_t toX = clampedCell(at.x + reach - originX, cellSide, columns);
    const int64_t fromY = clampedCell(at.y - reach - originY, cellSide, rows);
    const int64_t toY = clampedCell(at.y + reach - originY, cellSide, rows);
    for (int64_t y = fromY; y <= toY; ++y) {
        const auto row = static_cast<std::size_t>(y * columns);
        // Cells of a row lie side by side in entries, so one range covers them: with 10 columns,
        // row 2 and cells 3 to 5, it runs from start[23] to start[26].
        out.insert(out.end(), entries.begin() + start[row + static_cast<std::size_t>(fromX)],
                   entries.begin() + start[row + static_cast<std::size_t>(toX) + 1]);
    }
    sortByOrder(out);
}

void SwarmIndex::build(const std::vector<GameObject*>& objects, const std::vector<AIObject*>& poolShips) {
    byObjects_.begin();
    byPool_.begin();
    largestRadius_ = 0.0f;
    objectShips_.clear();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        GameObject* ship = objects[i];
        if (indexable(ship)) {
            byObjects_.add(ship->getPosition(), {ship, static_cast<uint32_t>(i)});
            objectShips_.push_back(ship);
            largestRadius_ = std::max(largestRadius_, ship->radius);
        }
    }
    // The pool lists its ships in the order they were made, as the objects
    // do: then one grid answers in both orders. Only when the two differ is
    // there a grid of its own for the pool.
    std::size_t same = 0;
    poolInObjectOrder_ = true;
    for (AIObject* ship : poolShips) {
        if (!indexable(ship)) {
            continue;
        }
        // Only indexable ships are compared, so others in the pool list do not break the match.
        if (same >= objectShips_.size() || objectShips_[same] != ship) {
            poolInObjectOrder_ = false;
            break;
        }
        ++same;
    }
    // Catches a pool that matches but ends early: objects A, B, C against pool A, B gives 2 of 3,
    // so the pool gets its own grid and C stays out of its answers.
    poolInObjectOrder_ = poolInObjectOrder_ && same == objectShips_.size();
    if (!poolInObjectOrder_) {
        for (std::size_t i = 0; i < poolShips.size(); ++i) {
            AIObject* ship = poolShips[i];
            if (indexable(ship)) {
                byPool_.add(ship->getPosition(), {ship, static_cast<uint32_t>(i)});
                largestRadius_ = std::max(largestRadius_, ship->radius);
            }
        }
    }
    // Both grids are finished even if the pool's is empty, since finish is what discards the cells
    // of the previous build.
    byObjects_.finish();
    byPool_.finish();
}

void SwarmIndex::nearInObjectOrder(Point at, float reach, std::vector<Entry>& out) const {
    byObjects_.near(at, reach, out);
}

// When the shared grid answers, the order in each entry is the index in the objects list, not in
// the pool; only the sequence is the same.
void SwarmIndex::nearInPoolOrder(Point at, float reach, std::vector<Entry>& out) const {
    (poolInObjectOrder_ ? byObjects_ : byPool_).near(at, reach, out);
}

}  // namespace game
