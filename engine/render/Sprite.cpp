/*
 * Keeps one coloured, optionally textured quad in step with a node's state and shows it in one of
 * two ways. A sprite on its own keeps the corners in its own space, and draw issues them. A batch
 * member leaves them to updateChildTransforms, which works them out in the batch's space and
 * copies the quad into the batch's atlas. Corner positions are therefore written at once in the
 * first case and only flagged dirty in the second. The init methods funnel into
 * initFromTextureRect; rectangles, flips and frames go through setTextureRectSized.
 */
#include "engine/render/Sprite.h"

#include <GL/glew.h>

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/render/AnimationCache.h"
#include "engine/render/GLCheck.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/RenderHooks.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureAtlas.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/NodeChildren.h"

namespace engine {

namespace {

// Null when the cache could not be made or lacks the key; draw returns early for a sprite whose
// program is null.
GLProgram* defaultProgram(const char* key) {
    ShaderCache* shaders = ShaderCache::instance();
    return shaders != nullptr ? shaders->programByName(key) : nullptr;
}

// The tolerance is absolute, about 1.2e-7. From 1 upwards neighbouring floats lie at least that
// far apart, so there this amounts to exact equality.
bool nearlyEqual(float a, float b) {
    return std::fabs(a - b) < FLT_EPSILON;
}

// A sprite that failed has been handed to nobody, so it is deleted outright. A good one goes out
// autoreleased: a caller that wants to keep it must retain it or add it to a parent.
template <class T>
T* finishCreation(T* sprite, bool initialised) {
    if (initialised) {
        return autoreleased(sprite);
    }
    delete sprite;
    return nullptr;
}

}  // namespace

Sprite::Sprite() = default;

// Only the texture is released here: setBatchNode stores the batch and its atlas without retaining
// them.
Sprite::~Sprite() {
    releaseReference(texture_);
}

Sprite* Sprite::create() {
    auto* sprite = new Sprite();
    return finishCreation(sprite, sprite->init());
}

Sprite* Sprite::createFromTexture(Texture2D* texture) {
    auto* sprite = new Sprite();
    return finishCreation(sprite, sprite->initFromTexture(texture));
}

Sprite* Sprite::createFromFile(const std::string& file) {
    auto* sprite = new Sprite();
    return finishCreation(sprite, sprite->initFromFile(file));
}

Sprite* Sprite::createFromFrame(SpriteFrame* frame) {
    auto* sprite = new Sprite();
    // Must be set before initialising, because setTextureCoords reads it while the first layout is
    // made.
    sprite->fromFrame_ = true;
    return finishCreation(sprite, frame != nullptr && sprite->initFromFrame(frame));
}

bool Sprite::init() {
    // No texture and an empty rectangle: setTexture then picks the program that uses colour alone.
    return initFromTextureAndRect(nullptr, Rect());
}

bool Sprite::initFromTexture(Texture2D* texture) {
    if (texture == nullptr) {
        logMessage("SPRITE FROM A NULL TEXTURE REFUSED");
        return false;
    }
    const Size size = texture->getContentSize();
    return initFromTextureAndRect(texture, Rect(0.0f, 0.0f, size.width, size.height));
}

bool Sprite::initFromTextureAndRect(Texture2D* texture, const Rect& rect) {
    return initFromTextureRect(texture, rect, false);
}

bool Sprite::initFromFile(const std::string& file) {
    Texture2D* texture = TextureCache::instance()->addImage(file);
    return texture != nullptr && initFromTexture(texture);
}

bool Sprite::initFromFileRect(const std::string& file, const Rect& rect) {
    Texture2D* texture = TextureCache::instance()->addImage(file);
    return texture != nullptr && initFromTextureAndRect(texture, rect);
}

// Goes to the texture cache when the frame carries only a file name, so even the comparison in
// isShowingFrame can ask for an image. The result may be null and is not retained for the caller.
Texture2D* Sprite::frameTexture(SpriteFrame* frame) {
    Texture2D* texture = frame->getTexture();
    if (texture == nullptr && !frame->getTextureFilename().empty()) {
        texture = TextureCache::instance()->addImage(frame->getTextureFilename());
    }
    return texture;
}

bool Sprite::initFromFrame(SpriteFrame* frame) {
    if (frame == nullptr) {
        return false;
    }
    Texture2D* texture = frameTexture(frame);
    if (texture == nullptr) {
        logMessage("SPRITE FRAME HAS NO TEXTURE: %s", frame->getTextureFilename().c_str());
        return false;
    }
    // This call lays the frame out unrotated and untrimmed, with all defaults reset. showFrame
    // then lays it out again with the frame's offset, rotation and original size.
    const bool initialised = initFromTextureAndRect(texture, frame->getRect());
    showFrame(frame);
    return initialised;
}

bool Sprite::initFromFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::instance()->frameByName(name);
    if (frame == nullptr) {
        logMessage("SPRITE FRAME NOT FOUND: %s", name.c_str());
        return false;
    }
    return initFromFrame(frame);
}

bool Sprite::initFromTextureRect(Texture2D* texture, const Rect& rect, bool rotated) {
    NodeRGBA::init();
    // Cleared before anything else is set up, since setTexture and setTextureRectSized take other
    // paths for a batch member.
    batchNode_ = nullptr;
    recursiveDirty_ = false;
    setQuadDirty(false);
    opacityModifiesColor_ = true;
    flipX_ = false;
    flipY_ = false;
    // This and opacityModifiesColor_ stand only if setTexture below finds no change, as for a new
    // sprite without a texture. Otherwise updateBlendFromTexture replaces both.
    blendFunc_ = blendPremultiplied;
    setAnchorPoint(Point(0.5f, 0.5f));
    offsetPosition_ = Point();
    hasChildren_ = false;
    std::memset(static_cast<void*>(&quad_), 0, sizeof quad_);
    const RgbaColor white{255, 255, 255, 255};
    quad_.tl.colors = white;
    quad_.bl.colors = white;
    quad_.tr.colors = white;
    quad_.br.colors = white;
    setTexture(texture);
    setTextureRectSized(rect, rotated, rect.size);
    setBatchNode(nullptr);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    setShaderProgram(defaultProgram(texture != nullptr ? "ShaderPositionTextureColor" : "ShaderPositionColor"));
    // A batch member takes its texture from the atlas, so texture_ is left alone. The program has
    // been set by now even if the texture is the same, which replaces one chosen by
    // useGlowProgram.
    if (batchNode_ != nullptr || texture == texture_) {
        return;
    }
    if (texture != nullptr) {
        texture->retain();
    }
    releaseReference(texture_);
    texture_ = texture;
    updateBlendFromTexture();
}

// Both settings change together: with premultiplied texels the vertex colour has to carry the
// opacity as well, and updateColor multiplies it in when opacityModifiesColor_ is on. No texture
// counts as straight alpha.
void Sprite::updateBlendFromTexture() {
    const bool premultiplied = texture_ != nullptr && texture_->hasPremultipliedAlpha();
    blendFunc_ = premultiplied ? blendPremultiplied : blendStraightAlpha;
    opacityModifiesColor_ = premultiplied;
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRectSized(rect, false, rect.size);
}

void Sprite::setVertexRect(const Rect& rect) {
    rect_ = rect;
}

void Sprite::setTextureRectSized(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rectRotated_ = rotated;
    setContentSize(untrimmedSize);
    setVertexRect(rect);
    // Comes before the offset is worked out, because it can turn flipY_ on and flipY_ decides the
    // sign of the offset below.
    setTextureCoords(rect);

    Point relative = unflippedOffset_;
    if (flipX_) {
        relative.x = -relative.x;
    }
    if (flipY_) {
        relative.y = -relative.y;
    }
    const Size& content = getContentSize();
    // Centres the trimmed rectangle in the untrimmed size, then shifts it by the offset. A 60 x 40
    // rectangle in a 100 x 80 frame with offset (5, -3) starts at (5 + 20, -3 + 20) = (25, 17);
    // flipped horizontally, at x = -5 + 20 = 15.
    offsetPosition_ = Point(relative.x + (content.width - rect_.size.width) / 2.0f,
                            relative.y + (content.height - rect_.size.height) / 2.0f);

    if (batchNode_ != nullptr) {
        // The corners wait for updateChildTransforms, which applies the transforms up to the
        // batch; local corners written here would be in the wrong space.
        setQuadDirty(true);
        return;
    }
    placeQuadCorners(offsetPosition_,
                     Point(offsetPosition_.x + rect_.size.width, offsetPosition_.y + rect_.size.height));
}

void Sprite::placeQuadCorners(const Point& bottomLeft, const Point& topRight) {
    quad_.bl.vertices = {bottomLeft.x, bottomLeft.y, 0.0f};
    quad_.br.vertices = {topRight.x, bottomLeft.y, 0.0f};
    quad_.tl.vertices = {bottomLeft.x, topRight.y, 0.0f};
    quad_.tr.vertices = {topRight.x, topRight.y, 0.0f};
}

void Sprite::setTextureCoords(const Rect& rect) {
    // Rectangles are kept in points while the texture is measured in pixels, so the rectangle is
    // scaled before it is divided by the texture's size.
    const float scale = renderContentScale();
    const Rect pixels(rect.origin.x * scale, rect.origin.y * scale, rect.size.width * scale, rect.size.height * scale);
    Texture2D* texture =
        batchNode_ != nullptr ? (textureAtlas_ != nullptr ? textureAtlas_->getTexture() : nullptr) : texture_;
    if (texture == nullptr) {
        return;
    }
    const auto wide = static_cast<float>(texture->getPixelsWide());
    const auto high = static_cast<float>(texture->getPixelsHigh());
    if (wide <= 0.0f || high <= 0.0f) {
        return;
    }
    // A sprite from createFromFrame stays flipped vertically: setVerticalFlip(false) clears
    // flipY_, but the layout it starts sets it again here.
    if (fromFrame_) {
        flipY_ = true;
    }
    // A texture kept top row first shows upright the other way round.
    const bool flipRows = flipY_ != texture->rowsTopFirst();
    // A rotated frame lies on its side in the texture while the rectangle keeps its upright size,
    // so the height runs across and the width down. At content scale 1, a 20 x 50 rectangle at (0,
    // 0) in a 100 x 100 texture gives right = 0.5 and bottom = 0.2. For the same reason the flips
    // swap the opposite pairs from the unrotated case.
    if (rectRotated_) {
        float left = pixels.origin.x / wide;
        float right = (pixels.origin.x + pixels.size.height) / wide;
        float top = pixels.origin.y / high;
        float bottom = (pixels.origin.y + pixels.size.width) / high;
        if (flipX_) {
            std::swap(top, bottom);
        }
        if (flipRows) {
            std::swap(left, right);
        }
        quad_.bl.texCoords = {left, top};
        quad_.br.texCoords = {left, bottom};
        quad_.tl.texCoords = {right, top};
        quad_.tr.texCoords = {right, bottom};
    } else {
        float left = pixels.origin.x / wide;
        float right = (pixels.origin.x + pixels.size.width) / wide;
        float top = pixels.origin.y / high;
        float bottom = (pixels.origin.y + pixels.size.height) / high;
        if (flipX_) {
            std::swap(left, right);
        }
        if (flipRows) {
            std::swap(top, bottom);
        }
        quad_.bl.texCoords = {left, bottom};
        quad_.br.texCoords = {right, bottom};
        quad_.tl.texCoords = {left, top};
        quad_.tr.texCoords = {right, top};
    }
}

void Sprite::setHorizontalFlip(bool flip) {
    if (flip != flipX_) {
        flipX_ = flip;
        // The whole layout is redone, not just the texture coordinates, because a flip also
        // mirrors the trim offset.
        setTextureRectSized(rect_, rectRotated_, getContentSize());
    }
}

void Sprite::setVerticalFlip(bool flip) {
    if (flip != flipY_) {
        flipY_ = flip;
        setTextureRectSized(rect_, rectRotated_, getContentSize());
    }
}

void Sprite::showFrame(SpriteFrame* frame) {
    if (frame == nullptr) {
        return;
    }
    // Stored before the layout, since setTextureRectSized reads it to place the trimmed rectangle.
    unflippedOffset_ = frame->getOffset();
    Texture2D* texture = frameTexture(frame);
    // Skipped for an unchanged texture, so stepping through frames of one sheet leaves the
    // sprite's program and blending alone.
    if (texture != texture_) {
        setTexture(texture);
    }
    rectRotated_ = frame->isRotated();
    setTextureRectSized(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

// Textures are compared by GL name, not by object, with 0 standing for none; two texture objects
// sharing a name count as the same.
bool Sprite::isShowingFrame(SpriteFrame* frame) {
    if (frame == nullptr) {
        return false;
    }
    const Rect& r = frame->getRect();
    Texture2D* texture = frameTexture(frame);
    const uint32_t frameName = texture != nullptr ? texture->getName() : 0;
    const uint32_t ownName = texture_ != nullptr ? texture_->getName() : 0;
    return nearlyEqual(r.origin.x, rect_.origin.x) && nearlyEqual(r.origin.y, rect_.origin.y) &&
           nearlyEqual(r.size.width, rect_.size.width) && nearlyEqual(r.size.height, rect_.size.height) &&
           frameName == ownName && nearlyEqual(frame->getOffset().x, unflippedOffset_.x) &&
           nearlyEqual(frame->getOffset().y, unflippedOffset_.y);
}

// The sprite keeps its rectangle, offset and size in points and multiplies them into pixels for
// the new frame: at content scale 2 a width of 30 is passed as 60.
SpriteFrame* Sprite::currentFrame() const {
    const float s = renderContentScale();
    const Size& content = getContentSize();
    return SpriteFrame::createWithTexture(
        texture_, Rect(rect_.origin.x * s, rect_.origin.y * s, rect_.size.width * s, rect_.size.height * s),
        rectRotated_, unflippedOffset_ * s, Size(content.width * s, content.height * s));
}

void Sprite::showAnimationFrame(const std::string& name, uint32_t index) {
    Array* frames = AnimationCache::instance()->animationByName(name);
    // An unknown name or an index past the end leaves the sprite as it is. So does an entry that
    // is not a SpriteFrame: the cast gives null, which showFrame ignores.
    if (frames == nullptr || index >= frames->count()) {
        return;
    }
    showFrame(dynamic_cast<SpriteFrame*>(frames->objectAt(index)));
}

void Sprite::setBatchNode(SpriteBatchNode* batch) {
    batchNode_ = batch;
    if (batch != nullptr) {
        batchTransform_ = AffineTransformIdentity;
        textureAtlas_ = batch->getTextureAtlas();
        return;
    }
    textureAtlas_ = nullptr;
    recursiveDirty_ = false;
    // -1 means no slot in the atlas: writeQuadToAtlas then does nothing, and updateColor flags the
    // quad of a batch member instead of writing it.
    atlasIndex_ = -1;
    setQuadDirty(false);
    // While batched, the corners held batch coordinates, or zeros if hidden; draw needs them in
    // the sprite's own space again.
    placeQuadCorners(offsetPosition_,
                     Point(offsetPosition_.x + rect_.size.width, offsetPosition_.y + rect_.size.height));
}

void Sprite::setQuadDirtyRecursive(bool dirty) {
    recursiveDirty_ = dirty;
    setQuadDirty(dirty);
    if (hasChildren_) {
        // A child's batchTransform_ builds on its parent's, so the whole subtree has to be worked
        // out again. The children get true whatever was passed for this sprite.
        forEachChildOfType<Sprite>(this, [](Sprite* child) { child->setQuadDirtyRecursive(true); });
    }
}

void Sprite::markChildOrderDirtyUpwards() {
    // A sprite already flagged ends the climb, since its ancestors were flagged along with it. The
    // climb also stops below the batch node, which reorderChild flags itself.
    if (isReorderChildDirty()) {
        return;
    }
    setReorderChildDirty(true);
    Node* parent = getParent();
    if (parent != nullptr && parent != batchNode_) {
        if (auto* sprite = dynamic_cast<Sprite*>(parent)) {
            sprite->markChildOrderDirtyUpwards();
        }
    }
}

void Sprite::markDirtyInBatch() {
    // The first change flags the subtree; recursiveDirty_ then lets further changes return at once
    // until updateChildTransforms clears it. Outside a batch nothing is flagged, because the
    // stored corners do not depend on the node's transform.
    if (batchNode_ != nullptr && !recursiveDirty_) {
        recursiveDirty_ = true;
        setQuadDirty(true);
        if (hasChildren_) {
            setQuadDirtyRecursive(true);
        }
    }
}

// A batch member's z change must reach the parent's reorder while the stored
// z still differs, or the batch's and sprites' same-z check would drop it.
void Sprite::setZOrder(int zOrder) {
    Node* parent = getParent();
    if (batchNode_ != nullptr && parent != nullptr) {
        if (zOrder != getZOrder()) {
            parent->reorderChild(this, zOrder);
        }
        return;
    }
    NodeRGBA::setZOrder(zOrder);
}

void Sprite::setVertexZ(float vertexZ) {
    NodeRGBA::setVertexZ(vertexZ);
    // Here and in the setters below, the base class stores the value and the mark makes
    // updateChildTransforms read it later; several changes before that cost one recalculation.
    markDirtyInBatch();
}

void Sprite::setScaleX(float scaleX) {
    NodeRGBA::setScaleX(scaleX);
    markDirtyInBatch();
}

void Sprite::setScaleY(float scaleY) {
    NodeRGBA::setScaleY(scaleY);
    markDirtyInBatch();
}

void Sprite::setScale(float scale) {
    NodeRGBA::setScale(scale);
    markDirtyInBatch();
}

void Sprite::setPosition(const Point& position) {
    NodeRGBA::setPosition(position);
    markDirtyInBatch();
}

void Sprite::setSkewX(float degrees) {
    NodeRGBA::setSkewX(degrees);
    markDirtyInBatch();
}

void Sprite::setSkewY(float degrees) {
    NodeRGBA::setSkewY(degrees);
    markDirtyInBatch();
}

void Sprite::setAnchorPoint(const Point& anchor) {
    NodeRGBA::setAnchorPoint(anchor);
    markDirtyInBatch();
}

void Sprite::setVisible(bool visible) {
    NodeRGBA::setVisible(visible);
    // In a batch, visibility acts through the quad: updateChildTransforms collapses the corners of
    // a hidden sprite and restores them when it is shown again.
    markDirtyInBatch();
}

void Sprite::setRotation(float degrees) {
    NodeRGBA::setRotation(degrees);
    markDirtyInBatch();
}

void Sprite::setRotationX(float degrees) {
    NodeRGBA::setRotationX(degrees);
    markDirtyInBatch();
}

void Sprite::setRotationY(float degrees) {
    NodeRGBA::setRotationY(degrees);
    markDirtyInBatch();
}

void Sprite::addChildWithZAndTag(Node* child, int zOrder, int tag) {
    if (child != nullptr && child->getParent() == nullptr && batchNode_ != nullptr) {
        auto* sprite = dynamic_cast<Sprite*>(child);
        // Each batch member needs a quad in the shared atlas, which a plain node does not have.
        if (sprite == nullptr) {
            logMessage("BATCHED SPRITE %d REFUSES A CHILD THAT IS NOT A SPRITE: NODE %d", getSerial(),
                       child->getSerial());
            return;
        }
        batchNode_->appendSprite(sprite);
        if (!isReorderChildDirty()) {
            markChildOrderDirtyUpwards();
        }
    }
    NodeRGBA::addChildWithZAndTag(child, zOrder, tag);
    // Asks the child who its parent is, so one that the base class did not take leaves
    // hasChildren_ unchanged.
    if (child != nullptr && child->getParent() == this) {
        hasChildren_ = true;
    }
}

void Sprite::removeChildNode(Node* child, bool cleanup) {
    Array* children = getChildren();
    if (child == nullptr || children == nullptr || !children->containsObject(child)) {
        return;
    }
    if (batchNode_ != nullptr) {
        if (auto* sprite = dynamic_cast<Sprite*>(child)) {
            // Done while the child is still in the tree: the base call below may drop its last
            // reference.
            batchNode_->removeSpriteFromAtlas(sprite);
        }
    }
    NodeRGBA::removeChildNode(child, cleanup);
}

void Sprite::removeAllChildNodes(bool cleanup) {
    if (batchNode_ != nullptr) {
        SpriteBatchNode* batch = batchNode_;
        // Same order as in removeChildNode: the quads leave the atlas before the children can be
        // destroyed.
        forEachChildOfType<Sprite>(this, [batch](Sprite* child) { batch->removeSpriteFromAtlas(child); });
    }
    NodeRGBA::removeAllChildNodes(cleanup);
    hasChildren_ = false;
}

void Sprite::reorderChild(Node* child, int zOrder) {
    if (child == nullptr || zOrder == child->getZOrder()) {
        return;
    }
    // Must run before this sprite's own flag is raised below, because markChildOrderDirtyUpwards
    // returns at once for a flagged sprite and the ancestors would never hear of the change.
    if (batchNode_ != nullptr && !isReorderChildDirty()) {
        markChildOrderDirtyUpwards();
        batchNode_->setReorderChildDirty(true);
    }
    setReorderChildDirty(true);
    child->setArrivalOrder(arrivalCounter++);
    // Stored directly: setZOrder on a batched child calls its parent's reorderChild, and with the
    // old z still in place the two would call each other without end.
    child->storeZOrder(zOrder);
}

void Sprite::sortChildren() {
    if (!isReorderChildDirty()) {
        return;
    }
    NodeRGBA::sortChildren();
    // In a batch the sort goes down the subtree at once. Sprites whose flag is down return early,
    // so a change deep down is reached only because markChildOrderDirtyUpwards flagged the sprites
    // above it.
    if (batchNode_ != nullptr) {
        if (Array* children = getChildren()) {
            for (Object* child : *children) {
                static_cast<Node*>(child)->sortChildren();
            }
        }
    }
}

void Sprite::updateChildTransforms() {
    if (quadDirty_) {
        Node* parent = getParent();
        // A direct child of the batch has no sprite above it, so its own transform already leads
        // to batch space.
        const bool underBatch = parent == nullptr || parent == batchNode_;
        auto* spriteParent = underBatch ? nullptr : dynamic_cast<Sprite*>(parent);
        // hiddenInBatch_ hands the hidden state down level by level, so a visible sprite under a
        // hidden one is collapsed too. With all corners at zero the quad covers no area but keeps
        // its slot.
        if (!isVisible() || (spriteParent != nullptr && spriteParent->hiddenInBatch_)) {
            quad_.bl.vertices = {};
            quad_.br.vertices = {};
            quad_.tl.vertices = {};
            quad_.tr.vertices = {};
            hiddenInBatch_ = true;
        } else {
            hiddenInBatch_ = false;
            batchTransform_ = localToParentTransform();
            if (spriteParent != nullptr) {
                // Own transform first, then the parent's. With plain moves, (10, 0) inside a
                // parent at (100, 50) comes out at (110, 50).
                batchTransform_ = affineTransformConcat(batchTransform_, spriteParent->batchTransform_);
            }
            const AffineTransform& t = batchTransform_;
            const float x1 = offsetPosition_.x;
            const float y1 = offsetPosition_.y;
            const float x2 = x1 + rect_.size.width;
            const float y2 = y1 + rect_.size.height;
            const float z = getVertexZ();
            auto corner = [&t, z](float x, float y) {
                // Applies the 2D affine transform to one corner. A quarter turn (a = 0, b = 1, c =
                // -1, d = 0) with tx = ty = 5 takes (20, 0) to (5, 25). z is the sprite's own and
                // is not combined with the parent's.
                return Vertex3F{t.a * x + t.c * y + t.tx, t.b * x + t.d * y + t.ty, z};
            };
            quad_.bl.vertices = corner(x1, y1);
            quad_.br.vertices = corner(x2, y1);
            quad_.tl.vertices = corner(x1, y2);
            quad_.tr.vertices = corner(x2, y2);
        }
        writeQuadToAtlas();
        recursiveDirty_ = false;
        setQuadDirty(false);
    }
    // Comes last, so the children find this sprite's batchTransform_ and hiddenInBatch_ already up
    // to date.
    NodeRGBA::updateChildTransforms();
}

void Sprite::writeQuadToAtlas() {
    if (textureAtlas_ == nullptr || atlasIndex_ < 0) {
        return;
    }
    const auto index = static_cast<uint32_t>(atlasIndex_);
    // A slot beyond the atlas's capacity is skipped, so the write below stays inside the quad
    // array.
    if (index >= textureAtlas_->getCapacity()) {
        return;
    }
    textureAtlas_->getQuads()[index] = quad_;
    // The total is only ever raised here: writing slot 4 while it stands at 3 makes it 5.
    if (textureAtlas_->getTotalQuads() < index + 1) {
        textureAtlas_->setTotalQuads(index + 1);
    }
}

void Sprite::updateColor() {
    const RgbColor displayed = getDisplayedColor();
    RgbaColor color{displayed.r, displayed.g, displayed.b, getDisplayedOpacity()};
    if (opacityModifiesColor_) {
        // The result is cut, not rounded: a channel of 200 at opacity 128 gives 200 * 128 / 255 =
        // 100.39, stored as 100. Alpha itself stays 128.
        const float factor = static_cast<float>(color.a) / 255.0f;
        color.r = static_cast<uint8_t>(static_cast<float>(color.r) * factor);
        color.g = static_cast<uint8_t>(static_cast<float>(color.g) * factor);
        color.b = static_cast<uint8_t>(static_cast<float>(color.b) * factor);
    }
    quad_.tl.colors = color;
    quad_.bl.colors = color;
    quad_.tr.colors = color;
    quad_.br.colors = color;
    if (batchNode_ != nullptr) {
        // A colour change moves no corners, so a sprite with a slot is copied straight into the
        // atlas. Without one it is flagged and goes out with the next updateChildTransforms.
        if (atlasIndex_ != -1) {
            writeQuadToAtlas();
        } else {
            setQuadDirty(true);
        }
    }
}

void Sprite::setColor(const RgbColor& color) {
    NodeRGBA::setColor(color);
    // Follows the base call, since updateColor reads the displayed colour and opacity that the
    // base class keeps.
    updateColor();
}

void Sprite::setOpacity(uint8_t opacity) {
    NodeRGBA::setOpacity(opacity);
    updateColor();
}

void Sprite::setOpacityModifiesColor(bool modifies) {
    if (modifies != opacityModifiesColor_) {
        // Holds until a different texture is set, when updateBlendFromTexture chooses again from
        // that texture.
        opacityModifiesColor_ = modifies;
        updateColor();
    }
}

void Sprite::updateDisplayedColor(const RgbColor& parentColor) {
    NodeRGBA::updateDisplayedColor(parentColor);
    updateColor();
}

void Sprite::updateDisplayedOpacity(uint8_t parentOpacity) {
    NodeRGBA::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

void Sprite::setOpacityWithChildren(uint8_t opacity) {
    if (Array* children = getChildren()) {
        // Each child is held while its subtree fades.
        for (uint32_t i = 0; i < children->count(); ++i) {
            RefPtr<Node> child(static_cast<Node*>(children->objectAt(i)));
            // Children of other types are passed over together with everything below them.
            if (auto* sprite = dynamic_cast<Sprite*>(child.get())) {
                sprite->setOpacityWithChildren(opacity);
            }
        }
    }
    // A sprite with this tag stays fully transparent whatever is asked for, though its children
    // have already received the real opacity. The base setter is used because updateColor follows
    // anyway.
    NodeRGBA::setOpacity(getTag() == alwaysHiddenTag ? 0 : opacity);
    updateColor();
}

void Sprite::useGlowProgram() {
    auto* program = new GLProgram();
    if (!program->initSharedFromFiles("BlurGlow.vsh", "white_symbol_shader.fsh")) {
        logMessage("GLOW PROGRAM COULD NOT BE BUILT, SPRITE %d KEEPS ITS PROGRAM", getSerial());
        program->release();
        return;
    }
    setShaderProgram(program);
    // Gives up the reference from new, leaving the sprite's own to keep the program alive.
    program->release();
}

void Sprite::draw() {
    GLProgram* program = getShaderProgram();
    if (program == nullptr) {
        return;
    }
    useProgram(program->getProgramHandle());
    program->uploadBuiltinUniforms();
    setBlendFunction(blendFunc_.src, blendFunc_.dst);
    if (texture_ != nullptr) {
        bindTexture2D(texture_->getName());
        enableVertexAttributes(VertexAttribFlagPosColorTex);
    } else {
        // Without a texture the coordinate array stays off too, matching the colour-only program
        // that setTexture chose.
        bindTexture2D(0);
        enableVertexAttributes(VertexAttribFlagPosition | VertexAttribFlagColor);
    }
    // The attribute pointers are addresses inside this object, not buffer offsets, so no
    // GL_ARRAY_BUFFER may be bound when draw runs.
    const auto* base = reinterpret_cast<const char*>(&quad_);
    const auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
    GL_CHECK(glVertexAttribPointer(VertexAttribPosition, 3, GL_FLOAT, GL_FALSE, stride,
                                   base + offsetof(QuadVertex, vertices)));
    if (texture_ != nullptr) {
        GL_CHECK(glVertexAttribPointer(VertexAttribTexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                                       base + offsetof(QuadVertex, texCoords)));
    }
    GL_CHECK(glVertexAttribPointer(VertexAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                   base + offsetof(QuadVertex, colors)));
    // The strip takes the four vertices in the order the quad holds them in memory, so the order
    // of the quad type's members decides the shape drawn.
    GL_CHECK(glDrawArrays(GL_TRIANGLE_STRIP, 0, 4));
    ++drawCallCount;
}

}  // namespace engine
