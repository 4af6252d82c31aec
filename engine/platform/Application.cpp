/*
 * Runs the process's loop and times its frames. Each pass of run() checks the quit message, then
 * handles at most one event, and only with no event waiting decides between idling and a frame.
 * The quit message is shared by the whole process, so it can be posted without an application
 * object. Event time is gathered in eventTicks_ and charged to the next frame's work.
 */
#include "engine/platform/Application.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/platform/EGLView.h"
#include "engine/platform/PerformanceCounter.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {
Application* currentApplication = nullptr;

struct QuitMessage {
    bool posted = false;
    int exitCode = 0;
};
QuitMessage quitMessage;

// Idle passes shorter than this only yield; longer waits sleep a millisecond
// at a time, so an idle game does not keep a core busy.
constexpr int64_t yieldOnlyMicroseconds = 1500;
}  // namespace

// With a frequency of 1,000,000 and a counter of 2,500,000 this gives 2 seconds and 500,000
// microseconds.
void queryTimeOfDay(TimeValue& time) {
    const int64_t frequency = performanceFrequency();
    const int64_t counter = performanceCounter();
    const int64_t seconds = counter / frequency;
    const double micros = static_cast<double>(counter) * 1000000.0 / static_cast<double>(frequency);
    time.seconds = static_cast<int32_t>(seconds);
    time.microseconds = static_cast<int32_t>(micros - static_cast<double>(seconds) * 1000000.0);
}

Application::Application() {
    currentApplication = this;
}

Application::~Application() {
    // A newer application object may have taken the place; only the registered one clears it.
    if (currentApplication == this) {
        currentApplication = nullptr;
    }
}

Application* Application::instance() {
    return currentApplication;
}

void Application::postQuitMessage(int exitCode) {
    quitMessage = {true, exitCode};
}

int Application::run() {
    // Clears what an earlier run or an early post left, before start-up, so a quit posted during
    // start-up still counts.
    quitMessage = {};
    eventTicks_ = 0;
    lastFrameTicks_ = performanceCounter();
    if (!applicationDidFinishLaunching()) {
        return 0;
    }
    showWindow();
    for (;;) {
        if (quitMessage.posted) {
            quitMessage.posted = false;
            return quitMessage.exitCode;
        }
        const int64_t beforeEvent = performanceCounter();
        if (handleOneEvent()) {
            eventTicks_ += performanceCounter() - beforeEvent;
            // Going back to the top lets a quit posted by this event end the loop before another
            // event or frame.
            continue;
        }
        const int64_t now = performanceCounter();
        const int64_t elapsed = now - lastFrameTicks_;
        if (paced_ && elapsed <= frameIntervalTicks_) {
            // The frame needs strictly more ticks than the interval, hence the 1: with elapsed
            // equal to the interval, one tick is still to wait.
            idle(frameIntervalTicks_ - elapsed + 1);
            continue;
        }
        lastFrameTicks_ = now;
        runFrame();
    }
}

bool Application::handleOneEvent() {
    EGLView* view = EGLView::mainView();
    return view != nullptr && view->pumpOneEvent();
}

void Application::showWindow() {
    if (EGLView* view = EGLView::current()) {
        view->centreWindow();
        view->showWindow();
    }
}

void Application::runFrame() {
    const int64_t start = performanceCounter();
    drawFrame();
    if (frameTick_) {
        frameTick_();
    }
    lastFrameWorkSeconds_ = static_cast<double>(eventTicks_ + performanceCounter() - start) /
                            static_cast<double>(performanceFrequency());
    // Reset before the after-frame callback, so the next frame starts its event time from zero.
    eventTicks_ = 0;
    if (afterFrame_) {
        afterFrame_();
    }
}

void Application::drawFrame() {
    Director::instance()->mainLoop();
}

// With 10 ms left this sleeps about 1 ms and returns, so the loop looks for events again; with 1
// ms left it only yields.
void Application::idle(int64_t ticksToWait) {
    const int64_t micros = ticksToWait * 1000000 / performanceFrequency();
    if (micros > yieldOnlyMicroseconds) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } else {
        std::this_thread::yield();
    }
}

void Application::setFrameInterval(double seconds) {
    frameIntervalTicks_ = static_cast<int64_t>(static_cast<double>(performanceFrequency()) * seconds);
}

int Application::languageCodeForLocale(const std::string& locale) {
    struct Entry {
        const char* language;
        int code;
    };
    static constexpr Entry table[] = {{"ar", 11}, {"zh", 1},  {"de", 4},  {"es", 5},  {"fr", 2},
                                      {"hu", 9},  {"it", 3},  {"ja", 8},  {"ko", 7},  {"nb", 12},
                                      {"nn", 12}, {"no", 12}, {"pl", 13}, {"pt", 10}, {"ru", 6}};
    // "de_DE.UTF-8" is cut at the underscore to "de" and gives 4. A name without a separator is
    // used whole, so "C" matches nothing and gives 0.
    const std::string language = locale.substr(0, locale.find_first_of("_.@"));
    for (const Entry& entry : table) {
        if (language == entry.language) {
            return entry.code;
        }
    }
    return 0;
}

// The first variable that is set and not empty decides, even if its language is unknown: LC_ALL=C
// gives 0 whatever LANG says.
int Application::getCurrentLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0') {
            return languageCodeForLocale(value);
        }
    }
    return 0;
}

int Application::getPlatformCode() {
    return 0;
}

}  // namespace engine
