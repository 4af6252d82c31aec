#pragma once
// The menu scene's screens at 1920 x 1080 for the frame benchmarks, set up as
// the galaxy map's display tests set them up (their fixture, run outside a
// test, with the game's designer window kept): the main menu over its gas
// clouds, the map of the smallest generated galaxy (clouds on, as in the
// game) at a zoom, the designer over it with a 56-part mothership (the
// designer tests' scenario) and its parts palette shown or hidden, and the
// score screen of a won battle with its count-ups ended, the fleet screen
// with three saved fleets in its rows (and its form for a new fleet), the
// galaxy loading window of a new profile at its start (its frames make the
// profile's parts, a slice each), the options, the credits, the campaign's
// end window, the end scene and the waves mode's window (its in-game menu
// or options panel in front).
// Tips are off, the GUI blur is on.
//
// A frame is what the director does: the scheduler's tick of 1/60 s (the
// menu's clouds, canvas and blur passes), then the root drawn into the
// window target, ended by glFinish and the pool drained. unitPass draws the
// unit of fill instead: one design-size texture over the window, blended.

#include <functional>

#include "GalaxyMapGlFixture.h"

namespace bench_passes {
class PassTimes;
}
namespace engine {
class RenderTexture;
}
namespace game {
class AAScene;
}

namespace bench_menus {

class BenchMenuScreens : public galaxy_test::GalaxyMapScreenshotTest {
public:
    BenchMenuScreens();
    ~BenchMenuScreens() override;
    void TestBody() override {}

    // The frame set up; false without a GL context (no X display).
    bool begin();
    // Each shows its screen and runs it past its opening animations; false
    // when the screen could not be made.
    bool showMainMenu();
    // The main menu and the options taking turns, each coming in (0.75 s)
    // as the other goes out, a step further every frame: every frame is a
    // transition's.
    bool showMenuTransition();
    // The waves window and the designer (a 56-part mothership on it, its
    // palette shown) taking turns the same way, as the player goes to the
    // designer and back.
    bool showWavesDesignerTransition();
    bool showGalaxyMap(float zoom);
    // The map at the opening zoom with its camera panning a few points a
    // frame (held keys, a glide): what it shows moves every frame.
    bool showGalaxyMapPanning();
    // The map at the opening zoom with a warp target chosen (a neighbour of
    // the fleet's system): its marker turning under the gradient and the
    // star map, which every frame then draws itself.
    bool showGalaxyMapWarpTarget();
    // The map at its opening zoom with its in-game menu (Escape) in front,
    // the HUD panels slid out; with `savePanel` the menu's save slots
    // opened over it instead.
    bool showGalaxyMapMenu(bool savePanel = false);
    // With `researchShown`, the research panel slid in over the design.
    bool showDesigner(bool paletteShown, bool researchShown = false);
    // The designer with its palette as a new campaign first shows it with
    // the game tips on: its two help arrows (research panel, help slides)
    // swaying beside their buttons every frame.
    bool showDesignerHelpArrows();
    // The designer with its palette, one of the window menu's buttons (in
    // the screen's corner) growing a step every frame, as one does under
    // the pointer.
    bool showDesignerButtonPulsing();
    // The designer with its palette, the 56-part design's reactor turning
    // its layers every frame, as an imported design's reactor does.
    bool showDesignerReactorTurning();
    // The designer with its palette and the import panel shown over it, the
    // design's list and preview drawn.
    bool showDesignerImportPanel();
    // The same panel with its first design picked: its preview (hull, part
    // pictures, the line from the entry) drawn beside the list.
    bool showDesignerImportPreview();
    // The same panel sliding out and in again, over and over, a step
    // further every frame.
    bool showDesignerImportPanelSliding();
    // The same panel and a tip taking turns: the tip in (the panel sent
    // away), then the panel opening as the tip slides out under it, over
    // and over, a step further every frame.
    bool showDesignerTipUnderImportPanel();
    // The designer with its palette, the design's squares fading in as they
    // do for a second after an import, a step further every frame.
    bool showDesignerSquaresFading();
    bool showScoreScreen();
    bool showFleetScreen();
    bool showGalaxyLoading();
    // The menus' other screens: the options and the credits, the fleet
    // screen's form for a new fleet with a name typed, the window at the end
    // of a campaign with its statistics, and the end scene over its stars.
    bool showOptions();
    bool showCredits();
    bool showNewFleetForm();
    bool showGameEndWindow();
    bool showTheEnd();
    // The waves mode's window over a generated galaxy, three queens listed;
    // with `menuOpen` its in-game menu (Escape) in front, the side panels
    // out; with `optionsOpen` its options panel in front instead.
    bool showWaves(bool menuOpen = false, bool optionsOpen = false);
    // The waves window with the ship manager open on the mothership's slot
    // (the side panels slid out).
    bool showShipManager();

    void frame();
    // A frame as the game draws it: the same tick, the root drawn into the
    // GL context's window (bench_window::show has made it the frame's size)
    // after the director's clear, and the window swapped.
    void frameOnWindow();
    // The window's size in pixels.
    int frameWidth() const { return windowWidth; }
    int frameHeight() const { return windowHeight; }
    // A frame as frame() draws it, its tick and each node's drawing timed.
    bool profiledFrame(bench_passes::PassTimes& times, int depth);
    void unitPass();
    // The window target as a PNG (path without ".png").
    void saveFrame(const std::string& path) { saveScreenshot(path); }
    void end();

private:
    // Before each frame: the two menu windows (ids) take turns, the next
    // one shown (0.75 s) each time the last one's transition is over.
    void takeTurnsEachTransition(int first, int second);
    // The waves window over a generated galaxy, three queens listed, past
    // its slides (`prepare` runs on the profile first); null when not made.
    game::WavesFleetAndBattleView* openWavesWithThreeQueens(const std::function<void(game::PlayerProfile&)>& prepare);

    // The scene on screen: the menu scene or the score scene.
    game::AAScene* shown_ = nullptr;
    bool began_ = false;
    bool tipsWereOff_ = false;
    bool uncut_ = false;
    engine::RenderTexture* unitQuad_ = nullptr;
    // Run before each frame's tick; empty for none.
    std::function<void()> beforeFrame_;
};

}  // namespace bench_menus
