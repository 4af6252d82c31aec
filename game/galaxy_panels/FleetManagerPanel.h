#pragma once
// The fleet corner of the galaxy map: the mothership's icon with its blurred
// glow and its health or build progress, and beside it a window of six fleet
// slot buttons (tags 92500 to 92505), each with its ship, the empty symbol
// or a lock, and the slot's health or build progress underneath. Clicking
// the panel opens the ship manager for the mothership, clicking a slot opens
// it for that slot (refused without a mothership, or for a locked slot).
// The panel makes the ship manager once and shows each new ship popping
// into its place (at once on the map, 0.75 s later in waves mode).
//
// What the panel needs of the window it sits on (the galaxy map or the
// waves view) comes through FleetPanelHost: where the slot window goes, the
// GUI blur and the panel areas that block map input, the last mouse
// position, the message line, the current turn, and the ship manager. The
// panel reads the profile in use. Main thread, inside the GL context.

#include <array>
#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "game/gui/PictureKey.h"

namespace engine {
class GLProgram;
class LabelBMFont;
class RenderTexture;
class Sprite;
}  // namespace engine

namespace game {

class GuiButton;
class GuiMenu;
class GuiWindow;
class ShipCollectionPanel;

// On (the default): the icon's glow is blurred again only when the icon
// draws other than at the last blur (PictureKey); off: at every update (the
// older way).
extern bool fleetIconGlowKept;

struct FleetPanelHost {
    // The window the slot window is added to (null: the panel's parent).
    std::function<engine::Node*()> window;
    std::function<void(engine::Node* frame)> addPanelArea;
    std::function<void(engine::Node* frame)> removePanelArea;
    // The window's last mouse position (screen).
    std::function<engine::Point()> mousePosition;
    // Opens the ship manager for a slot (-1 the mothership), not forced
    // (empty: the panel's own ship manager).
    std::function<void(int slot)> openShipManager;
    // A turn is playing: build labels keep their text.
    std::function<bool()> turnRunning;
    // Where the slot window's top centre goes (the waves view); empty: its
    // bottom-right corner beside the panel, as on the galaxy map.
    std::function<engine::Point()> slotWindowPosition;
    // The message line (text, seconds); empty: the galaxy map's.
    std::function<void(const std::string& text, float seconds)> showMessage;
    // The ship manager was made: the window fills its hosts.
    std::function<void(ShipCollectionPanel& manager)> onShipManagerMade;
    // The mothership's warp picture (a path) for the end-turn button, given
    // whenever the icon is rebuilt with a mothership (empty: no such button).
    std::function<void(const std::string& picture)> showWarpIcon;
};

class FleetManagerPanel : public engine::Node {
public:
    static constexpr int firstSlotTag = 92500;
    static constexpr int slotCount = 6;
    static constexpr int motherShipSlot = 1000;

    struct SlotButton {
        GuiButton* button = nullptr;
        engine::LabelBMFont* label = nullptr;
        engine::Sprite* picture = nullptr;
        int number = -1;
    };

    ~FleetManagerPanel() override;
    static FleetManagerPanel* create();
    bool init() override;

    // Pictures re-read from disk: icon, slot buttons.
    void reloadShipImages();
    void refreshSlotButtons();
    void updateMothershipIcon();
    void refreshBuildLabels();
    // After every turn of a campaign: the open slots' builds count down
    // (updateShipBuilding, FleetBuilding.h), then the labels follow.
    void updateShipBuilding();
    // The ship manager, made once beside the panel (centred on the screen).
    void createShipCollectionPanel();
    ShipCollectionPanel* shipCollectionPanel() const { return shipManager_; }
    void update(float dt) override;
    void handleMapClick();
    // A new ship pops into its place: the mothership's icon (slot 1000 or
    // -1) is rebuilt and grows in from 3.5 times its size; a fleet slot's
    // button gets the design's picture, shrinking in from 5 times.
    void playBuildIcon(int slot, int designSlot);
    // Waves mode: the same, 0.75 s of game time later (played by update).
    void requestBuildIcon(int slot, int designSlot);
    void playDelayedBuildIcon();
    bool buildIconPending() const { return pendingIconTime_ >= 0.0f; }
    // The live panel made in that game mode (the galaxy map's in conquest,
    // the waves view's in waves mode), or null.
    static FleetManagerPanel* ofMode(int gameMode);
    void widgetEvent(int widgetTag, int eventCode, engine::Node* sender) override;

    const std::array<SlotButton, slotCount>& slotButtons() const { return slots_; }
    engine::Sprite* motherShipIcon() const { return icon_; }
    engine::LabelBMFont* healthLabel() const { return healthLabel_; }
    GuiWindow* slotWindow() const { return slotWindow_; }
    // What the window places and slides: the slot window with its title and menu.
    engine::Node* slotWindowHolder() const { return slotWindowHost_; }
    // On the galaxy map the slot window slides with the map's panels: out
    // below the screen's bottom edge or back to its place beside the panel,
    // over `seconds`. One rebuilt while out is made out of sight. In waves
    // mode (the host places the slot window) nothing.
    void slideSlotWindow(bool in, float seconds);
    bool slotWindowIn() const { return slotWindowIn_; }
    engine::Sprite* tutorialArrow = nullptr;

    FleetPanelHost host;

private:
    FleetManagerPanel();
    void renderIconGlow();
    engine::Sprite* slotPicture(int slot) const;
    engine::Point slotWindowPlace(bool in) const;
    void showMessage(const char* text) const;
    void openShipManager(int slot);

    GuiMenu* menu_ = nullptr;
    std::array<SlotButton, slotCount> slots_{};
    GuiWindow* outline_ = nullptr;
    engine::Sprite* icon_ = nullptr;
    GuiWindow* slotWindow_ = nullptr;
    // Holds the slot window's frame, title and menu; placed by the window,
    // retained.
    engine::Node* slotWindowHost_ = nullptr;
    bool slotWindowIn_ = true;
    float width_ = 200.0f;
    float height_ = 256.0f;
    engine::LabelBMFont* healthLabel_ = nullptr;
    // The glow: a quarter-size picture of the icon blurred across, then down.
    engine::RenderTexture* glow_ = nullptr;
    engine::RenderTexture* across_ = nullptr;
    // The icon as it drew at the last blur (fleetIconGlowKept).
    PictureKey iconGlowKey_;
    bool iconGlowKeyValid_ = false;
    // Retained; it sits on the window beside the panel.
    ShipCollectionPanel* shipManager_ = nullptr;
    int gameMode_ = 0;
    // The waves mode's pending pop-in: slot, design slot, request time (-1 none).
    int pendingIconSlot_ = 0;
    int pendingIconDesign_ = 0;
    float pendingIconTime_ = -1.0f;
};

}  // namespace game
