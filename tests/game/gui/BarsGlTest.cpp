/*
 * Checks a straight and a round progress gauge through the values, colours, labels and vertex
 * counts they leave behind, not through drawn pixels. The straight bar takes its target in
 * setValue but changes what it shows in update, so its tests step time by hand. The round gauge
 * redraws inside setProgress, and only under certain conditions. Both draw with strokes, so
 * expected geometry is given as a number of strokes times the vertices that one probe stroke adds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GuiGlFixture.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DrawNode.h"
#include "game/gui/CircleProgressBar.h"
#include "game/gui/ColorHelpers.h"
#include "game/gui/ProgressBar.h"

using engine::Point;
using namespace game;

namespace {

using BarsGlTest = gui_test::GuiGlTest;

// Vertices one stroke adds to a draw node.
uint32_t verticesPerSegment() {
    // Measuring a real stroke keeps the tests independent of how a draw node builds one. They rely
    // on each stroke adding the same number of vertices, whatever its length or width.
    engine::DrawNode* probe = engine::DrawNode::create();
    probe->appendSegment(Point(), Point(1.0f, 0.0f), 1.0f, engine::RgbaColorF{});
    return probe->vertexCount();
}

// The bar keeps its fill colour as floats while colorFromHsl gives bytes, so 255 becomes 1.0 here;
// alpha is passed through unchanged.
engine::RgbaColorF floatOf(const engine::RgbColor& c, float a) {
    return {static_cast<float>(c.r) / 255.0f, static_cast<float>(c.g) / 255.0f, static_cast<float>(c.b) / 255.0f, a};
}

}  // namespace

TEST_F(BarsGlTest, ProgressBarSetupSizesTheFrameAndLabels) {
    ProgressBar* bar = ProgressBar::create(1);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->width, 208.0f);
    EXPECT_EQ(bar->height, 30.0f);
    EXPECT_EQ(bar->getContentSize(), engine::Size(208.0f, 30.0f));
    EXPECT_EQ(bar->getBackground()->getContentSize(), engine::Size(208.0f, 30.0f));
    EXPECT_EQ(bar->getRotation(), 0.0f);
    ASSERT_NE(bar->getValueLabel(), nullptr);
    EXPECT_EQ(bar->getValueLabel()->getLabelText(), "100%");
    EXPECT_EQ(bar->getValueLabel()->getPosition(), Point(104.0f, 15.0f));
    EXPECT_EQ(bar->captionLabel->getLabelText(), "");

    // Direction 0 is the same bar turned a quarter, so its length then runs vertically.
    ProgressBar* vertical = ProgressBar::create(0);
    ASSERT_NE(vertical, nullptr);
    EXPECT_EQ(vertical->getRotation(), -90.0f);

    // The size fields must be set between init and setup, because setup reads them and adds a
    // border of 4 on each side: 100 x 10 becomes 108 x 18.
    auto* custom = new ProgressBar();
    custom->init();
    custom->width = 100.0f;
    custom->height = 10.0f;
    ASSERT_TRUE(custom->setup(1));
    EXPECT_EQ(custom->getContentSize(), engine::Size(108.0f, 18.0f));
    custom->release();
}

TEST_F(BarsGlTest, ProgressBarEasesOverItsDurationAndColoursByHue) {
    ProgressBar* bar = ProgressBar::create(1);
    root_->addChild(bar);
    bar->setValue(0.2f);  // before the first update: shown at once
    bar->update(0.1f);
    EXPECT_FLOAT_EQ(bar->displayedValue, 0.2f);
    EXPECT_EQ(bar->getValueLabel()->getLabelText(), "20.0%");

    // Once an update has run, a new value eases from the displayed one along a quarter sine: 0.2 +
    // 0.6 * 0.7071 is about 0.624 at half time.
    bar->setValue(0.8f);
    bar->update(0.25f);  // half of 0.5 s: sin(pi / 4) of the way
    EXPECT_NEAR(bar->displayedValue, 0.2f + 0.6f * std::sin(0.7853982f), 1e-5f);
    bar->update(0.25f);
    EXPECT_FLOAT_EQ(bar->displayedValue, 0.8f);
    // An easeStart of -1 means that no ease is running, so the long update after it must leave the
    // value alone.
    EXPECT_EQ(bar->easeStart, -1.0f);
    bar->update(1.0f);
    EXPECT_FLOAT_EQ(bar->displayedValue, 0.8f);

    // 0.5 is hue 60 at alpha 0.7; inverted, 0.25 is hue 90.
    bar->setValue(0.5f);
    // One step of the full 0.5 s ends the ease, so the colour belongs to the target: 0.5 * 120 =
    // 60. Inverted, it is (1 - 0.25) * 120 = 90.
    bar->update(0.5f);
    EXPECT_EQ(bar->fillColor, floatOf(colorFromHsl(60, 100, 50), 0.7f));
    bar->invertColor = true;
    bar->setValue(0.25f);
    bar->update(0.5f);
    EXPECT_EQ(bar->fillColor, floatOf(colorFromHsl(90, 100, 50), 0.7f));
    bar->hueRange = 200.0f;
    bar->invertColor = false;
    // No time passes, yet the colour is worked out again from the new range: 0.25 * 200 = 50.
    bar->update(0.0f);
    EXPECT_EQ(bar->fillColor, floatOf(colorFromHsl(50, 100, 50), 0.7f));
}

TEST_F(BarsGlTest, ProgressBarFillIsOneRoundedStrokeWhoseEndsShrinkNearZero) {
    ProgressBar* bar = ProgressBar::create(1);
    bar->update(0.1f);  // displayed 1.0
    const uint32_t one = verticesPerSegment();
    EXPECT_EQ(bar->getFill()->vertexCount(), one);
    // r = (30 - 8) / 2 - 2 = 9: the stroke runs from 4 + 9 over 200 - 18.
    const engine::ShapeVertex* v = bar->getFill()->vertices();
    // The extremes over all the vertices include the rounded ends, which reach one radius beyond
    // the stroke's end points.
    float minX = 1e9f;
    float maxX = -1e9f;
    for (uint32_t i = 0; i < one; ++i) {
        minX = std::min(minX, v[i].x);
        maxX = std::max(maxX, v[i].x);
    }
    EXPECT_NEAR(minX, 4.0f, 0.01f);
    EXPECT_NEAR(maxX, 4.0f + 9.0f + 182.0f + 9.0f, 0.01f);

    // Without easing a single update shows the new value, however short the step.
    bar->eased = false;
    bar->setValue(0.01f);  // L = 1.82, so the ends shrink to 1.82
    bar->update(0.1f);
    // The update has redrawn the fill, so the vertices are fetched again instead of reusing the
    // earlier pointer.
    v = bar->getFill()->vertices();
    maxX = -1e9f;
    for (uint32_t i = 0; i < bar->getFill()->vertexCount(); ++i) {
        maxX = std::max(maxX, v[i].x);
    }
    // The stroke starts one radius in, at 4 + 1.82, runs 1.82 further and ends in a cap of 1.82,
    // which makes 9.46. With the full radius of 9 it would stick out far beyond its value.
    EXPECT_NEAR(maxX, 4.0f + 3.0f * 1.82f, 0.01f);
    bar->setValue(0.0f);
    bar->update(0.1f);
    EXPECT_EQ(bar->getFill()->vertexCount(), 0u);
}

TEST_F(BarsGlTest, ProgressBarWithoutValueLabelKeepsUpdating) {
    ProgressBar* bar = ProgressBar::create(1);
    // From here on update has no label to write to and must still carry the value through.
    bar->removeValueLabel();
    EXPECT_EQ(bar->getValueLabel(), nullptr);
    bar->setValue(0.5f);
    bar->update(0.1f);
    EXPECT_FLOAT_EQ(bar->displayedValue, 0.5f);
}

TEST_F(BarsGlTest, CircleArcIsChainedSixDegreeChords) {
    CircleProgressBar* gauge = CircleProgressBar::create();
    ASSERT_NE(gauge, nullptr);
    const uint32_t one = verticesPerSegment();
    // Init draws 0.9 at the default diameter: 324 degrees, 54 chords.
    EXPECT_EQ(gauge->getRing()->vertexCount(), 54u * one);
    gauge->setDiameter(40.0f);
    EXPECT_EQ(gauge->getContentSize(), engine::Size(40.0f, 40.0f));
    // The background is scaled from a picture 128 wide, so its scale follows the diameter.
    EXPECT_FLOAT_EQ(gauge->getBackground()->getScale(), 40.0f / 128.0f);
    EXPECT_EQ(gauge->getRing()->getPosition(), Point(20.0f, 20.0f));

    const struct {
        float value;
        uint32_t strokes;
    } cases[] = {{0.0f, 0}, {1.0f, 60}, {0.5f, 30}, {0.01f, 1}, {0.26f, 16}};
    // A started chord counts as a whole one: 0.01 is 3.6 degrees and takes 1 stroke, 0.26 is 93.6
    // degrees, or 15.6 chords, and takes 16.
    for (const auto& c : cases) {
        gauge->setProgress(c.value);
        EXPECT_EQ(gauge->getRing()->vertexCount(), c.strokes * one) << c.value;
    }
    gauge->setProgress(0.5f);
    EXPECT_EQ(gauge->getBarColor(), colorFromHsl(60, 100, 50));
    gauge->setProgress(1.0f);
    EXPECT_EQ(gauge->getBarColor(), (engine::RgbColor{0, 255, 0}));
}

TEST_F(BarsGlTest, CircleTicksAndRedrawRules) {
    CircleProgressBar* gauge = CircleProgressBar::create();
    gauge->setDiameter(40.0f);
    gauge->style = CircleProgressBar::StyleTicks;
    const uint32_t one = verticesPerSegment();
    gauge->setProgress(1.0f);
    EXPECT_EQ(gauge->getRing()->vertexCount(), 25u * one);  // 24 ticks and a dot at 360
    gauge->setProgress(0.0f);
    EXPECT_EQ(gauge->getRing()->vertexCount(), one);  // only the dot at 0

    // The same value again draws nothing new; a hidden gauge keeps its drawing.
    gauge->style = CircleProgressBar::StyleArc;
    // An arc at 0 has no strokes, so the dot still being there proves that changing the style
    // alone does not redraw.
    gauge->setProgress(0.0f);
    EXPECT_EQ(gauge->getRing()->vertexCount(), one);
    gauge->setVisible(false);
    // The value is stored although the ring is not redrawn. Setting the same 0.5 once the gauge is
    // visible therefore counts as no change, and the old dot stays until a different value
    // arrives.
    gauge->setProgress(0.5f);
    EXPECT_EQ(gauge->getProgress(), 0.5f);
    EXPECT_EQ(gauge->getRing()->vertexCount(), one);
    gauge->setVisible(true);
    gauge->setProgress(0.5f);
    EXPECT_EQ(gauge->getRing()->vertexCount(), one);
    gauge->setProgress(0.25f);
    EXPECT_EQ(gauge->getRing()->vertexCount(), 15u * one);

    // A style that is neither arc nor ticks clears the ring and draws nothing in its place. The
    // progress has to change as well, or the old strokes would remain.
    gauge->style = 7;
    gauge->setProgress(0.75f);
    EXPECT_EQ(gauge->getRing()->vertexCount(), 0u);

    gauge->setLabelText("HULL");
    gauge->setLabelText("SHIELD");
    gauge->setProgress(0.7f);
    ASSERT_NE(gauge->getLabel(), nullptr);
    EXPECT_EQ(gauge->getLabel()->getLabelText(), "SHIELD");
    // The label's bottom middle sits on the top middle of the 40 x 40 gauge, so the text stands
    // above it; the second text replaces the first.
    EXPECT_EQ(gauge->getLabel()->getPosition(), Point(20.0f, 40.0f));
    EXPECT_EQ(gauge->getLabel()->getAnchorPoint(), Point(0.5f, 0.0f));
}
