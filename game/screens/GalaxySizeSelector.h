#pragma once
// The fleet screen's choice of galaxy size: three markers, of which only the
// smallest can be chosen ("galaxy size is locked!" for the others); the
// choice goes to GameState::selectedGalaxySize, which the galaxy loading
// window generates the galaxy with (radiusOfSize). Main thread only, inside
// the GL context.

#include <array>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

namespace engine {
class Sprite;
}  // namespace engine

namespace game {

class MainMenuWindow;

class GalaxySizeSelector : public engine::Layer {
public:
    static constexpr int sizeCount = 3;
    static constexpr float lockedMessageSeconds = 2.0f;

    // The galaxy radius of a size index (15000, 20000, 25000); 15000 outside.
    static int radiusOfSize(int index);

    static GalaxySizeSelector* create(MainMenuWindow* owner);
    bool init() override;
    void onLeftMouseUp() override;
    // The marker nearest a point in the selector's space (first of equals).
    int markerNearest(engine::Point local) const;

    MainMenuWindow* owner = nullptr;
    bool disabled = false;
    int selected = 0;
    std::array<engine::Sprite*, sizeCount> markers{};
    engine::Sprite* indicator = nullptr;
    float frameWidth = 240.0f;
    float frameHeight = 40.0f;
};

}  // namespace game
