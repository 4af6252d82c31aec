/*
 * Keeps the one registered picture loader and passes sprite requests to it, centring the anchor of
 * each sprite that loads.
 */
#include "game/galaxy/GalaxySprites.h"

#include "engine/render/Sprite.h"

namespace game {

namespace {

GalaxySpriteLoader& spriteLoader() {
    // Created on first use, so it does not depend on the order of static initialisation.
    static GalaxySpriteLoader loader;
    return loader;
}

}  // namespace

void setGalaxySpriteLoader(GalaxySpriteLoader loader) {
    spriteLoader() = std::move(loader);
}

engine::Sprite* loadGalaxySprite(const std::string& path) {
    const GalaxySpriteLoader& load = spriteLoader();
    // Calling an empty std::function would throw, hence the test.
    engine::Sprite* sprite = load ? load(path) : nullptr;
    if (sprite != nullptr) {
        sprite->setAnchorPoint({0.5f, 0.5f});
    }
    return sprite;
}

bool galaxySpritesAvailable() {
    return static_cast<bool>(spriteLoader());
}

}  // namespace game
