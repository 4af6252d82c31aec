#pragma once
// A contact sheet of outlines: rows of square cells, each cell one drawing of
// filled and outlined polygons (y up, any coordinates) scaled to fit the cell
// or drawn at a given size in pixels, with optional marker dots.

#include <string>
#include <vector>

#include "Canvas.h"
#include "engine/base/Geometry.h"

namespace shapesheet {

struct Layer {
    std::vector<engine::Point> outline;
    guiart::Color fill;
    guiart::Color edge;
    // Drawn as an open or closed line only (no fill) when set.
    bool lineOnly = false;
    bool closed = true;
};

struct Marker {
    engine::Point position;
    guiart::Color color;
    float radius = 2.5f;
};

struct Drawing {
    std::vector<Layer> layers;
    std::vector<Marker> markers;
    // 0: scaled to fit the cell; otherwise the larger side spans this many pixels.
    float pixelSize = 0.0f;
};

class Sheet {
public:
    Sheet(int columns, int cellSize);

    // Starts a new row; the label goes to the legend printed by write.
    void startRow(const std::string& label);
    void add(const Drawing& drawing);
    // Writes the PNG (split into path_1.png, path_2.png, ... of at most
    // rowsPerPage rows when longer) and prints the row legend.
    bool write(const std::string& path) const;

    static constexpr int rowsPerPage = 12;

private:
    struct Cell {
        int row = 0;
        int column = 0;
        guiart::Canvas canvas;
    };

    int columns_;
    int cellSize_;
    int row_ = -1;
    int column_ = 0;
    std::vector<std::string> labels_;
    std::vector<Cell> cells_;
};

}  // namespace shapesheet
