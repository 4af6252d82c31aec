#pragma once
// Writing what the picture tools paint: sprite sheets (frames packed on
// shelves into one power-of-two-high picture, with the format-2 property list
// the engine's frame cache reads) and contact sheets (every picture in a cell
// of its own on a dark backdrop, large ones shrunk to fit, for looking at them
// together). Both need the engine's dictionaries: the caller keeps an
// autorelease pool.

#include <string>
#include <vector>

#include "Canvas.h"

namespace guiart {

struct SheetFrame {
    std::string name;
    const Canvas* canvas;
};

// <folder>/<baseName>.png and <folder>/<baseName>.plist; the frames keep their
// names as keys. False (reported on stderr) when a file cannot be written.
bool writeSpriteSheet(const std::vector<SheetFrame>& frames, int width, const std::string& folder,
                      const std::string& baseName);

// The pictures in cells of `cell` pixels, `columns` to a row.
bool writeContactSheet(const std::vector<SheetFrame>& pictures, const std::string& path, int cell = 272,
                       int columns = 6);

}  // namespace guiart
