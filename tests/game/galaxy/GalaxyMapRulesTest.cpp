// The galaxy map's per-frame rules without a window: the camera's wheel
// zoom and glide, culling, the hovered system, pulse rings, the home marker's
// hue, the counters' and the turn timer's texts, the end verdict and the flow
// of pending experience.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GalaxyTestSupport.h"
#include "game/galaxy/GalaxyCamera.h"
#include "game/galaxy/GalaxyMapRules.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/galaxy/GalaxyWeapon.h"

namespace {

using engine::Point;
using game::GalaxyCamera;
using game::GameEndVerdict;

GalaxyCamera cameraAt(Point offset, float zoom) {
    GalaxyCamera camera;
    camera.screen = engine::Size(1920.0f, 1080.0f);
    camera.offset = offset;
    camera.zoom = zoom;
    return camera;
}

TEST(GalaxyCameraTest, WheelNotchesKeepTheZoomInBoundsAndThePointUnderTheMouse) {
    for (const bool out : {true, false}) {
        GalaxyCamera camera = cameraAt(Point(100.0f, -50.0f), 0.1f);
        const Point mouse(700.0f, 300.0f);
        const Point anchor = camera.toWorld(mouse);
        float clock = 1.0f;
        // Forty notches, each restarting the curve after a few frames.
        for (int notch = 0; notch < 40; ++notch) {
            out ? camera.wheelOut(clock) : camera.wheelIn(clock);
            for (int frame = 0; frame < 5; ++frame) {
                clock += 1.0f / 60.0f;
                camera.applyWheel(clock, mouse);
                ASSERT_GE(camera.zoom, GalaxyCamera::minZoom);
                ASSERT_LE(camera.zoom, GalaxyCamera::maxZoom);
            }
        }
        EXPECT_FLOAT_EQ(camera.zoom, out ? GalaxyCamera::minZoom : GalaxyCamera::maxZoom);
        const Point stays = camera.toScreen(anchor);
        EXPECT_NEAR(stays.x, mouse.x, 0.05f);
        EXPECT_NEAR(stays.y, mouse.y, 0.05f);
    }
}

TEST(GalaxyCameraTest, OneNotchZoomsByTimeAndEndsWithinHalfASecond) {
    const Point mouse(300.0f, 200.0f);
    for (const bool in : {true, false}) {
        SCOPED_TRACE(in ? "in" : "out");
        // Sixty frames of 1/60 s after the notch.
        GalaxyCamera frames = cameraAt(Point(), 0.2f);
        in ? frames.wheelIn(1.0f) : frames.wheelOut(1.0f);
        frames.applyWheel(1.0f, mouse);
        EXPECT_FLOAT_EQ(frames.zoom, 0.2f) << "no time has passed yet";
        frames.applyWheel(1.0f + 1.0f / 60.0f, mouse);
        // The first frame: about a fifteenth of the zoom.
        EXPECT_NEAR(frames.zoom, in ? 0.2f * 16.0f / 15.0f : 0.2f * 14.0f / 15.0f, 0.002f);
        for (int i = 2; i <= 60; ++i) {
            frames.applyWheel(1.0f + static_cast<float>(i) / 60.0f, mouse);
        }
        EXPECT_FALSE(frames.zooming());
        // One notch: e times (1 in natural-log units) either way.
        EXPECT_NEAR(std::log(frames.zoom / 0.2f), in ? 1.0f : -1.0f, 1e-4f);

        // The same notch followed by one frame of a whole second.
        GalaxyCamera oneFrame = cameraAt(Point(), 0.2f);
        in ? oneFrame.wheelIn(1.0f) : oneFrame.wheelOut(1.0f);
        oneFrame.applyWheel(2.0f, mouse);
        EXPECT_NEAR(oneFrame.zoom, frames.zoom, 1e-5f);
        EXPECT_NEAR(oneFrame.offset.x, frames.offset.x, 0.01f);
        EXPECT_NEAR(oneFrame.offset.y, frames.offset.y, 0.01f);
        EXPECT_FALSE(oneFrame.zooming());
        const float settled = oneFrame.zoom;
        oneFrame.applyWheel(3.0f, mouse);
        EXPECT_FLOAT_EQ(oneFrame.zoom, settled);
    }
}

TEST(GalaxyCameraTest, AGlideCentresItsPointKeepsTheZoomAndIgnoresASecondOne) {
    GalaxyCamera camera = cameraAt(Point(10.0f, 20.0f), 0.3f);
    ASSERT_TRUE(camera.glideTo(1.0f, 0.5f, Point(1000.0f, -2000.0f)));
    EXPECT_FALSE(camera.glideTo(1.1f, 0.5f, Point(-5000.0f, 5000.0f)));
    for (float clock = 1.0f; clock < 1.7f; clock += 1.0f / 60.0f) {
        camera.applyGlide(clock);
    }
    EXPECT_FALSE(camera.gliding());
    EXPECT_FLOAT_EQ(camera.zoom, 0.3f);
    const Point centre = camera.toScreen(Point(1000.0f, -2000.0f));
    EXPECT_NEAR(centre.x, 960.0f, 0.01f);
    EXPECT_NEAR(centre.y, 540.0f, 0.01f);
    // The stars scrolled by the whole move.
    EXPECT_NEAR(camera.scroll.x, camera.offset.x - 10.0f, 0.01f);
    // Once done, a new glide starts.
    EXPECT_TRUE(camera.glideTo(2.0f, 0.5f, Point()));
}

class GalaxyMapRulesTest : public galaxy_test::GalaxyTest {};

TEST_F(GalaxyMapRulesTest, CullingCountsASystemByItsRingAndOtherObjectsByTheirPoint) {
    // The screen at zoom 1 from the origin shows the map rectangle 0..1920 x 0..1080.
    const GalaxyCamera camera = cameraAt(Point(), 1.0f);
    game::GalaxyData galaxy;
    struct Case {
        Point at;
        bool system;
        bool visible;
    };
    const std::vector<Case> cases = {
        {{-200.0f, 500.0f}, true, true},   // 200 off screen: its ring reaches in
        {{-240.0f, 500.0f}, true, false},  // the ring's edge only touches
        {{500.0f, 1279.0f}, true, true},   // above the top
        {{-1.0f, 500.0f}, false, false},   // a queen one unit off is culled
        {{1.0f, 1.0f}, false, true},
        {{1920.0f, 540.0f}, false, false},  // on the edge: strict
    };
    std::vector<game::GalaxyObject*> objects;
    std::vector<std::unique_ptr<game::GalaxyObject>> owned;
    for (const Case& c : cases) {
        std::unique_ptr<game::GalaxyObject> object;
        if (c.system) {
            object = std::make_unique<game::StarSystemData>();
        } else {
            object = std::make_unique<game::GalaxyObject>();
            object->type = game::GalaxyObjectQueen;
        }
        object->position = c.at;
        object->visible = !c.visible;
        objects.push_back(object.get());
        owned.push_back(std::move(object));
    }
    game::cullMapObjects(objects, camera.visibleWorld());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(objects[i]->visible, cases[i].visible) << "case " << i;
    }
}

TEST_F(GalaxyMapRulesTest, TheHoveredSystemIsTheNearestWithinItsRingAndTheFirstOfEquals) {
    game::GalaxyData galaxy;
    game::StarSystemData* left = galaxy_test::addSystem(galaxy, 1000.0f, 1000.0f);
    game::StarSystemData* right = galaxy_test::addSystem(galaxy, 1400.0f, 1000.0f);
    const GalaxyCamera camera = cameraAt(Point(), 0.5f);  // ring 120 screen units
    struct Case {
        Point mouse;
        game::StarSystemData* expected;
    };
    const std::vector<Case> cases = {
        {{600.0f, 500.0f}, left},    // halfway: a tie, the first wins
        {{610.0f, 500.0f}, right},   // nearer the second
        {{500.0f, 620.0f}, left},    // exactly on the ring
        {{500.0f, 621.0f}, nullptr}, // just outside
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::hoveredSystem(galaxy.systems, camera, c.mouse), c.expected)
            << c.mouse.x << "," << c.mouse.y;
    }
}

TEST_F(GalaxyMapRulesTest, PulseRingsFollowTheirOrderOfRules) {
    game::GalaxyData galaxy;
    game::StarSystemData* system = galaxy_test::addSystem(galaxy, 0.0f, 0.0f);
    game::GalaxyQueen queen;
    game::GalaxyWeapon drone(game::GalaxyWeaponDrone, nullptr, Point());
    EXPECT_FALSE(game::systemPulseRing(*system, false).has_value());

    // Home with a drone parked: the drone's magenta, not home's blue.
    system->drones.push_back(&drone);
    auto ring = game::systemPulseRing(*system, true);
    ASSERT_TRUE(ring.has_value());
    EXPECT_EQ(ring->color, (engine::RgbaColorF{1.0f, 0.0f, 1.0f, 1.0f}));
    EXPECT_FLOAT_EQ(ring->radius, 350.0f);
    system->drones.clear();
    ring = game::systemPulseRing(*system, true);
    EXPECT_EQ(ring->color, (engine::RgbaColorF{0.0f, 0.784f, 1.0f, 1.0f}));
    EXPECT_FLOAT_EQ(ring->radius, 700.0f);

    // Held with a queen: red 500, even as a metal system.
    system->queens.push_back(&queen);
    system->conquerState = 2;
    system->maxMetalExtraction = 200.0f;
    ring = game::systemPulseRing(*system, false);
    EXPECT_EQ(ring->color, (engine::RgbaColorF{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_FLOAT_EQ(ring->radius, 500.0f);
    // A metal system with a queen, not held: yellow.
    system->conquerState = 0;
    ring = game::systemPulseRing(*system, false);
    EXPECT_EQ(ring->color, (engine::RgbaColorF{1.0f, 1.0f, 0.0f, 1.0f}));
    system->queens.clear();
    system->maxMetalExtraction = -1.0f;

    // A metal reward alone rings red, never without a colour.
    system->poiRewardMetal = 40;
    system->poiPriority = 0;
    ring = game::systemPulseRing(*system, false);
    ASSERT_TRUE(ring.has_value());
    EXPECT_EQ(ring->color, (engine::RgbaColorF{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_FLOAT_EQ(ring->radius, 700.0f);
}

// A chain with a loop: start - a - b - c - d, and start - e - b. Two jumps
// reach a, e (one link) and b (two links, through a, the first to reach it);
// c is three links away.
TEST_F(GalaxyMapRulesTest, TheWarpReachesTwoLinksEachSystemOnceByItsFewestLinks) {
    game::GalaxyData galaxy;
    game::StarSystemData* start = galaxy_test::addSystem(galaxy, 0.0f, 0.0f);
    game::StarSystemData* a = galaxy_test::addSystem(galaxy, 1000.0f, 0.0f);
    game::StarSystemData* b = galaxy_test::addSystem(galaxy, 2000.0f, 0.0f);
    game::StarSystemData* c = galaxy_test::addSystem(galaxy, 3000.0f, 0.0f);
    game::StarSystemData* d = galaxy_test::addSystem(galaxy, 4000.0f, 0.0f);
    game::StarSystemData* e = galaxy_test::addSystem(galaxy, 1000.0f, 1000.0f);
    galaxy_test::link(start, a);
    galaxy_test::link(a, b);
    galaxy_test::link(b, c);
    galaxy_test::link(c, d);
    galaxy_test::link(start, e);
    galaxy_test::link(e, b);
    const std::vector<game::WarpReach> reach = game::warpReach(*start, game::warpJumpsPerTurn);
    ASSERT_EQ(reach.size(), 3u);
    EXPECT_EQ(reach[0].system, a);
    EXPECT_EQ(reach[0].from, start);
    EXPECT_EQ(reach[1].system, e);
    EXPECT_EQ(reach[1].from, start);
    EXPECT_EQ(reach[2].system, b);
    EXPECT_EQ(reach[2].from, a);
    EXPECT_EQ(game::warpReach(*start, 3).size(), 4u) << "c at three links";
    EXPECT_TRUE(game::warpReach(*start, 0).empty());
    EXPECT_EQ(game::warpReach(*d, game::warpJumpsPerTurn).size(), 2u) << "c and b from the chain's end";
}

TEST(GalaxyMapTextsTest, TheWarpRangeFadesInFromItsShowStampAndOutFromItsHideStamp) {
    struct Case {
        float show;
        float hide;
        float clock;
        float opacity;
    };
    for (const Case& c : {Case{1.0f, -1.0f, 0.5f, 0.0f}, Case{1.0f, -1.0f, 1.25f, 0.5f}, Case{1.0f, -1.0f, 9.0f, 1.0f},
                          Case{-1.0f, 4.0f, 4.0f, 1.0f}, Case{-1.0f, 4.0f, 4.25f, 0.5f}, Case{-1.0f, 4.0f, 4.5f, 0.0f},
                          Case{-1.0f, -1.0f, 3.0f, 0.0f}}) {
        EXPECT_NEAR(game::warpRangeOpacity(c.show, c.hide, c.clock), c.opacity, 1e-5f)
            << c.show << " " << c.hide << " " << c.clock;
    }
}

TEST(GalaxyMapTextsTest, HomeHueRatioAndTurnTimer) {
    EXPECT_EQ(game::homeStockHue(1234.7f, 5000), 29);
    EXPECT_EQ(game::homeStockHue(5000.0f, 5000), 120);
    for (const auto& [stock, target] : std::vector<std::pair<float, int>>{{100.0f, 0}, {0.0f, 0}, {-5.0f, 100},
                                                                          {NAN, 100}, {50.0f, -3}}) {
        EXPECT_EQ(game::homeStockHue(stock, target), 0) << stock << "/" << target;
    }
    EXPECT_EQ(game::ratioText(2, 3), "2/3");
    EXPECT_EQ(game::ratioText(1234, 5000), "1234/5000");
    const std::vector<std::pair<float, const char*>> timers = {
        {0.0f, "00:00"}, {1.5f, "01:50"}, {1.1f, "01:10"}, {3.999f, "03:99"}, {-1.0f, "00:00"}};
    for (const auto& [seconds, text] : timers) {
        EXPECT_EQ(game::turnTimerText(seconds), text) << seconds;
    }
}

TEST_F(GalaxyMapRulesTest, HudCountersReadTheGalaxyAndTheProfile) {
    game::PlayerProfile player("Ada", game::ColorScheme{});
    game::GalaxyData galaxy;
    galaxy.pointOfInterestCount = 3;
    game::GalaxyWeapon drone(game::GalaxyWeaponDrone, nullptr, Point());
    galaxy.weapons.push_back(&drone);
    player.maxFortifiedSystems = 4;
    player.droneCap = 2;
    player.homeSystemResources = 1234.9f;
    player.survivalResourceTarget = 5000;
    const game::GalaxyHudCounts counts = game::galaxyHudCounts(galaxy, player, 1, 2);
    galaxy.weapons.clear();
    EXPECT_EQ(counts.queenHives, "2/3");
    EXPECT_EQ(counts.fortifications, "2/4");
    EXPECT_EQ(counts.drones, "1/2");
    EXPECT_EQ(counts.homeResources, "1234/5000");
}

TEST_F(GalaxyMapRulesTest, TheEndVerdict) {
    game::PlayerProfile player("Ada", game::ColorScheme{});
    struct Case {
        float stock;
        int32_t turn;
        bool endless;
        bool queens;
        GameEndVerdict expected;
    };
    const std::vector<Case> cases = {
        {500.0f, 10, false, true, GameEndVerdict::None},
        {0.0f, 10, false, true, GameEndVerdict::Defeat},
        {500.0f, 50, false, true, GameEndVerdict::Defeat},
        {0.0f, 50, false, true, GameEndVerdict::Defeat},  // both at once: one defeat
        {6000.0f, 10, false, true, GameEndVerdict::Victory},
        {6000.0f, 10, true, true, GameEndVerdict::None},  // endless goes on while queens live
        {6000.0f, 10, true, false, GameEndVerdict::Victory},
        {5000.0f, 10, false, false, GameEndVerdict::None},  // the target itself is not passed
    };
    player.turnCap = 50;
    player.survivalResourceTarget = 5000;
    for (const Case& c : cases) {
        player.homeSystemResources = c.stock;
        player.turnCount = c.turn;
        player.endlessMode = c.endless;
        EXPECT_EQ(game::gameEndVerdict(player, c.queens), c.expected)
            << c.stock << " " << c.turn << " " << c.endless << " " << c.queens;
    }
}

TEST_F(GalaxyMapRulesTest, PendingExperienceFlowsAtLeastFivePointsASecondAndAPenaltyAtOnce) {
    game::PlayerProfile player("Ada", game::ColorScheme{});
    player.xpCap = 1000.0f;
    player.xpProgress = 0.0f;
    // A positive amount waits for the flow.
    player.pendingXp = 3.0f;
    game::flowPendingExperience(player, 1.0f / 60.0f, false);
    EXPECT_FLOAT_EQ(player.pendingXp, 3.0f);
    // 3 points at no less than 5 a second: gone within 0.6 s (and a frame).
    float seconds = 0.0f;
    while (player.pendingXp > 0.0f && seconds < 2.0f) {
        game::flowPendingExperience(player, 1.0f / 60.0f, true);
        seconds += 1.0f / 60.0f;
    }
    EXPECT_LE(seconds, 0.6f + 1.5f / 60.0f);
    EXPECT_NEAR(player.xpProgress, 3.0f, 1e-4f);
    // A large amount flows at its own size a second, the same at any frame
    // rate: a frame of 0.2 s as twelve frames of a 60th.
    player.pendingXp = 600.0f;
    for (int frame = 0; frame < 12; ++frame) {
        game::flowPendingExperience(player, 1.0f / 60.0f, true);
    }
    const float sixtyAFrame = player.pendingXp;
    EXPECT_NEAR(sixtyAFrame, 600.0f * std::pow(59.0f / 60.0f, 12.0f), 0.01f);
    player.pendingXp = 600.0f;
    game::flowPendingExperience(player, 0.2f, true);
    EXPECT_NEAR(player.pendingXp, sixtyAFrame, 0.01f);
    // A frame of minutes flows for a second.
    player.pendingXp = 600.0f;
    game::flowPendingExperience(player, 300.0f, true);
    EXPECT_NEAR(player.pendingXp, 600.0f * std::pow(59.0f / 60.0f, 60.0f), 0.05f);
    // A penalty applies in one frame, flowing or not.
    player.pendingXp = -40.0f;
    const float before = player.xpProgress;
    game::flowPendingExperience(player, 1.0f / 60.0f, false);
    EXPECT_FLOAT_EQ(player.pendingXp, 0.0f);
    EXPECT_FLOAT_EQ(player.xpProgress, before - 40.0f);
}

TEST_F(GalaxyMapRulesTest, AFullBarRaisesTheRank) {
    game::PlayerProfile player("Ada", game::ColorScheme{});
    player.xpCap = 50.0f;
    player.xpProgress = 49.0f;
    player.pendingXp = 10.0f;
    const int32_t rank = player.playerRank;
    for (int frame = 0; frame < 120 && player.pendingXp > 0.0f; ++frame) {
        game::flowPendingExperience(player, 1.0f / 60.0f, true);
    }
    EXPECT_EQ(player.playerRank, rank + 1);
    EXPECT_NEAR(player.xpProgress, 9.0f, 1e-3f);
}

}  // namespace
