/*
 * Carries a cargo home one system per turn and pays it out there. turnStep() makes the decision of
 * each turn and, when the ship sets out, leaves two waypoints and a start time; update() reads
 * these every frame to glide and to find the system reached. Both can end in arrive(), which pays
 * once and marks the ship removed. The object itself is deleted later, when the map sweeps out
 * removed objects.
 */
#include "game/galaxy/GalaxyResourceShip.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyMapHost.h"
#include "game/galaxy/GalaxyRoute.h"
#include "game/galaxy/GalaxyTurnPhases.h"
#include "game/galaxy/StarSystemData.h"
#include "game/gui/Easing.h"
#include "game/gui/MenuClock.h"
#include "game/gui/PolylineGeometry.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

int32_t shipCounter = 0;


}  // namespace

GalaxyResourceShip::GalaxyResourceShip() : shipId(++shipCounter) {
    type = GalaxyObjectResourceShip;
}

void GalaxyResourceShip::turnStep() {
    if (removed) {
        return;
    }
    GalaxyData* galaxy = currentSystem != nullptr ? currentSystem->owningGalaxy : nullptr;
    StarSystemData* home = galaxy != nullptr ? galaxy->homeSystem() : nullptr;
    if (currentSystem == nullptr || home == nullptr) {
        logMessage("RESOURCE SHIP %d HAS NO SYSTEM OR NO HOME: IT STAYS", shipId);
        return;
    }
    if (!currentSystem->queens.empty() && currentSystem != home) {
        removed = true;
        logMessage("RESOURCE SHIP DESTROYED AT: %s", currentSystem->name.c_str());
        return;
    }
    // Home's map position (not where the map last drew it).
    const Point homePosition = home->position;
    if (currentSystem == home) {
        route.clear();
        waypoints.clear();
        arrive();
        return;
    }
    // Without a mover each step costs 1, so this is the route with the fewest steps, whether or
    // not queens hold systems on it.
    const GalaxyRoute found = findRoute(*galaxy, *currentSystem, nullptr, homePosition);
    route.assign(found.systems.rbegin(), found.systems.rend());
    waypoints.clear();
    // A route with only the start leaves the waypoints empty, so update() does nothing and the
    // ship tries again next turn.
    if (route.size() >= 2) {
        StarSystemData* next = route[1];
        waypoints.push_back(position);
        // update() takes the system nearest to this end point as the one reached, so the parking
        // offset must stay small against the gaps between systems.
        waypoints.push_back(next == home ? homePosition : next->position + Point(resourceShipParking, 0.0f));
        moveStartTime = menuClock;
    }
}

void GalaxyResourceShip::update(float) {
    // A start time of 0 or -1 means no move has begun.
    if (removed || waypoints.size() < 2 || !(moveStartTime > 0.0f)) {
        return;
    }
    const float span = resourcePhaseDuration - phaseMoveMargin;
    const float s = smootherstep(std::clamp(std::min(span, menuClock - moveStartTime) / span, 0.0f, 1.0f));
    // Left alone on the last frame, so it keeps a point from before the end of the move.
    if (s < 1.0f) {
        previousPosition = position;
    }
    position = pointAlongPolyline(waypoints, s);
    // Until the glide ends the ship still counts as being in the system it left.
    if (s < 1.0f || currentSystem == nullptr || currentSystem->owningGalaxy == nullptr) {
        return;
    }
    GalaxyData& galaxy = *currentSystem->owningGalaxy;
    currentSystem = galaxy.nearestSystem(position);
    if (currentSystem != nullptr && currentSystem == galaxy.homeSystem()) {
        arrive();
    }
}

void GalaxyResourceShip::arrive() {
    if (removed) {
        return;
    }
    moveStartTime = -1.0f;
    waypoints.clear();
    logMessage("RESOURCE SHIP ARRIVED AT DESTINATION!");
    if (PlayerProfile* player = currentPlayer) {
        player->addResources(resourceAmount);
        if (fuelAmount > 0.0f) {
            player->addFuel(fuelAmount);
        }
        player->homeSystemResources += resourceAmount;
        player->homeDamageTime = menuClock;
        // Metal only, cut to a whole number: a cargo of 12.7 is stored as 12.
        player->homeDamageAmount = static_cast<int32_t>(resourceAmount);
    }
    if (GalaxyMapHost* host = galaxyMapHost()) {
        host->resourceShipArrived();
    }
    // Only marks the ship, so loops that still hold its pointer can go on.
    removed = true;
}

}  // namespace game
