/*
 * Checks the matrices a node builds from its position, scale, rotation, skew and anchor, and the
 * caches that hold them. Points are mapped from node to world and back, and the results are
 * compared with hand-computed positions or with the inverse mapping. Further tests change one
 * property after the caches are filled, to prove that no stale matrix is used. The last two visit
 * a tree and read the model-view matrix as a child's draw sees it, including the part played by a
 * camera.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "SceneTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/MatrixStack.h"

using namespace engine;
using scene_test::SceneTest;

namespace {

class NodeTransformTest : public SceneTest {};

// Compares each axis on its own, with a default tolerance that leaves room for float rounding in
// chained transforms.
void expectNear(const Point& actual, const Point& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

void expectIdentity(const AffineTransform& t) {
    EXPECT_NEAR(t.a, 1.0f, 1e-5f);
    EXPECT_NEAR(t.b, 0.0f, 1e-5f);
    EXPECT_NEAR(t.c, 0.0f, 1e-5f);
    EXPECT_NEAR(t.d, 1.0f, 1e-5f);
    // The translation gets a looser limit because rounding errors there grow with the size of the
    // positions.
    EXPECT_NEAR(t.tx, 0.0f, 1e-3f);
    EXPECT_NEAR(t.ty, 0.0f, 1e-3f);
}

// Captures the model-view matrix its draw sees.
class MatrixProbe : public Node {
public:
    static MatrixProbe* create() { return autoreleased(new MatrixProbe()); }
    // The matrix is copied during draw because the visit restores the stack afterwards, when it
    // could no longer be read.
    void draw() override { seen = matrixStackTop(MatrixMode::ModelView); }
    Matrix4 seen;
};

// One full set of transform properties. Every field is written by applyTo, so nothing is left at a
// default the table does not show.
struct Geometry {
    const char* name;
    Point position;
    float scaleX, scaleY, rotationX, rotationY, skewX, skewY;
    Point anchor;
    Size contentSize;
    bool ignoreAnchor;

    void applyTo(Node* node) const {
        node->setPosition(position);
        node->setScaleX(scaleX);
        node->setScaleY(scaleY);
        node->setRotationX(rotationX);
        node->setRotationY(rotationY);
        node->setSkewX(skewX);
        node->setSkewY(skewY);
        node->setContentSize(contentSize);
        node->setAnchorPoint(anchor);
        node->setIgnoreAnchorForPosition(ignoreAnchor);
    }
};

// The visit test picks entries 5 and 2 by index, so reordering this list changes what it covers.
const std::vector<Geometry> geometries = {
    {"plain", {10, 20}, 1, 1, 0, 0, 0, 0, {0, 0}, {0, 0}, false},
    {"scaled and anchored", {-40, 15}, 2, 0.5f, 0, 0, 0, 0, {0.5f, 0.5f}, {100, 50}, false},
    {"rotated", {300, 200}, 1, 1, 30, 30, 0, 0, {0.25f, 1}, {64, 32}, false},
    {"rotated unevenly", {5, 5}, 1.5f, 3, 10, -50, 0, 0, {1, 0}, {20, 40}, false},
    {"skewed", {-7, 9}, 1, 1, 0, 0, 20, -35, {0.5f, 0.5f}, {80, 30}, false},
    {"everything", {123, -45}, 0.75f, 1.25f, 200, 190, 15, 25, {0.3f, 0.7f}, {50, 70}, false},
    {"ignoring the anchor", {40, 40}, 2, 2, 45, 45, 0, 0, {0.5f, 0.5f}, {100, 50}, true},
};

}  // namespace

TEST_F(NodeTransformTest, PlainNodeGetsScaleAndTranslationOnly) {
    auto* node = Node::create();
    node->setPosition(Point(7.0f, -3.0f));
    node->setScaleX(2.0f);
    node->setScaleY(0.5f);
    // No trigonometry is involved here, so the result can be compared exactly. Scale sits on the
    // diagonal and the position becomes the translation.
    EXPECT_EQ(node->localToParentTransform(), (AffineTransform{2.0f, 0.0f, 0.0f, 0.5f, 7.0f, -3.0f}));
}

TEST_F(NodeTransformTest, AnchorPlacesTheNodeAndIgnoringItPlacesTheOrigin) {
    auto* node = Node::create();
    node->setContentSize(Size(100.0f, 50.0f));
    node->setAnchorPoint(Point(0.5f, 0.5f));
    EXPECT_EQ(node->getAnchorPointInPoints(), Point(50.0f, 25.0f));
    node->setPosition(Point(200.0f, 100.0f));
    // The position says where the anchor goes, not the origin. Local (50, 25) lands on (200, 100),
    // which puts the origin at (150, 75).
    expectNear(node->toWorldSpace(Point(50.0f, 25.0f)), Point(200.0f, 100.0f));

    // The anchor shift and the position correction cancel.
    node->setPosition(Point(0.0f, 0.0f));
    node->setIgnoreAnchorForPosition(true);
    // With the anchor respected, the origin would be at (-50, -25).
    expectNear(node->toWorldSpace(Point(0.0f, 0.0f)), Point(0.0f, 0.0f));
}

TEST_F(NodeTransformTest, RotationIsClockwiseAndSkewShears) {
    auto* rotated = Node::create();
    rotated->setRotation(90.0f);
    // With y pointing up, a positive angle turns the x axis downwards.
    expectNear(rotated->toWorldSpace(Point(1.0f, 0.0f)), Point(0.0f, -1.0f), 1e-5f);

    auto* skewed = Node::create();
    skewed->setSkewX(45.0f);
    // The shear moves x by y * tan(45°) = 1 and leaves y alone.
    expectNear(skewed->toWorldSpace(Point(0.0f, 1.0f)), Point(1.0f, 1.0f), 1e-5f);
}

TEST_F(NodeTransformTest, WorldToNodeInvertsNodeToWorld) {
    // Every geometry is used both as parent and as child, since errors in the order of
    // multiplication show only when both levels have a transform.
    for (const Geometry& outer : geometries) {
        for (const Geometry& inner : geometries) {
            SCOPED_TRACE(testing::Message() << outer.name << " / " << inner.name);
            auto* parent = Node::create();
            auto* child = Node::create();
            parent->addChild(child);
            outer.applyTo(parent);
            inner.applyTo(child);

            expectIdentity(affineTransformConcat(child->localToWorldTransform(), child->worldToLocalTransform()));
            expectIdentity(
                affineTransformConcat(child->localToParentTransform(), child->parentToLocalTransform()));
            for (const Point& p : {Point(0, 0), Point(13, -8), Point(-250, 400)}) {
                expectNear(child->toNodeSpace(child->toWorldSpace(p)), p, 2e-3f);
                // Going to the world in one call must equal going to the parent first and letting
                // the parent do the rest.
                expectNear(child->toWorldSpace(p),
                           parent->toWorldSpace(pointApplyAffineTransform(p, child->localToParentTransform())));
            }
        }
    }
}

TEST_F(NodeTransformTest, CachedTransformsFollowEveryChange) {
    struct Change {
        const char* name;
        std::function<void(Node* parent, Node* child, Node* otherParent)> apply;
        Point expectedWorldOrigin;
    };
    const std::vector<Change> changes = {
        {"parent moved", [](Node* p, Node*, Node*) { p->setPosition(Point(110.0f, 100.0f)); }, {120.0f, 120.0f}},
        {"child re-parented",
         [](Node* p, Node* c, Node* other) {
             // Removal drops the old parent's reference, so the child is held until the new parent
             // has taken its own.
             c->retain();
             p->removeChildNode(c, false);
             other->addChild(c);
             c->release();
         },
         {10.0f, 520.0f}},
        {"anchor changed", [](Node*, Node* c, Node*) { c->setAnchorPoint(Point(1.0f, 0.0f)); }, {90.0f, 120.0f}},
        {"parent scaled", [](Node* p, Node*, Node*) { p->setScale(2.0f); }, {120.0f, 140.0f}},
        {"content size changed under a centred anchor",
         [](Node*, Node* c, Node*) {
             c->setAnchorPoint(Point(0.5f, 0.5f));
             // Rebuilds the cache after the anchor change, so only the size setter can mark it
             // stale again. The centred anchor then shifts by 20 instead of 10, moving the origin
             // from (100, 110) to (90, 100).
             c->localToWorldTransform();
             c->setContentSize(Size(40.0f, 40.0f));
         },
         {90.0f, 100.0f}},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        auto* parent = Node::create();
        auto* other = Node::create();
        auto* child = Node::create();
        parent->setPosition(Point(100.0f, 100.0f));
        other->setPosition(Point(0.0f, 500.0f));
        parent->addChild(child);
        child->setContentSize(Size(20.0f, 20.0f));
        child->setPosition(Point(10.0f, 20.0f));
        // This call fills the caches before the change. Without it the second lookup would compute
        // everything afresh and prove nothing.
        expectNear(child->toWorldSpace(Point()), Point(110.0f, 120.0f));
        EXPECT_FALSE(child->isTransformDirty());

        // A change to the parent leaves the child's own local matrix valid, so the world position
        // has to take the ancestors into account each time.
        change.apply(parent, child, other);
        expectNear(child->toWorldSpace(Point()), change.expectedWorldOrigin);
        expectNear(child->toNodeSpace(change.expectedWorldOrigin), Point());
    }
}

TEST_F(NodeTransformTest, SettersMarkTheCacheOnlyForRealChanges) {
    auto* node = Node::create();
    node->setContentSize(Size(10.0f, 10.0f));
    // Reading both matrices clears both flags, because each is rebuilt only when asked for. A
    // failed ASSERT leaves just this lambda, not the test.
    const auto settle = [node] {
        node->localToParentTransform();
        node->parentToLocalTransform();
        ASSERT_FALSE(node->isTransformDirty());
        ASSERT_FALSE(node->isInverseDirty());
    };
    // Setters for the anchor, the content size and the flag compare with the old value first.
    // Visibility and vertex z are not part of the 2D matrix, so they do not touch it.
    const std::vector<std::pair<const char*, std::function<void()>>> unchanged = {
        {"anchor moved by less than epsilon", [node] { node->setAnchorPoint(Point(1e-8f, 0.0f)); }},
        {"same content size", [node] { node->setContentSize(Size(10.0f, 10.0f)); }},
        {"same ignore-anchor flag", [node] { node->setIgnoreAnchorForPosition(false); }},
        {"visibility", [node] { node->setVisible(false); }},
        {"vertex z", [node] { node->setVertexZ(5.0f); }},
    };
    for (const auto& [name, change] : unchanged) {
        SCOPED_TRACE(name);
        settle();
        change();
        EXPECT_FALSE(node->isTransformDirty());
        EXPECT_FALSE(node->isInverseDirty());
    }
    EXPECT_EQ(node->getAnchorPoint(), Point());
    // Position, scale, rotation and skew setters mark the matrices even when given the value
    // already set. The anchor and the flag need a real difference, which these two entries supply.
    const std::vector<std::pair<const char*, std::function<void()>>> changed = {
        {"same position again", [node] { node->setPosition(node->getPosition()); }},
        {"scale x", [node] { node->setScaleX(1.0f); }},
        {"rotation y", [node] { node->setRotationY(0.0f); }},
        {"skew x", [node] { node->setSkewX(0.0f); }},
        {"anchor", [node] { node->setAnchorPoint(Point(0.5f, 0.0f)); }},
        {"ignore-anchor flag", [node] { node->setIgnoreAnchorForPosition(true); }},
    };
    for (const auto& [name, change] : changed) {
        SCOPED_TRACE(name);
        settle();
        change();
        EXPECT_TRUE(node->isTransformDirty());
        EXPECT_TRUE(node->isInverseDirty());
    }
}

TEST_F(NodeTransformTest, VisitMultipliesTransformsIntoTheModelViewStack) {
    // Top and depth are saved to show that the visit leaves the stack balanced.
    const Matrix4 before = matrixStackTop(MatrixMode::ModelView);
    const int32_t depth = matrixStack(MatrixMode::ModelView)->count;
    auto* root = Node::create();
    auto* probe = MatrixProbe::create();
    root->addChild(probe);
    geometries[5].applyTo(root);
    geometries[2].applyTo(probe);
    probe->setVertexZ(3.0f);
    root->visit();

    Matrix4 expected;
    affineTransformToMatrix(probe->localToWorldTransform(), expected.m);
    // The matrix is stored by columns: 0, 1, 4 and 5 hold the 2D linear part, 12 and 13 the
    // translation. Vertex z lands in element 14, which the 2D transform knows nothing about, so it
    // is checked separately.
    for (int i : {0, 1, 4, 5, 12, 13}) {
        EXPECT_NEAR(probe->seen.m[i], expected.m[i], 1e-3f) << "element " << i;
    }
    EXPECT_FLOAT_EQ(probe->seen.m[14], 3.0f);
    EXPECT_EQ(matrixStackTop(MatrixMode::ModelView), before);
    EXPECT_EQ(matrixStack(MatrixMode::ModelView)->count, depth);
}

TEST_F(NodeTransformTest, CameraAtRestLeavesTheTransformAloneUntilMoved) {
    auto* root = Node::create();
    auto* probe = MatrixProbe::create();
    root->addChild(probe);
    probe->setContentSize(Size(40.0f, 40.0f));
    probe->setAnchorPoint(Point(0.5f, 0.5f));
    probe->setPosition(Point(100.0f, 50.0f));
    Camera* camera = probe->getCamera();
    // Asking again returns the same camera, so settings made through one pointer are not lost.
    EXPECT_EQ(probe->getCamera(), camera);
    EXPECT_FALSE(camera->isDirty());
    EXPECT_EQ(camera->lookAtMatrix(), Matrix4Identity);

    root->visit();
    EXPECT_FALSE(camera->isDirty());
    EXPECT_EQ(camera->lookAtMatrix(), Matrix4Identity);
    // The anchor shifts the origin by half of 40, so 100 - 20 = 80. A resting camera must add
    // nothing to that.
    EXPECT_NEAR(probe->seen.m[12], 80.0f, 1e-4f);

    // Moving the eye only marks the camera. The next visit rebuilds the matrix, which pushes the
    // scene back by the eye's distance of 10.
    camera->setEye(0.0f, 0.0f, 10.0f);
    EXPECT_TRUE(camera->isDirty());
    root->visit();
    EXPECT_FALSE(camera->isDirty());
    EXPECT_NEAR(camera->lookAtMatrix().m[14], -10.0f, 1e-5f);
}
