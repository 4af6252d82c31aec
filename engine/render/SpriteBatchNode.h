#pragma once
// SpriteBatchNode draws every Sprite below it from one texture in one draw
// call. Each member ("descendant") keeps its quad in the node's TextureAtlas
// at its atlas index, and the descendants list is kept in atlas order:
// descendants[i] has atlas index i and the atlas holds exactly one quad per
// descendant. Sorting (at the start of each visit, only after an add or a
// reorder) puts the atlas in drawing order: children of negative z before
// their parent, the others after. The node's draw recomputes the dirty quads
// through the members' updateChildTransforms and draws the atlas; children
// are never visited one by one.
//
// Membership: a sprite becomes a member when it is added as a child of the
// node or of a member, and stops being one when removed. Children must be
// sprites: other nodes are refused and logged. The atlas grows by a third
// whenever it is full (29 quads become 40), up to the capacity limit
// (TextureAtlas::maxCapacity unless set lower) exactly; sprites beyond it stay
// children but are left out of the drawing, with one log line for as long as
// the batch stays full.
//
// Ownership: the node owns its atlas and retains each descendant. Main thread
// only; drawing needs the GL context.

#include <cstdint>
#include <string>

#include "engine/base/Types.h"
#include "engine/render/TextureProtocol.h"
#include "engine/scene/Node.h"

namespace engine {

class Array;
class Sprite;
class Texture2D;
class TextureAtlas;

class SpriteBatchNode : public Node, public TextureProtocol {
public:
    static constexpr uint32_t defaultCapacity = 29;

    SpriteBatchNode();
    ~SpriteBatchNode() override;

    // A batch over the image; null (logged) when the image cannot be loaded.
    static SpriteBatchNode* createFromFile(const std::string& file);
    // Null for a null texture.
    static SpriteBatchNode* createWithTexture(Texture2D* texture, uint32_t capacity = defaultCapacity);

    // A batch over a new empty texture.
    bool init() override;
    bool initWithFile(const std::string& file);
    // Capacity 0 means defaultCapacity. False (logged) for a null texture.
    bool initWithTexture(Texture2D* texture, uint32_t capacity);

    void addChildWithZAndTag(Node* child, int zOrder, int tag) override;
    void removeChildNode(Node* child, bool cleanup) override;
    void removeAllChildNodes(bool cleanup) override;
    void reorderChild(Node* child, int zOrder) override;
    void sortChildren() override;
    void draw() override;
    void visit() override;

    void setBlendFunc(const BlendFunc& blend) override { blendFunc_ = blend; }
    BlendFunc getBlendFunc() const override { return blendFunc_; }
    Texture2D* getTexture() const override;
    // A texture without premultiplied alpha switches the blend to
    // (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); a premultiplied one keeps it.
    void setTexture(Texture2D* texture) override;

    // Makes the sprite and its subtree members, their quads at the end.
    void appendSprite(Sprite* sprite);
    // Takes the sprite and its subtree out of the atlas and the descendants.
    void removeSpriteFromAtlas(Sprite* sprite);

    // The most quads the atlas may grow to, at most TextureAtlas::maxCapacity
    // (larger values are clamped). An atlas already larger keeps its quads.
    void setCapacityLimit(uint32_t limit);
    uint32_t getCapacityLimit() const { return capacityLimit_; }
    // The capacity an atlas full at `capacity` grows to: a third more, never
    // past the limit; `capacity` itself when it cannot grow.
    static uint32_t grownCapacity(uint32_t capacity, uint32_t limit);

    TextureAtlas* getTextureAtlas() const { return textureAtlas_; }
    // The members in atlas order.
    Array* getDescendants() const { return descendants_; }

private:
    void appendOne(Sprite* sprite);
    void removeOne(Sprite* sprite);
    void updateAtlasIndex(Sprite* sprite, int32_t& index);
    void placeInAtlas(Sprite* sprite, int32_t& index);
    void swapAtlasEntries(int32_t oldIndex, int32_t newIndex);

    TextureAtlas* textureAtlas_ = nullptr;
    BlendFunc blendFunc_;
    Array* descendants_ = nullptr;
    uint32_t capacityLimit_;
    bool fullLogged_ = false;
};

}  // namespace engine
