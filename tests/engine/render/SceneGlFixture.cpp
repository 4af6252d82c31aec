/*
 * Sets up and takes down the shared engine state that drawing tests rely on, and gives them a
 * framebuffer to draw into and read back. SetUp puts the pool, search folders and matrix hook in
 * place. A test then makes an OffscreenTarget, which loads its projection on the engine's matrix
 * stack, and the hook hands that projection to shader programs when nodes are visited. TearDown
 * drops the pool and the caches and compares the count of live objects with the one taken at the
 * start.
 */
#include "SceneGlFixture.h"

#include <GL/glew.h>

#include <cstring>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Configuration.h"
#include "engine/base/NotificationCenter.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/AnimationCache.h"
#include "engine/render/BMFontConfiguration.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Image.h"
#include "engine/render/MatrixStack.h"
#include "engine/render/RenderHooks.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "support/GlTestContext.h"

namespace render_fixtures {

namespace {
// Maps x from 0..width and y from 0..height to -1..1. With a width of 32, x = 16 gives 16 * 2 / 32
// - 1 = 0, the middle of the target.
void useOrthographicProjection(int width, int height) {
    engine::Matrix4 ortho;
    ortho.m[0] = 2.0f / static_cast<float>(width);
    ortho.m[5] = 2.0f / static_cast<float>(height);
    ortho.m[10] = -1.0f;
    ortho.m[12] = -1.0f;
    ortho.m[13] = -1.0f;
    engine::setMatrixMode(engine::MatrixMode::Projection);
    engine::loadIdentityMatrix();
    engine::multiplyCurrentMatrix(ortho);
    // Model view is left as the current mode, so that transforms made by later visits do not land
    // on the projection.
    engine::setMatrixMode(engine::MatrixMode::ModelView);
    engine::loadIdentityMatrix();
}
}  // namespace

OffscreenTarget::OffscreenTarget(int width, int height) : width_(width), height_(height) {
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &renderbuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer_);
    // A non-fatal check, because the fatal ASSERT macros return from the function and cannot be
    // used in a constructor.
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    glViewport(0, 0, width, height);
    useOrthographicProjection(width, height);
    // New renderbuffer storage has undefined contents. Starting from zero alpha lets tests tell
    // drawn pixels from untouched ones.
    clear(0.0f, 0.0f, 0.0f, 0.0f);
}

OffscreenTarget::~OffscreenTarget() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &renderbuffer_);
}

void OffscreenTarget::clear(float r, float g, float b, float a) {
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Reads whichever framebuffer is bound, so the pixels are this target's only while no other one
// has been bound since. Pixel is four bytes in r, g, b, a order, which matches the format asked of
// GL.
std::vector<Pixel> OffscreenTarget::readPixels() const {
    std::vector<Pixel> pixels(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

Pixel OffscreenTarget::pixel(int x, int y) const {
    Pixel value;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &value);
    return value;
}

bool OffscreenTarget::savePng(const std::string& path) const {
    const std::vector<Pixel> rows = readPixels();
    std::vector<Pixel> topDown(rows.size());
    const auto width = static_cast<std::size_t>(width_);
    for (std::size_t y = 0; y < static_cast<std::size_t>(height_); ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            // Row 0 of the picture is the last row GL returned: with a height of 201, y = 0 takes
            // row 200.
            Pixel pixel = rows[(static_cast<std::size_t>(height_) - 1 - y) * width + x];
            pixel.a = 255;
            topDown[y * width + x] = pixel;
        }
    }
    auto* image = new engine::Image();
    // The && keeps a file from being written when the image could not be initialised. The image is
    // released on either outcome, so a failed save does not upset the live-object count.
    const bool saved =
        image->initWithRawData(topDown.data(), static_cast<uint32_t>(width_), static_cast<uint32_t>(height_)) &&
        image->writeToFile(path);
    image->release();
    return saved;
}

void SceneGlTest::SetUp() {
    REQUIRE_GL_CONTEXT();
    // A pool is pushed only when none is current, so one that is already there is reused.
    if (!engine::AutoreleasePoolStack::instance()->currentPool()) {
        engine::AutoreleasePoolStack::instance()->push();
    }
    startObjects_ = engine::Object::liveObjectCount();
    engine::FileUtils::instance()->setSearchPaths({dir_.path() + "/", std::string(TESSARY_ASSETS_DIR) + "/"});
    // Connects the matrix stack to the shader programs, which ask this hook for both tops when
    // they are not given matrices.
    engine::renderHooks().readMatrixTops = [](float projection[16], float modelView[16]) {
        std::memcpy(projection, engine::matrixStackTop(engine::MatrixMode::Projection).m, 16 * sizeof(float));
        std::memcpy(modelView, engine::matrixStackTop(engine::MatrixMode::ModelView).m, 16 * sizeof(float));
    };
}

void SceneGlTest::TearDown() {
    // Emptying the pool first lets autoreleased nodes give up what they hold before the caches go.
    engine::AutoreleasePoolStack::instance()->pop();
    engine::SpriteFrameCache::releaseInstance();
    engine::AnimationCache::releaseInstance();
    engine::BMFontConfiguration::purgeCache();
    engine::TextureCache::releaseInstance();
    engine::ShaderCache::purge();
    engine::NotificationCenter::purge();
    engine::Configuration::purge();
    engine::FileUtils::destroyInstance();
    engine::renderHooks() = engine::RenderHooks();
    // GL may hand out deleted names again, so a binding remembered from this test could be
    // mistaken for a new object's.
    engine::invalidateGLStateCache();
    // A skipped test may have left SetUp before the starting count was taken.
    if (!IsSkipped()) {
        EXPECT_EQ(engine::Object::liveObjectCount(), startObjects_);
    }
}

}  // namespace render_fixtures
