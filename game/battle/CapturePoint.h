#pragma once
// A capture point of the battle: a place whose kills are counted (enemy
// ships destroyed within four times its radius). The battle layer keeps the
// list; the HUD and the end of the battle read the counts.

#include <cstdint>

#include "engine/base/Geometry.h"

namespace game {

struct CapturePoint {
    engine::Point position;
    float radius = 0.0f;
    int32_t killCount = 0;
    int32_t id = 0;
};

}  // namespace game
