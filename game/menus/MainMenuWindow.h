#pragma once
// MainMenuWindow is the base of every full-screen window of the menu scene
// (MainMenuManager): the main menu, options and credits, fleet creation, the
// loading and end-of-game windows, the waves-mode window, the galaxy map and
// the ship designer. It gives each the same frame: a textured layer drawn
// through the menu transition shader, a title label, an info-message label
// (showInfoMessage, the one way a window tells the player about a refusal or
// a confirmation), a back arrow in the top-left corner (tag BackButtonTag) in
// its own GuiMenu, Escape back to backWindowId, the GUI blur of the textured
// layer and a hook to paint into the menu background.
//
// Life cycle. The scene creates a window through its maker, sets windowId and
// menuManager, parks it off screen, adds it and calls hideNow. showMenuWindow
// opens a window (startFadeIn, showWindow) and hides the one before it
// (beginHide, startFadeOut; updateWindow completes the hide after
// transitionDuration and parks the window above the screen). The scene calls
// updateWindow on every window it holds every 1/120 s, shown or hidden, so
// windowClock runs for all of them.
//
// Writing a window. Derive, give it a create() (construct, init, autorelease)
// and register that as the maker of its id (MenuWindowMakers.h). Override:
// - init: call MainMenuWindow::init first; then build the widgets, usually in
//   a GuiMenu of the window's own with the window as listener;
// - widgetEvent (tag, code, sender): the back arrow reports tag 12, code 1003;
//   windows that go back on it ignore a press within 1 s of lastBackPressTime;
// - updateWindow (dt): call the base first;
// - as needed onKeyUp (check isShown first: keys reach every window, shown or
//   not), showWindow, drawMenuBackground, startFadeIn and startFadeOut.
// Time everything by menuClock (game/menus/MenuClock.h) or windowClock.
//
// Ownership: the window's nodes are its children; menuManager is not retained;
// transitionPrograms holds a reference to each of its programs. Main thread
// only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/gui/TexturedLayer.h"

namespace engine {
class GLProgram;
class LabelBMFont;
class RenderTexture;
class Sprite;
}  // namespace engine

namespace game {

// On (the default): a window's picture at rest goes to the screen through the
// plain texture program, and through its transition program only while a
// fade runs. The software rasteriser runs every line of a program whatever
// its branches decide, so the transition program costs its whole fade at rest
// too. Off: the transition program on every frame (for comparing pictures).
extern bool plainProgramAtRest;

// On (the default): a window that asks for it (blurWaitsForBackdrop) has its
// panels' blurred backdrop made again for its age only on the frames the
// menu's clouds draw a new kept fog picture, which begins a new step of the
// backdrop (BackgroundLayer::menuBackdropStepsWithFog), at least half the
// refresh time after the last: a frame of six at 60 frames a second then
// carries the picture, the backdrop, the blur's passes and the window's
// repaint, where each came on a frame of its own. The passes read the
// backdrop of the step before (as old as the refresh time at the most, as
// before). Other reasons to run the passes (panels moving, another source)
// run them at once as before; without kept fog pictures (the clouds off,
// left out or left to a window) the blur goes by its age as before. Off: by
// its age alone (TexturedLayer::renderGuiBlur).
extern bool guiBlurWaitsForBackdrop;

// On (the default): while a window fades in, its picture goes through the
// transition program only over the rows the fade has reached or lights
// (the rows below show nothing yet: no texel, and a scan front's glow under
// half a level); off: over the whole screen (the older way;
// TESSARY_TRANSITION_REACHED_ROWS=0 in the game).
extern bool transitionDrawnOverReachedRows;

// On (the default): while a window fades out alone, its picture goes through
// the transition program only around the boxes its panels drew, widened by
// the most its rows shake sideways (the program shows nothing else); off:
// over the whole screen (the older way; TESSARY_FADE_OUT_NEAR_PANELS=0).
extern bool fadeOutDrawnNearItsPanels;

// On (the default): the rows a fade-in reaches (above) end where its scan
// front adds less than half a level, which comes nearer the revealed edge
// as the fade goes on; off: a fifth of the height past the edge at any
// ratio (TESSARY_TRANSITION_FRONT_EXACT=0 in the game).
extern bool transitionFrontReachExact;

// On (the default): a picture a window lends the menu backdrop through its
// transition program (drawThroughTransition) is drawn there, while the
// window fades in, only in the rows the fade reaches (the program draws
// nothing below them); off: over the whole screen (the older way;
// TESSARY_LENT_PICTURE_WHERE_SHOWN=0 in the game).
extern bool pictureLentWhereFadeShows;

class GuiButton;
class GuiMenu;
class MainMenuManager;
class TransitionRowTable;

class MainMenuWindow : public TexturedLayer {
public:
    // The sound argument of showInfoMessage: choose by the text ("save" plays
    // the pop-up sound 11, anything else the notification 7), or none.
    static constexpr int32_t infoSoundAutomatic = -1;
    static constexpr int32_t infoSoundSilent = -2;
    // A window going back on its arrow ignores presses closer than this.
    static constexpr float backPressInterval = 1.0f;
    // The default transition, and the fade-out of every window being replaced.
    static constexpr float defaultTransitionSeconds = 0.75f;

    MainMenuWindow();
    ~MainMenuWindow() override;

    // Builds the frame; always true once the layer texture exists.
    bool init() override;

    // The per-tick update, shown or hidden: window clock, the delayed hide,
    // the info message, inTransition and, while visible, the GUI blur and the
    // transition shader.
    virtual void updateWindow(float dt);
    // Opens the window; nothing when it is open already. Cancels a pending
    // delayed hide.
    virtual void showWindow();
    // Starts a hide that updateWindow completes after transitionDuration;
    // nothing while one is pending.
    virtual void beginHide();
    // Hides at once.
    virtual void hideNow();
    // Called while the menu background is rendered, on the current and the
    // previous window: paint a backdrop of the window's own into it. Empty.
    virtual void drawMenuBackground() {}
    // Whether drawMenuBackground paints anything (while the window is
    // visible); false here. The scene's backdrop is kept between frames only
    // while no window paints into it.
    virtual bool paintsMenuBackground() const { return false; }
    // Whether the window, as it stands, hides the whole menu background: its
    // picture covers the screen with opaque pixels, and no transition runs.
    // The scene then leaves the background's clouds and stars out (see
    // MainMenuManager::menuTick). False here.
    virtual bool coversMenuBackground() const { return false; }
    // Whether the window, current, draws the menu's clouds and stars under
    // its own picture this frame (BackgroundLayer::drawCloudsAndStars), so
    // that the scene's target goes without them.
    virtual bool drawsMenuBackdropUnder() const { return false; }
    virtual void startFadeOut();
    virtual void startFadeIn();
    // Feeds the transition programs their time and fade ratios.
    virtual void updateTransitionShader();
    // Shown, and some of the window is on the screen: its fade-in's sweep has
    // passed the top edge (at once without a transition program).
    bool partlyShown() const;
    // Draws `picture`, a render texture of the window whose sprite one of
    // its transition programs shows (addTransitionShader), into the current
    // target through the picture's transform: in the rows a fade-in
    // reaches (pictureLentWhereFadeShows), else whole. For a window lending
    // its picture to the menu backdrop (drawMenuBackground).
    void drawThroughTransition(engine::RenderTexture& picture);
    // Whether the last drawThroughTransition drew in those rows alone.
    bool lentInRowsLastTime() const { return lentInRows_; }
    // Whether this frame's update timed the blur by the clouds' pictures
    // (guiBlurWaitsForBackdrop with blurWaitsForBackdrop, the blur built),
    // and whether it then asked for the passes for their age: a window's
    // own timed picture refreshed on that frame shares its repaint.
    bool blurTimedByBackdrop() const { return blurTimedByBackdrop_; }
    bool blurRefreshedForAge() const { return blurRefreshedForAge_; }

    // Escape (while shown and visible) shows backWindowId with a 0.75 s
    // transition, unless that is -1 or this is the main menu.
    void onKeyUp(int gameKeyCode) override;

    // Shows `text` at infoMessagePosition: it grows in over 0.5 s, holds for
    // `seconds` (plus the fade-in) and fades out over 0.25 s; a new message
    // replaces the running one at once. `sound`: infoSoundAutomatic,
    // infoSoundSilent or a SoundId, played on the hud channel.
    void showInfoMessage(const std::string& text, float seconds, int32_t sound);

    // Puts the menu transition shader on the node's sprite and records both;
    // null (and nothing done) when the GUI blur setting is off. The sprite
    // shows through the plain program while no fade runs
    // (plainProgramAtRest).
    engine::GLProgram* addTransitionShader(engine::RenderTexture* node);

    // True while a fade-in or fade-out started less than 1 s ago.
    bool inTransition = false;
    float transitionDuration = defaultTransitionSeconds;
    // In menuClock seconds; -1 none.
    float fadeOutStartTime = -1.0f;
    float fadeInStartTime = -1.0f;
    std::vector<engine::GLProgram*> transitionPrograms;
    // In menuClock seconds; -1 none. Windows that go back on their arrow set it.
    float lastBackPressTime = -1.0f;
    bool isShown = false;
    // menuClock when opened; 0 while not open.
    float openedAt = 0.0f;
    // menuClock of the last beginHide or hideNow; 0 after showWindow.
    float lastVisibilityChange = 0.0f;
    // Set once the fade-in has run its course after the last opening (with or
    // without a transition shader).
    bool transitionOver = false;
    GuiMenu* windowMenu = nullptr;
    GuiButton* backButton = nullptr;
    // The owner, set by the scene; not retained.
    MainMenuManager* menuManager = nullptr;
    int32_t windowId = -1;
    // menuClock when a delayed hide began; 0 none.
    float hideStartedAt = 0.0f;
    // Sum of every dt given to updateWindow.
    float windowClock = 0.0f;
    engine::LabelBMFont* titleLabel = nullptr;
    engine::LabelBMFont* infoLabel = nullptr;
    float infoMessageStart = -1.0f;
    float infoMessageDuration = -1.0f;
    // Where the info label's top-left corner goes; subclasses may move it
    // after the base init.
    engine::Point infoMessagePosition;
    // The window Escape returns to; -1 none.
    int32_t backWindowId = -1;
    // The window's blur waits for the clouds' pictures
    // (guiBlurWaitsForBackdrop): for a window whose blur reads the scene's
    // target and nothing else.
    bool blurWaitsForBackdrop = false;

protected:
    // Whether a back-arrow press at menuClock should act (1 s since the last
    // accepted one); records it when it should.
    bool acceptBackPress();
    // The transition programs (if any) show the window as it is: no fade
    // runs in the ratios they were last given.
    bool bottomProgramShowsTexels() const override;
    // While a fade-in runs alone, the rows it has reached
    // (transitionDrawnOverReachedRows).
    bool programDrawsOnlyIn(engine::Rect& box) const override;
    // While a fade-out runs alone, how far its rows' shake moves the texels
    // (fadeOutDrawnNearItsPanels).
    bool programMovesTexelsAtMost(float& sideways) const override;

private:
    void updateInfoMessage();
    void markTransitionOver();
    // The fade ratio of a transition started at `start`, or -1 when none runs.
    float fadeRatio(float start) const;
    void clearBlurTexture();
    // The seconds renderGuiBlur is given this frame (see
    // guiBlurWaitsForBackdrop).
    float blurSeconds(float dt);
    // Each transition program's sprite takes it, or the plain program at rest.
    void chooseTransitionPrograms();
    // The index-th transition program the way transitionProgramReadsOnce
    // and transitionRowsFromTable ask for (made when first asked).
    engine::GLProgram* transitionProgramAsAsked(std::size_t index);
    // Gives the index-th transition program (any way of it) its uniforms.
    void feedTransitionProgram(std::size_t index, engine::GLProgram* program, float time, float fadeIn,
                               float fadeOut) const;
    // The ratios last given to the transition programs run no transition.
    bool transitionAtRest = false;
    // The ratios last given to them (as the programs are made: 0 and 0).
    float givenTime_ = 0.0f;
    float givenFadeIn_ = 0.0f;
    float givenFadeOut_ = 0.0f;
    // Per transition program: whether its texture is read top row first,
    // and the program built the other ways (transitionProgramReadsOnce,
    // transitionRowsFromTable off; null until asked for; retained).
    std::vector<bool> rowsTopFirst_;
    std::vector<std::array<engine::GLProgram*, 3>> otherWays_;
    // Whether the programs were made reading the row table, and whether the
    // table holds this frame's values.
    bool madeFromTable_ = false;
    bool rowTableReady_ = false;
    std::unique_ptr<TransitionRowTable> rowTable_;
    // The sprites the transition programs are on, one per program; retained.
    std::vector<engine::Sprite*> transitionSprites_;
    // Timing the blur by the clouds' pictures: seconds since the passes were
    // last asked for their age.
    float blurWait_ = 0.0f;
    bool blurTimedByBackdrop_ = false;
    bool blurRefreshedForAge_ = false;
    bool lentInRows_ = false;
};

}  // namespace game
