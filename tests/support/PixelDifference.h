#pragma once
// How far two pictures of one size lie apart: the largest difference of any
// colour channel (red, green or blue) over all pixels, 0 to 255. The
// screenshot comparisons of a cheaper drawing against the full one read it.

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

}  // namespace testing_support
