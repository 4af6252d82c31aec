/*
 * Moves the player's fleet across the galaxy map in timed stages: the turn towards a chosen
 * system, the flight, and a closing turn to face the system reached. Choosing a target fills the
 * route, the flight path and the prepared move; startWarp stamps the move start, and update writes
 * position and rotation into the profile until the flight ends and afterWarp closes it. Each stage
 * runs off a start time on the window clock, with a negative value meaning it is not running.
 */
#include "game/galaxy/PlayerWarp.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyMapHost.h"
#include "game/galaxy/GalaxyRoute.h"
#include "game/galaxy/GalaxyTurnFlow.h"
#include "game/galaxy/GalaxyTurnPhases.h"
#include "game/galaxy/StarSystemData.h"
#include "game/gui/MenuClock.h"
#include "game/gui/PolylineGeometry.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/GameModes.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

constexpr int32_t mothershipSlot = 1000;

// Eases from 0 to 1 with zero slope at both ends; 0.5 gives 0.125 * (0.5 * -12 + 10) = 0.5. At 1
// the result is exactly 1, which the end-of-flight test in update relies on.
float smootherstep(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * t * (t * (6.0f * t - 15.0f) + 10.0f);
}

Point unit(Point d) {
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    return length > 0.0f ? Point{d.x / length, d.y / length} : Point{};
}

float wrapDegrees(float d) {
    if (d > 180.0f) {
        d -= 360.0f;
    } else if (d < -180.0f) {
        d += 360.0f;
    }
    return d;
}

// The signed step from `from` towards `to` (degrees), the short way round.
float turnBetween(float from, float to) {
    const float d = wrapDegrees(std::fmod(to, 360.0f) - std::fmod(from, 360.0f));
    // The size of the step comes from d, its sign from the angle reduced to half a turn either
    // way. From 350 to 10, d is -340 + 360 = 20 and the reduced angle is positive, so the step is
    // +20.
    float radians = (to - from) * std::numbers::pi_v<float> / 180.0f;
    radians = std::remainder(radians, 2.0f * std::numbers::pi_v<float>);
    return (radians > 0.0f ? 1.0f : -1.0f) * std::fabs(d);
}

void showMessage(const char* text, float seconds) {
    logMessage("%s", text);
    if (GalaxyMapHost* host = galaxyMapHost()) {
        host->showMessage(text, seconds);
    }
}

}  // namespace

float mapHeading(Point direction) {
    // 450 is 90 plus a full turn, which keeps the value positive before fmod: (0, 1) gives 450 -
    // 90 = 360, so 0, and (1, 0) gives 450, so 90.
    float heading = 450.0f - std::atan2(direction.y, direction.x) * 180.0f / std::numbers::pi_v<float>;
    heading = std::fmod(heading, 360.0f);
    return heading < 0.0f ? heading + 360.0f : heading;
}

bool PlayerWarp::flying() const {
    return flow_.turnToTargetStart > 0.0f && flow_.moveStartTime > 0.0f;
}

bool PlayerWarp::selectWarpTarget(StarSystemData* hovered) {
    PlayerProfile* player = flow_.player();
    if (player == nullptr || flow_.currentSystem == nullptr || arrivalFacingStart >= 0.0f) {
        return false;
    }
    if (player->isSlotUnderConstruction(mothershipSlot)) {
        flow_.turnToTargetStart = -1.0f;
        flow_.warpFuelCost = -1.0f;
        flow_.warpTarget = nullptr;
        showMessage("can't warp while mothership is under construction", 3.0f);
        return false;
    }
    routeSystems.clear();
    pathPoints.clear();
    if (hovered == nullptr) {
        flow_.turnToTargetStart = -1.0f;
        flow_.warpTarget = nullptr;
        flow_.warpFuelCost = 0.0f;
        routeStartTime = -1.0f;
        return false;
    }
    GalaxyRoute route = findRoute(*flow_.galaxy(), *flow_.currentSystem, nullptr, hovered->position);
    // The search gives destination first and leaves the start out.
    std::vector<StarSystemData*> travel{flow_.currentSystem};
    for (auto at = route.systems.rbegin(); at != route.systems.rend(); ++at) {
        if (*at != flow_.currentSystem) {
            travel.push_back(*at);
        }
    }
    // The list includes the start, so three entries are two jumps; a fourth is refused, with the
    // old route already cleared.
    if (travel.size() > 3) {
        flow_.turnToTargetStart = -1.0f;
        flow_.warpTarget = nullptr;
        flow_.warpFuelCost = 0.0f;
        showMessage("mothership can warp only TWO systems per turn!", 4.0f);
        return false;
    }
    routeSystems = travel;
    routeStartTime = menuClock;
    flow_.warpFuelCost = 0.0f;
    std::vector<Point> corners;
    for (StarSystemData* system : routeSystems) {
        corners.push_back(system == flow_.currentSystem ? player->galaxyPosition
                                                        : system->position + Point{240.0f, 0.0f});
    }
    pathPoints = smoothPathCatmullRom(false, corners);
    const Point arrival = arrivalPoint(*hovered, player->galaxyPosition);
    // A clock of 0 would read as no move in the tests for > 0, so the start time is at least 1e-6.
    flow_.turnToTargetStart = std::max(flow_.windowClock, 1e-6f);
    flow_.warpTarget = hovered;
    moveTargetPoint = arrival;
    moveStartPoint = player->galaxyPosition;
    startAngle = player->fleetMarkerRotation;
    targetAngle = mapHeading(unit(arrival - moveStartPoint));
    logMessage("start_angle: %f  target_angle: %f", static_cast<double>(startAngle),
               static_cast<double>(targetAngle));
    return true;
}

// Compares links adjacent in the list, then the last with the first, by unsigned angle, and parks
// along the later link of the widest pair. Links at 0, 90 and 180 degrees give 90, 90 and a
// closing 180, so the last wins: u is (-1, 0) and the fleet parks at (-330, 80) from the system.
Point PlayerWarp::arrivalPoint(const StarSystemData& system, Point fleet) {
    const std::vector<StarSystemData*>& links = system.neighbours;
    if (links.size() < 2) {
        return system.position + unit(fleet - system.position) * fleetParkingDistance;
    }
    const auto direction = [&](std::size_t i) { return unit(unit(links[i]->position - system.position) * 100.0f); };
    const auto angleBetween = [](Point a, Point b) {
        // Rounding can push the product just past 1, where acos gives NaN, hence the clamp.
        const float angle = std::fabs(std::acos(std::clamp(a.x * b.x + a.y * b.y, -1.0f, 1.0f)));
        return angle < 1.192e-7f ? 0.0f : angle;
    };
    float best = 0.0f;
    Point chosen;
    const std::size_t n = links.size();
    for (std::size_t i = 1; i < n; ++i) {
        const float angle = angleBetween(direction(i), direction(i - 1));
        if (angle > best) {
            best = angle;
            chosen = direction(i);
        }
        if (i == n - 1) {
            const float closing = angleBetween(direction(n - 1), direction(0));
            if (closing > best) {
                best = closing;
                chosen = direction(n - 1);
            }
        }
    }
    // If no angle exceeded 0, chosen is still zero and the result is the system's own position.
    const Point u = unit(chosen);
    return system.position + u * fleetParkingDistance + Point{u.y, -u.x} * 80.0f;
}

void PlayerWarp::startWarp() {
    PlayerProfile* player = flow_.player();
    if (player == nullptr || flow_.turnToTargetStart < 0.0f) {
        return;
    }
    const bool shortage = flow_.warpFuelCost > player->fuelAmount;
    if (shortage) {
        showMessage("not enough fuel for warp!", 5.0f);
    }
    if (flow_.warpTarget == nullptr || shortage ||
        (flow_.currentSystem != nullptr && flow_.warpTarget->systemId == flow_.currentSystem->systemId)) {
        return;
    }
    if (flow_.warpFuelCost > 0.0f) {
        player->spendFuel(flow_.warpFuelCost);
    }
    // Recorded before the flight, because afterWarp replaces currentSystem with the system
    // reached.
    if (flow_.currentSystem != nullptr) {
        player->previousSystemId = flow_.currentSystem->systemId;
    }
    flow_.moveStartTime = std::max(flow_.windowClock, 1e-6f);
    arrivalFacingStart = -1.0f;
}

void PlayerWarp::update() {
    PlayerProfile* player = flow_.player();
    if (player == nullptr) {
        return;
    }
    const float clock = flow_.windowClock;
    if (flying()) {
        const float duration = playerPhaseDuration - phaseMoveMargin;
        // The elapsed time is capped at the duration, so f reaches 1 on the first frame at or past
        // the end, however late it comes.
        const float f = smootherstep(std::min(clock - flow_.moveStartTime, duration) / duration);
        if (straightMove || pathPoints.empty()) {
            player->galaxyPosition = moveStartPoint + (moveTargetPoint - moveStartPoint) * f;
        } else {
            player->galaxyPosition = pointAlongPolyline(pathPoints, f);
        }
        warpFlash = 1.0f - smootherstep(std::min(clock - flow_.moveStartTime, 0.25f) * 4.0f);
        if (f >= 1.0f) {
            // Clears both start times, so this block runs once per flight and the turn below is
            // skipped in the same frame.
            afterWarp();
            player->arrivalTurn = player->turnCount;
            straightMove = false;
            warpFlash = 1.0f;
        }
    }
    if (flow_.turnToTargetStart > 0.0f && arrivalFacingStart < 0.0f && !straightMove) {
        const float g = smootherstep(std::min(clock - flow_.turnToTargetStart, 1.0f));
        // Worked out from the fixed start angle each frame, so the turn takes one second at any
        // frame rate.
        player->fleetMarkerRotation = startAngle + turnBetween(startAngle, targetAngle) * g;
    }
    // The fleet faces the system for a second; then targets may be chosen again.
    if (arrivalFacingStart > 0.0f && clock - arrivalFacingStart > 1.0f) {
        arrivalFacingStart = -1.0f;
    }
    if (arrivalFacingStart > 0.0f && flow_.currentSystem != nullptr) {
        const float h = std::min(clock - arrivalFacingStart, 3.0f) / 3.0f;
        const float heading = mapHeading(unit(flow_.currentSystem->position - player->galaxyPosition));
        // Unlike the turn above, this closes a share of the remaining angle each frame, and the
        // share grows with time: 0.5 s after arrival it is one sixth.
        player->fleetMarkerRotation += turnBetween(player->fleetMarkerRotation, heading) * h;
    }
}

void PlayerWarp::afterWarp() {
    PlayerProfile* player = flow_.player();
    logMessage("AFTER WARP");
    arrivalFacingStart = std::max(flow_.windowClock, 1e-6f);
    flow_.turnToTargetStart = -1.0f;
    flow_.moveStartTime = -1.0f;
    flow_.warpFuelCost = 0.0f;
    flow_.warpTarget = nullptr;
    const DifficultyBalance& balance = difficultyBalance();
    lastWarpResearch = balance.MIN_RESEARCH_POINT_PER_WARP +
                       (balance.MAX_RESEARCH_POINT_PER_WARP - balance.MIN_RESEARCH_POINT_PER_WARP) * difficultyRamp;
    logMessage("ADDING RESEARCH POINTS FROM WARP: %f", static_cast<double>(lastWarpResearch));
    player->addResearchPoints(lastWarpResearch);
    // The fleet now sits at the arrival system.
    if (flow_.galaxy() != nullptr) {
        // Looked up once the position is final; visitState and the reward test below then use the
        // new system.
        flow_.currentSystem = flow_.galaxy()->nearestSystem(player->galaxyPosition);
    }
    if (flow_.currentSystem != nullptr) {
        flow_.currentSystem->visitState = player->turnCount;
    }
    // Only the first mission is looked at. Dropping it may empty the list, which lets the counter
    // tick in this same warp.
    if (!player->missions.empty() && !player->missions.front().accepted) {
        player->missions.erase(player->missions.begin());
    }
    logMessage("MISSION_COUNTER1: %d", player->missionCounter);
    const bool poiReward = flow_.currentSystem != nullptr && flow_.currentSystem->poiRewardMetal > 0;
    if (player->missions.empty() && player->missionCounter > 0 && !poiReward) {
        --player->missionCounter;
        if (player->missionCounter <= 0) {
            logMessage("MISSION_COUNTER2: %d", player->missionCounter);
            // A counter of 1 drops to 0 and is redrawn at once, as 2 to 5 for a non-negative draw;
            // a counter already at 0 or less is left alone.
            player->missionCounter = 2 + engine::gameRand() % 4;
        }
    }
}

}  // namespace game
