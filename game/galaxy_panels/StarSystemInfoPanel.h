#pragma once
// The galaxy map's panel of a fortified star system: the fortification's
// kind and strength, a slider to choose a higher strength with what it
// costs (upgrade button, tag 262), and the dismantle button (tag 263) with
// what it pays back. The prices and the actions are FortificationRules'; the
// panel shows them every frame for the value the slider's bar shows. A
// floating number rises from the strength after an upgrade, and while the
// panel is open a yellow line links it to its system on the map.
//
// The map window makes the panel, sets its shown and hidden positions,
// calls toggleForSystem when a fortified system is clicked (clicking the
// shown system again closes it), update every frame, drawOverlay while it
// draws and hide when the map is clicked elsewhere. The panel does not own
// the system; the map window hides it before the galaxy goes. Main thread,
// inside the GL context.

#include <functional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "game/galaxy_panels/FortificationRules.h"

namespace engine {
class DrawNode;
class LabelBMFont;
class Sprite;
}  // namespace engine

namespace game {

class GuiButton;
class GuiSlider;
class GuiSwitch;
class StarSystemData;

class StarSystemInfoPanel : public engine::Node {
public:
    static constexpr int upgradeTag = 262;
    static constexpr int dismantleTag = 263;
    static constexpr int sliderTag = 265;
    static constexpr float floatSeconds = 0.75f;

    ~StarSystemInfoPanel() override;
    static StarSystemInfoPanel* create();
    bool init() override;

    void toggleForSystem(StarSystemData* system);
    void hide();
    void update(float dt) override;
    void drawOverlay(engine::DrawNode* draw);
    void widgetEvent(int widgetTag, int eventCode, engine::Node* sender) override;
    void updateUpgradeCost();
    void showFortificationKind(int32_t kind);

    StarSystemData* shownSystem() const { return system_; }
    const FortificationQuote& quote() const { return quote_; }
    GuiSlider* slider() const { return slider_; }
    engine::LabelBMFont* titleLabel() const { return title_; }
    engine::LabelBMFont* costLabel() const { return cost_; }
    engine::LabelBMFont* refundLabel() const { return refund_; }
    engine::LabelBMFont* currentLabel() const { return current_; }
    engine::LabelBMFont* floatingLabel() const { return floating_; }

    engine::Point shownPosition;
    engine::Point hiddenPosition;
    // The map's camera glide to a map point (Part of the map window); empty
    // while the panel has no map.
    std::function<void(engine::Point mapPoint, float seconds)> zoomAtPoint;

private:
    StarSystemInfoPanel() = default;
    void upgradePressed();
    void dismantlePressed();
    void startFloatingLabel();
    void runFloatingLabel();
    float barValue() const;

    StarSystemData* system_ = nullptr;
    FortificationQuote quote_;
    engine::LabelBMFont* title_ = nullptr;
    engine::Sprite* metalIcon_ = nullptr;
    engine::Sprite* fuelIcon_ = nullptr;
    engine::Sprite* defenceIcon_ = nullptr;
    engine::Sprite* sliderIcon_ = nullptr;
    engine::LabelBMFont* current_ = nullptr;
    engine::LabelBMFont* cost_ = nullptr;
    engine::LabelBMFont* newValue_ = nullptr;
    engine::LabelBMFont* refund_ = nullptr;
    GuiSlider* slider_ = nullptr;
    engine::Sprite* marker_ = nullptr;
    GuiButton* upgradeButton_ = nullptr;
    GuiButton* dismantleButton_ = nullptr;
    float openTime_ = 0.0f;
    engine::LabelBMFont* floating_ = nullptr;
    float floatingStart_ = -1.0f;
};

// Puts the switch whose widget id is `key` on and every other switch of the
// group off (the battle HUD's radio groups).
void selectRadioSwitch(const std::vector<GuiSwitch*>& group, int32_t key);

}  // namespace game
