// unit_art <folder> [contact sheet]: writes the fixed unit pictures (hex
// cells, planet tile, bullets, flames, queen parts under
// QUEEN_PARTS/, the debris shard, beam glows, the queen's death flash, the
// outline ring, the guard symbol, the warp gate) and the bullets-and-flames sprite sheet
// (bullets_and_flames.png with its format-2 property list) into <folder>.
// With a second argument it also draws every picture and frame on one dark
// contact sheet, to look at them together. The output is the same on every
// run.

#include <cstdio>
#include <filesystem>
#include <vector>

#include "SheetWriter.h"
#include "UnitPictures.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"

namespace {

namespace fs = std::filesystem;

std::vector<guiart::SheetFrame> frameList(const std::vector<unitart::Picture>& pictures) {
    std::vector<guiart::SheetFrame> frames;
    for (const unitart::Picture& picture : pictures) {
        frames.push_back({picture.fileName, &picture.canvas});
    }
    return frames;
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
    const std::vector<unitart::Picture> effects = unitart::effectSheetFrames();
    ok = guiart::writeSpriteSheet(frameList(effects), 256, folder.string(), "bullets_and_flames") && ok;
    if (argc == 3) {
        std::vector<guiart::SheetFrame> all = frameList(pictures);
        const std::vector<guiart::SheetFrame> effectFrames = frameList(effects);
        all.insert(all.end(), effectFrames.begin(), effectFrames.end());
        ok = guiart::writeContactSheet(all, argv[2]) && ok;
    }
    engine::AutoreleasePoolStack::purge();
    engine::FileUtils::destroyInstance();
    return ok ? 0 : 1;
}
