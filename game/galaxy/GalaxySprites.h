#pragma once
// How the galaxy's entities get their pictures (queen icons and explosions,
// the galaxy weapons): a file path, or a picture name on the search path, in;
// an autoreleased sprite or null out. The graphics register the loader at
// start-up once the GL context exists; without one (headless runs, tests of
// the rules) no picture is loaded and the entities go without sprites.
// Main thread only.

#include <functional>
#include <string>

namespace engine {
class Sprite;
}

namespace game {

using GalaxySpriteLoader = std::function<engine::Sprite*(const std::string& path)>;
void setGalaxySpriteLoader(GalaxySpriteLoader loader);

// The picture as an autoreleased sprite anchored at its centre; null without
// a loader or when the picture does not load.
engine::Sprite* loadGalaxySprite(const std::string& path);
// Whether a loader is registered.
bool galaxySpritesAvailable();

}  // namespace game
