#pragma once
// The ship manager: a window that slides into the centre of the screen for
// one fleet slot (0 to 5) or the mothership (-1), showing the slot's ship
// with its state, repair price and value, the player's saved designs of the
// matching kind as buttons with their prices (tags 92501 to 92506), and the
// price, speed and time of building the design under the pointer. Its
// buttons run the shipyard's commands (FleetYard: repair 235, scuttle 234,
// build from a design slot); close is 233.
//
// Opening another slot while shown slides the window out and, 0.5 s later,
// in for the new slot; an open within 1.0 s of the last is ignored. The
// fleet manager makes the panel once, places it, fills its host and calls
// update every frame; a build or scuttle tells that fleet manager, which
// shows the new ship in its slot. The designs it offers are the designer's
// saved designs (through FleetYardHost::designOffer). Main thread, inside
// the GL context.

#include <array>
#include <functional>
#include <map>
#include <memory>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class LabelBMFont;
class Sprite;
}  // namespace engine

namespace game {

// What the ship manager asks of the window it sits on; empty entries are skipped.
struct ShipManagerHost {
    // The campaign has ended (the map refuses every opening).
    std::function<bool()> gameEnded;
    // The window's other pop-ups that give way to the ship manager (the
    // star system panel, the rank menu).
    std::function<void()> closeOtherPanels;
    // Waves mode: the waves view's fleet panels give way while the ship
    // manager is shown (false) and come back when it hides (true).
    std::function<void(bool shown)> showWaveFleetPanels;
};

class FleetManagerPanel;
class FleetYard;
class GuiButton;
class GuiMenu;
class GuiWindow;
class PlayerProfile;

class ShipCollectionPanel : public engine::Node {
public:
    static constexpr int closeTag = 233;
    static constexpr int scuttleTag = 234;
    static constexpr int repairTag = 235;
    static constexpr int firstDesignTag = 92501;
    static constexpr int designSlots = 6;
    static constexpr float reopenGuard = 1.0f;
    static constexpr float retargetDelay = 0.5f;

    ~ShipCollectionPanel() override;
    // Null without a profile in use, or when the window cannot be built.
    static ShipCollectionPanel* create();
    bool init() override;

    void open(int slot, bool force);
    void hide(bool keepWavePanelsHidden);
    void update(float dt) override;
    void widgetEvent(int widgetTag, int eventCode, engine::Node* sender) override;
    void createDesignButtons();
    // A design was saved: its button shows the new picture.
    void updateDesignButtonImage(int kind, int designSlot);
    void layoutDesignButtons(int kind);
    void showCurrentShip(int kind);
    void refreshDesignPrices();
    // A build or repair finished in that slot (1000 the mothership).
    void onShipBuildComplete(int slot);

    bool isShown() const { return shown_; }
    int shownSlot() const { return shownSlot_; }
    FleetYard& yard() { return *yard_; }
    GuiButton* designButton(int kind, int designSlot) const;
    engine::LabelBMFont* stateValueLabel() const { return stateValue_; }
    engine::LabelBMFont* titleLabel() const { return title_; }
    engine::LabelBMFont* buildTimeLabel() const { return buildTime_; }
    engine::LabelBMFont* differenceLabel() const { return difference_; }
    engine::LabelBMFont* priceLabel(int position) const { return prices_[static_cast<std::size_t>(position)]; }
    engine::LabelBMFont* designPriceLabel() const { return designPrice_; }
    engine::LabelBMFont* currentValueLabel() const { return valueRow_; }
    engine::LabelBMFont* buildSpeedLabel() const { return buildSpeed_; }
    engine::LabelBMFont* repairPriceLabel() const { return repairPrice_; }
    engine::LabelBMFont* shipValueLabel() const { return value_; }
    engine::Sprite* shipPicture() const { return picture_; }
    GuiButton* repairButton() const { return repairButton_; }
    GuiButton* scuttleButton() const { return scuttleButton_; }

    engine::Point shownPosition;
    engine::Point hiddenPosition;
    // The fleet manager that made the panel (not owned): its slot pictures
    // and mothership icon show what the commands built.
    FleetManagerPanel* fleetPanel = nullptr;
    ShipManagerHost host;

private:
    ShipCollectionPanel();
    // The shipyard follows the profile in use; false without one.
    bool followProfile();
    engine::Point designPosition(int position) const;
    void showPointedBuild();
    void setBuildRow(const std::string& price, const std::string& value, const std::string& difference,
                     const std::string& time);
    void showBuild(int designSlot);

    std::unique_ptr<FleetYard> yard_;
    PlayerProfile* yardProfile_ = nullptr;
    float lastOpen_ = 0.0f;
    bool everOpened_ = false;
    float reopenTime_ = -1.0f;
    int reopenSlot_ = -10;
    std::array<GuiButton*, designSlots> frigateButtons_{};
    std::array<GuiButton*, designSlots> motherButtons_{};
    std::array<engine::Node*, designSlots> captionFrames_{};
    std::array<engine::LabelBMFont*, designSlots> prices_{};
    std::map<GuiButton*, int> designPrices_;
    engine::LabelBMFont* valueRow_ = nullptr;
    engine::LabelBMFont* designPrice_ = nullptr;
    engine::LabelBMFont* difference_ = nullptr;
    engine::LabelBMFont* buildTime_ = nullptr;
    engine::LabelBMFont* buildSpeed_ = nullptr;
    engine::Sprite* picture_ = nullptr;
    GuiWindow* shipFrame_ = nullptr;
    GuiButton* scuttleButton_ = nullptr;
    GuiButton* repairButton_ = nullptr;
    GuiMenu* menu_ = nullptr;
    engine::LabelBMFont* value_ = nullptr;
    engine::LabelBMFont* state_ = nullptr;
    engine::LabelBMFont* stateValue_ = nullptr;
    engine::LabelBMFont* repairPrice_ = nullptr;
    engine::LabelBMFont* title_ = nullptr;
    int shownSlot_ = -1;
    bool shown_ = false;
    bool buttonsMade_ = false;
};

}  // namespace game
