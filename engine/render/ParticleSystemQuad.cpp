/*
 * Turns live particles into quads in main memory, uploads them and draws them with one indexed
 * call. updateQuadWithParticle writes a particle's colour and corners, postStep copies the quad
 * array into the vertex buffer, and draw uses as many quads as particleIdx_ says. Texture
 * coordinates take a separate path: they are written for whole arrays when a texture is set, the
 * arrays grow or a batch is left. Arrays have to be allocated, then indexed, then uploaded, and
 * inside a batch the quads written are the atlas's.
 */
#include "engine/render/ParticleSystemQuad.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>

#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/render/GLCheck.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/ParticleBatchNode.h"
#include "engine/render/QuadIndices.h"
#include "engine/render/RenderHooks.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureAtlas.h"

namespace engine {

namespace {

// Returns null instead of throwing when memory is short, so callers can test the result and back
// out.
template <class T>
std::unique_ptr<T[]> zeroedArray(std::size_t count) {
    std::unique_ptr<T[]> array(new (std::nothrow) T[count]);
    if (array && count > 0) {
        std::memset(static_cast<void*>(array.get()), 0, sizeof(T) * count);
    }
    return array;
}

// Clamping comes first because converting an out-of-range float to uint8_t is undefined. The
// result is truncated, so 0.5 gives 127.5 and then 127.
uint8_t colorByte(float channel) { return static_cast<uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f); }

// The system's own create: a failed initialisation is undone here, once; the
// scheduler may already hold the system, so it is cleaned up first.
ParticleSystemQuad* finishCreate(ParticleSystemQuad* system, bool built) {
    if (built) {
        return autoreleased(system);
    }
    system->cleanup();
    system->release();
    return nullptr;
}

}  // namespace

ParticleSystemQuad::ParticleSystemQuad() = default;

// The notification centre was handed this pointer by initWithTotalParticles and must not call it
// after destruction.
ParticleSystemQuad::~ParticleSystemQuad() { NotificationCenter::instance()->removeObserver(this); }

ParticleSystemQuad* ParticleSystemQuad::createFromFile(const std::string& file) {
    auto* system = new ParticleSystemQuad();
    return finishCreate(system, system->initWithFile(file));
}

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(uint32_t total) {
    auto* system = new ParticleSystemQuad();
    return finishCreate(system, system->initWithTotalParticles(total));
}

bool ParticleSystemQuad::initWithTotalParticles(uint32_t n) {
    // allocateQuads sizes its arrays from totalParticles_, not from n, so the base initialisation
    // has to run first.
    if (!ParticleSystem::initWithTotalParticles(n)) {
        return false;
    }
    if (!allocateQuads()) {
        logMessage("ERROR! BAD ALLOCATION: particle quads of %u particles", n);
        return false;
    }
    // The index buffer is uploaded inside setupBuffers, so the indices must be filled in before
    // it.
    setupIndices();
    setupBuffers();
    ShaderCache* shaders = ShaderCache::instance();
    // With no shader cache the program is null, and draw then returns without drawing.
    setShaderProgram(shaders ? shaders->programByName("ShaderPositionTextureColor") : nullptr);
    NotificationCenter::instance()->addObserver(
        this, static_cast<NotificationCallback>(&ParticleSystemQuad::onComeToForeground));
    return true;
}

bool ParticleSystemQuad::allocateQuads() {
    quads_.reset();
    indices_.reset();
    quads_ = zeroedArray<SpriteQuad>(totalParticles_);
    // The count is widened before multiplying so that six times a large total cannot wrap in 32
    // bits.
    indices_ = zeroedArray<uint16_t>(std::size_t{totalParticles_} * 6);
    if (!quads_ || !indices_) {
        // Both arrays exist or neither does; one left alone would be of no use to setupBuffers.
        quads_.reset();
        indices_.reset();
        return false;
    }
    return true;
}

void ParticleSystemQuad::setupIndices() {
    if (!indices_) {
        return;
    }
    // Quad 1, for instance, gets the indices 4, 5, 6, 7, 6, 5. The pattern depends only on the
    // slot number, so it stays valid however particles move between slots.
    writeQuadIndices(indices_.get(), totalParticles_);
}

void ParticleSystemQuad::setupBuffers() {
    freeBuffers();
    // In a batch the arrays are gone, so a call from onComeToForeground ends here and leaves the
    // system without buffers.
    if (!quads_ || !indices_) {
        return;
    }
    GLuint names[2] = {0, 0};
    glGenBuffers(2, names);
    buffers_[0].reset(names[0]);
    buffers_[1].reset(names[1]);
    GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, names[0]));
    // The full size is reserved here, which lets postStep overwrite the contents with
    // glBufferSubData. The quads change as particles move, the indices do not, hence the different
    // usage hints.
    GL_CHECK(glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(SpriteQuad) * totalParticles_),
                          quads_.get(), GL_DYNAMIC_DRAW));
    GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, 0));
    GL_CHECK(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, names[1]));
    GL_CHECK(glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                          static_cast<GLsizeiptr>(sizeof(uint16_t) * 6 * std::size_t{totalParticles_}),
                          indices_.get(), GL_STATIC_DRAW));
    GL_CHECK(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0));
}

void ParticleSystemQuad::freeBuffers() {
    buffers_[0].reset();
    buffers_[1].reset();
}

void ParticleSystemQuad::onComeToForeground(Object*) { setupBuffers(); }

void ParticleSystemQuad::setTexture(Texture2D* texture) {
    if (texture == nullptr) {
        ParticleSystem::setTexture(nullptr);
        return;
    }
    const Size size = texture->getContentSize();
    setTextureWithRect(texture, Rect(0.0f, 0.0f, size.width, size.height));
}

void ParticleSystemQuad::setTextureWithRect(Texture2D* texture, const Rect& rect) {
    if (texture == nullptr) {
        ParticleSystem::setTexture(nullptr);
        return;
    }
    // A texture object with the GL name already in use does not replace the held one; only the
    // coordinates are computed again.
    const bool sameName = texture_ != nullptr && texture_->getName() == texture->getName();
    if (!sameName && texture != texture_) {
        ParticleSystem::setTexture(texture);
    }
    initTexCoordsWithRect(rect);
}

// In a batch the range starts at atlasIndex_: with 100 there, slot 0 of this system is quad 100 of
// the atlas. Callers must handle null.
SpriteQuad* ParticleSystemQuad::writableQuads() const {
    if (batchNode_ != nullptr) {
        TextureAtlas* atlas = batchNode_->getTextureAtlas();
        return atlas ? atlas->getQuads() + atlasIndex_ : nullptr;
    }
    return quads_.get();
}

void ParticleSystemQuad::initTexCoordsWithRect(const Rect& pointRect) {
    const float scale = renderContentScale();
    // Points become pixels so that they can be divided by the texture's pixel size. At scale 2, a
    // rect 32 points wide at x 16 on a texture 128 pixels wide gives left 32/128 = 0.25 and right
    // 0.25 + 64/128 = 0.75.
    const Rect rect(pointRect.origin.x * scale, pointRect.origin.y * scale, pointRect.size.width * scale,
                    pointRect.size.height * scale);
    float wide = pointRect.size.width;
    float high = pointRect.size.height;
    if (texture_ != nullptr) {
        wide = static_cast<float>(texture_->getPixelsWide());
        high = static_cast<float>(texture_->getPixelsHigh());
    }
    // Written as negated comparisons so that NaN is turned away along with zero and negative
    // sizes, before the divisions.
    if (!(wide > 0.0f) || !(high > 0.0f)) {
        return;
    }
    const float left = rect.origin.x / wide;
    const float right = left + rect.size.width / wide;
    const float top = rect.origin.y / high;
    const float bottom = top + rect.size.height / high;

    SpriteQuad* quads = writableQuads();
    if (quads == nullptr) {
        return;
    }
    // Slots without a live particle are filled too, because updateQuadWithParticle never writes
    // texture coordinates and a particle may appear in any slot later.
    for (uint32_t i = 0; i < totalParticles_; ++i) {
        SpriteQuad& quad = quads[i];
        // The bottom corners take the larger v, so the texture's first row ends up at the top of
        // the quad.
        quad.bl.texCoords = {left, bottom};
        quad.br.texCoords = {right, bottom};
        quad.tl.texCoords = {left, top};
        quad.tr.texCoords = {right, top};
    }
}

void ParticleSystemQuad::setTotalParticles(uint32_t total) {
    if (batchNode_ != nullptr) {
        if (total != totalParticles_) {
            logMessage("PARTICLE SYSTEM IN A BATCH KEEPS ITS %u PARTICLES (ASKED %u)", totalParticles_, total);
        }
        return;
    }
    if (total <= allocatedParticles_) {
        totalParticles_ = total;
        restart();
        return;
    }
    if (total > maxParticleCount) {
        logMessage("PARTICLE SYSTEM OF %u PARTICLES REFUSED: AT MOST %u", total, maxParticleCount);
        return;
    }
    // The new arrays are built in locals and moved in only when all three exist. On failure the
    // locals free whatever was made and the old arrays stay in use.
    std::unique_ptr<Particle[]> particles = zeroedArray<Particle>(total);
    std::unique_ptr<SpriteQuad[]> quads = zeroedArray<SpriteQuad>(total);
    std::unique_ptr<uint16_t[]> indices = zeroedArray<uint16_t>(std::size_t{total} * 6);
    if (!particles || !quads || !indices) {
        logMessage("ERROR! BAD ALLOCATION: particle system of %u particles", total);
        return;
    }
    particles_ = std::move(particles);
    quads_ = std::move(quads);
    indices_ = std::move(indices);
    allocatedParticles_ = total;
    totalParticles_ = total;
    // The new particle array is zeroed, so no live particle may be counted in it.
    particleCount_ = 0;
    setupIndices();
    setupBuffers();
    // The new quads have zero coordinates. These are written after the upload above and reach the
    // vertex buffer with the next postStep.
    if (texture_ != nullptr) {
        const Size size = texture_->getContentSize();
        initTexCoordsWithRect(Rect(0.0f, 0.0f, size.width, size.height));
    }
    restart();
}

void ParticleSystemQuad::setBatchNode(ParticleBatchNode* batch) {
    // Setting the same batch again must not reach the code below, which would rebuild the arrays
    // or give them up.
    if (batch == batchNode_) {
        return;
    }
    // Remembered because the texture is fetched from the old batch after the base class has
    // switched over.
    ParticleBatchNode* old = batchNode_;
    ParticleSystem::setBatchNode(batch);
    if (batch == nullptr) {
        allocateQuads();
        setupIndices();
        if (old != nullptr) {
            // Through the texture setter: the coordinates come back with it.
            Texture2D* texture = old->getTexture();
            if (texture != nullptr) {
                const Size size = texture->getContentSize();
                setTextureWithRect(texture, Rect(0.0f, 0.0f, size.width, size.height));
            }
        }
        // Comes last so that the first upload already holds the restored coordinates.
        setupBuffers();
    } else if (old == nullptr) {
        TextureAtlas* atlas = batch->getTextureAtlas();
        // The copy is made only if the whole range fits: start 900 with 200 particles needs 1100
        // places, so a capacity of 1000 skips it. The sum is taken in size_t so that it cannot
        // wrap. A move from one batch straight to another does not come here, as the system then
        // has no quads of its own.
        if (quads_ && atlas != nullptr && std::size_t{atlasIndex_} + totalParticles_ <= atlas->getCapacity()) {
            std::memcpy(static_cast<void*>(atlas->getQuads() + atlasIndex_), quads_.get(),
                        sizeof(SpriteQuad) * totalParticles_);
        }
        quads_.reset();
        indices_.reset();
        freeBuffers();
    }
}

void ParticleSystemQuad::updateQuadWithParticle(Particle& particle, const Point& position) {
    SpriteQuad* quad = nullptr;
    if (batchNode_ != nullptr) {
        TextureAtlas* atlas = batchNode_->getTextureAtlas();
        if (atlas == nullptr) {
            return;
        }
        // Two offsets add up: where this system's range starts in the atlas, and the particle's
        // own place within that range.
        quad = atlas->getQuads() + atlasIndex_ + particle.atlasIndex;
    } else {
        if (!quads_) {
            return;
        }
        // Own quads are filled by particleIdx_, the same value that draw takes as its quad count,
        // so the live ones must sit at the front of the array.
        quad = &quads_[particleIdx_];
    }

    const RgbaColorF& c = particle.color;
    // With opacityModifyRGB_ the channels are premultiplied while still floats: red 1.0 at alpha
    // 0.5 is stored as 127, and alpha as 127 too.
    const RgbaColor color = opacityModifyRGB_
                                ? RgbaColor{colorByte(c.r * c.a), colorByte(c.g * c.a), colorByte(c.b * c.a),
                                            colorByte(c.a)}
                                : RgbaColor{colorByte(c.r), colorByte(c.g), colorByte(c.b), colorByte(c.a)};
    quad->bl.colors = color;
    quad->br.colors = color;
    quad->tl.colors = color;
    quad->tr.colors = color;

    const float h = particle.size * 0.5f;
    const float x = position.x;
    const float y = position.y;
    if (particle.rotation != 0.0f) {
        // Degrees become radians, negated so that positive rotation turns clockwise with y
        // pointing up. At 90 the cosine is 0 and the sine -1, so the corner (h, h) moves to (h,
        // -h).
        const float r = -particle.rotation * 0.017453292f;
        const float cr = std::cos(r);
        const float sr = std::sin(r);
        auto corner = [&](Vertex3F& vertex, float dx, float dy) {
            vertex.x = dx * cr - dy * sr + x;
            vertex.y = dx * sr + dy * cr + y;
        };
        corner(quad->bl.vertices, -h, -h);
        corner(quad->br.vertices, h, -h);
        corner(quad->tl.vertices, -h, h);
        corner(quad->tr.vertices, h, h);
    } else {
        // Without rotation the corners are plain offsets, which saves the sine and cosine. Neither
        // branch writes z.
        quad->bl.vertices.x = x - h;
        quad->bl.vertices.y = y - h;
        quad->br.vertices.x = x + h;
        quad->br.vertices.y = y - h;
        quad->tl.vertices.x = x - h;
        quad->tl.vertices.y = y + h;
        quad->tr.vertices.x = x + h;
        quad->tr.vertices.y = y + h;
    }
}

void ParticleSystemQuad::postStep() {
    // In a batch there are no own quads, so nothing is uploaded here.
    if (!quads_ || !buffers_[0]) {
        return;
    }
    GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, buffers_[0].get()));
    // Sends all totalParticles_ quads, not just the live ones, which carries changed texture
    // coordinates along as well.
    GL_CHECK(glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(sizeof(SpriteQuad) * totalParticles_),
                             quads_.get()));
    GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, 0));
}

void ParticleSystemQuad::draw() {
    GLProgram* program = getShaderProgram();
    // Drawn by the batch while in one; never with a missing texture.
    if (program == nullptr || texture_ == nullptr || batchNode_ != nullptr || !buffers_[0]) {
        return;
    }
    useProgram(program->getProgramHandle());
    program->uploadBuiltinUniforms();
    bindTexture2D(texture_->getName());
    setBlendFunction(blendFunc_.src, blendFunc_.dst);

    enableVertexAttributes(VertexAttribFlagPosColorTex);
    // Must be bound before the pointers are set: glVertexAttribPointer takes the buffer bound at
    // that moment, and the offsets count from its start.
    GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, buffers_[0].get()));
    const auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
    GL_CHECK(glVertexAttribPointer(VertexAttribPosition, 3, GL_FLOAT, GL_FALSE, stride,
                                   reinterpret_cast<const void*>(offsetof(QuadVertex, vertices))));
    // GL_TRUE maps the colour bytes 0 to 255 onto 0.0 to 1.0 for the shader.
    GL_CHECK(glVertexAttribPointer(VertexAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                   reinterpret_cast<const void*>(offsetof(QuadVertex, colors))));
    GL_CHECK(glVertexAttribPointer(VertexAttribTexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                                   reinterpret_cast<const void*>(offsetof(QuadVertex, texCoords))));
    GL_CHECK(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1].get()));
    // Ten live particles draw 60 indices, which is 20 triangles; stale quads behind them are not
    // touched. The index type must match the uint16_t array.
    GL_CHECK(glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(particleIdx_ * 6), GL_UNSIGNED_SHORT, nullptr));
    GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, 0));
    GL_CHECK(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0));
    ++drawCallCount;
}

}  // namespace engine
