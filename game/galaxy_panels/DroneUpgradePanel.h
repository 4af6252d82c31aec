#pragma once
// The galaxy map's drone upgrade panel: the current drone level beside the
// next one (attack, defence, range and the count shown, each behind its
// icon) and the upgrade button (tag 260) with the next level's price. The
// upgrade itself is upgradeDroneLevel's; after one the weapon panel's drone
// labels follow through onUpgraded. The map window places the panel, sets
// its shown and hidden positions and hands it to the weapon panel, whose
// gear button toggles it. Hidden at start. Main thread, inside the GL context.

#include <functional>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class LabelBMFont;
}

namespace game {

class GuiButton;

class DroneUpgradePanel : public engine::Node {
public:
    static constexpr int upgradeTag = 260;
    enum Row { RowAttack = 0, RowDefence, RowRange, RowCount, rowCount };

    ~DroneUpgradePanel() override;
    static DroneUpgradePanel* create();
    bool init() override;

    void show();
    void hide();
    void refresh();
    void widgetEvent(int widgetTag, int eventCode, engine::Node* sender) override;

    bool isShown() const { return shown_; }
    engine::LabelBMFont* currentLabel(Row row) const { return current_[row]; }
    engine::LabelBMFont* nextLabel(Row row) const { return next_[row]; }
    engine::LabelBMFont* priceLabel() const { return price_; }
    GuiButton* upgradeButton() const { return upgradeButton_; }

    engine::Point shownPosition;
    engine::Point hiddenPosition;
    // After a paid upgrade: the weapon panel's drone labels.
    std::function<void()> onUpgraded;

private:
    DroneUpgradePanel() = default;

    bool shown_ = false;
    engine::LabelBMFont* current_[rowCount] = {};
    engine::LabelBMFont* next_[rowCount] = {};
    engine::LabelBMFont* price_ = nullptr;
    GuiButton* upgradeButton_ = nullptr;
};

}  // namespace game
