// What a planet shows: its hover text, the battle ring and resource pulse of
// a resource planet, the rings where its resources were drained, and its
// outline while the battle's debug drawing is on.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/scene/DrawNode.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/GameLayer.h"
#include "game/battle/SteeringMath.h"
#include "game/gui/ColorHelpers.h"
#include "game/gui/Easing.h"
#include "game/shell/GameSettings.h"
#include "game/units/Planet.h"

namespace game {

using engine::Point;

namespace {

constexpr int ringSegments = 60;
constexpr int markerSegments = 30;
constexpr float markerReach = 500.0f;
// Caps how many finished markers one draw removes; the rest stay flagged as done and go in later
// draws.
constexpr std::size_t markersPerFrame = 1000;

engine::RgbaColorF withAlpha(engine::RgbColor colour, float alpha) {
    return {static_cast<float>(colour.r) / 255.0f, static_cast<float>(colour.g) / 255.0f,
            static_cast<float>(colour.b) / 255.0f, alpha};
}

Point toScreen(Point battlePoint) {
    // Without a game layer there is no transform to apply, so the battle coordinates come back
    // unchanged.
    return currentGameLayer != nullptr
               ? engine::pointApplyAffineTransform(battlePoint, currentGameLayer->localToWorldTransform())
               : battlePoint;
}

}  // namespace

float Planet::resourceShare() const {
    // The negated comparison also catches a NaN capacity, and the exhausted value -1 yields 0 here
    // too.
    if (!(resourceCapacity > 0.0f) || resourceLeft <= 0.0f) {
        return 0.0f;
    }
    return std::min(resourceLeft / resourceCapacity, 1.0f);
}

engine::RgbColor Planet::resourceColour() const {
    // The share scales the hue, so half the resources left gives 60, which is yellow.
    return colorFromHsl(static_cast<int>(resourceShare() * 120.0f), 100, 50);
}

std::string Planet::infoText() const {
    if (isStar) {
        return GameObject::infoText();
    }
    std::string text = name.substr(0, 128);
    if (hasResources) {
        char line[64];
        // The casts truncate, so a share of 0.999 reads 99%. The lower bound of 0 keeps the
        // exhausted value -1 out of the text.
        std::snprintf(line, sizeof line, "\n%d%%\n%d/%d", static_cast<int>(resourceShare() * 100.0f),
                      static_cast<int>(std::max(resourceLeft, 0.0f)), static_cast<int>(resourceCapacity));
        text += line;
    }
    return text;
}

void Planet::drawHudPass1(engine::DrawNode* first, engine::DrawNode*) {
    if (isStar) {
        return;
    }
    drawOutlineDots(first);
}

void Planet::drawHudPass2(engine::DrawNode* first, engine::DrawNode*) {
    if (first == nullptr) {
        return;
    }
    drawOutlineDots(first);
    if (!hasResources) {
        return;
    }
    // Markers are dropped only in drawHitMarkers, so those that run out while this return is taken
    // stay in the list until the next full pass, which discards them undrawn.
    if (GameSettings::instance().modeFlag && nearbyPlayerUnits.empty()) {
        return;
    }
    drawResourceRings(first);
    drawHitMarkers(first);
}

void Planet::drawResourceRings(engine::DrawNode* node) {
    const Point centre = getScreenPosition();
    const float ring = (size + planetStandoffDistance) * zoomLevel;
    node->appendCircleOutline(centre, ring, 1.0f, ringSegments, engine::RgbaColorF{1.0f, 1.0f, 1.0f, 0.2f});
    // t runs from 0 to 1 in each pulsePeriod. At t = 0.5 the pulse has half the ring's radius and
    // an alpha of 0.175; it has faded out by the time it meets the ring.
    const float t = smootherstep(std::fmod(battleClock, pulsePeriod) / pulsePeriod);
    node->appendCircleOutline(centre, ring * t, 3.0f, ringSegments, withAlpha(resourceColour(), (1.0f - t) * 0.35f));
}

void Planet::drawHitMarkers(engine::DrawNode* node) {
    for (HitMarker& marker : hitMarkers) {
        const float age = battleClock - marker.time;
        if (age >= markerSeconds) {
            marker.done = true;
            continue;
        }
        // The sine peaks at age 0.5, which equals markerSeconds, so the ring expires at full size.
        // At age 0.25 grown is about 0.71, giving a radius of about 354 battle units and an alpha
        // of about 0.26. A longer markerSeconds alone would make the ring shrink again.
        const float grown = std::min(std::sin(2.0f * age * pi / 2.0f), 1.0f);
        node->appendCircleOutline(toScreen(marker.at), grown * markerReach * zoomLevel,
                                  std::max(10.0f * zoomLevel, 2.0f), markerSegments,
                                  engine::RgbaColorF{1.0f, 1.0f, 1.0f, (1.0f - grown) * 0.9f});
    }
    std::size_t removed = 0;
    std::erase_if(hitMarkers, [&removed](const HitMarker& marker) {
        if (!marker.done || removed >= markersPerFrame) {
            return false;
        }
        ++removed;
        return true;
    });
}

void Planet::drawOutlineDots(engine::DrawNode* node) const {
    if (!debugDrawEnabled || node == nullptr) {
        return;
    }
    const Point centre = getPosition();
    for (const Point& p : worldOutline()) {
        // Outline points are relative to the planet's centre, so the centre is added before the
        // battle-to-screen transform.
        node->appendDot(toScreen(centre + p), 3.0f, engine::RgbaColorF{1.0f, 0.0f, 0.0f, 1.0f});
    }
}

}  // namespace game
