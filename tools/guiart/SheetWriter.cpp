/*
 * Lays out finished canvases on one larger canvas and saves it as a PNG, in two ways. The sprite
 * sheet path packs the frames first, rounds the used height up, then draws each frame and records
 * its rectangle in the same loop, so picture and property list agree. The contact sheet path uses
 * a fixed grid instead, needs no packing and writes no list. Frames and canvases are only borrowed
 * through pointers and must outlive the call.
 */
#include "SheetWriter.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/base/Types.h"

namespace guiart {

namespace {

struct Placed {
    const SheetFrame* frame;
    int x;
    int y;
};

// Shelves of the frames, tallest first, in a sheet `width` wide with a
// 2-pixel gap; returns the places and the height used.
std::vector<Placed> shelfPack(const std::vector<SheetFrame>& frames, int width, int& height) {
    std::vector<const SheetFrame*> order;
    for (const SheetFrame& frame : frames) {
        order.push_back(&frame);
    }
    // The stable sort keeps frames of equal height in the caller's order, so the same input gives
    // the same layout.
    std::stable_sort(order.begin(), order.end(), [](const SheetFrame* a, const SheetFrame* b) {
        return a->canvas->height() > b->canvas->height();
    });
    std::vector<Placed> placed;
    int x = 0;
    int y = 0;
    int shelf = 0;
    for (const SheetFrame* frame : order) {
        // x already includes the gap after the previous frame, but the last frame on a shelf needs
        // none behind it. With width 256 and frames 64, 64, 64, 32, 24 and 16 square, the 24
        // starts at 232 and just fits; the 16 would start at 258, so it opens a shelf at y = 66
        // and the used height is 82.
        if (x + frame->canvas->width() > width) {
            x = 0;
            y += shelf + 2;
            shelf = 0;
        }
        placed.push_back({frame, x, y});
        x += frame->canvas->width() + 2;
        shelf = std::max(shelf, frame->canvas->height());
    }
    height = y + shelf;
    return placed;
}

engine::String* text(const std::string& value) { return engine::String::create(value); }

// The picture shrunk by a whole factor (box average, premultiplied).
Canvas shrunk(const Canvas& picture, int factor) {
    // Whole-number division drops leftover columns and rows at the right and bottom.
    Canvas small(picture.width() / factor, picture.height() / factor);
    const float count = static_cast<float>(factor * factor);
    small.paintField([&](float x, float y) {
        const int x0 = static_cast<int>(x) * factor;
        const int y0 = static_cast<int>(y) * factor;
        Color sum{0.0f, 0.0f, 0.0f, 0.0f};
        for (int dy = 0; dy < factor; ++dy) {
            for (int dx = 0; dx < factor; ++dx) {
                const Color c = picture.at(x0 + dx, y0 + dy);
                // Weighting by alpha keeps the colour of transparent pixels out of the average.
                // One opaque white pixel among three clear ones gives white at alpha 0.25, not
                // grey.
                sum.r += c.r * c.a;
                sum.g += c.g * c.a;
                sum.b += c.b * c.a;
                sum.a += c.a;
            }
        }
        // A fully clear block has no weight to divide by.
        if (sum.a <= 0.0f) {
            return Color{0.0f, 0.0f, 0.0f, 0.0f};
        }
        return Color{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / count};
    });
    return small;
}

}  // namespace

bool writeSpriteSheet(const std::vector<SheetFrame>& frames, int width, const std::string& folder,
                      const std::string& baseName) {
    int used = 0;
    const std::vector<Placed> placed = shelfPack(frames, width, used);
    // Doubling from 1 gives a power of two, such as 128 for 82 used rows, and a one-row sheet when
    // there are no frames. The width is taken as given.
    int height = 1;
    while (height < used) {
        height *= 2;
    }
    Canvas sheet(width, height);
    auto* framesDictionary = engine::Dictionary::create();
    for (const Placed& p : placed) {
        const int w = p.frame->canvas->width();
        const int h = p.frame->canvas->height();
        // Stored bottom-up like every sheet the engine reads.
        sheet.drawOver(p.frame->canvas->flippedVertically(), p.x, p.y);
        auto* entry = engine::Dictionary::create();
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, "{{%d,%d},{%d,%d}}", p.x, p.y, w, h);
        entry->setObjectForKey(text(buffer), "frame");
        // Frames are stored untrimmed and unrotated, hence the zero offset and a source rectangle
        // covering the whole frame.
        entry->setObjectForKey(text("{0,0}"), "offset");
        entry->setObjectForKey(engine::Bool::create(false), "rotated");
        std::snprintf(buffer, sizeof buffer, "{{0,0},{%d,%d}}", w, h);
        entry->setObjectForKey(text(buffer), "sourceColorRect");
        std::snprintf(buffer, sizeof buffer, "{%d,%d}", w, h);
        entry->setObjectForKey(text(buffer), "sourceSize");
        // The name is the entry's only key, so names must differ within a sheet.
        framesDictionary->setObjectForKey(entry, p.frame->name);
    }
    const std::string picture = baseName + ".png";
    auto* metadata = engine::Dictionary::create();
    metadata->setObjectForKey(engine::Integer::create(2), "format");
    metadata->setObjectForKey(text(picture), "realTextureFileName");
    char size[48];
    std::snprintf(size, sizeof size, "{%d,%d}", width, height);
    metadata->setObjectForKey(text(size), "size");
    metadata->setObjectForKey(text(picture), "textureFileName");
    auto* root = engine::Dictionary::create();
    root->setObjectForKey(framesDictionary, "frames");
    root->setObjectForKey(metadata, "metadata");
    bool ok = writePng(sheet, folder + "/" + picture);
    // The list is attempted even if the picture failed; either failure makes the result false.
    if (!root->writeToFile(folder + "/" + baseName + ".plist")) {
        std::fprintf(stderr, "cannot write %s/%s.plist\n", folder.c_str(), baseName.c_str());
        ok = false;
    }
    return ok;
}

bool writeContactSheet(const std::vector<SheetFrame>& pictures, const std::string& path, int cell, int columns) {
    // Rounds up: 17 pictures in 6 columns take 3 rows. The column count must be positive.
    const int rows = static_cast<int>((pictures.size() + static_cast<std::size_t>(columns) - 1) /
                                      static_cast<std::size_t>(columns));
    Canvas sheet(cell * columns, cell * std::max(rows, 1));
    sheet.paintField([](float, float) { return Color{0.05f, 0.07f, 0.1f, 1.0f}; });
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const int cx = static_cast<int>(i % static_cast<std::size_t>(columns)) * cell;
        const int cy = static_cast<int>(i / static_cast<std::size_t>(columns)) * cell;
        const float half = static_cast<float>(cell) / 2.0f;
        sheet.paint(outlineOf(roundedBox(static_cast<float>(cx) + half, static_cast<float>(cy) + half, half - 4.0f,
                                         half - 4.0f, 4.0f),
                              0.5f),
                    Color{0.3f, 0.4f, 0.5f, 1.0f});
        const Canvas& original = *pictures[i].canvas;
        // Rounds up to the smallest whole factor that fits the longer side into the cell less 8
        // pixels. With cell 272, a side of 480 gives 743 / 264 = 2 and shrinks to 240, while 256
        // gives 1 and stays as it is.
        const int factor = (std::max(original.width(), original.height()) + cell - 9) / (cell - 8);
        const Canvas picture = factor > 1 ? shrunk(original, factor) : original;
        sheet.drawOver(picture, cx + (cell - picture.width()) / 2, cy + (cell - picture.height()) / 2);
    }
    return writePng(sheet, path);
}

}  // namespace guiart
