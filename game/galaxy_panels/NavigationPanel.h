#pragma once
// NavigationPanel is the galaxy map's permanent deploy panel: the deploy
// button (tag 127, which the map does not act on) in its warp frame, the
// system label and the fleet's coordinates, rewritten every frame by the
// map ("X:%d  Y:%d", the fleet's map position over 10). Built like the
// battle prompt. Main thread only, inside the GL context.

#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class LabelBMFont;
}

namespace game {

class NavigationPanel : public engine::Node {
public:
    static constexpr int deployTag = 127;

    static NavigationPanel* create(engine::Node* listener);

    // The fleet's coordinates label from its map position.
    void showFleetPosition(engine::Point mapPosition);
    static std::string coordinatesText(engine::Point mapPosition);

    engine::LabelBMFont* coordinatesLabel() const { return coordinates_; }
    engine::LabelBMFont* systemLabel() const { return system_; }
    // Set while the mission window is open (cleared when it collapses).
    bool eventFlag = false;

private:
    NavigationPanel() = default;
    bool init(engine::Node* listener);

    engine::LabelBMFont* coordinates_ = nullptr;
    engine::LabelBMFont* system_ = nullptr;
};

}  // namespace game
