// menu_art <folder> [contact sheet]: writes the menu's pictures (logo, title,
// arrows, the colour picker's marker, clouds and cloud masks) and the star
// sheet (stars_sprite_batch.png with its property list) into <folder>, and
// optionally a contact sheet of
// all of them to look at. The output is the same on every run.

#include <cstdio>
#include <filesystem>
#include <vector>

#include "MenuPictures.h"
#include "SheetWriter.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: menu_art <folder> [contact sheet]\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "menu_art: cannot create %s: %s\n", folder.string().c_str(), error.message().c_str());
        return 1;
    }
    engine::AutoreleasePoolStack::instance();
    bool ok = true;
    const std::vector<menuart::Picture> pictures = menuart::menuPictures();
    for (const menuart::Picture& picture : pictures) {
        ok = guiart::writePng(picture.canvas, (folder / picture.fileName).string()) && ok;
    }
    const std::vector<menuart::Picture> stars = menuart::starFrames();
    std::vector<guiart::SheetFrame> frames;
    for (const menuart::Picture& frame : stars) {
        frames.push_back({frame.fileName, &frame.canvas});
    }
    ok = guiart::writeSpriteSheet(frames, 256, folder.string(), "stars_sprite_batch") && ok;
    if (argc == 3) {
        std::vector<guiart::SheetFrame> all;
        for (const menuart::Picture& picture : pictures) {
            all.push_back({picture.fileName, &picture.canvas});
        }
        all.insert(all.end(), frames.begin(), frames.end());
        ok = guiart::writeContactSheet(all, argv[2]) && ok;
    }
    engine::AutoreleasePoolStack::purge();
    engine::FileUtils::destroyInstance();
    return ok ? 0 : 1;
}
