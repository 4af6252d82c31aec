#pragma once
// WarpContPanel is the galaxy map's end-turn panel, in the top-left corner:
// the button "end turn / warp to selected system" (tag 153) that ends the
// turn after its own refusals (EndTurnRules), the turn number against the
// turn cap, the name of the chosen warp target ("none" in yellow without
// one), a "warp range" switch (tag 190) that starts or stops the map's
// warp-range display, and the fuel cost of the chosen warp. While a turn
// plays the map drives the panel's turn-progress group (caption, turn label,
// elapsed time over a dark plate) beside it.
//
// The map window makes it, sets `owner`, calls update every frame,
// refreshTurnLabels at its first activation and setWarpTarget whenever the
// player picks a target. Main thread only, built inside the GL context.

#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class LabelBMFont;
class Sprite;
}  // namespace engine

namespace game {

class GalaxyViewWindow;
class GuiButton;
class GuiMenu;
class GuiSwitch;
class GuiWindow;
class LabelCounter;

class WarpContPanel : public engine::Node {
public:
    static constexpr int endTurnTag = 153;
    static constexpr int cancelTag = 189;
    static constexpr int warpRangeTag = 190;
    static constexpr float panelWidth = 150.0f;
    static constexpr float panelHeight = 290.0f;

    static WarpContPanel* create();
    bool init() override;
    void widgetEvent(int widgetTag, int eventCode, engine::Node* sender) override;

    // Per frame: the target's name, and the turn labels while a turn plays.
    void update();
    // Turn number and cap, the number coloured from yellow to green.
    void refreshTurnLabels();
    // The fuel cost of a warp to the map point, red when above the fuel.
    void setWarpTarget(engine::Point mapPoint);
    // The cost label's text ("-" when the selection is cleared).
    void setCostText(const char* text);
    // The end-turn button shows the mothership's warp picture under the
    // warp shader; a picture that does not load leaves the button as it is.
    void showMothershipWarpIcon(const std::string& picture);
    void blinkTurnNumber();
    // Slides the warp-target box to its hidden place.
    void cancelWarp();

    GalaxyViewWindow* owner = nullptr;
    GuiButton* endTurnButton = nullptr;
    GuiButton* cancelButton = nullptr;
    GuiSwitch* warpRangeSwitch = nullptr;
    engine::LabelBMFont* turnNumberLabel = nullptr;
    engine::LabelBMFont* turnCapLabel = nullptr;
    // The right edge of the turn-progress group, in the panel's space.
    float progressGroupRight() const;

    // The turn-progress group the map fades while a turn plays.
    engine::LabelBMFont* progressCaption = nullptr;
    engine::LabelBMFont* progressTurnLabel = nullptr;
    engine::LabelBMFont* progressTimeLabel = nullptr;
    engine::Sprite* progressBackground = nullptr;
    LabelCounter* costCounter = nullptr;
    engine::Sprite* fuelIcon = nullptr;
    engine::LabelBMFont* costLabel = nullptr;
    engine::LabelBMFont* targetNameLabel = nullptr;
    // "warp target" over the box the name shows in.
    engine::LabelBMFont* targetCaption = nullptr;
    engine::Node* targetNameBox = nullptr;
    engine::Node* targetBox = nullptr;
    // menuClock of the last end of turn from this panel.
    float lastEndTurnTime = -1.0f;
    bool notEnoughFuel = false;
    // Set while the mission window is open (cleared when it collapses).
    bool eventFlag = false;
    engine::Point boxShownPosition;
    engine::Point boxHiddenPosition;

private:
    WarpContPanel() = default;
    void endTurn();

    GuiMenu* menu_ = nullptr;
};

}  // namespace game
