// A galaxy queen's own rules: its target, route and moves between systems,
// retreat, death and replacement, and its per-frame glide and death fade.
#include <cmath>
#include <map>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Sprite.h"
#include "game/battle/EnemyStrain.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyGeometry.h"
#include "game/galaxy/GalaxyMapHost.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/galaxy/GalaxyRoute.h"
#include "game/galaxy/GalaxyShuffle.h"
#include "game/galaxy/GalaxySprites.h"
#include "game/galaxy/GalaxyTurnPhases.h"
#include "game/galaxy/StarSystemData.h"
#include "game/gui/Easing.h"
#include "game/gui/MenuClock.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/GameModes.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

// Compared in chooseTarget() with one random fraction; a draw of 0.25 or more never leads to a
// recapture.
constexpr float recaptureChance = 0.25f;
// The heading turns towards the place's own facing over the last tenth of a move.
constexpr float settleFrom = 0.9f;

// Stands in for a missing system, so log lines can print a target or place that is null.
const char* nameOf(const StarSystemData* system) {
    return system != nullptr ? system->name.c_str() : "-";
}

// Turns the angle counted from the x axis into a heading that runs the other way: a goal straight
// along +x gives 450, one along +y gives 450 - 90 = 360. The result is not wrapped into 0 to 360.
float headingTowards(Point from, Point to) {
    return 450.0f - std::atan2(to.y - from.y, to.x - from.x) / radiansPerDegree;
}


}  // namespace

// The tests run in a fixed order: a queen bound for home keeps that target, one that has arrived
// at its target goes for home next, one whose target still has no queens keeps it, and only the
// rest get a new target. Wherever targetSystem changes, targetSystemId must change with it, with
// -1 for none.
void GalaxyQueen::chooseTarget(bool allowRecapture) {
    StarSystemData* home = owningGalaxy != nullptr ? owningGalaxy->homeSystem() : nullptr;
    if (home != nullptr && targetSystem == home) {
        logMessage("QUEEN ALREADY HAS HOME SYSTEM AS TARGET");
        return;
    }
    targetType = 1;
    // A turn number of 0 or more is the arrival stamp, set by spawnFirstQueens() or afterTurn();
    // -1 means not arrived.
    if (arrivedAtTargetTurn >= 0) {
        logMessage("QUEEN ARRIVED AT TARET SYSTEM: %s", nameOf(currentSystem));
        targetSystem = home;
        targetSystemId = home != nullptr ? home->systemId : -1;
        return;
    }
    if (targetSystem != nullptr && targetSystem->queens.empty()) {
        return;
    }
    // Free metal systems by their whole-number distance (a later one replaces an earlier at the same distance).
    std::map<int, StarSystemData*> free;
    if (owningGalaxy != nullptr) {
        for (StarSystemData* system : owningGalaxy->systems) {
            if (!system->isMetalSystem() || !system->queens.empty()) {
                continue;
            }
            bool targeted = false;
            for (const GalaxyQueen* queen : owningGalaxy->queens) {
                targeted = targeted || queen->targetSystem == system;
            }
            if (!targeted) {
                free[static_cast<int>(position.distanceTo(system->position))] = system;
            }
        }
    }
    // The draw stands left of the flag, so it is made even when recapture is not allowed. Swapping
    // the two would skip draws and shift the random results that follow.
    const bool recapture = engine::gameRandFraction() < recaptureChance && allowRecapture;
    if (recapture) {
        logMessage("SEND QUEEN TO RECAPTURE RESOURCE SYSTEM!");
    }
    if (recapture && !free.empty()) {
        // The map is sorted by distance, so its first entry is the nearest free system.
        targetSystem = free.begin()->second;
        arrivedAtTargetTurn = -1;
    } else {
        logMessage("NO RESOURCES SYSTEMS THAT NEED QUEENS SO TARGET IS SET TO HOME SYSTEM");
        targetSystem = home;
    }
    targetSystemId = targetSystem != nullptr ? targetSystem->systemId : -1;
    logMessage("INITIAL TARGET SYSTEM SET FOR QUEEN - QUEEN_ID: %d   TARGET_SYS_NAME: %s", queenId,
               nameOf(targetSystem));
}

// Stores the whole route, start first, and returns only the next step. Null means there was no
// start, target or galaxy to search with.
StarSystemData* GalaxyQueen::computeRoute(StarSystemData* target) {
    if (currentSystem == nullptr || target == nullptr || owningGalaxy == nullptr) {
        return nullptr;
    }
    const GalaxyRoute found = findRoute(*owningGalaxy, *currentSystem, this, target->position);
    // The search returns the route from the destination back to the start, hence the reverse
    // iterators. Passing this queen makes the queen's step costs apply.
    route.assign(found.systems.rbegin(), found.systems.rend());
    logMessage("QUEEN PATH CALCULATED");
    for (std::size_t i = 0; i < route.size(); ++i) {
        logMessage("PATH %d  SYS: %s", static_cast<int>(i), route[i]->name.c_str());
    }
    if (route.empty()) {
        return nullptr;
    }
    // For a route A, B, C from A the answer is B. When the target cannot be reached the route
    // holds only A, and the current system itself comes back.
    return route.front() == currentSystem && route.size() > 1 ? route[1] : route.front();
}

// The queen joins the next system's list as soon as it departs, so room checks and slot numbers
// there already count it while it is still gliding.
void GalaxyQueen::moveTo(StarSystemData* next) {
    if (currentSystem == nullptr || next == nullptr) {
        return;
    }
    StarSystemData* from = currentSystem;
    moveStartPosition = position;
    nextSystem = next;
    next->queenHeadingHere = true;
    from->removeQueen(this);
    prevSystemId = from->systemId;
    next->addQueen(this, false);
    // runPhases() compares this turn number with the current one, so that a queen which moved in
    // this turn does not block the player's warp.
    arrivalTurn = currentPlayer != nullptr ? currentPlayer->turnCount : 0;
    previousSystem = from;
    // A null currentSystem together with a set nextSystem is how update() recognises a queen in
    // flight.
    currentSystem = nullptr;
    moveStartTime = menuClock;
}

// Tries the neighbours in random order and takes the first with room; a queen with no system or no
// such neighbour dies.
void GalaxyQueen::retreat() {
    if (currentSystem != nullptr) {
        // The shuffle works on a copy, so the system's own neighbour order stays as it was.
        std::vector<StarSystemData*> choices = currentSystem->neighbours;
        shuffleWithDraws(choices, engine::threadRandom());
        for (StarSystemData* neighbour : choices) {
            if (static_cast<int32_t>(neighbour->queens.size()) < maxQueenFleetClass) {
                moveTo(neighbour);
                return;
            }
        }
    }
    logMessage("NO VALID RETREAT SYSTEM SO QUEEN IS DEAD!");
    die();
}

// Begins the death but does not remove the queen: update() plays the fade and sets `removed` at
// its end. The flag at the top lets the reward and the kill count happen only once, however often
// this is called.
void GalaxyQueen::die() {
    if (deathStarted) {
        return;
    }
    deathStarted = true;
    deathTime = menuClock;
    GalaxyMapHost* host = galaxyMapHost();
    if (host != nullptr && host->view().effectLayer != nullptr) {
        if (engine::Sprite* sprite = loadGalaxySprite(queenExplosionPicture)) {
            sprite->setScale(0.0f);
            sprite->setOpacity(0);
            host->view().effectLayer->addChild(sprite);
            // This reference belongs to the queen and comes on top of the layer's, so `explosion`
            // stays valid for placeExplosion().
            sprite->retain();
            explosion = sprite;
        }
    }
    const DifficultyBalance& balance = difficultyBalance();
    const float score = queenStrain != nullptr ? queenStrain->strainScore : 0.0f;
    // Linear in the strain score: 0 pays the minimum and 100 the maximum. With a range of 10 to
    // 50, a score of 25 pays 0.25 * 40 + 10 = 20.
    const float reward = score / 100.0f * (balance.GALAXY_QUEEN_KILL_RESEARCH_POINTS_MAX -
                                           balance.GALAXY_QUEEN_KILL_RESEARCH_POINTS_MIN) +
                         balance.GALAXY_QUEEN_KILL_RESEARCH_POINTS_MIN;
    logMessage("RESEARCH REWARD FROM GALAXY KILL: %f", static_cast<double>(reward));
    if (PlayerProfile* player = currentPlayer) {
        player->addResearchPoints(reward);
        player->statistics[StatQueensKilled] += 1.0f;
    }
}

// Swaps this queen for a newly spawned one that keeps its target and arrival turn. Null from the
// checks at the top leaves this queen in place; null from a failed spawn comes after it is gone.
GalaxyQueen* GalaxyQueen::replaceInPlace() {
    GalaxyMapHost* host = galaxyMapHost();
    if (host == nullptr || currentSystem == nullptr || currentSystem->owningGalaxy == nullptr) {
        return nullptr;
    }
    StarSystemData* system = currentSystem;
    if (static_cast<int>(system->queens.size()) >= maxSpawnedQueensPerSystem) {
        logMessage("NO ROOM TO REPLACE QUEEN %d AT %s: IT STAYS", queenId, system->name.c_str());
        return nullptr;
    }
    // Copied to locals because the queen is deleted below; from then on no member may be touched.
    const int32_t arrived = arrivedAtTargetTurn;
    StarSystemData* target = targetSystem;
    removed = true;
    host->removeMapObject(*this);  // deletes this queen
    GalaxyQueen* replacement = system->spawnQueen();
    if (replacement == nullptr) {
        return nullptr;
    }
    replacement->eventTimes[3] = menuClock;
    replacement->currentSystem = system;
    replacement->arrivedAtTargetTurn = arrived;
    replacement->targetSystem = target;
    replacement->targetSystemId = target != nullptr ? target->systemId : -1;
    logMessage("REPLACING QUEEN IN PLACE - ARRIVED_AT_TARGET: %d  TARGET_SYS_ID: %d", arrived,
               replacement->targetSystemId);
    return replacement;
}

void GalaxyQueen::shareTargetWithSystemQueens() {
    if (currentSystem == nullptr) {
        return;
    }
    // Overwrites the plans of the other queens here, so that the group heads for one target and
    // shares one arrival turn.
    for (GalaxyQueen* queen : currentSystem->queens) {
        queen->targetType = targetType;
        queen->targetSystemId = targetSystemId;
        queen->targetSystem = targetSystem;
        queen->arrivedAtTargetTurn = arrivedAtTargetTurn;
    }
}

// Places the queen first, then checks for a death in battle, then plays the fade, so the explosion
// is drawn at this frame's position.
void GalaxyQueen::update(float) {
    if (removed) {
        return;
    }
    if (currentSystem == nullptr && nextSystem != nullptr) {
        // Shorter than the phase by the margin, so that the glide is over before the queen phase
        // ends.
        const float span = queenPhaseDuration - phaseMoveMargin;
        const float t = std::clamp(std::min(span, menuClock - moveStartTime) / span, 0.0f, 1.0f);
        const float s = smootherstep(t);
        // Looked up each frame because the index can change when other queens join or leave; the
        // goal then moves with it.
        const int index = queenIndexInSystem(*this, *nextSystem);
        const Point goal = nextSystem->queenSlot(index);
        position = moveStartPosition + (goal - moveStartPosition) * s;
        const float heading = headingTowards(moveStartPosition, goal);
        if (s >= settleFrom) {
            // Runs from 0 to 1 over the last tenth: at s = 0.95 it is 0.05 / 0.1 = 0.5, halfway
            // between the heading and the slot's angle.
            const float weight = (s - settleFrom) / (1.0f - settleFrom);
            rotation = heading + (nextSystem->queenSlotAngle(index) - heading) * weight;
        } else {
            rotation = heading;
        }
        if (s >= 1.0f) {
            // Ends the flight; from the next frame the branch for a standing queen holds it in its
            // slot.
            currentSystem = nextSystem;
        }
    } else if (currentSystem != nullptr) {
        const int index = queenIndexInSystem(*this, *currentSystem);
        position = currentSystem->queenSlot(index);
        rotation = currentSystem->queenSlotAngle(index);
    } else {
        currentSystem = owningGalaxy != nullptr ? owningGalaxy->nearestSystem(position) : nullptr;
    }
    trail.push_back(position);
    if (trail.size() > queenTrailLength) {
        trail.pop_front();
    }

    GalaxyMapHost* host = galaxyMapHost();
    if (destroyedInBattle() && host != nullptr && host->pendingKillsAllowed()) {
        die();
        if (currentSystem == nullptr || currentSystem->poiRewardMetal <= 0) {
            host->enemyFleetDestroyed();
        }
    }
    if (deathStarted) {
        const float elapsed = std::max(menuClock - deathTime, 0.0f);
        // Half is gone after one second and all after two. queenDeathSeconds must be at least 2,
        // or the fade would stop above 0 and the queen would never be removed.
        deathFade = 1.0f - std::min(elapsed, queenDeathSeconds) * 0.5f;
        placeExplosion(elapsed);
    }
    if (deathFade <= 0.0f) {
        removed = true;
    }
}

void GalaxyQueen::placeExplosion(float elapsed) {
    GalaxyMapHost* host = galaxyMapHost();
    if (explosion == nullptr || host == nullptr) {
        return;
    }
    const GalaxyMapView& view = host->view();
    // Over one second the scale follows a quarter sine up to full size, while the opacity follows
    // a half sine up and back to nothing. At p = 0.5 the scale is about 0.71 of the zoom and the
    // opacity is at its peak.
    const float p = std::min(elapsed, 1.0f);
    explosion->setPosition(view.toScreen(position));
    explosion->setScale(std::sin(p * std::numbers::pi_v<float> / 2.0f) * view.zoom);
    explosion->setOpacity(static_cast<uint8_t>(std::sin(p * std::numbers::pi_v<float>) * 255.0f));
}

}  // namespace game
