#pragma once
// Application owns the process's one loop. Each pass handles every pending
// window event first; only when none is waiting does it look at the
// performance counter, and a frame runs only when the ticks elapsed since the
// last frame strictly exceed the frame interval. The frame is the director's
// main loop and the frame-tick callback (the game's audio tick), then the
// after-frame callback (scripted runs, which are not the game's work). A late
// frame restarts the count from its own reading, so frames are never run back
// to back to catch up. Unpaced (setFramePacing(false), for scripted runs on a
// fixed-step clock) a frame runs as soon as no event is waiting, with no
// idling in between. run() returns the code of the quit message that ending
// the window posts.
//
// One application object exists at a time (Application::instance); the game's
// AppDelegate derives from it. Main thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/platform/ApplicationProtocol.h"

namespace engine {

// A time reading as whole seconds and microseconds; a difference is
// (delta microseconds / 1,000,000) + delta seconds.
struct TimeValue {
    int32_t seconds = 0;
    int32_t microseconds = 0;
};

// Reads the performance counter into seconds and microseconds.
void queryTimeOfDay(TimeValue& time);

class Application : public ApplicationProtocol {
public:
    Application();
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application object of the current start-up pass, or null.
    static Application* instance();

    // Ends the run loop with the code once the events before it are handled
    // (what destroying the window does). A quit posted before run() starts is
    // dropped by run().
    static void postQuitMessage(int exitCode);

    // The loop; see the class comment. 0 when start-up returns false.
    int run();

    // Stores the interval in counter ticks (frequency × seconds, truncated).
    void setFrameInterval(double seconds) override;
    // The language code of the user's locale (0 English).
    int getCurrentLanguage() override;
    int getPlatformCode() override;

    void enterBackground() override {}
    void enterForeground() override {}

    int64_t getFrameIntervalTicks() const { return frameIntervalTicks_; }
    // Paced (the default) frames wait for the frame interval; unpaced, each
    // frame follows the last at once.
    void setFramePacing(bool paced) { paced_ = paced; }
    bool framePacing() const { return paced_; }

    // Runs at the end of every frame, inside its work; the game advances its
    // audio here.
    void setFrameTickCallback(std::function<void()> callback) { frameTick_ = std::move(callback); }
    // Runs after every frame, outside its work.
    void setAfterFrameCallback(std::function<void()> callback) { afterFrame_ = std::move(callback); }
    // The wall time of the last frame's work in seconds: the events handled
    // since the frame before, the director's update and draw and the frame
    // tick (the wait for the next frame and the after-frame callback left
    // out).
    double lastFrameWorkSeconds() const { return lastFrameWorkSeconds_; }

    // The language code for a locale name such as "de_DE.UTF-8".
    static int languageCodeForLocale(const std::string& locale);

protected:
    // One pending window event handled; false when none was waiting.
    virtual bool handleOneEvent();
    // Centres and shows the window once start-up is done.
    virtual void showWindow();
    // The frame's work (drawFrame, the frame tick) timed, then the
    // after-frame callback.
    virtual void runFrame();
    // The director's main loop: its update and draw.
    virtual void drawFrame();
    // The pause of an idle pass, given the ticks still to wait.
    virtual void idle(int64_t ticksToWait);

private:
    int64_t frameIntervalTicks_ = 0;
    int64_t lastFrameTicks_ = 0;
    // Counter ticks spent handling events since the last frame.
    int64_t eventTicks_ = 0;
    bool paced_ = true;
    std::function<void()> frameTick_;
    std::function<void()> afterFrame_;
    double lastFrameWorkSeconds_ = 0.0;
};

}  // namespace engine
