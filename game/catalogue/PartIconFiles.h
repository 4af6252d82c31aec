#pragma once
// The two icon images of a new part ("PLAYERS/<name>/PART_ICONS/<key>.png"
// and "<key>_small.png"), rendered from its layer images in the player's
// colours when the part is written into the catalogue. Drawing needs the GL
// context, so the catalogue only hands the order on: the part graphics
// register the renderer at start-up; without one no icons are made.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "game/catalogue/PartSpec.h"

namespace game {

class PlayerProfile;
struct GeneratedPart;

struct PartIconOrder {
    int32_t sizePixels = 0;
    int32_t unitType = 0;
    // The colours of the icons; the folder they go to.
    PlayerProfile* profile = nullptr;
    // The layout of the layers (the barrel attach point among others).
    const GeneratedPart* part = nullptr;
    // "SHIP_PART_<n>".
    std::string key;
    std::array<std::string, partSpriteLayerCount> layers;
};

using PartIconRenderer = std::function<void(const PartIconOrder& order)>;

// Renders and writes the icon files through the registered renderer.
void renderPartIconFiles(const PartIconOrder& order);
void setPartIconRenderer(PartIconRenderer renderer);

}  // namespace game
