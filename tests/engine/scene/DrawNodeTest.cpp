/*
 * Checks the vertices a draw node builds for its shapes, then the pixels they give once drawn. The
 * first fixture creates a node with the asset path set, for tests on exact coordinates, colours
 * and counts; the second adds a 32 × 32 offscreen target. The expected counts come from the
 * building blocks: 6 vertices a dot, 18 a segment, and for a polygon of n points 3(n - 2) for the
 * fill plus 6n for its edges, which is 9n - 6. Teardown drops the node and the shared services
 * before it compares the number of live objects.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/ShaderCache.h"
#include "engine/scene/DrawNode.h"
#include "support/GlTestContext.h"
#include "support/LogCapture.h"
#include "support/OffscreenTarget.h"
#include "support/TempDir.h"

using namespace engine;
using testing_support::OffscreenTarget;

namespace {

const RgbaColorF red{1.0f, 0.0f, 0.0f, 1.0f};
const RgbaColorF green{0.0f, 1.0f, 0.0f, 1.0f};
// As a fill this is left out unless drawClearFills is set; as a border it counts as none.
const RgbaColorF clear{0.0f, 0.0f, 0.0f, 0.0f};

class DrawNodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_GL_CONTEXT();
        // TearDown pops one pool, so there has to be one by then; it is pushed only if none is
        // current.
        if (!AutoreleasePoolStack::instance()->currentPool()) {
            AutoreleasePoolStack::instance()->push();
        }
        // Taken before the node is created, so the node has to be gone again for the counts to
        // match.
        startObjects_ = Object::liveObjectCount();
        FileUtils::instance()->setSearchPaths({TESSARY_ASSETS_DIR});
        node_ = DrawNode::create();
        ASSERT_NE(node_.get(), nullptr);
    }
    void TearDown() override {
        // The reference held here goes before the pool, the caches and the count; otherwise the
        // node would still be among the live objects.
        node_.reset();
        AutoreleasePoolStack::instance()->pop();
        testing_support::resetProjection();
        ShaderCache::purge();
        NotificationCenter::purge();
        FileUtils::destroyInstance();
        // After a skip startObjects_ was not taken and is still 0.
        if (!IsSkipped()) {
            EXPECT_EQ(Object::liveObjectCount(), startObjects_);
        }
    }

    // Copies the used vertices out, so the result stays valid when later shapes make the node move
    // its storage.
    std::vector<ShapeVertex> vertices() const {
        return {node_->vertices(), node_->vertices() + node_->vertexCount()};
    }

    RefPtr<DrawNode> node_;
    int64_t startObjects_ = 0;
};

// w is compared with the vertex's v field, since the name v is taken by the vertex.
void expectVertex(const ShapeVertex& v, float x, float y, float u, float w) {
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.u, u);
    EXPECT_FLOAT_EQ(v.v, w);
}

TEST_F(DrawNodeTest, StartsWithRoomFor512VerticesAndTheRoundingProgram) {
    EXPECT_EQ(node_->capacity(), 512u);
    EXPECT_EQ(node_->vertexCount(), 0u);
    EXPECT_TRUE(node_->isDirty());
    EXPECT_NE(node_->buffer().name(), 0u);
    EXPECT_EQ(node_->getShaderProgram(), ShaderCache::instance()->programByName("ShaderPositionLengthTextureColor"));
    // The usual factors for colours already multiplied by their alpha.
    EXPECT_EQ(node_->getBlendFunc(), (BlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA}));
}

// Centre (10, 10) and radius 2 give the square from 8 to 12. The two triangles share the diagonal
// from (8, 8) to (12, 12), so those corners appear twice. The offsets of ±1 are the corner's
// distance from the centre in radii.
TEST_F(DrawNodeTest, DotIsTwoTrianglesOverItsSquareWithCornerOffsets) {
    node_->appendDot(Point(10.0f, 10.0f), 2.0f, RgbaColorF{1.0f, 0.5f, 0.25f, 1.0f});
    const std::vector<ShapeVertex> v = vertices();
    ASSERT_EQ(v.size(), 6u);
    expectVertex(v[0], 8, 8, -1, -1);
    expectVertex(v[1], 8, 12, -1, 1);
    expectVertex(v[2], 12, 12, 1, 1);
    expectVertex(v[3], 8, 8, -1, -1);
    expectVertex(v[4], 12, 12, 1, 1);
    expectVertex(v[5], 12, 8, 1, -1);
    // Channels times 255, truncated.
    for (const ShapeVertex& vertex : v) {
        // 0.5 gives 127.5 and so 127, 0.25 gives 63.75 and so 63; rounding would give 128 and 64.
        EXPECT_EQ(vertex.color, (RgbaColor{255, 127, 63, 255}));
    }
}

TEST_F(DrawNodeTest, ColourChannelsOutsideZeroToOneAreClampedNotWrapped) {
    node_->appendDot(Point(), 1.0f, RgbaColorF{1.5f, -0.2f, 0.999f, 2.0f});
    // 1.5 and 2.0 end at 255 and -0.2 at 0, while 0.999 lies inside the range and is cut from
    // 254.745 to 254.
    EXPECT_EQ(vertices()[0].color, (RgbaColor{255, 0, 254, 255}));
}

TEST_F(DrawNodeTest, SegmentHasRoundCapsBeyondBothEnds) {
    node_->appendSegment(Point(0.0f, 0.0f), Point(10.0f, 0.0f), 2.0f, red);
    const std::vector<ShapeVertex> v = vertices();
    // Three quads of 6 vertices: a cap at each end and the body between them.
    ASSERT_EQ(v.size(), 18u);
    // n = (0, 1), t = (-1, 0): the first corner lies beyond `to`, below it.
    expectVertex(v[0], 12, -2, 1, -1);
    expectVertex(v[1], 12, 2, 1, 1);
    expectVertex(v[2], 10, -2, 0, -1);
    // The last cap reaches r beyond `from`.
    expectVertex(v[16], -2, 2, -1, 1);
    float minX = 1e9f;
    float maxX = -1e9f;
    float minY = 1e9f;
    float maxY = -1e9f;
    for (const ShapeVertex& vertex : v) {
        minX = std::min(minX, vertex.x);
        maxX = std::max(maxX, vertex.x);
        minY = std::min(minY, vertex.y);
        maxY = std::max(maxY, vertex.y);
        // The longest offset is that of a cap's outer corner, (±1, ±1), with length sqrt(2); the
        // rest is room for float rounding.
        EXPECT_LE(std::hypot(vertex.u, vertex.v), std::sqrt(2.0f) + 1e-5f);
    }
    // The radius of 2 widens the line from 0..10 to -2..12 along x and to -2..2 along y.
    EXPECT_FLOAT_EQ(minX, -2.0f);
    EXPECT_FLOAT_EQ(maxX, 12.0f);
    EXPECT_FLOAT_EQ(minY, -2.0f);
    EXPECT_FLOAT_EQ(maxY, 2.0f);
}

// Two equal points give no direction, and normalising a zero vector by division would yield NaN.
// The direction has to come out as zero instead, so the radius of 3 has no effect and all 18
// vertices land on the point with offset (0, 0).
TEST_F(DrawNodeTest, SegmentBetweenCoincidingPointsCollapsesOntoThem) {
    node_->appendSegment(Point(5.0f, 7.0f), Point(5.0f, 7.0f), 3.0f, red);
    const std::vector<ShapeVertex> v = vertices();
    ASSERT_EQ(v.size(), 18u);
    for (const ShapeVertex& vertex : v) {
        expectVertex(vertex, 5, 7, 0, 0);
    }
}

TEST_F(DrawNodeTest, PolygonWithoutBorderGetsAHalfUnitFringeInTheFillColour) {
    // Clockwise (y up), so the edge normals (-dy, dx) point outwards.
    const Point square[4] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    // A border needs both a width and some alpha; either missing gives the fringe.
    struct Case {
        float width;
        RgbaColorF border;
    };
    for (const Case& c : {Case{0.0f, red}, Case{2.0f, RgbaColorF{1, 0, 0, 0}}}) {
        SCOPED_TRACE(c.width);
        // Both cases share one node, so the shapes of the first must go before indexes are checked
        // from 0 again.
        node_->clearShapes();
        node_->appendPolygon(square, 4, green, c.width, c.border);
        const std::vector<ShapeVertex> v = vertices();
        // Two fill triangles make 6 vertices and four edges make 24, together 30.
        ASSERT_EQ(v.size(), 9u * 4 - 6);
        // The fill is inset by half a unit on each axis at the right-angled corners.
        expectVertex(v[0], 0.5f, 0.5f, 0, 0);
        expectVertex(v[1], 0.5f, 9.5f, 0, 0);
        expectVertex(v[2], 9.5f, 9.5f, 0, 0);
        for (const ShapeVertex& vertex : v) {
            EXPECT_EQ(vertex.color, (RgbaColor{0, 255, 0, 255}));
        }
        // The first edge (the left side, normal (-1, 0)): inner corners carry
        // (0, 0), outer corners the normal.
        expectVertex(v[6], 0.5f, 0.5f, 0, 0);
        expectVertex(v[7], 0.5f, 9.5f, 0, 0);
        // The outer corner moves half a unit along the normals of both edges that meet there, (-1,
        // 0) and (0, 1), so (0, 10) becomes (-0.5, 10.5). The offset it carries is that of its own
        // edge alone.
        expectVertex(v[8], -0.5f, 10.5f, -1, 0);
        expectVertex(v[10], -0.5f, -0.5f, -1, 0);
    }
}

TEST_F(DrawNodeTest, PolygonWithBorderGetsAnOutlineStripAroundUninsetFill) {
    const Point triangle[3] = {{0, 0}, {0, 10}, {10, 0}};
    node_->appendPolygon(triangle, 3, green, 1.0f, red);
    const std::vector<ShapeVertex> v = vertices();
    // 21 vertices: 0 to 2 are the one fill triangle, left at the given points, and 3 to 20 the
    // outline.
    ASSERT_EQ(v.size(), 9u * 3 - 6);
    expectVertex(v[0], 0, 0, 0, 0);
    expectVertex(v[1], 0, 10, 0, 0);
    expectVertex(v[2], 10, 0, 0, 0);
    EXPECT_EQ(v[0].color, (RgbaColor{0, 255, 0, 255}));
    for (std::size_t i = 3; i < v.size(); ++i) {
        EXPECT_EQ(v[i].color, (RgbaColor{255, 0, 0, 255}));
    }
    // Inner corners of the outline carry -normal, outer ones +normal; the
    // strip spans the border width on both sides of the edge.
    EXPECT_FLOAT_EQ(v[3].u, 1.0f);
    EXPECT_FLOAT_EQ(v[5].u, -1.0f);
    // The first edge lies on x = 0, so a border width of 1 puts its inner corner at x = 1 and its
    // outer one at x = -1, a strip 2 units wide.
    EXPECT_FLOAT_EQ(v[3].x, 1.0f);
    EXPECT_FLOAT_EQ(v[7].x, -1.0f);
}

TEST_F(DrawNodeTest, PolygonOfOnePointIsRefusedAndEdgesDoublingBackStayFinite) {
    const Point one[1] = {{3, 3}};
    node_->appendPolygon(one, 1, green, 0.0f, clear);
    // A null array is refused even though the count promises 4 points.
    node_->appendPolygon(nullptr, 4, green, 0.0f, clear);
    EXPECT_EQ(node_->vertexCount(), 0u);

    // Two points: each corner's edges point straight back at each other.
    const Point line[2] = {{0, 0}, {10, 0}};
    // The normals on either side of a corner are opposite and add up to zero, so a corner offset
    // found by dividing by the length of that sum would be infinite or NaN.
    node_->appendPolygon(line, 2, green, 0.0f, clear);
    // No fill triangle, as n - 2 is 0, and two edges of 6 vertices.
    ASSERT_EQ(node_->vertexCount(), 12u);
    for (const ShapeVertex& vertex : vertices()) {
        EXPECT_TRUE(std::isfinite(vertex.x) && std::isfinite(vertex.y));
    }
}

TEST_F(DrawNodeTest, ArcVisitsAnglesWhileTheFloatSumStaysWithinTheDoubleLimit) {
    struct Case {
        int segments;
        float fraction;
        bool dashed;
        uint32_t expectedSegments;
    };
    // Neighbouring points are joined: four points give 3 solid segments, or 2 when dashed, and
    // sixteen give 15. A fraction of 0 leaves a single point with nothing to join, and a segment
    // count of zero or less appends nothing.
    const Case cases[] = {
        // Four steps of 2pi/16 sum in float to 1.5707964 > 1.5707963: angles 0..3 steps.
        {16, 0.25f, false, 3},
        {16, 0.25f, true, 2},
        {16, 1.0f, false, 15},
        // Three points (0, 90, 180 degrees) of a 216-degree arc: the odd count adds
        // the closing segment to the arc's end.
        {4, 0.6f, false, 3},
        {4, 0.0f, false, 0},
        {0, 1.0f, false, 0},
        {-4, 1.0f, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.segments << " segments, fraction " << c.fraction << ", dashed "
                                        << c.dashed);
        // The rows share one node, so the vertices of the row before must not be counted again.
        node_->clearShapes();
        node_->appendArc(Point(), 10.0f, c.segments, 0.0f, c.fraction, 1.0f, red, c.dashed);
        EXPECT_EQ(node_->vertexCount(), 18u * c.expectedSegments);
    }
}

TEST_F(DrawNodeTest, ArcClosingSegmentStartsAtTheArcEnd) {
    node_->appendArc(Point(), 10.0f, 4, 0.0f, 0.6f, 1.0f, red, false);
    const std::vector<ShapeVertex> v = vertices();
    // Two segments join the points at 0, 90 and 180 degrees and the closing one follows, so it
    // starts at index 36.
    ASSERT_EQ(v.size(), 54u);
    // The closing segment runs from the end point (216 degrees) to the 180-degree point:
    // the `from` vertices 13 and 14 of its 18 lie on either side of the end point.
    const float endX = 10.0f * std::cos(6.2831855f * 0.6f);
    const float endY = 10.0f * std::sin(6.2831855f * 0.6f);
    const ShapeVertex* closing = &v[36];
    // The two vertices are offset by the same amount to opposite sides, so their midpoint is the
    // end point itself.
    EXPECT_NEAR((closing[13].x + closing[14].x) / 2.0f, endX, 1e-4f);
    EXPECT_NEAR((closing[13].y + closing[14].y) / 2.0f, endY, 1e-4f);
}

TEST_F(DrawNodeTest, CircleOutlineIsAPolygonOfOnePointPerSegment) {
    node_->appendCircleOutline(Point(), 2.9f, 1.0f, 64, red);
    // A radius of 2.9 appends nothing, although the colour is visible and 64 segments are asked
    // for.
    EXPECT_EQ(node_->vertexCount(), 0u);
    for (uint32_t segments : {16u, 32u, 64u, 128u}) {
        SCOPED_TRACE(segments);
        node_->clearShapes();
        node_->appendCircleOutline(Point(50, 50), 20.0f, 1.0f, static_cast<int>(segments), red);
        // Only the outline, in the colour: the transparent fill is left out.
        EXPECT_EQ(node_->vertexCount(), 6u * segments);
        for (const ShapeVertex& vertex : vertices()) {
            EXPECT_EQ(vertex.color, (RgbaColor{255, 0, 0, 255}));
        }
        // With the clear fills kept, the fan comes first.
        node_->clearShapes();
        // A static switch that would apply to other nodes and later tests too, so it goes back to
        // false right after the call.
        DrawNode::drawClearFills = true;
        node_->appendCircleOutline(Point(50, 50), 20.0f, 1.0f, static_cast<int>(segments), red);
        DrawNode::drawClearFills = false;
        // For 16 segments the fan has 14 triangles, or 42 vertices, and the outline 96, together
        // 138. The outline therefore starts at index 3 * 14 = 42.
        EXPECT_EQ(node_->vertexCount(), 9u * segments - 6);
        EXPECT_EQ(node_->vertices()[0].color.a, 0);
        EXPECT_EQ(node_->vertices()[3 * (segments - 2)].color, (RgbaColor{255, 0, 0, 255}));
    }
}

TEST_F(DrawNodeTest, PolylineJoinsConsecutivePointsAndClosesOnlyWithTwoOrMore) {
    const Point points[3] = {{0, 0}, {10, 0}, {10, 10}};
    node_->appendPolyline(points, 3, 1.0f, red, false);
    // Three points give two segments of 18 vertices; closing adds a third from the last point back
    // to the first, for 54.
    EXPECT_EQ(node_->vertexCount(), 36u);
    node_->clearShapes();
    node_->appendPolyline(points, 3, 1.0f, red, true);
    EXPECT_EQ(node_->vertexCount(), 54u);
    node_->clearShapes();
    // One point could only be joined to itself, so asking for a closed line makes no difference.
    node_->appendPolyline(points, 1, 1.0f, red, true);
    node_->appendPolyline(points, 0, 1.0f, red, true);
    EXPECT_EQ(node_->vertexCount(), 0u);
}

TEST_F(DrawNodeTest, StorageGrowsByTheLargerOfNeedAndCapacityAndClearingKeepsIt) {
    for (int i = 0; i < 85; ++i) {
        node_->appendDot(Point(), 1.0f, red);  // 510 vertices
    }
    EXPECT_EQ(node_->capacity(), 512u);
    node_->appendDot(Point(), 1.0f, red);  // 516 > 512: grows by 512
    EXPECT_EQ(node_->capacity(), 1024u);
    EXPECT_EQ(node_->vertexCount(), 516u);

    // 200 points need 9 * 200 - 6 = 1794 more vertices, more than the capacity.
    std::vector<Point> ring;
    // 200 steps of about 2pi / 200 go once round the unit circle.
    for (int i = 0; i < 200; ++i) {
        const float a = static_cast<float>(i) * 0.0314159f;
        ring.emplace_back(std::cos(a), std::sin(a));
    }
    node_->appendPolygon(ring.data(), 200, green, 0.0f, clear);
    // 516 + 1794 = 2310 does not fit into 1024, and the need of 1794 is larger than the capacity,
    // so the storage grows by 1794 to 2818 and does not just double. Vertex 515 is the last corner
    // of the last dot, at x = 0 + 1.
    EXPECT_EQ(node_->capacity(), 1024u + 1794u);
    // Earlier shapes survive the move.
    EXPECT_FLOAT_EQ(node_->vertices()[515].x, 1.0f);

    node_->clearShapes();
    EXPECT_EQ(node_->vertexCount(), 0u);
    EXPECT_EQ(node_->capacity(), 1024u + 1794u);
    EXPECT_TRUE(node_->isDirty());
}

class DrawNodeRenderTest : public DrawNodeTest {
protected:
    void SetUp() override {
        DrawNodeTest::SetUp();
        // A skip or a failed assertion in the base SetUp returns from that call only, so it is
        // tested here; without this the GL calls below could run with no context.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        target_ = std::make_unique<OffscreenTarget>(32, 32);
        target_->bind();
        glEnable(GL_BLEND);
        // Forgets the cached state (and the matrix stacks, set up after it).
        invalidateGLStateCache();
        testing_support::usePixelProjection(32, 32);
    }
    void TearDown() override {
        // TearDown also runs after a SetUp that returned early, and then there is no target.
        if (target_) {
            target_->unbind();
        }
        target_.reset();
        DrawNodeTest::TearDown();
    }

    std::unique_ptr<OffscreenTarget> target_;
};

TEST_F(DrawNodeRenderTest, DotDrawsRoundInItsColourAndUploadsOnlyAfterAChange) {
    // The dot's square runs from 8 to 24. Pixel (9, 9) has its centre at 9.5, inside the square
    // but about 9.2 from the middle, so beyond the radius of 8.
    node_->appendDot(Point(16.0f, 16.0f), 8.0f, red);
    const uint32_t callsBefore = drawCallCount;
    node_->draw();
    EXPECT_EQ(drawCallCount, callsBefore + 1);
    EXPECT_FALSE(node_->isDirty());
    EXPECT_EQ(target_->pixel(16, 16), (testing_support::Rgba8{255, 0, 0, 255}));
    // The corner of the dot's square lies outside its circle.
    EXPECT_EQ(target_->pixel(9, 9), testing_support::Rgba8{});

    // The buffer holds the whole storage after the upload.
    glBindBuffer(GL_ARRAY_BUFFER, node_->buffer().name());
    GLint size = 0;
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    EXPECT_EQ(size, static_cast<GLint>(node_->capacity() * sizeof(ShapeVertex)));

    node_->clearShapes();
    target_->bind();
    // With no vertices the draw must light nothing, and the dot drawn earlier must be gone from
    // the target as well.
    node_->draw();
    EXPECT_EQ(target_->countLit(), 0);
    EXPECT_EQ(node_->capacity(), 512u);
}

TEST_F(DrawNodeRenderTest, MaxBlendKeepsTheBrighterColourAndRestoresTheBlendFactors) {
    setBlendFunction(GL_SRC_ALPHA, GL_ONE);
    RefPtr<DrawNode> under(DrawNode::create());
    under->appendDot(Point(16.0f, 16.0f), 10.0f, RgbaColorF{0.2f, 0.8f, 0.2f, 1.0f});
    under->draw();
    node_->maxBlend = true;
    node_->appendDot(Point(16.0f, 16.0f), 10.0f, RgbaColorF{0.8f, 0.2f, 0.2f, 1.0f});
    node_->draw();
    // Each channel keeps the larger of the two values: red and green 0.8, which is 204, and blue
    // 0.2, which is 51. Plain blending of these opaque dots would leave green at 51.
    const testing_support::Rgba8 mixed = target_->pixel(16, 16);
    EXPECT_NEAR(mixed.r, 204, 1);
    EXPECT_NEAR(mixed.g, 204, 1);
    EXPECT_NEAR(mixed.b, 51, 1);

    GLint source = 0;
    GLint destination = 0;
    GLint equation = 0;
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &source);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &destination);
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &equation);
    EXPECT_EQ(source, GL_ONE);  // the node's own blend, set by the first draw
    EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);
    // If the equation stayed at the maximum, whatever is drawn next would be blended that way too.
    EXPECT_EQ(equation, GL_FUNC_ADD);

    // A pair other than the node's own also comes back.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    // The direct glBlendFunc call bypasses the state cache, so getting its pair back shows that
    // the draw restores what GL held and not the node's own factors.
    node_->draw();
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &source);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &destination);
    EXPECT_EQ(source, GL_SRC_ALPHA);
    EXPECT_EQ(destination, GL_ONE);
    // The cache was not told of the direct glBlendFunc call, so it has to forget what it holds.
    invalidateGLStateCache();
}

// The transparent fills left out changed no pixel: a ring, a ring faded
// out, a bordered box and a transparent box over a coloured ground, under
// the default and the additive blend, drawn with and without them.
TEST_F(DrawNodeRenderTest, LeavingOutTransparentFillsChangesNoPixel) {
    const Point box[4] = {{4, 4}, {4, 20}, {28, 20}, {28, 4}};
    for (const BlendFunc blend : {BlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA}, BlendFunc{GL_SRC_ALPHA, GL_ONE}}) {
        // Index 0 is the picture without the clear fills, index 1 the one with them.
        std::vector<testing_support::Rgba8> pictures[2];
        for (const bool keep : {false, true}) {
            DrawNode::drawClearFills = keep;
            target_->bind();
            // A ground that is neither black nor opaque lets a change in any of the four channels
            // show.
            glClearColor(0.2f, 0.4f, 0.6f, 0.8f);
            glClear(GL_COLOR_BUFFER_BIT);
            node_->clearShapes();
            node_->installAntialiasProgram();
            node_->setBlendFunc(blend);
            node_->appendCircleOutline(Point(16, 16), 12.0f, 1.5f, 32, RgbaColorF{1.0f, 0.5f, 0.0f, 0.7f});
            node_->appendPolygon(box, 4, clear, 1.0f, green);
            // Counted before the two wholly transparent shapes, to see whether they add vertices.
            const uint32_t shown = node_->vertexCount();
            node_->appendCircleOutline(Point(10, 10), 8.0f, 1.5f, 32, clear);
            node_->appendPolygon(box, 4, clear, 0.0f, clear);
            EXPECT_EQ(node_->vertexCount() == shown, !keep) << "the invisible shapes append nothing";
            node_->draw();
            pictures[keep ? 1 : 0] = target_->pixels();
        }
        DrawNode::drawClearFills = false;
        // Guards against two equally empty pictures passing. The ground's red is 0.2, or 51, and
        // the green border has none, so only the ring can go above 100.
        EXPECT_GT(std::count_if(pictures[0].begin(), pictures[0].end(),
                                [](const testing_support::Rgba8& p) { return p.r > 100; }),
                  0)
            << "the ring shows";
        EXPECT_EQ(pictures[0], pictures[1]);
    }
    // The clear colour is context state that outlasts this test, so it returns to GL's default.
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
}

TEST_F(DrawNodeRenderTest, AntialiasProgramSoftensTheRimInTheVertexColour) {
    node_->installAntialiasProgram();
    GLProgram* program = node_->getAntialiasProgram();
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(node_->getShaderProgram(), program);
    float fade = 0.0f;
    // Read from the program object, where uniforms keep their value between draws, and before the
    // first draw: installing the program has to set it.
    glGetUniformfv(program->getProgramHandle(), program->uniformLocation("fade"), &fade);
    EXPECT_EQ(fade, 1.0f);

    node_->appendDot(Point(16.0f, 16.0f), 10.0f, RgbaColorF{0.0f, 0.0f, 1.0f, 1.0f});
    node_->draw();
    EXPECT_EQ(target_->pixel(16, 16), (testing_support::Rgba8{0, 0, 255, 255}));
    // Along the rim some pixel is partly covered, and the square's corner not at all.
    bool partial = false;
    // Walks right from the centre along one row; with a radius of 10 the rim is near x = 26.
    for (int x = 16; x < 32; ++x) {
        const testing_support::Rgba8 p = target_->pixel(x, 16);
        partial = partial || (p.a > 0 && p.a < 255);
    }
    EXPECT_TRUE(partial);
    EXPECT_EQ(target_->pixel(7, 7), testing_support::Rgba8{});
}

TEST_F(DrawNodeTest, AntialiasProgramThatCannotBeBuiltLeavesTheProgramAlone) {
    testing_support::TempDir empty;
    // With an empty directory as the only search path the program's sources cannot be found. The
    // fixture's teardown destroys the file utilities, so the path does not carry over to the next
    // test.
    FileUtils::instance()->setSearchPaths({empty.path()});
    testing_support::LogCapture log;
    GLProgram* before = node_->getShaderProgram();
    node_->installAntialiasProgram();
    EXPECT_TRUE(log.contains("DRAW NODE ANTIALIAS PROGRAM NOT BUILT"));
    // The node keeps the program it had, so it still has one to draw with.
    EXPECT_EQ(node_->getShaderProgram(), before);
    EXPECT_EQ(node_->getAntialiasProgram(), nullptr);
}

}  // namespace
