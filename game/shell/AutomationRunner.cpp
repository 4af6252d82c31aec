/*
 * Plays a script of steps into the running game and reports whether it passed. Loading reads the
 * script and its settings and turns the runner on; beginPass then ties it to the director, the
 * view and, if asked, a fixed clock. After that afterFrame works on at most one step a frame,
 * through runStep, until the script is done or a step fails, and finish gives the verdict. Log
 * lines reach the waits through a sink set at loading. A shot is a handshake: a step or a failure
 * sets captureName_, the callback before the swap takes the picture and sets captured_, and a
 * later afterFrame sees that.
 */
#include "game/shell/AutomationRunner.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <thread>

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/EGLView.h"
#include "engine/platform/KeyCodes.h"
#include "engine/platform/PerformanceCounter.h"
#include "engine/platform/PlatformWindow.h"
#include "engine/platform/SafeFile.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "game/shell/GameState.h"

namespace game {

using engine::logMessage;
using Kind = AutomationStep::Kind;

namespace {

// Our own lines are never what a wait looks for (they quote its text).
constexpr const char ownPrefix[] = "AUTOMATION ";
// Lines kept for the waits at most; the oldest go first.
constexpr std::size_t mostKeptLines = 200000;
// Frames a failing run waits for its shot before it ends anyway.
constexpr int failureShotFrames = 10;

// What the frame times were measured with: only an optimised build without
// sanitizers gives figures a player would see.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr const char buildKind[] = "SANITIZED";
#elif defined(NDEBUG)
// The sanitizer macros are tested first, so an NDEBUG build that defines one of them still reports
// SANITIZED.
constexpr const char buildKind[] = "OPTIMISED";
#else
constexpr const char buildKind[] = "DEBUG";
#endif

// Looked up anew on each call instead of being kept; null when there is no view, so callers test
// it before they queue input.
engine::PlatformWindow* currentWindow() {
    engine::EGLView* view = engine::EGLView::current();
    return view != nullptr ? view->platformWindow() : nullptr;
}

}  // namespace

// Static storage matters here: the log sink, the swap callback and the clock sources capture this
// and outlive the calls that set them.
AutomationRunner& AutomationRunner::instance() {
    static AutomationRunner runner;
    return runner;
}

// An unset variable and an empty one count the same: no script, or the default for a setting. A
// setting that is given but wrong refuses the run, so a typing error cannot quietly test something
// else.
AutomationRunner::Load AutomationRunner::loadFromEnvironment() {
    const char* path = std::getenv("TESSARY_SCRIPT");
    if (path == nullptr || path[0] == '\0') {
        return Load::NoScript;
    }
    std::string text;
    if (!engine::readWholeFile(path, text)) {
        logMessage("AUTOMATION SCRIPT REFUSED: %s CANNOT BE READ", path);
        return Load::Refused;
    }
    // Set back first, so that an interval from an earlier load does not linger when the variable
    // is now unset.
    drawInterval_ = 1;
    if (const char* every = std::getenv("TESSARY_SCRIPT_DRAW_EVERY"); every != nullptr && every[0] != '\0') {
        char* end = nullptr;
        const long frames = std::strtol(every, &end, 10);
        // strtol stops at the first character it cannot use, so "12x" leaves end at the x and is
        // refused, as is a lone space; "0" converts but fails the range.
        if (*end != '\0' || frames < 1 || frames > mostDrawInterval) {
            logMessage("AUTOMATION SCRIPT REFUSED: TESSARY_SCRIPT_DRAW_EVERY=%s IS NOT 1 TO %d", every,
                       mostDrawInterval);
            return Load::Refused;
        }
        drawInterval_ = static_cast<uint32_t>(frames);
    }
    Clock clock = Clock::Paced;
    if (const char* name = std::getenv("TESSARY_SCRIPT_CLOCK"); name != nullptr && name[0] != '\0') {
        if (std::strcmp(name, "fixed") == 0) {
            clock = Clock::Fixed;
        } else if (std::strcmp(name, "wall") == 0) {
            clock = Clock::Wall;
        } else if (std::strcmp(name, "paced") != 0) {
            logMessage("AUTOMATION SCRIPT REFUSED: TESSARY_SCRIPT_CLOCK=%s IS NOT fixed, paced OR wall", name);
            return Load::Refused;
        }
    }
    // Has to follow the draw interval above, because a slow-frame setting puts that interval back
    // to 1.
    if (!readSlowFrames()) {
        return Load::Refused;
    }
    const char* output = std::getenv("TESSARY_SCRIPT_OUTPUT");
    return load(text, output != nullptr && output[0] != '\0' ? output : "AUTOMATION_SHOTS", clock) ? Load::Loaded
                                                                                                   : Load::Refused;
}

// Reads the least length of a frame in milliseconds. Returns false only for a bad value; unset
// leaves slowFrameMs_ at 0, which turns holdSlowFrame off.
bool AutomationRunner::readSlowFrames() {
    slowFrameMs_ = 0;
    const char* value = std::getenv("TESSARY_SCRIPT_MIN_FRAME_MS");
    if (value == nullptr || value[0] == '\0') {
        return true;
    }
    char* end = nullptr;
    const long ms = std::strtol(value, &end, 10);
    if (*end != '\0' || ms < 1 || ms > mostSlowFrameMs) {
        logMessage("AUTOMATION SCRIPT REFUSED: TESSARY_SCRIPT_MIN_FRAME_MS=%s IS NOT 1 TO %d", value, mostSlowFrameMs);
        return false;
    }
    slowFrameMs_ = static_cast<int>(ms);
    // Overrides whatever interval was asked for, as each slow frame is to be drawn.
    drawInterval_ = 1;
    return true;
}

// Sleeps until the frame has lasted slowFrameMs_. With 50 ms, a frame begun at 0 and finished at
// 20 sleeps until 50; one finished at 70 does not sleep.
void AutomationRunner::holdSlowFrame() {
    if (slowFrameMs_ <= 0) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    const auto due = slowFrameStart_ + std::chrono::milliseconds(slowFrameMs_);
    if (now < due) {
        std::this_thread::sleep_until(due);
    }
    // The next frame is measured from the due time, or from now when this one ran late. Lateness
    // is not carried over, so a frame of 70 ms is not followed by one cut to 30.
    slowFrameStart_ = std::max(now, due);
}

// Turns the runner on only once the script has parsed and the shot folder exists; a folder that is
// already there is no error. The draw interval and slow-frame setting are used as they stand, so
// they must be read before this call.
bool AutomationRunner::load(const std::string& scriptText, const std::string& outputFolder, Clock clock) {
    if (!script_.parse(scriptText)) {
        logMessage("AUTOMATION SCRIPT REFUSED: %s", script_.error.c_str());
        return false;
    }
    outputFolder_ = outputFolder;
    clock_ = clock;
    std::error_code error;
    std::filesystem::create_directories(outputFolder_, error);
    if (error) {
        logMessage("AUTOMATION SCRIPT REFUSED: NO SHOT FOLDER %s (%s)", outputFolder_.c_str(),
                   error.message().c_str());
        return false;
    }
    // A new script starts from its first step, with shot numbers from 1 again and no log lines
    // left over that could satisfy its first wait.
    active_ = true;
    next_ = 0;
    stepStarted_ = false;
    failed_ = stopping_ = false;
    shots_ = 0;
    {
        std::lock_guard lock(linesMutex_);
        lines_.clear();
    }
    // Set before the lines below are logged, so they go through it too. Each line is flushed at
    // once, so a reader of the output keeps up and a crash loses none that were printed.
    engine::setLogSink([this](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        keepLogLine(line);
    });
    logMessage("AUTOMATION SCRIPT LOADED: %zu STEPS, SHOTS IN %s, DRAWING EVERY %u FRAMES, %s CLOCK",
               script_.steps.size(), outputFolder_.c_str(), drawInterval_, clock_ == Clock::Fixed ? "FIXED"
               : clock_ == Clock::Wall ? "WALL"
                                       : "PACED");
    logMessage("AUTOMATION BUILD: %s", buildKind);
    if (slowFrameMs_ > 0) {
        logMessage("AUTOMATION SLOW FRAMES: AT LEAST %d MS EACH, EVERY ONE DRAWN", slowFrameMs_);
    }
    return true;
}

// The sink's way into lines_, which waitForLog searches. The size less one leaves out the closing
// zero, so the 11 characters of the prefix are compared.
void AutomationRunner::keepLogLine(const std::string& line) {
    if (line.compare(0, sizeof ownPrefix - 1, ownPrefix) == 0) {
        return;
    }
    std::lock_guard lock(linesMutex_);
    // Drops the older 100000 lines in one go. Erasing at the front moves all the lines behind it,
    // so taking one line at a time would cost that on every new line.
    if (lines_.size() == mostKeptLines) {
        lines_.erase(lines_.begin(), lines_.begin() + mostKeptLines / 2);
    }
    lines_.push_back(line);
}

// Sets up one run of the director. The place in the script is left alone, so a script goes on with
// its next step when this is called again after a Restart.
void AutomationRunner::beginPass(engine::EGLView* view) {
    if (!active_) {
        return;
    }
    engine::Director* director = engine::Director::instance();
    // The wall clock: the director measures each frame as it does in play.
    director->setFixedDeltaTime(clock_ == Clock::Wall && slowFrameMs_ == 0 ? 0.0f : frameStep());
    director->setDrawInterval(drawInterval_);
    // Under the fixed clock frames need not wait for real time, so pacing goes off and both time
    // sources read fixedMilliseconds_, which moves only in afterFrame. finish puts the sources
    // back.
    if (clock_ == Clock::Fixed) {
        if (engine::Application* application = engine::Application::instance()) {
            application->setFramePacing(false);
        }
        engine::setTickCountSource([this] { return static_cast<uint32_t>(fixedMilliseconds_); });
        engine::setCurrentTimeSource([this] { return static_cast<uint32_t>(fixedMilliseconds_); });
    }
    // Both marks are taken afresh, so time and frames from before this pass are not counted in its
    // first frame.
    slowFrameStart_ = std::chrono::steady_clock::now();
    lastTotalFrames_ = director->getTotalFrames();
    shotInFrame_ = false;
    if (view != nullptr) {
        // The picture must be read before the swap, since the back buffer's content is not
        // guaranteed after it.
        view->setBeforeSwapCallback([this] { captureFrame(); });
        if (engine::PlatformWindow* window = view->platformWindow()) {
            window->setScriptedInputOnly(true);
        }
    }
}

// Called before a swap and idle unless a shot is pending. captured_ is set even when reading or
// saving fails, which ends the request after one try; captureWritten_ tells the waiting step how
// it went.
void AutomationRunner::captureFrame() {
    if (captureName_.empty() || captured_) {
        return;
    }
    captured_ = true;
    captureWritten_ = false;
    // Makes recordFrameTime leave this frame out, also when the read fails.
    shotInFrame_ = true;
    engine::PlatformWindow* window = currentWindow();
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
    if (window == nullptr || !window->readBackBuffer(pixels, width, height)) {
        logMessage("AUTOMATION SHOT %s: THE FRAME COULD NOT BE READ", captureName_.c_str());
        return;
    }
    // Four bytes a pixel with alpha last, so the bytes touched are 3, 7, 11 and so on.
    for (std::size_t alpha = 3; alpha < pixels.size(); alpha += 4) {
        pixels[alpha] = 255;  // the window is opaque whatever the frame's alpha says
    }
    char name[96];
    // The count goes up before use: a first shot called menu becomes 01_menu.png. The number keeps
    // files in the order taken and apart when a name is used twice.
    std::snprintf(name, sizeof name, "%02d_%s.png", ++shots_, captureName_.c_str());
    const std::string path = outputFolder_ + "/" + name;
    engine::Image image;
    captureWritten_ = image.initWithRawData(pixels.data(), static_cast<uint32_t>(width),
                                            static_cast<uint32_t>(height)) &&
                      image.savePng(path);
    logMessage("AUTOMATION SHOT %s%s", path.c_str(), captureWritten_ ? "" : " NOT WRITTEN");
}

bool AutomationRunner::clientPoint(float x, float y, int& windowX, int& windowY) const {
    engine::EGLView* view = engine::EGLView::current();
    if (view == nullptr) {
        return false;
    }
    // Design points, y up, to window pixels, y down.
    const engine::Size design = view->getDesignResolutionSize();
    const engine::Rect& viewport = view->getViewport();
    // With a design height of 320, a scale of 2 and a viewport at 0, a point at y 100 lands on
    // window row (320 - 100) * 2 = 440.
    windowX = static_cast<int>(std::lround(x * view->getScaleX() + viewport.origin.x));
    windowY = static_cast<int>(std::lround((design.height - y) * view->getScaleY() + viewport.origin.y));
    return true;
}

// Queues a move to the point first, so that a press or release happens where the pointer is, then
// the press, then the release. After one event is refused the rest are not tried, and false comes
// back.
bool AutomationRunner::pushMouse(float x, float y, bool down, bool up, bool held, bool right) {
    engine::PlatformWindow* window = currentWindow();
    int windowX = 0;
    int windowY = 0;
    if (window == nullptr || !clientPoint(x, y, windowX, windowY)) {
        return false;
    }
    const auto button = right ? engine::PlatformWindow::MouseButton::Right : engine::PlatformWindow::MouseButton::Left;
    // held means the button was already down before this call; it is passed as the left or the
    // right flag, never both.
    bool queued = window->pushMouseMove(windowX, windowY, held && !right, held && right);
    if (down) {
        queued = queued && window->pushMouseButton(windowX, windowY, button, true);
    }
    if (up) {
        queued = queued && window->pushMouseButton(windowX, windowY, button, false);
    }
    return queued;
}

// Called once a frame after it has run. The slow-frame wait and the frame time come first, then a
// pending failure, then the current step. A step that finishes lets the next one begin a frame
// later.
void AutomationRunner::afterFrame() {
    if (!active_) {
        return;
    }
    holdSlowFrame();
    recordFrameTime();
    if (clock_ == Clock::Fixed) {
        // Summed as a double and cut to whole milliseconds only when read: steps of 16.67 ms would
        // otherwise lose their fraction each frame.
        fixedMilliseconds_ += 1000.0 * static_cast<double>(frameStep());
    }
    // With a draw interval above 1 the next frame might be skipped and never reach the swap, so a
    // pending shot asks for it to be drawn.
    if (!captureName_.empty() && !captured_) {
        engine::Director::instance()->drawNextFrame();
    }
    if (stopping_) {
        // A failed run ends once its shot has been tried, or on the 11th frame after the failure
        // when nothing was drawn.
        if (captured_ || ++stopFrames_ > failureShotFrames) {
            captureName_.clear();
            stopping_ = false;
            active_ = false;
            logMessage("AUTOMATION SCRIPT FAILED");
            engine::Director::instance()->end();
        }
        return;
    }
    // The script is through, but the game runs on until something else ends it; active_ stays set
    // for finish.
    if (next_ >= script_.steps.size()) {
        return;
    }
    const AutomationStep& step = script_.steps[next_];
    const auto now = std::chrono::steady_clock::now();
    // First frame of a step: no waiting time is counted yet, only the marks that later frames
    // measure from are set.
    if (!stepStarted_) {
        stepStarted_ = true;
        phase_ = 0;
        pauseLeft_ = step.seconds;
        stepStart_ = now;
        waitedSeconds_ = 0.0f;
        logMessage("AUTOMATION STEP %d: %s", step.line, describeStep(step).c_str());
    } else if (clock_ == Clock::Fixed) {
        waitedSeconds_ += frameStep();
    } else {
        // A gap between frames counts at most mostCountedGapSeconds: a
        // process stopped for a while by its machine has not waited longer.
        waitedSeconds_ += std::min(std::chrono::duration<float>(now - lastFrameEnd_).count(), mostCountedGapSeconds);
    }
    lastFrameEnd_ = now;
    // stopping_ is tested as well because some steps call fail and still return true. next_ then
    // stays on the failed step.
    if (!runStep(step) || stopping_) {
        return;
    }
    stepStarted_ = false;
    const float took = std::chrono::duration<float>(std::chrono::steady_clock::now() - stepStart_).count();
    if (took >= slowStepSeconds) {
        logMessage("AUTOMATION STEP %d TOOK %.1f S", step.line, static_cast<double>(took));
    }
    if (++next_ == script_.steps.size()) {
        logMessage("AUTOMATION SCRIPT DONE");
    }
}

// Does one frame's share of a step and returns true when it is finished. phase counts the calls
// for this step from 0, and steps that spread over frames choose their action by it.
bool AutomationRunner::runStep(const AutomationStep& step) {
    engine::PlatformWindow* window = currentWindow();
    const int phase = phase_++;
    float waited = waitedSeconds_;
    // Game time can stand nearly still while real time passes, so a fixed-clock step also has a
    // wall-time bound. Past it waited becomes infinite and a wait that is still unmet fails this
    // frame; steps that do not read waited only log the line.
    if (clock_ == Clock::Fixed) {
        const float wall = std::chrono::duration<float>(std::chrono::steady_clock::now() - stepStart_).count();
        if (wall > wallBoundFactor * step.seconds + wallBoundSlackSeconds) {
            logMessage("AUTOMATION STEP %d: %.0f S OF WALL TIME PASSED FOR %.1f S OF GAME TIME", step.line,
                       static_cast<double>(wall), static_cast<double>(waited));
            waited = std::numeric_limits<float>::infinity();
        }
    }
    switch (step.kind) {
        // The log is searched before the time is checked, so a line that arrives in the last frame
        // still counts.
        case Kind::WaitLog:
            if (waitForLog(step)) {
                return true;
            }
            if (waited > step.seconds) {
                fail(step, "no log line with \"" + step.text + "\" within " + std::to_string(step.seconds) + " s");
            }
            return false;
        case Kind::WaitValue: {
            std::string line;
            if (!waitForLog(step, &line)) {
                if (waited > step.seconds) {
                    fail(step, "no log line with \"" + step.text + "\" within " + std::to_string(step.seconds) + " s");
                }
                return false;
            }
            // The first line with the text decides. A value out of range fails at once instead of
            // waiting for a better line; both bounds are allowed values.
            const std::optional<double> value = loggedValueAfter(line, step.text);
            if (!value || *value < step.low || *value > step.high) {
                fail(step, "the line \"" + line + "\" holds no value from " + std::to_string(step.low) + " to " +
                               std::to_string(step.high) + " after the text");
                return false;
            }
            return true;
        }
        case Kind::WaitFile:
        case Kind::WaitGone: {
            const bool wanted = step.kind == Kind::WaitFile;
            std::error_code error;
            const bool exists = std::filesystem::exists(step.text, error);
            // An error from the file system is neither there nor gone: the step keeps trying until
            // its time is up.
            if (!error && exists == wanted) {
                return true;
            }
            if (waited > step.seconds) {
                fail(step, (wanted ? "no file " : "still a file ") + step.text + " after " +
                               std::to_string(step.seconds) + " s");
            }
            return false;
        }
        case Kind::Pause:
            // Counted in the director's time, not in waitedSeconds_. A pause of 1 s with frames of
            // 0.25 s ends on the fourth call.
            pauseLeft_ -= engine::Director::instance()->getDeltaTime();
            return pauseLeft_ <= 0.0f;
        case Kind::KeyPress:
        case Kind::KeyRelease:
        case Kind::KeyTap: {
            // A tap presses in phase 0 and releases in phase 1, so the key is down across a frame;
            // press and release alone take one call.
            const bool down = step.kind == Kind::KeyPress || (step.kind == Kind::KeyTap && phase == 0);
            if (window == nullptr || !window->pushKey(step.virtualKey, down)) {
                fail(step, "the key could not be queued");
                return false;
            }
            return step.kind != Kind::KeyTap || phase == 1;
        }
        case Kind::Type: {
            // One character a frame, with phase as the index. The unsigned type keeps toupper
            // defined for bytes above 127, and letters are sent as capitals: a becomes 65.
            const auto c = static_cast<unsigned char>(step.text[static_cast<std::size_t>(phase)]);
            const int key = c == ' ' ? engine::vk::Space : std::toupper(c);
            if (window == nullptr || !window->pushKey(key, true) || !window->pushKey(key, false)) {
                fail(step, "a key could not be queued");
                return false;
            }
            return static_cast<std::size_t>(phase) + 1 == step.text.size();
        }
        case Kind::Move:
            if (!pushMouse(step.x, step.y, false, false, false, false)) {
                fail(step, "the mouse move could not be queued");
            }
            // Also reached after fail, which is why afterFrame looks at stopping_ before moving
            // on.
            return true;
        case Kind::Click: {
            // As a hand does it: the pointer arrives, rests, presses, holds.
            const bool down = phase == hoverFrames;
            const bool up = phase == hoverFrames + holdFrames;
            // Events are queued in three frames only: arrival, press and release. With 2 hover and
            // 3 hold frames that is phases 0, 2 and 5. The button counts as held only after the
            // press.
            if ((phase == 0 || down || up) &&
                !pushMouse(step.x, step.y, down, up, phase > hoverFrames, step.rightButton)) {
                fail(step, "the click could not be queued");
            }
            return up;
        }
        case Kind::Tap:
            // A quick hand: the pointer arrives and clicks in the same frame.
            if (!pushMouse(step.x, step.y, true, true, false, step.rightButton)) {
                fail(step, "the tap could not be queued");
            }
            return true;
        case Kind::Drag: {
            // Arrives and rests at the start, presses, moves in even steps
            // a frame apart, rests at the end and releases.
            const int moving = phase - hoverFrames;
            // The clamp keeps the pointer at the start while moving is negative and at the end
            // once the moves are done. From x 100 to 200 in 10 moves, move 3 is at 130.
            const float t = std::clamp(static_cast<float>(moving) / static_cast<float>(dragMoves), 0.0f, 1.0f);
            const float x = step.x + (step.x2 - step.x) * t;
            const float y = step.y + (step.y2 - step.y) * t;
            const bool last = moving == dragMoves + holdFrames;
            // Nothing is queued while the pointer rests, before the press or before the release.
            const bool move = phase == 0 || (moving >= 0 && moving <= dragMoves) || last;
            if (move && !pushMouse(x, y, moving == 0, last, moving > 0, step.rightButton)) {
                fail(step, "the drag could not be queued");
            }
            return last;
        }
        case Kind::Wheel:
            if (window == nullptr || !window->pushWheel(step.notches)) {
                fail(step, "the wheel could not be queued");
            }
            return true;
        case Kind::Shot:
            // The frames before the shot are drawn too, so that effects that
            // build on the frame before show as a player sees them.
            if (phase < settleFrames) {
                engine::Director::instance()->drawNextFrame();
                return false;
            }
            // Setting the name arms captureFrame; from the next phase on this step only waits for
            // captured_.
            if (phase == settleFrames) {
                captureName_ = step.text;
                captured_ = false;
                return false;
            }
            if (!captured_) {
                // Counted in frames, not seconds: a process stopped for a
                // while by its machine has drawn no fewer frames.
                if (phase > settleFrames + shotFrameLimit) {
                    fail(step, "no frame was drawn");
                }
                return false;
            }
            captureName_.clear();
            if (!captureWritten_) {
                fail(step, "the shot could not be written");
                return false;
            }
            // Logged before screen_ changes, since these frames were drawn after the previous
            // shot. With shots menu and then battle, the times logged at battle carry the name
            // menu.
            logFrameTimes();
            screen_ = step.text;
            return true;
        case Kind::Close:
            if (window == nullptr) {
                fail(step, "there is no window to close");
                return false;
            }
            window->pushCloseRequest();
            return true;
        // The flags are set before the director is told to end. Returning true moves the script
        // past this step, so it is not repeated in the next pass.
        case Kind::Restart: {
            GameState& state = GameState::instance();
            state.restartRequested = true;
            state.restartedByOptions = true;
            engine::Director::instance()->end();
            return true;
        }
    }
    return true;
}

// Finds the oldest kept line with the text, including lines logged before the step began. On a
// miss nothing is removed.
bool AutomationRunner::waitForLog(const AutomationStep& step, std::string* matched) {
    std::lock_guard lock(linesMutex_);
    const auto found = std::find_if(lines_.begin(), lines_.end(), [&](const std::string& line) {
        return line.find(step.text) != std::string::npos;
    });
    if (found == lines_.end()) {
        return false;
    }
    if (matched != nullptr) {
        *matched = *found;
    }
    // The match and everything before it are used up. After A, B, C a wait for B leaves only C, so
    // waits must follow the order of the log, and two waits for one text need two lines.
    lines_.erase(lines_.begin(), found + 1);
    return true;
}

// Does not end the game itself: it asks for a last picture under the failing line's number and
// lets afterFrame end the run. A shot that was pending is replaced.
void AutomationRunner::fail(const AutomationStep& step, const std::string& why) {
    logMessage("AUTOMATION STEP FAILED AT LINE %d (%s): %s", step.line, describeStep(step).c_str(), why.c_str());
    failed_ = true;
    stopping_ = true;
    stopFrames_ = 0;
    captureName_ = "failed_line_" + std::to_string(step.line);
    captured_ = false;
}

void AutomationRunner::recordFrameTime() {
    // Only frames the director ran and drew count, and not a frame that a
    // shot read back (the read-back and the PNG are the script's work).
    engine::Director* director = engine::Director::instance();
    const uint32_t frames = director->getTotalFrames();
    const bool ran = frames != lastTotalFrames_;
    // This mark and shotInFrame_ are renewed before the early return, so a frame left out does not
    // affect how the next one is judged.
    lastTotalFrames_ = frames;
    const bool shot = shotInFrame_;
    shotInFrame_ = false;
    if (!ran || shot || !director->wasLastFrameDrawn()) {
        return;
    }
    if (const engine::Application* application = engine::Application::instance()) {
        frameTimes_.push_back(static_cast<float>(application->lastFrameWorkSeconds()));
    }
}

// Logs the median time since the last report and starts a new collection. nth_element reorders the
// values, which does no harm as they are cleared below.
void AutomationRunner::logFrameTimes() {
    if (frameTimes_.empty()) {
        return;
    }
    // For an even count this is the upper of the two middle values: of 1, 2, 3 and 4 ms it reports
    // 3.
    const auto middle = frameTimes_.begin() + static_cast<std::ptrdiff_t>(frameTimes_.size() / 2);
    std::nth_element(frameTimes_.begin(), middle, frameTimes_.end());
    logMessage("AUTOMATION FRAME TIME %s: MEDIAN %.2f MS OVER %zu FRAMES", screen_.c_str(), *middle * 1000.0f,
               frameTimes_.size());
    frameTimes_.clear();
}

// To be called when the game has ended; returns true when no step failed or was left undone. A run
// that failed has active_ already off, so failed_ is tested too, and the sink and clocks are still
// put back.
bool AutomationRunner::finish() {
    if (!active_ && !failed_) {
        return true;
    }
    logFrameTimes();
    if (active_ && next_ < script_.steps.size()) {
        const AutomationStep& step = script_.steps[next_];
        // A script may end with the click that quits the game (the main
        // menu's quit acts on the press): once pressed, it has done its work.
        const bool quitByLastClick = next_ + 1 == script_.steps.size() && step.kind == Kind::Click &&
                                     stepStarted_ && phase_ > hoverFrames;
        // phase_ already stands one past the phase last run, so being above hoverFrames means that
        // the press was queued.
        if (quitByLastClick) {
            logMessage("AUTOMATION SCRIPT DONE (THE LAST CLICK ENDED THE GAME)");
        } else {
            logMessage("AUTOMATION STEP FAILED AT LINE %d (%s): the game ended first", step.line,
                       describeStep(step).c_str());
            failed_ = true;
        }
    }
    active_ = false;
    // From here log lines are no longer kept for the waits.
    engine::setLogSink(nullptr);
    // Undoes beginPass: the fixed time moves only while the script is active, so code that reads
    // the time later would see it stand still.
    if (clock_ == Clock::Fixed) {
        engine::resetTickCountSource();
        engine::setCurrentTimeSource({});
    }
    return !failed_;
}

}  // namespace game
