#include "game/battle/MotionBody.h"

#include <cmath>

#include "game/battle/GameObject.h"

namespace game {

int64_t MotionBody::nextBodyId = 1;

MotionBody::MotionBody(GameObject* bodyOwner) : owner(bodyOwner), bodyId(nextBodyId++) {
    if (owner != nullptr) {
        unitType = owner->unitType;
    }
}

engine::Point MotionBody::getVelocity() const {
    if (std::isnan(velocity.x) || std::isnan(velocity.y)) {
        return {};
    }
    return velocity;
}

void MotionBody::setVelocity(float vx, float vy) {
    velocity = (std::isnan(vx) || std::isnan(vy)) ? engine::Point() : engine::Point(vx, vy);
}

void MotionBody::consumeForce() {
    lastForce = force;
    force = engine::Point();
}

}  // namespace game
