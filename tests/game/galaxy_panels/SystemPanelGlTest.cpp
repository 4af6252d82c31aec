// The star system panel on the test display at 1920 x 1080, for a defence
// fort and a metal extractor: the slider at the current strength costs
// nothing and is refused, a higher strength is paid and stored (the
// extractor's as the share it charged for), the floating number, and a click
// on the shown system closing the panel. Screenshots in the build folder:
// system_panel_defence.png, system_panel_extractor.png.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CataloguePanelGlFixture.h"
#include "engine/render/LabelBMFont.h"
#include "game/galaxy/StarSystemData.h"
#include "game/galaxy_panels/StarSystemInfoPanel.h"
#include "game/gui/GuiSlider.h"
#include "game/gui/GuiWidget.h"
#include "game/gui/ProgressBar.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/ProfileServices.h"

namespace {

using engine::Point;
using namespace game;

// The fixture adds two things to the base one: a record of the texts sent through the galaxy
// view's message service, and a copy of the shared difficulty balance. difficultyBalance() hands
// out a reference to one object, so the prices a test writes there would carry over into later
// tests if TearDown did not put the copy back.
class SystemPanelGlTest : public catalogue_test::CataloguePanelGlTest {
protected:
    void SetUp() override {
        CataloguePanelGlTest::SetUp();
        // A skip in the base SetUp returns only from that function, so this one has to stop by
        // itself.
        if (IsSkipped()) {
            return;
        }
        savedBalance_ = difficultyBalance();
        profileServices().galaxyViewMessage = [this](const std::string& text, float, int) { messages.push_back(text); };
    }
    void TearDown() override {
        // After a skip savedBalance_ was never filled, and writing it back would replace the real
        // balance with defaults.
        if (!IsSkipped()) {
            difficultyBalance() = savedBalance_;
        }
        CataloguePanelGlTest::TearDown();
    }
    static std::string text(engine::LabelBMFont* label) { return label->getLabelText(); }

    // In order of arrival, so back() is the answer to the latest press; the two numbers sent with
    // a text are dropped.
    std::vector<std::string> messages;

private:
    DifficultyBalance savedBalance_;
};

TEST_F(SystemPanelGlTest, BothFortifications) {
    DifficultyBalance& balance = difficultyBalance();
    balance.FORT_DEFENSE_MIN_VALUE = 10.0f;
    balance.FORT_DEFENSE_MAX_VALUE = 100.0f;
    balance.FORT_DEFENSE_MAX_COST = 1000.0f;
    balance.GALAXY_WEAPON_FORTIFY_DEFENSE_PRICE = 300.0f;
    balance.FORT_EXTRACTION_MIN_VALUE = 20.0f;
    balance.FORT_EXTRACTION_MAX_VALUE = 100.0f;
    balance.FORT_EXTRACTION_MAX_COST = 800.0f;
    balance.GALAXY_WEAPON_FORTIFY_EXTRACTION_PRICE = 400.0f;
    StarSystemData defence;
    defence.systemId = 7;
    defence.fortificationType = FortificationDefence;
    defence.conquerState = 2;
    defence.attackState = 40.0f;
    StarSystemData extractor;
    extractor.systemId = 8;
    extractor.fortificationType = FortificationExtraction;
    extractor.conquerState = 2;
    // The extractor's strength is a percentage of maxMetalExtraction: 20 % of 60 gives the 12 read
    // from the counter below.
    extractor.extractionState = 20.0f;
    extractor.maxMetalExtraction = 60.0f;

    StarSystemInfoPanel* panel = StarSystemInfoPanel::create();
    ASSERT_NE(panel, nullptr);
    panel->shownPosition = Point(835.0f, 340.0f);
    panel->hiddenPosition = Point(835.0f, 1680.0f);
    // The panel starts at its hidden place, so opening it has to move it by 1340 units.
    panel->setPosition(panel->hiddenPosition);
    root_->addChild(panel);
    std::vector<Point> zooms;
    panel->zoomAtPoint = [&zooms](Point at, float) { zooms.push_back(at); };
    onFrame = [panel](float dt) { panel->update(dt); };
    profile().resourceAmount = 1000.0f;

    panel->toggleForSystem(&defence);
    advance(0.7f);
    EXPECT_EQ(text(panel->titleLabel()), "DEFENSE SYSTEM");
    // The slider works in shares of the maximum: a strength of 40 out of 100 stands at 0.4.
    EXPECT_NEAR(panel->slider()->getBar()->displayedValue, 0.4f, 1e-3f);
    EXPECT_EQ(text(panel->costLabel()), "0") << "the slider at the current strength costs nothing";
    EXPECT_EQ(text(panel->currentLabel()), "40");
    panel->widgetEvent(StarSystemInfoPanel::upgradeTag, GuiEventReleased, nullptr);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "can't downgrade a fortification");
    EXPECT_FLOAT_EQ(profile().resourceAmount, 1000.0f);
    // Opening the panel asked for one zoom, and the refused press added none.
    ASSERT_EQ(zooms.size(), 1u);
    EXPECT_EQ(zooms[0], defence.position + Point(360.0f, 0.0f));

    // 30 more points out of 100, at a full cost of 1000, come to 300 and leave 700 of the 1000.
    panel->slider()->setValue(0.7f);
    advance(0.6f);
    EXPECT_EQ(text(panel->costLabel()), "300");
    panel->widgetEvent(StarSystemInfoPanel::upgradeTag, GuiEventReleased, nullptr);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "fortification upgraded");
    // The strength follows the bar's displayed value, which may stop just short of 0.7. Half a
    // point of strength is worth 5 resources at 10 per point, hence the two tolerances.
    EXPECT_NEAR(defence.attackState, 70.0f, 0.5f);
    EXPECT_NEAR(profile().resourceAmount, 700.0f, 5.0f);
    advance(0.3f);
    ASSERT_NE(panel->floatingLabel(), nullptr);
    EXPECT_GT(panel->floatingLabel()->getScale(), 1.5f) << "the new strength rises from the counter";
    drawFrame();
    saveScreenshot("system_panel_defence");

    // The panel is still open for the fort; another system switches it over instead of closing it.
    panel->toggleForSystem(&extractor);
    advance(0.8f);
    EXPECT_EQ(panel->shownSystem(), &extractor);
    EXPECT_EQ(text(panel->titleLabel()), "EXTRACTION SYSTEM");
    EXPECT_EQ(text(panel->currentLabel()), "12") << "20 % of 60";
    panel->slider()->setValue(0.5f);
    advance(0.6f);
    drawFrame();
    saveScreenshot("system_panel_extractor");
    panel->widgetEvent(StarSystemInfoPanel::upgradeTag, GuiEventReleased, nullptr);
    // The stored strength must match the share on the bar at the press, while the next check
    // allows for the bar's small distance from 0.5.
    EXPECT_FLOAT_EQ(extractor.extractionState, 100.0f * panel->slider()->getBar()->displayedValue);
    EXPECT_NEAR(extractor.extractionState, 50.0f, 0.5f);

    // Clicking the shown system closes the panel.
    panel->toggleForSystem(&extractor);
    // The system is let go at the click itself, before the panel has slid away.
    EXPECT_EQ(panel->shownSystem(), nullptr);
    advance(0.6f);
    EXPECT_NEAR(panel->getPosition().y, panel->hiddenPosition.y, 5.0f);
}

}  // namespace
