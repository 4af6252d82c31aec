#pragma once
// BattlePromptPanel offers the way into battle when the fleet stands in a
// system held by queens: the enemy queens in QueenHoverData rows, what
// destroying them all would bring (metal, fuel, experience), the objective,
// and two buttons that report to the galaxy map window: deploy (tag 128)
// and retreat (tag 129). The map slides it in and out and fills it with
// showSystemQueens. Main thread only, inside the GL context.

#include <array>
#include <cstdint>

#include "engine/scene/Node.h"

namespace engine {
class LabelBMFont;
class Sprite;
}  // namespace engine

namespace game {

class GuiButton;
class QueenHoverData;
class StarSystemData;

class BattlePromptPanel : public engine::Node {
public:
    static constexpr int deployTag = 128;
    static constexpr int retreatTag = 129;
    static constexpr std::size_t rowCount = 6;
    static constexpr float rowSpacing = 45.0f;

    // `listener` receives the buttons' events (the map window); not retained.
    static BattlePromptPanel* create(engine::Node* listener, float width = 400.0f, float height = 400.0f);

    void showSystemQueens(const StarSystemData& system);

    QueenHoverData* row(std::size_t i) const { return rows_[i]; }
    engine::LabelBMFont* metalLabel() const { return metal_; }
    engine::LabelBMFont* fuelLabel() const { return fuel_; }
    engine::LabelBMFont* experienceLabel() const { return experience_; }
    engine::LabelBMFont* objectiveLabel() const { return objective_; }
    engine::Sprite* tutorialArrow() const { return tutorialArrow_; }
    GuiButton* deployButton() const { return deploy_; }

private:
    BattlePromptPanel() = default;
    bool init(engine::Node* listener, float width, float height);

    float width_ = 400.0f;
    float height_ = 400.0f;
    std::array<QueenHoverData*, rowCount> rows_{};
    engine::LabelBMFont* metal_ = nullptr;
    engine::LabelBMFont* fuel_ = nullptr;
    engine::LabelBMFont* experience_ = nullptr;
    engine::LabelBMFont* objective_ = nullptr;
    engine::Sprite* tutorialArrow_ = nullptr;
    GuiButton* deploy_ = nullptr;
};

}  // namespace game
