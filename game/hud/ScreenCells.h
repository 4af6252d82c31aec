#pragma once
// Where on screen many small things lie, as a grid of square cells: each
// box added marks every cell it touches, and the marked cells come back as
// a few boxes (runs of marked cells along a row, equal runs of neighbouring
// rows joined). A pass drawn only inside those boxes covers the things and
// little more, where one box around them all would stretch over the empty
// space between (the shadows of a fleet on one side of the screen and a
// swarm on the other). Main thread only.

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/hud/EffectTargets.h"

namespace game {

class ScreenCells {
public:
    // Cells of `cell` points on a screen of `screen` (the last row and
    // column cut at its edges); an empty screen or a cell of no size
    // marks nothing.
    ScreenCells(const engine::Size& screen, float cell);

    void clear();
    // Marks the cells the box touches (the parts of it off screen mark
    // nothing).
    void add(const ScreenBox& box);
    bool isEmpty() const { return marked_ == 0; }
    int markedCount() const { return marked_; }
    // The marked cells as boxes in screen points, within the screen, none
    // overlapping another; together they cover exactly the marked cells.
    std::vector<ScreenBox> boxes() const;

private:
    engine::Size screen_;
    float cell_ = 0.0f;
    int columns_ = 0;
    int rows_ = 0;
    int marked_ = 0;
    std::vector<uint8_t> cells_;
};

}  // namespace game
