// The swarm's block-wise separation and the turn limit's shortcut give what
// the neighbour-by-neighbour arithmetic gives, to the bit, edge cases
// included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "game/battle/SeparationWeights.h"
#include "game/battle/SteeringMath.h"

namespace {

using engine::Point;

struct Neighbour {
    Point away;
    float otherRadius;
    float margin;
};

// One neighbour at a time, skipping those that weigh nothing.
Point plainSeparation(const std::vector<Neighbour>& neighbours, float radius) {
    Point sum;
    for (const Neighbour& n : neighbours) {
        const float distance = std::sqrt(n.away.x * n.away.x + n.away.y * n.away.y);
        const float weight = std::clamp(1.0f - (distance - radius - n.otherRadius) / n.margin, 0.0f, 1.0f);
        if (!(weight > 0.0f)) {
            continue;
        }
        const Point direction = distance > 0.0f && std::isfinite(distance)
                                    ? Point(n.away.x / distance, n.away.y / distance)
                                    : Point();
        sum = sum + direction * weight;
    }
    return sum;
}

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(SeparationWeightsTest, BlockSumMatchesTheNeighbourByNeighbourSum) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float radius = 30.0f;
    const std::vector<Neighbour> cases = {
        {{40.0f, 10.0f}, 25.0f, 100.0f},     // overlapping: weight 1
        {{-120.0f, 35.0f}, 25.0f, 100.0f},   // inside the margin
        {{0.0f, -154.999f}, 25.0f, 100.0f},  // just inside
        {{0.0f, 155.0f}, 25.0f, 100.0f},     // exactly at the margin: 0
        {{900.0f, -700.0f}, 25.0f, 100.0f},  // far beyond
        {{0.0f, 0.0f}, 25.0f, 100.0f},       // on the centre: no direction
        {{10.0f, 5.0f}, 25.0f, 0.0f},        // no margin, overlapping
        {{300.0f, 5.0f}, 25.0f, 0.0f},       // no margin, apart
        {{nan, 1.0f}, 25.0f, 100.0f},        // not a number
        {{inf, 0.0f}, 25.0f, 100.0f},        // infinitely far
        {{-3.0e-3f, 7.0e-4f}, 0.5f, 1.0e-3f},
        {{-1.0e4f, 3.0e4f}, 4.0e4f, 2.0e3f},
    };
    // Every case alone, then runs of every length up to a full block, the
    // cases repeated with their signs mixed.
    std::vector<std::vector<Neighbour>> runs;
    for (const Neighbour& n : cases) {
        runs.push_back({n});
    }
    for (int count = 0; count <= game::SeparationBlock::capacity; ++count) {
        std::vector<Neighbour> run;
        for (int i = 0; i < count; ++i) {
            Neighbour n = cases[static_cast<std::size_t>(i * 5 % static_cast<int>(cases.size()))];
            if (i % 3 == 1) {
                n.away = Point(-n.away.y, n.away.x);
            }
            run.push_back(n);
        }
        runs.push_back(run);
    }
    for (const std::vector<Neighbour>& run : runs) {
        game::SeparationBlock block;
        for (std::size_t i = 0; i < run.size(); ++i) {
            block.awayX[i] = run[i].away.x;
            block.awayY[i] = run[i].away.y;
            block.otherRadius[i] = run[i].otherRadius;
            block.margin[i] = run[i].margin;
        }
        const Point got = game::weighSeparation(block, static_cast<int32_t>(run.size()), radius);
        const Point want = plainSeparation(run, radius);
        EXPECT_TRUE(sameBits(got.x, want.x) && sameBits(got.y, want.y))
            << run.size() << " neighbours: (" << got.x << ", " << got.y << ") against (" << want.x << ", "
            << want.y << ")";
    }
}

TEST(SeparationWeightsTest, BlockWeightsRunFromNothingToTouching) {
    game::SeparationBlock block;
    const float gaps[] = {-5.0f, 0.0f, 50.0f, 100.0f, 250.0f};
    for (int i = 0; i < 5; ++i) {
        block.awayX[i] = 0.0f;
        block.awayY[i] = 10.0f + 20.0f + gaps[i];  // both radii plus the gap
        block.otherRadius[i] = 20.0f;
        block.margin[i] = 100.0f;
    }
    game::weighSeparation(block, 5, 10.0f);
    const float weights[] = {1.0f, 1.0f, 0.5f, 0.0f, 0.0f};
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(block.weight[i], weights[i]) << "gap " << gaps[i];
        EXPECT_FLOAT_EQ(block.pushY[i], weights[i]) << "gap " << gaps[i];
    }
}

TEST(TurnLimitTest, DecidesAsTheArcCosineDoes) {
    // Sweeps across each limit in steps far finer than a float degree near
    // it, and across the whole circle.
    for (const float limit : {0.25f, 1.7f, 6.0f, 45.0f, 90.0f, 179.5f}) {
        const Point heading = game::headingVector(33.0f);
        for (int step = -400; step <= 400; ++step) {
            const float turn = limit * (1.0f + static_cast<float>(step) * 2.0e-6f);
            const Point velocity = game::headingVector(33.0f + turn) * 740.0f;
            EXPECT_EQ(game::angleExceeds(heading, velocity, limit),
                      game::angleBetweenDegrees(heading, velocity) > limit)
                << "limit " << limit << ", turn " << turn;
        }
        for (int degrees = 0; degrees < 360; ++degrees) {
            const Point velocity = game::headingVector(static_cast<float>(degrees)) * 3.0f;
            EXPECT_EQ(game::angleExceeds(heading, velocity, limit),
                      game::angleBetweenDegrees(heading, velocity) > limit);
        }
    }
    EXPECT_FALSE(game::angleExceeds(Point(), Point(1.0f, 0.0f), 1.0f)) << "a zero vector has no angle";
    EXPECT_TRUE(game::angleExceeds(Point(0.0f, 1.0f), Point(0.0f, -1.0f), 179.9f));
}

}  // namespace
