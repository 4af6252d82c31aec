#include "game/gui/PictureKey.h"

#include <cstring>
#include <typeinfo>

#include "engine/base/Array.h"
#include "engine/base/Geometry.h"
#include "engine/render/AtlasNode.h"
#include "engine/render/BlendProtocol.h"
#include "engine/render/DrawNodeBuffer.h"
#include "engine/render/ParticleBatchNode.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureProtocol.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/RGBAProtocol.h"
#include "engine/scene/Scene.h"
#include "game/gui/DrawnExtent.h"
#include "game/gui/TexturedLayer.h"

namespace game {

namespace {

bool drawsFromOwnState(engine::Node& node) {
    return dynamic_cast<engine::ParticleSystem*>(&node) != nullptr ||
           dynamic_cast<engine::ParticleBatchNode*>(&node) != nullptr ||
           dynamic_cast<engine::AtlasNode*>(&node) != nullptr || dynamic_cast<TexturedLayer*>(&node) != nullptr ||
           dynamic_cast<engine::Scene*>(&node) != nullptr || dynamic_cast<OwnDrawnBox*>(&node) != nullptr;
}

}  // namespace

void PictureKey::addBytes(const void* data, std::size_t size) {
    const std::size_t at = bytes_.size();
    bytes_.resize(at + size);
    std::memcpy(bytes_.data() + at, data, size);
}

void PictureKey::addNumber(float value) { addBytes(&value, sizeof(value)); }

void PictureKey::addWord(uint64_t value) { addBytes(&value, sizeof(value)); }

void PictureKey::addAddress(const void* address) { addWord(reinterpret_cast<uintptr_t>(address)); }

void PictureKey::addVertices(const engine::DrawNode& node) {
    const uint32_t count = node.vertexCount();
    addBytes(&count, sizeof(count));
    if (count > 0 && node.vertices() != nullptr) {
        addBytes(node.vertices(), sizeof(engine::ShapeVertex) * count);
    }
}

bool PictureKey::addNode(engine::Node& node) {
    if (!tellsAll_) {
        return false;
    }
    // Its address and type: another node in its place is another picture.
    addAddress(&node);
    addWord(typeid(node).hash_code());
    const bool visible = node.isVisible();
    addBytes(&visible, sizeof(visible));
    if (!visible) {
        return true;
    }
    if (drawsFromOwnState(node)) {
        tellsAll_ = false;
        bytes_.clear();
        return false;
    }
    addNodeOwnState(node);
    engine::Array* children = node.getChildren();
    const uint32_t count = children != nullptr ? children->count() : 0u;
    addBytes(&count, sizeof(count));
    if (count == 0) {
        return true;
    }
    // In the order they are drawn in.
    node.sortChildren();
    for (uint32_t i = 0; i < count; ++i) {
        if (!addNode(*static_cast<engine::Node*>(children->objectAt(i)))) {
            return false;
        }
    }
    return true;
}

void PictureKey::addNodeOwnState(engine::Node& node) {
    const int z = node.getZOrder();
    const engine::AffineTransform transform = node.localToParentTransform();
    const engine::Size size = node.getContentSize();
    addBytes(&z, sizeof(z));
    addBytes(&transform, sizeof(transform));
    addBytes(&size, sizeof(size));
    addAddress(node.getShaderProgram());
    if (const auto* coloured = dynamic_cast<const engine::RGBAProtocol*>(&node)) {
        const engine::RgbColor colour = coloured->getDisplayedColor();
        const uint8_t opacity = coloured->getDisplayedOpacity();
        addBytes(&colour, sizeof(colour));
        addBytes(&opacity, sizeof(opacity));
    }
    if (const auto* blended = dynamic_cast<const engine::BlendProtocol*>(&node)) {
        const engine::BlendFunc blend = blended->getBlendFunc();
        addBytes(&blend, sizeof(blend));
    }
    if (const auto* textured = dynamic_cast<const engine::TextureProtocol*>(&node)) {
        const uint32_t texture = textured->getTexture() != nullptr ? textured->getTexture()->getName() : 0u;
        addBytes(&texture, sizeof(texture));
    }
    if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&node)) {
        const engine::Rect rect = sprite->getTextureRectangle();
        const engine::Point offset = sprite->getOffsetPosition();
        const bool flags[3] = {sprite->isHorizontalFlip(), sprite->isVerticalFlip(), sprite->isTextureRectRotated()};
        addBytes(&rect, sizeof(rect));
        addBytes(&offset, sizeof(offset));
        addBytes(flags, sizeof(flags));
    } else if (auto* picture = dynamic_cast<engine::RenderTexture*>(&node)) {
        // Its pixels change only with a capture; what shows is its sprite.
        addWord(picture->captureCount());
        if (engine::Sprite* shown = picture->getSprite()) {
            addNode(*shown);
        }
    } else if (const auto* shapes = dynamic_cast<const engine::DrawNode*>(&node)) {
        const engine::BlendFunc blend = shapes->getBlendFunc();
        addBytes(&shapes->maxBlend, sizeof(shapes->maxBlend));
        addBytes(&blend, sizeof(blend));
        addVertices(*shapes);
    }
}

}  // namespace game
