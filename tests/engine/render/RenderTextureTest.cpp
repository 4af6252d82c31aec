/*
 * Draws into textures under a real GL context and checks the resulting pixels, using an off-screen
 * target in place of the window. The fixture binds that target, sets a projection of one unit per
 * pixel and installs hooks that answer for the window's size, viewport and projection. A typical
 * test begins a capture, draws a square in window coordinates, ends the capture and reads the
 * texture back as an image. Others check the GL and matrix state around a capture, or visit the
 * node and look at the window's pixels. Images read back belong to the caller and have to be
 * released before the fixture counts live objects.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <memory>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Configuration.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/DrawingPrimitives.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Image.h"
#include "engine/render/MatrixStack.h"
#include "engine/render/RenderHooks.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/DrawNode.h"
#include "support/GlTestContext.h"
#include "support/LogCapture.h"
#include "support/OffscreenTarget.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::Rgba8;

namespace {

// Stands in for the window: an off-screen target of the window's size with
// the director's hooks answering for it.
class RenderTextureTest : public ::testing::Test {
protected:
    // Without a GL context the test is skipped before any of the setup below, so window_ stays
    // empty and the object count is never taken. The count comes before the window is made so that
    // everything a test creates is measured against it.
    void SetUp() override {
        REQUIRE_GL_CONTEXT();
        if (!AutoreleasePoolStack::instance()->currentPool()) {
            AutoreleasePoolStack::instance()->push();
        }
        startObjects_ = Object::liveObjectCount();
        useWindow(64, 48);
    }
    // This also runs for a skipped test, hence the checks on window_ and on IsSkipped(). The pool,
    // the caches and the singletons have to let go of their objects before the final count, or
    // what they hold would appear as leaks.
    void TearDown() override {
        if (window_) {
            window_->unbind();
        }
        window_.reset();
        releasePrimitivesProgram();
        testing_support::resetProjection();
        AutoreleasePoolStack::instance()->pop();
        TextureCache::releaseInstance();
        ShaderCache::purge();
        NotificationCenter::purge();
        Configuration::purge();
        FileUtils::destroyInstance();
        if (!IsSkipped()) {
            EXPECT_EQ(Object::liveObjectCount(), startObjects_);
        }
    }

    // A test may call this again for another window size: the old target is replaced, and the
    // hooks are set anew to answer with the new size.
    void useWindow(int width, int height) {
        window_ = std::make_unique<testing_support::OffscreenTarget>(width, height);
        window_->bind();
        glEnable(GL_BLEND);
        // The raw GL calls above change state without the state cache knowing, so its remembered
        // values are dropped before engine code relies on them.
        invalidateGLStateCache();
        testing_support::usePixelProjection(width, height);
        RenderHooks& hooks = renderHooks();
        // The closures hold width and height by value because they're called long after this
        // function has returned.
        hooks.windowSizeInPoints = [width, height](float& w, float& h) {
            w = static_cast<float>(width);
            h = static_cast<float>(height);
        };
        hooks.setViewportInPoints = [](float x, float y, float w, float h) {
            glViewport(static_cast<GLint>(x), static_cast<GLint>(y), static_cast<GLsizei>(w),
                       static_cast<GLsizei>(h));
        };
        // The director's 2D projection: window viewport and projection, model-view identity.
        hooks.reapplyProjection = [width, height] {
            glViewport(0, 0, width, height);
            testing_support::usePixelProjection(width, height);
        };
    }

    // A filled square in window coordinates [x, x + size) x [y, y + size).
    static void square(float x, float y, float size, const RgbaColorF& color) {
        // The corners run around the square in order, as a filled polygon needs. At x = 10 with
        // size 2 the pixels covered are 10 and 11.
        const Point corners[4] = {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
        drawFilledPolygon(corners, 4, color);
    }

    // Expects four tightly packed bytes per pixel and coordinates inside the image, which aren't
    // checked. In an image 32 wide, pixel (10, 20) starts at byte (20 * 32 + 10) * 4 = 2600. In an
    // image read back unflipped, row 0 is the bottom row, so rows match window y.
    static Rgba8 imagePixel(Image* image, int x, int row) {
        const unsigned char* p = image->getData() + (static_cast<std::size_t>(row) * image->getWidth() + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    // Empty when the test was skipped for want of a GL context.
    std::unique_ptr<testing_support::OffscreenTarget> window_;
    int64_t startObjects_ = 0;
};

TEST_F(RenderTextureTest, TextureIsThePointSizeTimesTheContentScale) {
    RefPtr<RenderTexture> plain(RenderTexture::createWithSize(300, 200));
    ASSERT_NE(plain.get(), nullptr);
    EXPECT_EQ(plain->getTexture()->getPixelsWide(), 300u);
    EXPECT_EQ(plain->getTexture()->getPixelsHigh(), 200u);
    EXPECT_EQ(plain->getSprite()->getParent(), plain.get());
    // The texture's rows run from bottom to top, so the sprite turns the picture over. It does so
    // with its flip flag, and the scale stays at 1.
    EXPECT_TRUE(plain->getSprite()->isVerticalFlip());
    EXPECT_EQ(plain->getSprite()->getScaleY(), 1.0f);
    // The captured colours are already multiplied by alpha, so the source factor is one;
    // multiplying by alpha again would darken translucent parts.
    EXPECT_EQ(plain->getSprite()->getBlendFunc(), (BlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA}));
    EXPECT_FALSE(plain->autoDraw);

    // With two pixels to a point, 300 by 200 points need 600 by 400 pixels, while the content size
    // used for layout stays in points.
    renderHooks().contentScaleFactor = [] { return 2.0f; };
    RefPtr<RenderTexture> doubled(RenderTexture::createWithFormat(300, 200, Texture2D::RGBA8888));
    ASSERT_NE(doubled.get(), nullptr);
    EXPECT_EQ(doubled->getTexture()->getPixelsWide(), 600u);
    EXPECT_EQ(doubled->getTexture()->getContentSize(), Size(300.0f, 200.0f));
    renderHooks().contentScaleFactor = nullptr;

    LogCapture log;
    // Zero and negative sizes give a null result and a log line, so callers of the create
    // functions have to check for null.
    EXPECT_EQ(RenderTexture::createWithSize(0, 10), nullptr);
    EXPECT_EQ(RenderTexture::createWithSize(10, -4), nullptr);
    EXPECT_TRUE(log.contains("RENDER TEXTURE SIZE REFUSED"));
}

TEST_F(RenderTextureTest, CreatingUnderAHudScaleLogsTheRefusedNearestFiltering) {
    // With a HUD scale in force, the request for nearest filtering is turned down with a message.
    renderHooks().hudScale = [] { return 0.75f; };
    LogCapture log;
    RefPtr<RenderTexture> texture(RenderTexture::createWithSize(8, 8));
    ASSERT_NE(texture.get(), nullptr);
    // Matching lines are counted, not merely searched for, since creating one texture must log the
    // refusal exactly once.
    int lines = 0;
    for (const std::string& line : log.lines()) {
        lines += line.find("ALIASING DISABLED WHEN HUD SCALER IN USE!: 0.750000") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lines, 1);
}

// Whatever the window's size, window coordinates keep their pixel positions
// in the texture: the capture's matrix undoes the window-to-texture ratio.
TEST_F(RenderTextureTest, CaptureKeepsWindowPixelPositionsInTheTexture) {
    // The three windows are larger than the 32 by 32 texture by different factors, one of them
    // taller than wide, so a wrong ratio on either axis would move the square.
    for (const auto& [width, height] : {std::pair{64, 48}, std::pair{128, 128}, std::pair{40, 90}}) {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        useWindow(width, height);
        RefPtr<RenderTexture> texture(RenderTexture::createWithSize(32, 32));
        texture->beginCaptureWithClear(0, 0, 0, 0);
        square(10.0f, 20.0f, 2.0f, RgbaColorF{1, 0, 0, 1});
        texture->endCapture();
        // The deleter releases the image on every way out of the loop body, including a failed
        // assertion.
        std::unique_ptr<Image, void (*)(Image*)> image(texture->readBackImage(false),
                                                       [](Image* i) { i->release(); });
        ASSERT_NE(image.get(), nullptr);
        // Two opposite pixels of the square are lit, and the pixels just past its right and upper
        // edges are not, which fixes both position and size.
        EXPECT_EQ(imagePixel(image.get(), 10, 20), (Rgba8{255, 0, 0, 255}));
        EXPECT_EQ(imagePixel(image.get(), 11, 21), (Rgba8{255, 0, 0, 255}));
        EXPECT_EQ(imagePixel(image.get(), 12, 20), Rgba8{});
        EXPECT_EQ(imagePixel(image.get(), 10, 22), Rgba8{});
        // The window itself got nothing.
        EXPECT_EQ(window_->countLit(), 0);
    }
}

TEST_F(RenderTextureTest, EndCaptureRestoresViewportMatricesAndFramebuffer) {
    RefPtr<RenderTexture> texture(RenderTexture::createWithSize(16, 16));
    // Moves the model-view matrix away from identity. Reapplying the window's projection alone
    // resets it to identity, so the translation survives only if the capture saves and restores
    // the matrices.
    translateCurrentMatrix(3.0f, 4.0f, 0.0f);
    const Matrix4 projection = matrixStackTop(MatrixMode::Projection);
    const Matrix4 modelView = matrixStackTop(MatrixMode::ModelView);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);

    texture->beginCapture();
    GLint inside[4] = {};
    glGetIntegerv(GL_VIEWPORT, inside);
    // Element 2 of a GL viewport is its width, here the texture's 16 and no longer the window's
    // 64.
    EXPECT_EQ(inside[2], 16);
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<uint32_t>(bound), texture->getFramebuffer());
    texture->endCapture();

    EXPECT_EQ(matrixStackTop(MatrixMode::Projection), projection);
    EXPECT_EQ(matrixStackTop(MatrixMode::ModelView), modelView);
    // Engine code goes on changing whichever matrix is current, so the mode has to be restored
    // together with the two stacks.
    EXPECT_EQ(currentMatrixMode(), MatrixMode::ModelView);
    GLint after[4] = {};
    glGetIntegerv(GL_VIEWPORT, after);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(after[i], viewport[i]);
    }
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, framebuffer);
}

// A capture begun while the window's drawing is clipped (a picture drawn
// again in boxes) fills its own target whole; the clip is back at the end.
TEST_F(RenderTextureTest, ACaptureBegunUnderAScissorIsNotClippedByIt) {
    RefPtr<RenderTexture> texture(RenderTexture::createWithSize(16, 16));
    glEnable(GL_SCISSOR_TEST);
    // The box covers x from 2 to 5 and y from 3 to 7. The pixels checked later all lie outside it,
    // so a capture that was still clipped would miss each of them; GL applies the scissor to
    // clears as well.
    glScissor(2, 3, 4, 5);
    texture->beginCaptureWithClear(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(glIsEnabled(GL_SCISSOR_TEST), GL_FALSE);
    square(10.0f, 10.0f, 2.0f, RgbaColorF{1, 0, 0, 1});
    texture->endCapture();
    GLint scissor[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    EXPECT_EQ(glIsEnabled(GL_SCISSOR_TEST), GL_TRUE);
    EXPECT_EQ(scissor[0], 2);
    EXPECT_EQ(scissor[1], 3);
    EXPECT_EQ(scissor[2], 4);
    EXPECT_EQ(scissor[3], 5);
    // Switched off by hand, as the capture has just restored it as it was found and it would clip
    // what follows.
    glDisable(GL_SCISSOR_TEST);
    Image* image = texture->readBackImage(false);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(imagePixel(image, 0, 0), (Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(imagePixel(image, 15, 15), (Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(imagePixel(image, 10, 10), (Rgba8{255, 0, 0, 255}));
    image->release();

    // Begun unclipped, it leaves the scissor test off.
    texture->beginCapture();
    // A capture puts back the state it found, so it mustn't switch the test on for a caller who
    // had it off.
    texture->endCapture();
    EXPECT_EQ(glIsEnabled(GL_SCISSOR_TEST), GL_FALSE);
}

// With no hooks to ask, the capture takes the viewport current at its start, 64 by 48, as the
// window's size. The square must still land on its own pixel, and the same viewport must be back
// afterwards.
TEST_F(RenderTextureTest, WithoutDirectorTheViewportFoundIsTheWindow) {
    RenderHooks& hooks = renderHooks();
    hooks.windowSizeInPoints = nullptr;
    hooks.setViewportInPoints = nullptr;
    hooks.reapplyProjection = nullptr;
    RefPtr<RenderTexture> texture(RenderTexture::createWithSize(16, 16));
    texture->beginCaptureWithClear(0, 0, 0, 0);
    square(5.0f, 6.0f, 1.0f, RgbaColorF{1, 1, 0, 1});
    texture->endCapture();
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 64);
    EXPECT_EQ(viewport[3], 48);
    Image* image = texture->readBackImage(false);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(imagePixel(image, 5, 6), (Rgba8{255, 255, 0, 255}));
    image->release();
}

TEST_F(RenderTextureTest, ReadBackDividesColoursByAlphaAgain) {
    struct Case {
        Rgba8 premultiplied;
        Rgba8 straight;
    };
    // Each colour is multiplied by 255, divided by alpha and cut to a whole number: 64 * 255 / 128
    // = 127.5 gives 127, and 32 * 255 / 128 = 63.75 gives 63. For 200 over alpha 100 the result is
    // 510, held at 255.
    const Case cases[] = {
        {{0, 0, 0, 0}, {0, 0, 0, 0}},
        {{64, 32, 0, 128}, {127, 63, 0, 128}},
        {{255, 255, 255, 255}, {255, 255, 255, 255}},
        // Additive drawing leaves colour brighter than alpha: it saturates.
        {{200, 100, 0, 100}, {255, 255, 0, 100}},
        // Colour without alpha has nothing to divide by.
        {{90, 0, 0, 0}, {0, 0, 0, 0}},
    };
    RefPtr<RenderTexture> texture(RenderTexture::createWithSize(4, 4));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.premultiplied.r} << "," << int{c.premultiplied.g} << ","
                                        << int{c.premultiplied.b} << "," << int{c.premultiplied.a});
        // The clear alone fills the texture with the wanted bytes; drawing a shape would bring
        // blending into the result. As all pixels are equal, the one that is read doesn't matter.
        texture->beginCaptureWithClear(c.premultiplied.r / 255.0f, c.premultiplied.g / 255.0f,
                                       c.premultiplied.b / 255.0f, c.premultiplied.a / 255.0f);
        texture->endCapture();
        Image* image = texture->readBackImage(true);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->getWidth(), 4);
        EXPECT_EQ(imagePixel(image, 2, 3), c.straight);
        image->release();
    }
}

TEST_F(RenderTextureTest, FlippedReadBackStartsWithTheTopRow) {
    RefPtr<RenderTexture> texture(RenderTexture::createWithSize(8, 8));
    texture->beginCaptureWithClear(0, 0, 0, 0);
    // The square starts at y = 7 and reaches far above the texture, whose rows end at 7, so a
    // single row is lit and a flip can't go unnoticed.
    square(0.0f, 7.0f, 8.0f, RgbaColorF{0, 1, 0, 1});  // only the top row lies in the texture
    texture->endCapture();

    // Reading back leaves the texture as it is, so both images come from the same capture and
    // differ only in their row order.
    Image* flipped = texture->readBackImage(true);
    Image* asRead = texture->readBackImage(false);
    ASSERT_NE(flipped, nullptr);
    ASSERT_NE(asRead, nullptr);
    EXPECT_EQ(imagePixel(flipped, 3, 0), (Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(imagePixel(flipped, 3, 7), Rgba8{});
    EXPECT_EQ(imagePixel(asRead, 3, 7), (Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(imagePixel(asRead, 3, 0), Rgba8{});
    flipped->release();
    asRead->release();
}

TEST_F(RenderTextureTest, VisitShowsTheTextureUprightThroughItsSprite) {
    RefPtr<RenderTexture> texture(RenderTexture::createWithSize(32, 32));
    texture->beginCaptureWithClear(0, 0, 0, 0);
    square(0.0f, 0.0f, 16.0f, RgbaColorF{1, 0, 0, 1});  // bottom-left quarter
    texture->endCapture();

    // The sprite then covers x from 16 to 47 and y from 8 to 39 of the window, with the red
    // quarter at x 16 to 31 and y 8 to 23.
    texture->setPosition(Point(32.0f, 24.0f));  // the window's centre; the sprite is centred on it
    texture->visit();
    EXPECT_EQ(window_->pixel(20, 12), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(window_->pixel(40, 12), Rgba8{});
    // This pixel lies in the upper left quarter and would be red if the texture were shown upside
    // down.
    EXPECT_EQ(window_->pixel(20, 34), Rgba8{});
}

TEST_F(RenderTextureTest, AutoDrawClearsAndDrawsTheChildrenIntoTheTexture) {
    RefPtr<RenderTexture> texture(RenderTexture::createWithSize(16, 16));
    RefPtr<DrawNode> dot(DrawNode::create());
    // The dot reaches three units from the centre, so pixel (8, 8) is white while (1, 1) keeps the
    // clear colour.
    dot->appendDot(Point(8.0f, 8.0f), 3.0f, RgbaColorF{1, 1, 1, 1});
    texture->addChild(dot.get());
    // From here on a visit also clears the texture and draws the children into it, with no
    // explicit capture calls.
    texture->autoDraw = true;
    texture->setClearFlags(GL_COLOR_BUFFER_BIT);
    texture->setClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    // A grey unlike the node's own blue, so that the check after the visit can tell whether GL's
    // clear colour was restored.
    glClearColor(0.5f, 0.5f, 0.5f, 0.5f);

    // The node's own place does not move what is drawn into the texture.
    texture->setPosition(Point(8.0f, 8.0f));
    // Centred on (8, 8), the 16 by 16 sprite covers the window's pixels 0 to 15, so texture and
    // window coordinates agree in the checks below.
    texture->visit();
    Image* image = texture->readBackImage(false);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(imagePixel(image, 1, 1), (Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(imagePixel(image, 8, 8), (Rgba8{255, 255, 255, 255}));
    image->release();
    // The GL clear colour is put back.
    GLfloat clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(clear[0], 0.5f);

    // The sprite is drawn before the children: a visit shows what the
    // previous one captured.
    EXPECT_EQ(window_->countLit(), 0);
    // The texture now holds the first visit's capture, so this time the sprite brings the blue
    // ground and the white dot to the window. Changes to the children thus appear one visit late.
    texture->visit();
    EXPECT_EQ(window_->pixel(1, 1), (Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(window_->pixel(8, 8), (Rgba8{255, 255, 255, 255}));
}

}  // namespace
