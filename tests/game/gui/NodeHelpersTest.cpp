#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Node.h"
#include "game/gui/NodeHelpers.h"

using engine::Node;
using engine::Point;

TEST(NodeHelpersTest, PointInsideNodeUsesWholeSizesAndExcludesTheLowerEdges) {
    engine::AutoreleasePoolStack::purge();
    auto* node = new Node();
    node->init();
    node->setContentSize(engine::Size(100.9f, 50.0f));
    const struct {
        Point p;
        bool inside;
    } cases[] = {
        {{0.0f, 10.0f}, false},    // left edge
        {{10.0f, 0.0f}, false},    // bottom edge
        {{100.0f, 50.0f}, true},   // top-right corner
        {{100.5f, 10.0f}, false},  // beyond the width truncated to 100
        {{50.0f, 25.0f}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(game::isPointInsideNode(node, c.p.x, c.p.y), c.inside) << c.p.x << ", " << c.p.y;
    }
    // Moved and scaled: the test runs in the node's own space.
    node->setPosition(Point(200.0f, 100.0f));
    node->setScale(2.0f);
    EXPECT_TRUE(game::isPointInsideNode(node, 399.0f, 199.0f));
    EXPECT_FALSE(game::isPointInsideNode(node, 150.0f, 150.0f));
    EXPECT_FALSE(game::isPointInsideNode(nullptr, 1.0f, 1.0f));
    node->release();
}
