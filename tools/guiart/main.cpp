// gui_art <folder> [contact sheet]: writes the interface pictures (cursor,
// symbols, knob, lights, gauge, line textures, loading screen, close symbol,
// research and rank symbols, the invisible sprite), the part catalogue's
// fixed pictures and the galaxy map's weapons and queen explosion into
// <folder> as PNG files, and optionally a contact sheet of every picture up
// to 256 pixels, on the panels' blue, for looking at them together. The
// output is the same on every run.

#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <vector>

#include "GalaxyMapPictures.h"
#include "GalaxyPictures.h"
#include "PartPictures.h"
#include "Pictures.h"

namespace {

guiart::Canvas contactSheet(const std::vector<guiart::Picture>& pictures) {
    constexpr int tile = 264;
    constexpr int columns = 8;
    std::vector<const guiart::Picture*> shown;
    for (const guiart::Picture& picture : pictures) {
        if (picture.canvas.width() <= tile - 8 && picture.canvas.height() <= tile - 8) {
            shown.push_back(&picture);
        }
    }
    const int rows = (static_cast<int>(shown.size()) + columns - 1) / columns;
    guiart::Canvas sheet(tile * columns, tile * std::max(rows, 1));
    sheet.paintField([](float, float) { return guiart::Color{0.0f, 0.16f, 0.28f, 1.0f}; });
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const guiart::Canvas& canvas = shown[i]->canvas;
        const int column = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        sheet.drawOver(canvas, column * tile + (tile - canvas.width()) / 2, row * tile + (tile - canvas.height()) / 2);
    }
    return sheet;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: gui_art <folder> [contact sheet]\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "gui_art: cannot create %s: %s\n", folder.string().c_str(), error.message().c_str());
        return 1;
    }
    std::vector<guiart::Picture> pictures = guiart::allPictures();
    for (guiart::Picture& picture : guiart::partPictures()) {
        pictures.push_back(std::move(picture));
    }
    for (guiart::Picture& picture : guiart::galaxyPictures()) {
        pictures.push_back(std::move(picture));
    }
    for (guiart::Picture& picture : guiart::galaxyMapPictures()) {
        pictures.push_back(std::move(picture));
    }
    bool ok = true;
    for (const guiart::Picture& picture : pictures) {
        const std::filesystem::path file = folder / picture.fileName;
        std::filesystem::create_directories(file.parent_path(), error);
        ok = guiart::writePng(picture.canvas, file.string()) && ok;
    }
    if (argc == 3) {
        ok = guiart::writePng(contactSheet(pictures), argv[2]) && ok;
    }
    return ok ? 0 : 1;
}
