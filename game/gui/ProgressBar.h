#pragma once
// ProgressBar is a rounded bar whose fill eases toward a value between 0 and
// 1 (a quarter sine over the ease duration), coloured on a red-to-green hue
// scale (or another hue range), with a percentage label at its centre. The
// frame is rendered once; the fill is redrawn at every update. Panels drive
// it through the scheduler or, inside a slider, through the slider's update.
//
// A panel wanting another size constructs the bar, sets width and height and
// calls setup itself; after setup width and height hold the drawn size, 8
// larger in each direction. A vertical bar is the horizontal one turned by
// -90 degrees, so it grows upward.

#include <cstdint>

#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace engine {
class DrawNode;
class LabelBMFont;
class Sprite;
}  // namespace engine

namespace game {

class ProgressBar : public engine::Node {
public:
    // Autoreleased, with the default size; null when setup fails.
    static ProgressBar* create(int32_t horizontal);
    // Renders the frame for the current width and height and adds the fill
    // and the labels; false when the frame cannot be rendered.
    bool setup(int32_t horizontal);

    void update(float dt) override;
    // Eased: starts an ease from the displayed value to v. Not eased: shows v
    // at once. A value set before the bar's first update shows at once.
    void setValue(float v);
    // Shows v at once whatever the easing, ending an ease that runs.
    void showValueAtOnce(float v);

    // Created empty; panels may write to it.
    engine::LabelBMFont* captionLabel = nullptr;
    engine::RgbaColorF fillColor;
    // -1: red to green over 120 degrees; other ranges in degrees.
    float hueRange = -1.0f;
    bool eased = true;
    // Green to red.
    bool invertColor = false;
    float width = 200.0f;
    float height = 22.0f;
    int32_t horizontal = 1;
    float fromValue = 0.0f;
    float targetValue = 0.0f;
    float displayedValue = 1.0f;
    // In bar-clock seconds; -1 after an ease completed. 0 (no update yet)
    // means no ease is running.
    float easeStart = 0.0f;
    float easeDuration = 0.5f;
    float barClock = 0.0f;

    // Shows one decimal place; panels may hide it or take it away.
    engine::LabelBMFont* getValueLabel() const { return valueLabel_; }
    void removeValueLabel();
    engine::Sprite* getBackground() const { return background_; }
    engine::DrawNode* getFill() const { return fill_; }

private:
    engine::LabelBMFont* valueLabel_ = nullptr;
    engine::Sprite* background_ = nullptr;
    engine::DrawNode* fill_ = nullptr;
};

}  // namespace game
