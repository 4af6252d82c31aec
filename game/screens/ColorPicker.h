#pragma once
// ColorPicker is the strip of the fleet creation form on which the player
// chooses the colour scheme of a new fleet: one coloured dot per offered
// scheme (purple, then blue) on a small framed panel. A left release inside
// the strip (edges included) selects the scheme of the nearest dot, the
// first of two equally near ones; the indicator eases to that dot and the
// owner, which calls drawSelectionRing once a frame, keeps a white ring
// round it. The first dot is chosen at once, so the picker always holds a
// scheme after init.
//
// Ownership: the dots, the indicator, the ring and the frame are children;
// each option holds one extra reference on its dot. Main thread only, with
// a GL context (the dots are drawn into render targets).

#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Types.h"
#include "engine/scene/Layer.h"
#include "game/shell/ColorScheme.h"

namespace engine {
class DrawNode;
class Sprite;
}  // namespace engine

namespace game {

struct ColorOption {
    ColorScheme scheme;
    engine::Sprite* dot = nullptr;  // one extra reference
};

class ColorPicker : public engine::Layer {
public:
    // The slot of a scheme's colours the dot shows.
    static constexpr int dotColorSlot = 21;
    static constexpr float ringRadiusFactor = 0.7f;

    ColorPicker() = default;
    ~ColorPicker() override;

    // Autoreleased; null when init fails.
    static ColorPicker* create();
    bool init() override;

    // A copy of the selected scheme.
    ColorScheme getSelectedScheme() const { return selectedScheme; }
    // Empties the ring and draws it round the indicator's current place.
    void drawSelectionRing();
    void onLeftMouseUp() override;

    void buildOptions();
    void addOption(const ColorScheme& scheme);
    // Selects the option whose dot is nearest to the point (picker space).
    void selectNearest(const engine::Point& point);

    std::vector<std::unique_ptr<ColorOption>> options;
    engine::Sprite* indicator = nullptr;
    int width = 240;
    int height = 40;
    float dotSize = 20.0f;
    bool horizontal = true;
    ColorScheme selectedScheme;
    engine::DrawNode* ring = nullptr;
};

// A sprite of one filled, antialiased dot of the colour, size x size, with
// one extra reference (the caller releases it); null when it cannot be drawn.
engine::Sprite* makeColorDot(const engine::RgbColor& color, int size);

}  // namespace game
