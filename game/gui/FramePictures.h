#pragma once
// The finished pictures of panel frames (GuiWindow: the body, the outline
// and the glow), kept by everything their drawing reads, so that a frame of
// the same outline, colours and decor takes them in place of drawing them
// again. A screen's set-up draws hundreds of frames, many of them alike
// (buttons, slots, value boxes), on a software renderer each a handful of
// new render targets; a screen set up again (the galaxy windows after every
// battle, the battle's panels in the next battle) draws none. The pictures
// are the texture cache's kept textures: they stay across scene changes and
// go with the director. Frames past keptFramePictureBytes draw their own.
//
// framePicturesKept (default on) switches it; off, every frame draws its own
// pictures, as before. Main thread only, with the GL context current.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Types.h"

namespace engine {
class Texture2D;
}

namespace game {

struct NextWindowStyle;

extern bool framePicturesKept;
inline constexpr std::size_t keptFramePictureBytes = std::size_t{160} << 20;

// A frame's three pictures and the empty middles its outline and glow are
// drawn round (empty rectangles: drawn whole).
struct FramePicture {
    engine::Texture2D* body = nullptr;
    engine::Texture2D* outline = nullptr;
    engine::Texture2D* glow = nullptr;
    engine::Rect outlineMiddle;
    engine::Rect glowMiddle;
};

// The key of a frame: its points (the margin added), both colours and the
// style's decor (lines, stroke width, dots, crosses), byte for byte.
std::string framePictureKey(const std::vector<engine::Point>& points, const engine::RgbColor& outline,
                            const engine::RgbColor& fill, const NextWindowStyle& style);
// The pictures kept under the key, or nothing.
std::optional<FramePicture> keptFramePicture(const std::string& key);
// Keeps the pictures under the key, unless the kept frames' pictures reached
// keptFramePictureBytes.
void keepFramePicture(const std::string& key, const FramePicture& picture);

}  // namespace game
