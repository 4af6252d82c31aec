#pragma once
// A resource ship: carries metal and fuel from an extraction-fortified system
// to the home system, one system per turn along the galaxy's route, parking
// 360 map units right of each system it passes. It is lost when it starts a
// turn in a system held by queens (home excepted); at home it pays its cargo
// into the player's metal, fuel and home stock. The galaxy owns its resource
// ships; a system's `resourceShip` points at the ship it sent. Ship ids come
// from a process-wide counter (first 1). It draws nothing of its own (the map
// draws resource ships). Times are game-clock seconds (menuClock). Main
// thread only.

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/galaxy/GalaxyObject.h"

namespace game {

class StarSystemData;

// Where a resource ship parks beside a system it passes.
inline constexpr float resourceShipParking = 360.0f;

class GalaxyResourceShip : public GalaxyObject {
public:
    // Type 6, next ship id.
    GalaxyResourceShip();

    // The ship's step of a turn (nothing once removed): lost in a system held
    // by queens other than home; at home it arrives; otherwise it sets out
    // for the next system on the route home.
    void turnStep();
    // Per frame: the glide along the waypoints over the resource phase; on
    // reaching home the ship arrives.
    void update(float dt) override;
    // Pays the cargo into the player's metal (and fuel, when it carries any)
    // and home stock, and is removed (nothing once removed).
    void arrive();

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
