#pragma once
// The system's warp gate (UNIT_TYPE 24): a large gate picture the battle
// set-up places between two planets. It has no body and does not collide; it
// is listed in (and owned by) the battle layer like any other object and
// answers the hover panel. Main thread only.

#include <string>

#include "engine/base/Geometry.h"
#include "game/battle/GameObject.h"

namespace game {

// The picture sprite of a battle marker in the battle layer at `zOrder`
// (battleServices().createPictureSprite); null without that service or
// layer. A marker without sprite has no position of its own (headless).
engine::Sprite* createMarkerSprite(const std::string& picture, int zOrder);

class WarpGate : public GameObject {
public:
    static constexpr float pictureRadius = 1000.0f;

    explicit WarpGate(engine::Point position);

    std::string infoText() const override;
    void update(float dt) override;
    void lateUpdate(float value) override;

    float gateRadius = 4000.0f;
};

}  // namespace game
