#pragma once
// PathPlanner is the frame of the battle's path finding: ships queue requests
// on the main thread (requestPath takes the snapshot), the path thread plans
// every queued request (processRequests) and publishes the results, and the
// tick hands each finished path to its ship (applyResults) unless the ship
// has asked again since. The route itself comes from planPath, which here
// only draws the straight line; the battle's path finder overrides it with the
// search around obstacles.
//
// Threads: requestPath and applyResults on the main thread, processRequests
// (and so planPath) on the path thread or inline in synchronous mode. They
// share only the request queue and the result mailbox, each with its own lock;
// planPath sees nothing but its request, so it needs no lock and may keep
// visited marks of its own for one search.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/battle/PathRequest.h"
#include "game/battle/PathRequestQueue.h"
#include "game/battle/PathResultMailbox.h"

namespace game {

class GameObject;

class PathPlanner {
public:
    PathPlanner() = default;
    virtual ~PathPlanner() = default;
    PathPlanner(const PathPlanner&) = delete;
    PathPlanner& operator=(const PathPlanner&) = delete;

    // What the obstacle looks like now, for a request's snapshot.
    static PathObstacle snapshotObstacle(const GameObject& object, float margin);

    // Main thread: queues a route for the ship from `from` to `to` around the
    // obstacles (a request of the same ship still queued is replaced) and
    // returns its ticket, which also becomes the ship's pathTicket.
    uint64_t requestPath(GameObject& ship, const engine::Point& from, const engine::Point& to,
                         std::vector<PathObstacle> obstacles = {});
    // Path thread: plans every queued request in order and publishes each.
    void processRequests();
    // Main thread: gives each published path to its object, found by id,
    // when the object is neither dead nor removed and the ticket is still its
    // latest. Returns how many paths were handed over.
    std::size_t applyResults(const std::function<GameObject*(int32_t objectId)>& findObject);

    const PathRequestQueue& getRequests() const { return requests_; }
    const PathResultMailbox& getResults() const { return results_; }

protected:
    // Path thread: the route of one request, from its start to its goal.
    // Here: the start, the midpoint and the goal.
    virtual std::vector<engine::Point> planPath(const PathRequest& request);

private:
    PathRequestQueue requests_;
    PathResultMailbox results_;
    uint64_t nextTicket_ = 1;
};

}  // namespace game
