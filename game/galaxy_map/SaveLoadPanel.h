#pragma once
// SaveLoadPanel is the galaxy map's save and load window: three slot buttons
// that show each save slot's turn and time, a close button and a note on the
// automatic saves. The galaxy map opens it from its in-game menu in save or
// load mode; the panel then slides in from above the screen and the map's
// HUD slides out, and closing reverses both.
//
// In save mode a released slot button saves the live game (player file and
// galaxy files) and copies it into that slot; the player is told "game
// saved" only when all of it worked, and "game could not be saved" otherwise
// (the slot then keeps its previous save). In load mode a released slot
// button that holds a save whose every file reads whole (saveSlotIsSound)
// marks the slot in GameState for the battle-loading window, whose
// transition scene restores it; an empty or damaged slot says "no save in
// this slot" and the game goes on. Only released events (1003) act.
//
// The panel works on GameState's profile; messages go to the galaxy map's
// message line (ProfileServices::galaxyViewMessage). What else it needs of the
// galaxy map is lent through SaveLoadPanelHost, filled by the map when it
// creates the panel; an empty entry is skipped. Main thread only.

#include <functional>
#include <map>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class LabelBMFont;
}

namespace game {

class GuiButton;
class GuiMenu;
class GuiWindow;

struct SaveLoadPanelHost {
    // GalaxyViewWindow::slideOutPanels, hideInGameMenu and slideInPanels.
    std::function<void()> slideOutPanels;
    std::function<void()> hideInGameMenu;
    std::function<void()> slideInPanels;
    // GalaxyData::saveAll for the open galaxy; false when its files could not
    // all be written.
    std::function<bool()> saveGalaxy;
    // showMenuWindow with the battle-loading window (8) and a 0.75 s fade.
    std::function<void()> showBattleLoadingWindow;
};

class SaveLoadPanel : public engine::Node {
public:
    static constexpr int firstSlotTag = 2500;
    static constexpr int closeTag = 148;
    static constexpr int slotCount = 3;

    // One slot's widgets: the labels live inside the button.
    struct SlotWidgets {
        engine::LabelBMFont* turnLabel = nullptr;
        engine::LabelBMFont* timeLabel = nullptr;
        GuiButton* button = nullptr;
    };

    // Autoreleased, closed at its hidden position; null when the window or a
    // button cannot be built.
    static SaveLoadPanel* create(SaveLoadPanelHost host = {});
    bool init() override;

    // Nothing when already open.
    void open(bool loadMode);
    // Nothing when not open.
    void close();
    void refreshSlots();
    // True when the live game was saved and copied into the slot.
    bool saveToSlot(int slot);
    // True when the slot holds a sound save and its loading was started.
    bool loadFromSlot(int slot);

    void widgetEvent(int widgetTag, int eventCode, engine::Node* sender) override;

    bool isOpen() const { return isOpen_; }
    bool isLoadMode() const { return loadMode_; }
    const engine::Point& getHiddenPosition() const { return hiddenPosition_; }
    const engine::Point& getShownPosition() const { return shownPosition_; }
    engine::LabelBMFont* getTitleLabel() const { return titleLabel_; }
    GuiMenu* getMenu() const { return menu_; }
    GuiWindow* getWindow() const { return window_; }
    // Slot 1 to 3.
    const SlotWidgets& slotWidgets(int slot) const { return slots_.at(slot); }
    GuiButton* getCloseButton() const { return closeButton_; }

private:
    explicit SaveLoadPanel(SaveLoadPanelHost host);

    bool buildWindow();
    bool buildSlotButton(int slot);
    void showMessage(const std::string& text, float seconds) const;

    SaveLoadPanelHost host_;
    bool isOpen_ = false;
    float width_ = 300.0f;
    float height_ = 400.0f;
    bool loadMode_ = false;
    engine::Point hiddenPosition_;
    engine::Point shownPosition_;
    engine::LabelBMFont* titleLabel_ = nullptr;
    std::map<int, SlotWidgets> slots_;
    GuiWindow* window_ = nullptr;
    GuiMenu* menu_ = nullptr;
    GuiButton* closeButton_ = nullptr;
};

}  // namespace game
