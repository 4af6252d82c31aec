// tutorial_art <folder> [contact sheet]: writes the tutorial slide shows'
// pictures into <folder>/TUTORIAL as PNG files, and optionally a contact
// sheet of all of them at half size, four to a row. The output is the same
// on every run.

#include <cstdio>
#include <filesystem>

#include "TutorialPictures.h"

namespace {

guiart::Canvas contactSheet(const std::vector<tutorialart::SlidePicture>& pictures) {
    constexpr int columns = 4;
    constexpr int tileWidth = tutorialart::slideWidth / 2 + 8;
    constexpr int tileHeight = tutorialart::slideHeight / 2 + 8;
    // Rounds up so that a part-filled last row still gets space: 24 pictures need 6 rows, 25 would
    // need 7.
    const int rows = (static_cast<int>(pictures.size()) + columns - 1) / columns;
    guiart::Canvas sheet(tileWidth * columns, tileHeight * rows);
    sheet.paintField([](float, float) { return guiart::Color{0.0f, 0.16f, 0.28f, 1.0f}; });
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const guiart::Canvas& full = pictures[i].canvas;
        guiart::Canvas half(full.width() / 2, full.height() / 2);
        half.paintField([&full](float x, float y) {
            // Each half-size pixel averages a block of 2 by 2. The cast comes before the doubling
            // so that blocks start on even pixels: 10.5 becomes 10, then 20, where doubling first
            // would give 21. The slide's even width and height keep px + 1 and py + 1 inside the
            // picture.
            const int px = static_cast<int>(x) * 2;
            const int py = static_cast<int>(y) * 2;
            guiart::Color sum{0.0f, 0.0f, 0.0f, 0.0f};
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    const guiart::Color c = full.at(px + dx, py + dy);
                    sum.r += c.r / 4.0f;
                    sum.g += c.g / 4.0f;
                    sum.b += c.b / 4.0f;
                    sum.a += c.a / 4.0f;
                }
            }
            return sum;
        });
        const int column = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        // The offset of 4 centres a 320 by 200 picture in its 328 by 208 tile. Picture 5 goes to
        // column 1, row 1, at (332, 212).
        sheet.drawOver(half, column * tileWidth + 4, row * tileHeight + 4);
    }
    return sheet;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: tutorial_art <folder> [contact sheet]\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const std::vector<tutorialart::SlidePicture> pictures = tutorialart::slidePictures();
    bool ok = true;
    for (const tutorialart::SlidePicture& picture : pictures) {
        const std::filesystem::path file = folder / picture.fileName;
        std::error_code error;
        // A folder that already exists is not an error here, so repeating this for each picture
        // does no harm.
        std::filesystem::create_directories(file.parent_path(), error);
        if (error) {
            std::fprintf(stderr, "tutorial_art: cannot create %s: %s\n", file.parent_path().string().c_str(),
                         error.message().c_str());
            return 1;
        }
        // The write stands before ok on purpose: the other way round, && would skip the remaining
        // pictures after one failure.
        ok = guiart::writePng(picture.canvas, file.string()) && ok;
    }
    if (argc == 3) {
        ok = guiart::writePng(contactSheet(pictures), argv[2]) && ok;
    }
    // Exit codes: 0 when everything was written, 1 when a folder or file failed, 2 for wrong
    // arguments.
    return ok ? 0 : 1;
}
