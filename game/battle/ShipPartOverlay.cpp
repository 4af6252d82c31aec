// What a ship part draws on the HUD's overlay: the pulsing yellow marker of a
// disabled module or broken armour (with the line to the armour covering a
// hovered module), the fading green marker toward the target of the last
// heavy-weapon command, and the firing-arc wedge. Everything is drawn in
// screen coordinates: world points go through the battle layer's transform
// and lengths are multiplied by the zoom.
#include <algorithm>
#include <cmath>

#include "engine/render/Sprite.h"
#include "engine/scene/DrawNode.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/FiringArc.h"
#include "game/battle/GameLayer.h"
#include "game/battle/ShipDesignPart.h"
#include "game/battle/ShipPart.h"
#include "game/battle/SpaceShip.h"
#include "game/battle/SteeringMath.h"
#include "game/battle/UnitTypePredicates.h"
#include "game/catalogue/PartSize.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::Point;
using engine::RgbaColorF;

namespace {

constexpr RgbaColorF markerYellow{1.0f, 1.0f, 0.0f, 1.0f};
constexpr RgbaColorF commandGreen{0.0f, 1.0f, 0.0f, 1.0f};
// The cap is used in two scales: markerSize applies it before the zoom, drawCommandMarker to a
// radius already multiplied by the zoom.
constexpr float markerMaxSize = 100.0f;
// This must agree with the end of the fade in commandMarkerOpacity, 1.5 s plus half a second; a
// shorter time would cut the fade off.
constexpr float commandMarkerSeconds = 2.0f;

// For points only; lengths are scaled by zoomLevel at the place of use. Without a battle layer the
// point passes through unchanged.
Point toScreen(Point world) {
    if (currentGameLayer == nullptr) {
        return world;
    }
    return engine::pointApplyAffineTransform(world, currentGameLayer->localToWorldTransform());
}

bool armourGroupBroken(const ShipPart& part) {
    return part.designPart != nullptr && part.designPart->groupHealthLive <= 0.0f;
}

}  // namespace

float ShipPart::commandMarkerOpacity(float elapsed) {
    // At 1.75 s the result is 1 - 0.25 * 2 = 0.5. A NaN fails the comparison and would pass
    // through the clamp, so the next line turns it into 0.
    const float a = elapsed <= 1.5f ? 1.0f : std::clamp(1.0f - (elapsed - 1.5f) * 2.0f, 0.0f, 1.0f);
    return std::isnan(a) ? 0.0f : a;
}

bool ShipPart::showsDisabledMarker() const {
    if (ship == nullptr || !isPlayerShipType(ship->unitType)) {
        return false;
    }
    if (disabled) {
        return true;
    }
    // Broken armour is marked only while the zoom is above 0.1, whereas the disabled flag, tested
    // first, has no such limit here.
    return unitType == UNIT_SHIP_PART_DAMAGE_ABSORBER && armourGroupBroken(*this) && zoomLevel > 0.1f;
}

// A sprite 200 wide gives 70; one 400 wide would give 140 and is held at 100.
float ShipPart::markerSize() const {
    const float width =
        sprite != nullptr ? sprite->getContentSize().width : static_cast<float>(partSizeToPixels(moduleSizeCode).width);
    return std::min(width * 0.35f, markerMaxSize);
}

void ShipPart::drawHudPass1(engine::DrawNode* first, engine::DrawNode* second) {
    GameObject::drawHudPass1(first, second);
    if (first == nullptr) {
        return;
    }
    if (showsDisabledMarker()) {
        drawDisabledMarker(*first);
    }
    // This has to be called even when no marker is visible any more, because it also clears the
    // expired commandTarget.
    drawCommandMarker(*first);
}

void ShipPart::drawDisabledMarker(engine::DrawNode& node) const {
    const float zoom = zoomLevel;
    const float s = markerSize();
    // Markers of 3 screen units or less are skipped: a size of 70 shows at zoom 0.1 (7) but not at
    // 0.04 (2.8).
    if (!(zoom * s > 3.0f)) {
        return;
    }
    // The sine makes the line width pulse between 1.5 and 2.5.
    const float width = std::sin(gameTime * 3.0f) * 0.5f + 2.0f;
    const Point p = toScreen(getWorldPosition());
    // d = s * sqrt(2); the arms' ends lie k * d * zoom from P along each axis.
    const float d = s * 1.41421356f;
    const bool armour = unitType == UNIT_SHIP_PART_DAMAGE_ABSORBER;
    // With 0.5 each arm ends 0.707 * s * zoom along both axes, which is s * zoom from the centre,
    // exactly on the circle. Armour has no circle, and its arms end at 0.75 of that distance.
    const float arm = (armour ? 0.375f : 0.5f) * d * zoom;
    if (!armour) {
        node.appendCircleOutline(p, zoom * s, width, 60, markerYellow);
    }
    node.appendSegment(p + Point(-arm, -arm), p + Point(arm, arm), width, markerYellow);
    node.appendSegment(p + Point(-arm, arm), p + Point(arm, -arm), width, markerYellow);
    if (hoveredObject == this && linkedArmour != nullptr) {
        const Point armourAt = toScreen(linkedArmour->getWorldPosition());
        const Point u = normalizedVector(armourAt - p);
        // The line starts at the marker's rim, s * zoom from its centre, so it does not cross the
        // cross.
        node.appendSegment(p + u * (s * zoom), armourAt, 2.5f, markerYellow);
    }
}

void ShipPart::drawCommandMarker(engine::DrawNode& node) {
    // A commandTime of 0 (no command yet) or -1 (marker expired) draws nothing.
    if (isObjectGone(commandTarget) || !(commandTime > 0.0f)) {
        return;
    }
    const float elapsed = battleClock - commandTime;
    const float a = commandMarkerOpacity(elapsed);
    if (a > 0.0f) {
        const float zoom = zoomLevel;
        const Point from = getWorldPosition();
        const Point to = commandTarget->getPosition();
        // The direction is computed in world coordinates but applied to screen points, which
        // relies on the layer's transform not rotating or mirroring. The line leaves the part at
        // its radius and stops three target radii short of the target.
        const Point u = normalizedVector(to - from);
        const Point targetScreen = toScreen(to);
        node.appendSegment(toScreen(from) + u * (radius * zoom),
                           targetScreen - u * (commandTarget->radius * 3.0f * zoom), a * 1.5f, commandGreen);
        // The triangle shrinks as it fades: a target radius of 20 at zoom 0.5 gives 30 at full
        // opacity and 15 at half.
        const float r = std::min(commandTarget->radius * 3.0f * zoom * a, markerMaxSize);
        const Point corner = rotatedDegrees(Point(0.0f, r), gameTime * 45.0f);
        const Point triangle[3] = {targetScreen + corner, targetScreen + rotatedDegrees(corner, 120.0f),
                                   targetScreen + rotatedDegrees(corner, -120.0f)};
        node.appendPolygon(triangle, 3, RgbaColorF{0.0f, 0.0f, 0.0f, 0.0f}, a * 2.0f, commandGreen);
    }
    if (elapsed >= commandMarkerSeconds) {
        commandTarget = nullptr;
        commandTime = -1.0f;
    }
}

void ShipPart::drawFiringArc(engine::DrawNode* lineNode, engine::DrawNode* fillNode, bool drawOutline,
                             float fillStrength, bool selected) const {
    if (isObjectGone(ship)) {
        return;
    }
    RgbaColorF fill{0.0f, 1.0f, 0.0f, 0.25f};
    const RgbaColorF line = selected ? RgbaColorF{1.0f, 0.0f, 0.0f, 1.0f} : RgbaColorF{0.0f, 1.0f, 0.0f, 1.0f};
    // A strength above -1 serves twice, as opacity factor here and as line width below. A strength
    // of 1.5 gives an opacity of 0.0675 in green and 0.0975 in red.
    if (fillStrength > -1.0f) {
        fill = selected ? RgbaColorF{1.0f, 0.0f, 0.0f, fillStrength * 0.065f}
                        : RgbaColorF{0.0f, 1.0f, 0.0f, fillStrength * 0.045f};
    }
    // The wedge starts 1.5 ship radii out from the weapon along its left edge. The points come
    // from the last updateArc, so the wedge is only as current as that call.
    const Point innerWorld = worldPosition + normalizedVector(arcLeftEdge - worldPosition) * (1.5f * ship->radius);
    const FiringArcShape shape =
        firingArcShape(toScreen(worldPosition), toScreen(arcLeftEdge), toScreen(innerWorld), fieldOfView);
    const std::size_t count = shape.outer.size();
    if (fillNode != nullptr) {
        // Each pair of neighbouring arc points spans one quad, so n points give n - 1 quads; inner
        // must hold as many points as outer.
        for (std::size_t i = 1; i < count; ++i) {
            const Point quad[4] = {shape.inner[i - 1], shape.outer[i - 1], shape.outer[i], shape.inner[i]};
            fillNode->appendPolygon(quad, 4, fill, 0.0f, fill);
        }
    }
    // The test for an empty shape also protects the front and back calls below.
    if (!drawOutline || lineNode == nullptr || count == 0) {
        return;
    }
    const float width = fillStrength > -1.0f ? fillStrength : 1.5f;
    for (std::size_t i = 1; i < count; ++i) {
        lineNode->appendSegment(shape.outer[i - 1], shape.outer[i], width, line);
        lineNode->appendSegment(shape.inner[i - 1], shape.inner[i], width, line);
    }
    // A full circle has no side edges to close.
    if (fieldOfView < 360.0f) {
        lineNode->appendSegment(shape.inner.front(), shape.outer.front(), width, line);
        lineNode->appendSegment(shape.inner.back(), shape.outer.back(), width, line);
    }
}

}  // namespace game
