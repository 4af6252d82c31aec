#pragma once
// The kept gas-cloud fog drawn both ways: the pictures at half size (the
// game's way) and at full size, at 60 and at 5 frames a second, each with the
// largest channel difference it allows against the fog run whole at the same
// instant (the menu frame-cut test says why each).
#include <array>

namespace testing_support {

struct KeptFogCase {
    bool half;
    int fps;
    int tolerance;
};

inline constexpr std::array<KeptFogCase, 4> keptFogCases{
    {{true, 60, 6}, {true, 5, 4}, {false, 60, 5}, {false, 5, 1}}};

}  // namespace testing_support
