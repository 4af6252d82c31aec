/*
 * Checks how Sprite turns textures, frames and colours into the quad it draws, and what then
 * appears in an offscreen target. Most tests take the 64 x 32 sheet loaded by the fixture, give a
 * sprite part of it and read texture coordinates, vertices or colours straight from the quad,
 * without drawing. Others follow a frame from a property list through SpriteFrameCache or
 * AnimationCache to a sprite, or check that failed requests are logged and leave the sprite as it
 * was. Texture coordinates are pixel positions divided by 64 across and 32 down.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <string>

#include "ImageFixtures.h"
#include "SceneGlFixture.h"
#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/AnimationCache.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "support/LogCapture.h"

using namespace engine;
using namespace render_fixtures;
using testing_support::LogCapture;

namespace {

// A PNG of one colour (four RGBA bytes) written into the folder.
void writeSolidPng(const std::string& path, uint32_t width, uint32_t height, const char* rgba) {
    std::vector<std::string> rows(height, std::string());
    for (std::string& row : rows) {
        for (uint32_t x = 0; x < width; ++x) {
            // The length is given because a colour may contain zero bytes, as the green of
            // other.png does; without it the append would stop at the first one.
            row.append(rgba, 4);
        }
    }
    writeFile(path, makePng(width, height, 8, 6, rows));
}

// The label is added to the failure output, since the line reported is the one in this helper and
// not the caller's.
void expectTexCoords(const QuadVertex& vertex, float u, float v, const char* which) {
    SCOPED_TRACE(which);
    EXPECT_FLOAT_EQ(vertex.texCoords.u, u);
    EXPECT_FLOAT_EQ(vertex.texCoords.v, v);
}

class SpriteTest : public SceneGlTest {
protected:
    void SetUp() override {
        SceneGlTest::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the code
        // below would go on to load textures in a skipped test.
        if (IsSkipped()) {
            return;
        }
        writeSolidPng(dir_.file("sheet.png"), 64, 32, "\xff\x00\x00\xff");
        writeSolidPng(dir_.file("other.png"), 8, 8, "\x00\xff\x00\xff");
        sheet_ = TextureCache::instance()->addImage("sheet.png");
        // A fatal failure in SetUp keeps the test body from running, so tests can use sheet_
        // without checking it.
        ASSERT_NE(sheet_, nullptr);
    }

    // A plain pointer that takes no reference of its own; the texture comes from TextureCache.
    Texture2D* sheet_ = nullptr;
};

TEST_F(SpriteTest, FrameSpritesSampleTheirFrameUpsideDown) {
    const Rect rect(8, 4, 16, 8);
    SpriteFrame* frame = SpriteFrame::createWithTexture(sheet_, rect, false, Point(), rect.size);
    Sprite* fromFrame = Sprite::createFromFrame(frame);
    Sprite* fromTexture = Sprite::createFromTexture(sheet_);
    ASSERT_NE(fromFrame, nullptr);
    ASSERT_NE(fromTexture, nullptr);
    // Both sprites now show the same rectangle of the same texture, so the differences below come
    // only from how they were created.
    fromTexture->setTextureRect(rect);
    const float left = 8.0f / 64.0f;
    const float right = 24.0f / 64.0f;
    const float top = 4.0f / 32.0f;
    const float bottom = 12.0f / 32.0f;

    // A sprite made from a frame is flipped vertically: its bottom-left corner samples the top of
    // the rectangle, v = 4/32. The sprite made from the texture samples 12/32 at the same corner.
    expectTexCoords(fromFrame->getQuad().bl, left, top, "frame bottom-left");
    expectTexCoords(fromFrame->getQuad().tl, left, bottom, "frame top-left");
    expectTexCoords(fromFrame->getQuad().br, right, top, "frame bottom-right");
    expectTexCoords(fromTexture->getQuad().bl, left, bottom, "texture bottom-left");
    expectTexCoords(fromTexture->getQuad().tl, left, top, "texture top-left");
    expectTexCoords(fromTexture->getQuad().tr, right, top, "texture top-right");
    EXPECT_TRUE(fromFrame->isVerticalFlip());

    // The frame sprite's flip cannot be turned off.
    fromFrame->setVerticalFlip(false);
    EXPECT_TRUE(fromFrame->isVerticalFlip());
    expectTexCoords(fromFrame->getQuad().bl, left, top, "frame after unflipping");

    EXPECT_TRUE(fromFrame->isShowingFrame(frame));
    // Same texture and size with another origin, which is enough to make it a different frame.
    SpriteFrame* elsewhere = SpriteFrame::createWithTexture(sheet_, Rect(0, 0, 16, 8), false, Point(), rect.size);
    EXPECT_FALSE(fromFrame->isShowingFrame(elsewhere));
    SpriteFrame* current = fromFrame->currentFrame();
    EXPECT_EQ(current->getRectInPixels(), rect);
    EXPECT_EQ(current->getTexture(), sheet_);
}

TEST_F(SpriteTest, FlipsMirrorCoordinatesAndTheFrameOffset) {
    // A trimmed 16 x 8 picture of an untrimmed 20 x 14 one, 2 right and 3 up of centre.
    const Rect rect(8, 4, 16, 8);
    SpriteFrame* trimmed = SpriteFrame::createWithTexture(sheet_, rect, false, Point(2, 3), Size(20, 14));
    Sprite* sprite = Sprite::createFromTexture(sheet_);
    sprite->showFrame(trimmed);
    // The content size is that of the untrimmed picture; the 16 x 8 trimmed part is only placed
    // inside it.
    EXPECT_EQ(sprite->getContentSize(), Size(20, 14));
    // The trimmed part is centred and then shifted by the frame offset: (20 - 16) / 2 + 2 = 4
    // across and (14 - 8) / 2 + 3 = 6 up. The quad starts there and ends at (4 + 16, 6 + 8) = (20,
    // 14).
    EXPECT_EQ(sprite->getOffsetPosition(), Point(4, 6));
    EXPECT_FLOAT_EQ(sprite->getQuad().bl.vertices.x, 4.0f);
    EXPECT_FLOAT_EQ(sprite->getQuad().bl.vertices.y, 6.0f);
    EXPECT_FLOAT_EQ(sprite->getQuad().tr.vertices.x, 20.0f);
    EXPECT_FLOAT_EQ(sprite->getQuad().tr.vertices.y, 14.0f);

    sprite->setVerticalFlip(true);
    // The flip negates the vertical frame offset, so y becomes (14 - 8) / 2 - 3 = 0. Without that
    // the trimmed picture would be mirrored in place instead of about the centre of the whole one.
    EXPECT_EQ(sprite->getOffsetPosition(), Point(4, 0));
    expectTexCoords(sprite->getQuad().bl, 8.0f / 64.0f, 4.0f / 32.0f, "vertical flip bottom-left");
    sprite->setHorizontalFlip(true);
    // The same rule across gives (20 - 16) / 2 - 2 = 0, and the vertical flip stays in force.
    EXPECT_EQ(sprite->getOffsetPosition(), Point(0, 0));
    expectTexCoords(sprite->getQuad().bl, 24.0f / 64.0f, 4.0f / 32.0f, "both flips bottom-left");
}

TEST_F(SpriteTest, RotatedRectsSwapTheirSidesOnTheTexture) {
    // A 16 x 8 picture stored turned: 8 pixels across the texture, 16 down.
    const Rect rect(8, 4, 16, 8);
    SpriteFrame* turned = SpriteFrame::createWithTexture(sheet_, rect, true, Point(), rect.size);
    Sprite* sprite = Sprite::createFromTexture(sheet_);
    sprite->showFrame(turned);
    // The rectangle keeps the picture's upright size, so the sides are exchanged on the texture: 8
    // + 8 = 16 is the right edge and 4 + 16 = 20 the bottom one.
    const float left = 8.0f / 64.0f;
    const float right = 16.0f / 64.0f;
    const float top = 4.0f / 32.0f;
    const float bottom = 20.0f / 32.0f;
    // Going right along the picture moves down the texture, and going up the picture moves right
    // on it. The picture is thus stored turned a quarter clockwise.
    expectTexCoords(sprite->getQuad().bl, left, top, "bottom-left");
    expectTexCoords(sprite->getQuad().br, left, bottom, "bottom-right");
    expectTexCoords(sprite->getQuad().tl, right, top, "top-left");
    expectTexCoords(sprite->getQuad().tr, right, bottom, "top-right");
    EXPECT_TRUE(sprite->isTextureRectRotated());
    EXPECT_FLOAT_EQ(sprite->getQuad().br.vertices.x, 16.0f) << "the quad keeps the picture's own size";

    // A frame sprite's forced vertical flip swaps left and right of a turned rect.
    Sprite* fromFrame = Sprite::createFromFrame(turned);
    // The picture's bottom and top lie along u here, so the vertical flip exchanges u values where
    // an upright frame would exchange v values.
    expectTexCoords(fromFrame->getQuad().bl, right, top, "frame sprite bottom-left");
}

TEST_F(SpriteTest, FramesFromASheetWithItsImage) {
    // The sheet is 64 x 32. "beyond" ends at 40 + 32 = 72, past the right edge. "turned-beyond"
    // would fit upright, but turned it needs 40 pixels down where there are 32, so the bounds
    // check has to take the rotation into account.
    dir_.write("units.plist",
               "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
               "<key>hull</key><dict><key>frame</key><string>{{0,0},{32,16}}</string>"
               "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
               "<key>sourceSize</key><string>{32,16}</string></dict>"
               "<key>beyond</key><dict><key>frame</key><string>{{40,0},{32,16}}</string>"
               "<key>sourceSize</key><string>{32,16}</string></dict>"
               "<key>turned-beyond</key><dict><key>frame</key><string>{{0,0},{40,16}}</string>"
               "<key>rotated</key><true/><key>sourceSize</key><string>{40,16}</string></dict>"
               "</dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>");
    LogCapture log;
    SpriteFrameCache::instance()->addFramesFromFileWithTexture("units.plist", "sheet.png");
    EXPECT_TRUE(log.contains("SPRITE FRAME OUTSIDE ITS TEXTURE SKIPPED: beyond"));
    EXPECT_TRUE(log.contains("SPRITE FRAME OUTSIDE ITS TEXTURE SKIPPED: turned-beyond"));
    SpriteFrame* hull = SpriteFrameCache::instance()->frameByName("hull");
    ASSERT_NE(hull, nullptr);
    // The image name leads to the texture SetUp already loaded, not to a second copy.
    EXPECT_EQ(hull->getTexture(), sheet_);

    RefPtr<Sprite> sprite(new Sprite());
    // The new object starts with one reference and RefPtr adds another; dropping the first leaves
    // RefPtr as the only owner.
    sprite->release();
    EXPECT_TRUE(sprite->initFromFrameName("hull"));
    EXPECT_EQ(sprite->getTexture(), sheet_);
    EXPECT_EQ(sprite->getContentSize(), Size(32, 16));

    // A frame known only by its file name loads the image when shown.
    SpriteFrame* byName =
        SpriteFrame::createWithTextureFilename("other.png", Rect(0, 0, 8, 8), false, Point(), Size(8, 8));
    Sprite* named = Sprite::createFromFrame(byName);
    ASSERT_NE(named, nullptr);
    // TextureCache returns the same texture for the same name, so comparing pointers shows that
    // the sprite went through the cache.
    EXPECT_EQ(named->getTexture(), TextureCache::instance()->addImage("other.png"));

    // Animations: frame `index` of a named list of frames.
    Array* frames = Array::create();
    frames->addObject(hull);
    frames->addObject(byName);
    AnimationCache::instance()->addAnimation(frames, "blink");
    named->showAnimationFrame("blink", 0);
    EXPECT_TRUE(named->isShowingFrame(hull));
    // The list has two frames, so index 5 is past its end, and "nothing" was never added. Both
    // calls must leave the sprite on the frame it was showing.
    named->showAnimationFrame("blink", 5);
    named->showAnimationFrame("nothing", 0);
    EXPECT_TRUE(named->isShowingFrame(hull));

    LogCapture failures;
    SpriteFrameCache::instance()->addFramesFromFileWithTexture("units.plist", "missing.png");
    EXPECT_TRUE(failures.contains("SPRITE SHEET IMAGE COULD NOT BE LOADED: missing.png"));
    EXPECT_FALSE(sprite->initFromFrameName("nowhere"));
    EXPECT_TRUE(failures.contains("SPRITE FRAME NOT FOUND: nowhere"));
}

TEST_F(SpriteTest, CreatorsRefuseWhatTheyCannotShow) {
    LogCapture log;
    EXPECT_EQ(Sprite::createFromFile("missing.png"), nullptr);
    EXPECT_EQ(Sprite::createFromTexture(nullptr), nullptr);
    EXPECT_TRUE(log.contains("SPRITE FROM A NULL TEXTURE REFUSED"));
    EXPECT_EQ(Sprite::createFromFrame(nullptr), nullptr);
    // A frame can be made for an image that does not exist. The failure appears only when a sprite
    // asks for its texture, and then the creator returns null.
    SpriteFrame* lost =
        SpriteFrame::createWithTextureFilename("gone.png", Rect(0, 0, 4, 4), false, Point(), Size(4, 4));
    EXPECT_EQ(Sprite::createFromFrame(lost), nullptr);
    EXPECT_TRUE(log.contains("SPRITE FRAME HAS NO TEXTURE: gone.png"));

    Sprite* file = Sprite::createFromFile("sheet.png");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->getContentSize(), Size(64, 32));
    // A textured sprite gets the program that samples a texture; the empty one further down has no
    // texture and gets the colour-only program.
    EXPECT_EQ(file->getShaderProgram(), ShaderCache::instance()->programByName("ShaderPositionTextureColor"));
    // PNG textures are premultiplied: the blend and the colour follow.
    EXPECT_EQ(file->getBlendFunc(), (BlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA}));
    EXPECT_TRUE(file->opacityModifiesColor());
    Sprite* plain = Sprite::create();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getTexture(), nullptr);
    EXPECT_EQ(plain->getShaderProgram(), ShaderCache::instance()->programByName("ShaderPositionColor"));
}

TEST_F(SpriteTest, OpacityWithChildrenKeepsTheAlwaysHiddenChildAtZero) {
    Sprite* root = Sprite::createFromTexture(sheet_);
    Sprite* hidden = Sprite::createFromTexture(sheet_);
    Sprite* shown = Sprite::createFromTexture(sheet_);
    Sprite* grandchild = Sprite::createFromTexture(sheet_);
    // The tag alone marks this child as hidden, so it has to be given when the child is added.
    root->addChildWithZAndTag(hidden, 0, Sprite::alwaysHiddenTag);
    root->addChild(shown);
    shown->addChild(grandchild);
    // The value is handed down through the children, so the grandchild gets it as well.
    root->setOpacityWithChildren(200);
    for (Sprite* sprite : {root, shown, grandchild}) {
        EXPECT_EQ(sprite->getOpacity(), 200);
        // The displayed opacity is exactly 200 at each level. If the parent's value were
        // multiplied in, "shown" would come out at about 200 * 200 / 255 = 157.
        EXPECT_EQ(sprite->getDisplayedOpacity(), 200);
        EXPECT_EQ(sprite->getQuad().tl.colors.a, 200);
    }
    EXPECT_EQ(hidden->getOpacity(), 0);
    EXPECT_EQ(hidden->getDisplayedOpacity(), 0);
    EXPECT_EQ(hidden->getQuad().br.colors.a, 0);
    EXPECT_EQ(hidden->getQuad().br.colors.r, 0) << "premultiplied by opacity 0";
}

TEST_F(SpriteTest, ColourReachesTheQuad) {
    Sprite* sprite = Sprite::createFromTexture(sheet_);
    sprite->setColor(RgbColor{200, 100, 50});
    EXPECT_EQ(sprite->getQuad().tr.colors, (RgbaColor{200, 100, 50, 255}));
    sprite->setOpacity(0);
    // With premultiplied colour the channels are scaled by the opacity, so 0 clears all of them
    // and not just alpha.
    EXPECT_EQ(sprite->getQuad().tr.colors, (RgbaColor{0, 0, 0, 0}));
    sprite->setOpacityModifiesColor(false);
    // The full colour returns although the quad held zeros, so the sprite has to keep its own
    // colour apart from the scaled one in the quad.
    EXPECT_EQ(sprite->getQuad().tr.colors, (RgbaColor{200, 100, 50, 0}));
}

TEST_F(SpriteTest, OwnDrawAndTheGlowProgram) {
    OffscreenTarget target(64, 64);
    Sprite* sprite = Sprite::createFromFile("sheet.png");
    sprite->setTextureRect(Rect(0, 0, 16, 16));
    sprite->setPosition(Point(20, 20));
    // The counter runs on across draws, so only its difference over one visit means anything.
    const uint32_t draws = drawCallCount;
    sprite->visit();
    EXPECT_EQ(drawCallCount, draws + 1);
    EXPECT_EQ(target.pixel(20, 20), (Pixel{255, 0, 0, 255}));
    // The sprite is 16 wide and placed at x = 20, so x = 40 lies outside it and keeps the clear
    // value.
    EXPECT_EQ(target.pixel(40, 20), (Pixel{0, 0, 0, 0}));

    GLProgram* standard = sprite->getShaderProgram();
    sprite->useGlowProgram();
    ASSERT_NE(sprite->getShaderProgram(), standard);
    EXPECT_EQ(sprite->getShaderProgram()->referenceCount(), 1) << "the sprite holds the only reference";
    target.clear(0, 0, 0, 0);
    sprite->visit();
    EXPECT_EQ(target.pixel(20, 20), (Pixel{255, 255, 255, 255})) << "the red picture drawn as a white symbol";
    sprite->setOpacity(0);
    // Without this clear the white pixel of the previous draw would remain, and a sprite that
    // draws nothing could not be told from one that still draws white.
    target.clear(0, 0, 0, 0);
    sprite->visit();
    EXPECT_EQ(target.pixel(20, 20), (Pixel{0, 0, 0, 0})) << "a transparent symbol draws nothing";
    sprite->setOpacity(255);

    // An untextured sprite draws its colour.
    Sprite* plain = Sprite::create();
    // A sprite without a texture takes its size from this rectangle.
    plain->setTextureRect(Rect(0, 0, 10, 10));
    plain->setColor(RgbColor{0, 0, 255});
    plain->setPosition(Point(50, 50));
    plain->visit();
    EXPECT_EQ(target.pixel(50, 50), (Pixel{0, 0, 255, 255}));

    // Without the shader files the sprite keeps the program it had.
    FileUtils::instance()->setSearchPaths({dir_.path() + "/"});
    // File locations found earlier are remembered, so the shader files could still be found after
    // the change of search path unless those entries are dropped.
    FileUtils::instance()->purgeCachedEntries();
    GLProgram* glow = sprite->getShaderProgram();
    LogCapture log;
    sprite->useGlowProgram();
    // The earlier glow program is still in place: a failed build must not leave the sprite without
    // a program.
    EXPECT_EQ(sprite->getShaderProgram(), glow);
    EXPECT_TRUE(log.contains("GLOW PROGRAM COULD NOT BE BUILT"));
}

TEST_F(SpriteTest, InABatchSetTextureChangesOnlyTheProgram) {
    // The batch uses the same image as sheet_, so the sprite's texture matches that of the batch
    // it joins.
    SpriteBatchNode* batch = SpriteBatchNode::createFromFile("sheet.png");
    ASSERT_NE(batch, nullptr);
    Sprite* sprite = Sprite::createFromTexture(sheet_);
    batch->addChild(sprite);
    // Setting the colour-only program first makes the change visible; otherwise the last check
    // could pass even if setTexture did nothing.
    sprite->setShaderProgram(ShaderCache::instance()->programByName("ShaderPositionColor"));
    sprite->setTexture(TextureCache::instance()->addImage("other.png"));
    // The texture stays that of the batch, while the program is still chosen anew for a textured
    // sprite.
    EXPECT_EQ(sprite->getTexture(), sheet_);
    EXPECT_EQ(sprite->getShaderProgram(), ShaderCache::instance()->programByName("ShaderPositionTextureColor"));
}

}  // namespace
