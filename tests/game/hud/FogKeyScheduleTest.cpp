// When the kept fog pictures are drawn again and how two are mixed: steady
// frames draw one picture an interval, a jump or a stale picture starts
// again from one, and a frame longer than the interval always does (its
// picture is the fog of its own instant).
#include <gtest/gtest.h>

#include <vector>

#include "game/hud/FogKeySchedule.h"

using game::FogKeySchedule;
using Step = FogKeySchedule::Step;

namespace {

struct Frame {
    double now;
    Step step;
    double earlier;
    double later;
    float weight;
};

TEST(FogKeyScheduleTest, StepsAndWeightsOverAClock) {
    struct Case {
        const char* name;
        std::vector<Frame> frames;
    };
    const Case cases[] = {
        {"sixty frames a second: a picture every sixth frame, the weight between",
         {{0.0, Step::Restart, 0.0, 0.0, 0.0f},
          {1.0 / 60, Step::Advance, 0.0, 0.1, 1.0f / 6},
          {3.0 / 60, Step::Show, 0.0, 0.1, 0.5f},
          {6.0 / 60, Step::Show, 0.0, 0.1, 1.0f},
          {7.0 / 60, Step::Advance, 0.1, 0.2, 1.0f / 6}}},
        {"a clock that jumps past the later picture by more than the interval",
         {{0.0, Step::Restart, 0.0, 0.0, 0.0f},
          {0.05, Step::Advance, 0.0, 0.1, 0.5f},
          {0.35, Step::Restart, 0.35, 0.35, 0.0f},
          {0.4, Step::Advance, 0.35, 0.45, 0.5f}}},
        {"five frames a second: every frame its own picture, shown alone",
         {{0.0, Step::Restart, 0.0, 0.0, 0.0f},
          {0.2, Step::Restart, 0.2, 0.2, 0.0f},
          {0.4, Step::Restart, 0.4, 0.4, 0.0f}}},
        {"a clock that goes back", {{1.0, Step::Restart, 1.0, 1.0, 0.0f}, {0.5, Step::Restart, 0.5, 0.5, 0.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FogKeySchedule schedule(0.1);
        for (const Frame& f : c.frames) {
            SCOPED_TRACE(testing::Message() << "at " << f.now);
            EXPECT_EQ(schedule.step(f.now), f.step);
            EXPECT_NEAR(schedule.earlier(), f.earlier, 1e-9);
            EXPECT_NEAR(schedule.later(), f.later, 1e-9);
            EXPECT_NEAR(schedule.weight(f.now), f.weight, 1e-5f);
        }
    }
}

TEST(FogKeyScheduleTest, StalePicturesStartAgainFromTheClock) {
    FogKeySchedule schedule(0.1);
    schedule.step(0.0);
    EXPECT_EQ(schedule.step(0.05), Step::Advance);
    schedule.invalidate();
    EXPECT_EQ(schedule.step(0.06), Step::Restart);
    EXPECT_EQ(schedule.earlier(), 0.06);
    EXPECT_EQ(schedule.later(), 0.06);
    EXPECT_EQ(schedule.step(0.07), Step::Advance);
}

}  // namespace
