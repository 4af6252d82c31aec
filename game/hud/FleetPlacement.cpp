/*
 * Turns a battle's planet list into a ring for placing the fleet and tests points against it.
 * placementBodies flattens the objects into plain centre and size records, makeFleetPlacementZone
 * builds the ring around the first record, and isValidFleetDestination judges a point by the
 * result. The order of the list therefore decides the ring's centre.
 */
#include "game/hud/FleetPlacement.h"

#include <algorithm>
#include <cmath>

#include "game/battle/BattlePlanet.h"

namespace game {

namespace {

float distance(const engine::Point& a, const engine::Point& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

bool isValidFleetDestination(const engine::Point& home, float outerRadius, float innerRadius,
                             const std::vector<KeepOutCircle>& keepOuts, const engine::Point& point, float margin) {
    const float d = distance(home, point);
    // The zone made without bodies has both radii 0, so with a positive margin this test rejects
    // every point.
    if (d > outerRadius - margin || d < innerRadius + margin) {
        return false;
    }
    for (const KeepOutCircle& body : keepOuts) {
        if (distance(body.centre, point) < body.radius + margin) {
            return false;
        }
    }
    return true;
}

std::vector<PlacementBody> placementBodies(const std::vector<GameObject*>& planets) {
    std::vector<GameObject*> seen;
    std::vector<PlacementBody> bodies;
    const auto add = [&](GameObject* object) {
        // A moon that is also in the planet list keeps its listed place and isn't added a second
        // time.
        if (object == nullptr || std::find(seen.begin(), seen.end(), object) != seen.end()) {
            return;
        }
        seen.push_back(object);
        const BattlePlanet* planet = object->asBattlePlanet();
        const bool keepsAway = planet != nullptr && (planet->isMoon || planet->flaggedBody);
        bodies.push_back({object->getPosition(), planet != nullptr ? planet->size : object->radius, keepsAway});
    };
    // Listed bodies go in before the moons, so the front record is the first non-null planet of
    // the list.
    for (GameObject* object : planets) {
        add(object);
    }
    for (GameObject* object : planets) {
        if (const BattlePlanet* planet = object != nullptr ? object->asBattlePlanet() : nullptr) {
            for (BattlePlanet* moon : planet->moons) {
                add(moon);
            }
        }
    }
    return bodies;
}

FleetPlacementZone makeFleetPlacementZone(const std::vector<PlacementBody>& bodies, float clearance, float margin) {
    FleetPlacementZone zone;
    zone.margin = margin;
    if (bodies.empty()) {
        return zone;
    }
    zone.home = bodies.front().centre;
    zone.innerRadius = bodies.front().size + clearance / 2.0f;
    float farthest = 0.0f;
    for (const PlacementBody& body : bodies) {
        farthest = std::max(farthest, distance(body.centre, zone.home));
        if (body.keepsFleetAway) {
            zone.keepOuts.push_back({body.centre, body.size});
        }
    }
    // With size 100, clearance 200 and margin 50 the inner radius is 200 and the outer at least
    // 500, which allows distances from 250 to 450.
    zone.outerRadius = std::max(farthest, zone.innerRadius + clearance + 2.0f * margin);
    return zone;
}

}  // namespace game
