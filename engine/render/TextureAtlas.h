#pragma once
// TextureAtlas keeps an array of quads that all use one texture, mirrored in a
// GL vertex buffer with a fixed index buffer, and draws any leading run of
// them with one indexed draw call. Its users (batch nodes, atlas labels,
// particle batches) edit the quad array in place through getQuads, which marks
// the atlas dirty; a draw uploads only the quads it draws, and only when
// dirty. Atlases of up to maxShortIndexCapacity quads draw with 16-bit
// indices, larger ones with 32-bit indices, up to maxCapacity quads. Main
// thread only; the caller makes its program current and uploads the built-in
// uniforms before drawing.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Object.h"
#include "engine/render/GLHandle.h"
#include "engine/render/SpriteQuad.h"

namespace engine {

class Texture2D;

class TextureAtlas : public Object {
public:
    // The most quads 16-bit indices can reach (65,536 vertices).
    static constexpr uint32_t maxShortIndexCapacity = 16384;
    // The most quads one atlas holds: 96 MB of quads, 24 MB of indices.
    static constexpr uint32_t maxCapacity = 1u << 20;

    static TextureAtlas* createWithTexture(Texture2D* texture, uint32_t capacity);

    TextureAtlas();
    ~TextureAtlas() override;

    bool initWithTexture(Texture2D* texture, uint32_t capacity);
    void setupIndices();
    // Writes the whole quad array and the indices into fresh buffer contents.
    void mapBuffers();
    // Keeps the quads that fit; new ones are zeroed.
    bool resizeCapacity(uint32_t capacity);
    // Moves a run of quads to start at newIndex, shifting those between the other way.
    void moveQuadsFromIndex(uint32_t oldIndex, uint32_t amount, uint32_t newIndex);
    // Draws the first n quads (at most the capacity).
    void drawNumberOfQuads(uint32_t n);
    void drawQuads() { drawNumberOfQuads(totalQuads_); }
    // Rebuilds the GL buffers after the GL context came back.
    void listenBackToForeground(Object* sender);

    virtual uint32_t getTotalQuads() const { return totalQuads_; }
    virtual uint32_t getCapacity() const { return capacity_; }
    virtual Texture2D* getTexture() const { return texture_; }
    // Retains the new texture, releases the old.
    virtual void setTexture(Texture2D* texture);
    // The array for editing; marks the atlas dirty.
    virtual SpriteQuad* getQuads();
    // Takes over an array of `capacity` quads.
    virtual void setQuads(std::unique_ptr<SpriteQuad[]> quads);

    void setTotalQuads(uint32_t total) { totalQuads_ = total < capacity_ ? total : capacity_; }
    bool isDirty() const { return dirty_; }
    void setDirty(bool dirty) { dirty_ = dirty; }
    uint32_t vertexBuffer() const { return buffers_[0].get(); }
    uint32_t indexBuffer() const { return buffers_[1].get(); }
    // GL_UNSIGNED_SHORT up to maxShortIndexCapacity quads, GL_UNSIGNED_INT above.
    uint32_t indexType() const;

private:
    void createBuffers();

    // One of the two holds the indices, by indexType.
    std::vector<uint16_t> shortIndices_;
    std::vector<uint32_t> longIndices_;
    GLHandle<deleteGLBuffer> buffers_[2];
    bool dirty_ = false;
    uint32_t totalQuads_ = 0;
    uint32_t capacity_ = 0;
    Texture2D* texture_ = nullptr;
    std::unique_ptr<SpriteQuad[]> quads_;
    bool observing_ = false;
};

}  // namespace engine
