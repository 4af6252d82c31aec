#pragma once
// TurnPanel is the galaxy map's second end-turn panel: a button (tag 237)
// that ends the turn at most once every 2 s of menuClock, with a turn number
// and cap that keep their "-" (nothing asks for a refresh). The map keeps it
// above the screen. Main thread only, built inside the GL context.

#include "engine/scene/Node.h"

namespace engine {
class LabelBMFont;
}

namespace game {

class GalaxyViewWindow;
class GuiButton;

class TurnPanel : public engine::Node {
public:
    static constexpr int endTurnTag = 237;
    static constexpr float panelWidth = 200.0f;
    static constexpr float panelHeight = 90.0f;

    static TurnPanel* create();
    bool init() override;
    void widgetEvent(int widgetTag, int eventCode, engine::Node* sender) override;
    // Per frame: refreshes the labels 0.5 s after a refresh was asked for.
    void update();

    GalaxyViewWindow* owner = nullptr;
    GuiButton* endTurnButton = nullptr;
    engine::LabelBMFont* turnNumberLabel = nullptr;
    engine::LabelBMFont* turnCapLabel = nullptr;
    // menuClock of the last end of turn from this panel (0 before).
    float lastEndTurnTime = 0.0f;
    // menuClock when a label refresh was asked for; -1 idle.
    float labelRefreshTime = -1.0f;

private:
    TurnPanel() = default;
};

}  // namespace game
