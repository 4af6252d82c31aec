/*
 * Draws the characters of the statistics labels into a zeroed, hence transparent, RGBA buffer from
 * 5 × 7 bit patterns, then makes an Image from it. Glyphs fill consecutive cells in table order,
 * so the table must follow the character codes without a gap.
 */
#include "engine/render/StatsDigitImage.h"

#include <cstdint>
#include <vector>

#include "engine/render/Image.h"

namespace engine {

namespace {

constexpr int glyphColumns = 5;
constexpr int glyphRows = 7;
constexpr int glyphScale = 2;

// Rows from the top, bit 4 the leftmost column: ".", "/", "0" to "9", ":".
constexpr uint8_t glyphs[][glyphRows] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C},  // .
    {0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10},  // /
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E},  // 0
    {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},  // 1
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F},  // 2
    {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},  // 3
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02},  // 4
    {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},  // 5
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E},  // 6
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},  // 7
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E},  // 8
    {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},  // 9
    {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00},  // :
};

}  // namespace

Image* createStatsDigitImage() {
    std::vector<uint8_t> pixels(static_cast<std::size_t>(statsDigitImageWidth) * statsDigitImageHeight * 4, 0);
    // Centres the doubled glyph of 10 × 14 pixels in its cell: left is (12 - 10) / 2 = 1 and top
    // is (32 - 14) / 2 = 9.
    const int left = (statsDigitCellWidth - glyphColumns * glyphScale) / 2;
    const int top = (statsDigitImageHeight - glyphRows * glyphScale) / 2;
    int cell = 0;
    for (const auto& glyph : glyphs) {
        for (int row = 0; row < glyphRows * glyphScale; ++row) {
            for (int column = 0; column < glyphColumns * glyphScale; ++column) {
                // Dividing by glyphScale makes each dot 2 × 2 pixels. The top row of "1", 0x04,
                // has only bit 2 set, so columns 4 and 5 are drawn; in cell 3 they land at x 41
                // and 42.
                const int bit = glyphColumns - 1 - column / glyphScale;
                if ((glyph[row / glyphScale] >> bit & 1) == 0) {
                    continue;
                }
                const int x = cell * statsDigitCellWidth + left + column;
                const int y = top + row;
                uint8_t* pixel = &pixels[(static_cast<std::size_t>(y) * statsDigitImageWidth + x) * 4];
                pixel[0] = pixel[1] = pixel[2] = pixel[3] = 255;
            }
        }
        ++cell;
    }
    auto* image = new Image();
    if (!image->initWithRawData(pixels.data(), statsDigitImageWidth, statsDigitImageHeight)) {
        image->release();
        return nullptr;
    }
    return autoreleased(image);
}

}  // namespace engine
