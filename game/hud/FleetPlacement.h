#pragma once
// Where the fleet may be warped before a battle starts: inside the ring
// around the first planet between its inner radius plus the margin and its
// outer radius minus the margin (both limits included), and not within a
// keep-out body's radius plus the margin. The HUD's placement zone colours
// itself by it and a left click moves the fleet only where it holds.
//
// The ring's inner radius is the first planet's size plus half the
// clearance; its outer radius reaches the farthest body of the system
// (planets and their moons), but never less than the inner radius plus the
// clearance plus both margins: a planet alone (or with its moons close in)
// still leaves a band as wide as the clearance, and the fleet's own start
// beside the planet lies in it. Moons and flagged bodies (the sun) keep the
// fleet away.

#include <vector>

#include "engine/base/Geometry.h"

namespace game {

class GameObject;

struct KeepOutCircle {
    engine::Point centre;
    float radius = 0.0f;
};

bool isValidFleetDestination(const engine::Point& home, float outerRadius, float innerRadius,
                             const std::vector<KeepOutCircle>& keepOuts, const engine::Point& point, float margin);

struct FleetPlacementZone {
    engine::Point home;
    float outerRadius = 0.0f;
    float innerRadius = 0.0f;
    float margin = 0.0f;
    std::vector<KeepOutCircle> keepOuts;

    bool contains(const engine::Point& point) const {
        return isValidFleetDestination(home, outerRadius, innerRadius, keepOuts, point, margin);
    }
};

// A body of the battle's system as the zone sees it.
struct PlacementBody {
    engine::Point centre;
    float size = 0.0f;
    bool keepsFleetAway = false;
};

// The planets of a battle's planet list and their moons, each once, in list
// order (a planet's moons after the listed bodies).
std::vector<PlacementBody> placementBodies(const std::vector<GameObject*>& planets);

// The zone around the first body; without bodies a zone that holds no point.
FleetPlacementZone makeFleetPlacementZone(const std::vector<PlacementBody>& bodies, float clearance, float margin);

}  // namespace game
