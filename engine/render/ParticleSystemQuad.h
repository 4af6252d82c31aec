#pragma once
// ParticleSystemQuad is the drawing form of ParticleSystem: every live
// particle becomes one textured, coloured, rotated square in a vertex buffer,
// drawn as indexed triangles with one call per frame.
//
// Ownership of the quads follows the batch: outside a batch the system owns
// its quad and index arrays and two GL buffers; joining a ParticleBatchNode
// copies its quads into the batch's atlas and frees its own; leaving rebuilds
// them (zeroed, with the texture coordinates restored from the texture).
//
// Game code makes systems with createFromFile. A system without a texture is
// never drawn. Main thread only, with a current GL context.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/GLHandle.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteQuad.h"

namespace engine {

class ParticleSystemQuad : public ParticleSystem {
public:
    ParticleSystemQuad();
    ~ParticleSystemQuad() override;

    // The emitter of a particle property list; autoreleased, or null (logged)
    // when the file is missing or faulty.
    static ParticleSystemQuad* createFromFile(const std::string& file);
    // An empty emitter with room for `total` particles, for code that sets
    // its values itself; autoreleased, or null.
    static ParticleSystemQuad* createWithTotalParticles(uint32_t total);

    bool initWithTotalParticles(uint32_t n) override;
    bool allocateQuads();
    void setupIndices();
    void setupBuffers();
    // The GL context came back: the buffers are made again.
    void onComeToForeground(Object* sender);

    // The whole texture; the texture coordinates of every quad follow.
    void setTexture(Texture2D* texture) override;
    // A part of a texture, in points.
    void setTextureWithRect(Texture2D* texture, const Rect& rect);
    void initTexCoordsWithRect(const Rect& rect);
    // Within the allocated count only the number changes (and the system
    // restarts); above it every array grows, or nothing changes when memory
    // is short. Refused (logged) while in a batch, whose atlas ranges are
    // fixed when the system joins.
    void setTotalParticles(uint32_t total) override;
    void setBatchNode(ParticleBatchNode* batch) override;

    void updateQuadWithParticle(Particle& particle, const Point& position) override;
    void postStep() override;
    void draw() override;

    // Null while in a batch.
    SpriteQuad* quads() const { return quads_.get(); }
    uint16_t* indices() const { return indices_.get(); }
    uint32_t vertexBuffer() const { return buffers_[0].get(); }
    uint32_t indexBuffer() const { return buffers_[1].get(); }

private:
    // The quads this system writes: its own, or its range of the batch atlas.
    SpriteQuad* writableQuads() const;
    void freeBuffers();

    std::unique_ptr<SpriteQuad[]> quads_;
    std::unique_ptr<uint16_t[]> indices_;
    GLHandle<deleteGLBuffer> buffers_[2];
};

}  // namespace engine
