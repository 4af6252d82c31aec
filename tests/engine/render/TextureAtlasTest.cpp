/*
 * Checks a quad atlas against a real GL context by reading results back from GL: buffer contents
 * through glGetBufferSubData and drawn pixels from the framebuffer. Tests write quads through
 * getQuads(), set how many are in use, make the shader program current and then draw. Writing
 * through getQuads() matters, because it marks the atlas dirty and a draw uploads vertices only
 * when that mark is set. The fixture supplies a white 1x1 texture, so drawn quads show their
 * vertex colours, and compares live object counts around each test.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <cstring>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/RefPtr.h"
#include "engine/render/GLProgram.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureAtlas.h"
#include "support/GlTestContext.h"
#include "support/LogCapture.h"
#include "support/OffscreenTarget.h"

using namespace engine;

namespace {

class TextureAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_GL_CONTEXT();
        if (!AutoreleasePoolStack::instance()->currentPool()) {
            AutoreleasePoolStack::instance()->push();
        }
        // Counted before the texture is made, so TearDown must have let go of texture_ and all it
        // pulled in for the numbers to match.
        startObjects_ = Object::liveObjectCount();
        const unsigned char white[4] = {255, 255, 255, 255};
        texture_ = RefPtr<Texture2D>(new Texture2D());
        // The RefPtr holds a reference of its own, so the one from `new` is given up here;
        // otherwise the texture would outlive the pointer.
        texture_->release();
        texture_->initWithData(white, Texture2D::RGBA8888, 1, 1, Size(1.0f, 1.0f));
    }
    void TearDown() override {
        // Has to come before the count below: the fixture's members are destroyed only after
        // TearDown returns.
        texture_.reset();
        AutoreleasePoolStack::instance()->pop();
        ShaderCache::purge();
        NotificationCenter::purge();
        if (!IsSkipped()) {
            EXPECT_EQ(Object::liveObjectCount(), startObjects_);
        }
    }

    static RefPtr<TextureAtlas> newAtlas(Texture2D* texture, uint32_t capacity) {
        RefPtr<TextureAtlas> atlas(new TextureAtlas());
        atlas->release();
        // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and cannot
        // be used in a function that returns one.
        EXPECT_TRUE(atlas->initWithTexture(texture, capacity));
        return atlas;
    }

    // A quad whose every float is `seed` and colours are seed bytes.
    static SpriteQuad marked(float seed) {
        SpriteQuad quad;
        for (QuadVertex* v : {&quad.tl, &quad.bl, &quad.tr, &quad.br}) {
            v->vertices = {seed, seed, seed};
            // Seeds must stay within 0 to 255, as converting a larger float to a byte is
            // undefined. The tests use 0 to 29.
            auto byte = static_cast<uint8_t>(seed);
            v->colors = {byte, byte, byte, byte};
            v->texCoords = {seed, seed};
        }
        return quad;
    }

    static std::vector<SpriteQuad> vertexBufferContents(TextureAtlas* atlas) {
        // Sized by capacity, not by the quads in use, so that slots a draw left alone can be
        // checked too.
        std::vector<SpriteQuad> quads(atlas->getCapacity());
        glBindBuffer(GL_ARRAY_BUFFER, atlas->vertexBuffer());
        glGetBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(quads.size() * sizeof(SpriteQuad)),
                           quads.data());
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        return quads;
    }

    // Compares bytes, not float values, so a slot counts as zero only if its whole memory is zero.
    static bool same(const SpriteQuad& a, const SpriteQuad& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

    static void useTextureColorProgram() {
        GLProgram* program = ShaderCache::instance()->programByName("ShaderPositionTextureColor");
        useProgram(program->getProgramHandle());
        // With identity matrices the vertex positions are clip coordinates already: -1 to 1 spans
        // the viewport.
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        program->uploadBuiltinUniforms(identity, identity, 0.0f);
    }

    RefPtr<Texture2D> texture_;
    int64_t startObjects_ = 0;
};

TEST_F(TextureAtlasTest, DrawingThreeOfTenDirtyQuadsUploadsOnlyThose) {
    RefPtr<TextureAtlas> atlas = newAtlas(texture_.get(), 10);
    SpriteQuad* quads = atlas->getQuads();
    for (int i = 0; i < 10; ++i) {
        quads[i] = marked(static_cast<float>(i + 1));
    }
    atlas->setTotalQuads(10);
    useTextureColorProgram();
    const uint32_t drawsBefore = drawCallCount;

    atlas->drawNumberOfQuads(3);
    // The mark is cleared although quads 3 to 9 never reached the buffer, so a later, wider draw
    // does not catch up on them by itself.
    EXPECT_FALSE(atlas->isDirty());
    EXPECT_EQ(drawCallCount, drawsBefore + 1);
    std::vector<SpriteQuad> uploaded = vertexBufferContents(atlas.get());
    const SpriteQuad zero = [] {
        SpriteQuad q;
        std::memset(static_cast<void*>(&q), 0, sizeof q);
        return q;
    }();
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(same(uploaded[static_cast<std::size_t>(i)], i < 3 ? marked(static_cast<float>(i + 1)) : zero));
    }

    // Without a change a wider draw uploads nothing; after one it uploads all it draws.
    atlas->drawNumberOfQuads(10);
    EXPECT_TRUE(same(vertexBufferContents(atlas.get())[9], zero));
    // Called only for its side effect of marking the atlas dirty; the quads are unchanged since
    // the loop above.
    atlas->getQuads();
    atlas->drawNumberOfQuads(10);
    EXPECT_TRUE(same(vertexBufferContents(atlas.get())[9], marked(10.0f)));
    // Three draws, three calls: the one that uploaded nothing still drew.
    EXPECT_EQ(drawCallCount, drawsBefore + 3);
}

TEST_F(TextureAtlasTest, DrawnQuadsReachTheFramebuffer) {
    RefPtr<TextureAtlas> atlas = newAtlas(texture_.get(), 1);
    SpriteQuad& quad = atlas->getQuads()[0];
    const RgbaColor red{255, 0, 0, 255};
    quad.tl = {{-1.0f, 1.0f, 0.0f}, red, {0.0f, 0.0f}};
    quad.bl = {{-1.0f, -1.0f, 0.0f}, red, {0.0f, 1.0f}};
    quad.tr = {{1.0f, 1.0f, 0.0f}, red, {1.0f, 0.0f}};
    quad.br = {{1.0f, -1.0f, 0.0f}, red, {1.0f, 1.0f}};
    atlas->setTotalQuads(1);
    glViewport(0, 0, 64, 64);
    // Blue background under a red quad: if nothing is drawn, the pixel reads red 0 and blue 255,
    // and both checks fail.
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Source times one plus destination times zero, so the quad's colour replaces the background
    // unmixed.
    setBlendFunction(GL_ONE, GL_ZERO);
    useTextureColorProgram();
    atlas->drawQuads();
    unsigned char pixel[4] = {};
    glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[2], 0);
}

TEST_F(TextureAtlasTest, ResizeMoveAndEmptyAtlases) {
    RefPtr<TextureAtlas> atlas = newAtlas(texture_.get(), 29);
    for (int i = 0; i < 29; ++i) {
        atlas->getQuads()[i] = marked(static_cast<float>(i + 1));
    }
    atlas->setTotalQuads(29);
    ASSERT_TRUE(atlas->resizeCapacity(40));
    EXPECT_EQ(atlas->getCapacity(), 40u);
    EXPECT_EQ(atlas->getTotalQuads(), 29u);
    EXPECT_TRUE(atlas->isDirty());
    EXPECT_TRUE(same(atlas->getQuads()[28], marked(29.0f)));
    // Slot 35 lies in the range 29 to 39 that growing from 29 to 40 added.
    const SpriteQuad& fresh = atlas->getQuads()[35];
    EXPECT_EQ(fresh.br.colors.a, 0) << "new quads are zeroed";
    // The index buffer covers the new capacity: quad 39 uses vertices 156-159.
    uint16_t lastIndices[6] = {};
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, atlas->indexBuffer());
    // Each quad has six 2-byte indices, 12 bytes, so quad 39 starts at byte 468.
    glGetBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 39 * 12, 12, lastIndices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    EXPECT_EQ(std::vector<uint16_t>(lastIndices, lastIndices + 6),
              (std::vector<uint16_t>{156, 157, 158, 159, 158, 157}));

    ASSERT_TRUE(atlas->resizeCapacity(5));
    // Shrinking below the number in use cuts that number too, here from 29 to 5.
    EXPECT_EQ(atlas->getTotalQuads(), 5u);

    // Moving two quads from 5 to 1 puts the former 1-4 at 3-6.
    RefPtr<TextureAtlas> moved = newAtlas(texture_.get(), 8);
    for (int i = 0; i < 8; ++i) {
        moved->getQuads()[i] = marked(static_cast<float>(i));
    }
    // getQuads() in the loop has set the mark; without clearing it the check after the move would
    // pass whatever the move did.
    moved->setDirty(false);
    moved->moveQuadsFromIndex(5, 2, 1);
    EXPECT_TRUE(moved->isDirty());
    const float expected[8] = {0, 5, 6, 1, 2, 3, 4, 7};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(moved->getQuads()[i].tl.vertices.x, expected[i]) << i;
    }
    // The reverse move: the pair at 1 and 2 returns to 5 and 6, and the quads at 3 to 6 slide back
    // to 1 to 4.
    moved->moveQuadsFromIndex(1, 2, 5);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(moved->getQuads()[i].tl.vertices.x, static_cast<float>(i)) << i;
    }

    RefPtr<TextureAtlas> empty = newAtlas(texture_.get(), 0);
    const uint32_t draws = drawCallCount;
    // Asking for four quads of an atlas with no room must not issue a draw call.
    empty->drawNumberOfQuads(4);
    EXPECT_EQ(drawCallCount, draws);

    testing_support::LogCapture log;
    RefPtr<TextureAtlas> huge(new TextureAtlas());
    huge->release();
    EXPECT_FALSE(huge->initWithTexture(texture_.get(), TextureAtlas::maxCapacity + 1));
    EXPECT_TRUE(log.contains("PASSES THE MOST AN ATLAS HOLDS"));
}

// Past 16,384 quads 16-bit indices would wrap around onto the first vertices.
TEST_F(TextureAtlasTest, LargeAtlasesSwitchToWideIndicesAndDrawEveryQuad) {
    RefPtr<TextureAtlas> atlas = newAtlas(texture_.get(), TextureAtlas::maxShortIndexCapacity);
    EXPECT_EQ(atlas->indexType(), static_cast<uint32_t>(GL_UNSIGNED_SHORT));
    // 16,384 quads use vertices 0 to 65,535, which just fit 16 bits; one quad more needs vertex
    // 65,536.
    ASSERT_TRUE(atlas->resizeCapacity(TextureAtlas::maxShortIndexCapacity + 1));
    EXPECT_EQ(atlas->indexType(), static_cast<uint32_t>(GL_UNSIGNED_INT));
    const uint32_t capacity = 20000;
    ASSERT_TRUE(atlas->resizeCapacity(capacity));
    uint32_t lastIndices[6] = {};
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, atlas->indexBuffer());
    glGetBufferSubData(GL_ELEMENT_ARRAY_BUFFER, (capacity - 1) * 24, 24, lastIndices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // The last quad starts at vertex 19,999 * 4 = 79,996, which cut to 16 bits would be 14,460.
    const uint32_t first = (capacity - 1) * 4;
    EXPECT_EQ(std::vector<uint32_t>(lastIndices, lastIndices + 6),
              (std::vector<uint32_t>{first, first + 1, first + 2, first + 3, first + 2, first + 1}));

    // Every quad covers one pixel of the first 100 rows of a 200 x 101 target:
    // exactly 20,000 pixels are lit, none of the spare row.
    const int width = 200;
    const int height = 101;
    // Turns a pixel edge into a clip coordinate: for an extent of 200, edge 0 gives -1, 100 gives
    // 0 and 200 gives 1.
    auto ndc = [](uint32_t pixel, int extent) {
        return 2.0f * static_cast<float>(pixel) / static_cast<float>(extent) - 1.0f;
    };
    SpriteQuad* quads = atlas->getQuads();
    const RgbaColor white{255, 255, 255, 255};
    for (uint32_t i = 0; i < capacity; ++i) {
        // Quads fill the target row by row: quad 19,999 lands in column 199 of row 99, which
        // leaves row 100 unlit.
        const float x0 = ndc(i % width, width);
        const float y0 = ndc(i / width, height);
        const float x1 = ndc(i % width + 1, width);
        const float y1 = ndc(i / width + 1, height);
        quads[i].tl = {{x0, y1, 0.0f}, white, {0.0f, 0.0f}};
        quads[i].bl = {{x0, y0, 0.0f}, white, {0.0f, 1.0f}};
        quads[i].tr = {{x1, y1, 0.0f}, white, {1.0f, 0.0f}};
        quads[i].br = {{x1, y0, 0.0f}, white, {1.0f, 1.0f}};
    }
    atlas->setTotalQuads(capacity);
    testing_support::OffscreenTarget target(width, height);
    target.bind();
    setBlendFunction(GL_ONE, GL_ZERO);
    useTextureColorProgram();
    atlas->drawQuads();
    // If indices wrapped at 16 bits, quads from 16,384 on would redraw the first ones and only
    // 16,384 pixels would be lit.
    EXPECT_EQ(target.countLit(), static_cast<int>(capacity));
    target.unbind();
}

}  // namespace
