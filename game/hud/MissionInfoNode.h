#pragma once
// The mission panel at the upper right of the battle HUD: the objectives
// ("defend planet", "kill queens"), the time left of the battle's limit as a
// clock from green to red (the battle layer's remainingBattleSeconds, the
// same figure its end check declares the defeat on), and each protected
// planet's health in percent. It builds itself at its first update after
// half a second of battle time; its page-arrow button (tag 238) reports to
// the HUD, which slides the panel off to the right and back. Main thread only.

#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {
class LabelBMFont;
}

namespace game {

class BattlePlanet;
class GameHUDLayer;
class GuiButton;

class MissionInfoNode : public engine::Node {
public:
    static constexpr int pageArrowTag = 238;

    static MissionInfoNode* create(GameHUDLayer* hud);
    bool initWithHud(GameHUDLayer* hud);
    void update(float dt) override;

    // "mm:ss:hh" of the seconds left (none below 0); hue 120 at the full
    // limit down to 0.
    static std::string clockText(float seconds);
    static int clockHue(float seconds, float limitSeconds);

    float width = 150.0f;
    float height = 210.0f;
    bool built = false;
    engine::LabelBMFont* timeLabel = nullptr;
    engine::LabelBMFont* timeCaption = nullptr;
    engine::LabelBMFont* objectiveLabel = nullptr;
    std::vector<BattlePlanet*> protectionTargets;
    std::vector<engine::LabelBMFont*> targetLabels;
    GuiButton* pageArrow = nullptr;

private:
    void build();

    GameHUDLayer* hud_ = nullptr;
};

}  // namespace game
