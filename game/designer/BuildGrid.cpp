/*
 * Lays out a fixed grid of 64-unit squares and works out, for a given hull polygon, which of them
 * lie inside and which are drawn. The constructor makes the squares once; holding them by
 * unique_ptr keeps their addresses stable, so squareMap_ and the two lists can store raw pointers
 * for the grid's life. markHullSquares fills the lists, which are empty until its first call. The
 * constructor also installs a callback into this object as AbsorberGroup::squareIsValid, which the
 * destructor replaces.
 */
#include "game/designer/BuildGrid.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "game/battle/AbsorberGroup.h"
#include "game/gui/PolylineGeometry.h"

namespace game {

using engine::Point;

namespace {

// (dc, dr) of the eight neighbours: up-left, up, up-right, right,
// down-right, down, down-left, left.
constexpr int32_t neighbourSteps[8][2] = {{-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}};

// How far outside the hull outline a square's corner may lie and still count.
constexpr float cornerTolerance = 5.0f;

// A corner 3 units outside the outline passes and one 6 units outside fails, so an outline drawn
// slightly short of a grid line still takes in the square.
bool cornerInsideHull(const std::vector<Point>& hull, Point corner) {
    const int count = static_cast<int>(hull.size());
    if (isPointInPolygon(hull.data(), count, corner.x, corner.y)) {
        return true;
    }
    Point nearest;
    return nearestPointOnPolyline(hull.data(), count, false, corner, nearest) <= cornerTolerance;
}

}  // namespace

BuildGrid::BuildGrid(int32_t maxColumns, int32_t maxRows, engine::RandomGenerator& random)
    : maxColumns_(maxColumns), maxRows_(maxRows) {
    // Both loops include their upper bound: 10 columns and 5 rows give 11 x 6 = 66 squares.
    for (int32_t r = 0; r <= maxRows; ++r) {
        for (int32_t c = 0; c <= maxColumns; ++c) {
            auto square = std::make_unique<BuildSquare>();
            const float x = 64.0f * static_cast<float>(c);
            const float y = 64.0f * static_cast<float>(r);
            square->position = Point(x, y);
            square->column = c;
            square->row = r;
            // A draw of 0 gives 1 and a draw of 32767 gives 0.5.
            square->shade = 1.0f - static_cast<float>(random.next()) / 65534.0f;
            square->corners = {Point(x, y), Point(x, y + 64.0f), Point(x + 64.0f, y + 64.0f), Point(x + 64.0f, y)};
            // Read before push_back, so index equals the square's place in squares_;
            // markHullSquares uses it to address its per-square byte vectors.
            square->index = static_cast<int32_t>(squares_.size());
            squareMap_[AbsorberGroup::squareKey(c, r)] = square.get();
            squares_.push_back(std::move(square));
        }
    }
    engine::logMessage("NUM_OF_SQUARES: %d\n", static_cast<int>(squares_.size()));
    // Saved before being overwritten below. The lambda captures this, so the callback must not
    // outlive the grid.
    previousSquareIsValid_ = AbsorberGroup::squareIsValid;
    AbsorberGroup::squareIsValid = [this](int32_t column, int32_t row) {
        const BuildSquare* square = squareAt(column, row);
        return square != nullptr && square->insideHull;
    };
}

BuildGrid::~BuildGrid() { AbsorberGroup::squareIsValid = previousSquareIsValid_; }

BuildSquare* BuildGrid::squareAt(int32_t column, int32_t row) const {
    if (column < 0 || row < 0 || column > maxColumns_ || row > maxRows_) {
        return nullptr;
    }
    const auto found = squareMap_.find(AbsorberGroup::squareKey(column, row));
    return found != squareMap_.end() ? found->second : nullptr;
}

BuildSquare* BuildGrid::squareContaining(Point grid) const {
    // Far or non-finite points lie in no square (and would not fit an int).
    if (!(std::fabs(grid.x) < 1.0e8f) || !(std::fabs(grid.y) < 1.0e8f)) {
        return nullptr;
    }
    // Both steps truncate toward zero: x = 130.7 gives 130 and column 2, x = -30 gives column 0, x
    // = -64 gives column -1 and so null.
    return squareAt(static_cast<int32_t>(grid.x) / 64, static_cast<int32_t>(grid.y) / 64);
}

BuildSquare* BuildGrid::neighbourAt(const BuildSquare& square, int32_t dc, int32_t dr) const {
    return squareAt(square.column + dc, square.row + dr);
}

std::vector<BuildSquare*> BuildGrid::neighbours(const BuildSquare& square) const {
    std::vector<BuildSquare*> found;
    for (const auto& step : neighbourSteps) {
        if (BuildSquare* next = neighbourAt(square, step[0], step[1])) {
            found.push_back(next);
        }
    }
    return found;
}

std::vector<BuildSquare*> BuildGrid::validNeighbours(const BuildSquare& square) const {
    std::vector<BuildSquare*> found;
    for (const auto& step : neighbourSteps) {
        BuildSquare* next = neighbourAt(square, step[0], step[1]);
        if (next != nullptr && next->insideHull) {
            found.push_back(next);
        }
    }
    return found;
}

void BuildGrid::markHullSquares(const std::vector<Point>& hull, float windowClock) {
    hullSquares_.clear();
    const std::vector<BuildSquare*> previouslyShown = std::move(shownSquares_);
    // A moved-from vector has no guaranteed content, so it is cleared explicitly.
    shownSquares_.clear();
    // Every flag is derived anew, also for the squares of the last row and
    // column (which no hull inside the area can hold) and for an outline too
    // short to enclose anything, so the flags always agree with the lists.
    for (const auto& square : squares_) {
        if (!square->occupied) {
            square->highlighted = false;
        }
        square->marked = false;
        square->insideHull = false;
    }
    // One byte per square, addressed by index and set once the square is listed; it keeps
    // duplicates out of shownSquares_.
    std::vector<char> counted(squares_.size(), 0);
    if (hull.size() >= 3) {
        for (int32_t r = 0; r < maxRows_; ++r) {
            for (int32_t c = 0; c < maxColumns_; ++c) {
                BuildSquare* square = squareAt(c, r);
                if (square == nullptr) {
                    continue;
                }
                bool inside = true;
                for (const Point& corner : square->corners) {
                    if (!cornerInsideHull(hull, corner)) {
                        inside = false;
                        break;
                    }
                }
                if (!inside) {
                    continue;
                }
                hullSquares_.push_back(square);
                counted[static_cast<std::size_t>(square->index)] = 1;
                square->insideHull = true;
                // A square that stays inside keeps its earlier time, so its fade-in does not
                // restart whenever the hull is marked again.
                if (square->insideHullTime == 0.0f) {
                    square->insideHullTime = windowClock;
                }
            }
        }
    }
    for (BuildSquare* square : hullSquares_) {
        shownSquares_.push_back(square);
        // The neighbourhoods of adjoining hull squares overlap, hence the check. One lone hull
        // square away from the grid's edges lists 9 squares here.
        for (BuildSquare* next : neighbours(*square)) {
            char& seen = counted[static_cast<std::size_t>(next->index)];
            if (seen == 0) {
                shownSquares_.push_back(next);
                seen = 1;
            }
        }
    }
    // Squares within one square of the outline show too (the distance in
    // grid units, the same at every zoom).
    const int hullCount = static_cast<int>(hull.size());
    for (const auto& square : squares_) {
        char& seen = counted[static_cast<std::size_t>(square->index)];
        if (seen != 0) {
            continue;
        }
        Point nearest;
        // Measured from the square's lower-left corner, not its centre; a distance of exactly 64
        // stays out.
        if (nearestPointOnPolyline(hull.data(), hullCount, false, square->position, nearest) < 64.0f) {
            shownSquares_.push_back(square.get());
            seen = 1;
        }
    }
    std::vector<char> shownNow(squares_.size(), 0);
    for (const BuildSquare* square : shownSquares_) {
        shownNow[static_cast<std::size_t>(square->index)] = 1;
    }
    for (BuildSquare* square : previouslyShown) {
        // A square that left the hull but is still shown as a neighbour keeps its time; the reset
        // waits until it drops out of the shown list.
        if (shownNow[static_cast<std::size_t>(square->index)] == 0) {
            square->insideHullTime = 0.0f;
        }
    }
}

// Leaves hullSquares_ and shownSquares_ as they were, so flags and lists can disagree until
// markHullSquares runs.
void BuildGrid::resetGridMarks() {
    for (const auto& square : squares_) {
        square->occupied = false;
        square->highlighted = false;
        square->marked = false;
        square->blocked = false;
        square->insideHull = true;
    }
}

}  // namespace game
