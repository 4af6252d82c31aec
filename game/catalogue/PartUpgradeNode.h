#pragma once
// One setting row of the part generator: the statistic's name, a slider from
// 0 to 1 with the setting in percent, and what the setting adds to the
// research cost (written by the generator). The generator creates one row per
// statistic, shows the rows a research needs and reads each row's setting as
// the value the slider's bar displays, so the cost follows what the player
// sees. The slider's own events are not used: the generator polls instead.
//
// The row is a node with a frame, its own menu (the row is the menu's
// listener) and labels; it is driven by the generator's update. Main thread
// only.

#include <cstdint>

#include "engine/scene/Node.h"

namespace engine {
class LabelBMFont;
class Sprite;
}  // namespace engine

namespace game {

class GuiMenu;
class GuiSlider;
class GuiWindow;

class PartUpgradeNode : public engine::Node {
public:
    static constexpr int sliderTag = 214;

    // Autoreleased; null when the frame or the slider cannot be built.
    static PartUpgradeNode* create();
    bool init() override;

    // Stores the statistic and shows its name; a code outside 0 to 11 is only
    // stored.
    void setStat(int32_t code);
    // Refreshes the percent label from the slider's bar.
    void update(float dt) override;
    void widgetEvent(int widgetTag, int eventCode, engine::Node* sender) override;

    // The setting the bar displays, 0 to 1.
    float setting() const;
    // Shows the research cost the setting adds ("%.1f").
    void setCost(float cost);

    int32_t getStat() const { return stat_; }
    GuiSlider* getSlider() const { return slider_; }
    engine::LabelBMFont* getTitleLabel() const { return titleLabel_; }
    engine::LabelBMFont* getCostLabel() const { return costLabel_; }
    engine::LabelBMFont* getPercentLabel() const { return percentLabel_; }

private:
    float width_ = 370.0f;
    float height_ = 72.0f;
    int32_t stat_ = -1;
    GuiWindow* window_ = nullptr;
    engine::LabelBMFont* titleLabel_ = nullptr;
    GuiMenu* menu_ = nullptr;
    GuiSlider* slider_ = nullptr;
    engine::Sprite* costIcon_ = nullptr;
    engine::LabelBMFont* costLabel_ = nullptr;
    engine::LabelBMFont* percentLabel_ = nullptr;
};

}  // namespace game
