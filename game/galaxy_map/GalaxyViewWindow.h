#pragma once
// GalaxyViewWindow is the galaxy map: menu window 4, the strategic screen of
// a campaign. It binds the galaxy model GameState holds at its first showing,
// plays turns through its GalaxyTurnFlow and PlayerWarp (it is the
// GalaxyMapHost the galaxy's rules talk to), moves its camera (GalaxyCamera:
// wheel zoom, held-key pan, glide), culls and updates the map objects, draws
// the map every frame into a screen-size render texture that sits under its
// panels, keeps the HUD counters, slides the HUD panels in and out, and ends
// the campaign with the victory or defeat screen.
//
// Panels. createHudPanels builds the HUD panels a to k in their fixed order
// (warp, turn, star system, fleet manager, weapon, drone upgrade, options,
// battle prompt, hover info, tutorial, rank), then the resource strip. A
// panel whose class is not written yet stays null and every use skips it:
// fill its slot there, give it a row in the slide table (slideInPanels /
// slideOutPanels) and, where it blocks the map, add it to blockingPanels.
// GalaxyViewPanels.cpp makes the galaxy panels' star system, fleet, weapon,
// drone upgrade and resource panels and fills their hosts.
//
// Frame. updateWindow runs the map's fixed per-frame order (after the base
// update, only while shown, not fading, bound and with the galaxy ready):
// statistics, the pending experience, the turn phases, culling, the objects'
// update, pan and glide, the map drawing, the hovered system, the wheel zoom,
// the current system, the end check, the counters, the turn labels, the
// trail and the auto-save. GalaxyViewDrawing.cpp holds the drawing passes,
// GalaxyViewFrame.cpp the frame, GalaxyViewEnd.cpp the campaign's end.
//
// currentGalaxyView points at the window from construction to destruction.
// The galaxy model stays GameState's; the window only binds it. Main thread
// only, inside the GL context.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Types.h"
#include "game/galaxy/GalaxyCamera.h"
#include "game/galaxy/GalaxyMapHost.h"
#include "game/galaxy/GalaxyMapRules.h"
#include "game/galaxy/GalaxyRoute.h"
#include "game/galaxy/GalaxyTurnFlow.h"
#include "game/galaxy/PlayerWarp.h"
#include "game/galaxy_map/MapGlowSource.h"
#include "game/gui/PointerFlick.h"
#include "game/hud/GasCloudsNode.h"
#include "game/menus/MainMenuWindow.h"

namespace engine {
class DrawNode;
class GLProgram;
class LabelBMFont;
class Node;
class RenderTexture;
class Sprite;
}  // namespace engine

namespace game {

class BattlePromptPanel;
class ConfirmDialog;
class DroneUpgradePanel;
class FleetManagerPanel;
class GalaxyEventNotificationPanel;
class GalaxyHoverInfoNode;
class GalaxyWeaponNode;
class GameOptionsPanel;
class GameTipsSystem;
class GuiButton;
class GuiMenu;
class NavigationPanel;
class PlayerRankNode;
class ResourcePanel;
class SaveLoadPanel;
class ShipBuilder;
class StarMapOverGradient;
class StarSystemInfoPanel;
class TurnPanel;
class TutorialPanel;
class WarpContPanel;

class GalaxyViewWindow : public MainMenuWindow, public GalaxyMapHost {
public:
    // Widget tags of the window's own buttons.
    static constexpr int designerButtonTag = 9;
    static constexpr int helpButtonTag = 10;
    static constexpr int endGameTag = 149;
    static constexpr int continueTag = 150;
    // Seconds of the one-time glide onto the fleet, and when it starts.
    static constexpr float initialGlideSeconds = 0.5f;
    static constexpr float initialGlideDelay = 0.25f;
    // Held-key pan speed, screen units a second.
    static constexpr float panSpeed = 700.0f;
    // A flick glides at the pointer's speed over this last stretch of its drag.
    static constexpr float flickSpanSeconds = 0.1f;
    // The warp panel's left edge at rest (top left of the screen).
    static constexpr float warpPanelRestX = 10.0f;
    // The menu's stars scroll by this share of the camera's scroll.
    static constexpr float menuStarScrollShare = 0.25f;
    // Points the fleet trail keeps.
    static constexpr std::size_t fleetTrailLength = 91;

    static GalaxyViewWindow* create();
    // The map's largest picture, under the stars: the loading window reads
    // it ahead while the window is not made yet.
    static constexpr const char* backgroundGradientPicture = "star_map_bg_gradient.png";
    GalaxyViewWindow();
    ~GalaxyViewWindow() override;

    bool init() override;
    void updateWindow(float dt) override;
    void showWindow() override;
    void startFadeOut() override;
    void startFadeIn() override;
    void widgetEvent(int widgetTag, int eventCode, engine::Node* sender) override;
    void onWheelUp(int wheelDelta) override;
    void onWheelDown(int wheelDelta) override;
    void onKeyDown(int gameKeyCode) override;
    void onKeyUp(int gameKeyCode) override;
    void onLeftMouseDown() override;
    void onLeftMouseUp() override;
    void onRightMouseUp() override;
    void onMouseMoved() override;
    bool drawsMenuBackdropUnder() const override;

    // Input (GalaxyViewInput.cpp): the flick and pan-key inertia, the hover
    // tooltip with pointedMapObject, the in-game menu's quit confirmation,
    // and the panel areas that block map clicks.
    void updatePanInertia(float dt);
    void updateHoverTooltip();
    // What lies under the pointer as it stands now (the panels over the map,
    // the hovered system, the tooltip's object): a click, key or weapon
    // release acts on what is under its own event, not the last frame's.
    void refreshPointerTargets();
    // The quit question slides in, or out and is then hidden.
    void showQuitConfirm();
    void hideQuitConfirm();
    void parkQuitConfirm();
    void removePanelHitArea(engine::Node* node);
    // Clears the prepared warp (a click on empty map space).
    void clearWarpSelection();

    // Battle (GalaxyViewBattle.cpp): the prompt, deploying into the battle
    // loading window, the retreat from the prompt, the "enemy fleet
    // destroyed" notice, and endless mode.
    void showBattlePrompt();
    void hideBattlePrompt();
    void deployFleet();
    void retreatFromPrompt();
    void showEnemyFleetDestroyed();
    void showEndlessPrompt();
    void continueAsEndless();

    // Ends the player's turn (the turn and warp panels' command); false when
    // refused. Starts the turn timer and the queen trails' pulse.
    bool endTurn();

    // HUD.
    void slideInPanels();
    void slideOutPanels();
    void showInGameMenu();
    void hideInGameMenu();
    // The help arrows of the map, the fleet panel and the designer (once per
    // galaxy load, by the loading window); none while game tips are off.
    void createHelpArrows();

    // Campaign end. checkGameEnd runs once a frame; the screens act once.
    bool checkGameEnd();
    void showVictoryScreen();
    void showDefeatScreen();
    void flowPendingExperience(float dt);

    // Camera and routes.
    engine::Point worldToScreen(engine::Point world) const { return camera.toScreen(world); }
    void zoomAtPoint(float duration, float worldX, float worldY);
    void updateCurrentSystem();
    void updateMouseOverPanels();
    void recordFleetTrail();
    void refreshMissionPath();
    void initDecorPolygons();

    // Drawing passes of a frame.
    void drawStarMapOverlay();
    void drawMapOverlay();
    void drawRouteOverlay(float dt);
    void drawSystemStatus();
    void drawResourceShipMarkers();
    void drawDamageNumbers();
    // The warp-range display into the route pass (faded by the switch's stamps).
    void drawWarpRange();
    // After the map objects' sprites: counts the queens drawn with their icon.
    void countQueenIcons();
    // The alert ring of an occupied current system; the fleet sprite.
    void drawAlertRing();
    void drawFleetSprite();
    // Draws one frame of the map into mapTexture (frame steps 16 to 19).
    void drawMapFrame(float dt);
    // The warp target's marker is drawn this frame (under the map's gradient).
    bool warpMarkerShown() const;

    // GalaxyMapHost.
    void addMapObject(GalaxyObject& object) override;
    void removeMapObject(GalaxyObject& object) override;
    bool isOnMap(int32_t objectId) const override;
    void createResourceShip(StarSystemData& system) override;
    void showMessage(const std::string& text, float seconds) override;
    void enemyFleetDestroyed() override;
    bool pendingKillsAllowed() const override { return killsAllowed; }
    void countSystem(int collectedPoints, int heldSystems) override;
    void resourceShipArrived() override;
    void weaponStruck(GalaxyWeaponKind kind, engine::Point at) override;
    void setWeaponEffect(GalaxyWeaponKind kind, float value) override;
    const GalaxyMapView& view() const override { return mapView; }

    GalaxyData* galaxy() const { return flow.galaxy(); }
    PlayerProfile* player() const { return flow.player(); }
    bool bound() const { return flow.isBound(); }

    // Model, turn and move.
    GalaxyTurnFlow flow;
    PlayerWarp warp{flow};
    GalaxyCamera camera;
    GalaxyMapView mapView;
    StarSystemData* hoveredSystem = nullptr;
    std::vector<GalaxyRoute> routes;
    std::deque<engine::Point> fleetTrail;
    std::vector<std::vector<engine::Point>> decorPolygons;
    bool initialGlideDone = false;
    // The fleet screen (window 3) is dropped once, 3 s into the map.
    bool fleetCreationRemoved = false;
    float currentSystemCheckTime = 0.0f;
    bool mouseOverPanel = false;
    std::vector<engine::Node*> blockingPanels;
    // This frame's tallies, raised by the systems' update.
    int32_t collectedPointsTally = 0;
    int32_t heldSystemsTally = 0;
    bool killsAllowed = false;
    bool experienceFlowing = false;
    bool afterBattleDone = false;
    bool turnWasPlaying = false;
    bool firstActivationDone = false;
    // menuClock stamps: turn timer and pulse, the turn-end fade, the last
    // resource delivery; -1 (0 for the delivery) none.
    float turnTimerStart = -1.0f;
    float turnPulseStart = -1.0f;
    float turnEndFadeStart = -1.0f;
    float resourceArrivalTime = 0.0f;
    float enemyDestroyedTime = -1.0f;
    bool inputGated = true;
    bool revealMap = false;
    bool galaxyDevCheats = false;

    // Drag and inertia (window clock): the Space grab and the pointer's last
    // position, the drag's path for the flick, and the inertia the Space or a
    // pan-key release leaves (start 0 none).
    engine::Point dragGrabPoint;
    PointerFlick dragFlick{flickSpanSeconds};
    float inertiaStart = 0.0f;
    engine::Point inertiaDirection;
    float inertiaSpeed = 0.0f;
    // The warp-range display's stamps (window clock), written by the warp
    // panel's switch: the systems the fleet reaches this turn, ringed, with
    // the links that lead there; found again when the current system changes.
    float warpRangeShowStart = 1.0f;
    float warpRangeHideStart = -1.0f;
    std::vector<WarpReach> warpRangeSystems;
    const StarSystemData* warpRangeFrom = nullptr;
    // menuClock of the deploy; -1 none. The battle loading window follows 1 s later.
    float deployTime = -1.0f;
    engine::LabelBMFont* deployLabel = nullptr;
    // The "enemy fleet destroyed" notice: made once per window.
    engine::LabelBMFont* fleetDestroyedLabel = nullptr;
    float fleetDestroyedStart = -1.0f;
    // Set while the mission window is open.
    bool eventFlag = false;
    ConfirmDialog* quitConfirm = nullptr;
    engine::Point quitShownPosition;
    engine::Point quitHiddenPosition;
    engine::Point promptShownPosition;
    engine::Point promptHiddenPosition;
    GuiMenu* endlessMenu = nullptr;
    // The K key's test fault with "enable_crash_TESTING" (tests replace it).
    std::function<void()> raiseCrashTestFault;

    // HUD panels a to k and the rest (null until their class exists).
    WarpContPanel* warpPanel = nullptr;
    TurnPanel* turnPanel = nullptr;
    StarSystemInfoPanel* starSystemPanel = nullptr;
    FleetManagerPanel* fleetManagerPanel = nullptr;
    GalaxyWeaponNode* weaponPanel = nullptr;
    DroneUpgradePanel* droneUpgradePanel = nullptr;
    GameOptionsPanel* optionsPanel = nullptr;
    BattlePromptPanel* battlePrompt = nullptr;
    GalaxyHoverInfoNode* hoverInfo = nullptr;
    TutorialPanel* tutorialPanel = nullptr;
    PlayerRankNode* rankNode = nullptr;
    ResourcePanel* resourcePanel = nullptr;
    NavigationPanel* navigationPanel = nullptr;
    GalaxyEventNotificationPanel* eventPanel = nullptr;
    SaveLoadPanel* saveLoadPanel = nullptr;
    GameTipsSystem* tipsSystem = nullptr;
    GuiButton* designerButton = nullptr;
    GuiButton* helpButton = nullptr;
    engine::Node* inGameMenu = nullptr;
    bool inGameMenuOpen = false;
    bool panelsShown = false;

    // Help arrows (children of the window, hidden at creation).
    engine::Sprite* builderArrow = nullptr;
    engine::Sprite* fortArrow = nullptr;
    engine::Sprite* tutorialArrow = nullptr;
    engine::Sprite* rankArrow = nullptr;

    // Drawing. The five draw nodes: main (anti-aliased), second, third
    // (anti-aliased, faint), fourth, fifth (anti-aliased, fainter).
    engine::RenderTexture* mapTexture = nullptr;
    std::array<engine::DrawNode*, 5> drawNodes{};
    engine::DrawNode* overlayNode = nullptr;
    // The overlay's glow passes run at 1 / glowScale of the screen's size.
    static constexpr float glowScale = 2.0f;
    engine::RenderTexture* horizontalBlur = nullptr;
    engine::RenderTexture* verticalBlur = nullptr;
    // The blurred overlay, shown glowScale times larger in the map texture.
    engine::RenderTexture* glowTexture = nullptr;
    // Where the glow can be lit this frame (screen points, disjoint): its
    // passes and its composite run only there (MapGlowCells.h).
    std::vector<engine::Rect> glowBoxes;
    // What the glow in glowTexture was blurred from (valid once blurred),
    // whether the last drawn frame kept it, and how often the passes ran.
    MapGlowSource glowSource;
    bool glowSourceValid = false;
    bool glowKeptLastFrame = false;
    int glowPassRuns = 0;
    engine::DrawNode* starMapNode = nullptr;
    engine::RenderTexture* starMapTexture = nullptr;
    // The still part of the map: the background gradient and the star map
    // (links, rings, rim, crosses) through its program, drawn into a cleared
    // screen-size target (or written over it in one pass,
    // mapGradientInStarMapPass). It and the star map's target are drawn again only
    // when what they show changes (stillShapes holds what they last showed:
    // the shapes, the crosses and the gradient's place, so a camera move, a
    // zoom, a system's new ring or a resize all redraw them); each frame's
    // map texture starts as a copy of it.
    engine::RenderTexture* stillLayer = nullptr;
    std::vector<unsigned char> stillShapes;
    // Set when the last frame's map texture started as a copy of the still layer.
    bool mapStartedFromStillLayer = false;
    // Map frames drawn straight into the layer texture (mapDrawnIntoLayerTexture),
    // how many of them a visit then took as they stood, and how often a
    // visit drew the map texture again (no map frame drawn since the last
    // one taken).
    int mapFramesInLayerTexture = 0;
    int mapFramesTakenInPlace = 0;
    int mapFramesDrawnAgain = 0;
    // The map texture holding the map as it stands: put back from the layer
    // texture when the last frame was drawn there and not taken yet, drawn
    // again when a visit took it.
    engine::RenderTexture* mapPicture();
    // Times what the still layer shows was made anew: painted then, or, with
    // mapStillDrawnStraightWhenMoving, owed until a frame needs it.
    int stillLayerPaints = 0;
    // Frames whose still picture and backdrop were drawn straight into the
    // frame's target (mapStillDrawnStraightWhenMoving).
    int backdropDrawnStraight = 0;
    // Set when the last drawn map texture started from the still layer with
    // the menu's clouds and stars under it (mapBackdropKeptUnderStill), and
    // how often that picture was drawn.
    bool backdropInMapTexture = false;
    int backdropPictureDraws = 0;
    // Set when that picture held the planets' orbits too.
    bool orbitsInMapTexture = false;
    // What the star map's shapes were last built from (the camera, the
    // galaxy's size and each system's state as the star map reads it); while
    // it stands the shapes, the crosses and the still layer stand too, and a
    // frame builds only its own rings. Empty: build them.
    std::vector<float> starMapInputs;
    // Times the star map's shapes were built.
    int starMapBuilds = 0;
    // Times the gradient and the star map were drawn in one pass.
    int starMapOverGradientDraws = 0;
    std::vector<engine::Sprite*> starMapCrosses;
    engine::Sprite* backgroundGradient = nullptr;
    engine::Sprite* selectIndicator = nullptr;
    engine::Sprite* radarPing = nullptr;
    engine::Sprite* warpGateSprite = nullptr;
    engine::LabelBMFont* warpGateLabel = nullptr;
    engine::LabelBMFont* countLabel = nullptr;
    engine::LabelBMFont* nameLabel = nullptr;
    engine::Sprite* queenAttackSymbol = nullptr;
    engine::Sprite* resourceShipMarker = nullptr;
    std::array<engine::Sprite*, 3> statusSymbols{};
    std::array<engine::LabelBMFont*, 3> statusLabels{};
    // False builds every frame's shapes without rendering them into the map
    // texture (the benchmark of the frame's own work).
    bool renderTargets = true;
    // This frame's passes go into the map's render targets: renderTargets,
    // and the frame is drawn (scripted runs leave frames undrawn).
    bool capturingFrame = true;
    // Queens the last drawn frame showed with their icon; the first drawn
    // frame of the window logs how many of the map's queens have one
    // ("MAP QUEENS WITH ICONS: n OF m").
    int queensDrawnWithIcon = 0;
    bool queenIconsLogged = false;
    float routeLineFactor = 1.0f;
    float fleetMarkerRadius = 15.0f;
    float shockwaveRadius = 0.0f;
    float endViewRadius = 4000.0f;

    // HUD counters: hives, fortifications and drones (caption over value),
    // the home group.
    std::array<engine::LabelBMFont*, 3> counterCaptions{};
    std::array<engine::LabelBMFont*, 3> counterValues{};
    engine::LabelBMFont* homeCaption = nullptr;
    engine::Sprite* homeSymbol = nullptr;
    engine::LabelBMFont* homeValue = nullptr;
    engine::LabelBMFont* turnCaption = nullptr;
    engine::LabelBMFont* turnValue = nullptr;
    engine::LabelBMFont* turnTimerLabel = nullptr;

    // Campaign end (the state itself is flow.gameEndState and flow.gameEnded).
    engine::LabelBMFont* endTitle = nullptr;
    engine::LabelBMFont* endSubtitle = nullptr;
    std::array<engine::Sprite*, 2> endDecors{};
    GuiMenu* endMenu = nullptr;
    GuiButton* endGameButton = nullptr;
    GuiButton* continueButton = nullptr;
    float endTime = -1.0f;
    float lastEndCheck = 0.0f;

protected:
    // The menu's clouds and stars drawn under the finished layer texture
    // (mapBackdropDrawnUnder), and the blur's read of them.
    bool drawUnderLayerTexture() override;
    engine::RenderTexture* blurSourceForPasses(engine::RenderTexture* source,
                                               const std::vector<engine::Rect>& readBoxes) override;
    // The map frame drawn into the layer texture ahead of the visit
    // (mapDrawnIntoLayerTexture).
    bool layerTextureHoldsBottom(const engine::RenderTexture* bottom) override;

private:
    // Where this frame's map is drawn: the layer texture in place of the map
    // texture when the visit will start the layer texture as a copy of the
    // map (mapDrawnIntoLayerTexture), else the map texture.
    engine::RenderTexture* mapFrameTarget();
    // Set while the layer texture holds the last map frame in the map
    // texture's place, with the layer texture's captures counted then (one
    // more: drawn over since); set once a visit took such a frame, until the
    // map texture is drawn again.
    bool mapInLayerTexture_ = false;
    uint64_t mapLayerCaptures_ = 0;
    bool mapTextureStale_ = false;
    // Draws the map frame again into the map texture, as the map stands.
    void drawMapTextureAgain();
    bool drawingMapTextureAgain_ = false;
    // The clouds and stars over black, drawn where the blur reads while the
    // scene's target lacks them.
    engine::RenderTexture* blurBackdrop_ = nullptr;
    // The still layer with the menu's clouds and stars drawn under it
    // (mapBackdropKeptUnderStill): opaque, drawn again when the still layer
    // was painted again, the stars moved with the camera, the clouds were
    // switched, or the clouds' clock entered a new step; what the picture
    // was drawn for.
    engine::RenderTexture* backdropPicture_ = nullptr;
    int backdropStillPaints_ = -1;
    int64_t backdropStep_ = -1;
    engine::Point backdropStarScroll_;
    bool backdropClouds_ = false;
    // The planets' orbits drawn over it (mapOrbitsKeptWithBackdrop), as
    // bytes (empty: none).
    std::vector<unsigned char> backdropOrbits_;
    // The picture above, drawn again when due; null when the map is not
    // laid over the menu's clouds at rest or the picture cannot be made.
    // With `begun`, the frame's target holds it already, its capture begun
    // (mapStillDrawnStraightWhenMoving), and the target is returned.
    engine::RenderTexture* backdropUnderStillLayer(engine::RenderTexture& target, bool& begun);
    // Begins the frame's capture on the still layer's picture: drawn
    // straight when made anew this frame, else copied (painted first when
    // owed); false, nothing begun, when it cannot be.
    bool startFromStillLayer(engine::RenderTexture& target);
    // Paints the still layer when its picture is owed.
    void paintOwedStillLayer();
    // The still layer's picture owed since that count of stillLayerPaints
    // (-1: none owed), and whether this frame made it anew.
    int stillLayerOwedSince_ = -1;
    bool stillLayerChangedThisFrame_ = false;
    bool createMapTargets();
    bool createHudPanels();
    // The slide show, the tips with the objectives and the options panel
    // (GalaxyViewTeaching.cpp); the help button and the options' dismiss.
    void createTeachingPanels();
    void openSlidesOnFirstVisit();
    // With tips on: the "go to ship builder" arrow while nothing is designed;
    // on later showings also the fleet panel's "open ship collection" arrow
    // while designs exist but no mothership was built.
    void showDesignHelpArrows(bool orCollection);
    // The galaxy slide show opened over the map, its panels slid out.
    void openTutorialSlides();
    // Hides the fleet panel's ship manager when it is open.
    void closeShipCollection();
    void createHudCounters();
    void createMapSprites();
    void createButtons();
    void createStarMapCrosses();
    void createInGameMenu();
    void createInputPanels();
    void activateInputPanels();
    void slideInputPanels(bool in);
    void updateInputPanels();
    void updateDeploy();
    void drawFleetDestroyedNotice();
    void runDeveloperKey(int key);
    bool chooseWarpTarget();
    bool saveForLeaving();
    void plugTurnFlow();
    void bindGalaxy();
    void slidePanel(engine::Node* node, engine::Point target, float seconds);
    // A node standing beside the help button (in the same space) joins the
    // slide table with the help button's offsets and times.
    void slideWithHelpButton(engine::Node* node);
    void updateHelpArrows();
    void updateHoveredSystem();
    void applyHeldKeyPan(float dt);
    void updateHudCounters();
    void updateEndTitle();
    void updateTurnLabels();
    void runAfterBattle();
    void buildEndTitle(const char* title, const char* subtitle, float subtitleDrop);
    GuiButton* makeEndButton(int tag, const char* text, engine::Point anchor, engine::Point position);
    engine::Point fleetScreenPosition() const;
    // Places the background gradient about the galaxy's centre for the camera.
    void placeBackgroundGradient();
    // What the star map's shapes are built from now (see starMapInputs).
    std::vector<float> starMapInputsNow() const;
    // What the still layer would show now, as bytes (see stillShapes).
    std::vector<unsigned char> stillLayerShapes(std::size_t crossesUsed) const;
    // Draws the gradient and the star map's target into the still layer.
    void paintStillLayer();
    // The gradient (when the galaxy is bound) and the star map over it, in
    // one pass (mapGradientInStarMapPass), written over the target with
    // `replace`, else blended over it; false, having drawn nothing, when
    // that pass cannot be drawn.
    bool drawStarMapOverGradient(bool replace);
    std::unique_ptr<StarMapOverGradient> starMapOverGradient_;
    // Draws a glow pass's target (or the glow) in the glow's boxes only.
    void drawGlowStep(engine::RenderTexture& target) const;

    float endShockwaveRadius() const;
    void refreshMapView();
    // The galaxy panels (GalaxyViewPanels.cpp).
    void addHudPanel(engine::Node* panel, int z, bool blocks);
    void createSystemPanel();
    void createFleetPanel();
    void createWeaponPanels();
    void createResourcePanel();
    // The fleet and weapon panels' step of the frame.
    void updatePanels(float dt);

    // Shown and hidden places of the sliding nodes the window moves.
    struct SlidePlaces {
        engine::Node* node = nullptr;
        engine::Point shown;
        engine::Point hidden;
        float inSeconds = 1.0f;
        float outSeconds = 1.0f;
    };
    std::vector<SlidePlaces> slides_;
    // Nodes drawn into the map texture by hand (not children): one
    // reference each, released by the destructor.
    std::vector<engine::Node*> retained_;
    void keepNode(engine::Node* node);
    template <typename T>
    T* keep(T* node) {
        keepNode(node);
        return node;
    }
};

// The galaxy map window in use, or null.
extern GalaxyViewWindow* currentGalaxyView;
// Set, the map draws every pass over the whole screen every frame (the star
// map and the gradient redrawn, the glow over every pixel): the old drawing,
// which the display tests compare the map's cuts with.
extern bool mapRedrawsEverything;
// Set, the star map's shapes are built and compared with the still
// layer's every drawn frame (the older way); clear (the default), only when
// what they are built from changed (starMapInputs).
extern bool starMapBuiltEveryFrame;
// Set (the default), the map at rest draws the menu's clouds and stars
// under its finished picture (panels and all) and copies it onto the frame,
// and the scene's target goes without them: the same pixels as the picture
// shown over them, one whole-screen pass less. Clear, the older way: the
// clouds and stars drawn into the scene's target and the picture blended
// over it.
extern bool mapBackdropDrawnUnder;
// Set (the default), with the backdrop drawn under the map at rest, the
// clouds and stars are drawn under the still layer into a kept picture, once
// per step of backdropStepSeconds of the clouds' own clock (and when the
// still layer or the stars' place changes), and each frame's map texture
// starts as a copy of it: no whole-screen pass of them under every frame.
// Clear, they are drawn under the finished picture every frame.
extern bool mapBackdropKeptUnderStill;
// Set (the default), the planets' orbits, drawn first of the map's shapes
// when nothing of the fainter shapes goes before them, are drawn over that
// kept picture too, and it is drawn again when they change (the camera,
// a system's fade); clear, drawn into every frame.
extern bool mapOrbitsKeptWithBackdrop;
// Set (the default), while the map's frames start from that kept picture,
// the clouds mix their kept fog pictures once per step too (the mix stands
// in between; GasCloudsNode::mixStepSecondsOnce). Clear, at every frame.
extern bool mapCloudsMixedPerStep;
// The step of the clouds' clock at which the kept picture is drawn again:
// the menu backdrop's own.
constexpr double backdropStepSeconds = GasCloudsNode::keptStepSeconds;
// Set (the default), each glow step draws its cells in one draw of a quad
// per cell; clear, one scissored draw of the whole target per cell (the same
// pixels).
extern bool mapGlowCellsInOneDraw;
// Set (the default), the glow's passes run only when what the overlay draws
// moved past MapGlowSource's tolerance from what the kept glow was blurred
// from; clear, every drawn frame.
extern bool mapGlowKeptWhileStill;
// Set, the glow's cells are 8 points with a reach of 20 (how far the passes
// and the scaled-up composite can spread a drawn edge, 17 points, and a
// margin); clear (the default), 16-point cells with a reach of 24. The same
// pixels either way: the smaller cells pass over less area, which a single
// rasteriser thread gains from, but with the rasteriser's usual threads the
// many more, smaller quads made every map frame 2-5 ms slower. Set by
// TESSARY_MAP_GLOW_FITTED_CELLS=1.
extern bool mapGlowCellsFitTheBlur;
// Set (the default), the gradient under the map and the star map over it are
// drawn in one pass reading both pictures (StarMapOverGradient), into the
// still layer and into a frame that draws them itself; clear, the gradient's
// sprite and then the star map's quad, two passes over the screen. The same
// pixels within a level. Cleared by TESSARY_MAP_STAR_MAP_ONE_PASS=0.
extern bool mapGradientInStarMapPass;
// Set (the default), a map frame that the window's visit would copy into
// its layer texture whole (the window at rest, alone, over the menu's
// backdrop) is drawn into the layer texture itself, which the visit then
// starts from as it stands: the same pixels, one whole-screen copy and one
// render target less a frame. A visit with no map frame drawn since the
// last one it took (no update between: the game always updates first, tests
// may not) draws the map texture again as the map stands. Clear, into the
// map texture, copied into the layer texture by the visit. Cleared by
// TESSARY_MAP_INTO_LAYER_TEXTURE=0.
extern bool mapDrawnIntoLayerTexture;
// Set (the default), the still layer's picture made anew in a frame (the
// camera moved) is drawn straight into that frame's target, with the menu's
// clouds and stars under it and the orbits over it where the map keeps them
// with it, in place of being drawn into the still layer and the kept
// backdrop picture and copied from there: two whole-screen copies and two
// render targets less a moving frame, the same pixels. The still layer and
// the backdrop picture are then owed, and painted when a frame that does not
// move needs them. Clear, painted at once and copied. Cleared by
// TESSARY_MAP_STILL_STRAIGHT_WHEN_MOVING=0.
extern bool mapStillDrawnStraightWhenMoving;
// The map object nearest to the mouse within 210 map units, any kind; null
// when none is that close (refreshed by the hover tooltip every frame).
extern GalaxyObject* pointedMapObject;

// The designer's "help slides" and "open research panel" arrows, hidden
// (the designer shows them and keeps them beside its buttons); made once per
// designer, never in waves mode. The map's createHelpArrows calls it.
void createDesignerHelpArrows(ShipBuilder& designer);

// Registers the makers of windows 4 and 5 and fills the shell's seams that
// read the galaxy map (its message line, the close handler's galaxy).
void registerGalaxyWindows();

}  // namespace game
