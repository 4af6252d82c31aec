/*
 * Measures where a tree of nodes draws, carried into a space the caller chooses. addDrawnExtent
 * walks the tree depth first and grows one box, giving up with false at the first visible node
 * whose drawing cannot be bounded. addDrawnBoxes relies on it for the whole box of a node, then
 * tries the children one by one and keeps their boxes apart when those cover little of the whole.
 * Both use transforms from a node's own space, so each step down puts the child's transform in
 * front.
 */
#include "game/gui/DrawnExtent.h"

#include <algorithm>

#include "engine/base/Array.h"
#include "engine/render/AtlasNode.h"
#include "engine/render/ParticleBatchNode.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "game/gui/BlurBoxes.h"

namespace game {

namespace {

void add(const engine::Rect& own, const engine::AffineTransform& toSpace, engine::Rect& box, bool& any) {
    const engine::Rect carried = engine::rectApplyAffineTransform(own, toSpace);
    // The first rectangle replaces the box instead of joining it, because a union with the initial
    // box would drag that box's own place into the result.
    box = any ? unionBox(box, carried) : carried;
    any = true;
}

// The vertices' bounds; nothing for a node without shapes.
void addVertices(const engine::DrawNode& node, const engine::AffineTransform& toSpace, engine::Rect& box, bool& any) {
    const engine::ShapeVertex* vertices = node.vertices();
    if (node.vertexCount() == 0 || vertices == nullptr) {
        return;
    }
    float x0 = vertices[0].x;
    float y0 = vertices[0].y;
    float x1 = x0;
    float y1 = y0;
    for (uint32_t i = 1; i < node.vertexCount(); ++i) {
        x0 = std::min(x0, vertices[i].x);
        y0 = std::min(y0, vertices[i].y);
        x1 = std::max(x1, vertices[i].x);
        y1 = std::max(y1, vertices[i].y);
    }
    add(engine::Rect(x0, y0, x1 - x0, y1 - y0), toSpace, box, any);
}

// The quad: the texture's rectangle at its offset (a trimmed frame sits
// inside the content size), with the content size for good measure.
void addQuad(const engine::Sprite& sprite, const engine::AffineTransform& toSpace, engine::Rect& box, bool& any) {
    // A quad reaching past the content widens the box: content 64 wide with a quad 72 wide at
    // offset -4 spans -4 to 68.
    const engine::Size content = sprite.getContentSize();
    const engine::Point offset = sprite.getOffsetPosition();
    const engine::Size size = sprite.getTextureRectangle().size;
    const engine::Rect quad(offset.x, offset.y, size.width, size.height);
    add(unionBox(engine::Rect(0.0f, 0.0f, content.width, content.height), quad), toSpace, box, any);
}

// A sprite faded to nothing and drawn through the plain program (its own,
// or its batch's, whose blend then rules too) adds nothing when its
// opacity scales its colour (every fragment is zero) or the blend scales
// the fragment by its alpha (zero); where the blend then keeps the target
// as it is, no pixel changes (a hint and its text faded out).
bool drawsNothing(const engine::Sprite& sprite) {
    // Any doubt answers false, which only makes the measured box larger. With blend factors one
    // and one-minus-source-alpha and a colour scaled by opacity, a faded fragment gives 0 + target
    // * (1 - 0), the target unchanged.
    if (sprite.getDisplayedOpacity() != 0) {
        return false;
    }
    const engine::SpriteBatchNode* batch = sprite.getBatchNode();
    const engine::BlendFunc blend = batch != nullptr ? batch->getBlendFunc() : sprite.getBlendFunc();
    if (!(sprite.opacityModifiesColor() || blend.src == engine::blendSrcAlpha) ||
        (blend.dst != engine::blendOne && blend.dst != engine::blendOneMinusSrcAlpha)) {
        return false;
    }
    const engine::GLProgram* program = batch != nullptr ? batch->getShaderProgram() : sprite.getShaderProgram();
    const engine::ShaderCache* shaders = engine::ShaderCache::instance();
    // The program is compared by identity, as another shader could put out colour even at opacity
    // 0.
    return shaders != nullptr && program == shaders->programByName("ShaderPositionTextureColor");
}

// Whether the node's own drawing adds nothing: only its children draw.
bool onlyChildrenDraw(engine::Node& node) {
    // A sprite batch counts as drawing by itself, so addDrawnBoxes keeps its sprites together in
    // one box.
    return dynamic_cast<engine::RenderTexture*>(&node) == nullptr && dynamic_cast<OwnDrawnBox*>(&node) == nullptr &&
           dynamic_cast<engine::Sprite*>(&node) == nullptr && dynamic_cast<engine::DrawNode*>(&node) == nullptr &&
           dynamic_cast<engine::LayerColor*>(&node) == nullptr &&
           dynamic_cast<engine::SpriteBatchNode*>(&node) == nullptr;
}

float area(const engine::Rect& box) {
    return box.size.width * box.size.height;
}

bool drawsAnywhere(engine::Node& node) {
    // Nodes of these types end the measuring with false. A new node type that draws by itself
    // needs to be listed here, handled in addDrawnExtent or given an OwnDrawnBox; otherwise its
    // drawing is left out of the box without notice.
    return dynamic_cast<engine::ParticleSystem*>(&node) != nullptr ||
           dynamic_cast<engine::ParticleBatchNode*>(&node) != nullptr ||
           dynamic_cast<engine::AtlasNode*>(&node) != nullptr || dynamic_cast<engine::Scene*>(&node) != nullptr;
}

}  // namespace

// box and any carry over between calls, so a caller starts with any false and may add several
// nodes to one box. True with any still false means that nothing draws. After false the box may
// hold part of the tree and must not be used.
bool addDrawnExtent(engine::Node& node, const engine::AffineTransform& toSpace, engine::Rect& box, bool& any) {
    // Tested first, so that a hidden particle system does not make the measuring fail.
    if (!node.isVisible()) {
        return true;
    }
    if (drawsAnywhere(node)) {
        return false;
    }
    if (auto* texture = dynamic_cast<engine::RenderTexture*>(&node)) {
        // Only its sprite reaches the target; its children go into itself.
        engine::Sprite* sprite = texture->getSprite();
        if (sprite != nullptr && sprite->isVisible()) {
            addQuad(*sprite, engine::affineTransformConcat(sprite->localToParentTransform(), toSpace), box, any);
        }
        return true;
    }
    if (const auto* own = dynamic_cast<const OwnDrawnBox*>(&node)) {
        engine::Rect drawn;
        // A false here means the node cannot name its box, and the whole measuring stops. After a
        // true the node still goes through the type checks and the children below, so its box adds
        // to theirs.
        if (!own->ownDrawnBox(drawn)) {
            return false;
        }
        if (drawn.size.width > 0.0f && drawn.size.height > 0.0f) {
            add(drawn, toSpace, box, any);
        }
    }
    if (auto* sprite = dynamic_cast<engine::Sprite*>(&node)) {
        // A faded sprite leaves out only its own quad; its children are still visited, since they
        // may draw.
        if (!drawsNothing(*sprite)) {
            addQuad(*sprite, toSpace, box, any);
        }
    } else if (auto* shapes = dynamic_cast<engine::DrawNode*>(&node)) {
        addVertices(*shapes, toSpace, box, any);
    } else if (dynamic_cast<engine::LayerColor*>(&node) != nullptr) {
        const engine::Size size = node.getContentSize();
        add(engine::Rect(0.0f, 0.0f, size.width, size.height), toSpace, box, any);
    }
    engine::Array* children = node.getChildren();
    for (uint32_t i = 0; children != nullptr && i < children->count(); ++i) {
        auto* child = static_cast<engine::Node*>(children->objectAt(i));
        // The child's transform applies first, then toSpace: a child at (10, 5) in a node carried
        // by (100, 0) has its origin at (110, 5).
        if (!addDrawnExtent(*child, engine::affineTransformConcat(child->localToParentTransform(), toSpace), box,
                            any)) {
            return false;
        }
    }
    return true;
}

// Appends to boxes and leaves what is already there alone; nothing is added when false is
// returned. The boxes may overlap one another, as siblings are not compared.
bool addDrawnBoxes(engine::Node& node, const engine::AffineTransform& toSpace, std::vector<engine::Rect>& boxes) {
    engine::Rect whole;
    bool any = false;
    // Measuring the whole first settles whether the tree can be bounded and gives the area the
    // split is judged against. It happens again at each level, so deep trees are walked
    // repeatedly.
    if (!addDrawnExtent(node, toSpace, whole, any)) {
        return false;
    }
    if (!any) {
        return true;
    }
    engine::Array* children = node.getChildren();
    // Only a node without drawing of its own may be split, because the children's boxes would not
    // cover what the node itself draws.
    if (onlyChildrenDraw(node) && !drawsAnywhere(node) && children != nullptr && children->count() > 1) {
        std::vector<engine::Rect> apart;
        for (uint32_t i = 0; i < children->count(); ++i) {
            auto* child = static_cast<engine::Node*>(children->objectAt(i));
            if (!addDrawnBoxes(*child, engine::affineTransformConcat(child->localToParentTransform(), toSpace),
                               apart)) {
                return false;
            }
        }
        float covered = 0.0f;
        for (const engine::Rect& box : apart) {
            covered += area(box);
        }
        // Two boxes of 100 x 20 at the ends of a 100 x 200 whole cover 4000 of 20000, less than
        // half, and stay apart; three of 100 x 40 cover 12000 and give way to the whole. Overlaps
        // count twice in the sum, which favours the single box.
        if (covered < 0.5f * area(whole)) {
            boxes.insert(boxes.end(), apart.begin(), apart.end());
            return true;
        }
    }
    boxes.push_back(whole);
    return true;
}

}  // namespace game
