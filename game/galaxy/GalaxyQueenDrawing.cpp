// How a galaxy queen shows on the map: its route and target in the
// developer view, the mission target's ring, and its icon (with the EMP
// marker) in the map pass and the glow pass.
#include <cmath>

#include "engine/render/Sprite.h"
#include "engine/scene/DrawNode.h"
#include "game/galaxy/GalaxyMapHost.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/galaxy/StarSystemData.h"
#include "game/gui/Easing.h"

namespace game {

using engine::Point;
using engine::RgbaColorF;

namespace {

constexpr float ringPeriod = 2.0f;
constexpr float missionRingRadius = 700.0f;
constexpr int ringSegments = 60;
constexpr float minimumIconScale = 0.3f;
constexpr float largeQueenScale = 1.25f;
constexpr int largeQueenType = 2;

}  // namespace

void GalaxyQueen::drawMap(engine::DrawNode* rings, engine::DrawNode* lines) {
    GalaxyMapHost* host = galaxyMapHost();
    if (host == nullptr) {
        return;
    }
    const GalaxyMapView& view = host->view();
    if (view.developerView && lines != nullptr) {
        // Only a target type of 0 gives green; the unset -1 is drawn red like 1.
        const RgbaColorF routeColour = targetType != 0 ? RgbaColorF{1.0f, 0.0f, 0.0f, 1.0f}
                                                       : RgbaColorF{0.0f, 1.0f, 0.0f, 1.0f};
        // Each segment joins a system to the one before it, so a route of fewer than two systems
        // draws nothing.
        for (std::size_t i = 1; i < route.size(); ++i) {
            lines->appendSegment(view.toScreen(route[i - 1]->position), view.toScreen(route[i]->position), 0.75f,
                                 routeColour);
        }
        if (targetType == 1 && targetSystemId >= 0 && targetSystem != nullptr) {
            lines->appendSegment(view.toScreen(targetSystem->position), view.toScreen(position), 0.5f,
                                 RgbaColorF{1.0f, 1.0f, 0.0f, 1.0f});
        }
    }
    if (isMissionTarget && rings != nullptr) {
        // The phase runs from 0 to 1 every 2 s: at clock 5 it is 0.5 and the ring is half
        // transparent. Opacity reaches 0 as the radius reaches its largest, which hides the jump
        // back to the start.
        const float f = std::fmod(view.clock, ringPeriod) / ringPeriod;
        rings->appendCircleOutline(view.toScreen(position), smootherstep(f) * missionRingRadius * view.zoom, 3.0f,
                                   ringSegments, RgbaColorF{1.0f, 0.0f, 1.0f, 1.0f - f});
    }
}

namespace {

// Places the icon for this frame, its scale times `pulse`; false when it is
// not to be drawn.
bool placeIcon(GalaxyQueen& queen, const GalaxyMapView& view, float pulse) {
    if (queen.icon == nullptr || queen.removed || !queen.visible) {
        return false;
    }
    if (view.developerView || queen.isMissionTarget) {
        // This is written to the queen itself, so she stays fully shown on later frames unless
        // other code lowers the value.
        queen.mapAlpha = 1.0f;
    }
    const bool large = queen.queenType == largeQueenType;
    if (!(queen.mapAlpha > 0.0f || large || queen.isMissionTarget)) {
        return false;
    }
    queen.icon->setPosition(view.toScreen(queen.position));
    queen.icon->setRotation(large ? 0.0f : queen.rotation);
    // The floor keeps icons readable when zoomed far out: at zoom 0.1 the scale is 0.3, or 0.375
    // for the large type, before the pulse.
    queen.icon->setScale(std::max(view.zoom, minimumIconScale) * (large ? largeQueenScale : 1.0f) * pulse);
    // Clamped before the cast because a float outside the range of uint8_t converts with undefined
    // results. A mapAlpha of 1 with a deathFade of 0.5 gives 127.
    queen.icon->setOpacity(static_cast<uint8_t>(std::clamp(queen.mapAlpha * 255.0f * queen.deathFade, 0.0f, 255.0f)));
    return true;
}

}  // namespace

void GalaxyQueen::updateSprite() {
    // Cleared first so that every early return leaves it false.
    iconDrawn = false;
    GalaxyMapHost* host = galaxyMapHost();
    if (host == nullptr || !placeIcon(*this, host->view(), 1.0f)) {
        return;
    }
    iconDrawn = true;
    const GalaxyMapView& view = host->view();
    // Visited before the marker, so the marker is drawn after the icon.
    icon->visit();
    if (attackMarker >= 1 && view.attackMarker != nullptr) {
        const Point at = view.toScreen(position);
        const Point centre = currentSystem != nullptr ? view.toScreen(currentSystem->position) : at;
        Point away = at - centre;
        const float length = std::hypot(away.x, away.y);
        // Turns the offset into a unit vector: (3, 4) has length 5 and becomes (0.6, 0.8). A queen
        // without a current system, or exactly at its centre, has length 0; the marker then goes
        // to the right instead of dividing by zero.
        away = length > 0.0f ? away * (1.0f / length) : Point(1.0f, 0.0f);
        // The marker sprite belongs to the view and serves every queen, so its position, scale and
        // opacity are all set again before each visit.
        view.attackMarker->setPosition(at + away * (30.0f * view.zoom));
        view.attackMarker->setScale(0.2f * view.zoom + 0.2f);
        view.attackMarker->setOpacity(255);
        view.attackMarker->visit();
    }
}

bool GalaxyQueen::placeGlowIcon() {
    GalaxyMapHost* host = galaxyMapHost();
    // The jitter is looked up by queen id, and a value of 0.5 scales the icon by 1.05. This only
    // places the icon and leaves iconDrawn as updateSprite set it.
    return host != nullptr && placeIcon(*this, host->view(), 1.0f + 0.1f * host->view().jitterAt(queenId));
}

}  // namespace game
