/*
 * Keeps a CPU array of quads and its mirror in two GL buffers. Initialising allocates the zeroed
 * array, builds the indices, creates the buffer names and fills the buffers, in that order, since
 * each step uses what the one before made. Later edits only set the dirty flag, and the next draw
 * sends quads to the vertex buffer. The capacity sizes the array, the indices and both buffers, so
 * a change of it rebuilds them together. When the GL context returns, the buffers are made again
 * from the CPU copies.
 */
#include "engine/render/TextureAtlas.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>

#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/render/GLCheck.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/QuadIndices.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {
// Zeroed quads (colour bytes included), as the users expect of fresh slots.
std::unique_ptr<SpriteQuad[]> zeroedQuads(uint32_t count) {
    // The nothrow form gives null on failure, which both callers test to log and reset the atlas.
    // A count of 0 still gives a non-null array, so an empty atlas is not taken for a failed
    // allocation.
    std::unique_ptr<SpriteQuad[]> quads(new (std::nothrow) SpriteQuad[count]);
    if (quads && count > 0) {
        std::memset(static_cast<void*>(quads.get()), 0, sizeof(SpriteQuad) * count);
    }
    return quads;
}

template <class Index>
void fillQuadIndices(std::vector<Index>& indices, uint32_t quads) {
    // Six indices a quad, for two triangles over its four vertices; the product is taken in
    // size_t.
    indices.resize(std::size_t{quads} * 6);
    writeQuadIndices(indices.data(), quads);
}

void logCapacityRefused(uint32_t capacity) {
    logMessage("TEXTURE ATLAS CAPACITY %u PASSES THE MOST AN ATLAS HOLDS (%u QUADS)", capacity,
               TextureAtlas::maxCapacity);
}
}  // namespace

// A failed atlas is deleted directly, because no one else has a reference yet; the destructor then
// undoes whatever part of the initialising was done.
TextureAtlas* TextureAtlas::createWithTexture(Texture2D* texture, uint32_t capacity) {
    auto* atlas = new TextureAtlas();
    if (!atlas->initWithTexture(texture, capacity)) {
        delete atlas;
        return nullptr;
    }
    return autoreleased(atlas);
}

TextureAtlas::TextureAtlas() = default;

TextureAtlas::~TextureAtlas() {
    releaseReference(texture_);
    // Without this the notification center would keep a pointer to a destroyed atlas and call it
    // when the context returns.
    if (observing_) {
        NotificationCenter::instance()->removeObserver(this);
    }
}

bool TextureAtlas::initWithTexture(Texture2D* texture, uint32_t capacity) {
    // Tested before any member changes, so a refused capacity leaves the atlas as it was.
    if (capacity > maxCapacity) {
        logCapacityRefused(capacity);
        return false;
    }
    capacity_ = capacity;
    totalQuads_ = 0;
    setTexture(texture);
    quads_ = zeroedQuads(capacity);
    if (!quads_) {
        // The texture taken just above is given back and the capacity returns to 0, which makes
        // later draws return at once instead of reading a null array.
        logMessage("ERROR! BAD ALLOCATION: texture atlas of %u quads", capacity);
        setTexture(nullptr);
        capacity_ = 0;
        return false;
    }
    // Initialising the same atlas again must not register it a second time.
    if (!observing_) {
        NotificationCenter::instance()->addObserver(
            this, static_cast<NotificationCallback>(&TextureAtlas::listenBackToForeground));
        observing_ = true;
    }
    setupIndices();
    createBuffers();
    mapBuffers();
    dirty_ = true;
    return true;
}

void TextureAtlas::createBuffers() {
    GLuint names[2] = {0, 0};
    glGenBuffers(2, names);
    buffers_[0].reset(names[0]);
    buffers_[1].reset(names[1]);
}

// The buffer contents went with the old context, but the quads and indices are still in memory, so
// new names filled from them are enough.
void TextureAtlas::listenBackToForeground(Object*) {
    createBuffers();
    mapBuffers();
    dirty_ = true;
}

uint32_t TextureAtlas::indexType() const {
    // Building, uploading and drawing the indices all ask here, so they agree on the width. At
    // 16384 quads the last vertex is 16384 * 4 - 1 = 65535, the largest 16-bit value; one quad
    // more needs 32 bits.
    return capacity_ <= maxShortIndexCapacity ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
}

void TextureAtlas::setupIndices() {
    if (indexType() == GL_UNSIGNED_SHORT) {
        fillQuadIndices(shortIndices_, capacity_);
        // The unused array is emptied, so that after a resize across the limit only one of the two
        // holds indices.
        longIndices_ = {};
    } else {
        fillQuadIndices(longIndices_, capacity_);
        shortIndices_ = {};
    }
}

// Needs the buffer names, the quads and the indices in place. glBufferData sets the size of the
// storage for the full capacity, which the partial uploads in drawNumberOfQuads rely on.
void TextureAtlas::mapBuffers() {
    GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, buffers_[0].get()));
    GL_CHECK(glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(SpriteQuad) * capacity_), quads_.get(),
                          GL_DYNAMIC_DRAW));
    GL_CHECK(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1].get()));
    if (indexType() == GL_UNSIGNED_SHORT) {
        GL_CHECK(glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(uint16_t) * shortIndices_.size()),
                              shortIndices_.data(), GL_STATIC_DRAW));
    } else {
        GL_CHECK(glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(uint32_t) * longIndices_.size()),
                              longIndices_.data(), GL_STATIC_DRAW));
    }
    GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, 0));
    GL_CHECK(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0));
}

bool TextureAtlas::resizeCapacity(uint32_t capacity) {
    if (capacity == capacity_) {
        return true;
    }
    if (capacity > maxCapacity) {
        logCapacityRefused(capacity);
        return false;
    }
    std::unique_ptr<SpriteQuad[]> quads = zeroedQuads(capacity);
    if (!quads) {
        logMessage("ERROR! BAD ALLOCATION: texture atlas of %u quads", capacity);
        // A failed resize does not keep the old quads: the atlas becomes empty with capacity 0,
        // and a later resize can fill it again.
        quads_.reset();
        shortIndices_ = {};
        longIndices_ = {};
        totalQuads_ = 0;
        capacity_ = 0;
        return false;
    }
    totalQuads_ = std::min(totalQuads_, capacity);
    if (quads_) {
        // Copies the smaller of the two capacities, so capacity_ must still be the old value here.
        // From 10 to 4 quads copies 4; from 4 to 10 copies 4 and leaves 6 zeroed.
        std::memcpy(static_cast<void*>(quads.get()), quads_.get(),
                    sizeof(SpriteQuad) * std::min(capacity, capacity_));
    }
    quads_ = std::move(quads);
    capacity_ = capacity;
    setupIndices();
    mapBuffers();
    dirty_ = true;
    return true;
}

void TextureAtlas::moveQuadsFromIndex(uint32_t oldIndex, uint32_t amount, uint32_t newIndex) {
    if (oldIndex == newIndex || amount == 0) {
        return;
    }
    // The sums are made in size_t, since two large 32-bit values could wrap to a small one and
    // pass the test. The limit is the capacity, not the total, so unused slots may take part.
    if (std::size_t{oldIndex} + amount > capacity_ || std::size_t{newIndex} + amount > capacity_) {
        logMessage("TEXTURE ATLAS MOVE OUT OF RANGE: %u quads from %u to %u of %u", amount, oldIndex, newIndex,
                   capacity_);
        return;
    }
    SpriteQuad* first = quads_.get();
    // A rotation moves the run and closes the gap without a second array. Moving 2 quads from 5 to
    // 2 rotates slots 2 to 6: quads 5 and 6 land in 2 and 3, and the old 2, 3 and 4 in 4 to 6.
    // Moving 2 from 1 to 4 rotates slots 1 to 5: quads 3, 4 and 5 shift down to 1 to 3.
    if (newIndex < oldIndex) {
        std::rotate(first + newIndex, first + oldIndex, first + oldIndex + amount);
    } else {
        std::rotate(first + oldIndex, first + oldIndex + amount, first + newIndex + amount);
    }
    dirty_ = true;
}

void TextureAtlas::drawNumberOfQuads(uint32_t n) {
    // Keeps the upload and the indices inside the buffers, which hold capacity_ quads.
    n = std::min(n, capacity_);
    if (n == 0) {
        return;
    }
    bindTexture2D(texture_ ? texture_->getName() : 0);
    GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, buffers_[0].get()));
    if (dirty_) {
        GL_CHECK(glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(sizeof(SpriteQuad) * n), quads_.get()));
        dirty_ = false;
    }
    enableVertexAttributes(VertexAttribFlagPosColorTex);
    // The attribute pointers are byte offsets into the buffer bound to GL_ARRAY_BUFFER at the time
    // of each call, so the vertex buffer must be bound before them.
    const auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
    GL_CHECK(glVertexAttribPointer(VertexAttribPosition, 3, GL_FLOAT, GL_FALSE, stride,
                                   reinterpret_cast<const void*>(offsetof(QuadVertex, vertices))));
    // Normalised, so a colour byte of 255 reaches the shader as 1.0.
    GL_CHECK(glVertexAttribPointer(VertexAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                   reinterpret_cast<const void*>(offsetof(QuadVertex, colors))));
    GL_CHECK(glVertexAttribPointer(VertexAttribTexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                                   reinterpret_cast<const void*>(offsetof(QuadVertex, texCoords))));
    GL_CHECK(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1].get()));
    // With an index buffer bound, the null pointer means offset 0 in that buffer.
    GL_CHECK(glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), indexType(), nullptr));
    GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, 0));
    GL_CHECK(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0));
    ++drawCallCount;
}

void TextureAtlas::setTexture(Texture2D* texture) {
    // Retaining before releasing keeps the texture alive when the same one is set again and the
    // atlas has its only reference.
    if (texture) {
        texture->retain();
    }
    releaseReference(texture_);
    texture_ = texture;
}

SpriteQuad* TextureAtlas::getQuads() {
    dirty_ = true;
    return quads_.get();
}

void TextureAtlas::setQuads(std::unique_ptr<SpriteQuad[]> quads) { quads_ = std::move(quads); }

}  // namespace engine
