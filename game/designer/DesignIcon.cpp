/*
 * Draws a design into an off-screen target and returns the result as a sprite. The outline's
 * extent gives one scale, shared by three draw nodes that are placed alike for fill, power lines
 * and rim, so that equal hull coordinates land on the same spot of the picture. The nodes get
 * their shapes before the capture starts; during it they are visited from back to front, followed
 * by the part icons and the cross. The icons borrow the fill node's transform to find their
 * places.
 */
#include "game/designer/DesignIcon.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/GamePath.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/DrawNode.h"
#include "game/catalogue/PartSize.h"
#include "game/gui/ColorHelpers.h"
#include "game/gui/GuiDrawing.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/PolygonHelpers.h"
#include "game/gui/Triangulation.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerName.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::Point;
using engine::RgbaColorF;

namespace {

constexpr RgbaColorF transparent{0.0f, 0.0f, 0.0f, 0.0f};
constexpr RgbaColorF white{1.0f, 1.0f, 1.0f, 1.0f};
// The hull's longer side spans this share of the picture.
constexpr float hullShare = 0.9f;
constexpr float iconPixels = 64.0f;
// Single-square parts would vanish at icon scale; they are drawn larger.
constexpr float singleSquareBoost = 2.5f;


RgbaColorF rimColor() {
    const PlayerProfile* profile = GameState::instance().profile;
    return floatColor(profile != nullptr ? profile->colorScheme.colors[0] : InterfaceColors::cyan);
}

// A draw node over the hull: centred in the picture, the outline's extent as
// its size, at the drawing scale.
engine::DrawNode* hullNode(bool antialias, float size, const Point& extent, float scale) {
    engine::DrawNode* node = engine::DrawNode::create();
    if (node == nullptr) {
        return nullptr;
    }
    if (antialias) {
        node->installAntialiasProgram();
    }
    node->setAnchorPoint(Point(0.5f, 0.5f));
    node->setPosition(Point(size / 2.0f, size / 2.0f));
    node->setContentSize(engine::Size(extent.x, extent.y));
    node->setScale(scale);
    return node;
}

// The small icons of the placed parts, each where the hull node puts its
// position, sized by its footprint.
void drawPartIcons(const DesignIconInput& design, engine::DrawNode* hull, float scale) {
    const PlayerProfile* profile = GameState::instance().profile;
    // The name becomes part of the icon path below, so an unusable one means no icons at all.
    if (profile == nullptr || !isValidPlayerName(profile->name)) {
        return;
    }
    // Rim, power line and fill nodes share anchor, position, size and scale, so the transform of
    // one of them holds for the others too.
    const engine::AffineTransform toPicture = hull->localToParentTransform();
    for (const DesignIconPart& part : design.parts) {
        const std::string file =
            engine::formatGamePath("%s\\PLAYERS\\%s\\PART_ICONS\\SHIP_PART_%d_small.png",
                                   GameState::instance().searchPath.c_str(), profile->name.c_str(), part.partNumber);
        engine::Sprite* icon = engine::Sprite::createFromFile(file);
        if (icon == nullptr) {
            engine::logMessage("DESIGN ICON: NO ICON FOR PART %d", part.partNumber);
            continue;
        }
        const float footprintHeight = partSizeToPixels(part.partSize).height;
        // Scales a 64 pixel icon to the height of its footprint in the picture: a footprint of 128
        // at drawing scale 0.5 gives 128 x 0.5 / 64 = 1.
        const float iconScale = footprintHeight * scale / iconPixels;
        engine::logMessage("PART_SIZE: %f  SCALER: %f", static_cast<double>(footprintHeight),
                           static_cast<double>(iconScale));
        icon->setAnchorPoint(Point(0.5f, 0.5f));
        // The test looks at the height alone. A footprint 64 high at drawing scale 0.5 would get
        // 0.5 and is drawn at 0.5 x 2.5 = 1.25.
        icon->setScale(footprintHeight == iconPixels ? iconScale * singleSquareBoost : iconScale);
        // Saved positions include the design offset while the hull node works in outline
        // coordinates, so the offset comes off before the transform.
        icon->setPosition(engine::pointApplyAffineTransform(part.position - design.offset, toPicture));
        icon->visit();
    }
}

void drawInvalidCross(float size) {
    engine::Sprite* cross = engine::Sprite::createFromFile("red_cross.png");
    if (cross == nullptr) {
        engine::logMessage("DESIGN ICON: red_cross.png COULD NOT BE LOADED");
        return;
    }
    // The cross is tinted and centred but not scaled, so it keeps its own size whatever the size
    // of the picture.
    cross->setColor(engine::RgbColor{255, 0, 0});
    cross->setAnchorPoint(Point(0.5f, 0.5f));
    cross->setPosition(Point(size / 2.0f, size / 2.0f));
    cross->visit();
}

}  // namespace

engine::Sprite* renderDesignIcon(const DesignIconInput& design, int size, bool drawParts, bool silhouette) {
    const auto s = static_cast<float>(size);
    Point extent(0.0f, 0.0f);
    // The extent is measured from (0, 0), not from the smallest point, so it equals the hull's
    // size only for an outline whose bounding box starts there, as makeShipDesign saves it.
    for (const Point& p : design.outline) {
        extent.x = std::max(extent.x, p.x);
        extent.y = std::max(extent.y, p.y);
    }
    const float longer = std::max(extent.x, extent.y);
    // An outline without extent has nothing to scale; it is drawn at scale 1.
    const float scale = longer > 0.0f ? s / longer * hullShare : 1.0f;

    std::vector<Point> hull = design.outline;
    const Point removed = shiftPolygonToOrigin(hull);
    engine::logMessage("offset %f %f", static_cast<double>(removed.x), static_cast<double>(removed.y));

    engine::DrawNode* rim = hullNode(true, s, extent, scale);
    engine::DrawNode* powerLines = hullNode(true, s, extent, scale);
    engine::DrawNode* fill = hullNode(false, s, extent, scale);
    engine::RenderTexture* target = engine::RenderTexture::createWithSize(size, size);
    if (rim == nullptr || powerLines == nullptr || fill == nullptr || target == nullptr) {
        return nullptr;
    }

    const RgbaColorF body = silhouette ? white : floatColor(design.color);
    // The body is laid down as borderless triangles in its own node, while the rim is one polygon
    // with a transparent inside. That lets an invalid design keep its rim while the fill is left
    // out.
    for (const Triangle& triangle : triangulatePolygon(hull)) {
        fill->appendPolygon(triangle.data(), 3, body, 0.0f, transparent);
    }
    // Widths are in hull units and get multiplied by the node's scale, so dividing by it keeps the
    // line equally thick for small and large hulls: at 0.45 it is about 4.44 units, which scales
    // back to 2.
    float rimWidth = 2.0f / scale;
    if (silhouette) {
        rim->appendPolygon(hull.data(), static_cast<uint32_t>(hull.size()), transparent, rimWidth, white);
    } else {
        if (!design.valid) {
            rimWidth *= 2.0f;
        }
        const RgbaColorF rimColour = rimColor();
        rim->appendPolygon(hull.data(), static_cast<uint32_t>(hull.size()), transparent, rimWidth, rimColour);
        if (drawParts) {
            for (const DesignIconPart& part : design.parts) {
                for (std::size_t i = 1; i < part.powerLine.size(); ++i) {
                    powerLines->appendSegment(part.powerLine[i - 1] - design.offset, part.powerLine[i] - design.offset,
                                              1.5f / scale, rimColour);
                }
            }
        }
    }

    // Later visits cover earlier ones, so the rim lies over the fill and the power lines, the
    // icons over the rim and the cross on top.
    target->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    if (design.valid || silhouette) {
        fill->visit();
        if (!silhouette) {
            powerLines->visit();
        }
    }
    rim->visit();
    if (drawParts && !silhouette) {
        drawPartIcons(design, fill, scale);
    }
    if (!design.valid && !silhouette) {
        drawInvalidCross(s);
    }
    target->endCapture();

    engine::Sprite* picture = spriteOfTarget(target);
    if (picture != nullptr) {
        // This is the reference the caller has to release; writePicture does so after copying the
        // sprite.
        picture->retain();
    }
    return picture;
}

}  // namespace game
