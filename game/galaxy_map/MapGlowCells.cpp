#include "game/galaxy_map/MapGlowCells.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawNodeBuffer.h"

namespace game {

using engine::Point;

namespace {

// The triangle's extent along the axis (not normalised), as [low, high].
void project(const Point (&t)[3], Point axis, float& low, float& high) {
    low = high = t[0].x * axis.x + t[0].y * axis.y;
    for (int i = 1; i < 3; ++i) {
        const float p = t[i].x * axis.x + t[i].y * axis.y;
        low = std::min(low, p);
        high = std::max(high, p);
    }
}

// Whether the triangle meets the box [x0, x1] x [y0, y1] (separating axes:
// the box's two, already known to overlap, and the three edge normals).
bool triangleMeetsBox(const Point (&t)[3], float x0, float y0, float x1, float y1) {
    const Point corners[4] = {Point(x0, y0), Point(x1, y0), Point(x0, y1), Point(x1, y1)};
    for (int i = 0; i < 3; ++i) {
        const Point edge = t[(i + 1) % 3] - t[i];
        const Point axis(-edge.y, edge.x);
        float low = 0.0f;
        float high = 0.0f;
        project(t, axis, low, high);
        float boxLow = corners[0].x * axis.x + corners[0].y * axis.y;
        float boxHigh = boxLow;
        for (const Point& corner : corners) {
            const float p = corner.x * axis.x + corner.y * axis.y;
            boxLow = std::min(boxLow, p);
            boxHigh = std::max(boxHigh, p);
        }
        if (boxHigh < low || high < boxLow) {
            return false;
        }
    }
    return true;
}

}  // namespace

MapGlowCells::MapGlowCells(engine::Size screen, float cell, float reach)
    : screen_(screen),
      cell_(std::max(cell, 1.0f)),
      reach_(std::max(reach, 0.0f)),
      columns_(std::max(1, static_cast<int>(std::ceil(screen.width / cell_)))),
      rows_(std::max(1, static_cast<int>(std::ceil(screen.height / cell_)))),
      marked_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0) {}

bool MapGlowCells::cellRange(float from, float to, int count, int& first, int& last) const {
    if (!(to >= 0.0f) || !(from <= static_cast<float>(count) * cell_)) {
        return false;
    }
    first = std::clamp(static_cast<int>(std::floor(from / cell_)), 0, count - 1);
    last = std::clamp(static_cast<int>(std::floor(to / cell_)), 0, count - 1);
    return true;
}

void MapGlowCells::markBox(const engine::Rect& box) {
    int c0 = 0;
    int c1 = 0;
    int r0 = 0;
    int r1 = 0;
    if (!cellRange(box.getMinX() - reach_, box.getMaxX() + reach_, columns_, c0, c1) ||
        !cellRange(box.getMinY() - reach_, box.getMaxY() + reach_, rows_, r0, r1)) {
        return;
    }
    for (int r = r0; r <= r1; ++r) {
        std::fill_n(marked_.begin() + r * columns_ + c0, c1 - c0 + 1, uint8_t{1});
    }
}

void MapGlowCells::markTriangle(Point a, Point b, Point c) {
    const Point t[3] = {a, b, c};
    const float minX = std::min({a.x, b.x, c.x});
    const float maxX = std::max({a.x, b.x, c.x});
    const float minY = std::min({a.y, b.y, c.y});
    const float maxY = std::max({a.y, b.y, c.y});
    int c0 = 0;
    int c1 = 0;
    int r0 = 0;
    int r1 = 0;
    if (!cellRange(minX - reach_, maxX + reach_, columns_, c0, c1) ||
        !cellRange(minY - reach_, maxY + reach_, rows_, r0, r1)) {
        return;
    }
    // Small triangles (a dot's, a short piece of a ring) take their whole
    // box; long thin ones (a line across the screen) only the cells they cross.
    const bool small = (c1 - c0) <= 1 && (r1 - r0) <= 1;
    for (int r = r0; r <= r1; ++r) {
        for (int col = c0; col <= c1; ++col) {
            uint8_t& cell = marked_[static_cast<std::size_t>(r * columns_ + col)];
            if (cell != 0) {
                continue;
            }
            const float x0 = static_cast<float>(col) * cell_ - reach_;
            const float y0 = static_cast<float>(r) * cell_ - reach_;
            if (small || triangleMeetsBox(t, x0, y0, x0 + cell_ + 2.0f * reach_, y0 + cell_ + 2.0f * reach_)) {
                cell = 1;
            }
        }
    }
}

void MapGlowCells::markTriangles(const engine::ShapeVertex* vertices, uint32_t count) {
    if (vertices == nullptr) {
        return;
    }
    for (uint32_t i = 0; i + 2 < count; i += 3) {
        markTriangle(Point(vertices[i].x, vertices[i].y), Point(vertices[i + 1].x, vertices[i + 1].y),
                     Point(vertices[i + 2].x, vertices[i + 2].y));
    }
}

bool MapGlowCells::anyMarked() const {
    return std::any_of(marked_.begin(), marked_.end(), [](uint8_t cell) { return cell != 0; });
}

std::vector<engine::Rect> MapGlowCells::rectangles() const {
    struct Run {
        int first;
        int last;
        int topRow;
        int bottomRow;
    };
    std::vector<Run> done;
    std::vector<Run> open;
    for (int r = 0; r < rows_; ++r) {
        std::vector<Run> runs;
        for (int c = 0; c < columns_;) {
            if (marked_[static_cast<std::size_t>(r * columns_ + c)] == 0) {
                ++c;
                continue;
            }
            const int first = c;
            while (c < columns_ && marked_[static_cast<std::size_t>(r * columns_ + c)] != 0) {
                ++c;
            }
            runs.push_back({first, c - 1, r, r});
        }
        // A run the row above had too grows down; the others end there.
        for (Run& run : runs) {
            const auto same = std::find_if(open.begin(), open.end(), [&](const Run& above) {
                return above.first == run.first && above.last == run.last;
            });
            if (same != open.end()) {
                run.topRow = same->topRow;
                open.erase(same);
            }
        }
        done.insert(done.end(), open.begin(), open.end());
        open = std::move(runs);
    }
    done.insert(done.end(), open.begin(), open.end());
    std::vector<engine::Rect> boxes;
    boxes.reserve(done.size());
    for (const Run& run : done) {
        const float x0 = static_cast<float>(run.first) * cell_;
        const float y0 = static_cast<float>(run.topRow) * cell_;
        const float x1 = std::min(static_cast<float>(run.last + 1) * cell_, screen_.width);
        const float y1 = std::min(static_cast<float>(run.bottomRow + 1) * cell_, screen_.height);
        boxes.emplace_back(x0, y0, x1 - x0, y1 - y0);
    }
    return boxes;
}

}  // namespace game
