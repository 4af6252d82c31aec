/*
 * Plans a route between two points around circular obstacles. buildPath first collects the
 * obstacles in the way; with none it returns the straight line, otherwise it builds a graph of
 * free points, links those that see each other, searches it and reads the route back from the
 * goal. The result is smoothed, and since smoothing can cut into an obstacle, keepOutside repairs
 * it last. planPath wraps this for a queued request, trims a queen's route and adds to the timing
 * counters.
 */
#include "game/battle/PathFinder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <queue>
#include <vector>

#include "engine/base/Log.h"
#include "game/battle/SteeringMath.h"
#include "game/gui/PolylineGeometry.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

constexpr float twoPi = 6.2831853071795864f;
constexpr double degreesToRadians = 3.14159265358979323846 / 180.0;
// Ten nodes stand 36 degrees apart, which puts the ring at about 1.05 times the keep-out radius;
// fewer nodes would push it further out.
constexpr int minimumRingNodes = 10;
constexpr float queenClearance = 1.5f;

float keepOut(const PathObstacle& obstacle) {
    return obstacle.radius + obstacle.margin;
}

float distanceToSegment(Point p, Point a, Point b) {
    const Point segment[2] = {a, b};
    Point nearest;
    return nearestPointOnPolyline(segment, 2, true, p, nearest);
}

// The obstacles the straight line passes within their keep-out radius, and
// every obstacle touching one of them through a chain of touching obstacles.
std::vector<const PathObstacle*> blockingObstacles(const std::vector<PathObstacle>& obstacles, Point from, Point to) {
    // A flood fill: an obstacle near the line is the root, and the stack then brings in its
    // overlapping neighbours, their neighbours and so on. Marking an obstacle as visited when it
    // is pushed, not when it is popped, keeps it from being listed twice.
    std::vector<const PathObstacle*> blocking;
    std::vector<bool> visited(obstacles.size(), false);
    std::vector<std::size_t> stack;
    for (std::size_t i = 0; i < obstacles.size(); ++i) {
        const PathObstacle& root = obstacles[i];
        // Written as a negated "less than" so that a distance that is not a number counts as not
        // blocking.
        if (visited[i] || !(distanceToSegment(root.position, from, to) < keepOut(root))) {
            continue;
        }
        visited[i] = true;
        stack.push_back(i);
        while (!stack.empty()) {
            const std::size_t current = stack.back();
            stack.pop_back();
            const PathObstacle& reached = obstacles[current];
            blocking.push_back(&reached);
            for (std::size_t j = 0; j < obstacles.size(); ++j) {
                const PathObstacle& other = obstacles[j];
                // Two obstacles join when their keep-out circles overlap: with keep-out radii of
                // 300 and 200 and centres 450 apart the gap is -50, so no route fits between them.
                // Circles that just meet, at a gap of 0, stay separate.
                if (visited[j] ||
                    !(reached.position.distanceTo(other.position) - keepOut(other) - keepOut(reached) < 0.0f)) {
                    continue;
                }
                visited[j] = true;
                stack.push_back(j);
            }
        }
    }
    return blocking;
}

bool insideAnyKeepOut(Point p, const std::vector<const PathObstacle*>& obstacles, const PathObstacle* except) {
    return std::any_of(obstacles.begin(), obstacles.end(), [&](const PathObstacle* o) {
        return o != except && p.distanceTo(o->position) < keepOut(*o);
    });
}

// An adjacency list in which a node is its index in all three vectors. links[n][i] and
// lengths[n][i] describe the same link, so both must grow together. A link runs one way; linkNodes
// adds both directions.
struct Graph {
    std::vector<Point> positions;
    std::vector<std::vector<int32_t>> links;
    std::vector<std::vector<float>> lengths;

    int32_t add(Point p) {
        positions.push_back(p);
        links.emplace_back();
        lengths.emplace_back();
        return static_cast<int32_t>(positions.size() - 1);
    }
    void link(int32_t a, int32_t b) {
        auto& list = links[static_cast<std::size_t>(a)];
        // A repeated link is ignored, since the fallback in linkNodes can ask for a pair that is
        // already joined.
        if (std::find(list.begin(), list.end(), b) != list.end()) {
            return;
        }
        list.push_back(b);
        lengths[static_cast<std::size_t>(a)].push_back(positions[static_cast<std::size_t>(a)].distanceTo(
            positions[static_cast<std::size_t>(b)]));
    }
    // Gives -1 when there is no node other than the excepted one; of equally near nodes the lowest
    // index wins.
    int32_t nearestTo(Point p, int32_t except = -1) const {
        int32_t best = -1;
        float bestDistance = 0.0f;
        for (std::size_t i = 0; i < positions.size(); ++i) {
            const auto index = static_cast<int32_t>(i);
            const float d = positions[i].distanceTo(p);
            if (index != except && (best < 0 || d < bestDistance)) {
                best = index;
                bestDistance = d;
            }
        }
        return best;
    }
};

// Nodes on a ring just outside the keep-out radius: far enough out that the
// widest gap between neighbours (the last one, with whole-degree steps) has
// its chord on the keep-out circle.
void addRingNodes(Graph& graph, const PathObstacle& obstacle, const std::vector<const PathObstacle*>& blocking) {
    const float k = keepOut(obstacle);
    // Whole-degree steps: a ring has 360 nodes at most, however large the
    // obstacle (a damaged hull may be astronomically so).
    const float wanted = k * twoPi / PathFinder::nodeSpacing;
    // A radius that is not a number also fails the comparison and gets 360 nodes, so the cast to
    // int never sees it. The count stays within 10 to 360, which keeps the step at one degree or
    // more.
    const int count = !(wanted < 360.0f) ? 360 : std::max(minimumRingNodes, static_cast<int>(wanted));
    const int step = 360 / count;
    // Whole-degree steps leave the remainder to the last gap. A keep-out radius of 15000 wants
    // 23.01 nodes, so 23 at 15 degrees; the last gap is 360 - 22 * 15 = 30 degrees, and the ring
    // lies at 15000 / cos(15 degrees) + 1, about 15530.
    const int widestGap = std::max(step, 360 - (count - 1) * step);
    // One unit more, so that rounding never puts a chord inside.
    const auto ring =
        static_cast<float>(static_cast<double>(k) / std::cos(widestGap * 0.5 * degreesToRadians)) + 1.0f;
    for (int i = 0; i < count; ++i) {
        const double angle = static_cast<double>(i * step) * degreesToRadians;
        const Point p(obstacle.position.x + ring * static_cast<float>(std::cos(angle)),
                      obstacle.position.y + ring * static_cast<float>(std::sin(angle)));
        // Nodes covered by another blocking obstacle are dropped, so overlapping rings leave just
        // the outer outline of the cluster. The obstacle's own circle is not tested, as the ring
        // is built outside it.
        if (!insideAnyKeepOut(p, blocking, &obstacle)) {
            graph.add(p);
        }
    }
}

void addLineNodes(Graph& graph, const std::vector<PathObstacle>& obstacles, Point from, Point to) {
    // Points no further apart than one spacing need no nodes between them.
    if (!(from.distanceTo(to) > PathFinder::nodeSpacing)) {
        return;
    }
    const Point step = normalizedVector(to - from) * PathFinder::nodeSpacing;
    Point p = from;
    // The walk starts at `from` itself and stops once the goal is within one spacing: over 10000
    // units it tries 0 and 4096, and at 8192 just 1808 remain. The step limit bounds the loop for
    // very distant goals.
    for (int i = 0; i < PathFinder::lineStepLimit && p.distanceTo(to) > PathFinder::nodeSpacing; ++i) {
        const bool clear = std::none_of(obstacles.begin(), obstacles.end(),
                                        [p](const PathObstacle& o) { return p.distanceTo(o.position) < keepOut(o); });
        if (clear) {
            graph.add(p);
        }
        p = p + step;
    }
}

// A link keeps the whole margin of every blocking obstacle clear; a link to
// the goal half of it.
bool linkIsClear(Point a, Point b, bool toGoal, const std::vector<const PathObstacle*>& blocking) {
    return std::none_of(blocking.begin(), blocking.end(), [&](const PathObstacle* o) {
        // With radius 100 and margin 60, an ordinary link must stay 160 from the centre, a link to
        // the goal just 130.
        const float clearance = toGoal ? 0.5f * o->margin : o->margin;
        return distanceToSegment(o->position, a, b) - o->radius < clearance;
    });
}

void linkNodes(Graph& graph, int32_t goal, const std::vector<const PathObstacle*>& blocking) {
    const std::size_t count = graph.positions.size();
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t j = i + 1; j < count; ++j) {
            const Point a = graph.positions[i];
            const Point b = graph.positions[j];
            const bool toGoal = static_cast<int32_t>(i) == goal || static_cast<int32_t>(j) == goal;
            if (a.distanceTo(b) < PathFinder::linkRange && linkIsClear(a, b, toGoal, blocking)) {
                graph.link(static_cast<int32_t>(i), static_cast<int32_t>(j));
                graph.link(static_cast<int32_t>(j), static_cast<int32_t>(i));
            }
        }
    }
    // Found before the fallback below, which needs a partner for the goal; it is -1 when the goal
    // is the sole node.
    const int32_t nearGoal = graph.nearestTo(graph.positions[static_cast<std::size_t>(goal)], goal);
    for (std::size_t i = 0; i < count; ++i) {
        const auto node = static_cast<int32_t>(i);
        // A node without links is joined to the goal, and a goal without links to its nearest
        // node. These links skip the range and clearance tests. The goal has the highest index, so
        // an isolated node handled earlier may already have given it a link.
        if (!graph.links[i].empty()) {
            continue;
        }
        const int32_t partner = node == goal ? nearGoal : goal;
        if (partner >= 0 && partner != node) {
            graph.link(node, partner);
            graph.link(partner, node);
        }
    }
}

// Cheapest first by the whole part of the cost, first come first served
// within one whole number. The cost of a node adds the straight distance to
// the goal at every step.
std::vector<int32_t> search(const Graph& graph, int32_t start, int32_t goal, PathFinder::SearchCounts& counts) {
    const std::size_t count = graph.positions.size();
    std::vector<int32_t> parent(count, -1);
    std::vector<float> cost(count, 3.4028235e38f);
    std::vector<bool> expanded(count, false);
    using Entry = std::pair<int64_t, uint64_t>;  // (bucket, arrival), node by arrival
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    // Maps an arrival number to its node. A node may be queued several times as its cost falls,
    // and the rising number settles ties within a bucket.
    std::vector<int32_t> arrivals;
    const Point goalPosition = graph.positions[static_cast<std::size_t>(goal)];
    cost[static_cast<std::size_t>(start)] = 0.0f;
    queue.emplace(0, arrivals.size());
    arrivals.push_back(start);
    while (!queue.empty()) {
        const int32_t node = arrivals[static_cast<std::size_t>(queue.top().second)];
        queue.pop();
        const auto n = static_cast<std::size_t>(node);
        // An older, dearer entry of a node that was already taken; the cheaper one came out first.
        if (expanded[n]) {
            continue;
        }
        expanded[n] = true;
        ++counts.taken;
        if (node == goal) {
            break;
        }
        const std::vector<int32_t>& links = graph.links[n];
        for (std::size_t i = 0; i < links.size(); ++i) {
            const auto next = static_cast<std::size_t>(links[i]);
            if (expanded[next]) {
                continue;
            }
            ++counts.examined;
            // The distance to the goal is stored in the cost and so adds up along the route. A
            // first link of 100 to a node 50 from the goal costs 150; the last link of 50 then
            // makes 200, not 150. The search therefore favours routes that stay near the goal, not
            // strictly the shortest.
            const float c = cost[n] + graph.lengths[n][i] + graph.positions[next].distanceTo(goalPosition);
            if (c < cost[next]) {
                cost[next] = c;
                parent[next] = node;
                // The cast drops the fraction: costs 12.9 and 12.1 share bucket 12, and whichever
                // was queued first is taken first.
                queue.emplace(static_cast<int64_t>(c), arrivals.size());
                arrivals.push_back(links[i]);
            }
        }
    }
    return parent;
}

// The smoothed route cuts corners where the graph's route turns sharply (a
// ring reached head-on): its points inside a keep-out radius are pushed out
// onto it, and a stretch between two points that still dips in gets its
// middle pushed out too. Obstacles around the start or the goal are left
// alone (the route must leave or reach them).
void keepOutside(std::vector<Point>& path, const std::vector<const PathObstacle*>& blocking, Point from, Point to) {
    std::vector<const PathObstacle*> kept;
    for (const PathObstacle* o : blocking) {
        if (from.distanceTo(o->position) >= keepOut(*o) && to.distanceTo(o->position) >= keepOut(*o)) {
            kept.push_back(o);
        }
    }
    auto pushOut = [&kept](Point p) {
        for (const PathObstacle* o : kept) {
            const float k = keepOut(*o);
            if (p.distanceTo(o->position) < k) {
                const Point away = normalizedVector(p - o->position);
                // A point exactly at the centre has no direction, so it is sent along +x. The
                // extra unit keeps rounding from leaving the point inside the radius.
                p = o->position + (vectorLength(away) > 0.0f ? away : Point(1.0f, 0.0f)) * (k + 1.0f);
            }
        }
        return p;
    };
    for (Point& p : path) {
        p = pushOut(p);
    }
    // Each round can split a dipping stretch once, so three rounds cut one stretch into at most
    // eight pieces. The limit ends the work even if a stretch still dips.
    for (int round = 0; round < 3; ++round) {
        bool inserted = false;
        for (std::size_t i = 0; i + 1 < path.size(); ++i) {
            const bool dips = std::any_of(kept.begin(), kept.end(), [&](const PathObstacle* o) {
                return distanceToSegment(o->position, path[i], path[i + 1]) < keepOut(*o);
            });
            if (dips) {
                path.insert(path.begin() + static_cast<std::ptrdiff_t>(i) + 1, pushOut((path[i] + path[i + 1]) * 0.5f));
                // Steps over the point just inserted, so the two new halves are tested in the next
                // round and not in this one.
                ++i;
                inserted = true;
            }
        }
        if (!inserted) {
            break;
        }
    }
}

}  // namespace

std::vector<Point> PathFinder::buildPath(const std::vector<PathObstacle>& obstacles, Point from, Point to,
                                         SearchCounts* counts) {
    const auto began = std::chrono::steady_clock::now();
    SearchCounts local;
    SearchCounts& tally = counts != nullptr ? *counts : local;
    // Cleared before the early return, so a straight route reports zero counts and not those of an
    // earlier search.
    tally = SearchCounts{};
    const std::vector<const PathObstacle*> blocking = blockingObstacles(obstacles, from, to);
    if (blocking.empty()) {
        return {from, (from + to) * 0.5f, to};
    }

    Graph graph;
    for (const PathObstacle* obstacle : blocking) {
        addRingNodes(graph, *obstacle, blocking);
    }
    addLineNodes(graph, obstacles, from, to);
    // The goal goes in after the ring and line nodes, and before linkNodes, which treats its links
    // differently.
    const int32_t goal = graph.add(to);
    linkNodes(graph, goal, blocking);
    // The route begins at the node nearest to `from`, which is `from` itself only if addLineNodes
    // kept it. It can also be the goal, and then there is nothing to search.
    const int32_t start = graph.nearestTo(from);
    tally.nodes = static_cast<int32_t>(graph.positions.size());
    logMessage("VALID PATH NODES: %d", tally.nodes);

    std::vector<Point> path;
    if (start != goal) {
        const std::vector<int32_t> parent = search(graph, start, goal, tally);
        logMessage("PATH_CALC_COUNT: %d  TOTAL_COUNT: %d", tally.examined, tally.taken);
        // Follows the parents back from the goal; the start has parent -1 because it is taken
        // first and never updated. If the search did not reach the goal, its parent is -1 too and
        // the path holds just the start node. The limit keeps the 300 points nearest the goal.
        for (int32_t node = goal; parent[static_cast<std::size_t>(node)] >= 0 && path.size() < pathPointLimit;
             node = parent[static_cast<std::size_t>(node)]) {
            path.push_back(graph.positions[static_cast<std::size_t>(node)]);
        }
    }
    path.push_back(graph.positions[static_cast<std::size_t>(start)]);
    std::reverse(path.begin(), path.end());
    // A single point has no stretch to smooth or repair.
    if (path.size() >= 2) {
        path = smoothPathCatmullRom(false, std::move(path));
        keepOutside(path, blocking, from, to);
    }
    logMessage("PATH SIZE: %d", static_cast<int>(path.size()));
    const auto spent = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began);
    logMessage("PATH FINDING DURATION: %ld", static_cast<long>(spent.count()));
    return path;
}

void PathFinder::trimQueenPath(std::vector<Point>& path, Point queen, float queenRadius) {
    const float reach = queenClearance * queenRadius;
    bool removed = false;
    Point farthest;
    float farthestDistance = -1.0f;
    // Each pass drops the front up to the first point within reach, including points before it
    // that lie outside. With radius 100 the reach is 150: distances 0, 100, 200, 140, 300 lose the
    // first four points, and the path then starts 150 out toward the one at 140. A path with no
    // point in reach stays as it is.
    for (;;) {
        auto inside = std::find_if(path.begin(), path.end(), [&](Point p) { return p.distanceTo(queen) < reach; });
        if (inside == path.end()) {
            break;
        }
        for (auto it = path.begin(); it != inside + 1; ++it) {
            const float d = it->distanceTo(queen);
            if (d < reach && d > farthestDistance) {
                farthestDistance = d;
                farthest = *it;
            }
        }
        path.erase(path.begin(), inside + 1);
        removed = true;
    }
    if (removed) {
        path.insert(path.begin(), queen + normalizedVector(farthest - queen) * reach);
    }
}

std::vector<Point> PathFinder::planPath(const PathRequest& request) {
    const auto began = std::chrono::steady_clock::now();
    std::vector<Point> path = buildPath(request.obstacles, request.from, request.to);
    if (request.unitType == UNIT_ENEMY_QUEEN) {
        trimQueenPath(path, request.position, request.radius);
    }
    const auto spent = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began);
    // The two counters are added to separately and order nothing else, so relaxed access is
    // enough; a reader may briefly see a new count without its time.
    searches_.fetch_add(1, std::memory_order_relaxed);
    searchMicroseconds_.fetch_add(spent.count(), std::memory_order_relaxed);
    return path;
}

}  // namespace game
