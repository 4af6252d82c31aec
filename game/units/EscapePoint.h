#pragma once
// The battle's escape point (UNIT_TYPE 35): an invisible point with a capture
// radius of 2000, placed by the battle set-up at the system's first queen's
// recorded position. It has no body, does not collide and is not in the
// battle's object list: the battle layer keeps it apart (GameLayer::
// escapePoint) and deletes it with the battle. Ships guarding it circle it
// at twice its capture radius. Main thread only.

#include "engine/base/Geometry.h"
#include "game/battle/GameObject.h"

namespace game {

class EscapePoint : public GameObject {
public:
    static constexpr float defaultCaptureRadius = 2000.0f;

    explicit EscapePoint(engine::Point position);
    ~EscapePoint() override;

    float captureRadius() const override { return reach; }
    // The unit's edge (its centre distance less its radius) lies within the
    // capture radius.
    bool captures(const GameObject& unit) const;

    float reach = defaultCaptureRadius;
};

}  // namespace game
