/*
 * Carries path requests from a ship to the planning step and the routes back. requestPath copies
 * what planning needs into a request and gives it and the ship the same ticket; processRequests
 * publishes a route under that ticket, and applyResults delivers it if the ticket still matches
 * the ship's.
 */
#include "game/battle/PathPlanner.h"

#include "game/battle/GameObject.h"

namespace game {

// Copies plain values, so planning reads the obstacle as it was at the request and not the live
// object.
PathObstacle PathPlanner::snapshotObstacle(const GameObject& object, float margin) {
    PathObstacle obstacle;
    obstacle.objectId = object.objectId;
    obstacle.unitType = object.unitType;
    obstacle.position = object.getPosition();
    obstacle.radius = object.radius;
    obstacle.margin = margin;
    return obstacle;
}

uint64_t PathPlanner::requestPath(GameObject& ship, const engine::Point& from, const engine::Point& to,
                                  std::vector<PathObstacle> obstacles) {
    PathRequest request;
    request.objectId = ship.objectId;
    request.unitType = ship.unitType;
    request.ticket = nextTicket_++;
    request.from = from;
    request.to = to;
    request.position = ship.getPosition();
    request.radius = ship.radius;
    request.obstacles = std::move(obstacles);
    ship.pathTicket = request.ticket;
    // Kept aside because the request is moved into the queue before the return.
    const uint64_t ticket = request.ticket;
    requests_.submit(std::move(request));
    return ticket;
}

void PathPlanner::processRequests() {
    for (const PathRequest& request : requests_.takeAll()) {
        PathResult result;
        result.objectId = request.objectId;
        result.ticket = request.ticket;
        result.points = planPath(request);
        results_.publish(std::move(result));
    }
}

std::size_t PathPlanner::applyResults(const std::function<GameObject*(int32_t objectId)>& findObject) {
    std::size_t handed = 0;
    for (PathResult& result : results_.collect()) {
        GameObject* object = findObject(result.objectId);
        // The gone test comes first so that pathTicket is not read from a missing object. A ship
        // that took ticket 7 and then 8 drops the route of 7 and waits for 8.
        if (isObjectGone(object) || object->pathTicket != result.ticket) {
            continue;
        }
        object->receivePath(std::move(result.points));
        ++handed;
    }
    return handed;
}

// The fallback ignores the obstacles: from (0, 0) to (10, 4) it gives (0, 0), (5, 2), (10, 4).
std::vector<engine::Point> PathPlanner::planPath(const PathRequest& request) {
    const engine::Point middle((request.from.x + request.to.x) / 2.0f, (request.from.y + request.to.y) / 2.0f);
    return {request.from, middle, request.to};
}

}  // namespace game
