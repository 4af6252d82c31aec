// The counting label: its eased count, its text formats and its colour scale.
#include <gtest/gtest.h>

#include "GuiGlFixture.h"
#include "engine/render/LabelBMFont.h"
#include "game/gui/ColorHelpers.h"
#include "game/gui/LabelCounter.h"

using game::LabelCounter;
using gui_test::GuiGlTest;

namespace {

// Each test sets the counter's public fields and then calls tick by hand, so a count advances by
// exactly the time passed in and not by frame time.
class LabelCounterTest : public GuiGlTest {
protected:
    // Every call makes a new counter under root_, so cases in a loop start from default fields and
    // inherit no count, format or colour from the case before.
    LabelCounter* counter() {
        LabelCounter* made = LabelCounter::create();
        root_->addChild(made);
        return made;
    }
};

TEST_F(LabelCounterTest, CountsWithASineEaseOutFromTheShownValue) {
    LabelCounter* c = counter();
    c->tick(0.0f);
    EXPECT_EQ(c->valueLabel->getLabelText(), "0.0s") << "a fresh counter";

    c->displayFormat = LabelCounter::formatWholeNumber;
    c->setTargetValue(100.0f);
    // A count runs for 1.0 of tick time. Halfway the eased value is 100 * sin(pi / 4) = 70.71,
    // which the whole-number format cuts to "70"; a linear count would show "50".
    c->tick(0.5f);
    EXPECT_EQ(c->valueLabel->getLabelText(), "70");
    c->tick(0.5f);
    EXPECT_EQ(c->valueLabel->getLabelText(), "100");
    // Time past the end must be held at the end: the ticks now add up to 4.0, where an unclamped
    // sine would have swung back to 0.
    c->tick(3.0f);
    EXPECT_EQ(c->valueLabel->getLabelText(), "100");

    // A change during a count starts from the number on screen.
    c->setTargetValue(0.0f);
    // Halfway from 100 down to 0 the value is about 29.3, so the next target arrives while the
    // count is still between its ends.
    c->tick(0.5f);
    const float shown = c->currentValue;
    c->setTargetValue(50.0f);
    EXPECT_FLOAT_EQ(c->fromValue, shown);
    c->tick(0.0f);
    EXPECT_FLOAT_EQ(c->currentValue, shown);

    // The same value again counts from itself to itself.
    c->tick(2.0f);
    c->setTargetValue(50.0f);
    c->tick(0.3f);
    EXPECT_FLOAT_EQ(c->currentValue, 50.0f);
}

TEST_F(LabelCounterTest, FormatsCutTheFraction) {
    struct Case {
        int32_t format;
        bool percent;
        const char* suffix;
        float value;
        const char* text;
    };
    // The percent flag wins over both the format and the suffix: 9.99 with " m/s" gives "9%", and
    // 55.5 in seconds gives "55%". Fractions are cut, not rounded, so 9.99 shows "9" and 12.34
    // shows "12.3s".
    const Case cases[] = {
        {LabelCounter::formatWholeNumber, false, "", 9.99f, "9"},
        {LabelCounter::formatWholeNumber, false, " m/s", 120.5f, "120 m/s"},
        {LabelCounter::formatWholeNumber, true, " m/s", 9.99f, "9%"},
        {LabelCounter::formatSeconds, false, "", 12.34f, "12.3s"},
        {LabelCounter::formatSeconds, true, "", 55.5f, "55%"},
    };
    for (const Case& k : cases) {
        LabelCounter* c = counter();
        c->displayFormat = k.format;
        c->showPercent = k.percent;
        c->suffix = k.suffix;
        c->setTargetValue(k.value);
        // A full-length tick ends the count, so the text is made from the target itself and not
        // from an eased value.
        c->tick(1.0f);
        EXPECT_EQ(c->valueLabel->getLabelText(), k.text) << k.value;
    }
    // Any other format leaves the text as it was.
    LabelCounter* c = counter();
    c->displayFormat = 7;
    c->valueLabel->setLabelText("kept");
    c->setTargetValue(3.0f);
    c->tick(1.0f);
    EXPECT_EQ(c->valueLabel->getLabelText(), "kept");
}

TEST_F(LabelCounterTest, ColourScaleRunsRedYellowGreenAndSurvivesARangeOfZero) {
    struct Case {
        float range;
        bool reversed;
        float value;
        int hue;
    };
    // The hue is 120 * value / range held to 0..120, so 50 of 100 gives 60, 250 gives 120 and -30
    // gives 0; reversed counts down from 120. With a range of 0, a value of 0 gives hue 0 and a
    // positive one counts as full: 120, or 0 when reversed.
    const Case cases[] = {
        {100.0f, false, 0.0f, 0},     {100.0f, false, 50.0f, 60},  {100.0f, false, 100.0f, 120},
        {100.0f, false, 250.0f, 120}, {100.0f, true, 100.0f, 0},   {100.0f, true, 0.0f, 120},
        {100.0f, false, -30.0f, 0},   {0.0f, false, 0.0f, 0},      {0.0f, false, 5.0f, 120},
        {0.0f, true, 5.0f, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "range " << k.range << " value " << k.value << " reversed "
                                          << k.reversed);
        LabelCounter* c = counter();
        c->colorRange = k.range;
        c->colorReversed = k.reversed;
        c->setTargetValue(k.value);
        c->tick(1.0f);
        EXPECT_EQ(c->valueLabel->getColor(), game::colorFromHsl(k.hue, 100, 50));
    }
    // At -1 the colour is left alone.
    LabelCounter* plain = counter();
    // colorRange is not set here, so this check also depends on its default.
    plain->valueLabel->setColor({1, 2, 3});
    plain->setTargetValue(10.0f);
    plain->tick(1.0f);
    EXPECT_EQ(plain->valueLabel->getColor(), (engine::RgbColor{1, 2, 3}));
}

TEST_F(LabelCounterTest, LayoutFollowsTheValueWithoutATitleAndTheTitleWhenCentred) {
    LabelCounter* c = counter();
    c->setFonts("futurism_16p.fnt", "futurism_24p.fnt");
    EXPECT_TRUE(c->titleLabel->getLabelText().empty());
    EXPECT_EQ(c->valueLabel->getFontFile(), "futurism_24p.fnt");
    c->setTargetValue(1234.0f);
    c->tick(1.0f);
    // Compared after the tick, since the value label's size changes with its text.
    EXPECT_EQ(c->getContentSize(), c->valueLabel->getContentSize());

    LabelCounter* centred = counter();
    centred->centered = true;
    centred->setTitle("HULL STRENGTH");
    centred->displayFormat = LabelCounter::formatWholeNumber;
    centred->setTargetValue(7.0f);
    centred->tick(1.0f);
    const float titleWidth = centred->titleLabel->getContentSize().width;
    // The one-digit value is narrower than the title, so the title sets the width and the value is
    // centred on half of it.
    EXPECT_FLOAT_EQ(centred->getContentSize().width, titleWidth);
    EXPECT_FLOAT_EQ(centred->valueLabel->getPositionX(), titleWidth / 2.0f);
    EXPECT_FLOAT_EQ(centred->valueLabel->getAnchorPoint().x, 0.5f);
    EXPECT_FLOAT_EQ(centred->titleLabel->getPositionY(), LabelCounter::titleOffset);
}

}  // namespace
