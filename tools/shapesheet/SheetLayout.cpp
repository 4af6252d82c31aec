/*
 * Collects drawings into fixed-size cells and writes them out as one or more contact sheet pages.
 * Sheet::add renders a drawing at once into its own small canvas and records the row and column;
 * Sheet::write later copies those canvases onto pages and prints the labels. startRow has to come
 * before the first add, because row_ begins at -1 and a cell stored under that row matches no
 * page. Shapes are painted as distance functions, negative inside.
 */
#include "SheetLayout.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <utility>

namespace shapesheet {

using engine::Point;

namespace {

constexpr guiart::Color background{0.06f, 0.08f, 0.12f, 1.0f};
constexpr guiart::Color cellBackground{0.10f, 0.13f, 0.19f, 1.0f};

std::vector<std::pair<float, float>> toCanvas(const std::vector<Point>& points, float scale, Point offset,
                                              float height) {
    std::vector<std::pair<float, float>> mapped;
    mapped.reserve(points.size());
    for (const Point& p : points) {
        // Outlines have y pointing up and the canvas has it pointing down, so y is subtracted from
        // the height after scaling.
        mapped.emplace_back(p.x * scale + offset.x, height - (p.y * scale + offset.y));
    }
    return mapped;
}

guiart::Distance polyline(const std::vector<std::pair<float, float>>& points, bool closed, float halfWidth) {
    // A huge distance stands for an empty shape: it is the neutral start for unite and is what a
    // list without segments returns.
    guiart::Distance shape = [](float, float) { return 1e30f; };
    const std::size_t n = points.size();
    // Four points give four segments when closed, the last one running from point 3 back to point
    // 0, and three when open. The test on n keeps n - 1 from wrapping round for an empty list.
    const std::size_t segments = closed ? n : (n > 0 ? n - 1 : 0);
    for (std::size_t i = 0; i < segments; ++i) {
        const auto [x0, y0] = points[i];
        const auto [x1, y1] = points[(i + 1) % n];
        shape = guiart::unite(shape, guiart::capsule(x0, y0, x1, y1, halfWidth));
    }
    return shape;
}

}  // namespace

Sheet::Sheet(int columns, int cellSize) : columns_(columns), cellSize_(cellSize) {}

void Sheet::startRow(const std::string& label) {
    ++row_;
    column_ = 0;
    labels_.push_back(label);
}

void Sheet::add(const Drawing& drawing) {
    // A full row continues on a new one under the same label. Each wrap appends to the last label,
    // so a third row reads "(continued) (continued)".
    if (column_ >= columns_) {
        startRow(labels_.empty() ? std::string() : labels_.back() + " (continued)");
    }
    // Starting from reversed extremes lets the first point set both corners. If no layer has a
    // point, low stays above high and the test below leaves the cell blank, markers included.
    Point low{FLT_MAX, FLT_MAX};
    Point high{-FLT_MAX, -FLT_MAX};
    for (const Layer& layer : drawing.layers) {
        for (const Point& p : layer.outline) {
            low = {std::min(low.x, p.x), std::min(low.y, p.y)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y)};
        }
    }
    guiart::Canvas canvas(cellSize_, cellSize_);
    // A constant distance of -1 is inside everywhere, so this floods the whole canvas.
    canvas.paint([](float, float) { return -1.0f; }, cellBackground);
    if (low.x <= high.x) {
        const float extent = std::max(high.x - low.x, high.y - low.y);
        // Leaves 6 pixels free on each side: a 128 pixel cell has room for 116, and a drawing 200
        // units across is scaled by 116 / 200 = 0.58.
        const float room = static_cast<float>(cellSize_ - 12);
        const float target = drawing.pixelSize > 0.0f ? std::min(drawing.pixelSize, room) : room;
        // A drawing whose points all coincide has no extent, and scale 1 avoids dividing by zero.
        const float scale = extent > 0.0f ? target / extent : 1.0f;
        const float half = static_cast<float>(cellSize_) * 0.5f;
        const Point offset{half - (low.x + high.x) * 0.5f * scale, half - (low.y + high.y) * 0.5f * scale};
        const float size = static_cast<float>(cellSize_);
        for (const Layer& layer : drawing.layers) {
            if (layer.outline.empty()) {
                continue;
            }
            const auto mapped = toCanvas(layer.outline, scale, offset, size);
            // Fewer than three points enclose no area, so such a layer gets its line but no fill.
            if (!layer.lineOnly && mapped.size() >= 3) {
                canvas.paint(guiart::polygon(mapped), layer.fill);
            }
            canvas.paint(polyline(mapped, layer.closed, layer.lineOnly ? 0.9f : 0.6f), layer.edge);
        }
        for (const Marker& marker : drawing.markers) {
            // Markers go through the same mapping as the outlines but keep their radius in pixels
            // at any scale. They are painted last, on top of the layers.
            const auto mapped = toCanvas({marker.position}, scale, offset, size);
            canvas.paint(guiart::circle(mapped[0].first, mapped[0].second, marker.radius), marker.color);
        }
    }
    cells_.push_back({row_, column_, std::move(canvas)});
    ++column_;
}

bool Sheet::write(const std::string& path) const {
    const int gap = 4;
    // startRow adds one label per row, so labels_ has exactly this many entries and the legend
    // lookup below stays in range. With no rows there are no pages, nothing is written and the
    // result is true.
    const int rows = row_ + 1;
    // Rounds up: 25 rows make three pages of 12, 12 and 1.
    const int pages = (rows + rowsPerPage - 1) / rowsPerPage;
    bool ok = true;
    for (int page = 0; page < pages; ++page) {
        const int first = page * rowsPerPage;
        const int count = std::min(rowsPerPage, rows - first);
        guiart::Canvas sheet(columns_ * (cellSize_ + gap) + gap, count * (cellSize_ + gap) + gap);
        sheet.paint([](float, float) { return -1.0f; }, background);
        for (const Cell& cell : cells_) {
            if (cell.row >= first && cell.row < first + count) {
                sheet.drawOver(cell.canvas, gap + cell.column * (cellSize_ + gap),
                               gap + (cell.row - first) * (cellSize_ + gap));
            }
        }
        std::string name = path;
        if (pages > 1) {
            // The page number goes before the extension: out.png becomes out_1.png and out_2.png.
            // Without a dot it is simply appended.
            const std::size_t dot = path.rfind('.');
            const std::string suffix = '_' + std::to_string(page + 1);
            name = dot == std::string::npos ? path + suffix : path.substr(0, dot) + suffix + path.substr(dot);
        }
        std::printf("%s:\n", name.c_str());
        for (int row = first; row < first + count; ++row) {
            std::printf("  row %2d: %s\n", row - first, labels_[static_cast<std::size_t>(row)].c_str());
        }
        // writePng stands left of the && so that later pages are still written after one has
        // failed.
        ok = guiart::writePng(sheet, name) && ok;
    }
    return ok;
}

}  // namespace shapesheet
