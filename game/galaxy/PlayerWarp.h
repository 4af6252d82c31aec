#pragma once
// The player's fleet moving between star systems: choosing a warp target at
// most two jumps away (the route smoothed into a flight path), the parking
// point beside a system, the start of the flight in the player phase, the
// turn towards the target, the 1.95 s flight and the closing step after
// arrival with the mission counter. The prepared move lives in the turn
// flow (warp target, turn-to-target start, move start, warp fuel cost, all
// on its window clock); the fleet's position and rotation in the profile.
// The galaxy map window calls selectWarpTarget on a click and update every
// frame, and plugs startWarp into the turn flow. Warps spend no fuel: the
// cost stays 0. Main thread only.

#include <vector>

#include "engine/base/Geometry.h"

namespace game {

class GalaxyTurnFlow;
class StarSystemData;

// Map units from a system's centre to where the fleet parks beside it.
inline constexpr float fleetParkingDistance = 330.0f;

class PlayerWarp {
public:
    explicit PlayerWarp(GalaxyTurnFlow& flow) : flow_(flow) {}

    // Prepares a warp to the hovered system (none clears the selection).
    // False when refused (the fleet's arrival facing still runs, the
    // mothership is being built, more than two jumps).
    bool selectWarpTarget(StarSystemData* hovered);
    // Where the fleet parks beside a system: 330 out along the neighbour link
    // beside the widest gap and 80 to its right; with fewer than two
    // neighbours 330 out towards the fleet.
    static engine::Point arrivalPoint(const StarSystemData& system, engine::Point fleet);
    // The start of the flight (the player phase); nothing without a prepared move.
    void startWarp();
    // One frame: the flight, the turn towards the target, the arrival facing.
    void update();
    void afterWarp();
    bool flying() const;

    // In travel order, the current system first.
    std::vector<StarSystemData*> routeSystems;
    std::vector<engine::Point> pathPoints;
    float routeStartTime = -1.0f;
    engine::Point moveStartPoint;
    engine::Point moveTargetPoint;
    float startAngle = 0.0f;
    float targetAngle = 0.0f;
    // A retreat flies straight from the start point to the target point.
    bool straightMove = false;
    // Window clock of the arrival; -1 none, and again 1.0 s later. No target
    // is chosen while it runs.
    float arrivalFacingStart = -1.0f;
    // 1 outside a flight, falling to 0 over its first 0.25 s.
    float warpFlash = 1.0f;
    // Research of the last warp (credited to the player).
    float lastWarpResearch = 0.0f;

private:
    GalaxyTurnFlow& flow_;
};

// Degrees clockwise from the map's +y axis for a direction.
float mapHeading(engine::Point direction);

}  // namespace game
