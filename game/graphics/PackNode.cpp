/*
 * Places rectangles by walking a tree of free areas, first child before second, and cutting a
 * larger free leaf until one piece matches the rectangle exactly. A pass starts with a reset of
 * the root; later inserts descend into the cuts made by earlier ones.
 */
#include "game/graphics/PackNode.h"

#include "game/graphics/RectPacker.h"

namespace game {

PackNode* PackNode::insert(PackRect& rect) {
    if (children_[0] != nullptr && inUse_[0]) {
        if (PackNode* node = children_[0]->insert(rect)) {
            return node;
        }
        return children_[1]->insert(rect);
    }
    if (taken) {
        return nullptr;
    }
    // Results 3 and 4 take this node whole, upright or turned; 1 and 2 only settle the
    // orientation, and the node is then cut.
    switch (PackRect::fits(rect, width(), height())) {
    case 1:
        rect.flipped = false;
        break;
    case 2:
        rect.flipped = true;
        break;
    case 3:
        taken = true;
        rect.flipped = false;
        return this;
    case 4:
        taken = true;
        rect.flipped = true;
        return this;
    default:
        return nullptr;
    }
    const int placedWidth = rect.flipped ? rect.height : rect.width;
    const int placedHeight = rect.flipped ? rect.width : rect.height;
    // Cuts across the axis with more room to spare. A 30 by 20 rectangle in a 100 by 60 node
    // leaves 70 and 40, so child 0 becomes 30 by 60; the next cut leaves 0 and 40 and yields the
    // exact 30 by 20.
    if (width() - placedWidth > height() - placedHeight) {
        setChild(0, left, top, left + placedWidth, bottom);
        setChild(1, left + placedWidth, top, right, bottom);
    } else {
        setChild(0, left, top, right, top + placedHeight);
        setChild(1, left, top + placedHeight, right, bottom);
    }
    return children_[0]->insert(rect);
}

void PackNode::reset(int width, int height) {
    left = 0;
    top = 0;
    right = width;
    bottom = height;
    taken = false;
    clearInUse();
}

void PackNode::setChild(int slot, int childLeft, int childTop, int childRight, int childBottom) {
    std::unique_ptr<PackNode>& child = children_[slot];
    if (child == nullptr) {
        child = std::make_unique<PackNode>();
    }
    child->left = childLeft;
    child->top = childTop;
    child->right = childRight;
    child->bottom = childBottom;
    child->taken = false;
    // Nodes further down are reached only through in-use flags, so clearing
    // the reused node's own flags retires its whole old subtree.
    child->clearInUse();
    inUse_[slot] = true;
}

void PackNode::clearInUse() {
    inUse_[0] = false;
    inUse_[1] = false;
}

}  // namespace game
