/*
 * Walks a node tree depth first and writes what decides each node's pixels into one byte string,
 * so that comparing two pictures becomes comparing bytes. A small fixed buffer gathers a node's
 * own fields, which reach the key in one append, followed by a draw node's vertices, a render
 * texture's sprite and then the children. The first node that cannot be told empties the key and
 * ends the whole walk. Adding only appends, so a key that is used again has to be cleared first.
 */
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

bool ownDrawingTold = true;

namespace {

// These types draw from data the gathered fields do not hold, so they are refused before anything
// of theirs is written.
bool drawsFromOwnState(engine::Node& node) {
    return dynamic_cast<engine::ParticleSystem*>(&node) != nullptr ||
           dynamic_cast<engine::ParticleBatchNode*>(&node) != nullptr ||
           dynamic_cast<engine::AtlasNode*>(&node) != nullptr || dynamic_cast<TexturedLayer*>(&node) != nullptr ||
           dynamic_cast<engine::Scene*>(&node) != nullptr;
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
    // The count goes in ahead of the vertices, so the end of one run cannot be mistaken for the
    // start of whatever is added next.
    addBytes(&count, sizeof(count));
    if (count > 0 && node.vertices() != nullptr) {
        addBytes(node.vertices(), sizeof(engine::ShapeVertex) * count);
    }
}

namespace {

// A node's own fields, gathered to go into the key in one piece (the walk
// runs over every node of a kept layer at every visit).
class Fields {
public:
    template <typename Value>
    void add(const Value& value) {
        // The limit is for a single value; all the fields of one node together must fit the 192
        // bytes below. Values are packed without gaps and compared as bytes, so 0.0 and -0.0 count
        // as different, which costs no more than a redraw.
        static_assert(sizeof(Value) <= 32);
        std::memcpy(bytes_ + size_, &value, sizeof(Value));
        size_ += sizeof(Value);
    }
    const unsigned char* data() const { return bytes_; }
    std::size_t size() const { return size_; }

private:
    unsigned char bytes_[192];
    std::size_t size_ = 0;
};

// The transform is relative to the parent, so moving a node changes its own entry and not those of
// its descendants. Where the parents of the walk's first node stand is therefore not in the key.
void addPlacement(engine::Node& node, Fields& fields) {
    fields.add(node.getZOrder());
    fields.add(node.localToParentTransform());
    fields.add(node.getContentSize());
    fields.add(static_cast<const void*>(node.getShaderProgram()));
}

// 0 can stand for "no texture" because GL never hands out 0 as a texture name.
uint32_t textureName(const engine::Texture2D* texture) { return texture != nullptr ? texture->getName() : 0u; }

}  // namespace

bool PictureKey::addNode(engine::Node& node) {
    if (!tellsAll_) {
        return false;
    }
    // Its address and type: another node in its place is another picture.
    Fields fields;
    fields.add(static_cast<const void*>(&node));
    fields.add(static_cast<const void*>(&typeid(node)));
    const bool visible = node.isVisible();
    fields.add(visible);
    // A hidden node ends here with its children unread, so changes beneath it leave the key as it
    // was.
    if (!visible) {
        addBytes(fields.data(), fields.size());
        return true;
    }
    engine::RenderTexture* picture = nullptr;
    const engine::DrawNode* shapes = nullptr;
    // Sprites first: most of a picture's nodes are (a label's letters).
    if (auto* sprite = dynamic_cast<engine::Sprite*>(&node)) {
        // A sprite with a draw() of its own is refused outright; addOwnDrawing is asked only of
        // nodes that are not sprites.
        if (dynamic_cast<OwnDrawnBox*>(&node) != nullptr) {
            return untold();
        }
        addPlacement(node, fields);
        fields.add(sprite->getDisplayedColor());
        fields.add(sprite->getDisplayedOpacity());
        fields.add(sprite->getBlendFunc());
        fields.add(textureName(sprite->getTexture()));
        fields.add(sprite->getTextureRectangle());
        fields.add(sprite->getOffsetPosition());
        fields.add(sprite->isHorizontalFlip());
        fields.add(sprite->isVerticalFlip());
        fields.add(sprite->isTextureRectRotated());
    } else {
        if (drawsFromOwnState(node)) {
            return untold();
        }
        // A node drawing in a draw() of its own is told only by itself.
        if (const auto* own = dynamic_cast<const OwnDrawnBox*>(&node);
            own != nullptr && (!ownDrawingTold || !own->addOwnDrawing(*this))) {
            return untold();
        }
        // Whatever addOwnDrawing wrote is already in the key at this point, ahead of this node's
        // fields, which are still waiting in the buffer.
        addPlacement(node, fields);
        if (const auto* coloured = dynamic_cast<const engine::RGBAProtocol*>(&node)) {
            fields.add(coloured->getDisplayedColor());
            fields.add(coloured->getDisplayedOpacity());
        }
        if (const auto* blended = dynamic_cast<const engine::BlendProtocol*>(&node)) {
            fields.add(blended->getBlendFunc());
        }
        if (const auto* textured = dynamic_cast<const engine::TextureProtocol*>(&node)) {
            fields.add(textureName(textured->getTexture()));
        }
        if ((shapes = dynamic_cast<const engine::DrawNode*>(&node)) != nullptr) {
            fields.add(shapes->maxBlend);
            fields.add(shapes->getBlendFunc());
        } else if ((picture = dynamic_cast<engine::RenderTexture*>(&node)) != nullptr) {
            // Its pixels change only with a capture.
            fields.add(picture->captureCount());
        }
    }
    engine::Array* children = node.getChildren();
    const uint32_t count = children != nullptr ? children->count() : 0u;
    // The child count keeps the tree's shape in the key: a node with one child and a sibling after
    // it writes 1, while the same three nodes as a parent with two children write 2.
    fields.add(count);
    addBytes(fields.data(), fields.size());
    if (shapes != nullptr) {
        addVertices(*shapes);
    }
    // What shows a render texture's picture is its sprite.
    if (picture != nullptr && picture->getSprite() != nullptr && !addNode(*picture->getSprite())) {
        return false;
    }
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

// The flag, not the emptied bytes, is what makes the key unequal: two empty byte strings would
// compare equal. It stays down until clear(), and until then addNode returns at once.
bool PictureKey::untold() {
    tellsAll_ = false;
    bytes_.clear();
    return false;
}

}  // namespace game
