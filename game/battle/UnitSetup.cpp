/*
 * Turns a bare object into something the battle can draw, collide and find. Callers obtain a
 * UnitLook, from a design or by texture key, and pass it to setupUnitData, which adds sprite, body
 * and outline values; planet-like objects go through registerPlanetObject with a raw outline. Both
 * rely on the global current layer and on optional battle services, and whatever these cannot
 * supply is skipped rather than treated as failure.
 */
#include "game/battle/UnitSetup.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleServices.h"
#include "game/battle/CollisionWorld.h"
#include "game/battle/GameLayer.h"
#include "game/battle/GameObject.h"
#include "game/battle/MotionBody.h"
#include "game/battle/ShipDesign.h"
#include "game/battle/UnitTypePredicates.h"
#include "game/gui/PolygonCentroid.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

constexpr float spriteMargin = 50.0f;

// The old body is only flagged for freeing and unhooked from the object, not deleted here. Without
// a layer or world nothing happens, and an existing body stays.
void attachBody(GameObject& object, const std::vector<Point>& outline) {
    CollisionWorld* world = currentGameLayer != nullptr ? currentGameLayer->getCollisionWorld() : nullptr;
    if (world == nullptr) {
        return;
    }
    if (object.motionBody != nullptr) {
        object.motionBody->freeRequested = true;
        object.motionBody = nullptr;
    }
    MotionBody* body = world->addBody(&object);
    std::vector<Point> local = outline;
    for (Point& p : local) {
        p = p + Point(spriteMargin, spriteMargin);
    }
    body->unitType = object.unitType;
    body->setLocalOutline(local);
}

// Outline values and, without a sprite to measure, the radius.
void takeOutline(GameObject& object, const std::vector<Point>& outline) {
    object.outlinePoints = outline;
    Point low(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    Point high(-low.x, -low.y);
    for (const Point& p : outline) {
        low = Point(std::min(low.x, p.x), std::min(low.y, p.y));
        high = Point(std::max(high.x, p.x), std::max(high.y, p.y));
    }
    object.outlineCentre = outline.empty() ? Point() : (low + high) * 0.5f;
    float reach = 0.0f;
    for (const Point& p : outline) {
        reach = std::max(reach, p.distanceTo(object.outlineCentre));
    }
    // The radius only grows: a 40 by 30 box reaches 25 from its centre to a corner, which replaces
    // a radius of 10 but leaves one of 60.
    object.radius = std::max(object.radius, reach);
}

}  // namespace

std::string shipFrameName(const ShipDesign* design, bool ownUnitData) {
    if (ownUnitData && design != nullptr) {
        return design->shipIdString + ".png";
    }
    return "mother_ship_1.png";
}

UnitLook lookOfDesign(const ShipDesign& design) {
    UnitLook look;
    Point low(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    for (const Point& p : design.outline) {
        low = Point(std::min(low.x, p.x), std::min(low.y, p.y));
    }
    for (const Point& p : design.outline) {
        look.outline.push_back(p - low);
    }
    // Where the design's own (0, 0) lands after the shift: with a lowest corner of (-30, -20) it
    // is (30, 20). The empty case is split off because low would still hold the float maximum.
    look.origin = design.outline.empty() ? Point() : Point() - low;
    look.color = design.color;
    return look;
}

std::optional<UnitLook> findUnitLook(int32_t textureKey) {
    const auto& find = battleServices().findUnitLook;
    UnitLook look;
    if (!find || !find(textureKey, look)) {
        return std::nullopt;
    }
    return look;
}

bool setupUnitData(GameObject& object, bool skipObjectList, const UnitLook* look, const std::string& frameName) {
    if (look == nullptr) {
        logMessage("UNIT DATA IS NULL");
        return false;
    }
    GameLayer* layer = currentGameLayer;
    if (layer != nullptr && battleServices().createFrameSprite) {
        const int type = object.unitType;
        // Bullets need their own test, as isPlayerSideType lists none; those of both sides use
        // sheet 0.
        const bool playerSheet = isPlayerSideType(type) || isBulletType(type) || type == UNIT_MISSILE_FRIENDLY;
        if (engine::Sprite* sprite = battleServices().createFrameSprite(*layer, frameName, playerSheet ? 0 : 1)) {
            if (look->origin) {
                const engine::Size size = sprite->getContentSize();
                // The anchor is a fraction of the sprite: origin (30, 20) in a 200 by 100 frame
                // gives (80 / 200, 70 / 100) = (0.4, 0.7). An empty size would divide by zero, so
                // the look's anchor stands in.
                sprite->setAnchorPoint(size.width > 0.0f && size.height > 0.0f
                                           ? Point((look->origin->x + spriteMargin) / size.width,
                                                   (look->origin->y + spriteMargin) / size.height)
                                           : look->anchor);
            } else {
                sprite->setAnchorPoint(look->anchor);
            }
            sprite->setHorizontalFlip(look->mirrored);
            object.sprite = sprite;
        } else {
            // A missing frame is not fatal; setup goes on to the body and outline.
            logMessage("NO FRAME %s FOR UNIT %d", frameName.c_str(), object.objectId);
        }
    }
    attachBody(object, look->outline);
    if (!skipObjectList && layer != nullptr) {
        layer->addObject(&object);
    }
    takeOutline(object, look->outline);
    return true;
}

BattleQueen* spawnBattleQueen(GalaxyQueen* record) {
    const auto& create = battleServices().createBattleQueen;
    BattleQueen* queen = create ? create(record) : nullptr;
    if (queen == nullptr) {
        logMessage("NO BATTLE QUEEN MADE FROM THE GALAXY RECORD");
    }
    return queen;
}

void registerPlanetObject(GameObject& object, const std::vector<Point>& outline, engine::RgbColor color,
                          Point position) {
    GameLayer* layer = currentGameLayer;
    if (layer != nullptr) {
        layer->addObject(&object);
    }
    if (layer != nullptr && battleServices().createOutlineSprite && outline.size() >= 3) {
        object.sprite = battleServices().createOutlineSprite(*layer, outline, color);
    }
    // Keeps a body the object already has, where setupUnitData would replace it.
    if (object.motionBody == nullptr) {
        attachBody(object, outline);
    }
    takeOutline(object, outline);
    // Replaces the box centre from takeOutline, so it must follow that call; for (0, 0), (6, 0),
    // (0, 6) the centre moves from (3, 3) to (2, 2), while the radius stays as measured from the
    // box.
    if (outline.size() >= 3) {
        object.outlineCentre = polygonCentroid(outline.data(), static_cast<int>(outline.size()));
    }
    object.setPositionAndAngle(position, 0.0f);
}

}  // namespace game
