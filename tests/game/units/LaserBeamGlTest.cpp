// The laser beam on the test display: the beam program builds from the
// shipped shader files under the engine's version line, and the beam, its
// glows and its sparks draw from the effect sheet in each laser's colour.
// Leaves laser_beams.png in this build folder.
#include <gtest/gtest.h>

#include <memory>

#include "GuiGlFixture.h"
#include "engine/render/GLProgram.h"
#include "engine/render/ParticleSystemQuad.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/DrawNode.h"
#include "game/units/LaserBeamView.h"

namespace {

using engine::Point;
using game::BeamFrame;
using game::LaserBeamView;

class LaserBeamGlTest : public gui_test::GuiGlTest {};

TEST_F(LaserBeamGlTest, EachLaserDrawsItsBeamInItsOwnColour) {
    ASSERT_NE(LaserBeamView::createBeamProgram(false), nullptr) << "beam_shader.fsh does not build";
    engine::SpriteFrameCache::instance()->addFramesFromFileWithTexture("bullets_and_flames.plist",
                                                                       "bullets_and_flames.png");
    std::unique_ptr<LaserBeamView> automatic = LaserBeamView::create(*root_, false);
    std::unique_ptr<LaserBeamView> commanded = LaserBeamView::create(*root_, true);
    ASSERT_NE(automatic, nullptr);
    ASSERT_NE(commanded, nullptr);
    ASSERT_NE(automatic->sparks(), nullptr) << "laser_hit_emitter_2.plist did not load";
    ASSERT_NE(automatic->beamSprite()->getShaderProgram(), nullptr);

    // An automatic beam striking a target at the top, a commanded beam
    // running out into space below it.
    BeamFrame hit;
    hit.origin = Point(80.0f, 420.0f);
    hit.end = Point(640.0f, 420.0f);
    hit.thickness = 45.0f;
    hit.glowScale = 1.0f;
    hit.hit = true;
    hit.impactScale = 1.0f;
    automatic->show(hit);
    automatic->setShaderValues(1.0f, 0.5f, hit.origin.distanceTo(hit.end));
    BeamFrame miss;
    miss.origin = Point(80.0f, 180.0f);
    miss.end = Point(760.0f, 180.0f);
    miss.thickness = 45.0f;
    miss.glowScale = 1.0f;
    commanded->show(miss);
    commanded->setShaderValues(1.0f, 0.5f, -1.0f);
    steps(20, 1.0f / 60.0f);
    drawFrame();
    saveScreenshot("laser_beams");

    // The soft edge of each beam shows its colour; the middle burns white.
    const testing_support::Rgba8 orangeEdge = window_->pixel(300, 420 + 8);
    const testing_support::Rgba8 greenEdge = window_->pixel(300, 180 + 8);
    EXPECT_GT(orangeEdge.r, orangeEdge.g + 40) << "automatic beam edge";
    EXPECT_GT(orangeEdge.g, orangeEdge.b);
    EXPECT_GT(greenEdge.g, greenEdge.r + 40) << "commanded beam edge";
    const testing_support::Rgba8 core = window_->pixel(300, 180);
    EXPECT_GT(core.r, 200);
    EXPECT_GT(core.g, 200);
    EXPECT_GT(core.b, 150);
    // Nothing of the beam beyond its end; sparks fly where the top beam strikes.
    EXPECT_LT(window_->pixel(790, 180).g, 20);
    EXPECT_GT(automatic->sparks()->getParticleCount(), 0u);
    EXPECT_EQ(commanded->sparks()->getParticleCount(), 0u);

    // Collapsed, the beams leave nothing lit.
    automatic->collapse();
    commanded->collapse();
    steps(30, 1.0f / 60.0f);
    drawFrame();
    EXPECT_EQ(window_->pixel(300, 180).g, window_->pixel(300, 300).g);
}

// A beam is light: over a lit hull it brightens its line and leaves the hull
// beside its glow as it was, however wide the stretched quad is.
TEST_F(LaserBeamGlTest, BeamOnlyAddsLightToWhatIsUnderIt) {
    engine::SpriteFrameCache::instance()->addFramesFromFileWithTexture("bullets_and_flames.plist",
                                                                       "bullets_and_flames.png");
    std::unique_ptr<LaserBeamView> beam = LaserBeamView::create(*root_, false);
    ASSERT_NE(beam, nullptr);
    // A green hull under the middle of the window.
    engine::DrawNode* hull = engine::DrawNode::create();
    const Point corners[] = {Point(0.0f, 150.0f), Point(800.0f, 150.0f), Point(800.0f, 450.0f), Point(0.0f, 450.0f)};
    hull->appendPolygon(corners, 4, engine::RgbaColorF{0.1f, 0.8f, 0.3f, 1.0f}, 0.0f,
                        engine::RgbaColorF{0.0f, 0.0f, 0.0f, 0.0f});
    root_->addChildWithZ(hull, -1);
    steps(1, 1.0f / 60.0f);
    drawFrame();
    const testing_support::Rgba8 lit = window_->pixel(300, 300);

    // A wide beam across the hull, as a close camera draws it.
    BeamFrame frame;
    frame.origin = Point(40.0f, 300.0f);
    frame.end = Point(760.0f, 300.0f);
    frame.thickness = 200.0f;
    beam->show(frame);
    beam->setShaderValues(1.0f, 0.5f, -1.0f);
    steps(1, 1.0f / 60.0f);
    drawFrame();
    saveScreenshot("laser_beam_on_hull");
    // Across the beam from its core to its quad's edge no channel gets darker.
    for (int y = 300; y <= 400; y += 4) {
        const testing_support::Rgba8 seen = window_->pixel(300, y);
        EXPECT_GE(seen.r, lit.r) << "row " << y;
        EXPECT_GE(seen.g, lit.g) << "row " << y;
        EXPECT_GE(seen.b, lit.b) << "row " << y;
    }
    // Near the quad's long edge the hull shows as it was.
    for (int y : {392, 396, 208, 204}) {
        const testing_support::Rgba8 seen = window_->pixel(300, y);
        EXPECT_NEAR(seen.r, lit.r, 3) << "row " << y;
        EXPECT_NEAR(seen.g, lit.g, 3) << "row " << y;
        EXPECT_NEAR(seen.b, lit.b, 3) << "row " << y;
    }
}

}  // namespace
