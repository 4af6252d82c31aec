// The designer's class and slot selector on its window: the slot buttons,
// the guard against quick clicks, the save prompt for unsaved changes and
// the slot a class change leaves.
#include <gtest/gtest.h>

#include "ShipBuilderGlFixture.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "game/designer/DesignModel.h"
#include "game/designer/ShipClassSelector.h"
#include "game/gui/ConfirmDialog.h"
#include "game/gui/GuiButton.h"
#include "game/gui/MenuClock.h"

namespace {

using designer_gl::ShipBuilderGlTest;
using game::ShipClassSelector;

constexpr int released = 1003;

class ShipClassSelectorGlTest : public ShipBuilderGlTest {
protected:
    void SetUp() override {
        ShipBuilderGlTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        selector_ = window_->classSelector();
        ASSERT_NE(selector_, nullptr);
        window_->openForPlayer(profile());
        window_->host().shipClassChanged = [this](int32_t) { ++classShown_; };
    }

    // A release on a selector button, as its menu reports it.
    void release(game::GuiButton* button) { selector_->widgetEvent(button->getTag(), released, button); }
    game::GuiButton* slotButton(int index) const { return selector_->slotButtons()[static_cast<std::size_t>(index)].button; }
    void wait(float seconds) { game::menuClock += seconds; }

    ShipClassSelector* selector_ = nullptr;
    int classShown_ = 0;
};

TEST_F(ShipClassSelectorGlTest, SlotButtonsAreMadeOnceAndTheListUnfolds) {
    ASSERT_EQ(selector_->slotButtons().size(), 6u);
    selector_->createDesignSlotButtons();
    EXPECT_EQ(selector_->slotButtons().size(), 6u);
    EXPECT_EQ(selector_->selectedSlotButton(), slotButton(0));
    for (int i = 1; i < 6; ++i) {
        EXPECT_TRUE(slotButton(i)->isDisabled()) << "a collapsed list offers only the selected slot";
        EXPECT_EQ(slotButton(i)->getTag(), ShipClassSelector::firstSlotTag + i);
    }

    // The selected slot toggles the list; a second click within 0.5 s is
    // ignored, whatever button it is on.
    wait(1.0f);
    release(slotButton(0));
    EXPECT_TRUE(selector_->expanded());
    EXPECT_FALSE(slotButton(3)->isDisabled());
    wait(0.2f);
    release(slotButton(0));
    release(selector_->destroyerButton());
    EXPECT_TRUE(selector_->expanded());
    EXPECT_EQ(window_->model().shipClass(), 0);

    // Another slot is chosen and the list folds.
    wait(0.4f);
    release(slotButton(3));
    EXPECT_EQ(window_->model().slot(), 4);
    EXPECT_EQ(selector_->selectedSlotButton(), slotButton(3));
    EXPECT_FALSE(selector_->expanded());
    EXPECT_TRUE(slotButton(0)->isDisabled());
    advance(0.8f);
    EXPECT_NEAR(slotButton(5)->getPosition().y, selector_->slotButtons()[5].collapsed.y, 1.0f);

    // Events the designer forwards with other tags are not the selector's.
    wait(1.0f);
    selector_->widgetEvent(28, released, nullptr);
    selector_->widgetEvent(ShipClassSelector::destroyerTag, 1001, selector_->destroyerButton());
    EXPECT_EQ(window_->model().shipClass(), 0);
}

TEST_F(ShipClassSelectorGlTest, UnsavedChangesAskFirstAndClassesKeepOrResetTheSlot) {
    game::DesignModel& model = window_->model();
    ASSERT_TRUE(model.setSlot(4, false));
    model.markChanged();
    wait(1.0f);
    release(selector_->destroyerButton());
    EXPECT_EQ(model.shipClass(), 0);
    const game::ConfirmDialog* dialog = window_->confirmDialog();
    EXPECT_EQ(dialog->getQuestionLabel()->getLabelText(), "Save current design?");
    const float top = window_->getContentSize().height;
    advance(1.0f);
    EXPECT_NEAR(dialog->getPosition().y + dialog->getHeight(), top - 200.0f, 5.0f) << "shown below the top edge (the slide eases in)";
    window_->hideConfirmDialog();
    advance(1.0f);
    EXPECT_GT(dialog->getPosition().y, top) << "hidden above the screen";
    model.markChanged();
    wait(1.0f);
    release(slotButton(0));
    EXPECT_TRUE(selector_->expanded()) << "the selected slot still toggles the list";
    wait(1.0f);
    release(slotButton(2));
    EXPECT_EQ(model.slot(), 4) << "no slot change over unsaved changes";

    // The destroyer keeps the slot number, the mothership goes back to slot 1.
    model.clearUnsavedChanges();
    wait(1.0f);
    release(selector_->destroyerButton());
    EXPECT_EQ(model.shipClass(), 2);
    EXPECT_EQ(model.slot(), 4);
    EXPECT_EQ(selector_->shipClass(), 2);
    const int shownBefore = classShown_;
    wait(1.0f);
    release(selector_->destroyerButton());
    EXPECT_GT(classShown_, shownBefore) << "the palette shows its category again";
    wait(1.0f);
    release(selector_->motherShipButton());
    EXPECT_EQ(model.shipClass(), 0);
    EXPECT_EQ(model.slot(), 1);
    advance(0.5f);
    const game::GuiButton* mothership = selector_->motherShipButton();
    EXPECT_NEAR(selector_->indicator()->getPosition().x,
                mothership->getPosition().x - mothership->getContentSize().width / 2.0f, 1.0f);
}

}  // namespace
