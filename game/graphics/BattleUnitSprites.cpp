/*
 * Builds battle sprites and converts graphics records and ship designs into plain data for
 * drawing. The two sprite functions put their result into the layer or one of its batches before
 * returning it, so the scene already holds what the caller gets. An outline picture is shrunk if
 * too large, triangulated, rendered to a texture and then shown at full size again. Sprites and
 * design facts rely on the same convention: an outline whose lowest corner is (0, 0), drawn 50
 * pixels in from the texture's edge.
 */
#include "game/graphics/BattleUnitSprites.h"

#include <algorithm>
#include <limits>

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/battle/GameLayer.h"
#include "game/battle/ShipDesign.h"
#include "game/battle/ShipDesignPart.h"
#include "game/battle/UnitSetup.h"
#include "game/catalogue/PartSize.h"
#include "game/graphics/ShapeRendering.h"
#include "game/graphics/TextureBank.h"
#include "game/graphics/TextureBankServices.h"
#include "game/graphics/UnitData.h"
#include "game/gui/PolygonCentroid.h"
#include "game/gui/Triangulation.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::Point;

namespace {

// Unit textures keep this margin around the outline.
constexpr float textureMargin = 50.0f;
constexpr int planetZ = -1;

// Any sheet number outside the enum gives null, which createBattleFrameSprite treats as having no
// batch, so the sprite goes straight onto the layer.
engine::SpriteBatchNode* batchOf(GameLayer& layer, int sheet) {
    switch (sheet) {
        case FrameSheetPlayer:
            return layer.playerSheetBatch;
        case FrameSheetEnemy:
            return layer.enemySheetBatch;
        case FrameSheetEffects:
            return layer.bulletBatch;
        default:
            return nullptr;
    }
}

// Takes the smallest x and the smallest y separately, so the result need not be a point of the
// outline: (0, 5) and (3, 1) give (0, 1). An empty list gives the origin instead of the huge start
// value, which would otherwise ruin every later subtraction.
Point lowestCorner(const std::vector<Point>& points) {
    Point low(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    for (const Point& p : points) {
        low = Point(std::min(low.x, p.x), std::min(low.y, p.y));
    }
    return points.empty() ? Point() : low;
}

}  // namespace

engine::Sprite* createBattleFrameSprite(GameLayer& layer, const std::string& frameName, int sheet) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::instance()->frameByName(frameName);
    if (frame == nullptr) {
        engine::logMessage("NO SPRITE FRAME: %s", frameName.c_str());
        return nullptr;
    }
    engine::Sprite* sprite = engine::Sprite::createFromFrame(frame);
    if (sprite == nullptr) {
        return nullptr;
    }
    engine::SpriteBatchNode* batch = batchOf(layer, sheet);
    // A batch draws only its own texture; a frame of another sheet stands alone.
    if (batch != nullptr && batch->getTexture() == frame->getTexture()) {
        batch->addChild(sprite);
    } else {
        layer.addChild(sprite);
    }
    return sprite;
}

engine::Sprite* createBattleOutlineSprite(GameLayer& layer, const std::vector<Point>& outline,
                                          engine::RgbColor color) {
    if (outline.size() < 3) {
        return nullptr;
    }
    const engine::Size extent = outlineExtent(outline);
    const float across = std::max(extent.width, extent.height) + 2.0f * textureMargin;
    // Only shrinks, never enlarges. An extent of 3996 x 1000 gives across 4096 and k 0.5; one of
    // 1948 gives exactly 2048 and stays at 1.
    const float k = across > largestOutlineTexture ? largestOutlineTexture / across : 1.0f;
    std::vector<Point> drawn = outline;
    for (Point& p : drawn) {
        p = p * k;
    }
    // Triangulates the scaled points, because the request pairs these triangles with the scaled
    // outline, centre and size. Mixing in the full-size outline would break that match.
    std::vector<Triangle> triangles = triangulatePolygon(drawn);
    if (triangles.empty()) {
        engine::logMessage("PLANET OUTLINE NOT TRIANGULATED: %d POINTS", static_cast<int>(outline.size()));
        return nullptr;
    }
    ShapeTextureRequest request;
    request.outline = drawn;
    // The request only points at this local vector, so the triangles must stay alive and unchanged
    // until renderShapeToTexture returns.
    request.triangles = &triangles;
    request.color = color;
    request.unitType = UNIT_PLANET;
    request.centre = polygonCentroid(drawn.data(), static_cast<int>(drawn.size()));
    request.size = outlineExtent(drawn);
    const ShapeTexture texture = renderShapeToTexture(request);
    if (texture.sprite == nullptr) {
        engine::logMessage("PLANET TEXTURE NOT RENDERED");
        return nullptr;
    }
    engine::Sprite* sprite = texture.sprite;
    // The renderer took a reference for us; the autorelease of its create
    // still holds the sprite until the layer takes it.
    sprite->release();
    if (k < 1.0f) {
        // Drawn small: shown scaled up inside a holder of the full size, so
        // that texture point t of the drawing lands on (t - 50) / k + 50, the
        // outline point's place plus the margin.
        engine::Sprite* holder = engine::Sprite::create();
        holder->setContentSize(engine::Size(extent.width + 2.0f * textureMargin, extent.height + 2.0f * textureMargin));
        sprite->setAnchorPoint(Point(0.0f, 0.0f));
        sprite->setScale(1.0f / k);
        // With k 0.5 the position is 50 - 100 = -50. The outline's zero sits at texture point 50,
        // which doubles to 100 and lands at 50, just inside the holder's margin.
        sprite->setPosition(Point(textureMargin - textureMargin / k, textureMargin - textureMargin / k));
        holder->addChild(sprite);
        const Point centre = polygonCentroid(outline.data(), static_cast<int>(outline.size()));
        // Anchors are fractions of the content size, so the full-size centroid is moved by the
        // margin and divided by the padded extent. A centroid x of 1998 in a width of 3996 gives
        // 2048 / 4096 = 0.5.
        holder->setAnchorPoint(Point((centre.x + textureMargin) / (extent.width + 2.0f * textureMargin),
                                     (centre.y + textureMargin) / (extent.height + 2.0f * textureMargin)));
        sprite = holder;
    }
    layer.addChildWithZ(sprite, planetZ);
    return sprite;
}

bool findBankUnitLook(int32_t textureKey, UnitLook& look) {
    const UnitData* record = TextureBank::instance().unitData(textureKey);
    // A record with fewer than three points encloses no area and counts as absent. The look is
    // left untouched in that case.
    if (record == nullptr || record->outline.size() < 3) {
        return false;
    }
    look.outline = record->outline;
    look.color = record->color;
    look.origin.reset();
    // A record not (or no longer) rendered keeps its anchor from the render;
    // one never rendered is centred.
    look.anchor = record->anchor == Point() ? Point(0.5f, 0.5f) : record->anchor;
    return true;
}

ShipHullFacts describeShipDesign(const ShipDesign& design) {
    ShipHullFacts facts;
    // The corner comes from the hull outline alone. Parts are moved by the same amount, so they
    // keep their place relative to the hull even where they reach beyond it.
    const Point low = lowestCorner(design.outline);
    for (const Point& p : design.outline) {
        facts.outline.push_back(p - low);
    }
    facts.unitType = design.unitType;
    facts.textureKey = design.fleetSlotCode;
    facts.idString = design.shipIdString;
    facts.drawing.shipClass = design.unitType;
    // One offset does both moves: the hull's corner to zero, then the margin. With low (-30, -20)
    // it is (80, 70), so the hull corner lands on (50, 50) and a part at (0, 0) on (80, 70). The
    // outline in the facts gets only the first move.
    const Point toTexture = Point(textureMargin, textureMargin) - low;
    for (const std::unique_ptr<ShipDesignPart>& part : design.parts) {
        ShipDrawingPart drawn;
        drawn.unitType = part->unitType;
        drawn.partId = part->partId;
        drawn.position = part->position + toTexture;
        drawn.sizeCode = part->sizeCode;
        drawn.footprint = partSizeToPixels(part->sizeCode);
        for (const Point& p : part->powerLine) {
            drawn.powerLine.push_back(p + toTexture);
        }
        facts.drawing.parts.push_back(std::move(drawn));
    }
    return facts;
}

}  // namespace game
