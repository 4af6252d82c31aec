#pragma once
// The colours the designer draws the design in, taken from the player's
// colour scheme: the hull outline is the scheme's colour 1, the squares
// inside the hull the same colour at 0.8 of its lightness, the outline's
// corner dots that colour at 0.6 of its strength; power lines and the
// hull-light trails take colour 2, the highlighted armour group colour 4,
// the cursor's marker colour 5. The outline editing aids are yellow and the
// grid lines the designer's fixed cyan whatever the scheme. Colours are
// straight (not premultiplied) RGBA floats. Plain code.

#include "engine/base/Types.h"

namespace game {

struct ColorScheme;

struct DesignerColors {
    engine::RgbaColorF outline;
    engine::RgbColor outlineBytes;
    engine::RgbaColorF squareFill;
    engine::RgbaColorF vertex;
    engine::RgbaColorF lines;
    engine::RgbaColorF armourHighlight;
    engine::RgbaColorF marker;
    engine::RgbaColorF aids{1.0f, 1.0f, 0.0f, 1.0f};
    engine::RgbaColorF gridLine{41.0f / 255.0f, 234.0f / 255.0f, 1.0f, 1.0f};
};

DesignerColors designerColorsFrom(const ColorScheme& scheme);

// A straight colour as the draw nodes blend it (colour times alpha), with
// the alpha scaled by `alpha`.
engine::RgbaColorF premultiplied(const engine::RgbaColorF& color, float alpha = 1.0f);

}  // namespace game
