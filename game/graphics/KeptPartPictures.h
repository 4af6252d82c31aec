#pragma once
// The part pictures the game draws and saves (a part's layers and icons),
// kept as textures by their files, so that loading one of those files later
// in the session (the designer's part buttons, the icons drawn from the
// layers) does not decode it again. A kept picture is what decoding its file
// gives, pixel for pixel. It serves its file only while the file on disk is
// the one saved with it (the same size and write time): a picture drawn
// again under its name replaces it, a file written or removed by anything
// else is decoded again. The textures are the texture cache's kept ones:
// its clearing leaves them, they go with it (before the GL context); the
// oldest go once they hold more than `keptPartPictureLimit` bytes. Main
// thread only, with a GL context.

#include <cstddef>
#include <string>

namespace engine {
class Image;
class Sprite;
class Texture2D;
}  // namespace engine

namespace game {

// Whether saved part pictures are kept (true) or each file is decoded
// again when it is loaded (false, as before).
inline bool savedPartPicturesKept = true;
inline constexpr std::size_t keptPartPictureLimit = std::size_t{96} << 20;

// Keeps the picture just saved to its file (named by the path it is loaded
// by) in place of what was kept for that file. Nothing kept when switched
// off or when the picture is not straight RGBA (then the file is decoded
// when loaded).
void keepSavedPicture(const engine::Image& image, const std::string& loadPath);
// Lets go of the file's picture (it was not written, or was taken away).
void forgetSavedPicture(const std::string& loadPath);
// Lets go of them all.
void forgetSavedPictures();
// The texture kept for the file while the file is still the one saved with
// it; null otherwise.
engine::Texture2D* keptPartPicture(const std::string& loadPath);
// A sprite of the file's picture: the kept texture, or the file loaded
// through the texture cache; null (logged by the cache) when neither.
engine::Sprite* partPictureSprite(const std::string& loadPath);
// The kept pictures' pixels, 4 bytes a pixel.
std::size_t keptPartPictureBytes();

}  // namespace game
