#pragma once
// ShipBuilder is the ship designer: menu window 1, in which the player
// designs the mothership (class 0) and the destroyers (class 2) of the
// design slots 1 to 6 of each class on a grid of 64-unit squares. It owns
// the editing model (DesignModel), the validator (ShipDesignValidator) and
// the controller of the player's input (DesignerController), draws the
// design through its canvas (DesignerCanvas) and carries the designer's
// panels: the research panel (TechTreePanel), the validator's caption and
// lines, the statistics labels, the coordinate labels of a dragged point,
// the build-area upgrade label and the construct confirmation. The part
// palette and information, the specs counters, the class and slot selector,
// saving, loading and importing, the tutorial, tips and the resource panel
// plug in through ShipBuilderHost (host()).
//
// Life: the menu scene makes it through the maker registered for window 1
// (registerDesignerWindow) when a galaxy has loaded, for the profile in use
// then; it opens on the mothership, slot 1, in the profile's build area.
// The research panel is built the first time the player opens it (most of
// the window's set-up otherwise). Every frame updateWindow runs the
// controller, the research panel and the hosted panels and redraws the
// canvas; the window only takes input while shown. currentShipBuilder
// points at the one designer from its construction to its destruction.
//
// Its interface layer's texture is copied whole onto the frame each frame:
// it is kept the window's way (designerLayerKeptWindowWay), so that the copy
// and the frame's into the window are memory copies on a software
// rasteriser.
//
// Ownership: panels and labels are children; the model, validator and
// controller are owned; the panel list and the tutorial arrows are not
// retained. Main thread only, inside the GL context.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/designer/DesignerColors.h"
#include "game/designer/DesignerTeaching.h"
#include "game/designer/ShipBuilderHost.h"
#include "game/designer/ShipDesignValidator.h"
#include "game/gui/PanelSlide.h"
#include "game/menus/MainMenuWindow.h"

namespace engine {
class LabelBMFont;
class RandomGenerator;
class Sprite;
}  // namespace engine

namespace game {

class ConfirmDialog;
class DesignFiles;
class DesignModel;
class DesignerCanvas;
class DesignerController;
class GuiButton;
class PlayerProfile;
class ShipClassSelector;
class ShipImportPanel;
class TechTreePanel;
class ValidatorLabels;
struct ColorScheme;
struct ResearchPanelHost;

// On (the default): the designer's layer texture is kept the window's way
// (see above; read when a designer is made); off: as every other layer's.
extern bool designerLayerKeptWindowWay;

class ShipBuilder : public MainMenuWindow {
public:
    // Widget tags of the designer's commands (its panels send them).
    enum CommandTag : int {
        SaveTag = 28,
        EraseTag = 29,
        ResetTag = 30,
        GalaxyMapTag = 31,
        WavesBackTag = 32,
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
        // Palette buttons: 5000 + catalogue part number.
        FirstPaletteTag = 5001,
        LastPaletteTag = 5999,
    };

    // The research panel is built on its first showing (true) or with the
    // window (false, as before).
    static inline bool researchPanelBuiltOnFirstShow = true;

    ShipBuilder();
    ~ShipBuilder() override;

    // Autoreleased and initialised for the profile in use; null when the
    // window cannot be built.
    static ShipBuilder* create();
    bool init() override;
    // The values the set-up draws from the game stream, always the same
    // number: its model's generator's seed and the specs panel's fade-ins
    // (the designer window's maker registers it).
    static int setUpGameDraws();

    void updateWindow(float dt) override;
    void widgetEvent(int widgetTag, int eventCode, engine::Node* sender) override;
    void onLeftMouseDown() override;
    void onLeftMouseUp() override;
    void onMouseMoved() override;
    void onWheelUp(int wheelDelta) override;
    void onWheelDown(int wheelDelta) override;
    void onKeyDown(int gameKeyCode) override;
    void onKeyUp(int gameKeyCode) override;

    // Opening: the research arrow for a player who has researched nothing
    // by turn 15 (conquest), and the part-count tip once a rank-up raised
    // the mothership's part limit since the designer was last closed.
    void showWindow() override;
    // Closing: remembers the part limit the player has seen.
    void beginHide() override;
    // The designer's picture goes into the menu backdrop too, so the GUI
    // blur of every window shows it; not while the window alone covers the
    // backdrop and draws the picture straight onto the frame.
    void drawMenuBackground() override;
    bool paintsMenuBackground() const override { return true; }
    // Shown, at rest and in place, the window hides the menu background: the
    // design's picture is opaque all over.
    bool coversMenuBackground() const override;
    // The view returns to the screen's centre on opening; the wheel stops
    // zooming while the window fades out.
    void startFadeIn() override;
    void startFadeOut() override;
    bool closing() const { return closing_; }

    // Shows a class (0 mothership, 2 destroyer) or a slot (1 to 6) of the
    // class: the saved design there, or an empty one. Nothing when it is
    // shown already and force is false; returns whether it switched.
    bool setShipClass(int32_t shipClass, bool force);
    bool setSlot(int32_t slot, bool force);
    // The drawing colours of a colour scheme.
    void applyColorScheme(const ColorScheme& scheme);
    // The mouse lies over one of the panels of the panel list.
    bool isMouseOverPanel() const;
    // A panel joins the window: as its child, in its GUI blur and in the
    // panel list (whose area keeps the mouse from the grid).
    void addPanel(engine::Node* panel);
    // A widget placed by its own panel joins the panel list only.
    void addPanelWidget(engine::Node* widget);
    // The galaxy map's tutorial arrows, pointing at the help and research
    // buttons; the window keeps them beside their buttons while they show.
    // The buttons are the commands' own (their places come from the
    // palette side's panels); null buttons leave the arrows where they are.
    void setTutorialArrows(engine::Sprite* helpArrow, engine::Sprite* researchArrow);
    void setCommandButtons(engine::Node* helpButton, engine::Node* researchButton);
    // The construct confirmation ("do you want to construct this ship?").
    // Hiding it drops the unsaved-changes mark.
    void showConfirmDialog();
    void hideConfirmDialog();
    // The confirmation asks "Save current design?" (and keeps asking so);
    // the class selector shows it when unsaved changes stand in its way.
    void askSaveCurrentDesign();
    // Fills the slot table from the profile's saved designs and shows its
    // mothership (the galaxy loading calls it). In waves mode the designer
    // also gets its way back to the fleet manager (wavesBackButton) and the
    // waves view's fleet pictures are refreshed.
    void openForPlayer(PlayerProfile& profile);
    // Waves mode's "back to fleet manager" button (tag 32), null before the
    // first waves-mode opening.
    GuiButton* wavesBackButton() const { return wavesBackButton_; }
    engine::Sprite* helpArrow() const { return helpArrow_; }
    engine::Sprite* researchArrow() const { return researchArrow_; }
    ShipClassSelector* classSelector() const { return classSelector_; }
    ShipImportPanel* importPanel() const { return importPanel_; }
    engine::Node* helpButton() const { return helpButton_; }
    engine::Node* researchButton() const { return researchButton_; }
    // The slides, tips and recommended-specs strip (made by init).
    const DesignerTeaching& teaching() const { return teaching_; }

    ShipBuilderHost& host() { return host_; }
    DesignModel& model() { return *model_; }
    DesignerController& controller() { return *controller_; }
    DesignFiles& files() { return *files_; }
    ShipDesignValidator& validator() { return validator_; }
    DesignerCanvas* canvas() const { return canvas_; }
    // Null until the research panel is built (see researchPanelBuiltOnFirstShow).
    TechTreePanel* researchPanel() const { return researchPanel_; }
    // The research panel, built now when it was not; null when it cannot be.
    TechTreePanel* builtResearchPanel();
    ValidatorLabels& validatorLabels() { return *validatorLabels_; }
    ConfirmDialog* confirmDialog() const { return confirmDialog_; }
    engine::LabelBMFont* upgradeLabel() const { return upgradeLabel_; }
    // Titles and values of the statistics column: ship type, build area,
    // shape points, part count.
    const std::vector<engine::LabelBMFont*>& statisticsLabels() const { return statisticsLabels_; }
    // The labels beside a dragged point ("X: %.01f", "Y: %.01f").
    engine::LabelBMFont* pointLabelX() const { return pointLabelX_; }
    engine::LabelBMFont* pointLabelY() const { return pointLabelY_; }
    const std::vector<engine::Node*>& panels() const { return panels_; }
    PlayerProfile* profile() const { return profile_; }
    float gameClock() const;

protected:
    // The design's picture is opaque all over once its backdrop is in.
    bool bottomIsOpaque() const override;
    // Where the design's picture changed since the last call: where its
    // lights, outline and overlays drew, while the layer under them stood
    // and the picture was drawn once in between (or not at all).
    bool takeBottomChange(engine::Rect& box, bool& any) override;
    // The same for the blur's passes, which read the picture, told apart.
    bool takeBlurSourceChange(engine::Rect& box, bool& any) override;

private:
    // As the scene's current window, with nothing else shown, the window
    // covers the backdrop and lays its picture straight onto the frame.
    bool coversBackdropAlone();
    void buildModel();
    void buildFiles();
    void buildClassSelector();
    void buildImportPanel();
    void addWavesBackButton();
    // A design was put into the editor: with the window shown, the view
    // moves so the hull is centred.
    void centreShownDesign();
    void buildLabels();
    void buildPanels();
    ResearchPanelHost researchPanelHost();
    // The window takes the player's input now.
    bool active() const;
    void releasedCommand(int tag, engine::Node* sender);

    // Frame steps (ShipBuilderFrame.cpp).
    void updateProfileTime(float dt);
    void placeTutorialArrows();
    void updateStatisticsLabels();
    void updatePointLabels();
    void updateUpgradeLabel();
    void createHostedPanels();

    ShipBuilderHost host_;
    DesignerTeaching teaching_;
    PlayerProfile* profile_ = nullptr;
    std::unique_ptr<engine::RandomGenerator> random_;
    ShipDesignValidator validator_;
    std::unique_ptr<DesignModel> model_;
    std::unique_ptr<DesignerController> controller_;
    std::unique_ptr<DesignFiles> files_;
    std::unique_ptr<ValidatorLabels> validatorLabels_;
    DesignerColors colors_;
    DesignerCanvas* canvas_ = nullptr;
    // How many pictures of the canvas the layer has been told about.
    uint64_t bottomDrawsSeen_ = 0;
    uint64_t blurSourceDrawsSeen_ = 0;
    // Where the picture changed since the `seen`th drawing (see
    // takeBottomChange); counts this one as seen.
    bool canvasChangeSince(uint64_t& seen, engine::Rect& box, bool& any) const;
    TechTreePanel* researchPanel_ = nullptr;
    // Built on its first showing: the arrival numbers it and its generator
    // take among the window's children, kept when the window was made, so
    // that they stack with the other panels as when built with the window.
    unsigned int researchArrival_ = 0;
    ConfirmDialog* confirmDialog_ = nullptr;
    ShipClassSelector* classSelector_ = nullptr;
    ShipImportPanel* importPanel_ = nullptr;
    engine::Node* resourcePanel_ = nullptr;
    engine::LabelBMFont* upgradeLabel_ = nullptr;
    engine::LabelBMFont* constructionCaption_ = nullptr;
    engine::LabelBMFont* pointLabelX_ = nullptr;
    engine::LabelBMFont* pointLabelY_ = nullptr;
    std::vector<engine::LabelBMFont*> statisticsLabels_;
    std::vector<engine::Node*> panels_;
    engine::Sprite* helpArrow_ = nullptr;
    engine::Sprite* researchArrow_ = nullptr;
    engine::Node* helpButton_ = nullptr;
    engine::Node* researchButton_ = nullptr;
    PanelSlide confirmSlide_;
    GuiButton* wavesBackButton_ = nullptr;
    bool mouseOverPanel_ = false;
    // Set while the window fades out.
    bool closing_ = false;
    // Game clock of the last use of the waves back button (-1 never).
    float wavesBackTime_ = -1.0f;
};

// The designer from its construction to its destruction, else null.
extern ShipBuilder* currentShipBuilder;

// Registers the designer's window maker (window 1) with the menu scene.
void registerDesignerWindow();

}  // namespace game
