/*
 * Keeps two parallel arrays in step, the descendants list and the atlas's quads, so that a whole
 * tree of sprites can be drawn with one call. Adding appends a sprite and its subtree at the end
 * of both arrays, and removing closes the gap in both. Neither sorts at once: adding and
 * reordering only mark the order dirty, and the next visit sorts the tree and renumbers it by
 * swapping entries. The visit then applies the node's transform, lets the members refresh their
 * quads and draws the atlas. A successful initWithTexture must come before any child is added,
 * since it creates both arrays.
 */
#include "engine/render/SpriteBatchNode.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/MatrixStack.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureAtlas.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/NodeChildren.h"

namespace engine {

namespace {

// The cast is unchecked: it relies on the list being filled from appendOne alone, which takes only
// sprites.
Sprite* spriteAt(const Array* array, uint32_t index) {
    return static_cast<Sprite*>(array->objectAt(index));
}

}  // namespace

SpriteBatchNode::SpriteBatchNode() : capacityLimit_(TextureAtlas::maxCapacity) {}

SpriteBatchNode::~SpriteBatchNode() {
    // Members that outlive the batch (held elsewhere) must not point at it.
    if (descendants_ != nullptr) {
        // The list stays null until initWithTexture succeeds, so a batch deleted after a failed
        // initialisation skips this loop.
        for (uint32_t i = 0; i < descendants_->count(); ++i) {
            spriteAt(descendants_, i)->setBatchNode(nullptr);
        }
    }
    releaseReference(descendants_);
    releaseReference(textureAtlas_);
}

SpriteBatchNode* SpriteBatchNode::createFromFile(const std::string& file) {
    auto* batch = new SpriteBatchNode();
    if (!batch->initWithFile(file)) {
        delete batch;
        return nullptr;
    }
    return autoreleased(batch);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, uint32_t capacity) {
    auto* batch = new SpriteBatchNode();
    if (!batch->initWithTexture(texture, capacity)) {
        delete batch;
        return nullptr;
    }
    return autoreleased(batch);
}

bool SpriteBatchNode::init() {
    auto* texture = new Texture2D();
    texture->autorelease();
    // Capacity 0 is turned into defaultCapacity by initWithTexture, so the atlas starts with room
    // for 29 quads.
    return initWithTexture(texture, 0);
}

bool SpriteBatchNode::initWithFile(const std::string& file) {
    Texture2D* texture = TextureCache::instance()->addImage(file);
    if (texture == nullptr) {
        logMessage("SPRITE BATCH IMAGE COULD NOT BE LOADED: %s", file.c_str());
        return false;
    }
    return initWithTexture(texture, defaultCapacity);
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, uint32_t capacity) {
    if (texture == nullptr) {
        logMessage("SPRITE BATCH WITHOUT A TEXTURE REFUSED");
        return false;
    }
    blendFunc_ = blendPremultiplied;
    if (capacity == 0) {
        capacity = defaultCapacity;
    }
    // The new atlas is built before the old one is released, so when it fails to initialise the
    // node still has its previous atlas and descendants.
    auto* atlas = new TextureAtlas();
    if (!atlas->initWithTexture(texture, capacity)) {
        atlas->release();
        return false;
    }
    releaseReference(textureAtlas_);
    textureAtlas_ = atlas;
    if (!texture->hasPremultipliedAlpha()) {
        blendFunc_ = blendStraightAlpha;
    }
    releaseReference(descendants_);
    descendants_ = new Array(capacity);
    ShaderCache* shaders = ShaderCache::instance();
    // Without a shader cache the node gets a null program; initialisation still succeeds, but draw
    // then returns without drawing.
    setShaderProgram(shaders != nullptr ? shaders->programByName("ShaderPositionTextureColor") : nullptr);
    return true;
}

Texture2D* SpriteBatchNode::getTexture() const {
    return textureAtlas_ != nullptr ? textureAtlas_->getTexture() : nullptr;
}

void SpriteBatchNode::setTexture(Texture2D* texture) {
    if (textureAtlas_ != nullptr) {
        textureAtlas_->setTexture(texture);
    }
    if (texture != nullptr && !texture->hasPremultipliedAlpha()) {
        blendFunc_ = blendStraightAlpha;
    }
}

void SpriteBatchNode::addChildWithZAndTag(Node* child, int zOrder, int tag) {
    if (child != nullptr && child->getParent() == nullptr && dynamic_cast<Sprite*>(child) == nullptr) {
        logMessage("SPRITE BATCH %d REFUSES A CHILD THAT IS NOT A SPRITE: NODE %d", getSerial(), child->getSerial());
        return;
    }
    Node::addChildWithZAndTag(child, zOrder, tag);
    // The parent is tested after the base call, so a child that Node did not attach here, such as
    // one that belongs to another node, gets no quad.
    if (child != nullptr && child->getParent() == this) {
        appendSprite(static_cast<Sprite*>(child));
    }
}

void SpriteBatchNode::removeChildNode(Node* child, bool cleanup) {
    Array* children = getChildren();
    if (child == nullptr || children == nullptr || !children->containsObject(child)) {
        return;
    }
    // The atlas entry goes first, while the child is still attached and sure to be alive; the base
    // call may drop the last reference to it.
    removeSpriteFromAtlas(static_cast<Sprite*>(child));
    Node::removeChildNode(child, cleanup);
}

void SpriteBatchNode::removeAllChildNodes(bool cleanup) {
    if (descendants_ != nullptr) {
        // Members are detached before the base call drops the children. The list still retains
        // them during that call and is emptied afterwards. Resetting the quad count once at the
        // end avoids moving quads for each sprite.
        for (uint32_t i = 0; i < descendants_->count(); ++i) {
            spriteAt(descendants_, i)->setBatchNode(nullptr);
        }
    }
    Node::removeAllChildNodes(cleanup);
    if (descendants_ != nullptr) {
        while (descendants_->count() > 0) {
            descendants_->removeLastObject();
        }
    }
    if (textureAtlas_ != nullptr) {
        textureAtlas_->setTotalQuads(0);
    }
}

void SpriteBatchNode::reorderChild(Node* child, int zOrder) {
    if (child == nullptr || zOrder == child->getZOrder()) {
        return;
    }
    // The child keeps its atlas slot until the next sort. An unchanged z order returned above, so
    // it neither triggers a sort nor uses up an arrival number.
    setReorderChildDirty(true);
    child->setArrivalOrder(arrivalCounter++);
    child->storeZOrder(zOrder);
}

void SpriteBatchNode::appendSprite(Sprite* sprite) {
    setReorderChildDirty(true);
    appendOne(sprite);
}

// Adds one sprite and then, depth first, its sprite children. When the atlas is full and cannot
// grow, it returns before the recursion, so the sprite's whole subtree is left out with it.
void SpriteBatchNode::appendOne(Sprite* sprite) {
    sprite->setBatchNode(this);
    sprite->setQuadDirty(true);
    uint32_t total = textureAtlas_->getTotalQuads();
    if (total == textureAtlas_->getCapacity()) {
        const uint32_t capacity = textureAtlas_->getCapacity();
        const uint32_t grown = grownCapacity(capacity, capacityLimit_);
        if (grown == capacity || !textureAtlas_->resizeCapacity(grown)) {
            // Said once while the batch stays full, not once per sprite.
            if (!fullLogged_) {
                logMessage("SPRITE BATCH %d IS FULL AT %u SPRITES: SPRITE %d AND ANY MORE ARE LEFT OUT", getSerial(),
                           total, sprite->getSerial());
                fullLogged_ = true;
            }
            sprite->setBatchNode(nullptr);
            return;
        }
        total = textureAtlas_->getTotalQuads();
    }
    // A successful add re-arms the log line, so a batch that has room again and later fills up
    // reports it once more.
    fullLogged_ = false;
    const uint32_t index = descendants_->count();
    descendants_->addObject(sprite);
    sprite->setAtlasIndex(static_cast<int32_t>(index));
    // The pointer is fetched after any resize, because growing the atlas can move its storage.
    SpriteQuad* quads = textureAtlas_->getQuads();
    if (index < total) {
        std::memmove(static_cast<void*>(quads + index + 1), quads + index, sizeof(SpriteQuad) * (total - index));
    }
    quads[index] = sprite->getQuad();
    textureAtlas_->setTotalQuads(total + 1);
    forEachChildOfType<Sprite>(sprite, [this](Sprite* child) { appendOne(child); });
}

uint32_t SpriteBatchNode::grownCapacity(uint32_t capacity, uint32_t limit) {
    if (capacity >= limit) {
        return capacity;
    }
    // Adding 1 before the division guarantees growth even for tiny capacities: 1 becomes 2 * 4 / 3
    // = 2, where 1 * 4 / 3 would stay at 1. The sum is done in 64 bits so that a large capacity
    // cannot overflow before it is cut to the limit.
    const uint64_t grown = (uint64_t{capacity} + 1) * 4 / 3;
    return static_cast<uint32_t>(std::min<uint64_t>(grown, limit));
}

void SpriteBatchNode::setCapacityLimit(uint32_t limit) {
    capacityLimit_ = std::min(limit, TextureAtlas::maxCapacity);
}

void SpriteBatchNode::removeSpriteFromAtlas(Sprite* sprite) {
    // Removing the sprite from the list drops the list's reference, so this one keeps it alive
    // until removeOne has walked its children.
    RefPtr<Sprite> keep(sprite);
    removeOne(sprite);
}

void SpriteBatchNode::removeOne(Sprite* sprite) {
    const int32_t atlasIndex = sprite->getAtlasIndex();
    const uint32_t total = textureAtlas_->getTotalQuads();
    if (atlasIndex >= 0 && static_cast<uint32_t>(atlasIndex) < total) {
        const auto index = static_cast<uint32_t>(atlasIndex);
        SpriteQuad* quads = textureAtlas_->getQuads();
        // Closes the gap by moving the later quads down one place. Removing index 2 of 5 moves 5 -
        // 2 - 1 = 2 quads, and the loop below renumbers sprites 3 and 4 to 2 and 3.
        std::memmove(static_cast<void*>(quads + index), quads + index + 1, sizeof(SpriteQuad) * (total - index - 1));
        textureAtlas_->setTotalQuads(total - 1);
    }
    sprite->setBatchNode(nullptr);
    // The atlas index is the sprite's place in the list; the search is the fallback.
    uint32_t position = Array::npos;
    if (atlasIndex >= 0 && static_cast<uint32_t>(atlasIndex) < descendants_->count() &&
        descendants_->objectAt(static_cast<uint32_t>(atlasIndex)) == sprite) {
        position = static_cast<uint32_t>(atlasIndex);
    } else {
        position = descendants_->indexOf(sprite);
    }
    if (position != Array::npos) {
        descendants_->removeAt(position);
        for (uint32_t i = position; i < descendants_->count(); ++i) {
            Sprite* later = spriteAt(descendants_, i);
            later->setAtlasIndex(later->getAtlasIndex() - 1);
        }
    }
    forEachChildOfType<Sprite>(sprite, [this](Sprite* child) { removeOne(child); });
}

void SpriteBatchNode::sortChildren() {
    if (!isReorderChildDirty()) {
        return;
    }
    Node::sortChildren();
    Array* children = getChildren();
    if (children == nullptr || children->count() == 0) {
        return;
    }
    // Each subtree must be in order before numbering starts, because updateAtlasIndex relies on
    // children sorted by z order.
    for (Object* child : *children) {
        static_cast<Node*>(child)->sortChildren();
    }
    int32_t index = 0;
    for (Object* child : *children) {
        updateAtlasIndex(static_cast<Sprite*>(child), index);
    }
}

// Numbers the subtree in drawing order, with index as a running counter shared by the whole
// recursion. For a parent with children at z -1 and 2, starting from 0, the first child gets 0,
// the parent 1 and the second child 2.
void SpriteBatchNode::updateAtlasIndex(Sprite* sprite, int32_t& index) {
    const Array* children = sprite->getChildren();
    if (children == nullptr || children->count() == 0) {
        placeInAtlas(sprite, index);
        return;
    }
    bool placed = false;
    // With sorted children, a first z order of 0 or more means that none is negative, so the
    // parent goes before them all.
    if (static_cast<Node*>(children->objectAt(0))->getZOrder() >= 0) {
        placeInAtlas(sprite, index);
        placed = true;
    }
    for (uint32_t i = 0; i < children->count(); ++i) {
        auto* child = static_cast<Sprite*>(children->objectAt(i));
        if (!placed && child->getZOrder() >= 0) {
            placeInAtlas(sprite, index);
            placed = true;
        }
        updateAtlasIndex(child, index);
    }
    // Every child had a negative z order, so the parent is drawn last, on top of them.
    if (!placed) {
        placeInAtlas(sprite, index);
    }
}

void SpriteBatchNode::placeInAtlas(Sprite* sprite, int32_t& index) {
    const int32_t old = sprite->getAtlasIndex();
    sprite->setAtlasIndex(index);
    sprite->setArrivalOrder(0);
    // A sprite already in its slot needs no swap, so a tree whose order did not change moves no
    // quads.
    if (old != index) {
        swapAtlasEntries(old, index);
    }
    ++index;
}

void SpriteBatchNode::swapAtlasEntries(int32_t oldIndex, int32_t newIndex) {
    const auto count = static_cast<int32_t>(descendants_->count());
    // Only a sprite the full atlas left out can be outside the list.
    if (oldIndex < 0 || newIndex < 0 || oldIndex >= count || newIndex >= count) {
        return;
    }
    Object** items = descendants_->data()->items;
    // The sprite displaced from newIndex takes the old slot; the caller has already numbered the
    // other one. With A, B, C in slots 0 to 2 and C due first, A gets index 2 and the list becomes
    // C, B, A. A's final place is settled when the walk reaches it.
    static_cast<Sprite*>(items[newIndex])->setAtlasIndex(oldIndex);
    std::swap(items[oldIndex], items[newIndex]);
    SpriteQuad* quads = textureAtlas_->getQuads();
    std::swap(quads[oldIndex], quads[newIndex]);
}

void SpriteBatchNode::visit() {
    if (!isVisible()) {
        return;
    }
    pushMatrix();
    // Sorting comes before draw because the members write their quads at their atlas indices,
    // which must be final by then.
    sortChildren();
    applyTransform();
    draw();
    popMatrix();
    setArrivalOrder(0);
}

void SpriteBatchNode::draw() {
    if (textureAtlas_ == nullptr || textureAtlas_->getTotalQuads() == 0) {
        return;
    }
    GLProgram* program = getShaderProgram();
    if (program == nullptr) {
        return;
    }
    // The program is bound before its uniforms are uploaded, since OpenGL's plain uniform calls
    // act on the program in use.
    useProgram(program->getProgramHandle());
    program->uploadBuiltinUniforms();
    if (Array* children = getChildren()) {
        for (Object* child : *children) {
            // Only direct children are called here; each sprite passes the update on to its own
            // children. This must finish before drawQuads, or the atlas would be drawn with
            // outdated quads.
            static_cast<Node*>(child)->updateChildTransforms();
        }
    }
    setBlendFunction(blendFunc_.src, blendFunc_.dst);
    textureAtlas_->drawQuads();
}

}  // namespace engine
