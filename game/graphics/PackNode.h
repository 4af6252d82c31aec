#pragma once
// One node of the rectangle packer's split tree: a free rectangle of a bin
// that is either taken by one packed rectangle or split into two children.
// Coordinates are whole numbers, left/top the smaller corner. A node owns its
// children; resetting a tree only clears their in-use flags, so the nodes of
// one insertion pass are reused by the next.

#include <memory>

namespace game {

struct PackRect;

class PackNode {
public:
    PackNode() = default;
    PackNode(const PackNode&) = delete;
    PackNode& operator=(const PackNode&) = delete;

    // Places the rectangle in this subtree: returns the node it took, or null.
    // Sets rect.flipped when it lies turned by 90 degrees (its width and
    // height are left as they are; the caller exchanges them).
    PackNode* insert(PackRect& rect);

    // Makes this node an untaken root of (0, 0, width, height) and clears the
    // in-use flags of the whole tree below it.
    void reset(int width, int height);

    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool taken = false;

    int width() const { return right - left; }
    int height() const { return bottom - top; }

private:
    void setChild(int slot, int childLeft, int childTop, int childRight, int childBottom);
    void clearInUse();

    std::unique_ptr<PackNode> children_[2];
    bool inUse_[2] = {false, false};
};

}  // namespace game
