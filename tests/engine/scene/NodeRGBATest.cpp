/*
 * Checks how colour and opacity pass down a tree of coloured nodes. Each test sets real values on
 * some nodes and compares them with the displayed values, which are the real ones scaled by what
 * the parent passes on. Real values must survive the cascade unchanged. The cascade flags are set
 * before the values, so each setter call already runs under the rule being tested.
 */
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "engine/scene/NodeRGBA.h"

using namespace engine;
using scene_test::SceneTest;

namespace {

class NodeRGBATest : public SceneTest {
protected:
    // root > child > grandchild, each coloured and cascading unless told.
    void buildChain(bool childCascades = true) {
        root_ = NodeRGBA::create();
        child_ = NodeRGBA::create();
        grandchild_ = NodeRGBA::create();
        root_->addChild(child_);
        child_->addChild(grandchild_);
        for (NodeRGBA* node : {root_, child_, grandchild_}) {
            node->setCascadesOpacity(true);
            node->setCascadesColor(true);
        }
        // The child alone is switched here, so the root still passes its values down and only the
        // last step of the chain is cut.
        child_->setCascadesOpacity(childCascades);
        child_->setCascadesColor(childCascades);
    }

    // Each buildChain call replaces these with a new tree, so a loop over cases never inherits
    // values from the case before.
    NodeRGBA* root_ = nullptr;
    NodeRGBA* child_ = nullptr;
    NodeRGBA* grandchild_ = nullptr;
};

}  // namespace

TEST_F(NodeRGBATest, ColourCascadeMultipliesDownTwoLevels) {
    buildChain();
    // Values are set from the bottom up, so each later setter has to recompute the nodes below it.
    // The grandchild's green ends as 128*100/255 = 50.2, cut to 50.
    grandchild_->setColor({255, 128, 255});
    child_->setColor({128, 255, 10});
    root_->setColor({200, 100, 50});
    // 128*200/255 = 100.4, 255*100/255 = 100, 10*50/255 = 1.96: truncated.
    EXPECT_EQ(child_->getDisplayedColor(), (RgbColor{100, 100, 1}));
    // Then the grandchild against the child's displayed colour.
    EXPECT_EQ(grandchild_->getDisplayedColor(), (RgbColor{100, 50, 1}));
    EXPECT_EQ(grandchild_->getColor(), (RgbColor{255, 128, 255}));
    EXPECT_EQ(root_->getDisplayedColor(), (RgbColor{200, 100, 50}));
}

TEST_F(NodeRGBATest, OpacityCascadeRules) {
    struct Case {
        const char* name;
        bool childCascades;
        bool plainNodeBetween;
        uint8_t rootOpacity;
        uint8_t childOpacity;
        uint8_t expectedChild;
        uint8_t expectedGrandchild;
    };
    const Case cases[] = {
        // 128 * 128 / 255 = 64.25, truncated; the grandchild then 255 * 64 / 255.
        {"two cascading levels", true, false, 128, 128, 64, 64},
        {"a child that does not cascade applies the parent and stops", false, false, 128, 255, 128, 255},
        {"opacity 0 empties every cascading descendant", true, false, 0, 200, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        buildChain(c.childCascades);
        // The child is set first, so the root's change must reach a node that already holds its
        // own opacity.
        child_->setOpacity(c.childOpacity);
        root_->setOpacity(c.rootOpacity);
        EXPECT_EQ(child_->getDisplayedOpacity(), c.expectedChild);
        EXPECT_EQ(grandchild_->getDisplayedOpacity(), c.expectedGrandchild);
        EXPECT_EQ(child_->getOpacity(), c.childOpacity) << "real opacity stays";
        EXPECT_EQ(grandchild_->getOpacity(), 255);
    }
}

TEST_F(NodeRGBATest, CascadeStopsAtPlainNodesAndNonCascadingParents) {
    auto* root = NodeRGBA::create();
    auto* plain = Node::create();
    auto* below = NodeRGBA::create();
    root->addChild(plain);
    plain->addChild(below);
    root->setCascadesOpacity(true);
    below->setCascadesOpacity(true);
    root->setOpacity(10);
    EXPECT_EQ(below->getDisplayedOpacity(), 255);

    // A cascading node under a parent that does not cascade computes against
    // 255 and white.
    auto* quiet = NodeRGBA::create();
    // If the parent's opacity were applied, the 200 below would display as 200*100/255 = 78.
    auto* loud = NodeRGBA::create();
    quiet->addChild(loud);
    quiet->setOpacity(100);
    quiet->setColor({10, 10, 10});
    loud->setCascadesOpacity(true);
    loud->setCascadesColor(true);
    loud->setOpacity(200);
    loud->setColor({50, 60, 70});
    EXPECT_EQ(loud->getDisplayedOpacity(), 200);
    EXPECT_EQ(loud->getDisplayedColor(), (RgbColor{50, 60, 70}));
}

// Neither node enables cascading, so this also pins down the defaults.
TEST_F(NodeRGBATest, WithoutCascadingBothValuesAreSetAndChildrenUntouched) {
    auto* root = NodeRGBA::create();
    auto* child = NodeRGBA::create();
    root->addChild(child);
    root->setOpacity(40);
    root->setColor({1, 2, 3});
    EXPECT_EQ(root->getOpacity(), 40);
    EXPECT_EQ(root->getDisplayedOpacity(), 40);
    EXPECT_EQ(root->getDisplayedColor(), (RgbColor{1, 2, 3}));
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    EXPECT_EQ(child->getDisplayedColor(), colorWhite);
    EXPECT_FALSE(root->opacityModifiesColor());
}
