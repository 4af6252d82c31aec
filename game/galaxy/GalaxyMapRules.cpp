/*
 * Works out what the galaxy map shows and decides in one frame: what lies in view or under the
 * mouse, how far a warp reaches, which ring a system pulses, what the counters read and whether
 * the campaign has ended. Nothing is remembered between calls, so clocks, stamps and counts come
 * in as arguments. Culling writes the objects' visible flags and the experience flow changes the
 * profile; the other functions hand back a value and leave their inputs alone.
 */
#include "game/galaxy/GalaxyMapRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "game/galaxy/GalaxyCamera.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyObject.h"
#include "game/galaxy/StarSystemData.h"
#include "game/gui/Easing.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::Point;

// Touching edges do not overlap: with half 10 at x = -10 and a rect starting at x = 0, -10 + 10 >
// 0 is false.
bool boxOverlaps(Point position, float half, const engine::Rect& rect) {
    return position.x + half > rect.origin.x && position.x - half < rect.origin.x + rect.size.width &&
           position.y + half > rect.origin.y && position.y - half < rect.origin.y + rect.size.height;
}

void cullMapObjects(const std::vector<GalaxyObject*>& objects, const engine::Rect& visibleWorld) {
    for (GalaxyObject* object : objects) {
        // With a half size of 0 the overlap test becomes a strict point-in-rect test, while a star
        // system stays visible until its whole ring box has left the view.
        const float half = object->type == GalaxyObjectStarSystem ? systemRingRadius : 0.0f;
        object->visible = boxOverlaps(object->position, half, visibleWorld);
    }
}

StarSystemData* hoveredSystem(const std::vector<StarSystemData*>& systems, const GalaxyCamera& camera, Point mouse) {
    StarSystemData* best = nullptr;
    // The limit is in screen units because the distances below are: at zoom 0.5 a system counts
    // within 120 of the mouse.
    float bestDistance = systemRingRadius * camera.zoom;
    for (StarSystemData* system : systems) {
        const Point d = camera.toScreen(system->position) - mouse;
        const float distance = std::hypot(d.x, d.y);
        // The null test lets the first candidate sit exactly on the limit; after that only a
        // strictly nearer system replaces it.
        if (distance <= bestDistance && (best == nullptr || distance < bestDistance)) {
            best = system;
            bestDistance = distance;
        }
    }
    return best;
}

// The result list doubles as the search queue: the entries from ringStart to ringEnd are the
// systems found by the previous jump. With A linked to B and C, and B to D, jump 0 appends B and C
// from A, and jump 1 expands those two and appends D from B. A jump count of 0 or less gives an
// empty list.
std::vector<WarpReach> warpReach(StarSystemData& start, int jumps) {
    std::vector<WarpReach> reach;
    std::size_t ringStart = 0;
    // The start is never put in the list, so it needs its own test; without it, a neighbour's link
    // back would list it as reached.
    const auto known = [&](const StarSystemData* system) {
        return system == &start || std::any_of(reach.begin(), reach.end(),
                                               [system](const WarpReach& step) { return step.system == system; });
    };
    for (int jump = 0; jump < jumps; ++jump) {
        const std::size_t ringEnd = reach.size();
        std::vector<StarSystemData*> ring;
        if (jump == 0) {
            ring.push_back(&start);
        }
        // The ring is copied out first because the loops below append to the same list. On jump 0
        // this range is empty and the start stands in for it.
        for (std::size_t i = ringStart; i < ringEnd; ++i) {
            ring.push_back(reach[i].system);
        }
        for (StarSystemData* from : ring) {
            for (StarSystemData* next : from->neighbours) {
                if (next != nullptr && !known(next)) {
                    reach.push_back({next, from});
                }
            }
        }
        ringStart = ringEnd;
    }
    return reach;
}

float warpRangeOpacity(float showStart, float hideStart, float clock) {
    // A set show stamp wins over a hide stamp, so the fade-out is seen only while the show stamp
    // is 0 or less. With a show stamp of 10 and a clock of 10.25 the fade is half way, at 0.5.
    if (showStart > 0.0f) {
        return smootherstep((clock - showStart) / warpRangeFadeSeconds);
    }
    if (hideStart > 0.0f) {
        return 1.0f - smootherstep((clock - hideStart) / warpRangeFadeSeconds);
    }
    return 0.0f;
}

std::optional<PulseRing> systemPulseRing(const StarSystemData& system, bool isHome) {
    const bool hasQueen = !system.queens.empty();
    const bool heldWithQueen = system.conquerState == 2 && hasQueen;
    const bool hasDrone = !system.drones.empty();
    const bool metalWithQueen = system.isMetalSystem() && hasQueen;
    const bool reward = system.poiRewardMetal > 0;
    // These are the only reasons for a ring; a point of interest's priority alone does not bring
    // one.
    if (!reward && !heldWithQueen && !hasDrone && !isHome && !metalWithQueen) {
        return std::nullopt;
    }
    // A ring due only to a metal reward takes the point of interest's red.
    PulseRing ring{engine::RgbaColorF{1.0f, 0.0f, 0.0f, 1.0f}, 700.0f};
    if (system.poiPriority > 0) {
        ring = {{1.0f, 0.0f, 0.0f, 1.0f}, 700.0f};
    }
    // From here on each later match overwrites the earlier ones, so the order of the tests is the
    // precedence: drone, then held with a queen, then home, then metal with a queen. A home system
    // with a drone gets the magenta ring of 350, not the blue one of 700.
    if (metalWithQueen && !heldWithQueen) {
        ring = {{1.0f, 1.0f, 0.0f, 1.0f}, 700.0f};
    }
    if (isHome) {
        ring = {{0.0f, 0.784f, 1.0f, 1.0f}, 700.0f};
    }
    if (heldWithQueen) {
        ring = {{1.0f, 0.0f, 0.0f, 1.0f}, 500.0f};
    }
    if (hasDrone) {
        ring = {{1.0f, 0.0f, 1.0f, 1.0f}, 350.0f};
    }
    return ring;
}

std::string ratioText(int32_t count, int32_t total) {
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", count, total);
    return text;
}

int homeStockHue(float stock, int32_t target) {
    // Written as a negated comparison so that a NaN stock also ends here.
    if (target <= 0 || !(stock > 0.0f)) {
        return 0;
    }
    // A stock of 30 against a target of 60 gives hue 60. The hue is not capped at 120: a stock of
    // 90 gives 180.
    const float hue = stock / static_cast<float>(target) * 120.0f;
    // Converting a float too large for int is undefined, so such a hue becomes 0.
    return hue < static_cast<float>(std::numeric_limits<int>::max()) ? static_cast<int>(hue) : 0;
}

std::string turnTimerText(float elapsedSeconds) {
    // Hundredths counted in double with a hair of slack, so 1.1 s reads 01:10.
    const double centi = std::max(0.0, std::floor(static_cast<double>(elapsedSeconds) * 100.0 + 1e-3));
    // The bound keeps the value within a 32-bit long; longer times, infinity included, read 00:00.
    const long total = centi < 1e9 ? static_cast<long>(centi) : 0;
    char text[32];
    // There is no minutes field: 75.5 s is 7550 hundredths and reads 75:50.
    std::snprintf(text, sizeof text, "%02ld:%02ld", total / 100, total % 100);
    return text;
}

GameEndVerdict gameEndVerdict(const PlayerProfile& player, bool galaxyHasQueens) {
    // Defeat is tested first, so reaching the turn cap loses even with the stock above the target.
    if (player.homeSystemResources <= 0.0f || player.turnCount >= player.turnCap) {
        return GameEndVerdict::Defeat;
    }
    if (player.homeSystemResources > static_cast<float>(player.survivalResourceTarget)) {
        if (!player.endlessMode || !galaxyHasQueens) {
            return GameEndVerdict::Victory;
        }
    }
    return GameEndVerdict::None;
}

void flowPendingExperience(PlayerProfile& player, float dt, bool flowing) {
    float& pending = player.pendingXp;
    if (flowing && pending > 0.0f) {
        // In steps of a 60th of a second, so the flow keeps its pace at any
        // frame rate.
        const float seconds = dt > 0.0f ? std::min(dt, experienceFlowMostSeconds) : 0.0f;
        // Rounding up keeps each step at or below a 60th: 0.04 s is 2.4 steps, so it runs as 3
        // steps of about 0.0133 s.
        const int steps = static_cast<int>(std::ceil(seconds / experienceFlowStep));
        for (int i = 0; i < steps && pending > 0.0f; ++i) {
            const float step = seconds / static_cast<float>(steps);
            // With 600 pending, a step of a 60th moves 10 points. The floor of 5 lets the tail
            // finish instead of shrinking forever, and the outer min stops it from taking more
            // than is left.
            const float amount = std::min(std::max(pending, 5.0f) * step, pending);
            player.xpProgress += amount;
            pending = std::max(pending - amount, 0.0f);
            // Checked after every step, so a long frame can raise the rank more than once.
            if (player.xpProgress >= player.xpCap) {
                player.rankUp();
            }
        }
        return;
    }
    // Losses are applied whether or not the flow is on; a positive amount that is not flowing
    // stays pending.
    if (pending < 0.0f) {
        player.xpProgress += pending;
        pending = 0.0f;
        if (player.xpProgress >= player.xpCap) {
            player.rankUp();
        }
    }
}

GalaxyHudCounts galaxyHudCounts(const GalaxyData& galaxy, const PlayerProfile& player, int32_t collectedPoints,
                                int32_t heldSystems) {
    GalaxyHudCounts counts;
    // Counts the points still to collect, not those collected: 3 of 10 collected reads 7/10.
    counts.queenHives = ratioText(galaxy.pointOfInterestCount - collectedPoints, galaxy.pointOfInterestCount);
    counts.fortifications = ratioText(heldSystems, player.maxFortifiedSystems);
    counts.drones = ratioText(static_cast<int32_t>(galaxy.weapons.size()), player.droneCap);
    // The cast drops the fraction, so a stock of 99.9 shows as 99.
    counts.homeResources = ratioText(static_cast<int32_t>(player.homeSystemResources), player.survivalResourceTarget);
    return counts;
}

PointedObjects pointedObjects(const std::vector<GalaxyObject*>& objects, Point mapPoint, bool revealMap) {
    PointedObjects found;
    // Two separate minimums, because the nearest object may not qualify for a tooltip: with a
    // queen at 50 and a shown system at 80, nearest is the queen and tooltip the system.
    float nearest = pointingRadius;
    float nearestTooltip = pointingRadius;
    for (GalaxyObject* object : objects) {
        const float dx = object->position.x - mapPoint.x;
        const float dy = object->position.y - mapPoint.y;
        const float d = std::sqrt(dx * dx + dy * dy);
        if (d >= pointingRadius) {
            continue;
        }
        if (d < nearest) {
            nearest = d;
            found.nearest = object;
        }
        if (d < nearestTooltip && object->type != GalaxyObjectQueen && (object->mapAlpha > 0.0f || revealMap)) {
            nearestTooltip = d;
            found.tooltip = object;
        }
    }
    return found;
}

}  // namespace game
