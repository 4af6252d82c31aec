/*
 * Checks the keys that tell whether a tree of nodes would draw the same picture again. A test
 * builds a tree, takes its key, changes something and compares with a second key: unchanged trees
 * must match and changed ones must not. A tree with a visible node that cannot tell what it draws
 * gives a key unequal even to itself, so it can never pass for unchanged. Nodes that do describe
 * their own drawing are keyed through addOwnDrawing, subject to the global switch ownDrawingTold.
 */
#include <gtest/gtest.h>

#include <functional>

#include "DirectorGlFixture.h"
#include "engine/render/ParticleSystemQuad.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/NodeRGBA.h"
#include "game/gui/DrawnExtent.h"
#include "game/gui/PictureKey.h"
#include "game/gui/TexturedLayer.h"

using engine::Point;
using gui_test::DirectorGlTest;
using gui_test::Rgba8;

namespace {

// A node drawing in a draw() of its own.
class OwnDrawn : public engine::Node, public game::OwnDrawnBox {
public:
    // The node comes back autoreleased, so the caller does not release it; the tests add it to a
    // tree.
    static OwnDrawn* create() {
        auto* node = new OwnDrawn();
        node->init();
        return engine::autoreleased(node);
    }
    // The box is the same for each instance, so it cannot be what sets two keys apart in these
    // tests.
    bool ownDrawnBox(engine::Rect& box) const override {
        box = engine::Rect(0.0f, 0.0f, 4.0f, 4.0f);
        return true;
    }
};

// One that tells what its draw() draws: a picture's number, or nothing
// (-1: it cannot be told).
class OwnDrawnTold : public OwnDrawn {
public:
    static OwnDrawnTold* create() {
        auto* node = new OwnDrawnTold();
        node->init();
        return engine::autoreleased(node);
    }
    // The word is added before the answer is known. For -1 it wraps to the largest 64-bit value,
    // which does no harm, as returning false already makes the whole key equal to nothing.
    bool addOwnDrawing(game::PictureKey& key) const override {
        key.addWord(static_cast<uint64_t>(picture));
        return picture >= 0;
    }
    int picture = 1;
};

// A tinted holder of two sprites, shapes, a picture of its own and a
// coloured layer: every kind of node a kept picture is drawn from.
struct Tree {
    // These are plain pointers for reaching single nodes of the tree; the struct neither retains
    // nor releases them.
    engine::Node* root = nullptr;
    engine::NodeRGBA* holder = nullptr;
    engine::Sprite* sprite = nullptr;
    engine::Sprite* other = nullptr;
    engine::DrawNode* shapes = nullptr;
    engine::RenderTexture* picture = nullptr;
    engine::LayerColor* layer = nullptr;
};

class PictureKeyTest : public DirectorGlTest {
protected:
    static Tree tree() {
        Tree t;
        t.root = engine::Node::create();
        t.holder = engine::NodeRGBA::create();
        // With cascading on, the holder's colour and opacity reach the sprites below it, so
        // tinting or fading the holder changes what is drawn.
        t.holder->setCascadesColor(true);
        t.holder->setCascadesOpacity(true);
        t.root->addChild(t.holder);
        t.sprite = solidSprite(8, 8, Rgba8{200, 0, 0, 255});
        t.holder->addChild(t.sprite);
        t.other = solidSprite(8, 8, Rgba8{0, 200, 0, 255});
        // Shifted by half its size, this sprite overlaps the first one by 4 by 4 units, so their z
        // order shows in the picture.
        t.other->setPosition(Point(4, 4));
        t.holder->addChild(t.other);
        t.shapes = engine::DrawNode::create();
        t.shapes->appendDot(Point(20, 20), 3.0f, engine::RgbaColorF{1.0f, 1.0f, 1.0f, 1.0f});
        t.holder->addChild(t.shapes);
        t.picture = engine::RenderTexture::createWithSize(8, 8);
        // Nothing is drawn between begin and end, so the capture holds just the opaque blue it was
        // cleared to.
        t.picture->beginCaptureWithClear(0.0f, 0.0f, 1.0f, 1.0f);
        t.picture->endCapture();
        t.root->addChild(t.picture);
        t.layer = engine::LayerColor::create(engine::RgbaColor{10, 20, 30, 128}, 16.0f, 16.0f);
        t.root->addChild(t.layer);
        return t;
    }

    // Only for trees that can be told completely: both the result of addNode and tellsAll are
    // expected to be true. EXPECT is used because ASSERT cannot stand in a function that returns a
    // value.
    static game::PictureKey keyOf(engine::Node& node) {
        game::PictureKey key;
        EXPECT_TRUE(key.addNode(node));
        EXPECT_TRUE(key.tellsAll());
        return key;
    }
};

// Every change to what a tree draws changes its key; the same tree drawn
// again keys the same.
TEST_F(PictureKeyTest, EveryChangeToWhatIsDrawnChangesTheKey) {
    {
        Tree t = tree();
        const game::PictureKey before = keyOf(*t.root);
        EXPECT_TRUE(keyOf(*t.root) == before) << "nothing changed";
    }
    // Looked up once and captured by two of the changes below; a null here would leave them
    // without a different program to set.
    engine::GLProgram* plain = engine::ShaderCache::instance()->programByName("ShaderPositionColor");
    ASSERT_NE(plain, nullptr);
    engine::Sprite* elsewhere = solidSprite(8, 8, Rgba8{0, 0, 200, 255});
    struct Change {
        const char* what;
        std::function<void(Tree&)> apply;
    };
    // A key may change although no pixel does: adding an empty node draws nothing new, yet the
    // keys must differ. A needless redraw is accepted, a stale picture is not.
    const Change changes[] = {
        {"a sprite moved", [](Tree& t) { t.sprite->setPosition(Point(1, 0)); }},
        {"the holder turned", [](Tree& t) { t.holder->setRotation(90.0f); }},
        {"a sprite's size", [](Tree& t) { t.sprite->setContentSize(engine::Size(9, 8)); }},
        {"a sprite hidden", [](Tree& t) { t.other->setVisible(false); }},
        {"the holder hidden", [](Tree& t) { t.holder->setVisible(false); }},
        {"z", [](Tree& t) { t.holder->reorderChild(t.sprite, 5); }},
        {"a program", [plain](Tree& t) { t.holder->setShaderProgram(plain); }},
        {"a sprite's program", [plain](Tree& t) { t.sprite->setShaderProgram(plain); }},
        {"a texture", [elsewhere](Tree& t) { t.sprite->setTexture(elsewhere->getTexture()); }},
        {"a texture rectangle", [](Tree& t) { t.sprite->setTextureRect(engine::Rect(0, 0, 4, 8)); }},
        {"a flip", [](Tree& t) { t.sprite->setVerticalFlip(true); }},
        {"the holder's colour", [](Tree& t) { t.holder->setColor(engine::RgbColor{255, 0, 0}); }},
        {"the holder's opacity", [](Tree& t) { t.holder->setOpacity(100); }},
        {"a layer's colour", [](Tree& t) { t.layer->setColor(engine::RgbColor{0, 0, 0}); }},
        {"a sprite's blend", [](Tree& t) { t.sprite->setBlendFunc(engine::BlendFunc{engine::blendOne, engine::blendOne}); }},
        {"a layer's blend", [](Tree& t) { t.layer->setBlendFunc(engine::BlendFunc{engine::blendOne, engine::blendOne}); }},
        {"the shapes' blend", [](Tree& t) { t.shapes->maxBlend = true; }},
        {"a picture captured", [](Tree& t) {
             // Cleared to the same blue as in tree(), so the pixels stay as they were; the key has
             // to follow the act of capturing, not the content.
             t.picture->beginCaptureWithClear(0.0f, 0.0f, 1.0f, 1.0f);
             t.picture->endCapture();
         }},
        {"a picture's sprite", [](Tree& t) { t.picture->getSprite()->setOpacity(10); }},
        {"a shape added", [](Tree& t) { t.shapes->appendDot(Point(30, 20), 3.0f, engine::RgbaColorF{}); }},
        {"the shapes cleared", [](Tree& t) { t.shapes->clearShapes(); }},
        {"a child added", [](Tree& t) { t.holder->addChild(engine::Node::create()); }},
        {"a child replaced",
         [](Tree& t) {
             // The newcomer has the size, colour and position of the sprite it replaces, but it is
             // another object, and the key must notice.
             t.other->removeFromParent();
             engine::Sprite* like = solidSprite(8, 8, Rgba8{0, 200, 0, 255});
             like->setPosition(Point(4, 4));
             t.holder->addChild(like);
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // A fresh tree for each change keeps the changes from piling up, so a failure points at
        // the one named in the trace.
        Tree t = tree();
        const game::PictureKey before = keyOf(*t.root);
        change.apply(t);
        EXPECT_FALSE(keyOf(*t.root) == before);
    }
}

// A node drawing from state of its own makes a key that equals no key, not
// even its own; hidden, it draws nothing and the key tells all.
TEST_F(PictureKeyTest, AKeyOfANodeDrawingFromItsOwnStateEqualsNoKey) {
    struct Untold {
        const char* what;
        // A factory rather than a node, so each kind is made within its own round and joins that
        // round's tree.
        std::function<engine::Node*()> make;
    };
    const Untold untold[] = {
        {"a particle system", [] { return engine::ParticleSystemQuad::createWithTotalParticles(4); }},
        {"an interface layer",
         []() -> engine::Node* {
             auto* layer = new game::TexturedLayer();
             EXPECT_TRUE(layer->init());
             return engine::autoreleased(layer);
         }},
        {"a node drawing by itself", []() -> engine::Node* { return OwnDrawn::create(); }},
    };
    for (const Untold& kind : untold) {
        SCOPED_TRACE(kind.what);
        Tree t = tree();
        engine::Node* node = kind.make();
        t.holder->addChild(node);
        game::PictureKey key;
        // The key already holds a number when the node is added, which shows that earlier content
        // does not rescue it.
        key.addNumber(1.0f);
        EXPECT_FALSE(key.addNode(*t.root));
        EXPECT_FALSE(key.tellsAll());
        // Like a NaN, the key differs from itself, so a comparison with a kept copy reports a
        // change each time.
        EXPECT_FALSE(key == key);
        // Hidden, the same node no longer spoils the key: keyOf expects it to tell all, and two
        // keys in a row are equal.
        node->setVisible(false);
        const game::PictureKey hidden = keyOf(*t.root);
        EXPECT_TRUE(keyOf(*t.root) == hidden);
    }
}

// A node drawing by itself that tells what it draws is keyed like any other:
// its key stands while its picture and placement stand and changes with
// either; one that cannot tell it, or with the switch off, equals no key.
TEST_F(PictureKeyTest, ANodeTellingItsOwnDrawingIsKeyedByIt) {
    Tree t = tree();
    OwnDrawnTold* node = OwnDrawnTold::create();
    t.holder->addChild(node);
    const game::PictureKey before = keyOf(*t.root);
    ASSERT_TRUE(before.tellsAll());
    EXPECT_TRUE(keyOf(*t.root) == before);
    node->picture = 2;
    const game::PictureKey repainted = keyOf(*t.root);
    EXPECT_FALSE(repainted == before);
    // The picture stays at 2 here, so only the placement can account for the new key.
    node->setPosition(Point(3.0f, 0.0f));
    EXPECT_FALSE(keyOf(*t.root) == repainted);
    // The two causes are tried one at a time: first the switch off with a picture that could be
    // told (2), then the switch on with one that cannot (-1). Ending on true also leaves the
    // global switch on for whatever runs next.
    for (const bool told : {false, true}) {
        game::ownDrawingTold = told;
        node->picture = told ? -1 : 2;
        game::PictureKey key;
        EXPECT_FALSE(key.addNode(*t.root));
        EXPECT_FALSE(key == key);
    }
}

}  // namespace
