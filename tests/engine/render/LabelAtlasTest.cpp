/*
 * Checks how a text label built on a character map turns each byte of its text into a textured
 * quad, tints it and draws it. The fixture makes one white map per test, and the helper builds
 * labels over it whose first tile stands for '.'. Tests then change text, colour or opacity and
 * read the result back from the label, from its quad storage or from pixels of an offscreen
 * target. Quads already laid out outlive a shorter text, so stored and drawn counts are checked
 * apart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImageFixtures.h"
#include "SceneGlFixture.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/LabelAtlas.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureAtlas.h"
#include "engine/render/TextureCache.h"
#include "support/LogCapture.h"

using namespace engine;
using namespace render_fixtures;
using testing_support::LogCapture;

namespace {

// A 256 x 32 character map of 12 x 32 tiles (21 to a row), opaque white, like
// the director's digit strip.
class LabelAtlasTest : public SceneGlTest {
protected:
    void SetUp() override {
        SceneGlTest::SetUp();
        // A skip raised in the base SetUp only leaves that function, so it has to be tested again
        // here before the map is built.
        if (IsSkipped()) {
            return;
        }
        std::vector<std::string> rows(32, std::string());
        for (std::string& row : rows) {
            for (int x = 0; x < 256; ++x) {
                // Four 0xff bytes per pixel make 1024 bytes a row; with a white map, a drawn pixel
                // shows the label's tint unchanged.
                row += "\xff\xff\xff\xff";
            }
        }
        writeFile(dir_.file("digits.png"), makePng(256, 32, 8, 6, rows));
        map_ = TextureCache::instance()->addImage("digits.png");
        // A fatal failure in SetUp keeps the test body from running, so the tests use map_ without
        // checking it.
        ASSERT_NE(map_, nullptr);
    }

    LabelAtlas* digits(const std::string& text) const {
        LabelAtlas* label = LabelAtlas::createWithTexture(text, map_, 12, 32, '.');
        // EXPECT rather than ASSERT, because the fatal macros only compile in functions returning
        // void.
        EXPECT_NE(label, nullptr);
        return label;
    }

    static float leftOf(const SpriteQuad& quad) { return quad.tl.texCoords.u; }

    Texture2D* map_ = nullptr;
};

TEST_F(LabelAtlasTest, EachCharacterSelectsItsTile) {
    LabelAtlas* label = digits("0.5");
    // 256 / 12 gives 21 whole tiles, with 4 pixels left over at the right edge.
    EXPECT_EQ(label->getTilesPerRow(), 21u);
    EXPECT_EQ(label->getTilesPerColumn(), 1u);
    EXPECT_EQ(label->getContentSize(), Size(36, 32));
    EXPECT_EQ(label->getQuadsToDraw(), 3u);
    // This pointer is read again after the text changes below, so the test counts on the quad
    // storage staying where it is.
    const SpriteQuad* quads = label->getTextureAtlas()->getQuads();
    // "0" is tile 2, "." tile 0, "5" tile 7.
    const int tiles[3] = {2, 0, 7};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const SpriteQuad& quad = quads[i];
        // For "5", character 53 less the start 46 is tile 7, so u runs from 84 / 256 to 96 / 256.
        EXPECT_FLOAT_EQ(quad.tl.texCoords.u, static_cast<float>(tiles[i] * 12) / 256.0f);
        EXPECT_FLOAT_EQ(quad.tr.texCoords.u, static_cast<float>(tiles[i] * 12 + 12) / 256.0f);
        // v grows downwards from the top of the image while vertex y grows upwards, so the top
        // corners pair v 0 with y 32.
        EXPECT_FLOAT_EQ(quad.tl.texCoords.v, 0.0f);
        EXPECT_FLOAT_EQ(quad.bl.texCoords.v, 1.0f);
        EXPECT_FLOAT_EQ(quad.bl.vertices.x, static_cast<float>(i * 12));
        EXPECT_FLOAT_EQ(quad.tr.vertices.x, static_cast<float>(i * 12 + 12));
        EXPECT_FLOAT_EQ(quad.tr.vertices.y, 32.0f);
    }

    // A character below the start wraps around as a byte: " " is tile 242,
    // row 11, far below the one row of the map.
    label->setLabelText(" ");
    // 32 - 46 + 256 = 242, which is column 11 of row 11; the map is one tile high, so v is 11
    // whole map heights.
    EXPECT_FLOAT_EQ(leftOf(quads[0]), static_cast<float>((242 % 21) * 12) / 256.0f);
    EXPECT_FLOAT_EQ(quads[0].tl.texCoords.v, 11.0f);
}

TEST_F(LabelAtlasTest, ShorterTextsDrawFewerQuads) {
    LabelAtlas* label = digits("00.0");
    TextureAtlas* atlas = label->getTextureAtlas();
    label->setLabelText("1.5");
    // The atlas keeps the four quads of the first text; only the label's own draw count falls to
    // three.
    EXPECT_EQ(atlas->getTotalQuads(), 4u);
    EXPECT_EQ(label->getQuadsToDraw(), 3u);
    EXPECT_EQ(label->getContentSize(), Size(36, 32));
    EXPECT_EQ(label->getLabelText(), "1.5");
    label->setLabelText("0.01234");
    // Seven characters outgrow the four quads in use; the test asks for enough room, not for an
    // exact growth step.
    EXPECT_GE(atlas->getCapacity(), 7u);
    EXPECT_EQ(atlas->getTotalQuads(), 7u);
    EXPECT_EQ(label->getQuadsToDraw(), 7u);
    label->setLabelText("");
    EXPECT_EQ(label->getQuadsToDraw(), 0u);
    EXPECT_EQ(atlas->getTotalQuads(), 7u);
}

TEST_F(LabelAtlasTest, OpacityScalesTheStoredColour) {
    LabelAtlas* label = digits("0");
    EXPECT_TRUE(label->opacityModifiesColor()) << "the PNG map is premultiplied";
    label->setOpacity(128);
    label->setColor(RgbColor{200, 100, 50});
    // Each channel is scaled by 128 / 255 and cut to a whole number: 200 gives 100, 100 gives 50
    // and 50 gives 25.
    EXPECT_EQ(label->getDisplayedColor(), (RgbColor{100, 50, 25}));
    EXPECT_EQ(label->getColor(), (RgbColor{200, 100, 50}));
    label->setOpacity(255);
    EXPECT_EQ(label->getDisplayedColor(), (RgbColor{200, 100, 50}));
    label->setOpacity(128);
    // With the flag off the colour is no longer scaled, even though the opacity is still 128.
    label->setOpacityModifiesColor(false);
    EXPECT_EQ(label->getColor(), (RgbColor{200, 100, 50}));
    EXPECT_EQ(label->getDisplayedColor(), (RgbColor{200, 100, 50}));
}

TEST_F(LabelAtlasTest, DrawsItsTilesTintedByTheUniform) {
    OffscreenTarget target(64, 40);
    LabelAtlas* label = digits("000");
    label->setColor(RgbColor{255, 0, 0});
    label->setPosition(Point(4, 4));
    const uint32_t draws = drawCallCount;
    label->visit();
    EXPECT_EQ(drawCallCount, draws + 1);
    // Three tiles from x 4 cover 4 to 40 and y 4 to 36, so (39, 35) is just inside and x 41 just
    // outside.
    EXPECT_EQ(target.pixel(10, 20), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(target.pixel(39, 35), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(target.pixel(41, 20), (Pixel{0, 0, 0, 0}));
    // Only the quads of the current text are drawn.
    label->setLabelText("0");
    // Without this clear, red from the first visit would remain at x 30 and hide whether the third
    // tile was drawn again.
    target.clear(0, 0, 0, 0);
    label->visit();
    EXPECT_EQ(target.pixel(10, 20), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(target.pixel(30, 20), (Pixel{0, 0, 0, 0}));
}

TEST_F(LabelAtlasTest, RefusesMapsItCannotUse) {
    LogCapture log;
    EXPECT_EQ(LabelAtlas::createWithTexture("0", nullptr, 12, 32, '.'), nullptr);
    EXPECT_EQ(LabelAtlas::createWithTexture("0", map_, 0, 32, '.'), nullptr);
    EXPECT_TRUE(log.contains("ATLAS NODE NEEDS A TEXTURE AND A TILE SIZE"));
    // A map smaller than one tile lays nothing out but stays safe to draw.
    LabelAtlas* tiny = LabelAtlas::createWithTexture("00", map_, 300, 32, '.');
    // The 300 pixel tile is wider than the 256 pixel map, so no whole tile fits, yet a label is
    // still made.
    ASSERT_NE(tiny, nullptr);
    EXPECT_TRUE(log.contains("ATLAS LABEL MAP SMALLER THAN ONE 300x32 TILE"));
    EXPECT_EQ(tiny->getTextureAtlas()->getTotalQuads(), 0u);
    OffscreenTarget target(16, 16);
    tiny->visit();
}

}  // namespace
