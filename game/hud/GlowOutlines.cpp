// The glow layer's sources: each glowing object's outline (wide into the
// half-size blur source, thin and sharp straight to the screen), bullets'
// dots, the shield bubbles' outlines and the star's god-ray light.
//
// The widths of an object's glow follow the zoom (s = sin(zoom x pi/2)), the
// battle's flicker and the object's kind; far out (zoom 0.1 and below) the
// outlines become closed chains of segments, and a swarm ship smaller than
// 20 points on screen becomes a dot.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DrawNode.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/GameLayer.h"
#include "game/battle/GameObject.h"
#include "game/battle/MotionBody.h"
#include "game/battle/ShieldEmitter.h"
#include "game/battle/ShipPart.h"
#include "game/battle/SpaceShip.h"
#include "game/battle/UnitTypePredicates.h"
#include "game/gui/ColorHelpers.h"
#include "game/hud/EffectTargets.h"
#include "game/hud/GlowLayer.h"
#include "game/hud/ScreenCells.h"
#include "game/hud/ShadowLayer.h"
#include "game/shell/UnitType.h"
#include "game/units/EnemyQueen.h"
#include "game/units/EnemyShip.h"
#include "game/units/Missile.h"
#include "game/units/Planet.h"

namespace game {

using engine::Point;

namespace {

// Turns the zoom into an angle for the sine below: zoom 1 gives s = 1, zoom 0.5 about 0.71 and
// zoom 0.1 about 0.16, so s falls more slowly than the zoom itself.
constexpr float halfPi = std::numbers::pi_v<float> / 2.0f;
// In the battle layer's units: it is added before the transform to the screen, so the lead shrinks
// with the zoom.
constexpr float bulletLead = 14.0f;
constexpr float smallEnemy = 20.0f;
constexpr float wideEnemySprite = 300.0f;

// The widths and limits of one object's glow.
struct GlowShape {
    float wide = 0.0f;
    // The default limits hold for every kind that has no case of its own in shapeOf.
    float wideMin = 1.0f;
    float wideMax = 20.0f;
    float thin = 0.0f;
    float thinMin = 1.0f;
    float thinMax = 5.0f;
    bool thinOutline = true;
    // A radius; 0 means the outline is drawn, any other value puts a dot in place of the wide
    // outline.
    float dot = 0.0f;
};

// Sets widths from the zoom, lets the object's kind replace them or their limits, then clamps. A
// frigate at zoom 0.5 starts with wide 14.1 and thin 2.5; its limits bring wide down to 4 and
// leave thin at 2.5. The fades (presence, fleetFade and the like) are left to drawObjectGlow.
GlowShape shapeOf(const GameObject& object, float zoom, float s, float flicker) {
    GlowShape shape;
    shape.wide = 20.0f * s;
    shape.thin = 5.0f * zoom;
    switch (object.unitType) {
        case UNIT_MISSILE_FRIENDLY:
            shape.wideMin = 2.0f, shape.wideMax = 3.0f, shape.thinMin = 1.0f, shape.thinMax = 3.0f;
            break;
        case UNIT_MOTHER_SHIP:
            shape.wideMin = 1.0f, shape.wideMax = 3.0f, shape.thinMin = 1.0f, shape.thinMax = 3.0f;
            break;
        case UNIT_FRIGATE_SHIP:
            shape.wideMin = 2.0f, shape.wideMax = 4.0f, shape.thinMin = 1.0f, shape.thinMax = 3.0f;
            break;
        case UNIT_ENEMY_QUEEN:
            // The flicker is added to the limits as well as the width, so the queen's glow still
            // pulses when clamped: at zoom 0.1 the width would be about flicker + 2.8 and is
            // raised to flicker + 4.
            shape.wide = 18.0f * s + flicker;
            shape.wideMin = flicker + 4.0f, shape.wideMax = flicker + 18.0f, shape.thinMin = 1.5f, shape.thinMax = 3.0f;
            break;
        case UNIT_PLANET: {
            const auto* planet = dynamic_cast<const Planet*>(&object);
            // drawObjectGlow also adds this width to the radius of the planet's ring, so changing
            // it or its limits moves the ring as well as thickening it.
            shape.wide = zoom * (planet != nullptr ? planet->textureScale : 1.0f);
            shape.wideMin = 4.0f, shape.wideMax = 20.0f, shape.thinMin = 2.0f, shape.thinMax = 5.0f;
            shape.thinOutline = false;
            break;
        }
        case UNIT_ENEMY_RECON_SHIP: {
            const auto* enemy = dynamic_cast<const EnemyShip*>(&object);
            const float e = enemy != nullptr ? enemy->emergence() : 1.0f;
            const float width = object.sprite != nullptr ? object.sprite->getContentSize().width : 0.0f;
            shape.wide = 5.0f * s + flicker / 2.0f;
            // Both limits scale with the emergence, so the clamp itself makes the glow grow: at e
            // = 0 both are 0 and the wide outline has no width, whatever the zoom.
            shape.wideMin = (flicker / 2.0f + 2.0f) * e, shape.wideMax = (flicker / 2.0f + 4.0f) * e;
            shape.thinMin = 0.0f, shape.thinMax = width < wideEnemySprite ? 1.5f : 2.0f * e;
            shape.thinOutline = false;
            // A sprite 100 wide at zoom 0.15 covers 15 points and gets a dot of radius 5.25 plus
            // half the flicker. The dot is neither clamped here nor scaled by presence later.
            if (zoom * width < smallEnemy) {
                shape.dot = zoom * width * 0.35f + flicker / 2.0f;
            }
            break;
        }
        default:
            break;
    }
    // The upper limit is applied last, so it wins if the two ever cross.
    shape.wide = std::min(std::max(shape.wide, shape.wideMin), shape.wideMax);
    shape.thin = std::min(std::max(shape.thin, shape.thinMin), shape.thinMax);
    return shape;
}

// Needs at least one point, as the closing segment reads points[count - 1]; drawObjectGlow returns
// before this with fewer than two. With two points the same segment is laid there and back.
void appendClosedChain(engine::DrawNode& node, const Point* points, std::size_t count, float halfWidth,
                       const engine::RgbaColorF& colour) {
    for (std::size_t i = 1; i < count; ++i) {
        node.appendSegment(points[i - 1], points[i], halfWidth, colour);
    }
    node.appendSegment(points[count - 1], points[0], halfWidth, colour);
}

// A segment for two points, else the polygon's border.
void appendOutline(engine::DrawNode& node, const Point* points, std::size_t count, float width,
                   const engine::RgbaColorF& colour) {
    if (count == 2) {
        node.appendSegment(points[0], points[1], width, colour);
    } else {
        // The fill is fully transparent, so only the border shows.
        node.appendPolygon(points, static_cast<uint32_t>(count), engine::RgbaColorF{0.0f, 0.0f, 0.0f, 0.0f}, width,
                           colour);
    }
}

// Strength of a bubble's outline: its charge, none while broken or off.
float outlineStrength(const ShieldEmitter& emitter) {
    if (emitter.switchedOff || emitter.isBroken()) {
        return 0.0f;
    }
    return std::clamp(emitter.ratio, 0.0f, 1.0f);
}

}  // namespace

// Collects all shapes in the wide and thin nodes, then draws the wide one and the god-ray light
// into the outline target. It also leaves outlineBox_ and the shown cells ready for the passes
// that follow, so it must run before renderGlow.
void GlowLayer::buildGlowOutlines() {
    if (!wideNode_ || !thinNode_ || layer_ == nullptr) {
        return;
    }
    wideNode_->clearShapes();
    thinNode_->clearShapes();
    if (layer_->overlayDrawNode != nullptr) {
        layer_->overlayDrawNode->clearShapes();
    }
    // Tested only after the nodes are cleared, so the last tick's outlines do not linger when
    // there is no target.
    if (!outlineBlurTarget_) {
        return;
    }
    outlineBlurTarget_->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    for (GameObject* object : layer_->objects) {
        if (isObjectGone(object) || !object->glowEnabled || !object->onScreen || object->motionBody == nullptr) {
            continue;
        }
        // Bullets must pass this test too, although their dot uses only the body's position and
        // velocity.
        if (object->motionBody->outlinePointCount > 2) {
            drawObjectGlow(*object);
        }
    }
    // Must come before the wide node is visited, or the bubbles would miss this tick's blur
    // source.
    drawShieldOutlines();
    {
        const NodePlacement placement(wideNode_.get());
        wideNode_->setAnchorPoint(Point(0.0f, 0.0f));
        wideNode_->setPosition(Point(0.0f, 0.0f));
        // The shapes are in full-size screen points and the target is half as large: a point at
        // (400, 300) lands on (200, 150).
        wideNode_->setScale(1.0f / glowScale);
        wideNode_->visit();
    }
    // Blurs at quarter size add 2 x (4 - 2) = 4 points to the reach; at half size they add
    // nothing.
    const float reach = outlineReach + extraReach();
    ScreenBox source = drawNodeBox(*wideNode_);
    shownCells().clear();
    markDrawNodeCells(*wideNode_, reach, shownCells());
    drawGodRayLight();
    // The light is not part of the wide node, so its box and cells are added by hand; without them
    // the blur would be cut off around it.
    if (shadows_ != nullptr && shadows_->godRaysEnabled) {
        source.add(shadows_->godRayLightBox());
        shownCells().add(shadows_->godRayLightBox().grown(reach));
    }
    outlineBlurTarget_->endCapture();
    // The source boxes were joined ungrown and the reach is added once here, while the cells took
    // it as they were marked.
    outlineBox_ = source.grown(reach).onScreen(effectScreenSize());
}

// Bullets get a dot and return early. The other kinds fill a buffer with screen points, have their
// clamped widths faded, and end as outlines, closed chains or a dot, depending on zoom and
// shape.dot. It only appends shapes; buildGlowOutlines draws the wide node afterwards.
void GlowLayer::drawObjectGlow(GameObject& object) {
    const float zoom = layer_->getScale();
    const float s = std::sin(zoom * halfPi);
    const float flicker = flickerA;
    const engine::RgbaColorF colour =
        floatColor(object.unitType == UNIT_ENEMY_RECON_SHIP ? object.secondColor : object.color);
    const engine::AffineTransform toScreen = layer_->localToWorldTransform();

    if (isBulletType(object.unitType)) {
        const Point velocity = object.motionBody->getVelocity();
        const float speed = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y);
        // Scales the velocity to a length of 14: (30, 40) has speed 50 and gives (8.4, 11.2). A
        // bullet at rest would divide by zero, so it gets no lead.
        const Point lead = speed > 0.0f ? velocity * (bulletLead / speed) : Point();
        // The id's last digit picks the flicker entry, so neighbouring ids do not share one. Ids
        // must not be negative, as the remainder becomes an index.
        const float radius = flickerSeries[static_cast<std::size_t>(object.objectId % 10)] +
                             std::max(object.dotSize * zoom, 2.0f);
        wideNode_->appendDot(engine::pointApplyAffineTransform(object.motionBody->position + lead, toScreen), radius,
                             colour);
        return;
    }

    GlowShape shape = shapeOf(object, zoom, s, flicker);
    std::array<Point, maxOutlinePoints> buffer{};
    std::size_t count = 0;
    if (object.unitType == UNIT_MISSILE_FRIENDLY) {
        if (object.sprite == nullptr) {
            return;
        }
        const engine::Size size = object.sprite->getContentSize();
        // A line up the sprite's middle, from its bottom edge to 20 units short of its top.
        // toWorldSpace already gives screen points, so toScreen is not applied.
        buffer[0] = object.sprite->toWorldSpace(Point(size.width / 2.0f, 0.0f));
        buffer[1] = object.sprite->toWorldSpace(Point(size.width / 2.0f, size.height - 20.0f));
        count = 2;
    } else if (object.unitType == UNIT_PLANET) {
        const auto* planet = dynamic_cast<const Planet*>(&object);
        // The size is cut to a whole number and the glow's width added: size 100.7 with width 10
        // puts the ring at 110, outside the planet.
        const float reach = (planet != nullptr ? static_cast<float>(static_cast<int>(planet->size)) : object.radius) +
                            shape.wide;
        const Point centre = object.getPosition();
        const float heading = object.getAngle();
        for (int i = 0; i < planetRingPoints; ++i) {
            // The 25 points lie 14.4 degrees apart and turn against the heading: at heading 90 the
            // first is at 270 + 11 = 281 degrees. The last stops one step short of the first, and
            // the drawing closes the ring.
            const float degrees = (360.0f - heading) + static_cast<float>(i) * 360.0f / planetRingPoints + 7.2f + 3.8f;
            const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
            const Point at = centre + Point(std::cos(radians), std::sin(radians)) * reach;
            buffer[count++] = engine::pointApplyAffineTransform(at, toScreen);
        }
    } else {
        const std::vector<Point>& outline = object.motionBody->worldOutline;
        // The smallest of the three counts keeps the copy within both the outline and the buffer;
        // an outline of 300 points is cut to 256.
        count = std::min({outline.size(), static_cast<std::size_t>(object.motionBody->outlinePointCount),
                          maxOutlinePoints});
        std::copy_n(outline.begin(), count, buffer.begin());
    }
    if (count < 2) {
        return;
    }
    // The fades come after the clamp so that widths can fall below their minimum, down to nothing.
    // A mother ship at zoom 1 is clamped to 3, and a fleetFade of 0.5 makes it 1.5.
    if (object.unitType == UNIT_MOTHER_SHIP) {
        shape.wide *= fleetFade;
        shape.thin *= fleetFade;
    } else if (object.unitType == UNIT_ENEMY_QUEEN) {
        if (const auto* queen = dynamic_cast<const EnemyQueen*>(&object)) {
            shape.wide *= queen->glowFactor();
            shape.thin *= queen->glowFactor();
        }
    }
    float wide = object.presence * shape.wide;
    float thin = object.presence * shape.thin;
    if (object.unitType == UNIT_MISSILE_FRIENDLY) {
        if (const auto* missile = dynamic_cast<const Missile*>(&object)) {
            wide *= missile->fade;
            thin *= missile->fade;
        }
    }
    const Point* points = buffer.data();
    if (zoom > farZoom) {
        // Player ships get no thin outline at this zoom; the far branch below tests thinOutline
        // alone, so they do get one there.
        if (!isPlayerShipType(object.unitType) && shape.thinOutline) {
            appendOutline(*thinNode_, points, count, thin, colour);
        }
        if (shape.dot == 0.0f) {
            appendOutline(*wideNode_, points, count, wide, colour);
        } else {
            wideNode_->appendDot(object.getScreenPosition(), shape.dot, colour);
        }
        return;
    }
    if (shape.dot == 0.0f) {
        appendClosedChain(*wideNode_, points, count, wide, colour);
    } else {
        wideNode_->appendDot(object.getScreenPosition(), shape.dot, colour);
    }
    if (shape.thinOutline) {
        appendClosedChain(*thinNode_, points, count, thin, colour);
    }
}

void GlowLayer::drawShieldOutlines() {
    std::vector<SpaceShip*> ships;
    for (AIObject* queen : liveQueens) {
        auto* ship = dynamic_cast<SpaceShip*>(queen);
        if (ship != nullptr && !isObjectGone(ship) && !ship->shieldEmitters.empty()) {
            ships.push_back(ship);
        }
    }
    for (AIObject* fleetShip : layer_->playerShips) {
        auto* ship = dynamic_cast<SpaceShip*>(fleetShip);
        if (ship != nullptr && !ship->shieldEmitters.empty()) {
            ships.push_back(ship);
        }
    }
    // No bubble is outlined until the battle's start time is above zero.
    if (layer_->battleStartTime <= 0.0f) {
        return;
    }
    const float zoom = layer_->getScale();
    const float s = std::sin(zoom * halfPi);
    std::array<Point, maxOutlinePoints> buffer{};
    for (SpaceShip* ship : ships) {
        if (!ship->onScreen || ship->sprite == nullptr) {
            continue;
        }
        const engine::RgbaColorF colour =
            floatColor(ShipPart::schemeColor(ship->unitType == UNIT_ENEMY_QUEEN ? 44 : 43));
        const engine::AffineTransform toScreen = ship->sprite->localToWorldTransform();
        // Bubble outlines lie about the ship's origin (its sprite's anchor).
        const Point origin = ship->sprite->getAnchorPointInPoints();
        for (ShieldEmitter* emitter : ship->shieldEmitters) {
            const float k = outlineStrength(*emitter);
            // The charge scales the whole width, but presence only its steady part. With zoom,
            // flicker and presence at 1 and half a charge, wide is (4 + 20) x 0.5 = 12 and thin
            // 2.5.
            const float wide = ((3.0f * zoom + 1.0f) * flickerA + ship->presence * s * 20.0f) * k;
            const float thin = k * ship->presence * std::max(5.0f * zoom, 1.0f);
            for (const std::vector<Point>& polyline : emitter->outlines) {
                const std::size_t count = std::min(polyline.size(), maxOutlinePoints);
                for (std::size_t i = 0; i < count; ++i) {
                    buffer[i] = engine::pointApplyAffineTransform(polyline[i] + origin, toScreen);
                }
                // Polylines stay open, with no segment from last point to first; one with fewer
                // than two points draws nothing.
                for (std::size_t i = 1; i < count; ++i) {
                    wideNode_->appendSegment(buffer[i - 1], buffer[i], wide, colour);
                    thinNode_->appendSegment(buffer[i - 1], buffer[i], thin, colour);
                }
            }
        }
    }
}

// Draws into whichever target is being captured, so it must be called before buildGlowOutlines
// ends the capture.
void GlowLayer::drawGodRayLight() {
    if (shadows_ == nullptr || !shadows_->godRaysEnabled || shadows_->lightTarget() == nullptr) {
        return;
    }
    // The light target is as large as this pass: it lies over it one to one;
    // its program lights nothing beyond the light's box.
    const ScreenBox& light = shadows_->godRayLightBox();
    if (light.isEmpty()) {
        return;
    }
    const engine::Size screen = effectScreenSize();
    const CaptureScissor scissor(light, glowScale);
    // The position is the target's centre: a 1000 x 600 screen has a 500 x 300 target, centred at
    // (250, 150).
    drawTargetAt(shadows_->lightTarget(), Point(screen.width / glowScale * 0.5f, screen.height / glowScale * 0.5f));
}

}  // namespace game
