#pragma once
// The battle's path finder: routes around the obstacles a ship avoids. When
// the straight line from the ship to its goal passes no obstacle's keep-out
// radius (radius plus margin) the route is that line (start, midpoint, goal);
// otherwise a graph is built of nodes on rings around the blocking obstacles
// (and every obstacle touching them, in a chain), nodes every 4096 units
// along the straight line and the goal, linked where closer than 6144 and
// clear of the blocking obstacles; it is searched with an integer-bucket
// queue and the result smoothed as a Catmull-Rom curve.
//
// Ring nodes sit just outside the keep-out radius, far enough that the
// chord between two neighbours never cuts into it; links between nodes keep
// the whole margin clear, and only links to the goal may pass within half the
// margin (a goal close to an obstacle stays reachable). Where the smoothed
// curve cuts a corner into a keep-out radius it is pushed back out. So a
// route past an obstacle never enters its keep-out radius (unless it starts
// or ends inside it).
//
// A queen's route is trimmed at its start to begin 1.5 radii out. The search
// runs on the path thread from the request's snapshot alone (PathPlanner.h).

#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/battle/PathPlanner.h"

namespace game {

class PathFinder : public PathPlanner {
public:
    static constexpr float nodeSpacing = 4096.0f;
    static constexpr float linkRange = 6144.0f;
    static constexpr int lineStepLimit = 500;
    static constexpr std::size_t pathPointLimit = 300;

    // What one search did.
    struct SearchCounts {
        int32_t nodes = 0;
        // Linked nodes looked at, and nodes taken from the queue.
        int32_t examined = 0;
        int32_t taken = 0;
    };

    // One search; see the file comment. Obstacles that are gone must already
    // be left out (the snapshot does).
    static std::vector<engine::Point> buildPath(const std::vector<PathObstacle>& obstacles, engine::Point from,
                                                engine::Point to, SearchCounts* counts = nullptr);
    // Drops points from the front up to and including the first one closer
    // than 1.5 radii to the queen, as long as there are such; when any went,
    // the point 1.5 radii out toward the farthest dropped one leads the path.
    static void trimQueenPath(std::vector<engine::Point>& path, engine::Point queen, float queenRadius);

    // Searches run and their total time, for the benchmark; any thread.
    int64_t searchCount() const { return searches_.load(std::memory_order_relaxed); }
    int64_t searchMicroseconds() const { return searchMicroseconds_.load(std::memory_order_relaxed); }

protected:
    std::vector<engine::Point> planPath(const PathRequest& request) override;

private:
    std::atomic<int64_t> searches_{0};
    std::atomic<int64_t> searchMicroseconds_{0};
};

}  // namespace game
