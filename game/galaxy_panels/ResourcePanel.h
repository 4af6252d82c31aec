#pragma once
// The strip of counters on the galaxy map, in the ship designer and in the
// waves view: the player's metal with its cap, research points and unspent
// rank points, each behind a glowing icon with a tooltip. When the profile
// adds metal, research points or a rank, it tells the panels it knows
// (PlayerProfile::resourcePanels, through ProfileServices::showResourceChange)
// and the panel pulses the amount above the counter: a green number growing
// to three times its size and fading out over 0.75 s. Metal arriving while
// its pulse runs is summed into the running pulse; research and rank changes
// arriving meanwhile are dropped. Fuel has hidden labels and never pulses.
//
// All pulse times run on the panel's own clock, advanced by its scheduled
// update (every 1/60 s), so a paused panel keeps its pulses where they were.
// The panel reads the profile in use (GameState) each update. Its destructor
// clears any profile entry that still points at it. Main thread only, built
// inside the GL context.

#include <cstdint>
#include <string>

#include "engine/scene/Node.h"
#include "game/shell/ProfileServices.h"

namespace engine {
class LabelBMFont;
class Sprite;
}  // namespace engine

namespace game {

class GuiMenu;

class ResourcePanel : public engine::Node {
public:
    static constexpr float pulseSeconds = 0.75f;
    static constexpr float updateInterval = 1.0f / 60.0f;

    // One counter's pulse; start -1 while idle.
    struct Pulse {
        engine::LabelBMFont* label = nullptr;
        float start = -1.0f;
    };

    ~ResourcePanel() override;
    // Autoreleased; null when the frame cannot be built.
    static ResourcePanel* create();
    bool init() override;

    void update(float dt) override;

    void showResourceChange(float amount);
    void showFuelChange(float amount);
    void showResearchChange(float amount);
    void showRankChange(float amount);

    // The pulse's look t seconds into it: opacity 255 down to 0, scale 1 up to 3.
    static uint8_t pulseOpacity(float t);
    static float pulseScale(float t);
    // The hue (0 red to 120 green) of a counter at `value` of `cap`; 0 for a cap of 0.
    static int fillHue(float value, float cap);

    float clock() const { return clock_; }
    const Pulse& metalPulse() const { return metal_; }
    const Pulse& researchPulse() const { return research_; }
    const Pulse& rankPulse() const { return rank_; }
    const Pulse& fuelPulse() const { return fuel_; }
    float runningMetal() const { return runningMetal_; }
    engine::LabelBMFont* metalLabel() const { return metalLabel_; }
    engine::LabelBMFont* metalCapLabel() const { return metalCapLabel_; }
    engine::LabelBMFont* researchLabel() const { return researchLabel_; }
    engine::LabelBMFont* rankLabel() const { return rankLabel_; }

private:
    ResourcePanel() = default;
    bool startPulse(Pulse& pulse, engine::LabelBMFont* over, const std::string& text, bool shown);
    void animate(Pulse& pulse, bool metal);
    void refreshCounters();

    float clock_ = 0.0f;
    float width_ = 380.0f;
    float height_ = 40.0f;
    engine::Sprite* nukeSymbol_ = nullptr;
    engine::Sprite* metalSymbol_ = nullptr;
    engine::Sprite* researchSymbol_ = nullptr;
    engine::Sprite* rankStar_ = nullptr;
    engine::LabelBMFont* fuelLabel_ = nullptr;
    engine::LabelBMFont* metalLabel_ = nullptr;
    engine::LabelBMFont* researchLabel_ = nullptr;
    engine::LabelBMFont* rankLabel_ = nullptr;
    engine::LabelBMFont* fuelCapLabel_ = nullptr;
    engine::LabelBMFont* metalCapLabel_ = nullptr;
    Pulse fuel_;
    Pulse metal_;
    Pulse research_;
    Pulse rank_;
    float runningMetal_ = 0.0f;
    GuiMenu* menu_ = nullptr;
};

// The profile's change calls reach a panel here (ProfileServices::showResourceChange).
void showResourceChangeOn(ResourcePanel* panel, ResourceChange change, float amount);
// The designer's panel: made for the designer window's top-right corner and
// known to the profile in use as its second panel.
ResourcePanel* createDesignerResourcePanel();

}  // namespace game
