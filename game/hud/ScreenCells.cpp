#include "game/hud/ScreenCells.h"

#include <algorithm>
#include <cmath>

#include "game/gui/CellRectangles.h"

namespace game {

namespace {

// Cells `count` of them along an axis of `length` points, `cell` each.
int cellCount(float length, float cell) {
    if (!(length > 0.0f) || !(cell > 0.0f)) {
        return 0;
    }
    return static_cast<int>(std::ceil(length / cell));
}

}  // namespace

ScreenCells::ScreenCells(const engine::Size& screen, float cell)
    : screen_(screen),
      cell_(cell),
      columns_(cellCount(screen.width, cell)),
      rows_(cellCount(screen.height, cell)),
      cells_(static_cast<std::size_t>(columns_ * rows_), 0) {}

void ScreenCells::clear() {
    std::fill(cells_.begin(), cells_.end(), uint8_t{0});
    marked_ = 0;
}

void ScreenCells::add(const ScreenBox& box) {
    if (box.isEmpty() || columns_ == 0 || rows_ == 0) {
        return;
    }
    if (box.x1() <= 0.0f || box.y1() <= 0.0f || box.x0() >= screen_.width || box.y0() >= screen_.height) {
        return;
    }
    // Cell i spans [i * cell, (i + 1) * cell): the box touches the cells
    // from the one holding its low edge to the one just below its high edge.
    const auto first = [&](float edge, int count) {
        return std::clamp(static_cast<int>(std::floor(edge / cell_)), 0, count - 1);
    };
    const auto last = [&](float edge, int count) {
        return std::clamp(static_cast<int>(std::ceil(edge / cell_)) - 1, 0, count - 1);
    };
    const int c0 = first(box.x0(), columns_);
    const int c1 = last(box.x1(), columns_);
    const int r0 = first(box.y0(), rows_);
    const int r1 = last(box.y1(), rows_);
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            uint8_t& cell = cells_[static_cast<std::size_t>(r * columns_ + c)];
            marked_ += cell == 0 ? 1 : 0;
            cell = 1;
        }
    }
}

std::vector<ScreenBox> ScreenCells::boxes() const {
    std::vector<ScreenBox> result;
    for (const engine::Rect& rectangle : markedCellRectangles(cells_, columns_, rows_, cell_, screen_)) {
        ScreenBox box;
        box.add(engine::Point(rectangle.getMinX(), rectangle.getMinY()));
        box.add(engine::Point(rectangle.getMaxX(), rectangle.getMaxY()));
        result.push_back(box);
    }
    return result;
}

}  // namespace game
