#pragma once
// How far two pictures of one size lie apart: the largest difference of any
// colour channel (red, green or blue) over all pixels, 0 to 255, and how many
// pixels lie more than some levels apart. The screenshot comparisons of a
// cheaper drawing against the full one read them.

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "support/OffscreenTarget.h"

namespace testing_support {

inline int largestChannelDifference(const std::vector<Rgba8>& a, const std::vector<Rgba8>& b) {
    if (a.size() != b.size()) {
        return 255;
    }
    int largest = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        largest = std::max({largest, std::abs(int{a[i].r} - int{b[i].r}), std::abs(int{a[i].g} - int{b[i].g}),
                            std::abs(int{a[i].b} - int{b[i].b})});
    }
    return largest;
}

// How many pixels have a colour channel more than `levels` apart (pictures of
// other sizes: all of them).
inline std::size_t pixelsApartBy(const std::vector<Rgba8>& a, const std::vector<Rgba8>& b, int levels) {
    if (a.size() != b.size()) {
        return std::max(a.size(), b.size());
    }
    std::size_t count = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const int apart = std::max({std::abs(int{a[i].r} - int{b[i].r}), std::abs(int{a[i].g} - int{b[i].g}),
                                    std::abs(int{a[i].b} - int{b[i].b})});
        count += apart > levels ? 1u : 0u;
    }
    return count;
}

}  // namespace testing_support
