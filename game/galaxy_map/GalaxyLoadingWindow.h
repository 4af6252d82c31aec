#pragma once
// GalaxyLoadingWindow is menu window 5, the screen between the menus (or a
// battle) and the galaxy map. Shown after a profile was chosen or created,
// it shows its stages once the window clock passes 1 s, at least 0.5 s
// apart: the player (the profile loaded, its designs), the part catalogue
// generated a step a frame for a new profile ("GENERATING PARTS: 45%"), the
// galaxy (generated and saved when the profile has none, then loaded into a
// fresh model that GameState holds), the queens, resource ships and drones.
// 0.5 s after the last stage the final preparation (the designer and the
// fleet panels readied for the player, the title windows dropped) shows as
// done; 1.5 s later the window hands over to the galaxy map (conquest) or
// the waves view (waves). A progress bar under the stage names moves all
// along. Each piece of work logs its duration (and the main thread's CPU time
// in it), the hand-over the whole wait since the window showed.
//
// The pauses are the least time each stage stays on screen, not waits added
// to the work: the work runs a step a frame as soon as the step before it is
// done (the player and the first part step on the window's first frame),
// and what the screen shows follows at its own pace. A stage whose work is short shows as long
// as before; a long one no longer adds its pause after it.
// `workRunsDuringPauses` false runs each step only when the screen reaches
// it, as before.
//
// The galaxy windows (the designer, the map, the waves window), the longest
// piece of work, are made one a frame after the queens, so that the part
// generation starts at once and the windows fill the pauses after it: the
// screen moves between them. The final preparation then shows at its time,
// counted from when it was due rather than from the end of a long frame
// (the bar's last stretch) while they are being made, and the hand-over
// comes 1.5 s after it or once they and the preparation are done, whichever
// is later (galaxyWindowsSpread). Their set-up draws from the game stream
// (the designer's): those values are taken where the windows used to be
// made, before the player, and handed to the set-up when it runs, so the
// parts and galaxy a seed gives do not depend on when the windows are made.
//
// Coming back from a battle no stage runs: the model GameState holds stays in
// use, the waves research the battle left is credited once, and the map
// shows 2.5 s after the window opened. The window runs its sequence once.
// Main thread only, inside the GL context.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>

#include "engine/base/Random.h"
#include "game/menus/MainMenuWindow.h"

namespace engine {
class LabelBMFont;
class Sprite;
}  // namespace engine

namespace game {

class ProgressBar;

class GalaxyLoadingWindow : public MainMenuWindow {
public:
    // Seconds: the wait before anything runs, between stages, and from the
    // final preparation to the hand-over.
    static constexpr float startDelay = 1.0f;
    static constexpr float stageGap = 0.5f;
    static constexpr float handOverDelay = 1.5f;
    // Game clock between two steps of the part generation.
    static constexpr float partStepGap = 0.05f;
    // The work runs during the pauses (true) or only when the screen reaches
    // its stage (false, as before).
    static inline bool workRunsDuringPauses = true;
    // With the work in the pauses, not back from a battle: it starts on the
    // window's first frame, the part generation at once (true), or once the
    // window's fade-in is over (false, as before). A menu scene that has
    // just started draws its backdrop's stars from the game stream on its
    // first frame past 0.1 s: the work waits for them, so that it finds the
    // stream where it would at any frame rate.
    static inline bool workStartsAtOnce = true;
    // With the work in the pauses: the galaxy windows are made after the
    // queens, one a frame, in the pauses before the final preparation shows
    // (true), or all in one frame before the player (false, as before).
    static inline bool galaxyWindowsSpread = true;
    // A new galaxy's windows not made yet: the largest shipped pictures their
    // set-up loads (the map's backdrop, the slide shows' pictures) are read
    // and decoded by the texture cache's loader thread from the window's
    // first frame on, one made a texture a frame, so the windows' set-up
    // finds them loaded (true); or each is read when its window is made
    // (false, as before).
    static inline bool windowPicturesReadAhead = true;

    static GalaxyLoadingWindow* create();
    bool init() override;
    void showWindow() override;
    void updateWindow(float dt) override;

    // Back to "PARTS", "GALAXY" and "QUEENS" (before a new game).
    void resetStageLabels();
    // The share of the sequence done now, 0 to 1: the wait before the first
    // stage, the parts as they are generated, each stage and the pauses after
    // it creeping on towards the next, the hand-over; back from a battle the
    // wait for the map alone. The bar under the stage names follows it.
    float loadingProgress() const;
    void loadPlayerStage();
    void loadGalaxyStage();
    void loadQueensStage();
    void prepareDesigner();
    void prepareFleetPanels();
    // Waves mode, not back from a battle: the starting queen, shown on the
    // waves window.
    void prepareFirstWave();

    // The final preparation's work has not run yet.
    bool pending = true;
    bool showPending = true;
    // Window clock when the player, galaxy and queens stages showed as done; -1 not yet.
    std::array<float, 3> stageTimes{-1.0f, -1.0f, -1.0f};
    // Window clock when the final preparation showed as done; 0 not yet.
    float doneTime = 0.0f;
    // Window clock when a new profile's parts showed as all generated; -1 not (or none made).
    float partsDoneTime = -1.0f;
    std::array<engine::LabelBMFont*, 3> stageLabels{};
    // Under the stage names: loadingProgress, followed smoothly.
    ProgressBar* progressBar = nullptr;

private:
    // The pieces of work in their order.
    // GalaxyWindows makes them all before the player; with the windows
    // spread, SpreadWindows makes one a frame after the queens instead.
    enum class Work { GalaxyWindows, Player, Parts, Galaxy, Queens, SpreadWindows, Final, Done };

    // Runs a stage and logs its wall-clock duration and the main thread's CPU
    // time in it.
    void timed(const char* stage, const std::function<void()>& work);
    // The next piece of work, when it may run this frame.
    void runWork();
    void stepParts();
    // The next galaxy window, a frame each; on to the final preparation once
    // all are made (or were there).
    void makeNextGalaxyWindow();
    // Where the windows would be made in one frame: the values their set-up
    // will draw from the game stream are taken now (the stream moves on as
    // though they were made) and kept for it.
    void takeGalaxyWindowDraws();
    // Asks the texture cache to load the windows' largest pictures on its
    // loader thread (windowPicturesReadAhead).
    void readWindowPicturesAhead();
    // What the screen shows: each stage once its work is done and its pause
    // is over.
    void showStages();
    void showPartLabels();
    // The menu scene's stars exist (they have drawn from the game stream),
    // or the scene has none.
    bool menuStarsMade() const;
    // The pause before a piece of work's stage is over (the window clock).
    bool stageMayShow(Work work) const;
    bool workDone(Work work) const { return nextWork_ > work; }
    void finalPreparation();
    void handOver();
    void markStageDone(int stage);

    // Wall clock when the window showed: the hand-over logs the whole wait.
    std::chrono::steady_clock::time_point shownAt_{};
    Work nextWork_ = Work::GalaxyWindows;
    // The last update's seconds.
    float frameSeconds_ = 0.0f;
    // The galaxy windows made so far one a frame; -1 when they were there.
    int windowsMade_ = 0;
    // The game stream as the windows' set-up would have found it, handed to
    // each window as it is made (takeGalaxyWindowDraws), and where it must
    // stand once all are made.
    bool windowDrawsTaken_ = false;
    engine::RandomGenerator windowsStream_;
    uint32_t windowsStreamEnd_ = 0;
    // The player stage found the catalogue unfinished: the part labels count.
    bool partsGenerated_ = false;
};

}  // namespace game
