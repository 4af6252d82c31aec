#pragma once
// WavesFleetAndBattleView is menu window 10, the one screen of the waves mode
// (the "sandbox" fleets): the galaxy map is not played, the player picks one
// of the galaxy's star systems, puts together a wave of one to five queens
// with a difficulty range, builds and repairs ships in the six fleet slots,
// opens the ship designer and deploys into a battle against exactly those
// queens. Metal and research are topped up every frame. Every battle comes
// back here through the score screen and the galaxy loading window.
//
// On screen: the designer button (166) top left with the queens window
// under it ("count", the two difficulty sliders, "generate" and the queen
// rows 50 apart), the star-system window on the right (number selector, a
// drawing of the system with a soft glow, its size), the fleet panel of the
// galaxy panels in the middle with its slot row under it, the deploy window
// bottom right, the resource strip and help button top right. Escape opens
// the in-game menu ("main menu", "options", "quit"); while it, the options
// panel, the slide show or the ship manager is in front the side panels
// slide out of the screen, and come back afterwards.
//
// A won battle's return is processed once, at least 4 s into the menu scene:
// the wave number pops in (its window stays invisible in this mode) and the
// queen list, transparent until then, shows. Escape and "I" act only while
// this is the shown window (keys reach every window of the scene).
//
// Log lines other tools wait for: "WAVES VIEW SHOWN" when the window opens,
// "WAVE QUEENS GENERATED: %d" after every generation, "AFTER BATTLE WAVES
// GAME MODE" once per processed return, "build ship first" is the refused
// deploy's message. Main thread only, inside the GL context.

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/gui/PictureKey.h"
#include "game/menus/MainMenuWindow.h"

namespace engine {
class DrawNode;
class LabelBMFont;
class RenderTexture;
class Sprite;
}  // namespace engine

namespace game {

class ConfirmDialog;
class FleetManagerPanel;
class GameOptionsPanel;
class GameTipsSystem;
class GuiButton;
class GuiMenu;
class GuiSlider;
class GuiWindow;
class QueenHoverData;
class ResourcePanel;
class StarSystemData;
class TutorialPanel;

// On (the default): the star system's glow is blurred into a picture of its
// own, shown plainly, and blurred again only when the drawing of the system
// changed (another system, its size growing in), at most every
// wavesGlowRefreshSeconds of game time for the sun's slow flicker, and not
// while the system window is out of the screen; off: both passes at every
// frame, the second one as the glow is drawn (the older way).
extern bool wavesSystemGlowKept;
// On (the default), with the glow kept and the window's blur timed by the
// clouds' pictures (guiBlurWaitsForBackdrop): the glow is blurred again for
// its age (the sun's flicker) on the frames the blur's passes run for
// theirs, so that one repaint of the window shows both (on its own once
// twice wavesGlowRefreshSeconds went by without); off: on its own age's
// frame, a repaint of its own.
extern bool wavesGlowRefreshedWithBlur;
// On (the default), with the glow kept: its two passes are drawn only in
// the box of the dots it blurs, grown by the most the passes spread them
// (outside it they give nothing: the targets stay clear); off: over the
// whole system window (the older way; TESSARY_WAVES_GLOW_ROUND_DOTS=0).
extern bool wavesGlowBlurredRoundItsDots;
// On (the default), with the passes drawn round the dots: the kept glow is
// added over the system window in that box alone (outside it its texels are
// clear); off: over the whole window (TESSARY_WAVES_GLOW_SHOWN_ROUND_DOTS=0).
extern bool wavesGlowShownRoundItsDots;

class WavesFleetAndBattleView : public MainMenuWindow {
public:
    static constexpr int helpTag = 35;
    static constexpr int mainMenuTag = 141;
    static constexpr int quitTag = 142;
    static constexpr int optionsTag = 146;
    static constexpr int designerTag = 166;
    static constexpr int deployTag = 167;
    static constexpr int generateTag = 168;
    static constexpr int countUpTag = 169;
    static constexpr int countDownTag = 170;
    static constexpr int sliderTag = 171;
    static constexpr int systemUpTag = 172;
    static constexpr int systemDownTag = 173;
    static constexpr int maxQueens = 5;
    static constexpr float queenRowStep = 50.0f;
    // menuClock seconds: the return from a battle waits for this much of the
    // menu scene, the designer button and the system selector for their gaps.
    static constexpr float afterBattleMenuClock = 4.0f;
    static constexpr float designerPressGap = 2.0f;
    static constexpr float selectionGap = 0.25f;
    static constexpr float escapeAfterOpening = 1.0f;
    static constexpr float leakModeDelay = 15.0f;
    // Game seconds the system's glow may stand while the sun flickers; at 5
    // frames a second every frame blurs it again, as at 60 every sixth.
    static constexpr float wavesGlowRefreshSeconds = 0.1f;

    WavesFleetAndBattleView();
    ~WavesFleetAndBattleView() override;
    static WavesFleetAndBattleView* create();

    bool init() override;
    void widgetEvent(int widgetTag, int eventCode, engine::Node* sender) override;
    void onLeftMouseUp() override;
    void onKeyUp(int gameKeyCode) override;
    void updateWindow(float dt) override;
    void showWindow() override;

    // The queens window and the wave counter.
    void buildQueensWindow();
    void buildWaveWindow();
    void generateQueens();
    void rebuildQueenList();
    void refreshWaveCounter(bool popIn);
    // The next numbered wave ("I").
    void advanceWave();

    // The star-system window.
    void buildSystemWindow();
    void buildSystemGlow();
    void selectSystem();
    void drawHomeSystemState();
    // Given the frame's game seconds.
    void renderSystemGlow(float seconds);
    // Whether the kept glow is due for its age this frame (see
    // wavesGlowRefreshedWithBlur).
    bool glowAgedOut() const;
    // Where (points of the pass targets) the glow's passes are drawn this
    // time (wavesGlowBlurredRoundItsDots; empty: no dots); false: whole.
    bool glowPassBoxes(std::vector<engine::Rect>& boxes) const;
    // The kept glow shown over the passes' boxes (points of the window), or
    // over the whole window for none.
    void showGlowIn(const std::vector<engine::Rect>* boxes);

    // The side panels slide out of the screen and back.
    void hideWaveFleetPanels();
    void showWaveFleetPanels();

    void deploy();
    void openGameMenu();
    void closeGameMenu();

    // The smootherstep of the fades, t clamped to [0, 1].
    static float smootherStep(float t);
    // A system's size, 0 (smallest) to 1, from its sun's diameter.
    static float systemSizeFraction(float sunDiameter);

    bool afterBattleDone = false;
    FleetManagerPanel* fleetPanel = nullptr;
    engine::LabelBMFont* waveCaption = nullptr;
    engine::LabelBMFont* waveNumberLabel = nullptr;
    engine::LabelBMFont* destroyQueensLabel = nullptr;
    engine::LabelBMFont* rewardMetalLabel = nullptr;
    engine::LabelBMFont* rewardResearchLabel = nullptr;
    engine::Sprite* rewardMetalIcon = nullptr;
    engine::Sprite* rewardResearchIcon = nullptr;
    engine::Sprite* queensArrow = nullptr;
    engine::LabelBMFont* leakModeLabel = nullptr;
    engine::LabelBMFont* queenCountLabel = nullptr;
    engine::LabelBMFont* systemNumberLabel = nullptr;
    GuiSlider* difficultyMaxSlider = nullptr;
    GuiSlider* difficultyMinSlider = nullptr;
    bool firstShow = false;
    engine::LabelBMFont* systemSizeCaption = nullptr;
    engine::LabelBMFont* systemSizeLabel = nullptr;
    int32_t selectedSystemNumber = 1;
    int32_t queenCount = 1;
    float difficultyMax = 10.0f;
    float difficultyMin = 0.0f;
    GuiButton* helpButton = nullptr;
    GuiButton* designerButton = nullptr;
    // menuClock of the wave number's pop-in; -1 or 0 none.
    float wavePulseStart = 0.0f;
    GuiWindow* deployWindow = nullptr;
    GuiButton* deployButton = nullptr;
    GuiMenu* viewMenu = nullptr;
    ResourcePanel* resourcePanel = nullptr;
    TutorialPanel* tutorialPanel = nullptr;
    GuiWindow* waveWindow = nullptr;
    GuiWindow* queensWindow = nullptr;
    GuiWindow* systemWindow = nullptr;
    GuiWindow* gameMenuWindow = nullptr;
    bool gameMenuOpen = false;
    GameOptionsPanel* optionsPanel = nullptr;
    GameTipsSystem* tipsSystem = nullptr;
    engine::Point confirmShownPos;
    engine::Point confirmHiddenPos;
    ConfirmDialog* quitConfirmDialog = nullptr;
    float lastGenerateTime = 0.0f;
    float lastSelectionTime = 0.0f;
    // Owned by the galaxy model.
    StarSystemData* selectedSystem = nullptr;
    // Retained; drawn only into the glow passes.
    engine::DrawNode* glowDrawNode = nullptr;
    float glowScale = 0.0f;
    float lastDesignerOpen = 0.0f;
    bool afterBattlePending = false;
    std::vector<QueenHoverData*> queenRows;
    engine::DrawNode* systemDrawNode = nullptr;
    engine::Point fleetSubShownPos;
    engine::Point fleetPanelShownPos;
    engine::Point fleetSubHiddenPos;
    engine::Point fleetPanelHiddenPos;
    engine::Point waveShownPos;
    engine::Point waveHiddenPos;
    engine::Point queensShownPos;
    engine::Point queensHiddenPos;
    engine::Point systemShownPos;
    engine::Point systemHiddenPos;
    // The horizontal pass is retained and drawn only into the vertical one,
    // which sits on the system window.
    engine::RenderTexture* glowPassH = nullptr;
    engine::RenderTexture* glowPassV = nullptr;
    // The finished glow (wavesSystemGlowKept), beside glowPassV in the system
    // window; the one of the two the switch does not use is hidden.
    engine::RenderTexture* glowShown = nullptr;
    // The system's drawing at the glow's last blur, and the game seconds
    // since it; not valid: blurred again at the next shown frame.
    PictureKey glowDrawing;
    bool glowDrawingValid = false;
    float glowAge = 0.0f;
    // The developer's battle-after-battle switch ("N"); off at start-up and
    // kept for the process, so that each new waves window goes on with it.
    static bool leakMode;
    // Whether the last "main menu" or quit "yes" could save the game.
    bool lastLeaveSaved = false;

private:
    void buildDeployWindow();
    void buildGameMenu();
    void buildTeachingPanels();
    void showQuitConfirm();
    void hideQuitConfirm();
    // Saves the profile and the galaxy; on failure says so and stays.
    bool saveBeforeLeaving();
    void processBattleReturn();
    void updateWavePulse();
    void fadeQueenList();
    void readSliders();
    // A difficulty slider's value in whole per cent, as its name shows it.
    static int difficultyPercent(const GuiSlider* slider);
    void runDeveloperKey(int key);
    void toggleLeakMode();
    void startBattle();
    void slidePanel(engine::Node* panel, const engine::Point& target, float seconds);
    void slideWaveFleetPanels(bool shown);
};

// The waves window made most recently (set by init, never cleared).
extern WavesFleetAndBattleView* currentWavesView;

// Registers window 10's maker with the menu scene.
void registerWavesWindow();

}  // namespace game
