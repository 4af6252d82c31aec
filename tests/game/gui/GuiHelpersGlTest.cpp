/*
 * Tests the shared helpers for labels, sprites, lines, arrow heads, rendered pictures and clipped
 * drawing. Most tests call one helper and compare the properties of the node it returns with
 * numbers worked out from the arguments; the arrow head is compared with a polygon built by hand.
 * The tests of pictures and boxes go on to draw into the fixture's window and look at its pixels.
 * Nodes given root_ as parent go away with it, and loose ones with the autorelease pool, so the
 * leak count of GuiGlTest covers both.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <cmath>
#include <string>
#include <vector>

#include "GuiGlFixture.h"
#include "engine/base/Array.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DrawNode.h"
#include "game/gui/BlurBoxes.h"
#include "game/gui/GuiDrawing.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/LineSprites.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/TextHelpers.h"
#include "support/LogCapture.h"

using engine::Point;
using namespace game;
using gui_test::GuiGlTest;

namespace {

using HelpersGlTest = GuiGlTest;

// Total alpha of a texture's pixels as drawn by a sprite into the window.
int litPixelsOf(GuiGlTest& test, engine::Sprite* sprite, testing_support::OffscreenTarget& window) {
    (void)test;
    // Anchor and position are moved so that the picture starts at the window's lower left corner
    // and none of it is cut off there. The sprite keeps both afterwards.
    window.bind();
    sprite->setAnchorPoint(Point(0.0f, 0.0f));
    sprite->setPosition(Point(0.0f, 0.0f));
    sprite->visit();
    return window.countLit();
}

}  // namespace

TEST_F(HelpersGlTest, CreateLabelPlacesAndAddsWithOrWithoutZ) {
    engine::LabelBMFont* plain = createLabel("futurism_16p.fnt", "plain", Point(0.0f, 1.0f), Point(10.0f, 20.0f),
                                             root_, noZOrder, 2.0f);
    engine::LabelBMFont* layered =
        createLabel("futurism_16p.fnt", "z five", Point(0.5f, 0.5f), Point(), root_, 5, 1.0f);
    // Without a parent there is nothing to be ordered in: the 7 is dropped and the label keeps z
    // order 0.
    engine::LabelBMFont* loose = createLabel("futurism_24p.fnt", "loose", Point(), Point(), nullptr, 7, 1.0f);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(layered, nullptr);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(plain->getParent(), root_);
    EXPECT_EQ(plain->getZOrder(), 0);
    EXPECT_EQ(plain->getAnchorPoint(), Point(0.0f, 1.0f));
    EXPECT_EQ(plain->getPosition(), Point(10.0f, 20.0f));
    EXPECT_EQ(plain->getScale(), 2.0f);
    EXPECT_EQ(plain->getLabelText(), "plain");
    EXPECT_EQ(layered->getZOrder(), 5);
    EXPECT_EQ(loose->getParent(), nullptr);
    EXPECT_EQ(loose->getZOrder(), 0);
}

TEST_F(HelpersGlTest, MissingFilesGiveLoggedStandIns) {
    // Has to exist before the helpers are called, since the messages checked below are logged
    // during those calls.
    testing_support::LogCapture log;
    engine::LabelBMFont* label = createLabel("no_such_font.fnt", "text", Point(), Point(5.0f, 5.0f), root_, noZOrder, 1.0f);
    engine::Sprite* sprite = createSprite("no_such_image.png", Point(), Point(5.0f, 5.0f), root_, noZOrder, 1.0f);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(label->getParent(), root_);
    EXPECT_EQ(sprite->getContentSize(), engine::Size());
    EXPECT_TRUE(log.contains("LABEL NOT CREATED, FONT: no_such_font.fnt"));
    EXPECT_TRUE(log.contains("SPRITE NOT CREATED, IMAGE: no_such_image.png"));
    drawFrame();  // the stand-ins draw nothing and do not fail
}

TEST_F(HelpersGlTest, CreateSpriteScalesThenPlaces) {
    // The position is expected exactly as passed: the scale of 0.5 applies to the sprite and not
    // to the point at which it is put.
    engine::Sprite* sprite =
        createSprite("slide_knob.png", Point(1.0f, 0.0f), Point(100.0f, 50.0f), root_, 3, 0.5f);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getScale(), 0.5f);
    EXPECT_EQ(sprite->getAnchorPoint(), Point(1.0f, 0.0f));
    EXPECT_EQ(sprite->getPosition(), Point(100.0f, 50.0f));
    EXPECT_EQ(sprite->getZOrder(), 3);
    EXPECT_GT(sprite->getContentSize().width, 0.0f);
}

TEST_F(HelpersGlTest, WrapTextToWidthMeasuresWithTheLabelsFont) {
    engine::LabelBMFont* label = createLabel("futurism_16p.fnt", "", Point(), Point(), root_, noZOrder, 1.0f);
    // The label itself serves as the ruler: its width with three words is the exact limit at which
    // they still fit.
    label->setLabelText("alpha beta gamma");
    const float threeWords = label->getContentSize().width;
    // One pixel less than three words need, so "gamma" moves to the second line. Each finished
    // line ends in a line break, the last one too.
    wrapTextToWidth("alpha beta gamma delta", label, threeWords - 1.0f);
    EXPECT_EQ(label->getLabelText(), "alpha beta\ngamma delta\n");
    // At width 1000 nothing wraps for lack of room, so both breaks after "a" come from the "##".
    // The space behind the mark stays at the start of the next line.
    wrapTextToWidth("a ## b", label, 1000.0f);
    EXPECT_EQ(label->getLabelText(), "a\n\n b\n");
    // Empty text stays empty and does not get the closing line break.
    wrapTextToWidth("", label, 1000.0f);
    EXPECT_EQ(label->getLabelText(), "");
}

// Text drawn with nearest filtering must have every glyph's corner on a whole
// pixel. A bitmap label rounds its glyphs from its anchor point, so snapping
// its corner instead leaves a middle-anchored label of the odd-height font
// half a pixel off, and its glyphs lose a row ("to" reads "tu"). Any other
// node keeps its content's corner on the grid.
TEST_F(HelpersGlTest, AlignToPixelsPutsEveryGlyphOnAWholePixel) {
    // Distance to the nearest whole number rather than the part after the point: 249.9999 gives
    // 0.0001 and passes, as rounding errors can fall on either side.
    auto fraction = [](float v) { return std::fabs(v - std::round(v)); };
    struct Case {
        Point parentAt;
        Point anchor;
        Point labelAt;
    };
    // Whole, half and quarter positions are mixed with different anchors, so the result has to
    // come from parent and label together. For a label 19 high in the first case, the anchor lies
    // at y 260 and is whole already, while the lower edge lies at 250.5.
    const Case cases[] = {
        {Point(200.0f, 300.0f), Point(0.0f, 0.5f), Point(25.0f, -40.0f)},  // the pointer's tooltip
        {Point(200.0f, 301.0f), Point(0.0f, 0.5f), Point(25.0f, -40.0f)},
        {Point(120.5f, 80.25f), Point(0.5f, 0.5f), Point(10.0f, 10.0f)},  // a centred value
        {Point(64.0f, 33.0f), Point(0.5f, 1.0f), Point(7.5f, -2.5f)},
        {Point(10.75f, 10.5f), Point(1.0f, 0.5f), Point(100.0f, 50.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("parent " + std::to_string(c.parentAt.x) + ", " + std::to_string(c.parentAt.y) + " anchor " +
                     std::to_string(c.anchor.x) + ", " + std::to_string(c.anchor.y));
        engine::Node* parent = engine::Node::create();
        root_->addChild(parent);
        parent->setPosition(c.parentAt);
        engine::LabelBMFont* label =
            createLabel("futurism_16p.fnt", "quit to DESKTOP", c.anchor, c.labelAt, parent, noZOrder, 1.0f);
        // With an even height, a middle anchor on a whole pixel puts the lower edge on one as
        // well, and the case could not tell the two ways of snapping apart.
        ASSERT_EQ(static_cast<int>(label->getContentSize().height) % 2, 1) << "the case needs an odd height";
        alignToPixels(label);
        // Snapping goes to the nearest pixel, so it may move the label by half a pixel at most in
        // each direction.
        EXPECT_LE(std::fabs(label->getPositionX() - c.labelAt.x), 0.5f);
        EXPECT_LE(std::fabs(label->getPositionY() - c.labelAt.y), 0.5f);
        int glyphs = 0;
        for (engine::Object* child : *label->getChildren()) {
            auto* glyph = dynamic_cast<engine::Sprite*>(child);
            // Only children that are glyph sprites and are shown count; a hidden one has no effect
            // on the picture.
            if (glyph == nullptr || !glyph->isVisible()) {
                continue;
            }
            // Taken in world space, because a whole position inside the parent is of no use when
            // the parent itself stands at 120.5.
            const Point corner = glyph->toWorldSpace(Point(0.0f, 0.0f));
            EXPECT_LT(fraction(corner.x), 0.001f) << "glyph " << glyphs;
            EXPECT_LT(fraction(corner.y), 0.001f) << "glyph " << glyphs;
            ++glyphs;
        }
        // "quit to DESKTOP" has 13 letters and two spaces. The bound makes sure the loop really
        // looked at the text, whether or not spaces have sprites.
        EXPECT_GE(glyphs, 13);
    }

    // A sprite of odd size anchored at its middle: its lower-left corner.
    engine::Sprite* sprite =
        createSprite("empty_space_sprite.png", Point(0.5f, 0.5f), Point(10.0f, 10.0f), root_, noZOrder, 1.0f);
    ASSERT_NE(sprite, nullptr);
    // With 21 x 21 and a middle anchor at (10, 10), the corner starts at (-0.5, -0.5), so the
    // sprite must move for the checks below to hold.
    sprite->setTextureRect(engine::Rect(0.0f, 0.0f, 21.0f, 21.0f));
    alignToPixels(sprite);
    const Point corner = sprite->toWorldSpace(Point(0.0f, 0.0f));
    EXPECT_LT(fraction(corner.x), 0.001f);
    EXPECT_LT(fraction(corner.y), 0.001f);
}

TEST_F(HelpersGlTest, LoadingScreenCoversTheDesignWidth) {
    engine::Sprite* screen = createLoadingScreen("anything");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getTag(), LoadingScreenTag);
    EXPECT_TRUE(screen->isPostProcessBypass());
    EXPECT_EQ(screen->getParent(), nullptr);
    // The content size does not include the scale, so the two are multiplied to get the width that
    // is seen.
    EXPECT_FLOAT_EQ(screen->getContentSize().width * screen->getScale(), static_cast<float>(windowWidth));
    EXPECT_EQ(screen->getPosition(),
              Point(static_cast<float>(windowWidth) / 2.0f, static_cast<float>(windowHeight) / 2.0f));
    ASSERT_EQ(screen->getChildren()->count(), 4u);
    // The children are fetched by index, so this test also fixes the order in which the helper
    // adds them: caption, note, left stripe, right stripe.
    auto* caption = dynamic_cast<engine::LabelBMFont*>(screen->getChildren()->objectAt(0));
    auto* note = dynamic_cast<engine::LabelBMFont*>(screen->getChildren()->objectAt(1));
    auto* left = dynamic_cast<engine::Sprite*>(screen->getChildren()->objectAt(2));
    auto* right = dynamic_cast<engine::Sprite*>(screen->getChildren()->objectAt(3));
    ASSERT_TRUE(caption && note && left && right);
    EXPECT_EQ(caption->getLabelText(), "loading");  // the text itself is not shown
    EXPECT_TRUE(caption->isVisible());
    EXPECT_FALSE(note->isVisible());
    EXPECT_EQ(note->getColor(), InterfaceColors::cyan);
    EXPECT_FLOAT_EQ(note->getPositionY(), caption->getPositionY() - 35.0f);
    EXPECT_TRUE(left->isVisible());
    EXPECT_TRUE(right->isHorizontalFlip());
    EXPECT_FALSE(left->isHorizontalFlip());
    // The stripes stand 20 units (on screen) beside the caption, which is
    // shown at scale 1 / s.
    const float s = screen->getScale();
    // Positions of the children are in the screen sprite's own space, where the caption is its
    // width / s wide. With s 0.5, a caption of 100 takes 200 there and 100 again in the window.
    const float halfCaption = caption->getContentSize().width / s / 2.0f;
    EXPECT_NEAR(left->getPositionX(), caption->getPositionX() - halfCaption - 20.0f, 1e-3f);
    EXPECT_NEAR(right->getPositionX(), caption->getPositionX() + halfCaption + 20.0f, 1e-3f);
    EXPECT_FLOAT_EQ(left->getScale(), 0.45f / s);

    engine::Sprite* bare = createLoadingScreen("");
    ASSERT_NE(bare, nullptr);
    // Empty text gives a bare picture: whatever children the screen has, none of them may show.
    for (engine::Object* child : *bare->getChildren()) {
        EXPECT_FALSE(static_cast<engine::Node*>(child)->isVisible());
    }
}

TEST_F(HelpersGlTest, StretchLineSpriteTurnsASpriteIntoALine) {
    engine::Sprite* line = engine::Sprite::createFromFile("line_texture.png");
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->getContentSize(), engine::Size(128.0f, 128.0f));
    // The texture is 128 x 128, so a length of 256 gives scale x 2 and a thickness of 64 gives
    // scale y 0.5. The line points straight up, 90 degrees counter-clockwise, and the rotation is
    // 360 - 90 = 270.
    stretchLineSprite(engine::RgbaColor{10, 20, 30, 0}, Point(0.0f, 0.0f), Point(0.0f, 256.0f), 64, line);
    EXPECT_FLOAT_EQ(line->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(line->getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(line->getRotation(), 270.0f);
    EXPECT_EQ(line->getAnchorPoint(), Point(0.0f, 0.5f));
    EXPECT_EQ(line->getColor(), engine::colorWhite);  // alpha 0 leaves the colour alone
    // Two equal points give length 0 and angle 0, which comes out as 360 - 0 = 360. The alpha is
    // not 0 this time, so colour and opacity are both taken over.
    stretchLineSprite(engine::RgbaColor{10, 20, 30, 40}, Point(5.0f, 5.0f), Point(5.0f, 5.0f), 8, line);
    EXPECT_FLOAT_EQ(line->getScaleX(), 0.0f);
    EXPECT_FLOAT_EQ(line->getRotation(), 360.0f);
    EXPECT_EQ(line->getPosition(), Point(5.0f, 5.0f));
    EXPECT_EQ(line->getColor(), (engine::RgbColor{10, 20, 30}));
    EXPECT_EQ(line->getOpacity(), 40);
    // Pointing left is 180 degrees, and 360 - 180 is 180 again.
    stretchLineSprite(engine::RgbaColor{}, Point(0.0f, 0.0f), Point(-10.0f, 0.0f), 8, line);
    EXPECT_FLOAT_EQ(line->getRotation(), 180.0f);
}

TEST_F(HelpersGlTest, LineTexturesAreLoadedOnceAndKept) {
    testing_support::LogCapture log;
    // The rise checked below needs the line sprites not to have been loaded earlier in the same
    // process, as they are kept once loaded.
    const int64_t before = engine::Object::liveObjectCount();
    loadLineTextures();
    const int64_t loaded = engine::Object::liveObjectCount();
    EXPECT_GE(loaded - before, 6);  // three sprites and their textures at least
    // The second call must find the kept sprites; an equal object count shows that it created
    // nothing lasting.
    loadLineTextures();
    EXPECT_EQ(engine::Object::liveObjectCount(), loaded);
    EXPECT_FALSE(log.contains("LINE TEXTURE NOT LOADED"));
    // The sprites stay for the whole process, with what they hold.
    skipLeakCheck_ = true;
}

TEST_F(HelpersGlTest, ArrowHeadIsAGreenTriangleBehindTheTip) {
    engine::DrawNode* outline = engine::DrawNode::create();
    engine::DrawNode* fill = engine::DrawNode::create();
    engine::DrawNode* reference = engine::DrawNode::create();
    drawArrowHead(outline, fill, 20.0f, 0.8f, Point(1.0f, 0.0f), Point(100.0f, 50.0f));
    // Size 20 is raised to 50: the sides are 7.5 long, 25 degrees off.
    const float side = 7.5f;
    // The angle is 25 degrees in radians. The arrow points right, so both corners lie behind the
    // tip, at about (93.20, 46.83) and (93.20, 53.17).
    const Point p1(100.0f - side * std::cos(0.4363323f), 50.0f - side * std::sin(0.4363323f));
    const Point p2(100.0f - side * std::cos(0.4363323f), 50.0f + side * std::sin(0.4363323f));
    const Point triangle[3] = {Point(100.0f, 50.0f), p1, p2};
    // Drawn with border width 0, so the reference holds just the vertices of a bare fill, and
    // count and order can be compared one by one.
    reference->appendPolygon(triangle, 3, engine::RgbaColorF{0.0f, 1.0f, 0.0f, 0.4f}, 0.0f,
                             engine::RgbaColorF{0.0f, 0.0f, 0.0f, 0.0f});
    ASSERT_EQ(fill->vertexCount(), reference->vertexCount());
    for (uint32_t i = 0; i < fill->vertexCount(); ++i) {
        EXPECT_NEAR(fill->vertices()[i].x, reference->vertices()[i].x, 1e-3f);
        EXPECT_NEAR(fill->vertices()[i].y, reference->vertices()[i].y, 1e-3f);
    }
    EXPECT_GT(outline->vertexCount(), 0u);
    engine::DrawNode* onlyOutline = engine::DrawNode::create();
    // The fill node may be null; then only the outline is drawn.
    drawArrowHead(onlyOutline, nullptr, 80.0f, 1.0f, Point(0.0f, 1.0f), Point());
    EXPECT_GT(onlyOutline->vertexCount(), 0u);
}

TEST_F(HelpersGlTest, RenderedPicturesHaveTheirMarginsAndContent) {
    engine::Sprite* body = createRoundedRectSprite(true, 1.0f, 80.0f, 25.0f, InterfaceColors::cyan,
                                                   InterfaceColors::panelFill, 1.8f);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->getContentSize(), engine::Size(87.0f, 32.0f));  // 80 + 4 x 1.8, truncated
    EXPECT_EQ(body->getAnchorPoint(), Point(0.5f, 0.5f));
    EXPECT_EQ(body->getOpacity(), 255);
    engine::Sprite* glow = blurGlowSprite(body);
    ASSERT_NE(glow, nullptr);
    // The blur needs room to fade out: 10 pixels more on each side, so 87 + 20 by 32 + 20.
    EXPECT_EQ(glow->getContentSize(), engine::Size(107.0f, 52.0f));
    EXPECT_EQ(body->getAnchorPoint(), Point(0.5f, 0.5f));  // put back
    engine::Sprite* square = createRoundedSquareSprite(24, 1.5f, InterfaceColors::cyan);
    ASSERT_NE(square, nullptr);
    // The margin follows the same rule as the body's: 24 + 4 x 1.5 = 30.
    EXPECT_EQ(square->getContentSize(), engine::Size(30.0f, 30.0f));
    EXPECT_EQ(square->getOpacity(), 220);

    // The glow spreads beyond the body it was made from.
    const int bodyLit = litPixelsOf(*this, body, *window_);
    const int glowLit = litPixelsOf(*this, glow, *window_);
    // Half the area of the 80 x 25 rectangle, a loose bound that leaves room for round corners and
    // faint edge pixels.
    EXPECT_GT(bodyLit, 80 * 25 / 2);
    EXPECT_GT(glowLit, bodyLit);
    // The body's middle is the fill colour, lit a little; its rim the outline.
    window_->bind();
    // The corner anchor set by litPixelsOf() still holds, so the 87 x 32 picture starts at the
    // origin and pixel (43, 16) is its middle.
    body->setPosition(Point(0.0f, 0.0f));
    body->visit();
    const testing_support::Rgba8 middle = window_->pixel(43, 16);
    EXPECT_GT(middle.b, middle.r);
    EXPECT_GT(middle.a, 200);
}

// Under a scissor already on (a child drawn again clipped to a repaint's
// boxes), drawInBoxes draws only where both its boxes and that scissor let
// it, and leaves the scissor as it found it.
TEST_F(HelpersGlTest, DrawInBoxesUnderAScissorDrawsOnlyWhereBothLetIt) {
    window_->bind();
    glViewport(0, 0, windowWidth, windowHeight);
    glEnable(GL_SCISSOR_TEST);
    // Lets through x and y from 100 to 300, the area with which the boxes below must be cut.
    glScissor(100, 100, 200, 200);
    GLfloat saved[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // The clear colour belongs to the context and not to this test, so it is read here and put
    // back after the drawing.
    glGetFloatv(GL_COLOR_CLEAR_VALUE, saved);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    // Cut with the scissor, the first box leaves 100 to 150 both ways, the second 250 to 300 by
    // 250 to 270, and the third lies wholly outside.
    const std::vector<engine::Rect> boxes = {engine::Rect(0.0f, 0.0f, 150.0f, 150.0f),
                                             engine::Rect(250.0f, 250.0f, 100.0f, 20.0f),
                                             engine::Rect(500.0f, 500.0f, 50.0f, 50.0f)};
    // The given size equals the viewport, so box units are pixels here. glClear obeys the scissor
    // and fills all it lets through, so the red pixels show exactly where drawing was allowed.
    drawInBoxes(boxes, engine::Size(static_cast<float>(windowWidth), static_cast<float>(windowHeight)),
                [] { glClear(GL_COLOR_BUFFER_BIT); });
    glClearColor(saved[0], saved[1], saved[2], saved[3]);
    // The caller's clipping must survive the call: the test has to be still on, and its box back
    // to the values set above rather than those of the last box drawn.
    EXPECT_EQ(glIsEnabled(GL_SCISSOR_TEST), GL_TRUE);
    GLint scissor[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    EXPECT_EQ(std::vector<GLint>(scissor, scissor + 4), (std::vector<GLint>{100, 100, 200, 200}));
    // Switched off by hand, since a scissor left on in the context would clip whatever is drawn
    // next.
    glDisable(GL_SCISSOR_TEST);
    // 50 x 50 of the first box, 50 x 20 of the second, none of the third.
    EXPECT_EQ(window_->countLit(), 50 * 50 + 50 * 20);
}
