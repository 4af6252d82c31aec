// Where the fleet may be warped before the battle: both limits of the ring
// belong to it, a point just outside either does not, nor one near a
// keep-out body.
#include <gtest/gtest.h>

#include "game/hud/FleetPlacement.h"

namespace {

using engine::Point;

TEST(FleetPlacementTest, RingLimitsAreIncludedAndKeepOutsRefuse) {
    const Point home(1000.0f, -2000.0f);
    const float outer = 60000.0f;
    const float inner = 17000.0f;
    const float margin = 9000.0f;
    const std::vector<game::KeepOutCircle> keepOuts = {{Point(1000.0f + 40000.0f, -2000.0f + 9000.0f), 400.0f}};
    struct Case {
        float distance;
        bool valid;
    };
    for (const Case& c : {Case{inner + margin, true}, Case{inner + margin - 1.0f, false},
                          Case{outer - margin, true}, Case{outer - margin + 1.0f, false}, Case{35000.0f, true},
                          Case{0.0f, false}}) {
        SCOPED_TRACE(c.distance);
        EXPECT_EQ(game::isValidFleetDestination(home, outer, inner, keepOuts, home + Point(0.0f, -c.distance), margin),
                  c.valid);
    }
    // Beside the keep-out body: inside its radius plus the margin, then just clear of it.
    EXPECT_FALSE(game::isValidFleetDestination(home, outer, inner, keepOuts, home + Point(40000.0f, 9000.0f - 9399.0f),
                                               margin));
    EXPECT_TRUE(game::isValidFleetDestination(home, outer, inner, keepOuts, home + Point(40000.0f, 9000.0f - 9401.0f),
                                              margin));
}

}  // namespace
