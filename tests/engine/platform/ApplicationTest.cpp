#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/PerformanceCounter.h"

using namespace engine;

namespace {

// The run loop on a fake clock of 600 ticks a second (a 1/60 s interval is
// 10 ticks). Idle passes advance the clock by one tick; the hooks decide what
// events and frames do to it.
class FakeClockApplication : public Application {
public:
    explicit FakeClockApplication(int64_t& clock) : clock_(clock) {}

    bool applicationDidFinishLaunching() override {
        setFrameInterval(1.0 / 60.0);
        return launches;
    }

    bool launches = true;
    int pendingEvents = 0;
    int eventsHandled = 0;
    std::vector<int64_t> frameTimes;
    std::vector<int> eventsBeforeFrame;
    // Runs inside each frame, after its time was recorded.
    std::function<void()> duringFrame;
    int quitAfterFrames = 3;

protected:
    bool handleOneEvent() override {
        if (pendingEvents == 0) {
            return false;
        }
        --pendingEvents;
        ++eventsHandled;
        ++clock_;
        return true;
    }
    void showWindow() override {}
    void drawFrame() override {
        frameTimes.push_back(clock_);
        eventsBeforeFrame.push_back(eventsHandled);
        if (duringFrame) {
            duringFrame();
        }
        if (static_cast<int>(frameTimes.size()) == quitAfterFrames) {
            postQuitMessage(7);
        }
    }
    void idle(int64_t) override { ++clock_; }

private:
    int64_t& clock_;
};

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        setPerformanceCounterSource([this] { return clock_; }, 600);
    }
    void TearDown() override { resetPerformanceCounterSource(); }

    int64_t clock_ = 0;
};

}  // namespace

TEST_F(ApplicationTest, FrameRunsOnlyWhenElapsedTicksStrictlyExceedTheInterval) {
    FakeClockApplication application(clock_);
    EXPECT_EQ(application.run(), 7);
    EXPECT_EQ(application.getFrameIntervalTicks(), 10);
    // 10 elapsed ticks are not enough, 11 are; each frame counts from its own reading.
    EXPECT_EQ(application.frameTimes, (std::vector<int64_t>{11, 22, 33}));
}

TEST_F(ApplicationTest, LateFrameIsNotMadeUp) {
    FakeClockApplication application(clock_);
    application.duringFrame = [&] {
        if (application.frameTimes.size() == 1) {
            clock_ += 35;  // a slow first frame
        }
    };
    application.run();
    // The second frame starts at once, the third a whole interval later: no
    // frames back to back to catch up.
    EXPECT_EQ(application.frameTimes, (std::vector<int64_t>{11, 46, 57}));
}

TEST_F(ApplicationTest, UnpacedFramesFollowEachOtherWithoutIdling) {
    FakeClockApplication application(clock_);
    application.setFramePacing(false);
    application.pendingEvents = 2;
    application.duringFrame = [&] { clock_ += 1; };
    application.run();
    // Events still come first; then every pass runs a frame at once, however
    // little time has passed (an idle pass would have moved the clock).
    EXPECT_EQ(application.frameTimes, (std::vector<int64_t>{2, 3, 4}));
    EXPECT_EQ(application.eventsBeforeFrame[0], 2);
}

TEST_F(ApplicationTest, PendingEventsAreAllHandledBeforeAFrame) {
    FakeClockApplication application(clock_);
    application.pendingEvents = 50;  // a flood of mouse moves, each taking a tick
    application.duringFrame = [&] {
        if (application.frameTimes.size() == 1) {
            application.pendingEvents = 5;
        }
    };
    application.run();
    ASSERT_EQ(application.frameTimes.size(), 3u);
    EXPECT_EQ(application.frameTimes[0], 50);
    EXPECT_EQ(application.eventsBeforeFrame[0], 50);
    EXPECT_EQ(application.eventsBeforeFrame[1], 55);
    EXPECT_EQ(application.frameTimes[1], 61);
}

TEST_F(ApplicationTest, FrameWorkCountsEventsDrawingAndTickButNotIdleOrAfterFrame) {
    FakeClockApplication application(clock_);
    application.pendingEvents = 4;  // a tick each
    application.duringFrame = [&] { clock_ += 20; };
    application.setFrameTickCallback([&] { clock_ += 3; });
    std::vector<double> work;
    application.setAfterFrameCallback([&] {
        work.push_back(application.lastFrameWorkSeconds());
        clock_ += 100;  // a script's own work between frames
    });
    application.run();
    // Frame 1: 4 event ticks + 20 drawing + 3 tick; the next frames had no
    // events, and the idle passes before them never count.
    ASSERT_EQ(work.size(), 3u);
    EXPECT_DOUBLE_EQ(work[0], 27.0 / 600.0);
    EXPECT_DOUBLE_EQ(work[1], 23.0 / 600.0);
    EXPECT_DOUBLE_EQ(work[2], 23.0 / 600.0);
}

TEST_F(ApplicationTest, FailedLaunchAndStaleQuitMessages) {
    FakeClockApplication failing(clock_);
    failing.launches = false;
    EXPECT_EQ(failing.run(), 0);
    EXPECT_TRUE(failing.frameTimes.empty());

    // A quit left over from an earlier run does not end the next one.
    Application::postQuitMessage(3);
    FakeClockApplication application(clock_);
    application.quitAfterFrames = 2;
    EXPECT_EQ(application.run(), 7);
    EXPECT_EQ(application.frameTimes.size(), 2u);
}

TEST_F(ApplicationTest, IntervalAndTimeReadingsFollowTheCounter) {
    setPerformanceCounterSource([this] { return clock_; }, 1000);
    FakeClockApplication application(clock_);
    EXPECT_EQ(Application::instance(), &application);
    application.setFrameInterval(1.0 / 60.0);
    EXPECT_EQ(application.getFrameIntervalTicks(), 16);  // 16.67 truncated

    clock_ = 12345;
    TimeValue time;
    queryTimeOfDay(time);
    EXPECT_EQ(time.seconds, 12);
    EXPECT_EQ(time.microseconds, 345000);
}

TEST(ApplicationLanguageTest, LocaleLanguagesMapToGameCodes) {
    struct Case {
        const char* locale;
        int code;
    };
    const Case cases[] = {{"de_DE.UTF-8", 4},  {"pt_BR", 10}, {"nb_NO.UTF-8", 12},
                          {"zh_CN.GB2312", 1}, {"ru", 6},     {"fr_CA@euro", 2},
                          {"en_US.UTF-8", 0},  {"C", 0},      {"", 0},
                          {"dE_DE", 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Application::languageCodeForLocale(c.locale), c.code) << c.locale;
    }
}
