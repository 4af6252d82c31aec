// The designer's game tips and slide show beside the ship at 1920 x 1080:
// each opens where the build area, the statistics column and the
// validator's caption stay in sight, and only one of them shows at a time.
// The screenshots of each stay in the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "DesignerWindowGlFixture.h"
#include "engine/base/Array.h"
#include "engine/base/Geometry.h"
#include "engine/render/LabelBMFont.h"
#include "game/designer/DesignModel.h"
#include "game/designer/DesignerTeaching.h"
#include "game/designer/ShipBuilder.h"
#include "game/designer/ValidatorLabels.h"
#include "game/gui/GuiSwitch.h"
#include "game/gui/GuiWidget.h"
#include "game/menus/GameTip.h"
#include "game/menus/GameTipsSystem.h"
#include "game/menus/TutorialPanel.h"
#include "game/menus/TutorialSlide.h"
#include "game/shell/GameSettings.h"
#include "support/DesignerScenario.h"

namespace {

using engine::Point;
using engine::Rect;

constexpr int released = 1003;

class DesignerTeachingGlTest : public designer_gl::DesignerWindowGlTest {
protected:
    void SetUp() override {
        DesignerWindowGlTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        game::GameSettings::instance().disableGameTips = false;
        game::GameSettings::instance().validityCheck = true;
    }

    void TearDown() override {
        game::GameSettings::instance().validityCheck = false;
        DesignerWindowGlTest::TearDown();
    }

    // What must stay in sight: the build area, the statistics column and
    // the validator's caption and lines that show.
    std::vector<std::pair<std::string, Rect>> keptInSight() const {
        const game::DesignModel& model = builder_->model();
        const auto corners = model.buildAreaCorners();
        const Point low = model.view().toScreen(corners[0]);
        const Point high = model.view().toScreen(corners[2]);
        std::vector<std::pair<std::string, Rect>> kept{
            {"build area", Rect(low.x, low.y, high.x - low.x, high.y - low.y)}};
        for (engine::LabelBMFont* label : builder_->statisticsLabels()) {
            kept.emplace_back(label->getLabelText(), worldBox(label));
        }
        game::ValidatorLabels& validator = builder_->validatorLabels();
        if (validator.caption()->isVisible()) {
            kept.emplace_back("invalid design", worldBox(validator.caption()));
        }
        for (engine::LabelBMFont* line : validator.lines()) {
            if (line->isVisible()) {
                kept.emplace_back(line->getLabelText(), worldBox(line));
            }
        }
        return kept;
    }
    // The boxes of the designer's shown widgets (what takes clicks) outside
    // the slides and the tips.
    std::vector<std::pair<std::string, Rect>> clickable() const {
        std::vector<std::pair<std::string, Rect>> found;
        const std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
            const game::DesignerTeaching& teaching = builder_->teaching();
            if (!node->isVisible() || node == teaching.slides || node == teaching.tips) {
                return;
            }
            if (auto* widget = dynamic_cast<game::GuiWidget*>(node); widget != nullptr && !widget->isDisabled()) {
                found.emplace_back("widget " + std::to_string(widget->getTag()) + " " + widget->tooltip,
                                   worldBox(widget));
            }
            if (engine::Array* children = node->getChildren()) {
                for (uint32_t i = 0; i < children->count(); ++i) {
                    walk(static_cast<engine::Node*>(children->objectAt(i)));
                }
            }
        };
        walk(builder_);
        return found;
    }
    // What the boxes cover of the kept things and the widgets.
    std::vector<std::string> covered(const std::vector<Rect>& boxes) const {
        std::vector<std::pair<std::string, Rect>> named = keptInSight();
        for (auto& widget : clickable()) {
            named.push_back(std::move(widget));
        }
        std::vector<std::string> hits;
        for (const auto& [name, place] : named) {
            if (std::any_of(boxes.begin(), boxes.end(), [&](const Rect& box) { return box.intersectsRect(place); })) {
                hits.push_back(name);
            }
        }
        return hits;
    }
    Rect buildArea() const { return keptInSight().front().second; }
    std::vector<Rect> slideBoxes() const {
        game::TutorialPanel* slides = builder_->teaching().slides;
        std::vector<Rect> boxes{worldBox(slides)};
        for (game::GuiSwitch* toggle : slides->indexToggles) {
            boxes.push_back(worldBox(toggle));
        }
        return boxes;
    }
    // At rest there (the slides' easing stops a few units short of its end).
    static bool at(engine::Node* node, Point place) { return node->getPosition().distanceTo(place) < 5.0f; }
};

TEST_F(DesignerTeachingGlTest, TipsAndSlidesOpenBesideTheShipOneAtATime) {
    ASSERT_NO_FATAL_FAILURE(open());
    design_fixture::ScenarioNumbers roles;
    ASSERT_NO_FATAL_FAILURE(generateCatalogue(20240611u, roles));
    const game::DesignerTeaching& teaching = builder_->teaching();
    game::TutorialPanel* slides = teaching.slides;
    game::GameTipsSystem* tips = teaching.tips;
    ASSERT_NE(slides, nullptr);
    ASSERT_NE(tips, nullptr);
    settle(1.5f);
    const Rect centred = buildArea();
    ASSERT_GT(clickable().size(), 20u) << "the palette's, switches' and commands' widgets";

    // The first turret opens the rotation slide by itself (a ship without
    // armour, so the armour slide does not follow).
    roles.armour = -1;
    ASSERT_GT(design_fixture::buildSampleMothership(builder_->model(), *profile().techTree, 56, roles), 20);
    settle(1.0f);
    settle(1.0f);
    ASSERT_TRUE(slides->isOpen);
    EXPECT_EQ(slides->slides[static_cast<std::size_t>(slides->currentSlide)]->name, "rotation");
    EXPECT_TRUE(at(slides, *slides->shownPosition));
    EXPECT_LT(buildArea().getMaxX(), centred.getMaxX()) << "the design glided left to make room";
    EXPECT_EQ(covered(slideBoxes()), std::vector<std::string>{});
    drawFrame();
    saveScreenshot("designer_rotation_slide");
    slides->close();
    settle(1.5f);
    ASSERT_FALSE(slides->isVisible());
    EXPECT_TRUE(buildArea() == centred) << "and back once the slides have gone";

    // The part-count tip the opening queued (the profile's limit has grown)
    // waited for the slides to go.
    settle(1.1f);
    settle(1.1f);
    ASSERT_EQ(tips->currentType, game::TipPartCount);
    EXPECT_TRUE(at(tips, tips->shownPosition));
    EXPECT_EQ(covered({worldBox(tips)}), std::vector<std::string>{});
    drawFrame();
    saveScreenshot("designer_tip_part_count");
    tips->dismissTip();
    settle(1.1f);

    // Saving a ship below the recommended specs: its reason at the top, the
    // tip beside the ship.
    builder_->widgetEvent(game::ShipBuilder::SaveTag, released, nullptr);
    settle(1.1f);
    settle(1.1f);
    settle(1.1f);
    ASSERT_EQ(tips->currentType, game::TipRecommendedSpecs);
    ASSERT_TRUE(builder_->validatorLabels().caption()->isVisible());
    EXPECT_EQ(covered({worldBox(tips)}), std::vector<std::string>{});
    drawFrame();
    saveScreenshot("designer_tip_recommended_specs");

    // The help button opens the slides at the first one: the tip steps
    // aside into the queue and comes back once the slides have gone.
    builder_->widgetEvent(game::ShipBuilder::HelpTag, released, nullptr);
    EXPECT_EQ(tips->currentType, -1);
    ASSERT_EQ(tips->queue.size(), 1u);
    EXPECT_EQ(tips->queue.front().type, game::TipRecommendedSpecs);
    settle(1.1f);
    settle(1.1f);
    EXPECT_EQ(slides->currentSlide, 0);
    EXPECT_TRUE(at(tips, tips->hiddenPosition)) << "no tip over the slides";
    EXPECT_EQ(tips->currentType, -1) << "the tip waits while the slides show";
    EXPECT_EQ(covered(slideBoxes()), std::vector<std::string>{});
    drawFrame();
    saveScreenshot("designer_first_slide");
    builder_->widgetEvent(game::ShipBuilder::HelpTag, released, nullptr);
    EXPECT_FALSE(slides->isOpen);
    settle(1.1f);
    settle(1.1f);
    settle(1.1f);
    EXPECT_EQ(tips->currentType, game::TipRecommendedSpecs) << "back once the slides have gone";
}

}  // namespace
