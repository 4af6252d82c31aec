// TexturedLayer: the children drawn onto the target over the layer texture
// in place of into it (see TexturedLayer.h).
#include <algorithm>

#include "engine/base/Array.h"
#include "engine/render/RenderTexture.h"
#include "game/gui/DrawnExtent.h"
#include "game/gui/TexturedLayer.h"

namespace game {

bool layerChildrenDrawnOverTexture = true;

namespace {

// The child's box in the layer's space; false when it cannot be told.
bool boxInLayer(engine::Node& child, engine::Rect& box, bool& any) {
    any = false;
    return addDrawnExtent(child, child.localToParentTransform(), box, any);
}

// Whether the boxes come within a point of each other (a filtered edge may
// reach that far past a box).
bool boxesMeet(const engine::Rect& a, const engine::Rect& b) {
    constexpr float margin = 1.0f;
    return a.getMinX() - margin < b.getMaxX() && b.getMinX() - margin < a.getMaxX() &&
           a.getMinY() - margin < b.getMaxY() && b.getMinY() - margin < a.getMaxY();
}

}  // namespace

void TexturedLayer::drawOverLayerTexture(const engine::Node* child) {
    if (child != nullptr &&
        std::find(drawnOverChildren_.begin(), drawnOverChildren_.end(), child) == drawnOverChildren_.end()) {
        drawnOverChildren_.push_back(child);
    }
}

std::vector<engine::Node*> TexturedLayer::takeDrawnOver(engine::Array* children) {
    std::vector<engine::Node*> over;
    if (!layerChildrenDrawnOverTexture || drawnOverChildren_.empty() || children == nullptr || !showsTexelsInPlace() ||
        !showsAsItIs()) {
        return over;
    }
    // From the last child drawn back: a named child goes over when every
    // child drawn after it that stays in the texture misses its box (one
    // drawn over itself stays above it either way).
    std::vector<engine::Rect> inTextureAfter;
    bool unknownAfter = false;
    for (uint32_t i = children->count(); i-- > 0;) {
        auto* child = static_cast<engine::Node*>(children->objectAt(i));
        if (!child->isVisible() || child->isSkipInLayerTexture() || child == bottomTexture_) {
            continue;
        }
        engine::Rect box;
        bool any = false;
        const bool known = child != getMergeTexture() && boxInLayer(*child, box, any);
        const bool named =
            std::find(drawnOverChildren_.begin(), drawnOverChildren_.end(), child) != drawnOverChildren_.end();
        if (named && known && !unknownAfter &&
            std::none_of(inTextureAfter.begin(), inTextureAfter.end(),
                         [&box](const engine::Rect& after) { return boxesMeet(box, after); })) {
            over.push_back(child);
            continue;
        }
        unknownAfter = unknownAfter || !known;
        if (any) {
            inTextureAfter.push_back(box);
        }
    }
    std::reverse(over.begin(), over.end());
    for (engine::Node* child : over) {
        child->setSkipInLayerTexture(true);
    }
    return over;
}

void TexturedLayer::drawOverTexture(const std::vector<engine::Node*>& over) {
    drawnOverLastVisit_ = static_cast<int>(over.size());
    for (engine::Node* child : over) {
        child->setSkipInLayerTexture(false);
        child->visit();
    }
}

}  // namespace game
