// unit_art <folder> [contact sheet]: writes the fixed unit pictures (hex
// cells, planet tile, bullets, flames, queen parts under
// QUEEN_PARTS/, the debris shard, beam glows, the queen's death flash, the
// outline ring, the guard symbol, the warp gate) and the bullets-and-flames sprite sheet
// (bullets_and_flames.png with its format-2 property list) into <folder>.
// With a second argument it also draws every picture and frame on one dark
// contact sheet, to look at them together. The output is the same on every
// run.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "UnitPictures.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/base/Types.h"
#include "engine/platform/FileUtils.h"

namespace {

namespace fs = std::filesystem;
using guiart::Canvas;
using guiart::Color;

struct Placed {
    const unitart::Picture* frame;
    int x;
    int y;
};

// Shelves of the frames, tallest first, in a sheet `width` wide with a
// 2-pixel gap; returns the places and the height used.
std::vector<Placed> shelfPack(const std::vector<unitart::Picture>& frames, int width, int& height) {
    std::vector<const unitart::Picture*> order;
    for (const unitart::Picture& frame : frames) {
        order.push_back(&frame);
    }
    std::stable_sort(order.begin(), order.end(), [](const unitart::Picture* a, const unitart::Picture* b) {
        return a->canvas.height() > b->canvas.height();
    });
    std::vector<Placed> placed;
    int x = 0;
    int y = 0;
    int shelf = 0;
    for (const unitart::Picture* frame : order) {
        if (x + frame->canvas.width() > width) {
            x = 0;
            y += shelf + 2;
            shelf = 0;
        }
        placed.push_back({frame, x, y});
        x += frame->canvas.width() + 2;
        shelf = std::max(shelf, frame->canvas.height());
    }
    height = y + shelf;
    return placed;
}

engine::String* text(const std::string& value) { return engine::String::create(value); }

bool writeEffectSheet(const fs::path& folder) {
    const std::vector<unitart::Picture> frames = unitart::effectSheetFrames();
    const int width = 256;
    int used = 0;
    const std::vector<Placed> placed = shelfPack(frames, width, used);
    int height = 1;
    while (height < used) {
        height *= 2;
    }
    Canvas sheet(width, height);
    auto* framesDictionary = engine::Dictionary::create();
    for (const Placed& p : placed) {
        const int w = p.frame->canvas.width();
        const int h = p.frame->canvas.height();
        // Stored bottom-up like every sheet the engine reads.
        sheet.drawOver(p.frame->canvas.flippedVertically(), p.x, p.y);
        auto* entry = engine::Dictionary::create();
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, "{{%d,%d},{%d,%d}}", p.x, p.y, w, h);
        entry->setObjectForKey(text(buffer), "frame");
        entry->setObjectForKey(text("{0,0}"), "offset");
        entry->setObjectForKey(engine::Bool::create(false), "rotated");
        std::snprintf(buffer, sizeof buffer, "{{0,0},{%d,%d}}", w, h);
        entry->setObjectForKey(text(buffer), "sourceColorRect");
        std::snprintf(buffer, sizeof buffer, "{%d,%d}", w, h);
        entry->setObjectForKey(text(buffer), "sourceSize");
        framesDictionary->setObjectForKey(entry, p.frame->fileName);
    }
    auto* metadata = engine::Dictionary::create();
    metadata->setObjectForKey(engine::Integer::create(2), "format");
    metadata->setObjectForKey(text("bullets_and_flames.png"), "realTextureFileName");
    char size[48];
    std::snprintf(size, sizeof size, "{%d,%d}", width, height);
    metadata->setObjectForKey(text(size), "size");
    metadata->setObjectForKey(text("bullets_and_flames.png"), "textureFileName");
    auto* root = engine::Dictionary::create();
    root->setObjectForKey(framesDictionary, "frames");
    root->setObjectForKey(metadata, "metadata");
    bool ok = guiart::writePng(sheet, (folder / "bullets_and_flames.png").string());
    if (!root->writeToFile((folder / "bullets_and_flames.plist").string())) {
        std::fprintf(stderr, "unit_art: cannot write bullets_and_flames.plist\n");
        ok = false;
    }
    return ok;
}

// The picture shrunk by a whole factor (box average, premultiplied), for
// pictures larger than a contact-sheet cell.
Canvas shrunk(const Canvas& picture, int factor) {
    Canvas small(picture.width() / factor, picture.height() / factor);
    const float count = static_cast<float>(factor * factor);
    small.paintField([&](float x, float y) {
        const int x0 = static_cast<int>(x) * factor;
        const int y0 = static_cast<int>(y) * factor;
        Color sum{0.0f, 0.0f, 0.0f, 0.0f};
        for (int dy = 0; dy < factor; ++dy) {
            for (int dx = 0; dx < factor; ++dx) {
                const Color c = picture.at(x0 + dx, y0 + dy);
                sum.r += c.r * c.a;
                sum.g += c.g * c.a;
                sum.b += c.b * c.a;
                sum.a += c.a;
            }
        }
        if (sum.a <= 0.0f) {
            return Color{0.0f, 0.0f, 0.0f, 0.0f};
        }
        return Color{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / count};
    });
    return small;
}

// Every picture on a dark backdrop with a faint cell frame, so that white
// and translucent pictures show.
bool writeContactSheet(const std::vector<unitart::Picture>& pictures, const std::string& path) {
    const int cell = 272;
    const int columns = 6;
    const int rows = static_cast<int>((pictures.size() + columns - 1) / columns);
    Canvas sheet(cell * columns, cell * rows);
    sheet.paintField([](float, float) { return Color{0.05f, 0.07f, 0.1f, 1.0f}; });
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const int cx = static_cast<int>(i % columns) * cell;
        const int cy = static_cast<int>(i / columns) * cell;
        sheet.paint(guiart::outlineOf(guiart::roundedBox(static_cast<float>(cx) + cell / 2.0f,
                                                         static_cast<float>(cy) + cell / 2.0f, cell / 2.0f - 4.0f,
                                                         cell / 2.0f - 4.0f, 4.0f),
                                      0.5f),
                    Color{0.3f, 0.4f, 0.5f, 1.0f});
        const Canvas& original = pictures[i].canvas;
        const int factor = (std::max(original.width(), original.height()) + cell - 9) / (cell - 8);
        const Canvas picture = factor > 1 ? shrunk(original, factor) : original;
        sheet.drawOver(picture, cx + (cell - picture.width()) / 2, cy + (cell - picture.height()) / 2);
    }
    return guiart::writePng(sheet, path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: unit_art <folder> [contact sheet]\n");
        return 2;
    }
    const fs::path folder = argv[1];
    std::error_code error;
    fs::create_directories(folder / "QUEEN_PARTS", error);
    if (error) {
        std::fprintf(stderr, "unit_art: cannot create %s: %s\n", folder.string().c_str(), error.message().c_str());
        return 1;
    }
    engine::AutoreleasePoolStack::instance();
    bool ok = true;
    std::vector<unitart::Picture> pictures = unitart::unitPictures();
    for (const unitart::Picture& picture : pictures) {
        ok = guiart::writePng(picture.canvas, (folder / picture.fileName).string()) && ok;
    }
    ok = writeEffectSheet(folder) && ok;
    if (argc == 3) {
        for (unitart::Picture& frame : unitart::effectSheetFrames()) {
            pictures.push_back(std::move(frame));
        }
        ok = writeContactSheet(pictures, argv[2]) && ok;
    }
    engine::AutoreleasePoolStack::purge();
    engine::FileUtils::destroyInstance();
    return ok ? 0 : 1;
}
