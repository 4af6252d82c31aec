#pragma once
// What the collision world needs of a shield bubble: the object that takes
// its hits, its strength (bodies and beams meet it while above 0) and charge
// (bullets meet it while above 0), its sprite and its outline as open
// polylines in that sprite's coordinates. The ship's shield bubbles implement
// it and the ship lists them on its body (MotionBody::shieldSources).
//
// Threads: read on the main thread only, when the world copies the bodies'
// sprites before a hand-off (CollisionWorld::captureSpriteViews); the physics
// pass works on that copy.

#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Sprite;
}

namespace game {

class GameObject;

class ShieldSource {
public:
    virtual ~ShieldSource() = default;

    virtual GameObject* shieldObject() = 0;
    virtual float shieldStrength() const = 0;
    virtual float shieldCharge() const = 0;
    // Null: the polylines are in the ship's frame (its position, turned with it).
    virtual engine::Sprite* shieldSprite() const = 0;
    // Stays unchanged while the bubble exists (the copy points to it).
    virtual const std::vector<std::vector<engine::Point>>& shieldPolylines() const = 0;

protected:
    ShieldSource() = default;
    ShieldSource(const ShieldSource&) = default;
    ShieldSource& operator=(const ShieldSource&) = default;
};

}  // namespace game
