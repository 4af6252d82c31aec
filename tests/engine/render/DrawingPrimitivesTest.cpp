/*
 * Draws lines, outlines, polygons, ellipses and shadow quads into a 32 x 32 offscreen target and
 * checks them by reading pixels back. The drawing functions share a colour, a view scale, a call
 * counter and programs that stay built between calls, so the fixture resets colour and scale
 * around each test and releases the programs after it. A pixel projection lets coordinates be
 * given in target pixels. The shadow tests also change the folder that shaders are read from, to
 * show when the sources are read.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <memory>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/NotificationCenter.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/DrawingPrimitives.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/ShadowQuad.h"
#include "support/GlTestContext.h"
#include "support/LogCapture.h"
#include "support/OffscreenTarget.h"
#include "support/TempDir.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::OffscreenTarget;
using testing_support::Rgba8;
using testing_support::TempDir;

namespace {

constexpr int size = 32;

// Owns the target and the clean-up of the shared drawing state. TearDown also runs after a skipped
// SetUp, so it cannot count on anything having been created.
class DrawingPrimitivesTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_GL_CONTEXT();
        if (!AutoreleasePoolStack::instance()->currentPool()) {
            AutoreleasePoolStack::instance()->push();
        }
        startObjects_ = Object::liveObjectCount();
        FileUtils::destroyInstance();
        FileUtils::instance()->setSearchPaths({TESSARY_ASSETS_DIR});
        target_ = std::make_unique<OffscreenTarget>(size, size);
        target_->bind();
        glDisable(GL_BLEND);
        // The plain glDisable above went past the state cache, which could otherwise go on
        // trusting an outdated value.
        invalidateGLStateCache();
        testing_support::usePixelProjection(size, size);
        primitivesDrawColor = RgbaColorF{1.0f, 1.0f, 1.0f, 1.0f};
        gameViewScale = 1.0f;
    }
    void TearDown() override {
        // There is no target if SetUp stopped for want of a GL context.
        if (target_) {
            target_->unbind();
        }
        target_.reset();
        // Programs, caches and the pool are all let go before the object count at the end, so
        // whatever is still alive there was left behind by the test.
        releasePrimitivesProgram();
        releaseShadowQuadProgram();
        primitivesDrawColor = RgbaColorF{1.0f, 1.0f, 1.0f, 1.0f};
        gameViewScale = 1.0f;
        testing_support::resetProjection();
        ShaderCache::purge();
        NotificationCenter::purge();
        FileUtils::destroyInstance();
        AutoreleasePoolStack::instance()->pop();
        // A skipped test never took its starting count, so there is nothing to compare with.
        if (!IsSkipped()) {
            EXPECT_EQ(Object::liveObjectCount(), startObjects_);
        }
    }

    // Lit pixels of row y (or column x) from the target.
    int litInRow(int y) const {
        int lit = 0;
        for (int x = 0; x < size; ++x) {
            // Alpha decides, so an opaque black pixel counts as lit as well.
            lit += target_->pixel(x, y).a > 0 ? 1 : 0;
        }
        return lit;
    }
    int litInColumn(int x) const {
        int lit = 0;
        for (int y = 0; y < size; ++y) {
            lit += target_->pixel(x, y).a > 0 ? 1 : 0;
        }
        return lit;
    }

    std::unique_ptr<OffscreenTarget> target_;
    int64_t startObjects_ = 0;
};

TEST_F(DrawingPrimitivesTest, LinesAndOutlinesUseTheDrawColourAndCountOneCallEach) {
    primitivesDrawColor = RgbaColorF{1.0f, 0.0f, 0.0f, 1.0f};
    const uint32_t calls = drawCallCount;
    // Pixel centres lie at halves, so y = 4.5 runs through the middle of row 4 and the line does
    // not waver between two rows.
    drawLineSegment(Point(0.0f, 4.5f), Point(32.0f, 4.5f));
    const Point quad[4] = {{10.5f, 10.5f}, {20.5f, 10.5f}, {20.5f, 20.5f}, {10.5f, 20.5f}};
    drawQuadOutline(quad);
    // One for the line and one for the whole outline, not one for each of its four sides.
    EXPECT_EQ(drawCallCount, calls + 2);
    EXPECT_TRUE(isPrimitivesProgramReady());

    EXPECT_EQ(target_->pixel(16, 4), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(target_->pixel(15, 10), (Rgba8{255, 0, 0, 255}));
    // This pixel is on the side from the last corner back to the first, so it also shows that the
    // outline is closed.
    EXPECT_EQ(target_->pixel(10, 15), (Rgba8{255, 0, 0, 255}));
    // The outline is not filled.
    EXPECT_EQ(target_->pixel(15, 15), Rgba8{});
}

TEST_F(DrawingPrimitivesTest, AnUnchangedColourIsNotUploadedAgain) {
    primitivesDrawColor = RgbaColorF{0.0f, 0.0f, 1.0f, 1.0f};
    drawLineSegment(Point(0.0f, 4.5f), Point(32.0f, 4.5f));
    // Behind the cache's back: a second line in the same colour must not
    // upload it again, so it shows the tampered value.
    GLint program = 0;
    // The line just drawn left the primitives program current, which is how the test gets hold of
    // it; the query has to follow a draw.
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glUniform4f(glGetUniformLocation(static_cast<GLuint>(program), "u_color"), 0.0f, 1.0f, 0.0f, 1.0f);
    drawLineSegment(Point(0.0f, 8.5f), Point(32.0f, 8.5f));
    EXPECT_EQ(target_->pixel(16, 4), (Rgba8{0, 0, 255, 255}));
    // Green shows that the second draw kept the uniform as it found it, although
    // primitivesDrawColor is still blue.
    EXPECT_EQ(target_->pixel(16, 8), (Rgba8{0, 255, 0, 255}));
}

TEST_F(DrawingPrimitivesTest, FilledPolygonUsesItsOwnColourAndLeavesTheDrawColour) {
    primitivesDrawColor = RgbaColorF{1.0f, 0.0f, 0.0f, 1.0f};
    // The slanted edge is x + y = 32, so (4, 4) with sum 8 is inside and (28, 28) with sum 56 is
    // outside.
    const Point triangle[3] = {{0, 0}, {32, 0}, {0, 32}};
    drawFilledPolygon(triangle, 3, RgbaColorF{0.0f, 1.0f, 0.0f, 1.0f});
    EXPECT_EQ(target_->pixel(4, 4), (Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(target_->pixel(28, 28), Rgba8{});
    EXPECT_EQ(primitivesDrawColor, (RgbaColorF{1.0f, 0.0f, 0.0f, 1.0f}));
    // The draw colour comes back for the next line.
    drawLineSegment(Point(0.0f, 30.5f), Point(32.0f, 30.5f));
    // This pixel lies outside the triangle, so its red comes from the line, and the polygon's
    // green must have been replaced before that draw.
    EXPECT_EQ(target_->pixel(30, 30), (Rgba8{255, 0, 0, 255}));
}

TEST_F(DrawingPrimitivesTest, EllipseScalesStretchTheRadiusOnEachAxis) {
    drawFilledEllipse(Point(16.0f, 16.0f), 12.0f, 0.0f, 1.0f, 0.5f);
    const int wide = litInRow(16);
    const int high = litInColumn(16);
    // Radius 12 at scale 1 gives a width of 2 x 12 = 24, and at scale 0.5 a height of 12. One
    // pixel either way is left for the rounding of the edge.
    EXPECT_NEAR(wide, 24, 1);
    EXPECT_NEAR(high, 12, 1);
    EXPECT_EQ(target_->pixel(16, 16), (Rgba8{255, 255, 255, 255}));
}

TEST_F(DrawingPrimitivesTest, ReleasedProgramIsTakenAgainOnTheNextDraw) {
    // The first draw builds the program, so that the release has something to let go.
    drawLineSegment(Point(0, 0), Point(1, 1));
    releasePrimitivesProgram();
    EXPECT_FALSE(isPrimitivesProgramReady());
    // The cache's programs may go too (the director purges both).
    ShaderCache::purge();
    drawLineSegment(Point(0.0f, 4.5f), Point(32.0f, 4.5f));
    EXPECT_TRUE(isPrimitivesProgramReady());
    EXPECT_EQ(target_->pixel(16, 4), (Rgba8{255, 255, 255, 255}));
}

TEST_F(DrawingPrimitivesTest, ShadowQuadSetsItsUniformsFromTheShadowPolygon) {
    gameViewScale = 0.5f;
    const Point corners[4] = {{0, 0}, {32, 0}, {32, 32}, {0, 32}};
    // The shadow polygon covers the left ten columns of the quad. The quad sets where pixels are
    // drawn at all, the polygon which of them are shaded.
    const Point polygon[4] = {{0, 0}, {10, 0}, {10, 32}, {0, 32}};
    const uint32_t calls = drawCallCount;
    drawShadowQuad(corners, polygon, 400.0f, 3.0f, 4.0f);
    EXPECT_EQ(drawCallCount, calls);  // not counted

    GLProgram* program = shadowQuadProgram();
    ASSERT_NE(program, nullptr);
    const GLuint handle = program->getProgramHandle();
    // GL writes one float for a float uniform and two for a vec2, so two slots serve both, and the
    // unused one is left out of the result.
    auto value = [&](const char* name, int count) {
        float values[2] = {0.0f, 0.0f};
        glGetUniformfv(handle, program->uniformLocation(name), values);
        return count == 1 ? std::vector<float>{values[0]} : std::vector<float>{values[0], values[1]};
    };
    EXPECT_EQ(value("shadow_width", 1), std::vector<float>{5.0f});
    // Uniforms are looked up by exact text, so this spelling has to match the one in the shader.
    EXPECT_EQ(value("shadow_lenght", 1), std::vector<float>{400.0f});
    EXPECT_EQ(value("layer_scale", 1), std::vector<float>{0.5f});
    EXPECT_EQ(value("shadow_start", 2), (std::vector<float>{3.0f, 4.0f}));
    // The suffix counts from zero: this is the third corner of the polygon.
    EXPECT_EQ(value("shadow_poly_2", 2), (std::vector<float>{10.0f, 32.0f}));

    // Dark (lit in the pass's terms) inside the polygon only.
    EXPECT_GT(target_->pixel(5, 10).a, 0);
    // Inside the quad but to the right of the polygon, which ends at x = 10.
    EXPECT_EQ(target_->pixel(20, 10), Rgba8{});
}

TEST_F(DrawingPrimitivesTest, ShadowProgramIsReadFromItsFilesAgainAfterARelease) {
    TempDir folder;
    // U_MVPMatrix is used without being declared, so the declaration has to be added when the
    // program is built.
    const std::string vertex =
        "attribute vec4 a_position;\nvoid main() { gl_Position = U_MVPMatrix * a_position; }\n";
    // main reads none of these, so the GLSL compiler may drop them; GL ignores a uniform set at
    // location -1.
    const std::string uniforms =
        "uniform float shadow_lenght; uniform vec2 shadow_start; uniform float layer_scale;\n"
        "uniform vec2 shadow_poly_0; uniform vec2 shadow_poly_1; uniform vec2 shadow_poly_2;\n"
        "uniform vec2 shadow_poly_3; uniform float shadow_width;\n";
    folder.write("shadow_quad_shader.vert", vertex);
    folder.write("shadow_quad_shader.frag", uniforms + "void main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }\n");
    // Set before the first shadow draw, because that draw is what reads the shader files.
    FileUtils::instance()->setSearchPaths({folder.path()});

    const Point corners[4] = {{0, 0}, {32, 0}, {32, 32}, {0, 32}};
    drawShadowQuad(corners, corners, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(target_->pixel(16, 16), (Rgba8{255, 0, 0, 255}));

    // The colour marks the version of the source: red for the first file, blue for this one.
    folder.write("shadow_quad_shader.frag", uniforms + "void main() { gl_FragColor = vec4(0.0, 0.0, 1.0, 1.0); }\n");
    drawShadowQuad(corners, corners, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(target_->pixel(16, 16), (Rgba8{255, 0, 0, 255}));  // still the built program
    releaseShadowQuadProgram();
    // Asking for the program does not build it; after a release the answer stays null until the
    // next draw.
    EXPECT_EQ(shadowQuadProgram(), nullptr);
    // With no program kept, this draw reads the files again and picks up the blue version.
    drawShadowQuad(corners, corners, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(target_->pixel(16, 16), (Rgba8{0, 0, 255, 255}));
}

TEST_F(DrawingPrimitivesTest, MissingShadowShaderIsLoggedAndDrawsNothing) {
    // The folder stays empty, so neither shader source can be found through the search path.
    TempDir empty;
    FileUtils::instance()->setSearchPaths({empty.path()});
    LogCapture log;
    const Point corners[4] = {{0, 0}, {32, 0}, {32, 32}, {0, 32}};
    drawShadowQuad(corners, corners, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(shadowQuadProgram(), nullptr);
    EXPECT_TRUE(log.contains("SHADOW QUAD PROGRAM NOT BUILT"));
    // The draw gives up when the build fails and leaves the target untouched.
    EXPECT_EQ(target_->countLit(), 0);
}

}  // namespace
