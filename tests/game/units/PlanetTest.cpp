// Planets and the sun (names, sizes and outlines, orbits, the quiet first
// 3 s and the unit lists, spin, resource drains) and the set-up's warp gate
// and escape point, in a headless battle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "ModuleTestSupport.h"
#include "engine/base/Random.h"
#include "engine/render/Sprite.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleServices.h"
#include "game/battle/GameLayer.h"
#include "game/battle/MotionBody.h"
#include "game/shell/UnitType.h"
#include "game/units/EscapePoint.h"
#include "game/units/Planet.h"
#include "game/units/Sun.h"
#include "game/units/WarpGate.h"
#include "game/units/WorldObjectServices.h"
#include "support/BattleTestSupport.h"

namespace {

using engine::Point;
using game::Planet;
using module_test::TestShip;

constexpr engine::RgbColor blue{40, 90, 200};
constexpr engine::RgbColor red{200, 60, 40};

// Keeps copies of the battle services and the clock, because the tests overwrite both globals and
// a later test would otherwise start from the changed values.
class PlanetTest : public battle_test::BattleTest {
protected:
    // The copies are taken after the base set-up and put back before the base tear-down, so the
    // base class finds the same services and clock at its end that it left at its start.
    void SetUp() override {
        BattleTest::SetUp();
        savedServices_ = game::battleServices();
        savedClock_ = game::battleClock;
    }
    void TearDown() override {
        game::battleServices() = savedServices_;
        game::battleClock = savedClock_;
        BattleTest::TearDown();
    }
    // The caller doesn't delete the result: a planet joins the battle layer as it is built, and
    // the battle owns it. The one colour is passed for both colour arguments.
    Planet* planetAround(game::GameObject* around, int size, Point at, engine::RgbColor colour = blue,
                         float spin = 0.0f) {
        return new Planet(around, size, spin, colour, colour, false, at, 1.0f);
    }

private:
    game::BattleServices savedServices_;
    float savedClock_ = 0.0f;
};

TEST(PlanetNameTest, NamesFollowThePatternAndRepeatForASeed) {
    // Two letters from the set of eight, an underscore and three digits without 0: "LX_123"
    // matches, "LX_120" doesn't.
    const std::regex pattern("^[LXYKVPRF]{2}_[1-9]{3}$");
    // Seeds the generator anew on each call, so that a list of names depends on its seed alone and
    // not on what was drawn earlier.
    const auto drawNames = [](uint32_t seed) {
        engine::gameSrand(seed);
        std::vector<std::string> names;
        for (int i = 0; i < 20; ++i) {
            names.push_back(game::makePlanetName());
        }
        return names;
    };
    const std::vector<std::string> first = drawNames(4242u);
    for (const std::string& name : first) {
        EXPECT_TRUE(std::regex_match(name, pattern)) << name;
    }
    EXPECT_EQ(drawNames(4242u), first);
    // Compares whole lists of 20, so a single name that happens to agree under both seeds doesn't
    // fail the test.
    EXPECT_NE(drawNames(4243u), first);
}

// Small planets once got a texture scale of 0 (whole-number division) and an
// outline of infinite radius; every size keeps its world radius.
TEST_F(PlanetTest, EverySizeHasAFiniteOutlineAndItsRadius) {
    auto* sun = new game::Sun(2);
    // A given size of 0 is raised to 100. The sizes 255 and 256 lie on both sides of the step
    // where whole-number division by 256 goes from 0 to 1; the expected scale for 255 is about
    // 0.996.
    const struct {
        int given;
        float size;
    } cases[] = {{0, 100.0f}, {100, 100.0f}, {255, 255.0f}, {256, 256.0f}, {1500, 1500.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        Planet* planet = planetAround(sun, c.given, Point(40000.0f, 0.0f));
        EXPECT_FLOAT_EQ(planet->size, c.size);
        EXPECT_FLOAT_EQ(planet->radius, c.size);
        EXPECT_GT(planet->textureScale, 0.0f);
        EXPECT_FLOAT_EQ(planet->textureScale, c.size / 256.0f);
        ASSERT_EQ(planet->outlinePoints.size(), 25u);
        // Outline points are in texture units, so the scale brings them to battle units: at size
        // 1500 the scale is about 5.86, and each point must come out within 15 of 1500.
        for (const Point& p : planet->outlinePoints) {
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
            EXPECT_NEAR(p.distanceTo(planet->outlineCentre) * planet->textureScale, c.size, c.size * 0.01f);
        }
        // Without a sprite to scale it, the body's outline is in battle units.
        ASSERT_NE(planet->motionBody, nullptr);
        // Both start far beyond any outline here, so the first point replaces them. For size 1500
        // the width must then be 3000, give or take 30.
        float low = 1e9f;
        float high = -1e9f;
        for (const Point& p : planet->motionBody->localOutline) {
            low = std::min(low, p.x);
            high = std::max(high, p.x);
        }
        EXPECT_NEAR(high - low, 2.0f * c.size, c.size * 0.02f);
        EXPECT_FLOAT_EQ(planet->awarenessRange, c.size + 1000.0f);
    }
}

TEST_F(PlanetTest, SunPlanetsAndMoonsTakeTheirPlaces) {
    auto* sun = new game::Sun(3);
    EXPECT_TRUE(sun->isStar);
    EXPECT_TRUE(sun->flaggedBody);
    EXPECT_TRUE(sun->isSatellite);
    EXPECT_FALSE(sun->isMoon);
    EXPECT_FLOAT_EQ(sun->size, 100.0f);
    EXPECT_FLOAT_EQ(sun->textureScale, 1.0f);
    EXPECT_EQ(sun->starType, 3);
    EXPECT_EQ(sun->orbitObject, nullptr);

    // Orbit radius and angle come from the place relative to the star at the origin: straight up
    // by 30000 gives a radius of 30000 and 90 degrees.
    Planet* planet = planetAround(sun, 1500, Point(0.0f, 30000.0f), blue);
    EXPECT_FALSE(planet->isSatellite);
    EXPECT_FALSE(planet->isMoon);
    EXPECT_EQ(planet->orbitRadius, 30000);
    EXPECT_FLOAT_EQ(planet->orbitAngle, 90.0f);
    EXPECT_EQ(planet->getPosition(), Point(0.0f, 30000.0f));

    // A body that circles a planet counts as a moon, and its orbit is measured from that planet:
    // (4000, 33000) less (0, 30000) is (4000, 3000), which is 5000 long.
    Planet* moon = planetAround(planet, 300, Point(4000.0f, 33000.0f), blue);
    EXPECT_TRUE(moon->isSatellite);
    EXPECT_TRUE(moon->isMoon);
    EXPECT_EQ(moon->orbitRadius, 5000);
    EXPECT_EQ(moon->getPosition(), Point(4000.0f, 33000.0f));

    // The moon repeated the planet's blue, so this red is only the second entry in the list, which
    // keeps the order of first use.
    planetAround(sun, 800, Point(-30000.0f, 0.0f), red);
    // Each colour once, the star's white not among them.
    EXPECT_EQ(game::battlePlanetColours(), (std::vector<engine::RgbColor>{blue, red}));
    // Listed and owned by the battle.
    for (game::GameObject* body : {static_cast<game::GameObject*>(sun), static_cast<game::GameObject*>(planet),
                                   static_cast<game::GameObject*>(moon)}) {
        EXPECT_NE(std::find(layer_->objects.begin(), layer_->objects.end(), body), layer_->objects.end());
    }
    // A new star starts the next battle's colours.
    new game::Sun(1);
    EXPECT_TRUE(game::battlePlanetColours().empty());
}

TEST_F(PlanetTest, UpdateWaitsThreeSecondsThenListsUnitsByEdgeDistance) {
    auto* sun = new game::Sun(1);
    const Point centre(60000.0f, 0.0f);
    Planet* planet = planetAround(sun, 1000, centre);
    // The reach is 20000 for player units and 5000 for enemies. With size 1000 and this hull the
    // limits between centres are 21500 and 6500, so the ships below stand 100 inside or outside
    // them.
    const float hull = 500.0f;
    // Centre distances: size + reach + hull - 100 lies within by the edge,
    // size + reach + hull + 100 does not.
    auto* nearPlayer = new TestShip(*layer_, game::UNIT_FRIGATE_SHIP, centre + Point(21400.0f, 0.0f), 0.0f, hull);
    auto* farPlayer = new TestShip(*layer_, game::UNIT_FRIGATE_SHIP, centre + Point(-21600.0f, 0.0f), 0.0f, hull);
    auto* nearEnemy = new TestShip(*layer_, game::UNIT_ENEMY_RECON_SHIP, centre + Point(0.0f, 6400.0f), 0.0f, hull);
    auto* farEnemy = new TestShip(*layer_, game::UNIT_ENEMY_RECON_SHIP, centre + Point(0.0f, -6600.0f), 0.0f, hull);
    // The distances above hold only if the ship's radius is exactly the hull's, so the test stops
    // here if it isn't.
    ASSERT_FLOAT_EQ(nearPlayer->radius, hull);

    // Just short of the limit, the update must return before it touches the lists, although two
    // ships are already within reach.
    game::battleClock = 2.99f;
    planet->update(1.0f / 120.0f);
    EXPECT_TRUE(planet->firstTickPending) << "the update ran before 3 s";
    EXPECT_TRUE(planet->nearbyPlayerUnits.empty());
    EXPECT_TRUE(planet->nearbyEnemies.empty());

    // The limit itself counts as reached: at exactly 3 s the first real update runs and fills both
    // lists.
    game::battleClock = 3.0f;
    planet->update(1.0f / 120.0f);
    EXPECT_FALSE(planet->firstTickPending);
    EXPECT_EQ(planet->nearbyPlayerUnits, std::vector<game::GameObject*>{nearPlayer});
    EXPECT_EQ(planet->nearbyEnemies, std::vector<game::GameObject*>{nearEnemy});
    EXPECT_FALSE(planet->queenNear);
    EXPECT_FLOAT_EQ(planet->radius, 1000.0f);

    // Within the 0.5 s the lists stand, unless a listed player unit died.
    auto* queen = new TestShip(*layer_, game::UNIT_ENEMY_QUEEN, centre + Point(3000.0f, 3000.0f), 0.0f, hull);
    // The queen's centre is about 4243 from the planet's, well within 6500. Only the age of the
    // lists, 0.2 s, keeps her out of them.
    game::battleClock = 3.2f;
    planet->update(1.0f / 120.0f);
    EXPECT_FALSE(planet->queenNear);
    // The clock stands still between the two updates, so it is the death alone that forces the
    // rebuild. The rebuild covers both lists, which is why the queen now appears as well.
    nearPlayer->kill();
    planet->update(1.0f / 120.0f);
    EXPECT_TRUE(planet->nearbyPlayerUnits.empty());
    EXPECT_TRUE(planet->queenNear);
    EXPECT_EQ(planet->nearbyEnemies, (std::vector<game::GameObject*>{nearEnemy, queen}));
    (void)farPlayer;
    (void)farEnemy;
}

TEST_F(PlanetTest, PlanetsSpinAndTheSunStandsStill) {
    auto* sun = new game::Sun(1);
    Planet* planet = planetAround(sun, 1000, Point(30000.0f, 0.0f), blue, 12.0f);
    // Four steps of 0.25 s make one second, so a spin of 12 degrees a second ends at 12 degrees.
    for (int i = 0; i < 4; ++i) {
        planet->physicsStep(0.25f);
        sun->physicsStep(0.25f);
    }
    EXPECT_FLOAT_EQ(planet->spinAngle, 12.0f);
    EXPECT_FLOAT_EQ(planet->getAngle(), 12.0f);
    EXPECT_FLOAT_EQ(sun->spinAngle, 0.0f);
}

TEST_F(PlanetTest, DrainsLeaveMarkersAndAnExhaustedPlanetStaysExhausted) {
    auto* sun = new game::Sun(1);
    Planet* planet = planetAround(sun, 1000, Point(30000.0f, 0.0f));
    auto* miner = new TestShip(*layer_, game::UNIT_ENEMY_RECON_SHIP, Point(32000.0f, 0.0f));
    planet->hasResources = true;
    planet->resourceCapacity = 200.0f;
    planet->resourceLeft = 200.0f;

    game::battleClock = 10.0f;
    // The marker takes the miner's place and the current clock; the clock is what later tells its
    // age.
    planet->drainResource(50.0f, miner);
    EXPECT_FLOAT_EQ(planet->resourceLeft, 150.0f);
    ASSERT_EQ(planet->hitMarkers.size(), 1u);
    EXPECT_EQ(planet->hitMarkers[0].at, Point(32000.0f, 0.0f));
    EXPECT_FLOAT_EQ(planet->hitMarkers[0].time, 10.0f);
    EXPECT_NE(planet->infoText().find("75%\n150/200"), std::string::npos) << planet->infoText();

    // Takes exactly what is left. The planet then holds -1 rather than 0, the sign of exhaustion,
    // and a drain without a unit leaves no marker.
    planet->drainResource(150.0f, nullptr);
    EXPECT_FLOAT_EQ(planet->resourceLeft, -1.0f);
    // An exhausted planet ignores further drains: the amount doesn't fall to -6, and this miner
    // adds no second marker.
    planet->drainResource(5.0f, miner);
    EXPECT_FLOAT_EQ(planet->resourceLeft, -1.0f);
    EXPECT_EQ(planet->hitMarkers.size(), 1u);
    EXPECT_FLOAT_EQ(planet->resourceShare(), 0.0f);
    // The -1 is an inner sign only; the text and the share both show it as 0.
    EXPECT_NE(planet->infoText().find("0%\n0/200"), std::string::npos) << planet->infoText();

    // A resource planet without capacity shows 0 %, not a division by zero.
    Planet* empty = planetAround(sun, 1000, Point(-30000.0f, 0.0f));
    empty->hasResources = true;
    empty->resourceLeft = 10.0f;
    EXPECT_FLOAT_EQ(empty->resourceShare(), 0.0f);
    // A find from the back limited to position 0 succeeds only if the text begins with the
    // planet's name.
    EXPECT_EQ(empty->infoText().rfind(empty->name, 0), 0u);
}

// The set-up deploys the registered warp gate between the first two planets
// and the escape point at the system's recorded point, and the battle's
// release deletes the escape point (the fixture checks for leaks).
TEST_F(PlanetTest, SetUpDeploysTheWarpGateAndTheEscapePoint) {
    game::registerWorldObjectServices();
    // Untextured stand-ins of the pictures: the markers keep their places
    // in their sprites, and this battle has no GL.
    std::vector<std::pair<std::string, int>> pictures;
    // The function holds a reference to the local list, so it mustn't be called once the test body
    // has ended; TearDown puts the saved services back before the base class tears down.
    game::battleServices().createPictureSprite = [&pictures](game::GameLayer& layer, const std::string& picture,
                                                             int zOrder) {
        pictures.emplace_back(picture, zOrder);
        auto* standIn = new engine::Sprite();
        standIn->autorelease();
        layer.addChildWithZ(standIn, zOrder);
        return standIn;
    };
    game::battleServices().describeSystem = [] {
        game::BattleSystem system;
        system.hasWarpGate = true;
        system.escapePoint = Point(-8000.0f, 12000.0f);
        system.createBattleObjects = [](game::GameLayer& layer) {
            auto* sun = new game::Sun(1);
            layer.sun = sun;
            // The gate's place is the midpoint of the first two planets: (40000, 0) and (0, 20000)
            // give (20000, 10000), which is checked below.
            new Planet(sun, 1000, 1.0f, blue, blue, false, Point(40000.0f, 0.0f), 1.0f);
            new Planet(sun, 2000, 1.0f, red, red, false, Point(0.0f, 20000.0f), 1.0f);
        };
        return system;
    };
    // This tick runs the battle's set-up, so the services above have to be in place before it.
    tick();
    game::clearWorldObjectServices();
    EXPECT_EQ(pictures, (std::vector<std::pair<std::string, int>>{{"galaxy_warp_gate.png", -1},
                                                                  {"empty_sprite.png", 0}}));

    game::GameObject* gate = layer_->warpGate;
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->unitType, game::UNIT_WARP_GATE);
    EXPECT_EQ(gate->getPosition(), Point(20000.0f, 10000.0f));
    EXPECT_EQ(gate->infoText(), "warp gate");
    EXPECT_EQ(gate->motionBody, nullptr);
    ASSERT_NE(gate->sprite, nullptr);
    EXPECT_FLOAT_EQ(gate->sprite->getScale(), 4.0f);
    EXPECT_NE(std::find(layer_->objects.begin(), layer_->objects.end(), gate), layer_->objects.end());

    // The layer holds the escape point through a more general type; the capture checks below need
    // the real one.
    auto* escape = dynamic_cast<game::EscapePoint*>(layer_->escapePoint);
    ASSERT_NE(escape, nullptr);
    EXPECT_EQ(escape->unitType, game::UNIT_ESCAPE_WARP_GATE);
    EXPECT_EQ(escape->getPosition(), Point(-8000.0f, 12000.0f));
    EXPECT_EQ(escape->motionBody, nullptr) << "the escape point does not collide";
    EXPECT_EQ(std::find(layer_->objects.begin(), layer_->objects.end(), escape), layer_->objects.end());
    EXPECT_FLOAT_EQ(escape->captureRadius(), 2000.0f);

    // Captures by the unit's edge: centre distance less its radius.
    const struct {
        float centreDistance;
        bool captured;
    } cases[] = {{0.0f, true}, {2000.0f, true}, {2400.0f, true}, {2600.0f, false}, {9000.0f, false}};
    // Each ship has a radius of 500: at 2400 its edge is 1900 away and inside the 2000, at 2600 it
    // is 2100 away and outside. The ships stay in the layer and are counted again at the end.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.centreDistance);
        auto* ship = new TestShip(*layer_, game::UNIT_FRIGATE_SHIP,
                                  escape->getPosition() + Point(0.0f, c.centreDistance), 0.0f, 500.0f);
        EXPECT_EQ(escape->captures(*ship), c.captured);
    }

    // The tick drives the bodies past their quiet first seconds.
    tick();
    game::BattleState = game::battleStateRunning;
    // Only the ticks advance the clock. Running to 3.6 s passes the 3 s wait and one more 0.5 s
    // interval of the lists.
    while (game::battleClock < 3.6f) {
        tick();
    }
    for (game::GameObject* object : layer_->objects) {
        if (auto* planet = dynamic_cast<Planet*>(object)) {
            EXPECT_FALSE(planet->firstTickPending);
            EXPECT_FLOAT_EQ(planet->radius, planet->size);
            // The five ships at the escape point are near the planet at
            // (0, 20000), none near the one at (40000, 0).
            if (!planet->isStar) {
                // The size tells the two planets apart. The escape point is about 11300 from the
                // planet of size 2000, whose limit for these ships is 22500, and over 48000 from
                // the other, whose limit is 21500.
                EXPECT_EQ(planet->nearbyPlayerUnits.size(), planet->size == 2000.0f ? 5u : 0u) << planet->name;
            }
        }
    }
}

}  // namespace
