#pragma once
// The queen's icon on the galaxy map: her hull filled in the strain colour
// with a thin border (gold for queen types 7 and 8) and one yellow dot on each
// door a child strain launches from, drawn once when the queen is generated
// and kept as a PNG file in the player's QUEEN_ICONS folder. The picture is a
// square of S + 10 pixels, where S runs from 16 for the narrowest queens to 64
// for the widest, so the hull's longer side spans S with a margin of 5.
//
// Drawing needs the GL context, so generation reaches the renderer through a
// seam the graphics register at start-up (registerQueenIconGraphics); without
// one (headless runs, tests of the rules) no icon is made and the queen keeps
// the name "-", for which the map shows the queen symbol. Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Types.h"

namespace game {

class GalaxyQueen;

// Everything the icon shows, in icon pixels (y up, origin bottom left).
struct QueenIconLayout {
    // S; the picture is a square of truncate(S + 10) pixels.
    float size = 0.0f;
    int pixels = 0;
    // Pixels per outline unit.
    float scale = 0.0f;
    // The hull, its centroid at the picture's centre (moved in just enough
    // where that would put its border over the picture's edge).
    std::vector<engine::Point> outline;
    // One per child strain, in the queen strain's order (strains sharing a
    // door share a dot).
    std::vector<engine::Point> doorDots;
    float dotRadius = 3.0f;
    float borderRadius = 1.5f;
    engine::RgbaColorF fill;
    engine::RgbaColorF border;
    engine::RgbaColorF dot{1.0f, 1.0f, 0.0f, 1.0f};
};

// The icon side S for a queen of that width with the balance's queen size
// range: 16 at QUEEN_SIZE_MIN to 64 at QUEEN_SIZE_MAX, kept within 16 to 64;
// 64 when the range is empty.
float queenIconSize(float targetWidth);

// The layout for the queen's strain; false (logged) when the queen has no
// strain or a hull without extent, which gets no icon.
bool queenIconLayout(const GalaxyQueen& queen, QueenIconLayout& layout);

// A file name for a new icon in the folder ("QUEEN_ICON_<texture id>", with
// "_2", "_3" ... when taken) without ".png"; "" when none is free.
std::string newQueenIconName(const std::string& folder, int textureId);

// Draws the icon, writes it into the loaded player's QUEEN_ICONS folder (made
// when missing) and sets the queen's icon file name; returns the file's path.
// With no profile, a hull that cannot be drawn, a render texture that cannot
// be made or a failed write it logs why, writes nothing, leaves the name as
// it was and returns "". Needs the GL context.
std::string renderQueenIcon(GalaxyQueen& queen);

// What generation calls: the registered renderer, or nothing without one.
using QueenIconRenderer = std::function<std::string(GalaxyQueen& queen)>;
void setQueenIconRenderer(QueenIconRenderer renderer);
std::string renderQueenIconFile(GalaxyQueen& queen);

// Registers renderQueenIcon and the galaxy's sprite loader (queen icons and
// explosions, galaxy weapons); called at start-up once the GL context exists.
void registerQueenIconGraphics();

}  // namespace game
