// gui_art <folder>: writes the interface pictures (cursor, symbols, knob,
// lights, gauge, line textures, loading screen, close symbol) and the part
// catalogue's fixed pictures into <folder> as PNG files.
// The output is the same on every run.

#include <cstdio>
#include <filesystem>

#include "PartPictures.h"
#include "Pictures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gui_art <folder>\n");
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
    bool ok = true;
    for (const guiart::Picture& picture : pictures) {
        const std::filesystem::path file = folder / picture.fileName;
        std::filesystem::create_directories(file.parent_path(), error);
        ok = guiart::writePng(picture.canvas, file.string()) && ok;
    }
    return ok ? 0 : 1;
}
