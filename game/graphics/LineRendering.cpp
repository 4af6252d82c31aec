/*
 * Turns line records into draw node shapes and lays blurred copies of them over a target as glow.
 * Closed records go to the node directly as bordered polygons, while open ones are first cut into
 * segments with a half-width each. The glow pass runs in a fixed order: the lines are captured
 * into a scratch canvas, that canvas is blurred into a sprite, and the sprite is captured onto the
 * target.
 */
#include "game/graphics/LineRendering.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/DrawNode.h"
#include "game/graphics/TextureTools.h"

namespace game {

namespace {

// Anchor and position at zero make the records' coordinates the canvas's own. A failed creation is
// passed on as null for the callers to check.
engine::DrawNode* antialiasedNode() {
    engine::DrawNode* node = engine::DrawNode::create();
    if (node != nullptr) {
        node->setAnchorPoint(engine::Point(0.0f, 0.0f));
        node->setPosition(engine::Point(0.0f, 0.0f));
        node->installAntialiasProgram();
    }
    return node;
}

}  // namespace

std::vector<LineSegment> lineSegments(const std::vector<LineRecord>& lines, float width, LineStyle style) {
    const float taperStep = style == LineStyle::Outline ? 1.0f : 0.5f;
    std::vector<LineSegment> segments;
    for (const LineRecord& line : lines) {
        if (line.closed) {
            continue;
        }
        for (std::size_t i = 1; i < line.points.size(); ++i) {
            float halfWidth = width;
            if (line.tapered) {
                // A tapered record starts from its own width, not the list's. With width 10 and
                // minimum 7 the outline half-widths run 10, 9, 8, 7, 7, and the glow ones 10, 9.5,
                // 9 and so on.
                halfWidth = std::max(line.width - taperStep * static_cast<float>(i - 1), line.minWidth);
                engine::logMessage("POWERLINE_SEGMENT_WIDTH: %f index: %d", static_cast<double>(halfWidth),
                                   static_cast<int>(i));
            }
            if (style == LineStyle::Outline) {
                segments.push_back({line.points[i], line.points[i - 1], halfWidth});
            } else {
                segments.push_back({line.points[i - 1], line.points[i], halfWidth});
            }
        }
    }
    return segments;
}

void appendLineRecords(engine::DrawNode* node, const std::vector<LineRecord>& lines, float width,
                       const engine::RgbaColorF& color, LineStyle style) {
    if (node == nullptr) {
        return;
    }
    // Closed records are appended before the open ones, whatever their order in the list. A closed
    // record without points is skipped.
    for (const LineRecord& line : lines) {
        if (line.closed && !line.points.empty()) {
            node->appendPolygon(line.points.data(), static_cast<uint32_t>(line.points.size()),
                                engine::RgbaColorF{0.0f, 0.0f, 0.0f, 0.0f}, width, color);
        }
    }
    for (const LineSegment& segment : lineSegments(lines, width, style)) {
        node->appendSegment(segment.from, segment.to, segment.halfWidth, color);
    }
}

void drawLineRecords(const std::vector<LineRecord>& lines, float width, const engine::RgbaColorF& color) {
    engine::DrawNode* node = antialiasedNode();
    appendLineRecords(node, lines, width, color, LineStyle::Outline);
    if (node != nullptr) {
        node->visit();
    }
}

void addGlowPass(engine::RenderTexture* target, const std::vector<LineRecord>& lines, float extentX, float extentY,
                 const engine::RgbaColorF& color, float width, float strength, GlowSize size) {
    if (target == nullptr) {
        return;
    }
    const int fullWidth = static_cast<int>(extentX + 50.0f);
    const int fullHeight = static_cast<int>(extentY + 50.0f);
    const bool half = size == GlowSize::Half;
    // Odd sizes round up so the last column or row is not lost: an extent of 251 gives 301 at full
    // size and 151 at half.
    const int scratchWidth = half ? (fullWidth + 1) / 2 : fullWidth;
    const int scratchHeight = half ? (fullHeight + 1) / 2 : fullHeight;
    engine::RenderTexture* scratch = makeCanvas(scratchWidth, scratchHeight);
    engine::DrawNode* node = antialiasedNode();
    if (scratch == nullptr || node == nullptr) {
        return;
    }
    // The lines' antialiased rims fade over one pixel of the canvas they are
    // drawn in, two of the target's at half size: half a pixel wider each
    // side, a line keeps the light it gives at full size.
    appendLineRecords(node, lines, half ? width + 0.5f : width, color, LineStyle::Glow);
    if (half) {
        // The scale must be set before the capture. It works about the origin, so a point at (100,
        // 60) lands on (50, 30) in the smaller canvas.
        node->setScale(0.5f);
    }
    captureNodes(scratch, {node}, true);
    engine::Sprite* blurred =
        half ? renderBlurredSprite(scratch->getSprite(), 11, strength, 3.0f)
             : renderBlurredSprite(scratch->getSprite(), 20, strength, 6.0f);
    if (blurred == nullptr) {
        return;
    }
    // The full-size scratch's centre lies on the target's; a half-size one
    // starts where the full one would and reaches half as far.
    const engine::Size targetSize = target->getSprite()->getContentSize();
    const float centreX = targetSize.width / 2.0f - static_cast<float>(fullWidth) / 2.0f;
    const float centreY = targetSize.height / 2.0f - static_cast<float>(fullHeight) / 2.0f;
    blurred->setAnchorPoint(engine::Point(0.5f, 0.5f));
    if (half) {
        // Drawn at twice its size, the blur needs interpolation; nearest sampling would show each
        // of its pixels as a two by two block.
        blurred->getTexture()->useLinearFiltering();
        blurred->setScale(2.0f);
        // Example: on a target 400 wide with a full width of 301, centreX is 200 - 150.5 = 49.5
        // and the centre goes to 49.5 + 151 = 200.5. The doubled 302 pixels then start at 49.5, as
        // the full-size scratch would.
        blurred->setPosition(engine::Point(centreX + static_cast<float>(scratchWidth),
                                           centreY + static_cast<float>(scratchHeight)));
    } else {
        blurred->setPosition(engine::Point(targetSize.width / 2.0f, targetSize.height / 2.0f));
    }
    captureNodes(target, {blurred}, false);
    blurred->release();
}

}  // namespace game
