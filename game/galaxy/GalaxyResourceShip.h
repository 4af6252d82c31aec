#pragma once
// A resource ship: carries metal and fuel from an extraction-fortified system
// to the home system, one system per turn. The galaxy owns its resource ships;
// a system's `resourceShip` points at the ship it sent. Ship ids come from a
// process-wide counter (first 1).
//
// This record holds the stored state of a ship; its route and flight join it
// with the turn rules. Main thread only.

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/galaxy/GalaxyObject.h"

namespace game {

class StarSystemData;

class GalaxyResourceShip : public GalaxyObject {
public:
    // Type 6, next ship id.
    GalaxyResourceShip();

    // "current_system_id" in the file.
    StarSystemData* currentSystem = nullptr;
    // "parent_system_id": the extraction system that made the ship.
    StarSystemData* parentSystem = nullptr;
    // The last route home, start first.
    std::vector<StarSystemData*> route;
    // The positions of the current move.
    std::vector<engine::Point> waypoints;
    // "resource_amount": metal cargo.
    float resourceAmount = 0.0f;
    // "fuel_amount".
    float fuelAmount = 0.0f;
    int32_t shipId = 0;
    // Game-clock time the current move began; -1 after arrival.
    float moveStartTime = 0.0f;
    // The position of the previous frame while moving.
    engine::Point previousPosition;
};

}  // namespace game
