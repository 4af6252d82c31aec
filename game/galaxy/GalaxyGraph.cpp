// The generator's steps over the placed systems: neighbour links,
// reachability, the home system and the resource systems.
#include <algorithm>
#include <cmath>
#include <set>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyGeometry.h"
#include "game/galaxy/GalaxyShuffle.h"
#include "game/galaxy/StarSystemData.h"
#include "game/gui/Triangulation.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::logMessage;

namespace {

// A system left without links reaches every system closer than this.
constexpr float fallbackLinkLength = 2100.0f;
// Home lies this close to the centre.
constexpr float startSearchRadius = 4000.0f;
// The fleet starts this far to the right of home.
constexpr float fleetOffset = 330.0f;
// Both distances are measured between system centres, without subtracting the systems' extents as
// the placement does.
constexpr float resourceDistanceFromHome = 3500.0f;
constexpr float resourceDistanceFromPoints = 4000.0f;
// The fleet has no position while its x is below this.
constexpr float noFleetPosition = -99999.0f;

// The first of the systems nearest the centre, or null for none.
StarSystemData* nearestToCentre(const std::vector<StarSystemData*>& systems) {
    StarSystemData* nearest = nullptr;
    float best = 0.0f;
    for (StarSystemData* system : systems) {
        const float distance = distanceFromCentre(system->position);
        if (nearest == nullptr || distance < best) {
            nearest = system;
            best = distance;
        }
    }
    return nearest;
}

}  // namespace

// Triangulates the system positions and turns every side of a triangle between three systems into
// a link in both directions. The points keep the order of systems, so a triangle's index below
// count is also an index into systems.
void GalaxyData::buildNeighbourGraph() {
    // The square reaches 10% beyond the radius, 16500 for a radius of 15000, so every placed
    // system lies inside it.
    const float edge = 1.1f * radius;
    const std::vector<engine::Point> boundary = {{-edge, -edge}, {-edge, edge}, {edge, edge}, {edge, -edge}};
    std::vector<engine::Point> points;
    points.reserve(systems.size());
    for (const StarSystemData* system : systems) {
        points.push_back(system->position);
    }
    const int count = static_cast<int>(systems.size());
    for (const IndexTriangle& triangle : triangulatePointSet(boundary, points)) {
        if (triangle[0] >= count || triangle[1] >= count || triangle[2] >= count) {
            continue;  // touches the boundary square
        }
        StarSystemData* a = systems[static_cast<std::size_t>(triangle[0])];
        StarSystemData* b = systems[static_cast<std::size_t>(triangle[1])];
        StarSystemData* c = systems[static_cast<std::size_t>(triangle[2])];
        a->addNeighbour(b, false);
        a->addNeighbour(c, false);
        b->addNeighbour(a, false);
        b->addNeighbour(c, false);
        c->addNeighbour(a, false);
        c->addNeighbour(b, false);
    }
    // A system whose triangles all touch the boundary has no links yet, so it is linked by plain
    // distance instead. One that still finds none is only logged here; removeUnreachableSystems
    // deletes it unless it is the start.
    for (StarSystemData* system : systems) {
        if (!system->neighbours.empty()) {
            continue;
        }
        for (StarSystemData* other : systems) {
            if (other != system && system->position.distanceTo(other->position) < fallbackLinkLength) {
                system->addNeighbour(other, true);
            }
        }
        if (system->neighbours.empty()) {
            logMessage("NO NEIGHBOURS FOUND ");
        }
    }
}

// Walks the links from the system nearest the centre and deletes whatever the walk does not reach.
// It needs visited to be false on all systems beforehand, since a marked system is not pushed
// again, and it leaves the flag set on those it keeps.
void GalaxyData::removeUnreachableSystems() {
    StarSystemData* start = nearestToCentre(systems);
    if (start == nullptr) {
        logMessage("VALID_SYSTEMS: %d  STAR_SYSTEMS: %d", 0, 0);
        return;
    }
    std::set<int32_t> valid = {start->systemId};
    start->visited = true;
    // Systems are marked when popped, not when pushed, so one can be on the stack twice; the
    // second pop adds nothing to the set, and the walk still ends because only unmarked neighbours
    // are pushed.
    std::vector<StarSystemData*> stack(start->neighbours.begin(), start->neighbours.end());
    while (!stack.empty()) {
        StarSystemData* system = stack.back();
        stack.pop_back();
        system->visited = true;
        valid.insert(system->systemId);
        for (StarSystemData* neighbour : system->neighbours) {
            if (!neighbour->visited) {
                stack.push_back(neighbour);
            }
        }
    }
    logMessage("VALID_SYSTEMS: %d  STAR_SYSTEMS: %d", static_cast<int>(valid.size()), static_cast<int>(systems.size()));
    // A kept system's links all lead to kept systems (they are reached through
    // it), so no link is left pointing at a deleted one.
    std::vector<StarSystemData*> kept;
    for (StarSystemData* system : systems) {
        if (valid.count(system->systemId) != 0) {
            kept.push_back(system);
        } else {
            // The list owns its systems through raw pointers, so a dropped one has to be deleted
            // here; the kept ones stay in their order.
            delete system;
        }
    }
    systems = std::move(kept);
}

void GalaxyData::chooseStartSystem(PlayerProfile& player, engine::RandomGenerator& random) {
    // A player who already has a position keeps it: no home is marked and no draw is taken, so the
    // resource choice that follows starts from a different point in the sequence.
    if (player.galaxyPosition.x >= noFleetPosition) {
        return;
    }
    std::vector<StarSystemData*> shuffled = systems;
    shuffleWithDraws(shuffled, random);
    std::vector<StarSystemData*> central;
    for (StarSystemData* system : shuffled) {
        if (distanceFromCentre(system->position) < startSearchRadius) {
            central.push_back(system);
        }
    }
    if (systems.empty()) {
        logMessage("NO STAR SYSTEMS: THE GALAXY HAS NO START SYSTEM");
        return;
    }
    // Drawn even when no system is central, so both branches use up the same number of draws.
    const int draw = random.next();
    StarSystemData* home = nullptr;
    if (central.empty()) {
        // Searches the unshuffled list, so a tie goes to the system placed first, whatever the
        // shuffle did.
        home = nearestToCentre(systems);
        logMessage("NO SYSTEM WITHIN %f OF THE CENTRE: THE NEAREST ONE IS HOME", static_cast<double>(startSearchRadius));
    } else {
        // With 7 central systems a draw of 23 picks index 2.
        home = central[static_cast<std::size_t>(draw) % central.size()];
    }
    home->isStartSystem = true;
    home->visitState = 1;
    player.galaxyPosition = {home->position.x + fleetOffset, home->position.y};
    logMessage("START SYSTEM SET AS: %d  POS: %f %f", home->systemId, static_cast<double>(home->position.x),
               static_cast<double>(home->position.y));
    home->maxMetalExtraction = 0.0f;
    home->maxFuelExtraction = 0.0f;
}

// Takes shuffled candidates from the back until enough have passed the rules or none are left, so
// fewer than the wanted count may be chosen. Each candidate is looked at once, and a skipped one
// does not count.
void GalaxyData::chooseResourceSystems(engine::RandomGenerator& random) {
    std::vector<StarSystemData*> candidates = systems;
    shuffleWithDraws(candidates, random);
    const float wanted = difficultyBalance().PERCENTAGE_OF_SYSTEMS_WITH_RESOURCES;
    // The balance value is a count of systems, not a share.
    const int count = std::isfinite(wanted) && wanted > 0.0f
                          ? static_cast<int>(std::min(wanted, static_cast<float>(systems.size())))
                          : 0;
    // Normally the outer tenth of the radius is excluded: 13500 is the limit for 15000. A system
    // with a poiPriority above 0 farther out, say at 14200, raises the limit to its own distance.
    float limit = 0.9f * radius;
    std::vector<const StarSystemData*> points;
    for (const StarSystemData* system : systems) {
        if (system->poiPriority > 0) {
            points.push_back(system);
            limit = std::max(limit, distanceFromCentre(system->position));
        }
    }
    const StarSystemData* home = homeSystem();
    int chosen = 0;
    while (chosen < count && !candidates.empty()) {
        StarSystemData* system = candidates.back();
        candidates.pop_back();
        const auto nearPoint = [system](const StarSystemData* point) {
            return system->position.distanceTo(point->position) < resourceDistanceFromPoints;
        };
        // Read afresh for each candidate, so a system that became a metal system earlier in this
        // loop rules out its neighbours; the result therefore depends on the shuffled order.
        const auto metalNeighbour = [](const StarSystemData* n) { return n->isMetalSystem(); };
        // Home is excluded by identity as well as by distance, which keeps the zero extraction
        // values set by chooseStartSystem. With no home the distance rule is left out.
        const bool skip =
            system == home || system->poiPriority > 0 ||
            (home != nullptr && system->position.distanceTo(home->position) < resourceDistanceFromHome) ||
            std::any_of(system->neighbours.begin(), system->neighbours.end(), metalNeighbour) ||
            std::any_of(points.begin(), points.end(), nearPoint) || distanceFromCentre(system->position) > limit;
        if (skip) {
            continue;
        }
        system->rollResourceValues(random);
        ++chosen;
    }
}

}  // namespace game
