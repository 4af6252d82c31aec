#pragma once
// DesignerControls are the ship designer's panels of figures, commands and
// switches, beside the build grid:
//   - the specs panel (top right): counting labels of the design's mass,
//     mobility, power balance, shield and armour, each coloured against its
//     reference (mass 2500, reversed; power four of the best large reactors;
//     shield the strongest medium generator; armour twelve of the weakest
//     medium absorbers); the vertex-count and weapons counters are built but
//     hidden (the weapons counter has no figure);
//   - the price, with the metal symbol;
//   - the commands: save (28), reset (30) and erase (29);
//   - the galaxy map (31) and research (191) buttons at the bottom left and
//     the help button (36) at the bottom right, in the designer's own menu;
//   - the controls help, naming the keys;
//   - the switches: snap to grid (44), field of fire (50), mirror part (51),
//     shield range (45, on), armor areas (46, off), build direction (52);
//   - the build-area orientation button (53, hidden and disabled: the
//     orientation is not offered) and the import button (54).
// Every widget reports to the designer (the listener). The counters count
// towards new targets on their own clock; a target equal to the last one
// changes nothing.
//
// A node of the designer at its origin; the panels are its children, and it
// draws nothing of its own. Main thread only, with the GL context current.

#include <array>
#include <cstdint>
#include <functional>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "game/gui/DrawnExtent.h"

namespace game {

class GuiButton;
class GuiMenu;
class GuiSwitch;
class LabelCounter;
struct DesignFigures;

struct DesignerControlsHost {
    // The designer: the listener of every widget. Not retained.
    engine::Node* listener = nullptr;
    // The designer's own menu, for the galaxy map, research and help
    // buttons; null: the controls make one.
    GuiMenu* windowMenu = nullptr;
    // The node joins the panels that keep the mouse from the grid.
    std::function<void(engine::Node* node)> addPanelWidget;
    // The window's frame joins the GUI blur.
    std::function<void(engine::Node* node)> addBlurWindow;
};

class DesignerControls : public engine::Node, public DrawsOnlyItsChildren {
public:
    enum Counter { Mass, PowerBalance, VertexCount, Mobility, Shield, Weapons, Armour, Price, CounterCount };
    enum Tag : int {
        SaveTag = 28,
        EraseTag = 29,
        ResetTag = 30,
        GalaxyMapTag = 31,
        HelpTag = 36,
        SnapSwitchTag = 44,
        ShieldRangeSwitchTag = 45,
        ArmourAreasSwitchTag = 46,
        FieldOfFireSwitchTag = 50,
        MirrorSwitchTag = 51,
        BuildDirectionSwitchTag = 52,
        OrientationTag = 53,
        ImportTag = 54,
        ResearchTag = 191,
    };
    // The lines of the controls help, under its title "Controls".
    static const std::array<const char*, 7>& helpLines();

    // Autoreleased; null when a panel cannot be built.
    static DesignerControls* create(engine::Size screen, DesignerControlsHost host);

    // The targets of the counters from the design's figures; the vertex
    // count is 2 x the half outline's points - 1.
    void showFigures(const DesignFigures& figures, int halfOutlinePoints);
    // Every frame: the power balance reads green at full opacity while the
    // reactors cover the draw, and pulses red (opacity 100 to 255 with the
    // game clock) while it is negative. Its counter does not colour it by
    // its range.
    void showPowerBalanceState(float powerBalance, float gameClock);

    LabelCounter* counter(Counter which) const { return counters_[which]; }
    GuiSwitch* designerSwitch(int tag) const;
    // Sets a switch to match a key, without an event.
    void setSwitch(int tag, bool on);
    GuiButton* button(int tag) const;
    // Where the class and slot selector stands: its top-right corner.
    engine::Point classSelectorPlace() const;
    engine::Node* specsPanel() const { return specs_; }
    engine::Node* controlsHelp() const { return help_; }
    engine::Node* switchPanel() const { return switchPanel_; }

private:
    DesignerControls(engine::Size screen, DesignerControlsHost host);
    bool init() override;
    bool buildSpecs();
    bool buildPriceAndCommands();
    bool buildTopButtons();
    bool buildHelp();
    bool buildSwitches();
    bool buildImportAndOrientation();
    GuiButton* makeButton(GuiMenu* menu, int tag, int side, const char* image, float imageScale,
                          const char* tooltip);
    engine::Node* makePanel(float width, float height, engine::Point topRight);
    void registerWidget(engine::Node* node);

    engine::Size screen_;
    DesignerControlsHost host_;
    std::array<LabelCounter*, CounterCount> counters_{};
    std::array<float, CounterCount> targets_{};
    std::array<GuiButton*, 8> buttons_{};
    std::array<GuiSwitch*, 6> switches_{};
    GuiMenu* menu_ = nullptr;
    engine::Node* specs_ = nullptr;
    engine::Node* help_ = nullptr;
    engine::Node* switchPanel_ = nullptr;
};

}  // namespace game
