#pragma once
// The galaxy map's small per-frame rules that hold no GL state, kept apart
// from the window so they read (and are tested) on their own: culling of map
// objects, the hovered system, the pulse ring of a system, the home stock
// marker's text and hue, the turn timer's text, the HUD counters' texts, the
// end-of-campaign verdict and the flow of pending experience into the rank
// bar. The window (GalaxyViewWindow) calls them in its frame.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Types.h"

namespace game {

class GalaxyCamera;
class GalaxyData;
class GalaxyObject;
class PlayerProfile;
class StarSystemData;

// Map units about a star system that count for culling and hovering: its ring.
inline constexpr float systemRingRadius = 240.0f;

// Whether a box of half size `half` about `position` overlaps `rect` (strict
// comparisons on every edge).
bool boxOverlaps(engine::Point position, float half, const engine::Rect& rect);
// Sets each object's visible flag: a star system by its 240-unit ring, every
// other object by its position alone.
void cullMapObjects(const std::vector<GalaxyObject*>& objects, const engine::Rect& visibleWorld);

// The system whose screen position is nearest the mouse, counting only
// distances of at most 240 x zoom; the first of equals; null when none.
StarSystemData* hoveredSystem(const std::vector<StarSystemData*>& systems, const GalaxyCamera& camera,
                              engine::Point mouse);

// Map units within which the mouse points at a map object.
inline constexpr float pointingRadius = 210.0f;
// What the mouse points at: the nearest object within 210 map units of any
// kind, and the nearest that may show the hover tooltip (no queen, seen on
// the map or the whole map revealed). Strictly nearer objects win; the first
// of equals stays.
struct PointedObjects {
    GalaxyObject* nearest = nullptr;
    GalaxyObject* tooltip = nullptr;
};
PointedObjects pointedObjects(const std::vector<GalaxyObject*>& objects, engine::Point mapPoint, bool revealMap);

// A system a warp of this turn reaches, and the system it is reached from.
struct WarpReach {
    StarSystemData* system = nullptr;
    StarSystemData* from = nullptr;
};
// Links a warp crosses in one turn.
inline constexpr int warpJumpsPerTurn = 2;
// The systems at most `jumps` links from `start` (start left out), breadth
// first over the neighbour lists: each once, by its fewest links, reached from
// the first system that reaches it.
std::vector<WarpReach> warpReach(StarSystemData& start, int jumps);
// Seconds the warp-range display takes to fade in or out.
inline constexpr float warpRangeFadeSeconds = 0.5f;
// The warp-range display's opacity (0 to 1) at `clock` from the switch's
// stamps (window clock; -1 or 0 when unset): fading in from the show stamp,
// out from the hide stamp, eased.
float warpRangeOpacity(float showStart, float hideStart, float clock);

// The expanding ring a system shows every 2 s, or none.
struct PulseRing {
    engine::RgbaColorF color;
    float radius = 0.0f;
};
std::optional<PulseRing> systemPulseRing(const StarSystemData& system, bool isHome);

// "%d/%d".
std::string ratioText(int32_t count, int32_t total);
// The home marker's hue: stock / target x 120, truncated, never below 0; 0
// for a target of 0 or less.
int homeStockHue(float stock, int32_t target);
// The turn timer: whole seconds and hundredths, "%02d:%02d".
std::string turnTimerText(float elapsedSeconds);

// What the end check found this frame.
enum class GameEndVerdict { None, Defeat, Victory };
// Defeat when the home stock is gone or the turn cap is reached; victory when
// the stock passed the target (in endless mode only once no queen is left).
GameEndVerdict gameEndVerdict(const PlayerProfile& player, bool galaxyHasQueens);

// One frame of the pending experience: a positive amount flows (while
// `flowing`) at max(pending, 5) points a second, in steps of at most
// experienceFlowStep and over at most experienceFlowMostSeconds of a long
// frame; a negative one applies at once; the rank rises when the bar fills.
inline constexpr float experienceFlowStep = 1.0f / 60.0f;
inline constexpr float experienceFlowMostSeconds = 1.0f;
void flowPendingExperience(PlayerProfile& player, float dt, bool flowing);

// The map's HUD counter texts of one frame.
struct GalaxyHudCounts {
    std::string queenHives;
    std::string fortifications;
    std::string drones;
    std::string homeResources;
};
GalaxyHudCounts galaxyHudCounts(const GalaxyData& galaxy, const PlayerProfile& player, int32_t collectedPoints,
                                int32_t heldSystems);

}  // namespace game
