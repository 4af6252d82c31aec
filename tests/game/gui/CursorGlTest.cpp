#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <string>
#include <vector>

#include "GuiGlFixture.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Layer.h"
#include "game/gui/MouseCursor.h"
#include "game/shell/GameState.h"

using engine::Point;
using namespace game;

namespace {

// The cursor on a layer, as a screen holds it.
class CursorGlTest : public gui_test::GuiGlTest {
protected:
    void SetUp() override {
        GuiGlTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        layer_ = engine::Layer::create();
        ASSERT_NE(layer_, nullptr);
        root_->addChild(layer_);
        cursor_ = MouseCursor::create();
        ASSERT_NE(cursor_, nullptr);
        layer_->addChild(cursor_);
        GameState::instance().mouseCursor = cursor_;
        cursor_->update(0.5f);  // the clock starts above 0
    }

    float boxRight() const {
        float right = -1e9f;
        for (const Point& p : cursor_->getTooltipOutline()) {
            right = std::max(right, p.x);
        }
        return right;
    }
    float boxMiddleY() const {
        float low = 1e9f;
        float high = -1e9f;
        for (const Point& p : cursor_->getTooltipOutline()) {
            low = std::min(low, p.y);
            high = std::max(high, p.y);
        }
        return (low + high) / 2.0f;
    }

    engine::Layer* layer_ = nullptr;
    MouseCursor* cursor_ = nullptr;
};

}  // namespace

TEST_F(CursorGlTest, BuildsItsPartsInOrder) {
    EXPECT_EQ(cursor_->getContentSize(), cursor_->arrowSprite->getContentSize());
    EXPECT_EQ(cursor_->arrowSprite->getAnchorPoint(), Point(0.0f, 1.0f));
    EXPECT_EQ(cursor_->arrowSprite->getBlendFunc(), (engine::BlendFunc{1, 1}));
    EXPECT_EQ(cursor_->glowSprite->getParent(), cursor_->arrowSprite);
    EXPECT_EQ(cursor_->crosshairSprite->getOpacity(), 0);
    EXPECT_EQ(cursor_->repairSymbol->getScale(), 0.85f);
    EXPECT_FALSE(cursor_->panSymbol->isVisible());
    EXPECT_EQ(cursor_->getTooltipLabel()->getPosition(), Point(25.0f, -40.0f));
    // The cursor is scheduled: frames advance its clock.
    const float before = cursor_->clock;
    steps(4, 0.01f);
    EXPECT_GT(cursor_->clock, before);
}

TEST_F(CursorGlTest, TooltipFadesInLinearlyAndOutFaster) {
    cursor_->setPosition(Point(200.0f, 300.0f));
    cursor_->showTooltip("fleet strength");
    cursor_->update(0.125f);
    EXPECT_EQ(cursor_->getTooltipLabel()->getOpacity(), 127);
    EXPECT_GT(cursor_->getFillNode()->vertexCount(), 0u);
    EXPECT_GT(cursor_->getOutlineNode()->vertexCount(), 0u);
    cursor_->update(0.125f);
    EXPECT_EQ(cursor_->getTooltipLabel()->getOpacity(), 255);
    cursor_->update(1.0f);
    EXPECT_EQ(cursor_->getTooltipLabel()->getOpacity(), 255);

    // A second widget asking while it shows changes only the text.
    const float shownAt = cursor_->tooltipShowAt;
    cursor_->showTooltip("other text");
    EXPECT_EQ(cursor_->tooltipShowAt, shownAt);

    cursor_->hideTooltip();
    cursor_->update(0.125f);
    EXPECT_EQ(cursor_->getTooltipLabel()->getOpacity(), 127);
    cursor_->update(0.125f);
    EXPECT_EQ(cursor_->tooltipAlpha, 0.0f);
    EXPECT_EQ(cursor_->getFillNode()->vertexCount(), 0u);
}

TEST_F(CursorGlTest, EmptyTooltipIsNeverDrawn) {
    cursor_->showTooltip("");
    cursor_->update(0.3f);
    EXPECT_GT(cursor_->tooltipAlpha, 0.0f);
    EXPECT_EQ(cursor_->getFillNode()->vertexCount(), 0u);
    EXPECT_EQ(cursor_->getOutlineNode()->vertexCount(), 0u);
}

TEST_F(CursorGlTest, TooltipStaysInsideTheWindow) {
    cursor_->showTooltip("a rather long tooltip text");
    cursor_->setPosition(Point(300.0f, 300.0f));
    cursor_->update(0.3f);
    engine::LabelBMFont* label = cursor_->getTooltipLabel();
    const float width = label->getContentSize().width;
    // Beside and below the hot spot, moved by less than a pixel so that the
    // text's anchor, from which its glyphs are rounded, lies on a whole pixel.
    EXPECT_NEAR(label->getPositionX(), 25.0f, 0.5f);
    EXPECT_NEAR(label->getPositionY(), -40.0f, 0.5f);
    const float anchorY = 300.0f + label->getPositionY();
    EXPECT_FLOAT_EQ(anchorY, std::round(anchorY));
    EXPECT_FLOAT_EQ(boxMiddleY(), -40.0f);

    // Near the right edge the text ends 10 pixels inside it (25 beside the
    // hot spot, moved left by how far it would reach past 35 from the edge).
    cursor_->setPosition(Point(790.0f, 300.0f));
    cursor_->update(0.01f);
    const float labelRight = 790.0f + cursor_->getTooltipLabel()->getPositionX() + width;
    EXPECT_NEAR(labelRight, static_cast<float>(windowWidth) - 10.0f, 0.5f);
    EXPECT_LT(790.0f + boxRight(), static_cast<float>(windowWidth));

    // Near the bottom both move up, the box still around the text.
    cursor_->setPosition(Point(300.0f, 20.0f));
    cursor_->update(0.01f);
    EXPECT_NEAR(label->getPositionY(), 0.0f, 0.5f);
    EXPECT_FLOAT_EQ(boxMiddleY(), 0.0f);
}

TEST_F(CursorGlTest, PressedLookPanSymbolAndRepairMode) {
    layer_->leftButtonHeld = true;
    cursor_->update(0.01f);
    EXPECT_EQ(cursor_->arrowSprite->getOpacity(), 180);
    layer_->leftButtonHeld = false;
    cursor_->update(0.01f);
    EXPECT_EQ(cursor_->arrowSprite->getOpacity(), 255);

    cursor_->panRequested = true;
    cursor_->update(0.01f);
    EXPECT_TRUE(cursor_->panSymbol->isVisible());
    EXPECT_FALSE(cursor_->arrowSprite->isVisible());
    cursor_->update(0.01f);  // nobody asked again
    EXPECT_FALSE(cursor_->panSymbol->isVisible());
    EXPECT_TRUE(cursor_->arrowSprite->isVisible());

    cursor_->setRepairMode(true);
    steps(20, 0.02f);
    EXPECT_EQ(cursor_->arrowSprite->getOpacity(), 0);
    EXPECT_EQ(cursor_->repairSymbol->getOpacity(), 255);
    layer_->leftButtonHeld = true;
    cursor_->update(0.01f);
    EXPECT_EQ(cursor_->arrowSprite->getOpacity(), 0);  // a faded arrow keeps its opacity
    layer_->leftButtonHeld = false;
    cursor_->setRepairMode(false);
    steps(20, 0.02f);
    EXPECT_EQ(cursor_->arrowSprite->getOpacity(), 255);
    EXPECT_EQ(cursor_->repairSymbol->getOpacity(), 0);
}

TEST_F(CursorGlTest, ADestroyedCursorIsNoLongerCurrent) {
    layer_->removeChildNode(cursor_, true);
    drainPool();
    EXPECT_EQ(GameState::instance().mouseCursor, nullptr);
}

// The text of the odd-height tooltip font must come out the same wherever
// the pointer rests: one pixel lower, the same picture one pixel lower. Half a
// pixel off the grid its glyphs lose a row on some rows of the screen and not
// on others ("quit to DESKTOP" read "quit tu DESKTOP" in the map's menu).
TEST_F(CursorGlTest, TooltipTextIsTheSamePictureOnEveryRow) {
    const std::string text = "quit to DESKTOP";
    auto drawAt = [&](float y) {
        cursor_->setPosition(Point(200.0f, y));
        cursor_->showTooltip(text);
        steps(30, 0.02f);
        drawFrame();
        return window_->pixels();
    };
    // The text's rows (19 high, 40 below the hot spot) and columns (from 25
    // right of the hot spot); the box's outline around them is left out (its
    // smoothed edge may differ by a shade from row to row).
    constexpr int left = 225;
    constexpr int right = 345;
    constexpr int low = 300 - 40 - 9;
    constexpr int high = 300 - 40 + 9;
    const std::vector<testing_support::Rgba8> first = drawAt(300.0f);
    saveScreenshot("cursor_tooltip_on_an_even_row");
    for (const int rowsDown : {1, 2, 3}) {
        SCOPED_TRACE(rowsDown);
        const std::vector<testing_support::Rgba8> lower = drawAt(300.0f - static_cast<float>(rowsDown));
        if (rowsDown == 1) {
            saveScreenshot("cursor_tooltip_on_an_odd_row");
        }
        int lit = 0;
        int differing = 0;
        for (int y = low; y <= high; ++y) {
            for (int x = left; x <= right; ++x) {
                const testing_support::Rgba8 want = first[static_cast<std::size_t>(y * windowWidth + x)];
                const testing_support::Rgba8 got = lower[static_cast<std::size_t>((y - rowsDown) * windowWidth + x)];
                lit += want.r > 150 && want.g > 150 && want.b > 150 ? 1 : 0;
                differing += want == got ? 0 : 1;
            }
        }
        EXPECT_GT(lit, 100) << "the text must show";
        EXPECT_EQ(differing, 0) << "a glyph row is lost or doubled";
    }
}
