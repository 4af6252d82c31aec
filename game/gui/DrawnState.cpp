/*
 * Walks a node tree depth first and flattens what would be drawn into one list of 64-bit words, so
 * that two walks can be compared word by word. recordDrawnState writes the properties nodes have
 * in common, hands sprites and shapes to recorders of their own, then calls itself for the
 * children in array order. Each call wraps the same vector in its own Writer, so the words of the
 * whole subtree land in one sequence. Words are only appended: a caller that wants a fresh record
 * must pass an emptied vector.
 */
#include "game/gui/DrawnState.h"

#include <bit>
#include <cstring>
#include <typeinfo>

#include "engine/base/Array.h"
#include "engine/base/Geometry.h"
#include "engine/render/AtlasNode.h"
#include "engine/render/DrawNodeBuffer.h"
#include "engine/render/ParticleBatchNode.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/RGBAProtocol.h"
#include "engine/scene/Scene.h"
#include "game/gui/DrawnExtent.h"

namespace game {

namespace {

// A bool, a uint8_t or a uint32_t would convert equally well to uint64_t and to float, and the
// call would not compile as ambiguous. That is why callers wrap such values in uint64_t{...}.
class Writer {
public:
    explicit Writer(std::vector<uint64_t>& record) : record_(record) {}
    void add(uint64_t value) { record_.push_back(value); }
    // Keeps the bits, not the value, so the comparison is exact: 1.0f is stored as 0x3f800000, and
    // 0.0f and -0.0f count as different.
    void add(float value) { record_.push_back(std::bit_cast<uint32_t>(value)); }
    // The address serves as an identity only. Nothing is retained, so a recorded pointer must not
    // be followed later.
    void add(const void* pointer) { record_.push_back(reinterpret_cast<uintptr_t>(pointer)); }
    void add(engine::RgbColor color) {
        // One word per colour: red 255, green 128, blue 0 gives 0xff8000.
        record_.push_back((uint64_t{color.r} << 16) | (uint64_t{color.g} << 8) | uint64_t{color.b});
    }
    void add(const engine::Rect& rect) {
        add(rect.origin.x);
        add(rect.origin.y);
        add(rect.size.width);
        add(rect.size.height);
    }

private:
    std::vector<uint64_t>& record_;
};

// The casts catch derived classes too. The last one asks for an interface that is not itself a
// node, so only a run-time cast can find it.
bool drawsFromOwnState(engine::Node& node) {
    return dynamic_cast<engine::ParticleSystem*>(&node) != nullptr ||
           dynamic_cast<engine::ParticleBatchNode*>(&node) != nullptr ||
           dynamic_cast<engine::AtlasNode*>(&node) != nullptr || dynamic_cast<engine::Scene*>(&node) != nullptr ||
           dynamic_cast<OwnDrawnBox*>(&node) != nullptr;
}

uint64_t textureName(const engine::Texture2D* texture) {
    return texture != nullptr ? texture->getName() : 0;
}

// Repeats some of what recordDrawnState writes for a sprite node, because it must also be complete
// for the sprite inside a render texture, which is reached through getSprite().
void recordSprite(engine::Sprite& sprite, Writer& out) {
    out.add(&sprite);
    out.add(uint64_t{sprite.isVisible()});
    out.add(uint64_t{sprite.getDisplayedOpacity()});
    out.add(sprite.getDisplayedColor());
    out.add(sprite.getShaderProgram());
    const engine::AffineTransform transform = sprite.localToParentTransform();
    for (const float value : {transform.a, transform.b, transform.c, transform.d, transform.tx, transform.ty}) {
        out.add(value);
    }
    out.add(textureName(sprite.getTexture()));
    out.add(sprite.getTextureRectangle());
    out.add(sprite.getOffsetPosition().x);
    out.add(sprite.getOffsetPosition().y);
    out.add(uint64_t{sprite.isHorizontalFlip()});
    out.add(uint64_t{sprite.isVerticalFlip()});
    out.add(uint64_t{sprite.isTextureRectRotated()});
    out.add(uint64_t{sprite.getBlendFunc().src});
    out.add(uint64_t{sprite.getBlendFunc().dst});
}

// Every byte of the vertices: the shapes are the node's own state.
void recordShapes(const engine::DrawNode& shapes, Writer& out) {
    out.add(uint64_t{shapes.maxBlend});
    out.add(uint64_t{shapes.getBlendFunc().src});
    out.add(uint64_t{shapes.getBlendFunc().dst});
    // The count goes in before the vertices, so a change in their number shows even when the
    // vertex pointer is null and none follow.
    out.add(uint64_t{shapes.vertexCount()});
    const engine::ShapeVertex* vertices = shapes.vertices();
    for (uint32_t i = 0; vertices != nullptr && i < shapes.vertexCount(); ++i) {
        // Copied as raw 32-bit words, which covers the whole vertex as long as its size is a
        // multiple of four.
        uint32_t words[sizeof(engine::ShapeVertex) / sizeof(uint32_t)];
        std::memcpy(words, &vertices[i], sizeof(words));
        for (const uint32_t word : words) {
            out.add(uint64_t{word});
        }
    }
}

}  // namespace

bool recordDrawnState(engine::Node& node, std::vector<uint64_t>& record) {
    Writer out(record);
    out.add(&node);
    // The address alone could belong to a new node of another type made where an old one was
    // freed; the type's hash tells those two apart.
    out.add(static_cast<uint64_t>(typeid(node).hash_code()));
    out.add(uint64_t{node.isVisible()});
    // A hidden node ends its record here, children included, so changes below it do not alter the
    // record. The test must stay ahead of drawsFromOwnState: a hidden particle system then does
    // not spoil the record.
    if (!node.isVisible()) {
        return true;
    }
    if (drawsFromOwnState(node)) {
        return false;
    }
    // Goes through uint32_t so that a negative z is not sign-extended: -1 is written as
    // 0xffffffff.
    out.add(static_cast<uint64_t>(static_cast<uint32_t>(node.getZOrder())));
    const engine::AffineTransform transform = node.localToParentTransform();
    for (const float value : {transform.a, transform.b, transform.c, transform.d, transform.tx, transform.ty}) {
        out.add(value);
    }
    out.add(node.getContentSize().width);
    out.add(node.getContentSize().height);
    out.add(node.getShaderProgram());
    if (const auto* rgba = dynamic_cast<const engine::RGBAProtocol*>(&node)) {
        out.add(uint64_t{rgba->getDisplayedOpacity()});
        out.add(rgba->getDisplayedColor());
    }
    if (auto* sprite = dynamic_cast<engine::Sprite*>(&node)) {
        recordSprite(*sprite, out);
    } else if (auto* texture = dynamic_cast<engine::RenderTexture*>(&node)) {
        // Its pixels change only with a capture; what shows is its sprite.
        out.add(texture->captureCount());
        if (engine::Sprite* shown = texture->getSprite()) {
            recordSprite(*shown, out);
        }
    } else if (const auto* shapes = dynamic_cast<const engine::DrawNode*>(&node)) {
        recordShapes(*shapes, out);
    } else if (auto* batch = dynamic_cast<engine::SpriteBatchNode*>(&node)) {
        out.add(textureName(batch->getTexture()));
        out.add(uint64_t{batch->getBlendFunc().src});
        out.add(uint64_t{batch->getBlendFunc().dst});
    }
    engine::Array* children = node.getChildren();
    // The count fixes the shape of the tree. Without it, a child holding a grandchild and two
    // children side by side would differ only in their own words, not in their nesting.
    out.add(uint64_t{children != nullptr ? children->count() : 0u});
    for (uint32_t i = 0; children != nullptr && i < children->count(); ++i) {
        // A failure anywhere below stops the walk at once and leaves the words written so far in
        // the vector. The cast relies on the array holding nodes only.
        if (!recordDrawnState(*static_cast<engine::Node*>(children->objectAt(i)), record)) {
            return false;
        }
    }
    return true;
}

}  // namespace game
