/*
 * Turns a player's ColorScheme into the RGBA floats the designer draws with, and multiplies a
 * colour by its alpha for blending. The aids and grid line keep their defaults from the struct.
 */
#include "game/designer/DesignerColors.h"

#include "game/gui/ColorHelpers.h"
#include "game/shell/ColorScheme.h"

namespace game {

namespace {

engine::RgbaColorF floats(const engine::RgbColor& color, float alpha = 1.0f) {
    return {static_cast<float>(color.r) / 255.0f, static_cast<float>(color.g) / 255.0f,
            static_cast<float>(color.b) / 255.0f, alpha};
}

}  // namespace

DesignerColors designerColorsFrom(const ColorScheme& scheme) {
    DesignerColors colors;
    const engine::RgbColor hull = scheme.colors[1];
    colors.outline = floats(hull);
    colors.outlineBytes = hull;
    int hue = 0;
    int saturation = 0;
    int lightness = 0;
    hslFromColor(hull, hue, saturation, lightness);
    // Darkening through HSL keeps the hue and saturation; a lightness of 101 becomes 80, the
    // fraction being cut off.
    colors.squareFill = floats(colorFromHsl(hue, saturation, static_cast<int>(static_cast<float>(lightness) * 0.8f)));
    colors.vertex = {colors.outline.r * 0.6f, colors.outline.g * 0.6f, colors.outline.b * 0.6f, 1.0f};
    colors.lines = floats(scheme.colors[2]);
    colors.armourHighlight = floats(scheme.colors[4]);
    colors.marker = floats(scheme.colors[5]);
    return colors;
}

// Red 1 with alpha 0.5, scaled by 0.5, gives red 0.25 and alpha 0.25.
engine::RgbaColorF premultiplied(const engine::RgbaColorF& color, float alpha) {
    const float a = color.a * alpha;
    return {color.r * a, color.g * a, color.b * a, a};
}

}  // namespace game
