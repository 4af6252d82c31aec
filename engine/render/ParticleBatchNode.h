#pragma once
// ParticleBatchNode draws several particle systems that share one texture in
// one call. Its children are particle systems; their quads live one after
// another in the batch's TextureAtlas, child i owning the quads from its atlas
// index to its atlas index + its total particles, the atlas indices being the
// running sums of the children's totals in child order. Children are kept in
// z order (equal z in insertion order) as they are added or reordered, and
// are neither sorted nor visited when the batch is: their updates come from
// the scheduler and write straight into the atlas.
//
// A system stays in its batch until removed; removal hands it its own quads
// and buffers back. Systems must not outlive the batch as children; a batch
// going away lets go of its remaining children the same way. Main thread
// only, with a current GL context.

#include <cstdint>

#include "engine/base/Types.h"
#include "engine/render/TextureProtocol.h"
#include "engine/scene/Node.h"

namespace engine {

class ParticleSystem;
class Texture2D;
class TextureAtlas;

class ParticleBatchNode : public Node, public TextureProtocol {
public:
    static constexpr uint32_t defaultCapacity = 500;

    ParticleBatchNode();
    ~ParticleBatchNode() override;

    // Autoreleased, or null.
    static ParticleBatchNode* createForTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture);

    virtual TextureAtlas* getTextureAtlas() const { return textureAtlas_; }
    // Retains the new atlas, releases the old.
    virtual void setTextureAtlas(TextureAtlas* atlas);

    // Only particle systems are taken (others are refused and logged), and
    // only while the atlas can still grow to hold their quads.
    void addChildWithZAndTag(Node* child, int zOrder, int tag) override;
    void removeChildNode(Node* child, bool cleanup) override;
    void removeAllChildNodes(bool cleanup) override;
    void reorderChild(Node* child, int zOrder) override;
    void draw() override;
    void visit() override;

    void setBlendFunc(const BlendFunc& blend) override { blendFunc_ = blend; }
    BlendFunc getBlendFunc() const override { return blendFunc_; }
    // The atlas's texture.
    Texture2D* getTexture() const override;
    // A texture without premultiplied alpha turns the premultiplied blend
    // into the straight-alpha one.
    void setTexture(Texture2D* texture) override;

    // Hides one quad of the atlas (its corners move to the origin).
    void disableParticle(uint32_t atlasIndex);
    // The child index a system of z is inserted at: after every child of
    // smaller or equal z.
    uint32_t positionForZ(int zOrder) const;
    void updateAllAtlasIndexes();

private:
    void insertSystem(ParticleSystem* system, uint32_t atlasIndex);
    void findReorderIndices(ParticleSystem* system, int zOrder, uint32_t& oldIndex, uint32_t& newIndex) const;

    TextureAtlas* textureAtlas_ = nullptr;
    BlendFunc blendFunc_;
};

}  // namespace engine
