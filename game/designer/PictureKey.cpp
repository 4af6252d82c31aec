/*
 * Flattens the drawing state of nodes into one growing byte string, so that comparing two pictures
 * becomes a plain vector comparison. The calls append without marking which of them wrote what, so
 * two keys are comparable when both were cleared and then filled by the same sequence of calls.
 * addNode walks the tree depth first and writes parents before children.
 */
#include "game/designer/PictureKey.h"

#include <cstring>

#include "engine/base/Array.h"
#include "engine/render/DrawNodeBuffer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/NodeRGBA.h"

namespace game {

void PictureKey::addBytes(const void* data, std::size_t size) {
    const auto* first = static_cast<const unsigned char*>(data);
    bytes_.insert(bytes_.end(), first, first + size);
}

void PictureKey::addNumber(float value) { addBytes(&value, sizeof(value)); }

// The count goes in front of the vertices so that the bytes of one node cannot run on into those
// of the next; an empty node still leaves its zero.
void PictureKey::addVertices(const engine::DrawNode& node) {
    const uint32_t count = node.vertexCount();
    addBytes(&count, sizeof(count));
    if (count > 0) {
        addBytes(node.vertices(), sizeof(engine::ShapeVertex) * count);
    }
}

// A hidden node adds a single byte and stops, so changes beneath it leave the key as it was.
void PictureKey::addNode(engine::Node& node) {
    const bool visible = node.isVisible();
    addBytes(&visible, sizeof(visible));
    if (!visible) {
        return;
    }
    const engine::AffineTransform transform = node.localToParentTransform();
    addBytes(&transform, sizeof(transform));
    if (const auto* coloured = dynamic_cast<const engine::NodeRGBA*>(&node)) {
        const engine::RgbColor colour = coloured->getDisplayedColor();
        const uint8_t opacity = coloured->getDisplayedOpacity();
        addBytes(&colour, sizeof(colour));
        addBytes(&opacity, sizeof(opacity));
    }
    if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&node)) {
        const uint32_t texture = sprite->getTexture() != nullptr ? sprite->getTexture()->getName() : 0u;
        const engine::Rect rect = sprite->getTextureRectangle();
        const bool flips[2] = {sprite->isHorizontalFlip(), sprite->isVerticalFlip()};
        const engine::BlendFunc blend = sprite->getBlendFunc();
        const void* program = sprite->getShaderProgram();
        addBytes(&texture, sizeof(texture));
        addBytes(&rect, sizeof(rect));
        addBytes(flips, sizeof(flips));
        addBytes(&blend, sizeof(blend));
        addBytes(&program, sizeof(program));
    }
    engine::Array* children = node.getChildren();
    const uint32_t count = children != nullptr ? children->count() : 0u;
    addBytes(&count, sizeof(count));
    if (count == 0) {
        return;
    }
    // The loop reads children by index, so they must be sorted first for the bytes to follow the
    // drawing order.
    node.sortChildren();
    for (uint32_t i = 0; i < count; ++i) {
        auto* child = static_cast<engine::Node*>(children->objectAt(i));
        const int z = child->getZOrder();
        addBytes(&z, sizeof(z));
        addNode(*child);
    }
}

}  // namespace game
