#pragma once
// How the two icons of a part are put together from its layer pictures: which
// layers are drawn, in which order over the base, each tinted (multiplied)
// by which colour of the player's scheme. Colour indices by kind and slot
// (slots as in PartLayerKeys.h):
//
//   kind                   0   1   2   3   4
//   gun up to 64 pixels    27  28  28  29  30
//   gun above 64 pixels    21  22  22  23  24
//   laser turret           13  14  14  15  16
//   missile turret         17  18  19  20  -
//   engine                 31  32  33  -   -
//   shield generator       34  35  36  37  -
//   reactor                38  39  40  41  42
//   damage absorber        25  25  -   -   -
//
// Order after the base: guns and lasers 3, 1 carrying 2 beneath it, 4;
// missile turrets 2, 1, 3; reactors 3, 4, 1, 2; shield generators 2, 3, 1;
// engines 1, 2; armour 1. A layer is drawn only when its name is longer than
// three characters; a 256-pixel reactor never shows slot 2 (its outer band
// repeats the inner one). Pure; the icon renderer follows the plan.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/catalogue/PartSpec.h"

namespace game {

struct IconLayer {
    int slot = 0;
    // Index into ColorScheme::colors.
    int colorIndex = 0;
    // The barrel: drawn as a child of the turret (slot 1), beneath it, its
    // foot at the turret's barrel attach point.
    bool underTurret = false;
};

struct PartIconPlan {
    // False when the base picture is missing: no icon can be sized.
    bool drawable = false;
    // The base first, then the others in drawing order.
    std::vector<IconLayer> layers;
};

PartIconPlan partIconPlan(int32_t unitType, int32_t sizePixels,
                          const std::array<std::string, partSpriteLayerCount>& layerNames);

// Whether a layer name names a picture (longer than three characters).
bool isLayerPicture(const std::string& name);

}  // namespace game
