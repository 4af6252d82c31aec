// What the queen shows: her hover text, the supply ring, the far-zoom dot
// and, with the debug drawing on, her attack geometry.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/scene/DrawNode.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/GameLayer.h"
#include "game/gui/Easing.h"
#include "game/units/EnemyQueen.h"
#include "game/units/QueenReactor.h"
#include "game/units/TurretBasic.h"

namespace game {

using engine::Point;

namespace {

constexpr float supplyRingSeconds = 1.0f;
constexpr float supplyRingReach = 800.0f;
constexpr float farZoom = 0.0005f;
constexpr float debugPulseSeconds = 4.0f;
const engine::RgbaColorF supplyYellow{1.0f, 0.9f, 0.1f, 0.9f};
// The same orange as queenColour, written as fractions of 1.
const engine::RgbaColorF queenOrange{1.0f, 132.0f / 255.0f, 0.0f, 1.0f};
const engine::RgbaColorF debugGreen{0.2f, 1.0f, 0.3f, 0.8f};
const engine::RgbaColorF debugRed{1.0f, 0.25f, 0.2f, 0.8f};
const engine::RgbaColorF debugBlue{0.3f, 0.6f, 1.0f, 0.6f};

// Uses the current layer without a check, so callers must first make sure that there is one.
Point toScreen(Point p) {
    return engine::pointApplyAffineTransform(p, currentGameLayer->localToWorldTransform());
}

}  // namespace

std::string EnemyQueen::infoText() const {
    // Only the first reactor's health is shown. The last line counts ships left, so 30 spawned of
    // 120 allowed reads 90 / 120.
    const QueenReactor* reactor = reactors.empty() ? nullptr : reactors.front();
    const ShipCounts counts = shipCounts();
    char text[160];
    std::snprintf(text, sizeof text, "QUEEN: %d\n%d / %d\n%d / %d", static_cast<int>(queenScore()),
                  reactor != nullptr ? static_cast<int>(reactor->health) : 0,
                  reactor != nullptr ? static_cast<int>(reactor->maxHealth) : 0, static_cast<int>(counts.allowed - counts.spawned),
                  static_cast<int>(counts.allowed));
    return text;
}

void EnemyQueen::drawHudPass1(engine::DrawNode* first, engine::DrawNode* second) {
    SpaceShip::drawHudPass1(first, second);
    if (first == nullptr || currentGameLayer == nullptr || isObjectGone(this)) {
        return;
    }
    if (supplyTime > 0.0f) {
        const float t = battleClock - supplyTime;
        if (t > supplyRingSeconds) {
            // A negative time ends the ring until supply sets a new one.
            supplyTime = -1.0f;
        } else {
            engine::RgbaColorF ring = supplyYellow;
            // The ring fades as it grows: after 0.25 s the alpha is 0.675, and at 1 s it is 0. Its
            // reach is in battle units, so it is multiplied by the zoom, while the line width of 5
            // is not.
            ring.a = (1.0f - t) * 0.9f;
            first->appendCircleOutline(toScreen(supplyPoint), supplyRingReach * smootherstep(t) * zoomLevel, 5.0f, 60,
                                       ring);
        }
    }
    // At this zoom she is marked by a dot whose size does not depend on the zoom.
    if (zoomLevel < farZoom) {
        first->appendDot(getScreenPosition(), 2.0f, queenOrange);
    }
    if (debugDrawEnabled) {
        first->appendDot(toScreen(attackPosition), 6.0f, debugRed);
        first->appendDot(toScreen(startPoint), 6.0f, debugGreen);
    }
}

void EnemyQueen::drawHudPass2(engine::DrawNode* first, engine::DrawNode* second) {
    SpaceShip::drawHudPass2(first, second);
    if (first == nullptr || currentGameLayer == nullptr || !debugDrawEnabled || isObjectGone(this)) {
        return;
    }
    for (const Point& waypoint : waypoints) {
        first->appendDot(toScreen(waypoint), 4.0f, debugGreen);
    }
    // Starts at 1 to join each point to the one before it, so a path of fewer than two points
    // draws nothing.
    for (std::size_t i = 1; i < pathPoints.size(); ++i) {
        first->appendSegment(toScreen(pathPoints[i - 1]), toScreen(pathPoints[i]), 1.0f, debugBlue);
    }
    const Point centre = getScreenPosition();
    for (const TurretBasic* turret : gunTurrets) {
        first->appendCircleOutline(centre, turret->range * zoomLevel, 1.0f, 60, debugRed);
    }
    if (!pathPoints.empty()) {
        // Runs from 0 to 1 every 4 s. At clock 5 the remainder is 1, the phase 0.25 and the
        // circle's radius 400 before zoom. A clock below 0 is held at 0.
        const float phase = std::fmod(std::max(battleClock, 0.0f), debugPulseSeconds) / debugPulseSeconds;
        first->appendCircleOutline(toScreen(pathPoints.back()), (200.0f + 800.0f * phase) * zoomLevel, 2.0f, 60,
                                   debugGreen);
    }
}

}  // namespace game
