#pragma once
// Plays a script (AutomationScript) against the running game for the
// end-to-end tests: TESSARY_SCRIPT names the script file and
// TESSARY_SCRIPT_OUTPUT the folder for its shots ("AUTOMATION_SHOTS" in the
// game folder when unset). Input goes into the window's event queue, so it
// takes the player's own path; the display's real pointer is not heard
// (PlatformWindow::setScriptedInputOnly). Waits read the log through a log
// sink (which still prints every line) and look for files in the game
// folder. With a script the frame time is fixed at 1/60 s, so game clocks do
// not depend on the machine's speed.
//
// Every step is logged as "AUTOMATION STEP <line>: ...". A step that fails
// logs "AUTOMATION STEP FAILED AT LINE <line> (...): <why>", takes a shot
// "failed_line_<line>" and ends the run; the program then exits non-zero, as
// it does when the window closes before the script's last step (a last step
// that is a click quitting the game counts as done once pressed). The median
// wall time of a frame's work (Application::lastFrameWorkSeconds: its events,
// update, draw and audio tick) is logged per screen (the frames after each
// shot, named by it), over the drawn frames only and without the frames a
// shot read back; "AUTOMATION BUILD" says whether the build was optimised.
// TESSARY_SCRIPT_DRAW_EVERY=n (1 to 60, default 1) draws only every n-th
// frame, and every frame of a shot and the two before it, to spare a software
// rasteriser; the game still updates every frame.
//
// TESSARY_SCRIPT_MIN_FRAME_MS=n (1 to 2000) plays the game slowly on purpose,
// as a machine that manages 1000 / n frames a second: every frame is drawn,
// takes at least n ms of wall time (the runner sleeps the rest after the
// frame's work) and advances the game by exactly n ms, so a slow run repeats
// as the 1/60 s runs do; it overrides TESSARY_SCRIPT_DRAW_EVERY.
//
// TESSARY_SCRIPT_CLOCK chooses the run's clock. "paced" (the default): frames
// come at the game's 60 Hz interval and waits time out on the wall clock.
// "fixed": each frame follows the last at once (no idling, but for the slow
// mode's sleep), the coarse clocks (engine::tickCount and
// engine::currentTimeSeconds: wall-timed waits, the seeds drawn from the
// time) advance by exactly one frame step a frame, the program runs battles'
// worker passes inline and advances the audio clock by the frame step
// (game/app), and waits time out on game time; a wait still fails after
// wallBoundFactor times its timeout (plus wallBoundSlackSeconds) of wall
// time. So a run goes as fast as the machine computes it, and one script
// gives one run on a fast or a busy machine. "wall": as paced, but each frame
// advances the game by the wall time since the last, as a player's game does
// (slow frames make the game's seconds no longer): for timing what a player
// waits; its runs differ from machine to machine. Main thread only, except the
// log sink, which any thread may call.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "game/shell/AutomationScript.h"

namespace engine {
class EGLView;
}

namespace game {

class AutomationRunner {
public:
    static constexpr float frameTime = 1.0f / 60.0f;
    // Moves a drag takes between its press and its release.
    static constexpr int dragMoves = 12;
    // Frames the pointer rests before a press (widgets notice the pointer
    // when they poll) and a button is held before its release.
    static constexpr int hoverFrames = 3;
    static constexpr int holdFrames = 6;
    // Drawn frames before the one a shot takes.
    static constexpr int settleFrames = 2;
    static constexpr int mostDrawInterval = 60;
    // Frames a shot waits for its drawn frame before it fails (a frame is
    // asked for at once, so one comes within a frame or two).
    static constexpr int shotFrameLimit = 2 * mostDrawInterval;
    // Steps that take longer on the wall clock log how long they took
    // ("AUTOMATION STEP <line> TOOK <seconds> S"), so that a slow run shows
    // where its time goes.
    static constexpr float slowStepSeconds = 1.0f;
    // A wait's timeout counts wall time between frames, but a gap between
    // two frames at most this long: a run stopped for a while (SIGSTOP by a
    // neighbour measuring on a quiet machine) does not fail its waits.
    static constexpr float mostCountedGapSeconds = 5.0f;
    // The longest frame TESSARY_SCRIPT_MIN_FRAME_MS may ask for.
    static constexpr int mostSlowFrameMs = 2000;

    // The wall-time bound of a wait on the fixed clock: it fails once it has
    // waited wallBoundFactor times its timeout plus wallBoundSlackSeconds.
    static constexpr float wallBoundFactor = 10.0f;
    static constexpr float wallBoundSlackSeconds = 60.0f;

    enum class Clock { Paced, Fixed, Wall };

    static AutomationRunner& instance();

    enum class Load { NoScript, Loaded, Refused };
    // Reads TESSARY_SCRIPT; a script that cannot be read or has a fault is
    // refused (logged) and nothing runs.
    Load loadFromEnvironment();
    bool load(const std::string& scriptText, const std::string& outputFolder, Clock clock = Clock::Paced);
    bool active() const { return active_; }
    Clock clock() const { return clock_; }
    // The game time every scripted frame advances: frameTime, or the slow
    // mode's frame.
    float frameStep() const { return slowFrameMs_ > 0 ? static_cast<float>(slowFrameMs_) / 1000.0f : frameTime; }

    // A start-up pass begins with its window.
    void beginPass(engine::EGLView* view);
    // After every frame: runs the current step.
    void afterFrame();
    // The run is over: false (logged) when a step failed or steps were left.
    bool finish();

private:
    AutomationRunner() = default;
    // True when the step is done.
    bool runStep(const AutomationStep& step);
    // True when a kept line holds the step's text; that line (and every
    // line before it) is used up, and copied to `matched` when given.
    bool waitForLog(const AutomationStep& step, std::string* matched = nullptr);
    void fail(const AutomationStep& step, const std::string& why);
    void captureFrame();
    bool clientPoint(float x, float y, int& windowX, int& windowY) const;
    bool pushMouse(float x, float y, bool down, bool up, bool held, bool right);
    // TESSARY_SCRIPT_MIN_FRAME_MS: false (logged) when it is set but bad.
    bool readSlowFrames();
    // In slow mode: sleeps until the frame has taken its least time.
    void holdSlowFrame();
    void recordFrameTime();
    void logFrameTimes();
    void keepLogLine(const std::string& line);

    AutomationScript script_;
    std::string outputFolder_;
    uint32_t drawInterval_ = 1;
    Clock clock_ = Clock::Paced;
    // The fixed clock's tick count: milliseconds of game time run so far.
    double fixedMilliseconds_ = 0.0;
    // Slow mode: each frame's least wall time and its game step; 0 off.
    int slowFrameMs_ = 0;
    std::chrono::steady_clock::time_point slowFrameStart_;
    bool active_ = false;
    std::size_t next_ = 0;
    bool stepStarted_ = false;
    int phase_ = 0;
    float pauseLeft_ = 0.0f;
    std::chrono::steady_clock::time_point stepStart_;
    std::chrono::steady_clock::time_point lastFrameEnd_;
    float waitedSeconds_ = 0.0f;  // the current step's wait: game time (fixed), wall time with gaps capped (paced)

    bool failed_ = false;
    bool stopping_ = false;
    int stopFrames_ = 0;
    std::string captureName_;  // the shot the next frame writes
    bool captured_ = false;
    bool captureWritten_ = false;
    int shots_ = 0;

    std::string screen_ = "start";
    std::vector<float> frameTimes_;
    uint32_t lastTotalFrames_ = 0;
    bool shotInFrame_ = false;

    std::mutex linesMutex_;
    std::vector<std::string> lines_;
};

}  // namespace game
