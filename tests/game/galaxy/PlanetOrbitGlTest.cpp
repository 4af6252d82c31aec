// The map's planets orbit by map time: a second of map drawn at 5 frames a
// second turns them as far as the same second drawn at 60, and a frame with
// no time passed (or a new map window's clock starting again) turns nothing.
#include <gtest/gtest.h>

#include <cmath>

#include "GuiGlFixture.h"
#include "RecordingMapHost.h"
#include "engine/scene/DrawNode.h"
#include "game/galaxy/StarSystemData.h"

namespace {

class PlanetOrbitGlTest : public gui_test::GuiGlTest {
protected:
    // Draws `system` on the map `frames` times, the map clock going from
    // `start` in steps of `step` seconds; returns its planet's angle.
    float drawFrames(game::StarSystemData& system, float start, int frames, float step) {
        for (int i = 0; i < frames; ++i) {
            host_.mapView.clock = start + step * static_cast<float>(i + 1);
            rings_->clearShapes();
            lines_->clearShapes();
            system.drawMap(rings_, lines_);
        }
        return system.planets.front().mapAngle;
    }

    static void makeSystem(game::StarSystemData& system) {
        system.visible = true;
        system.mapAlpha = 1.0f;
        game::PlanetData planet;
        planet.rotationSpeed = 4.0f;
        planet.position = engine::Point(300.0f, 0.0f);
        planet.radius = 10.0f;
        system.planets.push_back(planet);
    }

    void SetUp() override {
        GuiGlTest::SetUp();
        rings_ = engine::DrawNode::create();
        lines_ = engine::DrawNode::create();
        root_->addChild(rings_);
        root_->addChild(lines_);
    }

    galaxy_test::RecordingMapHost host_;
    // Children of the fixture's root.
    engine::DrawNode* rings_ = nullptr;
    engine::DrawNode* lines_ = nullptr;
};

TEST_F(PlanetOrbitGlTest, PlanetsTurnAlikeAtAnyFrameRate) {
    ASSERT_NE(rings_, nullptr);
    ASSERT_NE(lines_, nullptr);
    game::StarSystemData slow;
    game::StarSystemData fast;
    makeSystem(slow);
    makeSystem(fast);
    // The first drawing only stamps the clock.
    drawFrames(slow, 0.0f, 1, 0.0f);
    drawFrames(fast, 0.0f, 1, 0.0f);
    const float slowAngle = drawFrames(slow, 0.0f, 5, 0.2f);
    const float fastAngle = drawFrames(fast, 0.0f, 60, 1.0f / 60.0f);
    EXPECT_NEAR(slowAngle, fastAngle, 1e-3f);
    // 1.5 degrees a second per unit of rotation speed.
    EXPECT_NEAR(fastAngle, 6.0f, 1e-3f);

    // The same moment drawn again, or a new window's clock from 0: no turn.
    EXPECT_NEAR(drawFrames(fast, 1.0f, 1, 0.0f), fastAngle, 1e-6f);
    EXPECT_NEAR(drawFrames(fast, 0.0f, 1, 0.1f), fastAngle, 1e-6f);
    EXPECT_NEAR(drawFrames(fast, 0.1f, 1, 0.5f), fastAngle + 3.0f, 1e-3f);
}

}  // namespace
