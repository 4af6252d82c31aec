#pragma once
// ShipDesignTipsPanel is the strip at the bottom of the ship designer that
// tells a new player what a first mothership should carry: seven
// recommended minimum counts ("small artillery: 3/8"), green when met, red
// when not. The designer recounts every 2 s, shows the strip for
// motherships and hides it for destroyers; its arrow button fades the texts
// out and in. allSpecsMet tells the designer whether to queue the
// "RECOMMENDED SPECS" tip on a save. Main thread only.

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {
class LabelBMFont;
}

namespace game {

class ArmourGroupSet;
class GuiButton;
class ShipDesignPart;

class ShipDesignTipsPanel : public engine::Node {
public:
    static constexpr int toggleTag = 33;
    static constexpr int rowCount = 7;
    // The title and each row's name and count: each label's fade draws its
    // length from the game stream.
    static constexpr int fadeLabelCount = 1 + 2 * rowCount;
    static constexpr float countInterval = 2.0f;
    // The least space between two neighbouring names of the row.
    static constexpr float minColumnGap = 16.0f;
    // The row keeps this far from either end of the strip (the toggle
    // button stands at 35 to 60).
    static constexpr float rowSideMargin = 90.0f;

    // The seven recommended counts, in row order.
    static const std::array<int32_t, rowCount>& targets();
    // The rows' counts on a design: its placed parts and its armour groups.
    static std::array<int32_t, rowCount> countDesign(const std::vector<ShipDesignPart*>& parts,
                                                      const ArmourGroupSet& armour);

    ~ShipDesignTipsPanel() override;
    static ShipDesignTipsPanel* create();
    bool init() override;
    void widgetEvent(int tag, int code, engine::Node* sender) override;

    void show();
    void hide();
    // Recounts the current designer's design and rewrites the values.
    void updateCounts();
    // Writes counts into the value labels and sets allSpecsMet.
    void showCounts(const std::array<int32_t, rowCount>& counts);

    GuiButton* toggleButton = nullptr;
    bool allSpecsMet = false;
    float panelWidth = 1050.0f;
    float panelHeight = 30.0f;
    float lastCountTime = 0.0f;
    engine::LabelBMFont* titleLabel = nullptr;
    std::array<std::pair<engine::LabelBMFont*, engine::LabelBMFont*>, rowCount> rowLabels{};
    std::vector<engine::LabelBMFont*> fadeLabels;
    bool isShown = false;

private:
    void fadeAll(bool in);
    void layOutColumns();
};

}  // namespace game
