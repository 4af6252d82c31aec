#pragma once
// The hover box of the battle HUD: up to eight text rows, two ring gauges
// and two part labels beside the pointer while it rests on a battle object
// that shows hover information, each text on a dark half-transparent strip.
// The rows are the lines of the object's GameObject::infoText; a player ship
// gives its colours and the hovered module's two labels (PlayerShip::
// hoverInfo). The HUD's hover scan sets and clears the target; every HUD
// update refreshes the box. Main thread only.

#include <array>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class LabelBMFont;
class Sprite;
}  // namespace engine

namespace game {

class CircleProgressBar;
class GameObject;

class HoverInfoNode : public engine::Node {
public:
    static constexpr int rowCount = 8;
    static constexpr int stripCount = 10;
    static constexpr float rowSpacing = 20.0f;
    static constexpr float timeoutSeconds = 3.0f;
    static constexpr uint8_t stripOpacity = 150;

    static HoverInfoNode* create();
    bool init() override;

    void setTarget(GameObject* object);
    void hide();
    // Follows the pointer, asks the target for its texts and lays the strips.
    void refresh();

    std::array<engine::LabelBMFont*, rowCount> rows{};
    CircleProgressBar* hullRing = nullptr;
    CircleProgressBar* unitsRing = nullptr;
    engine::LabelBMFont* hullValue = nullptr;
    engine::LabelBMFont* unitsValue = nullptr;
    engine::LabelBMFont* partNameLabel = nullptr;
    engine::LabelBMFont* partStateLabel = nullptr;
    std::array<engine::Sprite*, stripCount> rowBackgrounds{};
    std::vector<engine::LabelBMFont*> layoutLabels;
    float targetTime = 0.0f;
    GameObject* target = nullptr;

private:
    // The target's texts into the rows and part labels.
    void writeTargetText();
    void layStrips();
};

}  // namespace game
