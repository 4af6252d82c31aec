/*
 * Draws many particle systems with one atlas, one program and one blend function. Adding, removing
 * or reordering a child changes both the child list and the quad ranges in the atlas, and the two
 * must stay in the same order, so each change ends with the atlas indexes being summed afresh.
 * Between those changes the systems write their own quads at their atlas index and call
 * disableParticle for particles that die. Visiting applies the batch's transform and draws the
 * atlas without going through the children.
 */
#include "engine/render/ParticleBatchNode.h"

#include <algorithm>
#include <cstring>

#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/MatrixStack.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureAtlas.h"

namespace engine {

namespace {

// The unchecked cast relies on addChildWithZAndTag, which admits nothing but particle systems.
ParticleSystem* systemAt(const Array* children, uint32_t index) {
    return static_cast<ParticleSystem*>(children->objectAt(index));
}

// Moves one child from `from` to `to` in the list, the others keeping their order.
void moveChild(Array* children, uint32_t from, uint32_t to) {
    // Works on the array's items in place, so no reference counts change. With A B C D, moving 3
    // to 1 gives A D B C, and moving 0 to 2 gives B C A D.
    Object** items = children->data()->items;
    if (from < to) {
        std::rotate(items + from, items + from + 1, items + to + 1);
    } else if (to < from) {
        std::rotate(items + to, items + from, items + from + 1);
    }
}

}  // namespace

ParticleBatchNode::ParticleBatchNode() = default;

ParticleBatchNode::~ParticleBatchNode() {
    // Children held elsewhere must not keep writing into this atlas.
    if (Array* children = getChildren()) {
        for (uint32_t i = 0; i < children->count(); ++i) {
            systemAt(children, i)->setBatchNode(nullptr);
        }
    }
    releaseReference(textureAtlas_);
}

ParticleBatchNode* ParticleBatchNode::createForTexture(Texture2D* texture) {
    auto* batch = new ParticleBatchNode();
    if (batch->initWithTexture(texture)) {
        return autoreleased(batch);
    }
    batch->release();
    return nullptr;
}

// The new atlas is complete before the old one is released, so a failure leaves the node as it
// was. The creation reference passes to textureAtlas_, hence no retain. Without a shader cache the
// program is null and draw does nothing.
bool ParticleBatchNode::initWithTexture(Texture2D* texture) {
    auto* atlas = new TextureAtlas();
    if (!atlas->initWithTexture(texture, defaultCapacity)) {
        atlas->release();
        return false;
    }
    releaseReference(textureAtlas_);
    textureAtlas_ = atlas;
    blendFunc_ = blendPremultiplied;
    ShaderCache* shaders = ShaderCache::instance();
    setShaderProgram(shaders ? shaders->programByName("ShaderPositionTextureColor") : nullptr);
    return true;
}

void ParticleBatchNode::setTextureAtlas(TextureAtlas* atlas) {
    // Retained before the old one is released, so that passing the atlas already held cannot free
    // it.
    if (atlas != nullptr) {
        atlas->retain();
    }
    releaseReference(textureAtlas_);
    textureAtlas_ = atlas;
}

Texture2D* ParticleBatchNode::getTexture() const { return textureAtlas_ ? textureAtlas_->getTexture() : nullptr; }

void ParticleBatchNode::setTexture(Texture2D* texture) {
    if (textureAtlas_ != nullptr) {
        textureAtlas_->setTexture(texture);
    }
    if (texture != nullptr && !texture->hasPremultipliedAlpha() && blendFunc_ == blendPremultiplied) {
        blendFunc_ = blendStraightAlpha;
    }
}

uint32_t ParticleBatchNode::positionForZ(int zOrder) const {
    const Array* children = getChildren();
    if (children == nullptr) {
        return 0;
    }
    const uint32_t count = children->count();
    for (uint32_t i = 0; i < count; ++i) {
        // Strictly greater, so equal z goes after its equals: among z values 0, 1, 1, 3 a new 1
        // gets position 3.
        if (systemAt(children, i)->getZOrder() > zOrder) {
            return i;
        }
    }
    return count;
}

void ParticleBatchNode::addChildWithZAndTag(Node* child, int zOrder, int tag) {
    auto* system = dynamic_cast<ParticleSystem*>(child);
    if (system == nullptr) {
        logMessage("PARTICLE BATCH TAKES ONLY PARTICLE SYSTEMS: NODE %d REFUSED", child ? child->getSerial() : -1);
        return;
    }
    if (system->getParent() != nullptr) {
        // Refused and logged by the node.
        Node::addChildWithZAndTag(child, zOrder, tag);
        return;
    }
    if (textureAtlas_ == nullptr ||
        textureAtlas_->getTotalQuads() + system->getTotalParticles() > TextureAtlas::maxCapacity) {
        logMessage("PARTICLE BATCH IS FULL: %u PARTICLES REFUSED", system->getTotalParticles());
        return;
    }
    // The first system decides the blend function for the whole batch; later ones are drawn with
    // it whatever their own is.
    const Array* existing = getChildren();
    if (existing == nullptr || existing->count() == 0) {
        blendFunc_ = system->getBlendFunc();
    }
    const uint32_t position = positionForZ(zOrder);
    // The node puts the new child last in the list; moveChild then brings it to its z position.
    Node::addChildWithZAndTag(child, zOrder, tag);
    Array* children = getChildren();
    moveChild(children, children->count() - 1, position);

    // The quad range starts where the previous sibling's ends, or at 0 for the first child. The
    // followers still hold their old indexes until insertSystem corrects them.
    uint32_t atlasIndex = 0;
    if (position > 0) {
        const ParticleSystem* previous = systemAt(children, position - 1);
        atlasIndex = previous->getAtlasIndex() + previous->getTotalParticles();
    }
    insertSystem(system, atlasIndex);
    system->setBatchNode(this);
}

// Opens a gap of the system's total at atlasIndex. With 150 quads in use, 20 new ones at index 100
// move quads 100 to 149 up to 120 to 169 and make the total 170. The capacity has to grow first,
// as the move writes past the old total.
void ParticleBatchNode::insertSystem(ParticleSystem* system, uint32_t atlasIndex) {
    system->setAtlasIndex(atlasIndex);
    const uint32_t total = system->getTotalParticles();
    const uint32_t quads = textureAtlas_->getTotalQuads();
    if (quads + total > textureAtlas_->getCapacity()) {
        // The new quads at the end come zeroed.
        textureAtlas_->resizeCapacity(quads + total);
    }
    if (atlasIndex < quads) {
        textureAtlas_->moveQuadsFromIndex(atlasIndex, quads - atlasIndex, atlasIndex + total);
    }
    textureAtlas_->setTotalQuads(quads + total);
    updateAllAtlasIndexes();
}

// Gives each child the sum of the totals before it: totals 100, 50 and 20 give indexes 0, 100 and
// 150. It changes the numbers alone; the quads themselves must be moved by the caller.
void ParticleBatchNode::updateAllAtlasIndexes() {
    const Array* children = getChildren();
    if (children == nullptr) {
        return;
    }
    uint32_t index = 0;
    for (uint32_t i = 0; i < children->count(); ++i) {
        ParticleSystem* system = systemAt(children, i);
        system->setAtlasIndex(index);
        index += system->getTotalParticles();
    }
}

void ParticleBatchNode::removeChildNode(Node* child, bool cleanup) {
    const Array* children = getChildren();
    if (child == nullptr || children == nullptr || !children->containsObject(child)) {
        return;
    }
    // Holds the system past the base call, which may drop the last other reference; its index and
    // total are still needed below.
    RefPtr<ParticleSystem> system(static_cast<ParticleSystem*>(child));
    Node::removeChildNode(child, cleanup);

    const uint32_t index = system->getAtlasIndex();
    const uint32_t total = system->getTotalParticles();
    const uint32_t quads = textureAtlas_->getTotalQuads();
    if (index + total <= quads) {
        // Closes the gap and clears the places freed at the end. Removing 50 quads at index 100
        // out of 170 brings quads 150 to 169 down to 100 and zeroes 120 to 169.
        textureAtlas_->moveQuadsFromIndex(index + total, quads - index - total, index);
        const uint32_t remaining = quads - total;
        std::memset(static_cast<void*>(textureAtlas_->getQuads() + remaining), 0, sizeof(SpriteQuad) * total);
        textureAtlas_->setTotalQuads(remaining);
    }
    system->setBatchNode(nullptr);
    updateAllAtlasIndexes();
}

void ParticleBatchNode::removeAllChildNodes(bool cleanup) {
    const Array* children = getChildren();
    if (children == nullptr) {
        return;
    }
    // Systems are detached while they are still in the list, before the base call lets go of them.
    for (uint32_t i = 0; i < children->count(); ++i) {
        RefPtr<ParticleSystem> system(systemAt(children, i));
        system->setBatchNode(nullptr);
    }
    Node::removeAllChildNodes(cleanup);
    if (textureAtlas_ != nullptr) {
        textureAtlas_->setTotalQuads(0);
    }
}

void ParticleBatchNode::findReorderIndices(ParticleSystem* system, int zOrder, uint32_t& oldIndex,
                                           uint32_t& newIndex) const {
    const Array* children = getChildren();
    oldIndex = children->indexOf(system);
    newIndex = positionForZ(zOrder);
    // positionForZ counts the system at its old place too, so a move towards the end is one too
    // far. With z 0, 1, 2, giving the first child z 1 yields position 2, corrected to 1.
    if (oldIndex < newIndex) {
        --newIndex;
    }
}

void ParticleBatchNode::reorderChild(Node* child, int zOrder) {
    auto* system = dynamic_cast<ParticleSystem*>(child);
    Array* children = getChildren();
    if (system == nullptr || children == nullptr || !children->containsObject(child)) {
        return;
    }
    if (zOrder == child->getZOrder()) {
        return;
    }
    if (children->count() > 1) {
        uint32_t oldIndex = 0;
        uint32_t newIndex = 0;
        findReorderIndices(system, zOrder, oldIndex, newIndex);
        if (oldIndex != newIndex) {
            moveChild(children, oldIndex, newIndex);
            // The old index must be read before the update overwrites it, since the quads are
            // still there. With totals 100 and 50, moving the first system behind the second takes
            // its quads from 0 to 50.
            const uint32_t oldAtlasIndex = system->getAtlasIndex();
            updateAllAtlasIndexes();
            const uint32_t newAtlasIndex = system->getAtlasIndex();
            textureAtlas_->moveQuadsFromIndex(oldAtlasIndex, system->getTotalParticles(), newAtlasIndex);
            // Rewrites the system's quads at the new place with a step of zero seconds, so its
            // particles do not age.
            system->updateWithNoTime();
        }
    }
    child->storeZOrder(zOrder);
    // Last among its z, as a sort by z and arrival would also place it.
    child->setArrivalOrder(arrivalCounter++);
}

// Corners that coincide cover no area, so the quad still goes through the draw but shows nothing.
// The limit is the capacity, not the number of quads in use.
void ParticleBatchNode::disableParticle(uint32_t atlasIndex) {
    if (textureAtlas_ == nullptr || atlasIndex >= textureAtlas_->getCapacity()) {
        return;
    }
    SpriteQuad& quad = textureAtlas_->getQuads()[atlasIndex];
    for (QuadVertex* corner : {&quad.tl, &quad.bl, &quad.tr, &quad.br}) {
        corner->vertices.x = 0.0f;
        corner->vertices.y = 0.0f;
    }
}

void ParticleBatchNode::visit() {
    if (!isVisible()) {
        return;
    }
    // The push and pop keep the batch's transform from reaching nodes visited afterwards.
    pushMatrix();
    applyTransform();
    draw();
    popMatrix();
}

void ParticleBatchNode::draw() {
    GLProgram* program = getShaderProgram();
    if (textureAtlas_ == nullptr || textureAtlas_->getTotalQuads() == 0 || program == nullptr) {
        return;
    }
    // The program is bound before its uniforms are uploaded, since GL sends uniforms to the
    // program in use.
    useProgram(program->getProgramHandle());
    program->uploadBuiltinUniforms();
    setBlendFunction(blendFunc_.src, blendFunc_.dst);
    textureAtlas_->drawQuads();
}

}  // namespace engine
