#include "game/gui/PictureKey.h"

#include <cstring>

#include "engine/base/Array.h"
#include "engine/render/AtlasNode.h"
#include "engine/render/DrawNodeBuffer.h"
#include "engine/render/ParticleBatchNode.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/NodeRGBA.h"
#include "engine/scene/Scene.h"
#include "game/gui/DrawnExtent.h"
#include "game/gui/TexturedLayer.h"

namespace game {

void PictureKey::addBytes(const void* data, std::size_t size) {
    const auto* first = static_cast<const unsigned char*>(data);
    bytes_.insert(bytes_.end(), first, first + size);
}

void PictureKey::addNumber(float value) { addBytes(&value, sizeof(value)); }

void PictureKey::addVertices(const engine::DrawNode& node) {
    const uint32_t count = node.vertexCount();
    addBytes(&count, sizeof(count));
    if (count > 0) {
        addBytes(node.vertices(), sizeof(engine::ShapeVertex) * count);
    }
}

void PictureKey::addNode(engine::Node& node) {
    const bool visible = node.isVisible();
    addBytes(&visible, sizeof(visible));
    if (!visible) {
        return;
    }
    const engine::AffineTransform transform = node.localToParentTransform();
    const engine::Size size = node.getContentSize();
    addBytes(&transform, sizeof(transform));
    addBytes(&size, sizeof(size));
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
    if (const auto* shapes = dynamic_cast<const engine::DrawNode*>(&node)) {
        addVertices(*shapes);
    }
    engine::Array* children = node.getChildren();
    const uint32_t count = children != nullptr ? children->count() : 0u;
    addBytes(&count, sizeof(count));
    if (count == 0) {
        return;
    }
    node.sortChildren();
    for (uint32_t i = 0; i < count; ++i) {
        auto* child = static_cast<engine::Node*>(children->objectAt(i));
        const int z = child->getZOrder();
        addBytes(&z, sizeof(z));
        addNode(*child);
    }
}

bool PictureKey::coversDrawing(engine::Node& node) {
    if (!node.isVisible()) {
        return true;
    }
    if (dynamic_cast<engine::RenderTexture*>(&node) != nullptr || dynamic_cast<engine::AtlasNode*>(&node) != nullptr ||
        dynamic_cast<engine::ParticleBatchNode*>(&node) != nullptr ||
        dynamic_cast<engine::ParticleSystem*>(&node) != nullptr || dynamic_cast<TexturedLayer*>(&node) != nullptr ||
        dynamic_cast<engine::Scene*>(&node) != nullptr || dynamic_cast<OwnDrawnBox*>(&node) != nullptr) {
        return false;
    }
    engine::Array* children = node.getChildren();
    for (uint32_t i = 0; children != nullptr && i < children->count(); ++i) {
        if (!coversDrawing(*static_cast<engine::Node*>(children->objectAt(i)))) {
            return false;
        }
    }
    return true;
}

}  // namespace game
