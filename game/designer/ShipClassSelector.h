#pragma once
// The designer's class and slot selector: the small panel with which the
// player picks the ship being edited, the class (mothership or destroyer,
// buttons 63 and 67, an indicator slides under the chosen one) and the
// design slot of that class (slot buttons 92500 + index, stacked on the
// selected one while collapsed, spread downwards 90 apart while expanded).
// A click loads the slot's saved design into the designer (or an empty
// one); with unsaved changes it asks "Save current design?" instead. The
// slot buttons show the pictures the fleet's ship collection shows.
//
// Its buttons report to its own menu; events the designer forwards with
// other tags are ignored. The selector owns no design: class, slot and
// designs live in the designer's model. Made by the designer for its
// lifetime (a child of it). Main thread only, inside the GL context.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class LabelBMFont;
class Sprite;
}  // namespace engine

namespace game {

class GuiButton;
class GuiMenu;
class ShipBuilder;

class ShipClassSelector : public engine::Node {
public:
    static constexpr int motherShipTag = 63;
    static constexpr int destroyerTag = 67;
    static constexpr int firstSlotTag = 92500;
    static constexpr int lastSlotTag = 95499;
    static constexpr int slotCount = 6;
    // Releases closer than this to the last handled slot release are ignored.
    static constexpr float clickInterval = 0.5f;

    struct SlotButton {
        GuiButton* button = nullptr;
        engine::Point collapsed;
        engine::Point expanded;
    };

    ~ShipClassSelector() override;
    // Autoreleased; null when the panel cannot be built.
    static ShipClassSelector* create(ShipBuilder& builder);
    bool init() override;

    // Shows a class (0 or 2): the indicator slides under its button, the
    // first slot button is selected, the pictures are refreshed.
    void setShipClass(int32_t shipClass);
    void selectSlotButton(GuiButton* button);
    // Builds the slot buttons once (a player is needed); later calls only
    // drop the texture cache so saved pictures are read again.
    void createDesignSlotButtons();
    // Puts the pictures of the fleet's designs on the slot buttons.
    void refreshDesignSlots();
    void expandSlotList();
    void collapseSlotList();

    void widgetEvent(int widgetTag, int eventCode, engine::Node* sender) override;

    int32_t shipClass() const { return shipClass_; }
    GuiButton* motherShipButton() const { return motherShipButton_; }
    GuiButton* destroyerButton() const { return destroyerButton_; }
    const std::vector<SlotButton>& slotButtons() const { return slots_; }
    GuiButton* selectedSlotButton() const { return selected_; }
    bool expanded() const { return expanded_; }
    engine::Sprite* indicator() const { return indicator_; }

private:
    explicit ShipClassSelector(ShipBuilder& builder);
    void slotReleased(int tag, GuiButton* sender);
    void classReleased(int tag);
    void classShown(int32_t shipClass);
    bool askToSave();

    ShipBuilder& builder_;
    GuiMenu* menu_ = nullptr;
    GuiButton* motherShipButton_ = nullptr;
    GuiButton* destroyerButton_ = nullptr;
    engine::Sprite* indicator_ = nullptr;
    engine::LabelBMFont* slotLabel_ = nullptr;
    engine::LabelBMFont* typeLabel_ = nullptr;
    std::vector<SlotButton> slots_;
    GuiButton* selected_ = nullptr;
    int32_t shipClass_ = -1;
    bool expanded_ = false;
    float lastSlotRelease_ = 0.0f;
};

}  // namespace game
