// How galaxy weapons show on the map: their trails, a defence bullet's ring
// after its hit, and their sprites facing the target.
#include <algorithm>
#include <cmath>

#include "engine/render/Sprite.h"
#include "engine/scene/DrawNode.h"
#include "game/galaxy/GalaxyGeometry.h"
#include "game/galaxy/GalaxyMapHost.h"
#include "game/galaxy/GalaxyWeapon.h"
#include "game/gui/Easing.h"
#include "game/gui/MenuClock.h"

namespace game {

using engine::Point;
using engine::RgbaColorF;

namespace {

constexpr float trailWidth = 3.0f;
constexpr float bulletRingRadius = 100.0f;
constexpr float bulletRingMinimum = 5.0f;
constexpr int ringSegments = 60;
constexpr float minimumSpriteScale = 0.25f;

}  // namespace

// Draws nothing with fewer than two trail points, since a segment needs both ends. The galaxy map
// host supplies the view that turns map positions into screen positions, so without a host there
// is nothing to draw either.
void GalaxyWeapon::drawTrail(engine::DrawNode* node) const {
    GalaxyMapHost* host = galaxyMapHost();
    if (node == nullptr || host == nullptr || trail.size() < 2) {
        return;
    }
    const GalaxyMapView& view = host->view();
    // The size check above keeps this at 1 or more, so the width division never divides by zero.
    // With 30 points there are 29 segments: at full fade the first is about 0.1 wide and the last
    // 3.
    const auto segments = static_cast<float>(trail.size() - 1);
    for (std::size_t i = 1; i < trail.size(); ++i) {
        // Thin at the old end, thick at the new.
        const float width = fade * trailWidth * static_cast<float>(i) / segments;
        node->appendSegment(view.toScreen(trail[i - 1]), view.toScreen(trail[i]), width * 0.5f,
                            RgbaColorF{0.0f, 1.0f, 1.0f, 1.0f});
    }
}

void GalaxyWeapon::drawMap(engine::DrawNode* rings, engine::DrawNode* lines) {
    drawTrail(lines);
    GalaxyMapHost* host = galaxyMapHost();
    if (kind() != GalaxyWeaponDefenceBullet || !detonated() || rings == nullptr || host == nullptr) {
        return;
    }
    const GalaxyMapView& view = host->view();
    // Runs from 0 to 1 in the second after the hit, then stays at 1, where the ring's alpha is 0;
    // without the cap the alpha would turn negative. Half a second in, the alpha is 0.375.
    const float p = std::min(menuClock - detonationTime, 1.0f);
    // The minimum is not scaled by the zoom: at zoom 0.04 the ring would reach only 4, so 5 is
    // used.
    const float radius = std::max(bulletRingMinimum, smootherstep(p) * bulletRingRadius * view.zoom);
    rings->appendCircleOutline(view.toScreen(position), radius, 3.0f, ringSegments,
                               RgbaColorF{1.0f, 1.0f, 1.0f, 0.75f * (1.0f - p)});
}

void GalaxyWeapon::drawOverlay(engine::DrawNode* overlay) {
    drawTrail(overlay);
}

void GalaxyWeapon::updateSprite() {
    GalaxyMapHost* host = galaxyMapHost();
    if (removed || sprite == nullptr || host == nullptr) {
        return;
    }
    const GalaxyMapView& view = host->view();
    // Without a target the vector is zero, atan2 gives 0 and the sprite keeps one fixed rotation.
    const Point toTarget = (target != nullptr ? target->position : position) - position;
    // Dividing by radiansPerDegree gives degrees from -180 to 180, so the rotation stays between
    // 270 and 630. A target straight along +x gives 450, one along +y gives 360.
    sprite->setRotation(450.0f - std::atan2(toTarget.y, toTarget.x) / radiansPerDegree);
    sprite->setScale(std::max(view.zoom, minimumSpriteScale));
    sprite->setPosition(view.toScreen(position));
    float opacity = 1.0f;
    // A quarter of a second after detonation the opacity is 0.75, which is set as 191; after one
    // second it is 0.
    if ((kind() == GalaxyWeaponDrone || kind() == GalaxyWeaponDefenceBullet) && detonated()) {
        opacity = 1.0f - std::min(menuClock - detonationTime, 1.0f);
    }
    sprite->setOpacity(static_cast<uint8_t>(std::clamp(opacity * 255.0f, 0.0f, 255.0f)));
    sprite->visit();
}

}  // namespace game
