#include "game/gui/TexturedLayer.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Array.h"
#include "engine/base/EnvironmentSwitch.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/DesignSize.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/MatrixStack.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/WindowWayStorage.h"
#include "engine/scene/Director.h"
#include "game/gui/BlurBoxes.h"
#include "game/gui/DrawnExtent.h"
#include "game/gui/EffectProgram.h"
#include "game/gui/GuiWidget.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/PictureKey.h"
#include "game/shell/GameSettings.h"

namespace game {

using engine::logMessage;

float guiBlurRefreshSeconds = 0.1f;
bool layerTextureShownWhole = false;
bool layerTextureReadNearestInPlace = true;
bool layerBottomCopiedIn = false;
bool guiBlurJoinedBoxes = false;
bool layerTextureKeptWhileStill = true;
bool layerTextureShownWhereProgramDraws = true;
bool layerBottomDrawnWhereProgramShows = !engine::environmentSwitchedOff("TESSARY_BOTTOM_WHERE_SHOWN");
bool guiBlurMaskRedrawn = false;
bool guiBlurMaskDrawnInChangedBoxes = !engine::environmentSwitchedOff("TESSARY_BLUR_MASK_IN_BOXES");
bool layerTextureBlendedOverBottom = false;
bool layerTextureRepaintedWhole = false;
bool layerBoxesJoinedPerChild = false;
bool layerRepaintSplitsHolders = true;
bool layerRepaintSplitsMarkedHolders = true;
bool layerTextureBlittedOverBottomInBoxes = false;
bool layerMaskReadWhole = false;
bool guiBlurRepaintedWholeWhenPanelsMove = false;
bool layerRepaintClipsChildren = !engine::environmentSwitchedOff("TESSARY_REPAINT_CLIPPED");
bool guiBlurKeptWhileSourceStands = !engine::environmentSwitchedOff("TESSARY_BLUR_KEPT_WHILE_SOURCE_STANDS");

namespace {

// The mask is read on this texture unit by the merge program.
constexpr uint32_t maskTextureUnit = 2;

// How far (points of the full picture) the two passes reach: 7 taps of a
// half-size texel each, one texel more for the linear filtering of each read.
constexpr float blurReach = 7.0f * 2.0f + 2.0f * 2.0f;
// Around a panel's box, for the scaled-up reads of the merge texture.
constexpr float backdropMargin = 2.0f;

engine::Size designSize() {
    return engine::Size(static_cast<float>(engine::designWidth), static_cast<float>(engine::designHeight));
}

// A retained pass texture with linear filtering, cleared once, drawn through
// the program with its "resolution".
engine::RenderTexture* makePassTexture(int width, int height, const char* fragmentFile, float resolutionX,
                                       float resolutionY) {
    engine::RenderTexture* texture =
        engine::RenderTexture::createWithFormat(width, height, engine::Texture2D::RGBA8888);
    if (texture == nullptr) {
        return nullptr;
    }
    texture->getSprite()->getTexture()->useLinearFiltering();
    texture->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    texture->endCapture();
    if (engine::GLProgram* program = buildEffectProgram(fragmentFile)) {
        texture->getSprite()->setShaderProgram(program);
        engine::useProgram(program->getProgramHandle());
        program->setUniform2f("resolution", resolutionX, resolutionY);
        program->release();
    }
    texture->retain();
    return texture;
}

// Clears the bound target to black of the alpha inside the boxes (points of
// the design size).
void clearInBoxes(const std::vector<engine::Rect>& boxes, float alpha = 0.0f) {
    drawInBoxes(boxes, designSize(), [alpha] {
        GLfloat saved[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        glGetFloatv(GL_COLOR_CLEAR_VALUE, saved);
        glClearColor(0.0f, 0.0f, 0.0f, alpha);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(saved[0], saved[1], saved[2], saved[3]);
    });
}

// Sets the alpha of the bound target to opaque inside the boxes, its
// colours untouched.
void alphaOpaqueInBoxes(const std::vector<engine::Rect>& boxes) {
    GLboolean mask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    clearInBoxes(boxes, 1.0f);
    glColorMask(mask[0], mask[1], mask[2], mask[3]);
}

// Where points of the current model-view space land on the bound target,
// in pixels from the viewport's lower left corner.
class TargetPixels {
public:
    TargetPixels()
        : modelView_(engine::matrixStackTop(engine::MatrixMode::ModelView)),
          projection_(engine::matrixStackTop(engine::MatrixMode::Projection)) {
        glGetIntegerv(GL_VIEWPORT, viewport_);
    }

    engine::Point at(engine::Point point) const {
        const float* v = modelView_.m;
        const float* p = projection_.m;
        const float ex = v[0] * point.x + v[4] * point.y + v[12];
        const float ey = v[1] * point.x + v[5] * point.y + v[13];
        const float ez = v[2] * point.x + v[6] * point.y + v[14];
        const float ew = v[3] * point.x + v[7] * point.y + v[15];
        const float cx = p[0] * ex + p[4] * ey + p[8] * ez + p[12] * ew;
        const float cy = p[1] * ex + p[5] * ey + p[9] * ez + p[13] * ew;
        const float cw = p[3] * ex + p[7] * ey + p[11] * ez + p[15] * ew;
        return engine::Point((cx / cw + 1.0f) * 0.5f * width(), (cy / cw + 1.0f) * 0.5f * height());
    }
    float width() const { return static_cast<float>(viewport_[2]); }
    float height() const { return static_cast<float>(viewport_[3]); }
    bool atOrigin() const { return viewport_[0] == 0 && viewport_[1] == 0; }

private:
    engine::Matrix4 modelView_;
    engine::Matrix4 projection_;
    GLint viewport_[4] = {0, 0, 0, 0};
};

// The boxes (layer points) carried onto the target's pixels through the
// current transform, grown by a pixel for the filtered edges, cut so that
// none overlaps another.
std::vector<engine::Rect> shownPixelBoxes(const std::vector<engine::Rect>& drawn, const TargetPixels& onTarget) {
    std::vector<engine::Rect> pixels;
    for (const engine::Rect& box : drawn) {
        engine::Rect carried;
        bool any = false;
        for (const engine::Point& corner : {engine::Point(box.getMinX(), box.getMinY()),
                                            engine::Point(box.getMaxX(), box.getMinY()),
                                            engine::Point(box.getMinX(), box.getMaxY()),
                                            engine::Point(box.getMaxX(), box.getMaxY())}) {
            const engine::Point at = onTarget.at(corner);
            const engine::Rect point(at.x, at.y, 0.0f, 0.0f);
            carried = any ? unionBox(carried, point) : point;
            any = true;
        }
        pixels.push_back(grownBox(carried, 1.0f));
    }
    return disjointBoxes(pixels, engine::Rect(0.0f, 0.0f, onTarget.width(), onTarget.height()), 1.0f);
}

// Whether the texture's sprite, drawn through the current transform, lies
// on the bound target's pixels one to one: the whole texture over the whole
// target, from its lower left corner, unscaled and unturned.
bool laidOnPixels(engine::RenderTexture& texture, const TargetPixels& onTarget) {
    const engine::Texture2D* picture = texture.getTexture();
    engine::Sprite* sprite = texture.getSprite();
    if (picture == nullptr || sprite == nullptr) {
        return false;
    }
    const engine::Size pixels = picture->getContentSizeInPixels();
    if (!onTarget.atOrigin() || onTarget.width() != pixels.width || onTarget.height() != pixels.height) {
        return false;
    }
    const engine::Rect rect = sprite->getTextureRectangle();
    const engine::Size size = sprite->getContentSize();
    if (rect.origin.x != 0.0f || rect.origin.y != 0.0f || rect.size.width != size.width ||
        rect.size.height != size.height) {
        return false;
    }
    const engine::AffineTransform toLayer =
        engine::affineTransformConcat(sprite->localToParentTransform(), texture.localToParentTransform());
    const auto lands = [&](engine::Point corner, engine::Point expected) {
        const engine::Point at = onTarget.at(engine::pointApplyAffineTransform(corner, toLayer));
        return std::abs(at.x - expected.x) < 0.01f && std::abs(at.y - expected.y) < 0.01f;
    };
    return lands(engine::Point(0.0f, 0.0f), engine::Point(0.0f, 0.0f)) &&
           lands(engine::Point(size.width, 0.0f), engine::Point(pixels.width, 0.0f)) &&
           lands(engine::Point(0.0f, size.height), engine::Point(0.0f, pixels.height));
}

// Sets the texture's filtering for the reads to come.
void filterNearest(const engine::Texture2D& texture, bool nearest) {
    engine::bindTexture2D(texture.getName());
    const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

}  // namespace

TexturedLayer::ChildDrawObserver TexturedLayer::childDrawObserver;

TexturedLayer::TexturedLayer() = default;

TexturedLayer::~TexturedLayer() {
    engine::releaseReference(captureTexture_);
    engine::releaseReference(verticalPassTexture_);
    engine::releaseReference(horizontalPassTexture_);
    engine::releaseReference(panelMask_);
}

bool TexturedLayer::init() {
    layerTexture_ = layerTextureWindowWay_ && engine::targetsKeptWindowWay
                        ? engine::RenderTexture::createWindowWay(engine::designWidth, engine::designHeight)
                        : engine::RenderTexture::createWithSize(engine::designWidth, engine::designHeight);
    if (layerTexture_ == nullptr) {
        return false;
    }
    layerTexture_->getSprite()->getTexture()->useLinearFiltering();
    layerTexture_->setPosition(engine::Point(designSize().width / 2.0f, designSize().height / 2.0f));
    layerTexture_->setSkipInLayerTexture(true);
    addChild(layerTexture_);
    return true;
}

void TexturedLayer::visit() {
    if (!isVisible()) {
        return;
    }
    engine::pushMatrix();
    applyTransform();

    if (layerTexture_ != nullptr) {
        // Another layer's refresh may have left its own mask on the unit.
        if (captureTexture_ != nullptr) {
            engine::bindTexture2DOnUnit(maskTextureUnit, captureTexture_->getTexture()->getName());
        }
        engine::Array* children = getChildren();
        if (children != nullptr) {
            sortChildren();
        }
        const std::vector<Node*> over = takeDrawnOver(children);
        keptLastVisit_ = childrenDrawTheKeptTexture(children);
        if (keptLastVisit_) {
            bottomCopied_ = false;
            bottomInRows_ = false;
            bottomDrawnStraight_ = false;
            bottomBlitted_ = false;
            layerBlitted_ = false;
            copiedWhole_ = false;
            repaintValid_ = false;
            repaintedPart_ = false;
            showLayerTexture(shownWhole_, shownDrawn_);
        } else {
            drawLayerTexture(children);
        }
        drawOverTexture(over);
    }

    setArrivalOrder(0);
    engine::popMatrix();
}

bool TexturedLayer::keepsWhileStill() const { return keptWhileStill_ && layerTextureKeptWhileStill; }

bool TexturedLayer::childrenDrawTheKeptTexture(engine::Array* children) {
    // Written down with the switch off too, so that what the texture holds
    // is known whichever way the last visit went. A bottom texture is drawn
    // ahead of the frame: its pixels may change with nothing here changing.
    PictureKey drawn;
    bool told = keptWhileStill_ && bottomTexture_ == nullptr && children != nullptr;
    if (told) {
        drawn.addAddress(layerTexture_->getSprite()->getShaderProgram());
        for (uint32_t i = 0; told && i < children->count(); ++i) {
            auto* child = static_cast<Node*>(children->objectAt(i));
            if (child == mergeTexture_) {
                // Its picture is new only when the passes ran (below).
                drawn.addAddress(child);
                drawn.addWord(child->isVisible() ? 1u : 0u);
            } else if (!child->isSkipInLayerTexture()) {
                told = drawn.addNode(*child);
            }
        }
    }
    const bool same =
        layerTextureKeptWhileStill && told && drawnKeyValid_ && !backdropChanged_ && drawn == drawnKey_;
    drawnKeyValid_ = told;
    drawnKey_ = std::move(drawn);
    return same;
}

void TexturedLayer::drawLayerTexture(engine::Array* children) {
    // A bottom standing as it is is copied into the texture; an opaque
    // one also goes straight onto the target under the texture, which
    // is then shown in its children's boxes only.
    engine::RenderTexture* bottom = children != nullptr ? copiedBottom(*children) : nullptr;
    engine::RenderTexture* straight = bottom != nullptr && drawsBottomStraightWhenStanding() ? bottom : nullptr;
    std::vector<engine::Rect> drawn;
    bool whole = layerTextureShownWhole || (bottom != nullptr && straight == nullptr) ||
                 (children != nullptr && !drawnBoxes(*children, bottom, drawn));
    // Through a program the texture is shown whole; the boxes its children
    // drew stay known for a program that moves texels only a little way.
    drawnKnown_ = !whole;
    whole = whole || !showsTexelsInPlace();
    // Copied onto the target over an opaque bottom: drawn again only where
    // it changed, when the last visit left the whole picture in it.
    const bool copiesOver = straight != nullptr && !whole && !layerTextureBlendedOverBottom;
    std::vector<DrawnChild> nowChildren;
    bool childrenTaken = false;
    std::vector<engine::Rect> repaint;
    std::vector<bool> redrawn;
    bool part = false;
    if (copiesOver && children != nullptr) {
        engine::Rect changed;
        bool changedAny = false;
        const bool changeKnown = takeBottomChange(changed, changedAny);
        childrenTaken = takeDrawnChildren(*children, straight, nowChildren);
        const engine::Texture2D* picture = layerTexture_->getTexture();
        part = childrenTaken && !layerTextureRepaintedWhole && repaintValid_ &&
               glIsEnabled(GL_SCISSOR_TEST) == GL_FALSE && picture != nullptr &&
               picture->getContentSizeInPixels() == designSize() && straight->getTexture() != nullptr &&
               straight->getTexture()->getContentSizeInPixels() == designSize() &&
               changedBoxes(nowChildren, changeKnown, changed, changedAny, repaint, redrawn);
    }
    const bool bottomHeld = layerTextureHoldsBottom(part ? nullptr : bottom);
    if (part) {
        layerTexture_->beginCapture();
        copyBottomInBoxes(*straight, repaint);
        bottomCopied_ = true;
    } else if (bottomHeld) {
        layerTexture_->beginCapture();
        bottomCopied_ = true;
    } else {
        beginLayerCapture(bottom);
    }
    // A bottom that could not be copied is drawn into the texture as a
    // child, and the texture shown whole.
    engine::RenderTexture* copied = bottomCopied_ ? bottom : nullptr;
    if (copied == nullptr && straight != nullptr) {
        straight = nullptr;
        whole = true;
        drawnKnown_ = false;
    }
    // Through a program the texture is shown whole, and one that draws only
    // in some rows this frame reads the texture in those alone (it moves
    // texels sideways, never up or down): a bottom drawn as a child, a pass
    // over the whole layer, is drawn there alone (a point more above and
    // below for filtered reads; nowhere when it shows nothing).
    std::vector<engine::Rect> bottomRows;
    engine::Rect programRows;
    const bool bottomInRows = layerBottomDrawnWhereProgramShows && bottomTexture_ != nullptr &&
                              copied != bottomTexture_ && !showsTexelsInPlace() && programShowsOnlyIn(programRows);
    bottomInRows_ = bottomInRows;
    if (bottomInRows && !isEmptyBox(programRows)) {
        bottomRows.emplace_back(0.0f, programRows.getMinY() - 1.0f, designSize().width, programRows.size.height + 2.0f);
    }
    // The children land in the texture in the layer's own space (the
    // texture has the design size, so the capture adds no scale); the
    // texture itself is then drawn once through the layer's transform.
    engine::pushMatrix();
    engine::loadIdentityMatrix();
    visiting_ = true;
    drawnPanels_.clear();
    drawnPanelBoxes_.clear();
    panelBackdrops_ = 0;
    // The backdrop only in the boxes drawn again, when only those are.
    std::vector<engine::Rect> backdropBoxes;
    for (const engine::Rect& box : part ? blurBoxes_ : std::vector<engine::Rect>{}) {
        for (const engine::Rect& within : repaint) {
            if (const engine::Rect common = commonBox(box, within);
                common.size.width > 0.0f && common.size.height > 0.0f) {
                backdropBoxes.push_back(common);
            }
        }
    }
    const auto backdrop = [this, part, &backdropBoxes] {
        if (part) {
            drawInBoxes(backdropBoxes, designSize(), [this] { mergeTexture_->visit(); }, boxEdges_);
        } else {
            drawBackdrop();
        }
    };
    std::size_t drawnIndex = 0;
    // Drawn again in part, each child meeting the boxes is clipped to them.
    const bool clipped = part && layerRepaintClipsChildren;
    if (children != nullptr) {
        for (uint32_t i = 0; i < children->count(); ++i) {
            engine::RefPtr<Node> child(static_cast<Node*>(children->objectAt(i)));
            if (child.get() == mergeTexture_) {
                if (childDrawObserver) {
                    childDrawObserver(*child, backdrop);
                } else {
                    backdrop();
                }
            } else if (child.get() != copied && !child->isSkipInLayerTexture()) {
                // Only the children meeting the boxes drawn again; a holder
                // counted as its children draws those met, as its visit
                // would (it draws nothing of its own).
                if (part && drawnIndex < nowChildren.size() && nowChildren[drawnIndex].holder == child.get()) {
                    engine::Array* held = child->getChildren();
                    child->sortChildren();
                    engine::pushMatrix();
                    child->applyTransform();
                    for (uint32_t j = 0; held != nullptr && j < held->count(); ++j) {
                        engine::RefPtr<Node> heldChild(static_cast<Node*>(held->objectAt(j)));
                        const std::size_t index = drawnIndex++;
                        if (!redrawn[index]) {
                            if (clipped) {
                                notePanelsIn(*heldChild);
                            }
                            continue;
                        }
                        const auto visitHeld = [&heldChild] { heldChild->visit(); };
                        const auto visitHeldClipped = [&] {
                            visitClipped(nowChildren[index].box, repaint, visitHeld, *heldChild);
                        };
                        const std::function<void()> draw =
                            clipped ? std::function<void()>(visitHeldClipped) : std::function<void()>(visitHeld);
                        if (childDrawObserver) {
                            childDrawObserver(*heldChild, draw);
                        } else {
                            draw();
                        }
                    }
                    engine::popMatrix();
                    continue;
                }
                const std::size_t index = drawnIndex;
                if (part && !redrawn[drawnIndex++]) {
                    if (clipped) {
                        notePanelsIn(*child);
                    }
                    continue;
                }
                if (part && clipped) {
                    // Only inside the boxes, this child's panels included.
                    const auto visitChild = [this, &child] {
                        drawBackdropUnder(child.get());
                        child->visit();
                    };
                    const auto visitChildClipped = [&] {
                        visitClipped(nowChildren[index].box, repaint, visitChild, *child);
                    };
                    if (childDrawObserver) {
                        childDrawObserver(*child, visitChildClipped);
                    } else {
                        visitChildClipped();
                    }
                    continue;
                }
                // A registered panel without a frame of its own is met here.
                drawBackdropUnder(child.get());
                const auto visitChild = [&child] { child->visit(); };
                const auto visitInRows = [&bottomRows, &visitChild] {
                    drawInBoxes(bottomRows, designSize(), visitChild);
                };
                const bool inRows = bottomInRows && child.get() == bottomTexture_;
                if (childDrawObserver) {
                    childDrawObserver(*child, inRows ? std::function<void()>(visitInRows) : visitChild);
                } else if (inRows) {
                    visitInRows();
                } else {
                    visitChild();
                }
            }
        }
    }
    visiting_ = false;
    drewUnder_ = straight == nullptr && drawUnderLayerTexture();
    engine::popMatrix();
    // Over an opaque bottom the texture is opaque in its boxes, where the
    // children blended over the copy: shown there it replaces what the
    // target holds, so it may be copied onto the target. A child that
    // blends its alpha by itself (not premultiplied) leaves the copy less
    // than opaque there, and would have let the bottom show through twice:
    // the alpha is made opaque so that the frame stays opaque either way.
    const bool copiedOver = straight != nullptr && !whole && !layerTextureBlendedOverBottom;
    if (copiedOver) {
        std::vector<engine::Rect> grown;
        for (const engine::Rect& box : part ? repaint : drawn) {
            grown.push_back(part ? box : grownBox(box, 1.0f));
        }
        alphaOpaqueInBoxes(grown);
    }
    // The whole picture is in the texture's boxes now.
    repaintValid_ = copiedOver && childrenTaken;
    drawnChildren_ = std::move(nowChildren);
    repaintBlurBoxes_ = blurBoxes_;
    repaintPanelBoxes_.clear();
    for (const MaskedPanel& panel : maskedPanels_) {
        repaintPanelBoxes_.push_back(panel.box);
    }
    repaintedPart_ = part;
    repaintedBoxes_ = std::move(repaint);
    layerTexture_->endCapture();
    bottomDrawnStraight_ = straight != nullptr;
    // The texture holds the bottom everywhere and the children over it: one
    // copy of it onto the target stands for the bottom's and its boxes'.
    copiedWhole_ = copiedOver && !layerTextureBlittedOverBottomInBoxes && showsAsItIs() && blitBottom(*layerTexture_);
    if (copiedWhole_) {
        bottomBlitted_ = true;
        layerBlitted_ = true;
        shownBoxes_.clear();
    } else {
        bottomBlitted_ = straight != nullptr && drawBottomStraight(*straight);
        layerBlitted_ = copiedOver && bottomBlitted_ && blitLayerTexture(drawn);
    }
    // Only without a straight bottom: the two blits never meet.
    textureBlitted_ = !layerBlitted_ && drewUnder_ && showsTexelsInPlace() && blitBottom(*layerTexture_);
    if (textureBlitted_) {
        // Opaque: copied, it is what showing it would leave.
        shownBoxes_.clear();
        whole = true;
    } else if (!layerBlitted_) {
        showLayerTexture(whole || drewUnder_, drawn);
        whole = whole || drewUnder_;
    }
    shownWhole_ = whole;
    shownDrawn_ = std::move(drawn);
    backdropChanged_ = false;
    backdropChangedWhole_ = false;
    backdropChangedBoxes_.clear();
}

bool TexturedLayer::showsTexelsInPlace() const {
    // A transition's program moves rows sideways and lights a front across
    // the screen: it shows pixels where the texture is clear.
    const engine::ShaderCache* shaders = engine::ShaderCache::instance();
    return shaders != nullptr && layerTexture_->getSprite()->getShaderProgram() ==
                                     shaders->programByName("ShaderPositionTextureColor");
}

bool TexturedLayer::drawnBoxes(engine::Array& children, engine::RenderTexture* copied,
                               std::vector<engine::Rect>& boxes) const {
    for (uint32_t i = 0; i < children.count(); ++i) {
        auto* child = static_cast<Node*>(children.objectAt(i));
        if (child == mergeTexture_ || child == copied || child->isSkipInLayerTexture() || !child->isVisible()) {
            continue;
        }
        if (!layerBoxesJoinedPerChild) {
            std::vector<engine::Rect> apart;
            if (!addDrawnBoxes(*child, child->localToParentTransform(), apart)) {
                return false;
            }
            for (const engine::Rect& box : apart) {
                boxes.push_back(grownBox(box, 1.0f));
            }
            continue;
        }
        engine::Rect box;
        bool any = false;
        if (!addDrawnExtent(*child, child->localToParentTransform(), box, any)) {
            return false;
        }
        if (any) {
            boxes.push_back(grownBox(box, 1.0f));
        }
    }
    // The blurred backdrop, under all the panels and again under a panel
    // over another.
    if (mergeTexture_ != nullptr && mergeTexture_->isVisible()) {
        boxes.insert(boxes.end(), blurBoxes_.begin(), blurBoxes_.end());
        for (const MaskedPanel& panel : maskedPanels_) {
            boxes.push_back(panel.box);
        }
    }
    const engine::Rect layerBox(0.0f, 0.0f, designSize().width, designSize().height);
    std::erase_if(boxes, [&layerBox](engine::Rect& box) {
        box = commonBox(box, layerBox);
        return !(box.size.width > 0.0f && box.size.height > 0.0f);
    });
    return true;
}

void TexturedLayer::beginLayerCapture(engine::RenderTexture* copied) {
    bottomCopied_ = copied != nullptr && layerTexture_->beginCaptureFromCopy(*copied);
    if (!bottomCopied_) {
        // Whole: a software rasteriser clears whole tiles by marking them,
        // while a clear inside boxes fills their pixels one by one.
        layerTexture_->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    }
}

void TexturedLayer::showLayerTexture(bool whole, const std::vector<engine::Rect>& drawn) {
    const TargetPixels onTarget;
    // Laid on the pixels one to one, each pixel's read falls on its texel's
    // centre, where the linear filter gives that texel alone: read nearest,
    // the same pixels at about half the cost on a software rasteriser.
    const engine::Texture2D* picture = layerTexture_->getTexture();
    const bool nearest = layerTextureReadNearestInPlace && picture != nullptr && showsTexelsInPlace() &&
                         laidOnPixels(*layerTexture_, onTarget);
    if (nearest) {
        filterNearest(*picture, true);
    }
    // A program that draws only part of the layer this frame: the texture is
    // shown there alone (nowhere: the empty box).
    bool programLimited = false;
    std::vector<engine::Rect> programBoxes;
    if (whole && programLimitsShowing()) {
        engine::Rect programBox;
        float sideways = 0.0f;
        if (programDrawsOnlyIn(programBox)) {
            programLimited = true;
            if (programBox.size.width > 0.0f && programBox.size.height > 0.0f) {
                programBoxes.push_back(programBox);
            }
        } else if (drawnKnown_ && !drewUnder_ && programMovesTexelsAtMost(sideways)) {
            // The program shows texels at most `sideways` from where they
            // lie: nothing beyond that of what the children drew.
            programLimited = true;
            for (const engine::Rect& box : drawn) {
                programBoxes.emplace_back(box.origin.x - sideways, box.origin.y, box.size.width + 2.0f * sideways,
                                          box.size.height);
            }
        }
    }
    const engine::Size target(onTarget.width(), onTarget.height());
    const auto showIn = [&](const std::vector<engine::Rect>& boxes, BoxEdges edges) {
        shownBoxes_ = shownPixelBoxes(boxes, onTarget);
        drawInBoxes(shownBoxes_, target, [this] { layerTexture_->visit(); }, edges);
    };
    if (programLimited) {
        shownBoxes_.clear();
        if (!programBoxes.empty()) {
            showIn(programBoxes, BoxEdges::Outward);
        }
        if (shownBoxes_.empty()) {
            shownBoxes_.push_back(engine::Rect());
        }
    } else if (whole) {
        shownBoxes_.clear();
        layerTexture_->visit();
    } else {
        showIn(drawn, BoxEdges::Nearest);
    }
    if (nearest) {
        filterNearest(*picture, false);
    }
}

bool TexturedLayer::programLimitsShowing() const {
    return layerTextureShownWhereProgramDraws && !layerTextureShownWhole && glIsEnabled(GL_SCISSOR_TEST) == GL_FALSE;
}

bool TexturedLayer::programShowsOnlyIn(engine::Rect& box) const {
    return programLimitsShowing() && programDrawsOnlyIn(box);
}

bool TexturedLayer::drawsBottomStraightWhenStanding() const {
    return bottomIsOpaque() && !layerTextureShownWhole && !layerBottomCopiedIn && showsTexelsInPlace();
}

bool TexturedLayer::bottomCoversLayer() {
    if (!isVisible() || !drawsBottomStraightWhenStanding()) {
        return false;
    }
    engine::Array* children = getChildren();
    if (children == nullptr) {
        return false;
    }
    sortChildren();
    return copiedBottom(*children) != nullptr;
}

bool TexturedLayer::drawBottomStraight(engine::RenderTexture& bottom) {
    if (blitBottom(bottom)) {
        return true;
    }
    // Through the layer's transform, where the texture itself is shown.
    bottom.visit();
    return false;
}

bool TexturedLayer::blitBottom(engine::RenderTexture& bottom) {
    // Only a picture laid on the target's pixels one to one, rows as
    // stored, may be copied there: every corner of its sprite where the
    // copy puts it.
    const engine::Texture2D* texture = bottom.getTexture();
    engine::Sprite* sprite = bottom.getSprite();
    if (texture == nullptr || sprite == nullptr || !sprite->isVerticalFlip() || glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE) {
        return false;
    }
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
    if (samples != 0 || !laidOnPixels(bottom, TargetPixels())) {
        return false;
    }
    const engine::Size pixels = texture->getContentSizeInPixels();
    const auto width = static_cast<GLint>(pixels.width);
    const auto height = static_cast<GLint>(pixels.height);
    GLint readFramebuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, bottom.getFramebuffer());
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer));
    return true;
}

bool TexturedLayer::showsAsItIs() const {
    const engine::Sprite* sprite = layerTexture_->getSprite();
    return sprite->getDisplayedOpacity() == 255 && sprite->getDisplayedColor() == engine::RgbColor{255, 255, 255} &&
           sprite->getBlendFunc() == engine::blendPremultiplied;
}

bool TexturedLayer::blitLayerTexture(const std::vector<engine::Rect>& drawn) {
    // Placed as the bottom just blitted (copiedBottom checked it), so laid
    // on the target's pixels one to one; shown as it is.
    if (!showsAsItIs() || glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE) {
        return false;
    }
    const TargetPixels onTarget;
    shownBoxes_ = shownPixelBoxes(drawn, onTarget);
    const auto pixel = [](float at, float full) {
        return static_cast<GLint>(std::lround(std::clamp(static_cast<double>(at), 0.0, static_cast<double>(full))));
    };
    GLint readFramebuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, layerTexture_->getFramebuffer());
    // The same pixels the scissored draw of showLayerTexture covers.
    for (const engine::Rect& box : shownBoxes_) {
        const GLint x0 = pixel(box.getMinX(), onTarget.width());
        const GLint y0 = pixel(box.getMinY(), onTarget.height());
        const GLint x1 = pixel(box.getMaxX(), onTarget.width());
        const GLint y1 = pixel(box.getMaxY(), onTarget.height());
        if (x1 > x0 && y1 > y0) {
            glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer));
    return true;
}

engine::RenderTexture* TexturedLayer::copiedBottom(engine::Array& children) {
    if (bottomTexture_ == nullptr || !bottomProgramShowsTexels()) {
        return nullptr;
    }
    for (uint32_t i = 0; i < children.count(); ++i) {
        auto* child = static_cast<Node*>(children.objectAt(i));
        if (child != mergeTexture_ && (child->isSkipInLayerTexture() || !child->isVisible())) {
            continue;
        }
        if (child != bottomTexture_) {
            return nullptr;
        }
        // A copy is the texture drawn 1:1 with (ONE, ONE_MINUS_SRC_ALPHA)
        // onto transparent black: the same placement as the layer texture's,
        // the sprite's colour, opacity, blend and place as the layer sprite's.
        engine::Sprite* sprite = bottomTexture_->getSprite();
        engine::Sprite* layerSprite = layerTexture_->getSprite();
        const bool asItIs =
            !bottomTexture_->autoDraw && sprite != nullptr && sprite->isVisible() &&
            sprite->getDisplayedOpacity() == 255 && sprite->getDisplayedColor() == engine::RgbColor{255, 255, 255} &&
            sprite->getBlendFunc() == engine::blendPremultiplied &&
            sprite->isVerticalFlip() == layerSprite->isVerticalFlip() &&
            bottomTexture_->localToParentTransform() == layerTexture_->localToParentTransform() &&
            sprite->localToParentTransform() == layerSprite->localToParentTransform();
        return asItIs ? bottomTexture_ : nullptr;
    }
    return nullptr;
}

void TexturedLayer::initGuiBlur(engine::RenderTexture* source) {
    if (!GameSettings::instance().renderGuiBlur) {
        return;
    }
    if (captureTexture_ != nullptr) {
        logMessage("GUI BLUR ALREADY INITIALIZED FOR LAYER!");
        return;
    }
    blurSource_ = source;
    blurFactor_ = 2.0f;
    const engine::Size design = designSize();
    const engine::Point centre(design.width / 2.0f, design.height / 2.0f);

    const int smallWidth = static_cast<int>(design.width / blurFactor_);
    const int smallHeight = static_cast<int>(design.height / blurFactor_);
    captureTexture_ =
        engine::RenderTexture::createWithFormat(engine::designWidth, engine::designHeight, engine::Texture2D::RGBA8888);
    // The blurred picture is as soft at the passes' reduced size as at full
    // size: it stays there and is shown scaled up, while the mask keeps the
    // frames' edges sharp at full size.
    mergeTexture_ = engine::RenderTexture::createWithFormat(smallWidth, smallHeight, engine::Texture2D::RGBA8888);
    if (captureTexture_ == nullptr || mergeTexture_ == nullptr) {
        logMessage("GUI BLUR TEXTURES COULD NOT BE MADE");
        captureTexture_ = nullptr;
        mergeTexture_ = nullptr;
        return;
    }
    captureTexture_->getSprite()->getTexture()->useLinearFiltering();
    captureTexture_->setPosition(centre);
    captureTexture_->retain();

    mergeTexture_->getSprite()->getTexture()->useLinearFiltering();
    mergeTexture_->setPosition(centre);
    mergeTexture_->setScale(blurFactor_);
    // The merge program reads the mask (the captured scene) at the sprite's
    // own texture coordinates, rows as stored: the merge sprite samples
    // unflipped, and the blurred picture goes into it upside down (below).
    mergeTexture_->getSprite()->setVerticalFlip(false);
    addChildWithZ(mergeTexture_, blurBackdropZ);

    const engine::Size maskSize = captureTexture_->getSprite()->getContentSize();
    verticalPassTexture_ =
        makePassTexture(smallWidth, smallHeight, "GuiBlur_vert.fsh", maskSize.width, maskSize.height);
    horizontalPassTexture_ = makePassTexture(smallWidth, smallHeight, "GuiBlur_horz.fsh", design.width / blurFactor_,
                                             design.height / blurFactor_);

    int32_t maskLocation = -1;
    if (engine::GLProgram* merge = buildEffectProgram("GuiBlur_merge.fsh")) {
        mergeTexture_->getSprite()->setShaderProgram(merge);
        engine::useProgram(merge->getProgramHandle());
        engine::bindTexture2DOnUnit(maskTextureUnit, captureTexture_->getTexture()->getName());
        merge->setUniform1i("blur_texture", static_cast<int32_t>(maskTextureUnit));
        blurAlpha_ = 1.0f;
        blurAlphaLocation_ = merge->uniformLocation("blur_alpha");
        merge->setUniform1f("blur_alpha", blurAlpha_);
        maskLocation = merge->uniformLocation("blur_texture");
        merge->release();
    }
    logMessage("blur_alpha_u_loc: %d    texture_1_pos: %d", blurAlphaLocation_, maskLocation);
}

void TexturedLayer::addBlurWindow(engine::Node* node) {
    blurWindows_.push_back(node);
}

void TexturedLayer::removeBlurWindow(engine::Node* node) {
    if (node == nullptr) {
        return;
    }
    const int serial = node->getSerial();
    auto found = std::find_if(blurWindows_.begin(), blurWindows_.end(), [serial](engine::Node* entry) {
        return entry != nullptr && entry->getSerial() == serial;
    });
    if (found != blurWindows_.end()) {
        blurWindows_.erase(found);
    }
}

void TexturedLayer::drawBackdrop() {
    drawInBoxes(blurBoxes_, designSize(), [this] { mergeTexture_->visit(); }, boxEdges_);
}

void TexturedLayer::drawBackdropUnder(engine::Node* frame) {
    if (!visiting_ || drawingPanelMask_ || frame == nullptr || mergeTexture_ == nullptr || blurBoxes_.empty() ||
        std::find(drawnPanels_.begin(), drawnPanels_.end(), frame) != drawnPanels_.end()) {
        return;
    }
    const auto panel = std::find_if(maskedPanels_.begin(), maskedPanels_.end(),
                                    [frame](const MaskedPanel& masked) { return masked.node == frame; });
    if (panel == maskedPanels_.end()) {
        return;
    }
    const bool over =
        std::any_of(drawnPanelBoxes_.begin(), drawnPanelBoxes_.end(), [&panel](const engine::Rect& lower) {
            const engine::Rect common = commonBox(panel->box, lower);
            return common.size.width > 0.0f && common.size.height > 0.0f;
        });
    drawnPanels_.push_back(frame);
    drawnPanelBoxes_.push_back(panel->box);
    if (!over) {
        return;
    }
    if (panelMask_ == nullptr) {
        panelMask_ = engine::RenderTexture::createWithFormat(engine::designWidth, engine::designHeight,
                                                             engine::Texture2D::RGBA8888);
        if (panelMask_ == nullptr) {
            return;
        }
        panelMask_->retain();
    }
    // The panel's frame alone, in the layer's space. Only the panel's box is
    // read, so only that is cleared. The nested capture puts back the
    // framebuffer but not the layer texture's viewport.
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    engine::pushMatrix();
    engine::loadIdentityMatrix();
    drawingPanelMask_ = true;
    panelMask_->beginCapture();
    clearInBoxes({panel->box});
    drawIntoMask(frame);
    panelMask_->endCapture();
    drawingPanelMask_ = false;
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);

    engine::bindTexture2DOnUnit(maskTextureUnit, panelMask_->getTexture()->getName());
    drawInBoxes({panel->box}, designSize(), [this] { mergeTexture_->visit(); });
    ++panelBackdrops_;
    engine::bindTexture2DOnUnit(maskTextureUnit, captureTexture_->getTexture()->getName());
    engine::popMatrix();
}

engine::Node* TexturedLayer::maskNodeOf(engine::Node* entry) const {
    engine::Node* node = entry;
    if (node == nullptr) {
        return nullptr;
    }
    if (dynamic_cast<GuiWindow*>(node) == nullptr && node->getChildren() != nullptr &&
        node->getChildren()->count() > 0) {
        if (engine::Node* frame = node->findChildByTag(GuiWindowFrameTag)) {
            node = frame;
        }
    }
    engine::Node* parent = node->getParent();
    if (!node->isVisible() || (parent != nullptr && !parent->isVisible())) {
        return nullptr;
    }
    if (auto* widget = dynamic_cast<GuiWidget*>(node); widget != nullptr && widget->getAlphaRatio() < 1.0f) {
        return nullptr;
    }
    return node;
}

engine::Rect TexturedLayer::drawIntoMask(engine::Node* node, bool draw) {
    engine::Node* parent = node->getParent();
    const engine::Point savedPosition = node->getPosition();
    const engine::Point savedAnchor = node->getAnchorPoint();
    const float savedScale = node->getScale();
    if (parent != nullptr) {
        node->setPosition(toNodeSpace(parent->toWorldSpace(savedPosition)));
    }
    float scale = savedScale;
    if (hudScale > 0.0f) {
        const float parentBlurScale = parent != nullptr ? parent->getBlurScale() : -1.0f;
        const float blurScale = parentBlurScale > 0.0f ? parentBlurScale : node->getBlurScale();
        if (blurScale > 0.0f) {
            scale = blurScale * savedScale;
        }
    }
    node->setScale(scale);

    // Only the frame itself enters the mask, not its glow.
    engine::Sprite* glow = nullptr;
    if (auto* window = dynamic_cast<GuiWindow*>(node);
        window != nullptr && window->getGlow() != nullptr && window->getGlow()->isVisible()) {
        glow = window->getGlow();
        glow->setVisible(false);
    }
    // The mask is drawn under no other transform: the node's own one carries
    // it into the layer's space.
    const engine::Rect box = drawnBox(*node, node->localToParentTransform(), nullptr, guiBlurJoinedBoxes);
    if (draw) {
        node->visit();
    }
    if (glow != nullptr) {
        glow->setVisible(true);
    }

    node->setAnchorPoint(savedAnchor);
    node->setPosition(savedPosition);
    node->setScale(savedScale);
    return box;
}

bool TexturedLayer::maskKey(const std::vector<engine::Node*>& nodes, PictureKey& key,
                            std::vector<PictureKey>& nodeKeys) {
    key.addNumber(hudScale);
    key.addNumber(guiBlurJoinedBoxes ? 1.0f : 0.0f);
    nodeKeys.clear();
    for (engine::Node* node : nodes) {
        PictureKey own;
        own.addNumber(hudScale);
        // Where drawIntoMask puts it.
        engine::Node* parent = node->getParent();
        const engine::Point at =
            parent != nullptr ? toNodeSpace(parent->toWorldSpace(node->getPosition())) : node->getPosition();
        const float parentBlurScale = parent != nullptr ? parent->getBlurScale() : -1.0f;
        const float blurScale = parentBlurScale > 0.0f ? parentBlurScale : node->getBlurScale();
        for (PictureKey* into : {&key, &own}) {
            into->addWord(static_cast<uint32_t>(node->getSerial()));
            into->addNumber(at.x);
            into->addNumber(at.y);
            into->addNumber(blurScale);
            if (!into->addNode(*node)) {
                return false;
            }
        }
        nodeKeys.push_back(std::move(own));
    }
    return true;
}

std::vector<engine::Rect> TexturedLayer::changedPanelBoxes(const std::vector<MaskedPanel>& before) const {
    const auto same = [](const MaskedPanel& a, const MaskedPanel& b) {
        return a.node == b.node && a.box == b.box && a.key == b.key;
    };
    std::vector<engine::Rect> changed;
    for (const auto& [from, against] : {std::pair{&maskedPanels_, &before}, std::pair{&before, &maskedPanels_}}) {
        for (const MaskedPanel& panel : *from) {
            if (std::none_of(against->begin(), against->end(),
                             [&](const MaskedPanel& other) { return same(panel, other); })) {
                changed.push_back(panel.box);
            }
        }
    }
    return changed;
}

void TexturedLayer::renderGuiBlur() { renderGuiBlur(-1.0f); }

void TexturedLayer::renderGuiBlur(float seconds) {
    if (captureTexture_ == nullptr) {
        return;
    }
    if (!isVisible() || blurFrozen_) {
        // What was blurred before is not what shows when this layer is seen
        // or thawed again.
        passesValid_ = false;
        return;
    }
    blurAge_ += std::max(seconds, 0.0f);
    // The passes only feed the picture: a frame that is not drawn skips them.
    if (!engine::Director::instance()->isFrameShown()) {
        return;
    }
    const engine::Size design = designSize();

    // The mask, in the layer's space: drawn again only when what it is drawn
    // from changed, and by a layer kept while still only with the passes
    // (below); its boxes are measured whenever it may have changed.
    std::vector<engine::Node*> nodes;
    for (engine::Node* entry : std::vector<engine::Node*>(blurWindows_)) {
        if (engine::Node* node = maskNodeOf(entry)) {
            nodes.push_back(node);
        }
    }
    PictureKey key;
    std::vector<PictureKey> nodeKeys;
    const bool keyed = !guiBlurMaskRedrawn && maskKey(nodes, key, nodeKeys);
    const bool maskWithPasses = keepsWhileStill();
    redrewMask_ = false;
    ranPartialPasses_ = false;
    // The panels' boxes where the mask changed this time, when only there.
    bool panelsChangeKnown = false;
    std::vector<engine::Rect> panelsChanged;
    std::vector<engine::Node*> masked;
    maskDrawnInPart_ = false;
    if (!keyed || !maskValid_ || key != maskKey_) {
        std::vector<MaskedPanel> before = std::move(maskedPanels_);
        maskBoxes_.clear();
        maskedPanels_.clear();
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (const engine::Rect box = drawIntoMask(nodes[i], false);
                box.size.width > 0.0f && box.size.height > 0.0f) {
                maskBoxes_.push_back(grownBox(box, backdropMargin));
                maskedPanels_.push_back({nodes[i], maskBoxes_.back(), keyed ? nodeKeys[i] : PictureKey()});
                masked.push_back(nodes[i]);
            }
        }
        panelsChangeKnown =
            keyed && maskValid_ && !maskWithPasses && !guiBlurJoinedBoxes && !guiBlurRepaintedWholeWhenPanelsMove;
        if (panelsChangeKnown) {
            panelsChanged = changedPanelBoxes(before);
        }
        if (maskWithPasses) {
            maskOwed_ = true;
        } else {
            // Outside the boxes of the panels that changed, every panel
            // drawn there stands as it was drawn: the mask keeps its pixels.
            maskDrawnInPart_ = guiBlurMaskDrawnInChangedBoxes && panelsChangeKnown && !panelsChanged.empty();
            if (maskDrawnInPart_) {
                // Apart, on whole pixels: no pixel is blended twice.
                const std::vector<engine::Rect> redrawn =
                    disjointBoxes(panelsChanged, engine::Rect(0.0f, 0.0f, design.width, design.height), 1.0f);
                captureTexture_->beginCapture();
                clearInBoxes(redrawn);
                drawInBoxes(
                    redrawn, design,
                    [this, &masked] {
                        for (engine::Node* node : masked) {
                            drawIntoMask(node);
                        }
                    },
                    BoxEdges::Nearest);
            } else {
                captureTexture_->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
                for (engine::Node* node : nodes) {
                    drawIntoMask(node);
                }
            }
            captureTexture_->endCapture();
            backdropChanged_ = true;
            if (panelsChangeKnown) {
                backdropChangedBoxes_.insert(backdropChangedBoxes_.end(), panelsChanged.begin(), panelsChanged.end());
            } else {
                backdropChangedWhole_ = true;
            }
            redrewMask_ = true;
            maskRead_ = false;
            maskValid_ = keyed;
            maskKey_ = std::move(key);
        }
    } else {
        // Back to what the mask holds (a kept layer's panel moved and returned
        // between two passes).
        maskOwed_ = false;
    }
    std::vector<engine::Rect> boxes = maskBoxes_;
    // A pixel drawn twice would be blended twice: the boxes are cut apart
    // where they overlap (or joined where their reads would).
    readBoxes_.clear();
    if (guiBlurJoinedBoxes) {
        blurBoxes_ = joinedBoxes(std::move(boxes), blurReach);
        for (const engine::Rect& box : blurBoxes_) {
            readBoxes_.push_back(grownBox(box, blurReach));
        }
        boxEdges_ = BoxEdges::Outward;
    } else {
        // Edges on whole pixels of the half-size passes too.
        const engine::Rect layerBox(0.0f, 0.0f, design.width, design.height);
        std::vector<engine::Rect> reads;
        for (const engine::Rect& box : boxes) {
            reads.push_back(grownBox(box, blurReach));
        }
        readBoxes_ = disjointBoxes(reads, layerBox, blurFactor_);
        blurBoxes_ = disjointBoxes(boxes, layerBox, blurFactor_);
        boxEdges_ = BoxEdges::Nearest;
    }
    // Under a bottom drawn opaque over the whole layer nothing else shows:
    // what the panels stand on is that picture.
    engine::RenderTexture* source = bottomCoversLayer() ? bottomTexture_ : blurSource_;
    // Where the bottom they read changed since the passes last ran whole.
    if (source != nullptr && source == bottomTexture_) {
        engine::Rect changed;
        bool changedAny = false;
        if (!takeBlurSourceChange(changed, changedAny)) {
            sourceChangeKnown_ = false;
        } else if (changedAny && !isEmptyBox(changed)) {
            // One box holding them all: more than changed, never less.
            sourceChanged_ = sourceChangedAny_ ? unionBox(sourceChanged_, changed) : changed;
            sourceChangedAny_ = true;
        }
    } else {
        sourceChangeKnown_ = false;
    }
    const bool aged = blurAge_ >= guiBlurRefreshSeconds;
    const bool sourceStood = guiBlurKeptWhileSourceStands && sourceChangeKnown_ && passesValid_ &&
                             source == passSource_ && !(maskWithPasses && maskOwed_) &&
                             !(sourceChangedAny_ && meetsAnyBox(sourceChanged_, readBoxes_));
    passesKeptForSource_ = aged && sourceStood && seconds >= 0.0f && guiBlurRefreshSeconds > 0.0f;
    const bool due = seconds < 0.0f || guiBlurRefreshSeconds <= 0.0f || !passesValid_ || source != passSource_ ||
                     (aged && !sourceStood);
    ranPasses_ = due || blurBoxes_ != passBoxes_;
    if (!ranPasses_) {
        return;  // the last blurred picture stands, over the same boxes
    }
    if (!due && panelsChangeKnown) {
        // Only the boxes moved: the picture is new only round the panels
        // that changed, and keeps its age.
        const std::vector<engine::Rect> changed = runPassesAround(panelsChanged, source);
        backdropChangedBoxes_.insert(backdropChangedBoxes_.end(), changed.begin(), changed.end());
        passBoxes_ = blurBoxes_;
        ranPartialPasses_ = true;
        return;
    }
    backdropChangedWhole_ = true;
    if (maskWithPasses && maskOwed_) {
        captureTexture_->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
        for (engine::Node* node : masked) {
            drawIntoMask(node);
        }
        captureTexture_->endCapture();
        maskOwed_ = false;
        redrewMask_ = true;
        maskRead_ = false;
        maskValid_ = keyed;
        maskKey_ = std::move(key);
    }
    backdropChanged_ = true;
    passesValid_ = true;
    passBoxes_ = blurBoxes_;
    passSource_ = source;
    blurAge_ = 0.0f;
    sourceChangeKnown_ = source != nullptr && source == bottomTexture_;
    sourceChangedAny_ = false;
    PassRegion whole;
    whole.copy = readBoxes_;
    whole.vertical = readBoxes_;
    whole.merge = blurBoxes_;
    runPasses(source, whole);
}

std::vector<engine::Rect> TexturedLayer::runPassesAround(const std::vector<engine::Rect>& changed,
                                                         engine::RenderTexture* source) {
    // The blurred picture is shown only in the boxes, and a pixel of a box
    // reads the copy only within its own box grown by blurReach (each pass
    // reaches that far along its own axis), which is the box's read box:
    // a box that stands keeps its picture whoever moves round it. So it
    // changes only where the boxes changed (a grid step more for their
    // edges). Drawn again there, it needs the vertical pass a reach further
    // out and the copy two.
    const engine::Rect layerBox(0.0f, 0.0f, static_cast<float>(engine::designWidth),
                                static_cast<float>(engine::designHeight));
    const auto around = [&changed, &layerBox, this](float by) {
        std::vector<engine::Rect> grown;
        for (const engine::Rect& box : changed) {
            grown.push_back(grownBox(box, by));
        }
        return disjointBoxes(grown, layerBox, blurFactor_);
    };
    // The boxes of `boxes` within `region` (both sets disjoint, so these are).
    const auto within = [](const std::vector<engine::Rect>& boxes, const std::vector<engine::Rect>& region) {
        std::vector<engine::Rect> common;
        for (const engine::Rect& box : boxes) {
            for (const engine::Rect& part : region) {
                if (const engine::Rect both = commonBox(box, part); !isEmptyBox(both)) {
                    common.push_back(both);
                }
            }
        }
        return common;
    };
    const float reach = blurFactor_;
    PassRegion region;
    region.whole = false;
    region.mergeClear = around(reach);
    region.verticalClear = around(reach + blurReach);
    region.copyClear = around(reach + 2.0f * blurReach);
    region.copy = within(readBoxes_, region.copyClear);
    region.vertical = within(readBoxes_, region.verticalClear);
    region.merge = within(blurBoxes_, region.mergeClear);
    runPasses(source, region);
    // The backdrop reads the picture scaled up, a texel round each pixel.
    std::vector<engine::Rect> shown;
    for (const engine::Rect& box : region.mergeClear) {
        shown.push_back(grownBox(box, 2.0f * blurFactor_));
    }
    return shown;
}

void TexturedLayer::runPasses(engine::RenderTexture* source, const PassRegion& region) {
    const engine::Size design = designSize();
    const BoxEdges edges = boxEdges_;
    // The merge texture holds the picture upside down.
    const auto upsideDown = [&design](const std::vector<engine::Rect>& boxes) {
        std::vector<engine::Rect> flipped;
        for (const engine::Rect& box : boxes) {
            flipped.emplace_back(box.origin.x, design.height - box.getMaxY(), box.size.width, box.size.height);
        }
        return flipped;
    };
    const std::vector<engine::Rect> mergeBoxes = upsideDown(region.merge);
    const auto begin = [&region](engine::RenderTexture* target, const std::vector<engine::Rect>& clear) {
        if (region.whole) {
            target->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
        } else {
            target->beginCapture();
            clearInBoxes(clear);
        }
    };

    // The scene's last picture at reduced size.
    if (source != nullptr) {
        source = blurSourceForPasses(source, region.copy);
    }
    if (source != nullptr && source->getTexture() != nullptr) {
        engine::Sprite* copy = engine::Sprite::createFromTexture(source->getTexture());
        copy->setBlendFunc(engine::BlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA});
        copy->setScale(1.0f / blurFactor_);
        copy->setAnchorPoint(engine::Point(0.0f, 0.0f));
        copy->setPosition(engine::Point(0.0f, 0.0f));
        copy->setVerticalFlip(true);
        begin(verticalPassTexture_, region.copyClear);
        drawInBoxes(region.copy, design, [copy] { copy->visit(); }, edges);
        verticalPassTexture_->endCapture();
    }

    // Vertical pass into the horizontal-pass texture.
    begin(horizontalPassTexture_, region.verticalClear);
    engine::Sprite* vertical = verticalPassTexture_->getSprite();
    vertical->setPosition(engine::Point(design.width / 2.0f / blurFactor_, design.height / 2.0f / blurFactor_));
    drawInBoxes(region.vertical, design, [vertical] { vertical->visit(); }, edges);
    horizontalPassTexture_->endCapture();

    // The merge program reads the mask on its unit.
    engine::GLProgram* merge = mergeTexture_->getSprite()->getShaderProgram();
    if (merge != nullptr) {
        engine::useProgram(merge->getProgramHandle());
        engine::bindTexture2DOnUnit(maskTextureUnit, captureTexture_->getTexture()->getName());
        merge->setUniform1i("blur_texture", static_cast<int32_t>(maskTextureUnit));
        blurAlpha_ = 1.0f;
        if (blurAlphaLocation_ >= 0) {
            merge->setUniform1f("blur_alpha", blurAlpha_);
        }
    }

    // Horizontal pass into the merge texture, at the same reduced size.
    begin(mergeTexture_, upsideDown(region.mergeClear));
    engine::Sprite* horizontal = horizontalPassTexture_->getSprite();
    const engine::Point savedPosition = horizontal->getPosition();
    horizontal->setPosition(engine::Point(design.width / 2.0f / blurFactor_, design.height / 2.0f / blurFactor_));
    // Upside down for the merge sprite, which samples unflipped.
    horizontal->setVerticalFlip(false);
    drawInBoxes(mergeBoxes, design, [horizontal] { horizontal->visit(); }, edges);
    horizontal->setVerticalFlip(true);
    horizontal->setPosition(savedPosition);
    mergeTexture_->endCapture();
}

}  // namespace game
