// Sprites drawn round their empty middles: the middle found by reading the
// picture back, and the frame drawing what the whole sprite would, pixel for
// pixel, however it is placed, filtered or blended.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <functional>
#include <vector>

#include "DirectorGlFixture.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "game/gui/HollowSprite.h"

using engine::Point;
using engine::Rect;
using gui_test::DirectorGlTest;
using gui_test::Rgba8;

namespace {

constexpr int pictureWidth = 120;
constexpr int pictureHeight = 80;
const Rgba8 cyan{20, 200, 230, 255};

class HollowSpriteTest : public DirectorGlTest {
protected:
    // The painted picture copied as it is into a render texture.
    static engine::RenderTexture* picture(const std::function<Rgba8(int x, int y)>& paint) {
        engine::RenderTexture* target = engine::RenderTexture::createWithSize(pictureWidth, pictureHeight);
        engine::Sprite* painted = pictureSprite(pictureWidth, pictureHeight, paint);
        painted->setBlendFunc(engine::BlendFunc{GL_ONE, GL_ZERO});
        target->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
        painted->visit();
        target->endCapture();
        return target;
    }

    // A ring `edge` texels wide round an empty middle, with a soft half-lit
    // texel just inside its left side.
    static engine::RenderTexture* ring(int edge) {
        return picture([edge](int x, int y) {
            if (x < edge || y < edge || x >= pictureWidth - edge || y >= pictureHeight - edge) {
                return cyan;
            }
            return x == edge && y == pictureHeight / 2 ? Rgba8{60, 60, 60, 128} : Rgba8{};
        });
    }
};

}  // namespace

TEST_F(HollowSpriteTest, TheEmptyMiddleIsTheLargestEmptyRectangleAboutTheMiddleTwoTexelsIn) {
    struct Case {
        const char* what;
        std::function<Rgba8(int, int)> paint;
        Rect expected;
    };
    const auto ringAnd = [](const std::function<bool(int, int)>& lit) {
        return [lit](int x, int y) {
            const bool edge = x < 6 || y < 6 || x >= pictureWidth - 6 || y >= pictureHeight - 6;
            return edge || lit(x, y) ? cyan : Rgba8{};
        };
    };
    const Case cases[] = {
        {"a ring", ringAnd([](int, int) { return false; }), Rect(8, 8, 104, 64)},
        // The rectangle passes by a mark off the middle on its larger side.
        {"a mark to the left", ringAnd([](int x, int y) { return x == 30 && y == 40; }), Rect(33, 8, 79, 64)},
        {"a line across", ringAnd([](int, int y) { return y == 30; }), Rect(8, 33, 104, 39)},
        {"a line down", ringAnd([](int x, int) { return x == 20; }), Rect(23, 8, 89, 64)},
        {"a lit middle", ringAnd([](int x, int y) { return x == 60 && y == 40; }), Rect()},
        {"an empty middle too thin", ringAnd([](int, int y) { return y == 36 || y == 44; }), Rect()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::RenderTexture* target = picture(c.paint);
        const Rect middle = game::emptyMiddleOf(*target, 8.0f);
        EXPECT_EQ(middle.origin, c.expected.origin);
        EXPECT_EQ(middle.size, c.expected.size);
    }
    // Light with no cover still adds (an additive glow): a colour without
    // alpha is not empty.
    engine::RenderTexture* dim = picture([](int x, int y) {
        const bool edge = x < 6 || y < 6 || x >= pictureWidth - 6 || y >= pictureHeight - 6;
        return edge ? cyan : x == 20 ? Rgba8{0, 40, 0, 0} : Rgba8{};
    });
    EXPECT_EQ(game::emptyMiddleOf(*dim, 8.0f).origin.x, 23.0f);
}

TEST_F(HollowSpriteTest, TheFrameDrawsWhatTheWholeSpriteDrawsAndLeavesTheMiddleAlone) {
    engine::RenderTexture* target = ring(6);
    const Rect middle = game::emptyMiddleOf(*target, 8.0f);
    ASSERT_GT(middle.size.width, 0.0f);

    struct Case {
        const char* what;
        float scale;
        float rotation;
        bool linear;
        bool flipX;
        engine::BlendFunc blend;
        Point at;
    };
    const engine::BlendFunc over{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    const engine::BlendFunc added{GL_ONE, GL_ONE};
    const Case cases[] = {
        {"in place", 1.0f, 0.0f, false, false, over, Point(40, 30)},
        {"added", 1.0f, 0.0f, false, false, added, Point(40, 30)},
        {"scaled, filtered", 1.37f, 0.0f, true, false, over, Point(21.5f, 9.25f)},
        {"shrunk, filtered", 0.61f, 0.0f, true, false, added, Point(70.3f, 40.7f)},
        {"flipped", 1.0f, 0.0f, false, true, over, Point(40, 30)},
        {"turned", 1.0f, 90.0f, false, false, over, Point(160, 130)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Node* scene = engine::Node::create();
        scene->addChild(patternSprite(width, height));
        game::HollowSprite* sprite = game::HollowSprite::createFromTexture(target->getTexture());
        ASSERT_NE(sprite, nullptr);
        sprite->setVerticalFlip(true);
        sprite->setHorizontalFlip(c.flipX);
        sprite->setAnchorPoint(Point(0, 0));
        sprite->setPosition(c.at);
        sprite->setScale(c.scale);
        sprite->setRotation(c.rotation);
        sprite->setBlendFunc(c.blend);
        sprite->setEmptyMiddle(middle);
        if (c.linear) {
            target->getTexture()->useLinearFiltering();
        } else {
            target->getTexture()->useNearestFiltering();
        }
        scene->addChild(sprite);
        game::hollowSpritesDrawnWhole = true;
        const std::vector<Rgba8> whole = draw(scene);
        game::hollowSpritesDrawnWhole = false;
        const std::vector<Rgba8> hollow = draw(scene);
        EXPECT_TRUE(whole == hollow);
    }

    // A blend that clears what it covers shows where each way draws: the
    // whole sprite clears its middle too, the frame only itself.
    engine::Node* scene = engine::Node::create();
    scene->addChild(solidSprite(width, height, Rgba8{90, 90, 90, 255}));
    game::HollowSprite* sprite = game::HollowSprite::createFromTexture(target->getTexture());
    sprite->setVerticalFlip(true);
    sprite->setAnchorPoint(Point(0, 0));
    sprite->setPosition(Point(40, 30));
    sprite->setBlendFunc(engine::BlendFunc{GL_ZERO, GL_ZERO});
    sprite->setEmptyMiddle(middle);
    scene->addChild(sprite);
    const std::vector<Rgba8> hollow = draw(scene);
    EXPECT_EQ(at(hollow, 40 + 60, 30 + 40), (Rgba8{90, 90, 90, 255}));
    EXPECT_EQ(at(hollow, 40 + 9, 30 + 40), (Rgba8{90, 90, 90, 255}));  // inside the two texels' margin
    EXPECT_EQ(at(hollow, 40 + 7, 30 + 40), (Rgba8{}));
    EXPECT_EQ(at(hollow, 40 + 2, 30 + 2), (Rgba8{}));
    EXPECT_EQ(at(hollow, 39, 30 + 40), (Rgba8{90, 90, 90, 255}));
    // Without a middle, or drawn whole, it clears all it covers.
    sprite->setEmptyMiddle(Rect());
    EXPECT_EQ(at(draw(scene), 40 + 60, 30 + 40), (Rgba8{}));
    sprite->setEmptyMiddle(middle);
    game::hollowSpritesDrawnWhole = true;
    EXPECT_EQ(at(draw(scene), 40 + 60, 30 + 40), (Rgba8{}));
    game::hollowSpritesDrawnWhole = false;
}
