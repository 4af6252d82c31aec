// Where the fleet may be warped before the battle: both limits of the ring
// belong to it, a point just outside either does not, nor one near a
// keep-out body; the ring of a system reaches its farthest body, and a planet
// alone still has a band to place the fleet in.
#include <gtest/gtest.h>

#include "game/hud/FleetPlacement.h"

namespace {

using engine::Point;

constexpr float clearance = 28000.0f;
constexpr float margin = 9000.0f;

TEST(FleetPlacementTest, RingLimitsAreIncludedAndKeepOutsRefuse) {
    const Point home(1000.0f, -2000.0f);
    const float outer = 60000.0f;
    const float inner = 17000.0f;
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

TEST(FleetPlacementTest, TheZoneOfASystemReachesItsFarthestBodyAndNeverCollapses) {
    const Point planet(150000.0f, 0.0f);
    const float size = 12000.0f;
    const float inner = size + clearance / 2.0f;
    // The fleet's own start: 28000 beyond the planet's surface, away from the sun.
    const Point start = planet + Point(size + 28000.0f, 0.0f);
    struct Case {
        const char* name;
        std::vector<game::PlacementBody> bodies;
        float outer;
    };
    const Case cases[] = {
        {"a planet alone: a band as wide as the clearance", {{planet, size, false}},
         inner + clearance + 2.0f * margin},
        {"moons far out: the ring reaches the farthest",
         {{planet, size, false}, {planet + Point(70000.0f, 0.0f), 3000.0f, true},
          {planet + Point(0.0f, -120000.0f), 2500.0f, true}},
         120000.0f},
        {"a moon close in: still the band", {{planet, size, false}, {planet + Point(0.0f, 30000.0f), 2000.0f, true}},
         inner + clearance + 2.0f * margin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const game::FleetPlacementZone zone = game::makeFleetPlacementZone(c.bodies, clearance, margin);
        EXPECT_EQ(zone.home, planet);
        EXPECT_FLOAT_EQ(zone.innerRadius, inner);
        EXPECT_FLOAT_EQ(zone.outerRadius, c.outer);
        EXPECT_TRUE(zone.contains(start)) << "the fleet's start lies in the zone";
        EXPECT_TRUE(zone.contains(planet + Point(0.0f, c.outer - margin)));
        EXPECT_FALSE(zone.contains(planet + Point(0.0f, c.outer - margin + 1.0f)));
        for (const game::PlacementBody& body : c.bodies) {
            if (body.keepsFleetAway) {
                EXPECT_FALSE(zone.contains(body.centre + Point(body.size + margin - 1.0f, 0.0f))) << "beside a moon";
            }
        }
    }
    // No bodies: no point at all.
    const game::FleetPlacementZone none = game::makeFleetPlacementZone({}, clearance, margin);
    EXPECT_FALSE(none.contains(Point()));
    EXPECT_FALSE(none.contains(start));
}

}  // namespace
