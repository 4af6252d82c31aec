#pragma once
// The battle HUD's unit command panel: the stop button, whose release
// cancels the orders of every selected ship. The HUD places and slides it
// (hidden below the screen, shown at (284, 15)) and forwards every replayed
// widget event to it; the button reports to the HUD, so its events come back
// through the battle tick. Main thread only.

#include "engine/scene/Node.h"

namespace game {

class GameHUDLayer;
class GuiButton;

class UnitCommandPanel : public engine::Node {
public:
    static constexpr int stopTag = 113;

    // The HUD is the buttons' listener and holds the selection.
    static UnitCommandPanel* create(GameHUDLayer* hud);
    bool initWithHud(GameHUDLayer* hud);
    void deferredWidgetEvent(engine::Node* sender, int tag, int code) override;

    GuiButton* stopButton() const { return stopButton_; }

    float width = 190.0f;
    float height = 60.0f;

private:
    GameHUDLayer* hud_ = nullptr;
    GuiButton* stopButton_ = nullptr;
};

}  // namespace game
