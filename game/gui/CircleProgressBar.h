#pragma once
// CircleProgressBar shows a value between 0 and 1 as a ring over a round
// backdrop: a continuous arc (style 0) or a row of radial ticks every 15
// degrees (style 1), from the rightmost point counter-clockwise, coloured
// from red (0) through yellow to green (1). An optional title stands on the
// top edge. The ring is redrawn only when a different value is set while the
// gauge is visible; a hidden gauge keeps its earlier drawing.
//
// Users create it, set the diameter, optionally a title and a style, then set
// values. Before the first setDiameter the diameter is 128, the backdrop's
// own size.

#include <cstdint>
#include <string>

#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace engine {
class DrawNode;
class LabelBMFont;
class Sprite;
}  // namespace engine

namespace game {

class CircleProgressBar : public engine::Node {
public:
    enum Style : int32_t { StyleArc = 0, StyleTicks = 1 };

    static CircleProgressBar* create();
    bool init() override;

    void setDiameter(float diameter);
    void setProgress(float value);
    // Adds a new title label each call; the gauge places only the latest.
    void setLabelText(const std::string& text);

    // 0 arc, 1 ticks, anything else draws nothing; set before a value.
    int32_t style = StyleArc;

    float getDiameter() const { return diameter_; }
    float getProgress() const { return progress_; }
    const engine::RgbColor& getBarColor() const { return barColor_; }
    engine::DrawNode* getRing() const { return ring_; }
    engine::Sprite* getBackground() const { return background_; }
    engine::LabelBMFont* getLabel() const { return label_; }

private:
    engine::LabelBMFont* label_ = nullptr;
    float diameter_ = 128.0f;
    float progress_ = 0.0f;
    engine::DrawNode* ring_ = nullptr;
    engine::RgbColor barColor_;
    engine::Sprite* background_ = nullptr;
};

}  // namespace game
