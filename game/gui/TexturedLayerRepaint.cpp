// TexturedLayer over an opaque bottom: which boxes of the layer texture a
// visit draws again, the rest keeping what the last visit left there (see
// TexturedLayer.h).
#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <typeinfo>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Types.h"
#include "engine/platform/DesignSize.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "game/gui/BlurBoxes.h"
#include "game/gui/DrawnExtent.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/PictureKey.h"
#include "game/gui/TexturedLayer.h"

namespace game {

namespace {

engine::Rect layerBox() {
    return engine::Rect(0.0f, 0.0f, static_cast<float>(engine::designWidth), static_cast<float>(engine::designHeight));
}

// The box clipped to the layer, its edges moved outwards to whole points
// (the texture's pixels); empty when nothing is left.
engine::Rect wholePoints(const engine::Rect& box) {
    const engine::Rect clipped = commonBox(box, layerBox());
    if (isEmptyBox(clipped)) {
        return engine::Rect();
    }
    const float x0 = std::floor(clipped.getMinX());
    const float y0 = std::floor(clipped.getMinY());
    return engine::Rect(x0, y0, std::ceil(clipped.getMaxX()) - x0, std::ceil(clipped.getMaxY()) - y0);
}

}  // namespace

bool TexturedLayer::splitsAsHolder(engine::Node& child) const {
    // Exactly these types, and the classes that say so, draw nothing of
    // their own: their visit is their children's, through their transform,
    // in their order.
    const std::type_info& type = typeid(child);
    const bool holds = type == typeid(engine::Node) || type == typeid(engine::Layer) || type == typeid(GuiMenu) ||
                       (layerRepaintSplitsMarkedHolders && dynamic_cast<DrawsOnlyItsChildren*>(&child) != nullptr);
    return layerRepaintSplitsHolders && holds && child.isVisible() && child.getChildren() != nullptr &&
           child.getChildren()->count() > 0 &&
           std::find(blurWindows_.begin(), blurWindows_.end(), &child) == blurWindows_.end();
}

bool TexturedLayer::takeDrawnChild(engine::Node& child, engine::Node* holder, std::vector<DrawnChild>& now) {
    DrawnChild drawnChild;
    drawnChild.node = &child;
    drawnChild.holder = holder;
    drawnChild.z = (holder != nullptr ? *holder : child).getZOrder();
    engine::AffineTransform toLayer = child.localToParentTransform();
    if (holder != nullptr) {
        toLayer = engine::affineTransformConcat(toLayer, holder->localToParentTransform());
        // What the holder adds to its children's drawing: where it stands.
        drawnChild.record.addAddress(holder);
        drawnChild.record.addWord(static_cast<uint64_t>(static_cast<int64_t>(drawnChild.z)));
        for (const float value : {toLayer.a, toLayer.b, toLayer.c, toLayer.d, toLayer.tx, toLayer.ty}) {
            drawnChild.record.addNumber(value);
        }
    }
    if (child.isVisible()) {
        engine::Rect box;
        bool any = false;
        if (!addDrawnExtent(child, toLayer, box, any)) {
            return false;
        }
        if (any) {
            drawnChild.box = wholePoints(grownBox(box, 1.0f));
        }
    }
    drawnChild.recorded = drawnChild.record.addNode(child);
    now.push_back(std::move(drawnChild));
    return true;
}

bool TexturedLayer::takeDrawnChildren(engine::Array& children, engine::RenderTexture* copied,
                                      std::vector<DrawnChild>& now) const {
    // The children the visit draws into the texture, in its order.
    for (uint32_t i = 0; i < children.count(); ++i) {
        auto* child = static_cast<Node*>(children.objectAt(i));
        if (child == mergeTexture_ || child == copied || child->isSkipInLayerTexture()) {
            continue;
        }
        if (splitsAsHolder(*child)) {
            child->sortChildren();
            engine::Array* held = child->getChildren();
            for (uint32_t j = 0; j < held->count(); ++j) {
                if (!takeDrawnChild(*static_cast<Node*>(held->objectAt(j)), child, now)) {
                    return false;
                }
            }
        } else if (!takeDrawnChild(*child, nullptr, now)) {
            return false;
        }
    }
    return true;
}

bool TexturedLayer::changedBoxes(const std::vector<DrawnChild>& now, bool bottomKnown, const engine::Rect& bottomBox,
                                 bool bottomAny, std::vector<engine::Rect>& boxes,
                                 std::vector<bool>& redrawn) const {
    if (!bottomKnown || now.size() != drawnChildren_.size()) {
        return false;
    }
    std::vector<engine::Rect> changed;
    const auto add = [&changed](const engine::Rect& box) {
        if (const engine::Rect whole = wholePoints(box); !isEmptyBox(whole)) {
            changed.push_back(whole);
        }
    };
    if (bottomAny && !hiddenUnderBackdrop(bottomBox)) {
        add(bottomBox);
    }
    // A child under the backdrop drawing only where it covers in full is
    // neither a change nor drawn again.
    std::vector<bool> hidden(now.size(), false);
    for (std::size_t i = 0; i < now.size(); ++i) {
        hidden[i] = now[i].z < blurBackdropZ && !isEmptyBox(now[i].box) &&
                    hiddenUnderBackdrop(now[i].box) &&
                    (isEmptyBox(drawnChildren_[i].box) || hiddenUnderBackdrop(drawnChildren_[i].box));
    }
    for (std::size_t i = 0; i < now.size(); ++i) {
        const DrawnChild& then = drawnChildren_[i];
        if (now[i].node != then.node || now[i].holder != then.holder) {
            return false;
        }
        if (!hidden[i] && (!now[i].recorded || !then.recorded || now[i].record != then.record)) {
            add(now[i].box);
            add(then.box);
        }
    }
    // The panels' own backdrops, each drawn whole under its panel.
    std::vector<engine::Rect> panels;
    for (const MaskedPanel& panel : maskedPanels_) {
        panels.push_back(wholePoints(panel.box));
    }
    if (backdropChangedWhole_ || (!backdropChanged_ && blurBoxes_ != repaintBlurBoxes_)) {
        for (const auto* list : {&blurBoxes_, &repaintBlurBoxes_, &repaintPanelBoxes_}) {
            for (const engine::Rect& box : *list) {
                add(box);
            }
        }
        for (const engine::Rect& box : panels) {
            add(box);
        }
    } else if (backdropChanged_) {
        // Only round the panels that moved or changed.
        for (const engine::Rect& box : backdropChangedBoxes_) {
            add(box);
        }
    }
    redrawn.assign(now.size(), false);
    if (layerRepaintClipsChildren) {
        // Each child meeting the boxes is drawn again clipped to them (a
        // panel's own backdrop too, under its clip): the boxes stand.
        boxes = disjointBoxes(changed, layerBox(), 1.0f);
        for (std::size_t i = 0; i < now.size(); ++i) {
            redrawn[i] = !hidden[i] && !isEmptyBox(now[i].box) && meetsAnyBox(now[i].box, boxes);
        }
        return true;
    }
    // A child (or a panel's backdrop) is drawn whole: every one meeting the
    // boxes joins them, until none is left that meets them.
    std::vector<bool> panelIn(panels.size(), false);
    for (bool grew = !changed.empty(); grew;) {
        grew = false;
        for (std::size_t i = 0; i < now.size(); ++i) {
            if (!redrawn[i] && !hidden[i] && !isEmptyBox(now[i].box) && meetsAnyBox(now[i].box, changed)) {
                redrawn[i] = true;
                changed.push_back(now[i].box);
                grew = true;
            }
        }
        for (std::size_t i = 0; i < panels.size(); ++i) {
            if (!panelIn[i] && !isEmptyBox(panels[i]) && meetsAnyBox(panels[i], changed)) {
                panelIn[i] = true;
                changed.push_back(panels[i]);
                grew = true;
            }
        }
    }
    boxes = disjointBoxes(changed, layerBox(), 1.0f);
    return true;
}

void TexturedLayer::visitClipped(const engine::Rect& box, const std::vector<engine::Rect>& repaint,
                                 const std::function<void()>& visit, engine::Node& child) {
    // The boxes met, whole: everything drawn again lies in them.
    std::vector<engine::Rect> within;
    for (const engine::Rect& part : repaint) {
        if (!isEmptyBox(commonBox(box, part))) {
            within.push_back(part);
        }
    }
    if (within.empty()) {
        notePanelsIn(child);
        return;
    }
    // Each box's drawing meets the panels drawn before the child as they
    // stood before it: a panel's own backdrop is drawn in every box.
    const std::vector<const engine::Node*> panels = drawnPanels_;
    const std::vector<engine::Rect> panelBoxes = drawnPanelBoxes_;
    const int backdrops = panelBackdrops_;
    bool first = true;
    // On whole points, the boxes' pixels are those the bottom was copied in
    // (the nearest edges: an outward edge may round a pixel past them).
    drawInBoxes(
        within, layerBox().size,
        [&] {
            if (!first) {
                drawnPanels_ = panels;
                drawnPanelBoxes_ = panelBoxes;
                panelBackdrops_ = backdrops;
            }
            first = false;
            visit();
        },
        BoxEdges::Nearest);
}

void TexturedLayer::notePanelsIn(engine::Node& node) {
    if (!node.isVisible()) {
        return;
    }
    // As drawBackdropUnder meets a panel's frame in a visit: a panel drawn
    // later over it gets its own backdrop, whether this one is drawn again
    // or not.
    const auto panel = std::find_if(maskedPanels_.begin(), maskedPanels_.end(),
                                    [&node](const MaskedPanel& masked) { return masked.node == &node; });
    if (panel != maskedPanels_.end() &&
        std::find(drawnPanels_.begin(), drawnPanels_.end(), &node) == drawnPanels_.end()) {
        drawnPanels_.push_back(&node);
        drawnPanelBoxes_.push_back(panel->box);
    }
    engine::Array* children = node.getChildren();
    if (children == nullptr) {
        return;
    }
    node.sortChildren();
    for (uint32_t i = 0; i < children->count(); ++i) {
        notePanelsIn(*static_cast<engine::Node*>(children->objectAt(i)));
    }
}

bool TexturedLayer::hiddenUnderBackdrop(const engine::Rect& box) const {
    // The merge program covers in full where the mask's alpha is a tenth or
    // more, blended over what lies under it as a premultiplied picture; the
    // box grown by a pixel for its filtered reads of the mask.
    if (backdropChanged_ || mergeTexture_ == nullptr || !mergeTexture_->isVisible() || captureTexture_ == nullptr ||
        blurAlpha_ < 1.0f || mergeTexture_->getSprite()->getBlendFunc() != engine::blendPremultiplied ||
        mergeTexture_->getSprite()->getDisplayedOpacity() != 255) {
        return false;
    }
    const engine::Rect within = wholePoints(grownBox(box, 1.0f));
    // Inside the boxes the backdrop is drawn in (they do not overlap).
    float inside = 0.0f;
    for (const engine::Rect& blurBox : blurBoxes_) {
        const engine::Rect common = commonBox(within, blurBox);
        inside += isEmptyBox(common) ? 0.0f : common.size.width * common.size.height;
    }
    const bool inBlurBoxes = !isEmptyBox(within) && inside >= within.size.width * within.size.height;
    const engine::Texture2D* mask = captureTexture_->getTexture();
    if (!inBlurBoxes || mask == nullptr || mask->getContentSizeInPixels() != layerBox().size) {
        return false;
    }
    const auto width = static_cast<std::size_t>(engine::designWidth);
    const auto height = static_cast<std::size_t>(engine::designHeight);
    if (!maskRead_ || maskReadBoxes_ != blurBoxes_) {
        // Only the boxes the backdrop is drawn in are ever asked about: only
        // they are read back (the whole mask with the switch on).
        std::vector<engine::Rect> read = blurBoxes_;
        if (layerMaskReadWhole) {
            read = {layerBox()};
        }
        maskAlpha_.resize(width * height);
        std::vector<uint8_t> pixels;
        GLint readFramebuffer = 0;
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, captureTexture_->getFramebuffer());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        for (const engine::Rect& readBox : read) {
            const engine::Rect pixelsBox = wholePoints(readBox);
            if (isEmptyBox(pixelsBox)) {
                continue;
            }
            const auto x0 = static_cast<std::size_t>(pixelsBox.getMinX());
            const auto y0 = static_cast<std::size_t>(pixelsBox.getMinY());
            const auto w = static_cast<std::size_t>(pixelsBox.size.width);
            const auto h = static_cast<std::size_t>(pixelsBox.size.height);
            pixels.resize(w * h * 4);
            glReadPixels(static_cast<GLint>(x0), static_cast<GLint>(y0), static_cast<GLsizei>(w),
                         static_cast<GLsizei>(h), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            for (std::size_t y = 0; y < h; ++y) {
                for (std::size_t x = 0; x < w; ++x) {
                    maskAlpha_[(y0 + y) * width + x0 + x] = pixels[(y * w + x) * 4 + 3];
                }
            }
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer));
        maskRead_ = true;
        maskReadBoxes_ = blurBoxes_;
    }
    // A tenth of full alpha, rounded up.
    constexpr uint8_t fullCover = 26;
    const auto x0 = static_cast<std::size_t>(within.getMinX());
    const auto x1 = static_cast<std::size_t>(within.getMaxX());
    for (auto y = static_cast<std::size_t>(within.getMinY()); y < static_cast<std::size_t>(within.getMaxY()); ++y) {
        for (std::size_t x = x0; x < x1; ++x) {
            if (maskAlpha_[y * width + x] < fullCover) {
                return false;
            }
        }
    }
    return true;
}

void TexturedLayer::copyBottomInBoxes(engine::RenderTexture& bottom, const std::vector<engine::Rect>& boxes) const {
    // The boxes are on whole points, the texture's pixels.
    GLint readFramebuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, bottom.getFramebuffer());
    for (const engine::Rect& box : boxes) {
        const auto x0 = static_cast<GLint>(std::lround(box.getMinX()));
        const auto y0 = static_cast<GLint>(std::lround(box.getMinY()));
        const auto x1 = static_cast<GLint>(std::lround(box.getMaxX()));
        const auto y1 = static_cast<GLint>(std::lround(box.getMaxY()));
        if (x1 > x0 && y1 > y0) {
            glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer));
}

}  // namespace game
