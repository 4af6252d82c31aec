// play_sheet <sheet.png> <shot.png>...: the shots of a playthrough side by
// side, a quarter of their size, four to a row in the order given, on a dark
// backdrop, so a whole run can be looked over at once. A shot that cannot be
// read leaves its cell red and fails the run after the sheet is written.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/platform/SafeFile.h"
#include "engine/render/Image.h"

namespace {

constexpr int columns = 4;
// Sets both the scale and the side of the averaging box, so one sheet pixel stands for 4 x 4 = 16
// shot pixels.
constexpr int shrink = 4;
constexpr int gap = 8;

struct Sheet {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    // Clips the rectangle to the sheet, so a box hanging over an edge is cut rather than written
    // outside rgba. Alpha is forced to 255, which makes each touched pixel opaque.
    void fill(int x0, int y0, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
        for (int y = std::max(y0, 0); y < std::min(y0 + h, height); ++y) {
            for (int x = std::max(x0, 0); x < std::min(x0 + w, width); ++x) {
                uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                    static_cast<std::size_t>(x)) * 4];
                p[0] = r;
                p[1] = g;
                p[2] = b;
                p[3] = 255;
            }
        }
    }
};

// Box-filters the picture down by `shrink` into the sheet at (x0, y0).
bool place(const std::string& path, Sheet& sheet, int x0, int y0, int cellWidth, int cellHeight) {
    std::string bytes;
    engine::Image image;
    if (!engine::readWholeFile(path, bytes) || !image.initWithImageData(bytes.data(), bytes.size())) {
        return false;
    }
    const int width = image.getWidth();
    const int height = image.getHeight();
    // The step between pixels follows the alpha flag, 4 bytes or 3. The sums below read the first
    // three bytes and never the alpha.
    const int channels = image.hasAlpha() ? 4 : 3;
    const unsigned char* data = image.getData();
    // A shot larger than the cell is cropped at the right and bottom, and a smaller one leaves
    // backdrop showing. Leftover pixels that fill no whole box are dropped: a width of 1922 gives
    // 480 columns and ignores the last two.
    for (int y = 0; y < std::min(height / shrink, cellHeight); ++y) {
        for (int x = 0; x < std::min(width / shrink, cellWidth); ++x) {
            unsigned sum[3] = {0, 0, 0};
            for (int dy = 0; dy < shrink; ++dy) {
                for (int dx = 0; dx < shrink; ++dx) {
                    const std::size_t at = (static_cast<std::size_t>(y * shrink + dy) * static_cast<std::size_t>(width) +
                                            static_cast<std::size_t>(x * shrink + dx)) *
                                           static_cast<std::size_t>(channels);
                    for (int c = 0; c < 3; ++c) {
                        sum[c] += data[at + static_cast<std::size_t>(c)];
                    }
                }
            }
            // A channel sum reaches at most 16 * 255 = 4080, and 4080 / 16 = 255 still fits the
            // byte. The division rounds down.
            sheet.fill(x0 + x, y0 + y, 1, 1, static_cast<uint8_t>(sum[0] / (shrink * shrink)),
                       static_cast<uint8_t>(sum[1] / (shrink * shrink)),
                       static_cast<uint8_t>(sum[2] / (shrink * shrink)));
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: play_sheet <sheet.png> <shot.png>...\n");
        return 2;
    }
    const int shots = argc - 2;
    const int cellWidth = 1920 / shrink;
    const int cellHeight = 1080 / shrink;
    // Rounds up so that a part-filled last row still gets its space: 5 shots give (5 + 3) / 4 = 2
    // rows.
    const int rows = (shots + columns - 1) / columns;
    Sheet sheet;
    // Each cell brings one gap and a further gap closes the far edge: 8 + 4 * (480 + 8) = 1960
    // pixels wide, and two rows are 8 + 2 * 278 = 564 high.
    sheet.width = gap + columns * (cellWidth + gap);
    sheet.height = gap + rows * (cellHeight + gap);
    sheet.rgba.assign(static_cast<std::size_t>(sheet.width) * static_cast<std::size_t>(sheet.height) * 4, 0);
    // The buffer starts out with zero alpha, so this backdrop also makes the gaps and unused cells
    // opaque.
    sheet.fill(0, 0, sheet.width, sheet.height, 24, 28, 36);
    bool allRead = true;
    for (int i = 0; i < shots; ++i) {
        // Shot 5, counted from 0, falls in column 1 of row 1, at x0 = 8 + 488 = 496 and y0 = 8 +
        // 278 = 286.
        const int x0 = gap + (i % columns) * (cellWidth + gap);
        const int y0 = gap + (i / columns) * (cellHeight + gap);
        // place fails before it draws anything, so the red box below covers only backdrop.
        if (!place(argv[i + 2], sheet, x0, y0, cellWidth, cellHeight)) {
            std::fprintf(stderr, "play_sheet: %s cannot be read\n", argv[i + 2]);
            sheet.fill(x0, y0, cellWidth, cellHeight, 200, 0, 0);
            allRead = false;
        }
    }
    engine::Image out;
    if (!out.initWithRawData(sheet.rgba.data(), static_cast<uint32_t>(sheet.width),
                             static_cast<uint32_t>(sheet.height)) ||
        !out.savePng(argv[1])) {
        std::fprintf(stderr, "play_sheet: %s cannot be written\n", argv[1]);
        return 1;
    }
    return allRead ? 0 : 1;
}
