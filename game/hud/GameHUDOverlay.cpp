// The battle HUD's tactical overlay: seven full-screen draw nodes refilled
// every HUD update (drag box, orbits, order lines, facing arrow, fleet
// placement zone, the objects' own HUD passes, firing sectors) and the
// overlay canvas the fills are drawn into.
#include <algorithm>
#include <cmath>

#include "engine/render/RenderTexture.h"
#include "engine/scene/DrawNode.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattlePlanet.h"
#include "game/battle/GameLayer.h"
#include "game/battle/ShipPart.h"
#include "game/battle/SpaceShip.h"
#include "game/battle/UnitTypePredicates.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/LineSprites.h"
#include "game/gui/Triangulation.h"
#include "game/hud/EffectTargets.h"
#include "game/hud/FleetPlacement.h"
#include "game/hud/GameHUDLayer.h"
#include "game/hud/WeaponSystemPanel.h"
#include "game/shell/UnitType.h"
#include "game/units/Planet.h"

namespace game {

using engine::Point;
using engine::RgbaColorF;

namespace {

constexpr float pi = 3.14159265f;
// 45 points at zoneStepDegrees = 8 make 360 degrees, so the ring closes without repeating its
// first point. Change one constant and the other must follow.
constexpr int zoneCirclePoints = 45;
constexpr float zoneStepDegrees = 8.0f;
// 60 steps of the 6 degrees written in the orbit loop give one full turn; the two numbers have to
// be changed together.
constexpr int orbitSteps = 60;
constexpr float zoneFadeSeconds = 0.5f;
// Longer than the 0.5 s fade, so drawPlacementZone still runs after the zone is gone and can
// finish a warp's pulse.
constexpr float zoneShownAfterStart = 1.0f;
constexpr float warpPulseSeconds = 0.75f;

const RgbaColorF transparent{0.0f, 0.0f, 0.0f, 0.0f};

RgbaColorF cyanColour() {
    const engine::RgbColor c = InterfaceColors::cyan;
    return RgbaColorF{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f};
}

float length(const Point& p) {
    return std::sqrt(p.x * p.x + p.y * p.y);
}

// Turns counter-clockwise in a y-up plane: (1, 0) by 90 degrees becomes (0, 1). The length is
// kept, so an offset from an orbit's centre stays on its circle.
Point rotatedAboutOrigin(const Point& p, float degrees) {
    const float a = degrees * pi / 180.0f;
    const float c = std::cos(a);
    const float s = std::sin(a);
    return Point(p.x * c - p.y * s, p.x * s + p.y * c);
}

// drawFiringSectors casts to ShipPart without a check on the strength of this test, so a type may
// be added here only if its objects are ShipParts.
bool isFiringPartType(int32_t type) {
    return type == UNIT_SHIP_PART_TURRET_BASIC || type == UNIT_SHIP_PART_TURRET_MISSILE ||
           type == UNIT_SHIP_PART_TURRET_LASER || type == 17 || type == 18;
}

}  // namespace

// Worked out anew from the planets' present state at each call. Without a battle layer the caller
// gets a default-constructed zone, not an error.
FleetPlacementZone GameHUDLayer::placementZone() const {
    if (battleLayer == nullptr) {
        return FleetPlacementZone{};
    }
    return makeFleetPlacementZone(placementBodies(battleLayer->planets), planetClearance, placementMargin);
}

void GameHUDLayer::createOverlayDrawNodes() {
    engine::Node* parent = getParent();
    const engine::Size size = designSize();
    // The array holds the addresses of the members, so the loop below fills in the members
    // themselves and not copies of them.
    std::array<engine::DrawNode**, 7> nodes = {&markerNode,        &markerFillNode, &orderFillNode, &orderNode,
                                               &orbitNode,         &firingArcFillNode, &firingArcNode};
    for (engine::DrawNode** node : nodes) {
        *node = engine::DrawNode::create();
        (*node)->setContentSize(size);
        (*node)->setAnchorPoint(Point(0.5f, 0.5f));
        (*node)->setPosition(Point(size.width / 2.0f, size.height / 2.0f));
    }
    for (engine::DrawNode* node : {markerNode, orderNode, firingArcNode}) {
        node->installAntialiasProgram();
    }
    // These two are not added to the parent below: they reach the screen through the overlay
    // canvas, where drawTacticalOverlay visits them by hand. With no parent to hold them, they
    // need this reference to stay alive.
    orbitNode->retain();
    firingArcFillNode->retain();
    if (parent == nullptr) {
        return;
    }
    // One step below the battle layer, so orders and firing arcs lie under the units, while the
    // markers at 99 and 100 lie far above with the outlines over their fills. Without a battle
    // layer, 4 is used.
    const int worldZ = battleLayer != nullptr ? battleLayer->getZOrder() - 1 : 4;
    parent->addChildWithZ(firingArcNode, worldZ);
    parent->addChildWithZ(orderNode, worldZ);
    parent->addChildWithZ(orderFillNode, worldZ);
    parent->addChildWithZ(markerFillNode, 99);
    parent->addChildWithZ(markerNode, 100);
}

// Refills the seven nodes from nothing at each call. In a stopped battle it returns before the
// clearing, so the last shapes stay as they were. Testing markerNode stands for all seven, as
// createOverlayDrawNodes makes them together.
void GameHUDLayer::drawTacticalOverlay() {
    if (battleLayer == nullptr || BattleState == battleStateStopped || markerNode == nullptr) {
        return;
    }
    // Cleared before the visibility test on purpose: five of the nodes hang on the HUD's parent,
    // so hiding the HUD layer does not hide them, and old shapes would stay on the screen.
    for (engine::DrawNode* node :
         {markerNode, markerFillNode, orderFillNode, orderNode, orbitNode, firingArcFillNode, firingArcNode}) {
        node->clearShapes();
    }
    if (!isVisible()) {
        // The canvas keeps the picture last drawn into it, so emptying the nodes is not enough; it
        // has to be hidden as well.
        if (overlayCanvas != nullptr) {
            overlayCanvas->setVisible(false);
        }
        return;
    }
    const RgbaColorF cyan = cyanColour();
    if (dragSelecting && !mouseOverHud) {
        // The start corner is kept in world coordinates and converted at each update, so it stays
        // on its spot in the battle when the view moves or zooms. The other corner is already a
        // screen point.
        const Point a = toScreen(dragStartWorld);
        const Point b = dragCurrentPoint;
        markerNode->appendDot(a, 5.0f, cyan);
        markerNode->appendDot(battleLayer->cursorScreenPosition(), 5.0f, cyan);
        // The corners go round the box in order. From a = (10, 10) and b = (50, 30) come (10, 10),
        // (10, 30), (50, 30), (50, 10); another order would cross the sides.
        const Point box[4] = {a, Point(a.x, b.y), b, Point(b.x, a.y)};
        markerNode->appendPolygon(box, 4, transparent, 1.5f, cyan);
    }
    const RgbaColorF white{1.0f, 1.0f, 1.0f, 1.0f};
    for (GameObject* object : battleLayer->planets) {
        auto* planet = dynamic_cast<Planet*>(object);
        if (planet == nullptr || isObjectGone(planet) || planet->isStar || planet->orbitObject == nullptr ||
            planet->isSatellite) {
            continue;
        }
        // The orbit is the planet's present offset from its centre body, turned through a full
        // circle. The radius is thus the current distance, and the line passes through the planet.
        const Point v = planet->getPosition() - planet->orbitObject->getPosition();
        Point previous = toScreen(planet->getPosition());
        // Step 0 gives the planet's own position, a segment of no length, and step 60 comes back
        // to it and closes the circle.
        for (int i = 0; i <= orbitSteps; ++i) {
            const Point next =
                toScreen(planet->orbitObject->getPosition() + rotatedAboutOrigin(v, static_cast<float>(i) * 6.0f));
            orbitNode->appendSegment(previous, next, 1.5f, white);
            previous = next;
        }
    }
    drawOrderLines(orderNode);
    // A press point of (0, 0) stands for no press, so the arrow is drawn while either coordinate
    // is set.
    if (rightPressWorld.x != 0.0f || rightPressWorld.y != 0.0f) {
        const Point m = mouseWorldPoint();
        const float d = length(m - rightPressWorld);
        // The arrow waits until the drag is longer than the threshold, which also keeps a zero
        // length out of the division below.
        if (d > facingDragThreshold) {
            const Point u = (m - rightPressWorld) * (1.0f / d);
            // The tip moves at half the speed of the mouse once past the threshold. With a
            // threshold of 100 and a drag of 160, it lies 100 + 60 / 2 = 130 from the press.
            const Point tip = toScreen(rightPressWorld + u * (facingDragThreshold + (d - facingDragThreshold) / 2.0f));
            drawArrowHead(markerNode, markerFillNode, zoomLevel * 20.0f + 90.0f, 1.0f, u, tip);
        }
    }
    if (!battleLayer->planets.empty()) {
        const float start = battleLayer->battleStartTime;
        // A start time of zero or less means the battle has not begun: the zone is shown then
        // unless the tutorial runs. After the start it is shown for one more second, to fade out.
        if ((start <= 0.0f && !battleTutorialActive) || (start > 0.0f && gameTime - start <= zoneShownAfterStart)) {
            drawPlacementZone();
        }
    }
    for (GameObject* object : battleLayer->objects) {
        if (isObjectGone(object)) {
            continue;
        }
        object->drawHudPass1(markerNode, markerFillNode);
        object->drawHudPass2(orderNode, orderFillNode);
        drawFiringSectors(object);
        drawUnitMarker(object);
    }
    if (weaponPanel != nullptr) {
        weaponPanel->drawAimingOverlay(markerNode, orderFillNode);
    }
    // The nodes are refilled at every call, but the canvas is redrawn just for a frame that will
    // be shown.
    if (overlayCanvas != nullptr && frameShown()) {
        overlayRedraw.redraw(*overlayCanvas, overlayClip, {orbitNode, firingArcFillNode}, [this] {
            // The nodes were created centred on the design size. Inside the canvas their origin
            // must be the canvas corner, or the shapes would land shifted by half a screen.
            for (engine::DrawNode* node : {orbitNode, firingArcFillNode}) {
                node->setAnchorPoint(Point(0.0f, 0.0f));
                node->setPosition(Point(0.0f, 0.0f));
                node->visit();
            }
        });
        // An empty canvas adds nothing to the picture: it is not drawn; a
        // full one only where its shapes lie.
        overlayCanvas->setVisible(orbitNode->vertexCount() + firingArcFillNode->vertexCount() > 0);
    }
}

void GameHUDLayer::drawFiringSectors(GameObject* object) {
    if (!isFiringPartType(object->unitType)) {
        return;
    }
    auto* part = static_cast<ShipPart*>(object);
    const SpaceShip* owner = part->ship;
    // Written as a negated comparison so that a range that is not a number is turned away along
    // with zero and negative ones.
    if (owner == nullptr || owner->unitType == UNIT_ENEMY_RECON_SHIP || owner->unitType == UNIT_ENEMY_QUEEN ||
        !(part->range > 0.0f)) {
        return;
    }
    // A ship of type 31 also shows its sectors while it is selected; for other owners the HUD-wide
    // switch alone decides.
    const bool shown = owner->unitType == 31 ? (showFiringSectors || owner->selected) : showFiringSectors;
    if (shown) {
        part->drawFiringArc(firingArcNode, firingArcFillNode, false, -1.0f, false);
    }
}

// Gives small units a dot of fixed screen size, so that they can still be found when the view is
// zoomed far out.
void GameHUDLayer::drawUnitMarker(GameObject* object) {
    const int32_t type = object->unitType;
    float markerRadius = 0.0f;
    RgbaColorF colour;
    if (type == UNIT_ENEMY_RECON_SHIP) {
        markerRadius = 2.5f;
        colour = RgbaColorF{1.0f, 0.42f, 0.2f, 1.0f};
    } else if (type == UNIT_ENEMY_QUEEN) {
        markerRadius = 6.0f;
        colour = RgbaColorF{1.0f, 0.62f, 0.1f, 1.0f};
    } else if (isPlayerShipType(type)) {
        markerRadius = 3.5f;
        colour = cyanColour();
    } else {
        return;
    }
    // The dot is dropped once the unit itself is at least as large on the screen. A radius of 30
    // at zoom 0.1 measures 3: too large for a recon marker of 2.5, but a player ship still gets
    // its 3.5.
    if (object->radius * zoomLevel >= markerRadius) {
        return;
    }
    markerFillNode->appendDot(toScreen(object->getPosition()), markerRadius, colour);
}

void GameHUDLayer::drawPlacementZone() {
    const float start = battleLayer->battleStartTime;
    // Full strength before the start, then down to zero over half a second: 0.25 s after the start
    // a is 1 - 2 * 0.25 = 0.5. The factor 2 is 1 / zoneFadeSeconds.
    const float a = start <= 0.0f ? 1.0f : 1.0f - 2.0f * std::min(gameTime - start, zoneFadeSeconds);
    const FleetPlacementZone placement = placementZone();
    // Kept in a member and set before the shapes are drawn, since drawPlacementZoneShapes picks
    // green or red by it.
    placementValid = placement.contains(mouseWorldPoint());
    Point c = mousePosition;
    const auto* flagship = dynamic_cast<const SpaceShip*>(getMotherShip());
    const float warpStart = flagship != nullptr ? flagship->warpStartTime : -1.0f;
    // For 0.75 s after a warp begins, the circles are centred on the warp's target instead of the
    // mouse.
    if (flagship != nullptr && warpStart > 0.0f && gameTime - warpStart <= warpPulseSeconds) {
        c = toScreen(flagship->warpTargetPosition);
    }
    // Faded out, the zone's shapes would show nothing (the overlay canvas
    // shows no texel of alpha 0) yet cost their whole area: only the warp's
    // pulse is left to draw.
    if (a > 0.0f) {
        drawPlacementZoneShapes(placement, a, c);
    }
    // Half a second takes k from 0 to 1. Without a flagship warpStart is -1, so from game time 0
    // on k is 1 and the pulse below has alpha 0.
    const float k = std::clamp(2.0f * std::min(gameTime - warpStart, 0.5f), 0.0f, 1.0f);
    // A curve that starts and ends with no speed: k = 0.5 gives 0.125 * (0.5 * -12 + 10) = 0.5.
    // The circle then has half its full radius and an alpha of 0.25, and it fades out as it
    // reaches the margin.
    const float e = k * k * k * (k * (6.0f * k - 15.0f) + 10.0f);
    orderFillNode->appendCircleOutline(c, zoomLevel * placementMargin * e, 3.0f, 60,
                                       RgbaColorF{0.0f, 1.0f, 0.0f, (1.0f - e) * 0.5f});
}

// Builds both rings in world coordinates and converts the points at the end. The pointer is a
// screen point: the mouse, or the warp's target during the pulse.
void GameHUDLayer::drawPlacementZoneShapes(const FleetPlacementZone& placement, float a, Point pointer) {
    const Point h = placement.home;
    const float outer = placement.outerRadius;
    const float inner = placement.innerRadius;
    const RgbaColorF zone = placementValid ? RgbaColorF{0.0f, 1.0f, 0.0f, a} : RgbaColorF{1.0f, 0.0f, 0.0f, a};
    std::vector<Point> outerRing;
    std::vector<Point> innerRing;
    for (int i = 0; i < zoneCirclePoints; ++i) {
        const float angle = static_cast<float>(i) * zoneStepDegrees * pi / 180.0f;
        const Point direction(std::cos(angle), std::sin(angle));
        outerRing.push_back(h + direction * outer);
        innerRing.push_back(h + direction * inner);
    }
    // If the inner circle is as large as the outer one there is no band to fill, and the
    // triangulation must not be given a hole larger than its polygon. The outlines are still
    // drawn.
    if (outer > inner) {
        for (const Triangle& triangle : triangulatePolygonWithHole(outerRing, innerRing)) {
            const Point corners[3] = {toScreen(triangle[0]), toScreen(triangle[1]), toScreen(triangle[2])};
            orbitNode->appendPolygon(corners, 3, zone, 0.0f, transparent);
        }
    }
    for (const std::vector<Point>* ring : {&outerRing, &innerRing}) {
        std::vector<Point> screen;
        screen.reserve(ring->size());
        for (const Point& p : *ring) {
            screen.push_back(toScreen(p));
        }
        // The line thins along with its alpha, so the fade shows in both.
        orderNode->appendPolygon(screen.data(), static_cast<uint32_t>(screen.size()), transparent, 1.5f * a, zone);
    }
    const float s = zoomLevel;
    // Each keep-out circle shows the whole disc a click is refused in.
    for (const KeepOutCircle& keepOut : placement.keepOuts) {
        orderNode->appendArc(toScreen(keepOut.centre), s * (keepOut.radius + placementMargin), 60, 0.0f, 1.0f, 1.5f,
                             zone, false);
    }
    // The radius is multiplied by a too, so this circle shrinks onto the pointer while the zone
    // fades.
    orderNode->appendArc(pointer, s * placementMargin * a, 60, 0.0f, 1.0f, 1.5f, zone, false);
}

// Draws the last leg of each selected ship's route first, with its growing animation, then the
// earlier legs in plain cyan.
void GameHUDLayer::drawOrderLines(engine::DrawNode* node) {
    if (BattleState == battleStateLeavingDefeat || node == nullptr) {
        return;
    }
    // Keeps the division by s below finite when the zoom is zero.
    const float s = std::max(zoomLevel, 1.0e-6f);
    const RgbaColorF cyan = cyanColour();
    for (const SpaceShip* ship : selectedShips) {
        const std::vector<Point>& points = ship->waypoints;
        const std::size_t n = points.size();
        if (n == 0) {
            continue;
        }
        // Eases the last leg out over the first second after the order: 0.5 s in, sin(pi / 4)
        // makes it about 0.71 of its length; from one second on it is 1.
        const float f = std::sin(std::min(1.0f, gameTime - ship->orderTime) * pi / 2.0f);
        RgbaColorF colour = cyan;
        float w = 8.0f;
        if (ship->orderState == 0 || ship->orderState == 1) {
            colour = RgbaColorF{1.0f, 0.0f, 0.0f, 1.0f};
            w = 4.0f;
        }
        // The gap left free around the ship, in world units, but at least 20 on the screen. At
        // zoom 0.5 a ship of radius 10 gets max(15, 40) = 40, which is 20 on the screen.
        const float g = std::max(1.5f * ship->radius, 20.0f / s);
        const Point last = points[n - 1];
        const Point before = n >= 2 ? points[n - 2] : ship->getPosition();
        const Point lastScreen = toScreen(last);
        const Point beforeScreen = toScreen(before);
        const float e = length(lastScreen - beforeScreen);
        const float worldLength = length(last - before);
        // A waypoint on top of the point before it has no direction: the line is left out and the
        // dot still drawn.
        if (worldLength > 0.0f) {
            const Point u = (last - before) * (1.0f / worldLength);
            // The line stops w short of the waypoint, at the edge of its dot: a leg of 108 with w
            // = 8 is drawn 100 long. The world direction u is used on the screen, which holds as
            // long as toScreen neither turns nor mirrors.
            node->appendSegment(beforeScreen, beforeScreen + u * ((e - w) * f), 1.5f, colour);
        }
        node->appendDot(lastScreen, w * f, colour);
        if (n < 2) {
            continue;
        }
        const Point position = ship->getPosition();
        const Point towardFirst = points[0] - position;
        const float firstDistance = length(towardFirst);
        Point previous =
            toScreen(firstDistance > 0.0f ? position + towardFirst * (g / firstDistance) : position);
        // Stops before the last waypoint, whose leg is already drawn above. Three waypoints give
        // two segments here. Writing i + 1 < n avoids subtracting from an unsigned size.
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const Point next = toScreen(points[i]);
            node->appendSegment(previous, next, 1.5f, cyan);
            node->appendDot(next, 5.0f, cyan);
            previous = next;
        }
    }
}

}  // namespace game
