/*
 * Sweeps a row-major grid of marks once, top index to last, and turns it into rectangles that do
 * not overlap. Each row is cut into maximal runs of marked cells; a run with the same first and
 * last column as one still open from the row before takes over its top row, and open runs without
 * a match are finished. Cell indices become points only at the end.
 */
#include "game/gui/CellRectangles.h"

#include <algorithm>

namespace game {

std::vector<engine::Rect> markedCellRectangles(const std::vector<uint8_t>& marked, int columns, int rows, float cell,
                                               const engine::Size& screen) {
    struct Run {
        int first;
        int last;
        int topRow;
        int bottomRow;
    };
    const auto isMarked = [&](int row, int column) {
        return marked[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                      static_cast<std::size_t>(column)] != 0;
    };
    std::vector<Run> done;
    std::vector<Run> open;
    std::vector<Run> runs;
    for (int r = 0; r < rows; ++r) {
        runs.clear();
        for (int c = 0; c < columns;) {
            if (!isMarked(r, c)) {
                ++c;
                continue;
            }
            const int first = c;
            while (c < columns && isMarked(r, c)) {
                ++c;
            }
            runs.push_back({first, c - 1, r, r});
        }
        // A run the row above had too grows down; the others end there.
        for (Run& run : runs) {
            const auto same = std::find_if(open.begin(), open.end(), [&](const Run& above) {
                return above.first == run.first && above.last == run.last;
            });
            // With columns 2 to 4 marked in rows 0 and 1, the run of row 1 takes topRow 0. Erasing
            // the open run keeps it from being finished as a second, overlapping rectangle.
            if (same != open.end()) {
                run.topRow = same->topRow;
                open.erase(same);
            }
        }
        done.insert(done.end(), open.begin(), open.end());
        open.swap(runs);
    }
    done.insert(done.end(), open.begin(), open.end());
    std::vector<engine::Rect> rectangles;
    rectangles.reserve(done.size());
    for (const Run& run : done) {
        const float x0 = static_cast<float>(run.first) * cell;
        const float y0 = static_cast<float>(run.topRow) * cell;
        // The last column is inclusive, hence the + 1: with cells of 16 points and a screen 40
        // wide, column 2 would end at 48 and is cut to 40.
        const float x1 = std::min(static_cast<float>(run.last + 1) * cell, screen.width);
        const float y1 = std::min(static_cast<float>(run.bottomRow + 1) * cell, screen.height);
        rectangles.emplace_back(x0, y0, x1 - x0, y1 - y0);
    }
    return rectangles;
}

}  // namespace game
