#include "game/graphics/LineRendering.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DrawNode.h"
#include "game/graphics/TextureTools.h"

namespace game {

namespace {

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
                 const engine::RgbaColorF& color, float width, float strength) {
    if (target == nullptr) {
        return;
    }
    engine::RenderTexture* scratch =
        makeCanvas(static_cast<int>(extentX + 50.0f), static_cast<int>(extentY + 50.0f));
    engine::DrawNode* node = antialiasedNode();
    if (scratch == nullptr || node == nullptr) {
        return;
    }
    appendLineRecords(node, lines, width, color, LineStyle::Glow);
    captureNodes(scratch, {node}, true);
    engine::Sprite* blurred = renderBlurredSprite(scratch->getSprite(), 20, strength, 6.0f);
    if (blurred == nullptr) {
        return;
    }
    const engine::Size size = target->getSprite()->getContentSize();
    blurred->setAnchorPoint(engine::Point(0.5f, 0.5f));
    blurred->setPosition(engine::Point(size.width / 2.0f, size.height / 2.0f));
    captureNodes(target, {blurred}, false);
    blurred->release();
}

}  // namespace game
