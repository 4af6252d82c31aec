/*
 * Tests that a sprite batch keeps its list of descendants, the sprites' atlas indices and the
 * quads in the texture atlas in step, and draws them in one call. The tests add, reorder, hide and
 * remove sprites cut from a four-colour texture. They then look at the atlas directly or at pixels
 * on an offscreen target. Sorting and transforms reach the quads during visit(), so a test that
 * checks them visits first, while additions, removals and colour changes show at once. Growth of
 * the atlas up to its limit and refused children are covered too.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <cstring>
#include <string>
#include <vector>

#include "ImageFixtures.h"
#include "SceneGlFixture.h"
#include "engine/base/Array.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureAtlas.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "support/LogCapture.h"

using namespace engine;
using namespace render_fixtures;
using testing_support::LogCapture;

namespace {

// Gives each test an empty batch on a texture whose cells can be told apart by colour and by
// horizontal texture coordinate.
class SpriteBatchNodeTest : public SceneGlTest {
protected:
    void SetUp() override {
        SceneGlTest::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the code
        // below would go on to use GL with no context.
        if (IsSkipped()) {
            return;
        }
        // Four 8 x 8 cells side by side: red, green, blue, white.
        const char* cells[4] = {"\xff\x00\x00\xff", "\x00\xff\x00\xff", "\x00\x00\xff\xff", "\xff\xff\xff\xff"};
        std::vector<std::string> rows(8);
        for (std::string& row : rows) {
            for (const char* cell : cells) {
                for (int x = 0; x < 8; ++x) {
                    // The length is given because the colours contain zero bytes, at which a plain
                    // C string append would stop.
                    row.append(cell, 4);
                }
            }
        }
        writeFile(dir_.file("cells.png"), makePng(32, 8, 8, 6, rows));
        // The bare name is found through the search paths set by the base fixture, whose first
        // entry is the temporary folder just written to.
        batch_ = SpriteBatchNode::createFromFile("cells.png");
        ASSERT_NE(batch_, nullptr);
    }

    // A sprite showing cell `cell` of the batch's texture.
    Sprite* cellSprite(int cell) const {
        // Shares the batch's texture, as a batch draws its members with a single one. Cell 3
        // starts at x = 24 and ends at the texture's right edge, 32.
        Sprite* sprite = Sprite::createFromTexture(batch_->getTexture());
        sprite->setTextureRect(Rect(static_cast<float>(cell * 8), 0, 8, 8));
        return sprite;
    }

    // Returns a copy, so a quad read before a change does not follow it. The index must belong to
    // a member: sprites outside the batch have -1.
    SpriteQuad atlasQuad(int32_t index) const { return batch_->getTextureAtlas()->getQuads()[index]; }

    // The cells lie side by side and have the same height, so the left and right u values are
    // enough to tell them apart.
    static bool sameTexCoords(const SpriteQuad& a, const SpriteQuad& b) {
        return a.bl.texCoords.u == b.bl.texCoords.u && a.tr.texCoords.u == b.tr.texCoords.u;
    }

    // Compares exactly with zero, because a hidden sprite's corners are expected to be set to zero
    // and not computed.
    static bool zeroPositions(const SpriteQuad& quad) {
        for (const QuadVertex* v : {&quad.tl, &quad.bl, &quad.tr, &quad.br}) {
            if (v->vertices.x != 0.0f || v->vertices.y != 0.0f || v->vertices.z != 0.0f) {
                return false;
            }
        }
        return true;
    }

    // A snapshot in the batch's current order. The cast holds because a batch refuses children
    // that are not sprites.
    std::vector<Sprite*> descendants() const {
        std::vector<Sprite*> list;
        for (Object* object : *batch_->getDescendants()) {
            list.push_back(static_cast<Sprite*>(object));
        }
        return list;
    }

    SpriteBatchNode* batch_ = nullptr;
};

// Fills the starting 29 places exactly, then adds one more. The new capacity of 40 is a third more
// than the 30 places needed.
TEST_F(SpriteBatchNodeTest, TheThirtiethSpriteGrowsTheAtlasByAThird) {
    TextureAtlas* atlas = batch_->getTextureAtlas();
    EXPECT_EQ(atlas->getCapacity(), 29u);
    for (int i = 0; i < 29; ++i) {
        batch_->addChild(cellSprite(i % 4));
    }
    EXPECT_EQ(atlas->getCapacity(), 29u);
    EXPECT_EQ(atlas->getTotalQuads(), 29u);
    batch_->addChild(cellSprite(0));
    EXPECT_EQ(atlas->getCapacity(), 40u);
    EXPECT_EQ(atlas->getTotalQuads(), 30u);
    std::vector<Sprite*> members = descendants();
    // Growing must leave the same atlas object in use and the indices without gaps, since each
    // index is the place of that sprite's quad.
    for (std::size_t i = 0; i < members.size(); ++i) {
        EXPECT_EQ(members[i]->getAtlasIndex(), static_cast<int32_t>(i));
        EXPECT_EQ(members[i]->getBatchNode(), batch_);
        EXPECT_EQ(members[i]->getTextureAtlas(), atlas);
    }
}

TEST_F(SpriteBatchNodeTest, ChildrenOfNegativeZComeBeforeTheirParent) {
    Sprite* parent = cellSprite(0);
    Sprite* above = cellSprite(1);
    Sprite* below = cellSprite(2);
    parent->addChildWithZ(above, 2);
    parent->addChildWithZ(below, -1);
    Sprite* sibling = cellSprite(3);
    batch_->addChild(parent);
    batch_->addChildWithZ(sibling, -3);
    // Before a visit the list is still in the order of adding, each parent followed by its
    // children, whatever their z.
    EXPECT_EQ(descendants(), (std::vector<Sprite*>{parent, above, below, sibling}));

    OffscreenTarget target(32, 32);
    batch_->visit();
    // Sibling (-3) comes before parent (0) in the batch. Within the parent's subtree, below (-1)
    // is drawn before the parent itself and above (2) after it.
    EXPECT_EQ(descendants(), (std::vector<Sprite*>{sibling, below, parent, above}));
    const std::vector<Sprite*> order = descendants();
    for (int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(order[static_cast<std::size_t>(i)]->getAtlasIndex(), i);
        // The quads must have moved along with the indices, or a sprite would show another one's
        // cell.
        EXPECT_TRUE(sameTexCoords(atlasQuad(i), order[static_cast<std::size_t>(i)]->getQuad()));
        EXPECT_EQ(order[static_cast<std::size_t>(i)]->getArrivalOrder(), 0u);
    }

    // Reordering to the current z changes nothing, not even the arrival order.
    above->setArrivalOrder(7);
    parent->reorderChild(above, 2);
    batch_->reorderChild(parent, 0);
    EXPECT_EQ(above->getArrivalOrder(), 7u);
    EXPECT_FALSE(parent->isReorderChildDirty());
    EXPECT_FALSE(batch_->isReorderChildDirty());

    // A member's own z change reaches the sort.
    above->setZOrder(-5);
    EXPECT_TRUE(batch_->isReorderChildDirty());
    batch_->visit();
    EXPECT_EQ(descendants(), (std::vector<Sprite*>{sibling, above, below, parent}));
}

TEST_F(SpriteBatchNodeTest, RemovingFromTheMiddleClosesTheGap) {
    std::vector<Sprite*> row;
    for (int i = 0; i < 5; ++i) {
        row.push_back(cellSprite(i % 4));
    }
    Sprite* rider = cellSprite(3);
    // The rider is attached before its parent joins the batch and must enter along with it, which
    // makes six quads from five direct children.
    row[2]->addChild(rider);
    for (Sprite* sprite : row) {
        batch_->addChild(sprite);
    }
    EXPECT_EQ(descendants(), (std::vector<Sprite*>{row[0], row[1], row[2], rider, row[3], row[4]}));
    EXPECT_EQ(batch_->getTextureAtlas()->getTotalQuads(), 6u);

    // Removing row[2] takes its rider too, so two quads go and those behind move down by two:
    // row[3] from 4 to 2 and row[4] from 5 to 3.
    batch_->removeChildNode(row[2], true);
    EXPECT_EQ(batch_->getTextureAtlas()->getTotalQuads(), 4u);
    EXPECT_EQ(descendants(), (std::vector<Sprite*>{row[0], row[1], row[3], row[4]}));
    EXPECT_EQ(row[3]->getAtlasIndex(), 2);
    EXPECT_EQ(row[4]->getAtlasIndex(), 3);
    EXPECT_TRUE(sameTexCoords(atlasQuad(2), row[3]->getQuad()));
    // A sprite that has left must forget the batch, and so must its children, or later changes to
    // it would write into quads that now belong to others.
    EXPECT_EQ(row[2]->getBatchNode(), nullptr);
    EXPECT_EQ(rider->getBatchNode(), nullptr);
    EXPECT_EQ(rider->getAtlasIndex(), -1);

    // A member's own child leaves through the member.
    Sprite* passenger = cellSprite(1);
    row[3]->addChild(passenger);
    EXPECT_EQ(batch_->getTextureAtlas()->getTotalQuads(), 5u);
    row[3]->removeChildNode(passenger, true);
    EXPECT_EQ(batch_->getTextureAtlas()->getTotalQuads(), 4u);

    batch_->removeAllChildNodes(true);
    EXPECT_EQ(batch_->getTextureAtlas()->getTotalQuads(), 0u);
    EXPECT_EQ(batch_->getDescendants()->count(), 0u);
    EXPECT_EQ(row[0]->getBatchNode(), nullptr);
}

// Members' quads are stored in the batch's space, so a child's corners depend on its parent's
// transform as well as its own.
TEST_F(SpriteBatchNodeTest, QuadsFollowTheTransformsAndVisibility) {
    Sprite* parent = cellSprite(0);
    Sprite* child = cellSprite(1);
    parent->addChild(child);
    batch_->addChild(parent);
    parent->setPosition(Point(100, 50));
    parent->setScale(2.0f);
    parent->setRotation(30.0f);
    child->setPosition(Point(10, 0));
    OffscreenTarget target(16, 16);
    batch_->visit();

    // The child's transform is applied first and the parent's second. The point (8, 8) is the top
    // right corner of an 8 x 8 sprite in its own space.
    const AffineTransform toBatch =
        affineTransformConcat(child->localToParentTransform(), parent->localToParentTransform());
    const Point corner = pointApplyAffineTransform(Point(8, 8), toBatch);
    const SpriteQuad quad = atlasQuad(child->getAtlasIndex());
    // The tolerance allows for rounding in the rotation and in the product of the two transforms.
    EXPECT_NEAR(quad.tr.vertices.x, corner.x, 1e-3);
    EXPECT_NEAR(quad.tr.vertices.y, corner.y, 1e-3);
    EXPECT_FALSE(parent->isQuadDirty());
    EXPECT_FALSE(child->isRecursiveDirty());

    // Moving the parent marks its subtree dirty the first time.
    parent->setPosition(Point(0, 0));
    EXPECT_TRUE(parent->isQuadDirty());
    EXPECT_TRUE(child->isQuadDirty());

    // An invisible sprite and everything under it collapse to the origin.
    parent->setVisible(false);
    // Visibility reaches the quads only when the batch is visited, so the positions are checked
    // after it.
    batch_->visit();
    EXPECT_TRUE(zeroPositions(atlasQuad(parent->getAtlasIndex())));
    EXPECT_TRUE(zeroPositions(atlasQuad(child->getAtlasIndex())));
    EXPECT_TRUE(parent->isHiddenInBatch());
    EXPECT_TRUE(child->isHiddenInBatch());
    parent->setVisible(true);
    batch_->visit();
    // The child's own visibility never changed. It was hidden through its parent and must come
    // back with it.
    EXPECT_FALSE(zeroPositions(atlasQuad(child->getAtlasIndex())));
    EXPECT_FALSE(child->isHiddenInBatch());

    // Colour changes go straight into the atlas.
    child->setColor(RgbColor{10, 20, 30});
    // No visit comes between the colour change and this check. The alpha stays at 255, as only the
    // colour was set.
    EXPECT_EQ(atlasQuad(child->getAtlasIndex()).bl.colors, (RgbaColor{10, 20, 30, 255}));
}

TEST_F(SpriteBatchNodeTest, OneDrawCallForAllMembers) {
    OffscreenTarget target(64, 16);
    // The counter is global and keeps running across tests, so only differences from this value
    // mean anything.
    const uint32_t before = drawCallCount;
    batch_->visit();
    EXPECT_EQ(drawCallCount, before) << "an empty batch draws nothing";

    for (int cell = 0; cell < 4; ++cell) {
        Sprite* sprite = cellSprite(cell);
        // Centres at x = 8, 24, 40 and 56 with sprites 8 wide leave gaps of 8 between them. The
        // pixel at x = 16 lies in the first gap and must stay clear.
        sprite->setPosition(Point(static_cast<float>(8 + cell * 16), 8));
        batch_->addChild(sprite);
    }
    batch_->visit();
    EXPECT_EQ(drawCallCount, before + 1);
    EXPECT_EQ(target.pixel(8, 8), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(target.pixel(24, 8), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(target.pixel(40, 8), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(target.pixel(56, 8), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(target.pixel(16, 8), (Pixel{0, 0, 0, 0}));

    batch_->setVisible(false);
    // Clears what the earlier visit drew, so that a lit pixel could only come from the hidden
    // batch.
    target.clear(0, 0, 0, 0);
    batch_->visit();
    EXPECT_EQ(drawCallCount, before + 1);
    EXPECT_EQ(target.pixel(8, 8), (Pixel{0, 0, 0, 0}));
}

// Battle scale: more sprites than 16-bit indices reach, every one drawn.
TEST_F(SpriteBatchNodeTest, FiftyThousandSpritesAreAllDrawnWithoutALogLine) {
    // 16-bit indices address 65536 vertices, or 16384 quads of four. The 50000 sprites here need
    // 200000 vertices.
    const unsigned char white[4] = {255, 255, 255, 255};
    auto* texture = new Texture2D();
    // Handed to the pool before the fatal check below, which would return from the test and
    // otherwise leave the texture unreleased.
    texture->autorelease();
    ASSERT_TRUE(texture->initWithData(white, Texture2D::RGBA8888, 1, 1, Size(1.0f, 1.0f)));
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(texture);
    ASSERT_NE(batch, nullptr);
    // One pixel per sprite on the first 200 rows of a 250 x 201 target,
    // tinted by place so that the picture shows gaps and strays.
    const int width = 250;
    const int sprites = 50000;
    LogCapture log;
    for (int i = 0; i < sprites; ++i) {
        Sprite* sprite = Sprite::createFromTexture(texture);
        const int x = i % width;
        const int y = i / width;
        // The half moves each sprite to the centre of its pixel, so that a 1 x 1 sprite covers
        // that pixel alone.
        sprite->setPosition(Point(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
        // Red and green run from 55 to 254, which fits in a byte and never falls to black.
        sprite->setColor(RgbColor{static_cast<uint8_t>(55 + x * 200 / width), static_cast<uint8_t>(55 + y),
                                  static_cast<uint8_t>(i % 7 == 0 ? 255 : 90)});
        batch->addChild(sprite);
    }
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), static_cast<uint32_t>(sprites));
    // 50000 sprites at 250 a row fill 200 rows, so the 201st stays empty unless a sprite strays
    // into it.
    OffscreenTarget target(width, 201);
    const uint32_t draws = drawCallCount;
    batch->visit();
    EXPECT_EQ(drawCallCount, draws + 1);
    int lit = 0;
    // Untouched pixels keep the zero alpha of the clear. Two sprites on one pixel would count
    // once, so the exact total shows that each has its own.
    for (const Pixel& pixel : target.readPixels()) {
        lit += pixel.a != 0 ? 1 : 0;
    }
    EXPECT_EQ(lit, sprites);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    EXPECT_TRUE(target.savePng("batch_50000_sprites.png"));
}

// Covers the growth rule by itself first, then a batch that really reaches its limit, is refused
// more sprites and gets room again.
TEST_F(SpriteBatchNodeTest, GrowthStopsExactlyAtTheLimitAndAFullBatchSaysSoOnce) {
    struct Growth {
        uint32_t capacity, limit, grown;
    };
    // Growth starts even from zero. From 98 a third more would pass 100, so the limit cuts it. A
    // capacity already above the limit, 120 against 100, is kept and not shrunk. The last row
    // shows that growth next to the largest capacity lands exactly on it.
    const Growth table[] = {
        {29, TextureAtlas::maxCapacity, 40},
        {0, 10, 1},
        {98, 100, 100},
        {100, 100, 100},
        {120, 100, 120},
        {TextureAtlas::maxCapacity - 1, TextureAtlas::maxCapacity, TextureAtlas::maxCapacity},
    };
    for (const Growth& g : table) {
        EXPECT_EQ(SpriteBatchNode::grownCapacity(g.capacity, g.limit), g.grown) << g.capacity << " " << g.limit;
    }
    // A limit above what the atlas can hold is cut down to its maximum.
    batch_->setCapacityLimit(TextureAtlas::maxCapacity + 5);
    EXPECT_EQ(batch_->getCapacityLimit(), TextureAtlas::maxCapacity);

    batch_->setCapacityLimit(100);
    LogCapture log;
    // Counts matching lines instead of looking for one, because the point is how often the message
    // appears.
    auto fullLines = [&log] {
        std::size_t count = 0;
        for (const std::string& line : log.lines()) {
            count += line.find("IS FULL") != std::string::npos ? 1 : 0;
        }
        return count;
    };
    // Keeps the refused sprites too, so that their state can be checked after the loop.
    std::vector<Sprite*> added;
    for (int i = 0; i < 150; ++i) {
        added.push_back(cellSprite(i % 4));
        batch_->addChild(added.back());
    }
    TextureAtlas* atlas = batch_->getTextureAtlas();
    EXPECT_EQ(atlas->getCapacity(), 100u);
    EXPECT_EQ(atlas->getTotalQuads(), 100u);
    EXPECT_EQ(batch_->getDescendants()->count(), 100u);
    EXPECT_EQ(added[99]->getBatchNode(), batch_);
    // The sprite at index 100 is the 101st and the first refused. It must be left as if never
    // added. The 50 refusals together log one line.
    EXPECT_EQ(added[100]->getBatchNode(), nullptr);
    EXPECT_EQ(added[100]->getAtlasIndex(), -1);
    EXPECT_EQ(fullLines(), 1u);

    // Room made by removals is used again, and the next time it fills it says so again.
    for (int i = 0; i < 10; ++i) {
        batch_->removeChildNode(added[static_cast<std::size_t>(i)], true);
    }
    EXPECT_EQ(atlas->getTotalQuads(), 90u);
    // Ten of these fill the free places and the last five are refused, which logs the second line.
    for (int i = 0; i < 15; ++i) {
        batch_->addChild(cellSprite(0));
    }
    EXPECT_EQ(atlas->getTotalQuads(), 100u);
    EXPECT_EQ(fullLines(), 2u);
    const std::vector<Sprite*> members = descendants();
    // The ten removals were at the front, so every remaining sprite had to move down before the
    // new ones were placed behind them.
    for (std::size_t i = 0; i < members.size(); ++i) {
        EXPECT_EQ(members[i]->getAtlasIndex(), static_cast<int32_t>(i));
    }
}

// What the batch cannot draw leads to a null result or an unchanged tree, not to a partly built
// batch or a child without a quad.
TEST_F(SpriteBatchNodeTest, RefusesWhatItCannotDraw) {
    LogCapture log;
    EXPECT_EQ(SpriteBatchNode::createFromFile("missing.png"), nullptr);
    EXPECT_TRUE(log.contains("SPRITE BATCH IMAGE COULD NOT BE LOADED: missing.png"));
    EXPECT_EQ(SpriteBatchNode::createWithTexture(nullptr), nullptr);

    Node* plain = Node::create();
    batch_->addChild(plain);
    EXPECT_EQ(plain->getParent(), nullptr);
    EXPECT_TRUE(log.contains("REFUSES A CHILD THAT IS NOT A SPRITE"));
    Sprite* member = cellSprite(0);
    batch_->addChild(member);
    // A member must refuse the plain node as well, since everything below it also goes into the
    // batch's list of descendants.
    member->addChild(plain);
    EXPECT_EQ(plain->getParent(), nullptr);
    EXPECT_EQ(batch_->getDescendants()->count(), 1u);

    // A batch made without an image starts on an empty texture.
    auto* empty = new SpriteBatchNode();
    EXPECT_TRUE(empty->init());
    EXPECT_EQ(empty->getTextureAtlas()->getCapacity(), 29u);
    EXPECT_EQ(empty->getBlendFunc(), (BlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}));
    // Made with new and not given to the pool, so the test gives up its reference itself.
    // Otherwise the live-object check at tear-down would fail.
    empty->release();
}

}  // namespace
