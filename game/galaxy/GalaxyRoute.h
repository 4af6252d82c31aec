#pragma once
// The route search over the star systems' neighbour links, used by queens,
// resource ships, the player's warp and the mission route: a shortest-path
// search (Dijkstra, with the earliest system of the galaxy's order settled
// first among equal distances) from a start system to the system nearest a
// map point, the start excluded. Every step costs 1, except for a queen that
// moves: then metal resource systems cost 60 (not its start or its target),
// defence forts 3, and home 10 unless home is its target.
//
// A search marks the systems it settled as visited (the saved "sys_visited"
// flag) and clears that flag on every other system, and keeps each system's
// distance and predecessor for the last search. Main thread only.

#include <vector>

#include "engine/base/Geometry.h"

namespace game {

class GalaxyData;
class GalaxyQueen;
class StarSystemData;

struct GalaxyRoute {
    // menuClock when the route was made; set by the caller.
    float creationTime = -1.0f;
    // From the destination back to the start (the start last). Only the
    // start when the destination cannot be reached; empty when the galaxy has
    // no system besides the start.
    std::vector<StarSystemData*> systems;
    // The map point the route was asked for.
    engine::Point target;
    // -1 from the search; 7 for the mission route.
    int kind = -1;
};

// The route from `start` towards the system nearest `target` (start
// excluded); `mover` is the queen that will travel it, or null.
GalaxyRoute findRoute(GalaxyData& galaxy, StarSystemData& start, const GalaxyQueen* mover, engine::Point target);

}  // namespace game
