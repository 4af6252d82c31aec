/*
 * Lets the player choose the ship class and the design slot that the designer edits. Releases come
 * in through widgetEvent and go on to the slot or class handler; both stop before touching the
 * model if unsaved changes must first be asked about. The slot buttons lie stacked in one place
 * with the selected one on top, and fan out downwards while the list is open. The model holds the
 * slot and class being edited, while the selected button, the indicator and shipClass_ are only
 * what is shown, so whoever changes the model must update these too.
 */
#include "game/designer/ShipClassSelector.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "game/designer/DesignModel.h"
#include "game/designer/ShipBuilder.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/MenuClock.h"
#include "game/gui/MoveToNonLinear.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PanelParts.h"
#include "game/shell/GameState.h"
#include "game/shell/ProfilePictures.h"

namespace game {

using engine::Point;

namespace {

constexpr int released = 1003;
constexpr float width = 275.0f;
constexpr float height = 80.0f;
constexpr int classButtonSize = 40;
constexpr int slotButtonSize = 80;
constexpr float slotSpacing = 90.0f;
constexpr float indicatorSlide = 0.25f;

// Running actions are stopped first, so that two moves never pull at one node; the new move starts
// from wherever the node has got to.
void slide(engine::Node* node, float seconds, Point target) {
    node->cancelActions();
    node->startAction(MoveToNonLinear::create(seconds, target));
}

}  // namespace

ShipClassSelector::ShipClassSelector(ShipBuilder& builder) : builder_(builder) {}

ShipClassSelector::~ShipClassSelector() = default;

ShipClassSelector* ShipClassSelector::create(ShipBuilder& builder) {
    auto* selector = new ShipClassSelector(builder);
    if (!selector->init()) {
        delete selector;
        return nullptr;
    }
    selector->autorelease();
    return selector;
}

bool ShipClassSelector::init() {
    if (!Node::init()) {
        return false;
    }
    setContentSize(engine::Size(width, height));
    menu_ = GuiMenu::create(this);
    if (menu_ == nullptr) {
        return false;
    }
    addChild(menu_);
    // Each row names the member that receives its button, which setShipClass needs later. The x
    // values are right edges: 195 and 245 with buttons 40 wide give spans of 155 to 195 and 205 to
    // 245, and the type label at 200 stands midway.
    const struct {
        int tag;
        const char* image;
        const char* tooltip;
        float x;
        GuiButton** button;
    } classes[] = {{motherShipTag, "ship_class_size_big.png", "mothership", width - 80.0f, &motherShipButton_},
                   {destroyerTag, "ship_class_size_medium.png", "destroyer", width - 30.0f, &destroyerButton_}};
    for (const auto& c : classes) {
        GuiButton* button = createIconButton(c.tag, classButtonSize, classButtonSize, c.image);
        if (button == nullptr) {
            return false;
        }
        button->setAnchorPoint(Point(1.0f, 0.5f));
        button->setPosition(Point(c.x, height / 2.0f - 20.0f));
        button->tooltip = c.tooltip;
        menu_->addWidget(button);
        *c.button = button;
    }
    indicator_ = createGlowSymbol("ship_class_indicator.png", Point(0.5f, 0.5f), Point(), this, 1, 1.0f);
    typeLabel_ = createLabel("futurism_16p.fnt", "type", Point(0.5f, 0.0f), Point(width - 75.0f, height / 2.0f + 3.0f),
                             this, 0, 1.0f);
    slotLabel_ = createLabel("futurism_16p.fnt", "design slot", Point(0.5f, 0.0f), Point(40.0f, height / 2.0f + 3.0f),
                             this, 0, 1.0f);
    // Comes last because it uses the buttons and the indicator. No slot buttons exist yet, so the
    // picture refresh returns at once.
    setShipClass(0);
    return true;
}

// Changes only what is shown, not the model. Any class other than 2 marks the mothership button.
void ShipClassSelector::setShipClass(int32_t shipClass) {
    shipClass_ = shipClass;
    GuiButton* chosen = shipClass == 2 ? destroyerButton_ : motherShipButton_;
    if (indicator_ != nullptr && chosen != nullptr) {
        const engine::Size size = chosen->getContentSize();
        const Point anchor = chosen->getPosition();
        // The button's position is the middle of its right edge, so half the width leads to its
        // centre. For the destroyer at (245, 20) with a size of 40, the indicator goes to (225,
        // -15), below the button.
        slide(indicator_, indicatorSlide, Point(anchor.x - size.width / 2.0f, anchor.y - size.height / 2.0f - 15.0f));
    }
    if (!slots_.empty()) {
        selectSlotButton(slots_.front().button);
    }
    refreshDesignSlots();
}

// The selected button is raised above the stack and enabled; the one before it drops back and is
// disabled. Null leaves no button selected.
void ShipClassSelector::selectSlotButton(GuiButton* button) {
    if (selected_ != nullptr) {
        selected_->setZOrder(0);
        selected_->setDisabled(true);
    }
    selected_ = button;
    if (selected_ != nullptr) {
        selected_->setDisabled(false);
        selected_->setZOrder(7);
    }
}

void ShipClassSelector::createDesignSlotButtons() {
    forgetProfilePictures();
    if (builder_.profile() == nullptr) {
        return;
    }
    // Only missing buttons are made, so later calls add no duplicates. If one cannot be made,
    // those already built stay and the next call goes on from there.
    while (slots_.size() < static_cast<std::size_t>(slotCount)) {
        const int index = static_cast<int>(slots_.size());
        GuiButton* button = createIconButton(firstSlotTag + index, slotButtonSize, slotButtonSize, "");
        if (button == nullptr) {
            return;
        }
        const Point collapsed(40.0f, height / 2.0f - 43.0f);
        button->setAnchorPoint(Point(0.5f, 0.5f));
        button->setPosition(collapsed);
        button->setDisabled(true);
        engine::logMessage("slot_button_created_with_disable_state: %d", button->isDisabled() ? 1 : 0);
        menu_->addWidget(button);
        // All buttons share the collapsed place (40, -3). Opened, the first goes to y -93, the
        // second to -183, and so on down.
        slots_.push_back({button, collapsed, Point(collapsed.x, collapsed.y - slotSpacing * static_cast<float>(index + 1))});
        if (selected_ == nullptr) {
            selectSlotButton(button);
            if (slotLabel_ != nullptr) {
                slotLabel_->setAnchorPoint(Point(0.5f, 1.0f));
                slotLabel_->setPosition(collapsed + Point(0.0f, static_cast<float>(slotButtonSize) / 2.0f + 21.0f));
            }
        }
    }
}

void ShipClassSelector::refreshDesignSlots() {
    // The empty slot list is tested first, which lets init get here before any profile or host
    // entry is there.
    if (slots_.empty() || builder_.profile() == nullptr || !GameState::instance().galaxyLoaded ||
        !builder_.host().designSlotImages) {
        return;
    }
    const std::vector<engine::Sprite*> images = builder_.host().designSlotImages(shipClass_);
    for (std::size_t i = 0; i < images.size() && i < slots_.size(); ++i) {
        if (images[i] == nullptr || images[i]->getTexture() == nullptr) {
            continue;
        }
        // The pictures are not owned here, so each button gets a sprite of its own sharing the
        // texture. The colour belongs to the sprite and must be copied separately. Skipped entries
        // keep their picture and tooltip.
        engine::Sprite* copy = engine::Sprite::createFromTexture(images[i]->getTexture());
        if (copy == nullptr) {
            continue;
        }
        copy->setColor(images[i]->getColor());
        slots_[i].button->setImageNode(copy);
        slots_[i].button->tooltip = "design " + std::to_string(i + 1);
    }
}

void ShipClassSelector::expandSlotList() {
    if (expanded_ || slots_.empty()) {
        return;
    }
    // Later buttons move a little longer: four slots take 0.5, 0.525, 0.55 and 0.575 seconds. The
    // test for an empty list above also keeps this from dividing by zero.
    const float step = 0.1f / static_cast<float>(slots_.size());
    for (std::size_t k = 0; k < slots_.size(); ++k) {
        // The selected button stays at the stack's place as the handle that closes the list, so
        // its own place in the fan remains empty.
        if (slots_[k].button == selected_) {
            continue;
        }
        slide(slots_[k].button, 0.5f + static_cast<float>(k) * step, slots_[k].expanded);
        slots_[k].button->setDisabled(false);
    }
    expanded_ = true;
}

void ShipClassSelector::collapseSlotList() {
    if (!expanded_ || slots_.empty()) {
        return;
    }
    const float step = 0.1f / static_cast<float>(slots_.size());
    for (std::size_t k = 0; k < slots_.size(); ++k) {
        // The selected button slides too, unlike on opening, because it may just have been chosen
        // out in the fan.
        slide(slots_[k].button, 0.5f + static_cast<float>(k) * step, slots_[k].collapsed);
        if (slots_[k].button != selected_) {
            slots_[k].button->setDisabled(true);
        }
    }
    expanded_ = false;
}

// True means the question was put and the caller must give up its change. The click is not kept,
// so the player has to click again after answering.
bool ShipClassSelector::askToSave() {
    if (!builder_.model().unsavedChanges()) {
        return false;
    }
    builder_.askSaveCurrentDesign();
    return true;
}

void ShipClassSelector::widgetEvent(int widgetTag, int eventCode, engine::Node* sender) {
    // The designer sends every widget event here, so foreign tags and other codes are dropped
    // first.
    const bool slotTag = widgetTag >= firstSlotTag && widgetTag <= lastSlotTag;
    if (eventCode != released || (!slotTag && widgetTag != motherShipTag && widgetTag != destroyerTag)) {
        return;
    }
    // Only slot releases start this wait, but it holds back class buttons as well.
    if (menuClock - lastSlotRelease_ < clickInterval) {
        return;
    }
    if (slotTag) {
        slotReleased(widgetTag, dynamic_cast<GuiButton*>(sender));
        lastSlotRelease_ = menuClock;
    } else {
        classReleased(widgetTag);
    }
}

void ShipClassSelector::slotReleased(int tag, GuiButton* sender) {
    // Model slots count from 1: firstSlotTag gives 1 and the tag after it gives 2, while slots_
    // counts from 0.
    const int32_t slot = tag - (firstSlotTag - 1);
    // Opening or closing the list changes no design, so it comes before the question about saving.
    if (sender != nullptr && sender == selected_) {
        if (expanded_) {
            collapseSlotList();
        } else {
            expandSlotList();
        }
        return;
    }
    // Asked before the button is selected, so that a change given up leaves the shown slot in step
    // with the model.
    if (askToSave()) {
        return;
    }
    selectSlotButton(sender);
    DesignModel& model = builder_.model();
    if (slot != model.slot()) {
        model.setSlot(slot, false);
    }
    engine::logMessage("SLOT SET TO: %d", slot);
    collapseSlotList();
}

void ShipClassSelector::classReleased(int tag) {
    if (askToSave()) {
        return;
    }
    DesignModel& model = builder_.model();
    // The class numbers used here are 0 for the mothership and 2 for the destroyer.
    const int32_t shipClass = tag == motherShipTag ? 0 : 2;
    if (shipClass == 0) {
        // The mothership has one slot: slot 1 of the class shown comes first.
        if (model.slot() != 1) {
            model.setSlot(1, false);
        }
        if (model.shipClass() != 0) {
            model.setShipClass(0, false);
        }
    } else if (model.shipClass() != 2) {
        model.setShipClass(2, false);
    }
    classShown(shipClass);
}

void ShipClassSelector::classShown(int32_t shipClass) {
    // The palette shows its category again even when the class stayed.
    if (builder_.host().shipClassChanged) {
        builder_.host().shipClassChanged(shipClass);
    }
    // Runs after the host was told, and brings back the first slot button and the class's
    // pictures.
    setShipClass(shipClass);
}

}  // namespace game
