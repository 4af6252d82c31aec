#pragma once
// What travels between the main thread and the path thread. A request is a
// snapshot taken on the main thread when a ship asks for a route: where it is
// and wants to go, its own radius and the obstacles it avoids with their
// positions and radii at that moment. The path thread plans on the snapshot
// alone (never on live objects) and answers with a result carrying the same
// ticket; the main thread hands the points to the ship only while that ticket
// is still the ship's latest.

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"

namespace game {

struct PathObstacle {
    int32_t objectId = -1;
    int32_t unitType = -1;
    engine::Point position;
    float radius = 0.0f;
    // Added to the radius: the keep-out radius is radius + margin.
    float margin = 0.0f;
};

struct PathRequest {
    int32_t objectId = -1;
    int32_t unitType = -1;
    uint64_t ticket = 0;
    engine::Point from;
    engine::Point to;
    // The requester's position and radius when it asked.
    engine::Point position;
    float radius = 0.0f;
    std::vector<PathObstacle> obstacles;
};

struct PathResult {
    int32_t objectId = -1;
    uint64_t ticket = 0;
    std::vector<engine::Point> points;
};

}  // namespace game
