#pragma once
// Sprite is the textured quad node nearly every picture is drawn with. It
// shows a rectangle of a texture (its "texture rect", in points), either on
// its own, drawing its quad with one triangle strip, or as a member of a
// SpriteBatchNode, whose texture atlas holds the sprite's quad at the
// sprite's atlas index and draws all members in one call.
//
// The quad is laid out from the rect and the trimming offset: the content size
// is the untrimmed size, and the rect's quad sits inside it at the offset
// position. Texture coordinates follow the rect, its 90-degree rotation and
// the two flips (the vertical one turned round for a texture kept top row
// first, Texture2D::rowsTopFirst, so that it shows the same). A sprite made from a sprite frame always has its vertical
// flip forced on (the game's sheets are stored upside down), so it samples its
// frame mirrored against a sprite made from the same texture rect, and
// setVerticalFlip(false) cannot undo that.
//
// Batch membership: a batch member keeps no texture of its own in use (the
// batch's texture is drawn), and every transform change marks its quad, and
// the first time its children's quads, dirty; the batch's draw recomputes the
// dirty quads (updateChildTransforms) into the atlas. The children of a batch
// member must be sprites: others are refused and logged.
//
// Ownership: the texture is retained; the batch and atlas pointers are not
// (the batch holds its members). Main thread only.

#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Types.h"
#include "engine/render/SpriteQuad.h"
#include "engine/render/TextureProtocol.h"
#include "engine/scene/NodeRGBA.h"

namespace engine {

class SpriteBatchNode;
class SpriteFrame;
class Texture2D;
class TextureAtlas;

class Sprite : public NodeRGBA, public TextureProtocol {
public:
    // A child with this tag stays at opacity 0 through setOpacityWithChildren.
    static constexpr int alwaysHiddenTag = -5;

    Sprite();
    ~Sprite() override;

    // Each returns an autoreleased sprite, or null when the initialiser fails:
    // a null texture or frame, or an image the texture cache cannot load.
    static Sprite* create();
    static Sprite* createFromTexture(Texture2D* texture);
    static Sprite* createFromFile(const std::string& file);
    static Sprite* createFromFrame(SpriteFrame* frame);

    // An untextured sprite (drawn with "ShaderPositionColor").
    bool init() override;
    // The full initialisation every other initialiser ends in; a null texture
    // gives an untextured sprite.
    virtual bool initFromTextureRect(Texture2D* texture, const Rect& rect, bool rotated);
    virtual bool initFromTextureAndRect(Texture2D* texture, const Rect& rect);
    // The whole texture; false for a null texture.
    virtual bool initFromTexture(Texture2D* texture);
    // False for a null frame, or a frame whose texture cannot be had.
    virtual bool initFromFrame(SpriteFrame* frame);
    // False (logged) when the SpriteFrameCache has no frame of the name.
    virtual bool initFromFrameName(const std::string& name);
    virtual bool initFromFileRect(const std::string& file, const Rect& rect);
    virtual bool initFromFile(const std::string& file);
    // Fades the whole tree; children tagged alwaysHiddenTag get 0.
    virtual void setOpacityWithChildren(uint8_t opacity);
    virtual SpriteBatchNode* getBatchNode() const { return batchNode_; }
    // Joining (non-null) or leaving a batch; the batch sets the atlas index.
    virtual void setBatchNode(SpriteBatchNode* batch);
    // Shows the rect with the untrimmed size as content size.
    virtual void setTextureRectSized(const Rect& rect, bool rotated, const Size& untrimmedSize);
    virtual void setTextureRect(const Rect& rect);
    // Stores the rect only.
    virtual void setVertexRect(const Rect& rect);
    virtual void showFrame(SpriteFrame* frame);
    virtual bool isShowingFrame(SpriteFrame* frame);
    // A new autoreleased frame of what the sprite shows, in pixels.
    virtual SpriteFrame* currentFrame() const;
    // Shows frame `index` of the named animation of the AnimationCache;
    // nothing when there is no such animation or frame.
    virtual void showAnimationFrame(const std::string& name, uint32_t index);
    virtual bool isQuadDirty() const { return quadDirty_; }
    virtual void setQuadDirty(bool dirty) { quadDirty_ = dirty; }
    virtual void setTextureCoords(const Rect& rect);
    virtual void updateBlendFromTexture();
    virtual void markChildOrderDirtyUpwards();
    virtual void setQuadDirtyRecursive(bool dirty);

    void setZOrder(int zOrder) override;
    void setVertexZ(float vertexZ) override;
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setScale(float scale) override;
    void setPosition(const Point& position) override;
    void setSkewX(float degrees) override;
    void setSkewY(float degrees) override;
    void setAnchorPoint(const Point& anchor) override;
    void setVisible(bool visible) override;
    void setRotation(float degrees) override;
    void setRotationX(float degrees) override;
    void setRotationY(float degrees) override;
    void addChildWithZAndTag(Node* child, int zOrder, int tag) override;
    void removeChildNode(Node* child, bool cleanup) override;
    void removeAllChildNodes(bool cleanup) override;
    void reorderChild(Node* child, int zOrder) override;
    void sortChildren() override;
    // Draws the sprite's own quad (used outside a batch).
    void draw() override;
    // Recomputes a dirty quad into the batch's atlas, then the children's.
    void updateChildTransforms() override;

    void setColor(const RgbColor& color) override;
    void setOpacity(uint8_t opacity) override;
    void setOpacityModifiesColor(bool modifies) override;
    bool opacityModifiesColor() const override { return opacityModifiesColor_; }
    void updateDisplayedColor(const RgbColor& parentColor) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;

    void setBlendFunc(const BlendFunc& blend) override { blendFunc_ = blend; }
    BlendFunc getBlendFunc() const override { return blendFunc_; }
    Texture2D* getTexture() const override { return texture_; }
    // Also selects the default program for textured or untextured drawing.
    void setTexture(Texture2D* texture) override;

    // Builds a new program from "BlurGlow.vsh" and "white_symbol_shader.fsh"
    // (the sprite drawn as a white symbol, faded by its opacity) and draws the
    // sprite with it. A
    // program that does not build is logged and the sprite keeps its own.
    void useGlowProgram();

    void setHorizontalFlip(bool flip);
    bool isHorizontalFlip() const { return flipX_; }
    void setVerticalFlip(bool flip);
    bool isVerticalFlip() const { return flipY_; }

    // Writes the displayed colour and opacity into the quad's vertices.
    void updateColor();

    const SpriteQuad& getQuad() const { return quad_; }
    int32_t getAtlasIndex() const { return atlasIndex_; }
    void setAtlasIndex(int32_t index) { atlasIndex_ = index; }
    TextureAtlas* getTextureAtlas() const { return textureAtlas_; }
    const Rect& getTextureRectangle() const { return rect_; }
    bool isTextureRectRotated() const { return rectRotated_; }
    const Point& getOffsetPosition() const { return offsetPosition_; }
    const Point& getUnflippedOffset() const { return unflippedOffset_; }
    const AffineTransform& getBatchTransform() const { return batchTransform_; }
    bool isHiddenInBatch() const { return hiddenInBatch_; }
    bool isRecursiveDirty() const { return recursiveDirty_; }

private:
    // The frame's texture, or the texture cache's image of its file name.
    static Texture2D* frameTexture(SpriteFrame* frame);
    void markDirtyInBatch();
    void placeQuadCorners(const Point& bottomLeft, const Point& topRight);
    void writeQuadToAtlas();

    bool fromFrame_ = false;
    TextureAtlas* textureAtlas_ = nullptr;
    int32_t atlasIndex_ = -1;
    SpriteBatchNode* batchNode_ = nullptr;
    bool quadDirty_ = false;
    bool recursiveDirty_ = false;
    bool hasChildren_ = false;
    bool hiddenInBatch_ = false;
    AffineTransform batchTransform_;
    BlendFunc blendFunc_;
    Texture2D* texture_ = nullptr;
    Rect rect_;
    bool rectRotated_ = false;
    Point offsetPosition_;
    Point unflippedOffset_;
    SpriteQuad quad_;
    bool opacityModifiesColor_ = true;
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace engine
