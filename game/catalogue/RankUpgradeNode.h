#pragma once
// One row of the rank-upgrade menu: the upgrade's name, its button (which
// joins the menu's GuiMenu, not the row), the cost in rank points and the
// value of the next level in two small boxes, and a level bar with a dot per
// level that eases to the dot of the last level bought. A type whose levels
// are all bought (or that has none, when the balance file could not be read)
// shows "-" in both boxes, a full bar and a disabled button. Main thread only.

#include <vector>

#include "engine/scene/Node.h"

namespace engine {
class LabelBMFont;
}

namespace game {

class GuiButton;
class GuiMenu;
class ProgressBar;

class RankUpgradeNode : public engine::Node {
public:
    static constexpr float rowWidth = 450.0f;
    static constexpr float rowHeight = 70.0f;

    // Autoreleased; null when init fails.
    static RankUpgradeNode* create();
    bool init() override;

    // Builds the row for an upgrade type and joins its button to `menu`;
    // the row must already sit in the node the menu belongs to. False when a
    // button, box or bar cannot be built.
    bool setup(int type, GuiMenu* menu);
    // Shows the next level (or the end) and eases the bar to it.
    void refresh();

    int getType() const { return type_; }
    GuiButton* getButton() const { return button_; }
    ProgressBar* getLevelBar() const { return levelBar_; }
    engine::LabelBMFont* getCostLabel() const { return costLabel_; }
    engine::LabelBMFont* getValueLabel() const { return valueLabel_; }
    engine::LabelBMFont* getTitleLabel() const { return titleLabel_; }
    const std::vector<float>& getDotFractions() const { return dotFractions_; }

private:
    bool buildBoxes();
    void buildLevelDots(std::size_t levels);

    GuiButton* button_ = nullptr;
    engine::LabelBMFont* costLabel_ = nullptr;
    engine::LabelBMFont* valueLabel_ = nullptr;
    engine::LabelBMFont* titleLabel_ = nullptr;
    ProgressBar* levelBar_ = nullptr;
    std::vector<float> dotFractions_;
    int type_ = -1;
};

}  // namespace game
