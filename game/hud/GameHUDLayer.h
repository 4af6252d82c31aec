#pragma once
// GameHUDLayer is the battle's heads-up display, one per battle: the pause
// menu with its quit confirmation, the fleet-positioning prompt, the blinking
// "paused" pair, the flagship arrow, the battle cursor, the hover box, the
// notification line and the sliding panels; the player's commands (selection,
// move and facing orders, the battle keys); the per-tick update that drives
// all of it; the selection circles and queen range rings of the two circle
// canvases; and the tactical overlay's draw nodes (order lines, orbits, the
// placement zone, the objects' own marks, firing sectors).
//
// It never acts when the window delivers input: the battle layer queues mouse
// and keys and replays them into the handle... operations, and the HUD's own
// widget events go through the queue's deferred list back into
// onDeferredGuiEvent, so every change happens inside the battle tick.
//
// The sources: GameHUDLayer.cpp (building, pause menu, hide and show, widget
// events, flagship arrow), GameHUDCommands.cpp (selection, mouse and keys),
// GameHUDTick.cpp (updateHud, hover scan, circle canvases) and
// GameHUDOverlay.cpp (the tactical overlay). registerBattleHud makes it the
// battle's HUD (battleServices().createHud). The retreat control
// (WarpControlsPanel) is one of its panels: made first, slid with the others,
// updated every tick, handed every replayed widget event. Main thread only.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/battle/BattleHud.h"
#include "game/gui/PanelSlide.h"
#include "game/gui/TexturedLayer.h"
#include "game/hud/CanvasRedraw.h"

namespace engine {
class DrawNode;
class LabelBMFont;
class RenderTexture;
class Sprite;
}  // namespace engine

namespace game {

class BoxClipNode;
class ConfirmDialog;
struct FleetPlacementZone;
class GameLayer;
class GameHUDLayer;
class GameNotificationSystemPanel;
class GameObject;
class GuiWindow;
class HoverInfoNode;
class MissionInfoNode;
class MouseCursor;
class SelectedUnitsPanel;
class ShipPowerPanel;
class ShipStatePanel;
class SpaceShip;
class UnitCommandPanel;
class WarpControlsPanel;
class WarpOutHost;
class WeaponSystemPanel;

// The HUD's tutorial and in-game options panels are made by the menus: the
// makers register here. Each entry may stay empty; the HUD then goes without
// that panel (logged where the player asks for it).
struct BattleHudPanelMakers {
    // The battle's slide-show panel, added to the HUD by the maker; null
    // when it cannot be made.
    std::function<engine::Node*(GameHUDLayer& hud)> createTutorialPanel;
    // Opens the panel on the battle slides, with the start button when asked.
    std::function<void(engine::Node* panel, bool withStartButton)> openTutorialPanel;
    std::function<void(engine::Node* panel)> closeTutorialPanel;
    // Every HUD tick, with its time step.
    std::function<void(engine::Node* panel, float dt)> updateTutorialPanel;
    // The in-game options panel, added to the HUD by the maker.
    std::function<engine::Node*(GameHUDLayer& hud)> createOptionsPanel;
    std::function<void(engine::Node* panel, bool shown)> showOptionsPanel;
    // Every HUD tick: the end of a hide (the panel goes invisible).
    std::function<void(engine::Node* panel)> updateOptionsPanel;
};
BattleHudPanelMakers& battleHudPanelMakers();

class GameHUDLayer : public TexturedLayer, public BattleHud {
public:
    // Widget tags of the pause menu, the options panel's back button and the
    // panels' buttons the HUD itself acts on.
    enum Tag : int {
        TagQuit = 13,
        TagMainMenu = 14,
        TagRestart = 15,
        TagTutorial = 16,
        TagOptions = 17,
        TagOptionsBack = 18,
        TagShieldCommand = 72,
        TagWeaponsCommand = 73,
        TagFogOfWar = 115,
        TagMissionToggle = 238,
    };
    static constexpr float facingThreshold = 500.0f;
    static constexpr float dragOpenDistance = 10.0f;
    static constexpr float placementMargin = 9000.0f;
    static constexpr float planetClearance = 28000.0f;
    static constexpr float hoverReach = 20.0f;

    GameHUDLayer();
    ~GameHUDLayer() override;

    static GameHUDLayer* create();
    bool init() override;
    void visit() override;
    void widgetEvent(int tag, int code, engine::Node* sender) override;
    void deferredWidgetEvent(engine::Node* sender, int tag, int code) override;

    // BattleHud.
    engine::Layer* hudLayer() override { return this; }
    void setBattleLayer(GameLayer* layer) override;
    void createOverlayDrawNodes() override;
    void setOverlayCanvas(engine::RenderTexture* canvas) override;
    void createPanels() override;
    void hideHud() override;
    void updateHud(float dt) override;
    bool isMouseOverPanel() const override;
    void showBattleMessage(const std::string& text, float seconds) override;
    bool isRetreatCountdownRunning() const override;
    bool selectedShipsCentre(engine::Point& centre) const override;
    bool isKeyHeld(int gameKeyCode) const override;
    engine::Point facingDragDirection() const override { return facingDirection; }
    void createShipStatePanel() override;
    void announceCoreReady() override;
    void coreCommandSpent(int kind) override;
    void hideCoreChargeReminder() override;
    GameObject* hoveredPart(float& highlight) const override;
    engine::Node* pausedLabel() const override;
    engine::Node* pressEnterLabel() const override;
    engine::Node* startPrompt() const override;
    engine::Node* fleetPositioningNode(int index) const override;
    void handleKeyPressed(int key) override;
    void handleKeyReleased(int key) override;
    void handleLeftMousePressed() override;
    void handleLeftMouseReleased() override;
    void handleRightMousePressed() override;
    void handleRightMouseReleased() override;

    void showHud();
    void openPauseMenu(bool keepRunning);
    void closePauseMenu(bool keepPaused);
    void showQuitConfirmation();
    void hideQuitConfirmation();
    void setWorldInputBlocked(bool blocked);
    void updateFlagshipArrow();
    // The battle tutorial panel opened (the first battle gives it its start
    // button); logged and skipped without one.
    void openBattleTutorial(bool withStartButton);

    // Selection.
    void selectShip(SpaceShip* ship);
    void clearSelection();
    // Selects the unit under the pointer as it stands (the click's own
    // point, not the last hover scan's).
    void selectHoveredShip();
    void selectShipsInRect(float x1, float y1, float x2, float y2);
    void eraseWaypoint();

    // The tick's pieces. The canvases (selection circles, queen ranges, the
    // overlay) are captured only in ticks of frames that are shown: their
    // shapes are rebuilt every tick, the passes only feed the picture.
    static bool frameShown();
    void drawFogOfWar();
    void updateHover(float dt);
    // The live object nearest a battle point within the hover reach (its
    // radius taken off), or null; none once the battle is decided.
    GameObject* objectNear(const engine::Point& world) const;
    void setFogOfWarEnabled(bool on);
    void drawTacticalOverlay();
    void drawOrderLines(engine::DrawNode* node);
    // The drag box: opened, followed and closed by the pointer and the left
    // button (every tick).
    void runDragBox();

    // The pointer in HUD points and in battle coordinates.
    engine::Point mouseHudPosition() const { return mousePosition; }
    engine::Point mouseWorldPoint() const;
    // A battle point on the screen (through the battle layer's transform).
    engine::Point toScreen(const engine::Point& world) const;
    engine::Size designSize() const;

    GameLayer* battleLayer = nullptr;
    MouseCursor* cursor = nullptr;
    float hudAge = 0.0f;
    float shipStatePanelShownAt = -1.0f;
    engine::LabelBMFont* enemyCountLabel = nullptr;
    engine::DrawNode* frameDrawNode = nullptr;
    std::vector<engine::Node*> panels;
    bool fogOfWarEnabled = true;

    // The panels this HUD makes (null until createPanels).
    GameNotificationSystemPanel* notificationPanel = nullptr;
    engine::Node* tutorialPanel = nullptr;
    engine::Node* optionsPanel = nullptr;
    UnitCommandPanel* unitCommandPanel = nullptr;
    PanelSlide unitCommandSlide;
    // The retreat control (top left); it slides with the HUD.
    WarpControlsPanel* warpControlsPanel = nullptr;
    PanelSlide warpControlsSlide;
    // The flagship's panels (GameHUDPanels.cpp); null until made.
    ShipStatePanel* shipStatePanel = nullptr;
    PanelSlide shipStateSlide;
    ShipPowerPanel* powerPanel = nullptr;
    PanelSlide powerSlide;
    WeaponSystemPanel* weaponPanel = nullptr;
    PanelSlide weaponSlide;
    SelectedUnitsPanel* fleetPanel = nullptr;
    PanelSlide fleetSlide;
    MissionInfoNode* missionPanel = nullptr;
    PanelSlide missionSlide;
    // The ship whose fleet button has the pointer over it (null for none).
    SpaceShip* hoveredFleetShip = nullptr;
    // The help arrows of the power and weapon panels (shown only with game
    // tips on): the core-charge reminder and the heavy-weapon hint, listed
    // when the panels are made; the options' tips switch shows or hides them.
    std::vector<engine::Node*> helpArrows;
    // Receivers of every replayed widget event, after the HUD's own action.
    std::vector<engine::Node*> forwardTargets;

    engine::LabelBMFont* outsideDefenseLabel = nullptr;
    engine::LabelBMFont* clockLabel = nullptr;
    engine::Sprite* flagshipArrow = nullptr;
    engine::LabelBMFont* pausedLabel_ = nullptr;
    engine::LabelBMFont* pressEnterLabel_ = nullptr;
    engine::LabelBMFont* positionFleetLabel = nullptr;
    engine::LabelBMFont* readyHintLabel = nullptr;
    engine::LabelBMFont* centerViewHintLabel = nullptr;
    HoverInfoNode* hoverInfo = nullptr;
    std::vector<SpaceShip*> selectedShips;
    GuiWindow* pauseWindow = nullptr;
    bool pauseMenuOpen = false;
    bool hudShown = false;
    bool hudRevealed = false;
    engine::Point quitShownPosition;
    engine::Point quitHiddenPosition;
    ConfirmDialog* quitConfirmDialog = nullptr;

    // Commands.
    engine::Point leftPressPosition;
    float leftPressTime = 0.0f;
    bool fleetPositioningPending = true;
    engine::Point rightPressWorld;
    engine::Point facingDirection;
    float facingDragThreshold = facingThreshold;
    bool placementValid = false;
    bool dragSelecting = false;
    float dragEndedAt = 0.0f;
    engine::Sprite* selectionBox = nullptr;
    engine::Point dragCurrentPoint;
    int32_t clickCount = 0;
    engine::Point dragStartWorld;
    // The move order's mode: 2 move (the right press sets it).
    int32_t battleOrderMode = 0;

    // Tick. Each canvas stands in a clip node that shows it only over the
    // cells of the shapes last drawn into it (nothing when it holds none): a
    // canvas drawn whole would cost a screen's pixels for a few rings.
    engine::RenderTexture* selectionCanvas = nullptr;
    BoxClipNode* selectionClip = nullptr;
    engine::DrawNode* selectionDrawNode = nullptr;
    engine::RenderTexture* rangeCanvas = nullptr;
    BoxClipNode* rangeClip = nullptr;
    engine::DrawNode* rangeDrawNode = nullptr;
    float hoverScanTime = -1.0f;
    GameObject* hoveredObject = nullptr;
    GameObject* hoveredShipPart = nullptr;
    float hoverDwell = 0.0f;
    float lastReconCount = -1.0f;

    // How each canvas is cleared and shown (CanvasRedraw.h).
    CanvasRedraw selectionRedraw;
    CanvasRedraw rangeRedraw;
    CanvasRedraw overlayRedraw;

    // Overlay: the seven draw nodes and the canvas the scene made.
    engine::DrawNode* markerNode = nullptr;
    engine::DrawNode* markerFillNode = nullptr;
    engine::DrawNode* orderFillNode = nullptr;
    engine::DrawNode* orderNode = nullptr;
    engine::DrawNode* orbitNode = nullptr;
    engine::DrawNode* firingArcFillNode = nullptr;
    engine::DrawNode* firingArcNode = nullptr;
    engine::RenderTexture* overlayCanvas = nullptr;
    BoxClipNode* overlayClip = nullptr;

private:
    // The battle pause and resume of the pause menu and Enter.
    void showOptionsPanel(bool shown);
    // A registered maker's panel, added to the panels under the pointer and
    // the blur windows; null (logged) when it cannot be made.
    engine::Node* addMadePanel(const std::function<engine::Node*(GameHUDLayer& hud)>& maker, const char* failure);
    void pauseBattle();
    void resumeBattle();
    bool battleStarted() const;
    bool battleDecidedByTimer() const;
    void slidePanels(bool shown);
    // The flagship's panels: made before and after the unit command panel,
    // slid with the others, updated every tick; the mission panel's toggle.
    void createPanelsBeforeUnitCommands();
    void createPanelsAfterUnitCommands();
    void slideFlagshipPanels(bool shown);
    void updateFlagshipPanels(float dt);
    void toggleMissionPanel();
    void buildPauseWindow();
    void buildPromptLabels();
    void createCircleCanvases();
    // Where a click before the start may put the fleet (the zone drawn).
    FleetPlacementZone placementZone() const;
    void drawPlacementZone();
    // The zone (its fill, rings and keep-out circles) and the ring at the
    // pointer, at opacity `a` (above 0).
    void drawPlacementZoneShapes(const FleetPlacementZone& placement, float a, engine::Point pointer);
    void drawFiringSectors(GameObject* object);
    // A ship drawn smaller than its marker gets the marker: far out every
    // unit still reads as a dot of its side's colour.
    void drawUnitMarker(GameObject* object);
    void toggleQueenHolds();
    // The developer key T: every queen still in the battle dies; returns how
    // many were struck.
    int destroyEveryQueen();
    void handleDevKeyPressed(int key);
    void handleDevKeyReleased(int key);
    void startFlagshipGlide();
    void countReconShips();
    void updateCursorTint(const GameObject* hovered);

    void createRetreatPanel();

    engine::Point pauseHiddenPosition_;
    engine::Point pauseShownPosition_;
    float effectRestartedAt_ = 0.0f;
    // What the retreat needs of this HUD: the selection, the labels it hides.
    std::unique_ptr<WarpOutHost> retreatHost_;
};

// Makes GameHUDLayer the battle's HUD (battleServices().createHud).
void registerBattleHud();

}  // namespace game
