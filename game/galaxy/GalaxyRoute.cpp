/*
 * Searches outward over the neighbour links from the start, settling the cheapest system first,
 * then reads the path back through the predecessors. findRoute() picks the destination by plain
 * distance, StepCosts prices the entry into each system, and Later orders the queue of candidates.
 * The working state lives in the galaxy's systems themselves, so each search wipes the last one
 * and two searches must not overlap.
 */
#include "game/galaxy/GalaxyRoute.h"

#include <algorithm>
#include <cfloat>
#include <functional>
#include <queue>
#include <tuple>

#include "engine/base/Log.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/galaxy/StarSystemData.h"

namespace game {

namespace {

// The step costs of a moving queen.
constexpr float metalSystemCost = 60.0f;
constexpr float defenceFortCost = 3.0f;
constexpr float homeCost = 10.0f;

// Left squared because the distances are only compared with each other, which needs no root.
float distanceSquared(engine::Point a, engine::Point b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// Prices the step into a system. It keeps a reference to the start and plain pointers to the rest,
// so it must not outlive them.
class StepCosts {
public:
    StepCosts(const StarSystemData& start, const GalaxyQueen* mover, const StarSystemData* home)
        : start_(start), mover_(mover), home_(home) {}

    float operator()(const StarSystemData& system) const {
        float cost = 1.0f;
        if (mover_ != nullptr) {
            const StarSystemData* target = mover_->targetSystem;
            if (system.isMetalSystem() && system.systemId != start_.systemId &&
                (target == nullptr || system.systemId != target->systemId)) {
                // At this price a queen prefers a detour of up to 59 plain steps to passing
                // through one metal system.
                cost = metalSystemCost;
            }
            // Later tests override earlier ones: a metal system with a defence fort costs 3, not
            // 60, and home costs 10 whatever else it is when the queen's target lies elsewhere.
            if (system.fortificationType == FortificationDefence) {
                cost = defenceFortCost;
            }
            if (target != nullptr && target != home_ && &system == home_) {
                cost = homeCost;
            }
        }
        // Keeps each step positive even if a constant is set below 1; the search relies on costs
        // that are never negative.
        return std::max(cost, 1.0f);
    }

private:
    const StarSystemData& start_;
    const GalaxyQueen* mover_;
    const StarSystemData* home_;
};

// A reached system waiting to be settled: nearer first, then the earlier in
// the galaxy's order.
using Candidate = std::tuple<float, int32_t, StarSystemData*>;
// std::priority_queue puts the greatest element on top, so "greater" here means later. Of (2, 7)
// and (2, 5) the second comes out first.
struct Later {
    bool operator()(const Candidate& a, const Candidate& b) const {
        return std::tie(std::get<0>(a), std::get<1>(a)) > std::tie(std::get<0>(b), std::get<1>(b));
    }
};

}  // namespace

GalaxyRoute findRoute(GalaxyData& galaxy, StarSystemData& start, const GalaxyQueen* mover, engine::Point target) {
    GalaxyRoute route;
    route.target = target;
    StarSystemData* destination = nullptr;
    float nearest = FLT_MAX;
    for (std::size_t i = 0; i < galaxy.systems.size(); ++i) {
        StarSystemData* system = galaxy.systems[i];
        system->visited = false;
        system->routePredecessor = nullptr;
        system->routeDistance = FLT_MAX;
        system->routeOrder = static_cast<int32_t>(i);
        if (system->systemId != start.systemId) {
            const float d = distanceSquared(system->position, target);
            // The strict comparison keeps the earlier system when two are equally near.
            if (d < nearest || destination == nullptr) {
                nearest = d;
                destination = system;
            }
        }
    }
    if (destination == nullptr) {
        engine::logMessage("NO ROUTE FROM %s: NO OTHER SYSTEM", start.name.c_str());
        return route;
    }

    const StepCosts cost(start, mover, galaxy.homeSystem());
    std::priority_queue<Candidate, std::vector<Candidate>, Later> reached;
    std::size_t nextUnreached = 0;
    start.routeDistance = 0.0f;
    start.routePredecessor = nullptr;
    StarSystemData* u = &start;
    while (u != destination) {
        for (StarSystemData* n : u->neighbours) {
            if (n->visited) {
                continue;
            }
            const float distance = u->routeDistance + cost(*n);
            if (distance < n->routeDistance) {
                n->routeDistance = distance;
                n->routePredecessor = u;
                // An improved system is queued again and its old entry stays. If it was reached at
                // 60 and then at 4, the entry for 4 settles it and the one for 60 is dropped below
                // as out of date.
                reached.emplace(distance, n->routeOrder, n);
            }
        }
        u->visited = true;
        u = nullptr;
        while (!reached.empty() && u == nullptr) {
            const auto [distance, order, candidate] = reached.top();
            reached.pop();
            if (!candidate->visited && distance == candidate->routeDistance) {
                u = candidate;
            }
        }
        // Nothing reached is left: the systems out of reach are settled in
        // the galaxy's order until the destination comes up.
        while (u == nullptr && nextUnreached < galaxy.systems.size()) {
            // A system out of reach still has distance FLT_MAX, and adding a step cost rounds back
            // to FLT_MAX. Its neighbours therefore gain no predecessor, and an unreachable
            // destination yields a route with only the start.
            StarSystemData* system = galaxy.systems[nextUnreached++];
            if (!system->visited && system != &start) {
                u = system;
            }
        }
        if (u == nullptr) {
            break;
        }
    }

    for (StarSystemData* s = destination; s != nullptr && s->routePredecessor != nullptr; s = s->routePredecessor) {
        route.systems.push_back(s);
    }
    // The start has no predecessor, so the loop stops before adding it.
    route.systems.push_back(&start);
    return route;
}

}  // namespace game
