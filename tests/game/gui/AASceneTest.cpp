#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "DirectorGlFixture.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/WindowWayStorage.h"
#include "game/gui/AAScene.h"
#include "game/gui/EffectProgram.h"
#include "game/shell/GameSettings.h"
#include "support/LogCapture.h"
#include "support/OffscreenTarget.h"
#include "support/PixelDifference.h"

using gui_test::DirectorGlTest;
using gui_test::Rgba8;

namespace {

class AASceneTest : public DirectorGlTest {
protected:
    // The picture every test looks through: red and green give the pixel's
    // own x and y, so the colour of an output pixel tells where it was
    // sampled from.
    static engine::Sprite* rampSprite() {
        return pictureSprite(width, height, [](int x, int y) {
            return Rgba8{static_cast<uint8_t>(x), static_cast<uint8_t>(y), 90, 255};
        });
    }

    struct Wave {
        float x, y, time, radius;
    };

    static void setWaves(game::AAScene* scene, const std::vector<Wave>& waves, float gameScale) {
        float xs[game::AAScene::maxShockwaves] = {};
        float ys[game::AAScene::maxShockwaves] = {};
        float times[game::AAScene::maxShockwaves] = {};
        float radii[game::AAScene::maxShockwaves] = {};
        for (std::size_t i = 0; i < waves.size(); ++i) {
            xs[i] = waves[i].x;
            ys[i] = waves[i].y;
            times[i] = waves[i].time;
            radii[i] = waves[i].radius;
        }
        engine::GLProgram* program = scene->getSceneProgram();
        program->setUniform1fv("shockwave_positions_x", xs, game::AAScene::maxShockwaves);
        program->setUniform1fv("shockwave_positions_y", ys, game::AAScene::maxShockwaves);
        program->setUniform1fv("shockwave_times", times, game::AAScene::maxShockwaves);
        program->setUniform1fv("shockwave_radiuses", radii, game::AAScene::maxShockwaves);
        program->setUniform1f("GAME_SCALE", gameScale);
        program->setUniform1i("SHOCKWAVE_COUNT", static_cast<int>(waves.size()));
    }

    // Where the shockwave pass samples pixel (x, y), in pixels; `clear` is
    // false when the pixel lies so close to a ring's edge that rounding may
    // put it on either side.
    static engine::Point expectedSample(const std::vector<Wave>& waves, float gameScale, int x, int y, bool& clear) {
        const float px = static_cast<float>(x) + 0.5f;
        const float py = static_cast<float>(y) + 0.5f;
        float sumX = 0.0f;
        float sumY = 0.0f;
        int counted = 0;
        clear = true;
        for (const Wave& wave : waves) {
            if (wave.time >= 1.0f) {
                continue;
            }
            const float inner = wave.radius * wave.time * gameScale;
            const float ring = wave.time * wave.radius / 3.0f * gameScale;
            const float strength = 100.0f - 100.0f * wave.time;
            const float dx = px - wave.x;
            const float dy = py - wave.y;
            const float d = std::sqrt(dx * dx + dy * dy);
            clear = clear && std::fabs(d - inner) > 0.05f && std::fabs(d - inner - ring) > 0.05f;
            float sx = px;
            float sy = py;
            if (d > inner && d < inner + ring) {
                const float push = std::sin((d - inner) / ring * 3.141592f) * strength;
                sx -= dx / d * push;
                sy -= dy / d * push;
            }
            sumX += sx;
            sumY += sy;
            ++counted;
        }
        return counted > 0 ? engine::Point(sumX / static_cast<float>(counted), sumY / static_cast<float>(counted))
                           : engine::Point(px, py);
    }

    // Counts the pixels whose colour is not where the model says it was
    // sampled from, and the pixels that moved.
    void checkAgainstModel(const std::vector<Rgba8>& pixels, const std::vector<Wave>& waves, float gameScale,
                           int& moved) {
        moved = 0;
        int wrong = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                bool clear = true;
                const engine::Point sample = expectedSample(waves, gameScale, x, y, clear);
                if (!clear) {
                    continue;
                }
                // Linear filtering: the colour is the texel ramp at sample - 0.5.
                const float wantR = std::fmin(std::fmax(sample.x - 0.5f, 0.0f), static_cast<float>(width - 1));
                const float wantG = std::fmin(std::fmax(sample.y - 0.5f, 0.0f), static_cast<float>(height - 1));
                const Rgba8 got = at(pixels, x, y);
                if (std::fabs(got.r - wantR) > 1.5f || std::fabs(got.g - wantG) > 1.5f) {
                    ++wrong;
                }
                if (got.r != x || got.g != y) {
                    ++moved;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
};

}  // namespace

TEST_F(AASceneTest, WithoutSetUpOnlyBypassChildrenAreDrawn) {
    game::AAScene* scene = game::AAScene::create();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getContentSize(), engine::Size(0, 0));
    scene->addChild(patternSprite(width, height));
    engine::Sprite* marked = solidSprite(10, 10, Rgba8{255, 255, 255, 255});
    marked->setPosition(engine::Point(20, 30));
    marked->setPostProcessBypass(true);
    scene->addChild(marked);

    const std::vector<Rgba8> pixels = draw(scene);
    EXPECT_EQ(at(pixels, 25, 35), (Rgba8{255, 255, 255, 255}));
    EXPECT_EQ(at(pixels, 100, 100), (Rgba8{0, 0, 0, 0}));
    EXPECT_EQ(scene->getSceneTarget(), nullptr);
}

TEST_F(AASceneTest, UndistortedPassesReproduceThePicturePixelForPixel) {
    struct Case {
        bool bypassSetting;
        bool enable;
        bool logsShaderState;
    };
    for (const Case c : {Case{false, true, true}, Case{false, false, true}, Case{true, true, false}}) {
        SCOPED_TRACE(testing::Message() << "bypass " << c.bypassSetting << " enable " << c.enable);
        game::GameSettings::instance().bypassSceneShader = c.bypassSetting;
        const std::vector<Rgba8> direct = draw(patternSprite(width, height));

        game::AAScene* scene = game::AAScene::create();
        scene->addChild(patternSprite(width, height));
        testing_support::LogCapture log;
        scene->setShockwaveShader(c.enable);
        ASSERT_NE(scene->getSceneTarget(), nullptr);
        EXPECT_EQ(scene->getCrtTarget(), nullptr);
        EXPECT_EQ(log.contains(c.enable ? "shock_wave_shader_set_to: 1" : "shock_wave_shader_set_to: 0"),
                  c.logsShaderState);
        // The plain copy has none of the shockwave's uniforms.
        EXPECT_EQ(scene->getSceneProgram()->uniformLocation("enable_shockwave") >= 0, !c.bypassSetting);

        EXPECT_EQ(draw(scene), direct);
    }
}

TEST_F(AASceneTest, OneWaveDisplacesPixelsOnlyInsideItsRing) {
    game::AAScene* scene = game::AAScene::create();
    scene->addChild(rampSprite());
    scene->setShockwaveShader(true);
    const std::vector<Wave> waves = {{120.0f, 80.0f, 0.5f, 80.0f}};
    setWaves(scene, waves, 1.0f);

    const std::vector<Rgba8> pixels = draw(scene);
    int moved = 0;
    checkAgainstModel(pixels, waves, 1.0f, moved);
    EXPECT_GT(moved, 500);
    // Inside the ring's hole and outside the ring nothing moves.
    EXPECT_EQ(at(pixels, 120, 80), (Rgba8{120, 80, 90, 255}));
    EXPECT_EQ(at(pixels, 130, 90), (Rgba8{130, 90, 90, 255}));
    EXPECT_EQ(at(pixels, 200, 80), (Rgba8{200, 80, 90, 255}));
    EXPECT_EQ(at(pixels, 120, 150), (Rgba8{120, 150, 90, 255}));
}

TEST_F(AASceneTest, WavesAverageTheirSamplePointsAndFinishedWavesCountForNothing) {
    struct Case {
        const char* what;
        std::vector<Wave> waves;
        float gameScale;
        bool anyMoved;
    };
    const std::vector<Case> cases = {
        {"a second live wave elsewhere halves the displacement",
         {{120.0f, 80.0f, 0.5f, 80.0f}, {10.0f, 10.0f, 0.2f, 10.0f}},
         1.0f,
         true},
        {"a wave at time 1 is left out", {{120.0f, 80.0f, 0.5f, 80.0f}, {120.0f, 80.0f, 1.0f, 60.0f}}, 1.0f, true},
        {"only finished waves", {{120.0f, 80.0f, 1.0f, 80.0f}}, 1.0f, false},
        {"the game scale widens the ring", {{120.0f, 80.0f, 0.4f, 60.0f}}, 1.5f, true},
        // Only the pixels a ring may reach go through the wave pass; the
        // rest of the frame must come out the same.
        {"a wave centred beyond the corner", {{-10.0f, -10.0f, 0.5f, 60.0f}}, 1.0f, true},
        {"waves in opposite corners", {{25.0f, 20.0f, 0.3f, 40.0f}, {215.0f, 140.0f, 0.6f, 30.0f}}, 1.0f, true},
        {"a ring reaching past every edge", {{120.0f, 80.0f, 0.5f, 200.0f}}, 1.0f, true},
        {"a wave far off the screen", {{900.0f, 80.0f, 0.5f, 80.0f}}, 1.0f, false},
    };
    const auto checkCases = [&](game::AAScene* scene, const std::string& way) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + way);
            setWaves(scene, c.waves, c.gameScale);
            // What the target held before (an older frame) must not show.
            scene->getSceneTarget()->beginCaptureWithClear(1.0f, 0.0f, 1.0f, 1.0f);
            scene->getSceneTarget()->endCapture();
            int moved = 0;
            checkAgainstModel(draw(scene), c.waves, c.gameScale, moved);
            EXPECT_EQ(moved > 0, c.anyMoved);
        }
    };
    game::AAScene* scene = game::AAScene::create();
    scene->addChild(rampSprite());
    scene->setShockwaveShader(true);
    // Through the target, and drawn straight with the waves over their box
    // of the frame (which must copy every pixel a wave reads).
    for (const bool straight : {false, true}) {
        scene->setDrawnStraightWhenStill(straight);
        checkCases(scene, straight ? ", drawn straight" : ", through the target");
    }
    // Through a target kept the window's way (its rows top first).
    game::AAScene* shownByBlit = game::AAScene::create();
    shownByBlit->setShownByBlitWhenStill(true);
    shownByBlit->addChild(rampSprite());
    shownByBlit->setShockwaveShader(true);
    EXPECT_EQ(shownByBlit->getSceneTarget()->keptWindowWay(), engine::windowWayStorageAvailable());
    checkCases(shownByBlit, ", through a target kept the window's way");
    // Drawn straight, a wave over part of the frame takes the straight way.
    setWaves(scene, {{120.0f, 80.0f, 0.5f, 40.0f}}, 1.0f);
    testing_support::OffscreenTarget frame(width, height);
    frame.bind();
    EXPECT_TRUE(scene->drawsWavesOverFrame());
    frame.unbind();
}

TEST_F(AASceneTest, DisabledShockwaveIgnoresWaves) {
    game::AAScene* scene = game::AAScene::create();
    scene->addChild(rampSprite());
    scene->setShockwaveShader(false);
    setWaves(scene, {{120.0f, 80.0f, 0.5f, 80.0f}}, 1.0f);
    int moved = 0;
    checkAgainstModel(draw(scene), {}, 1.0f, moved);
    EXPECT_EQ(moved, 0);
}

TEST_F(AASceneTest, NegativeZChildrenComeFirstAndMarkedChildrenLast) {
    game::AAScene* scene = game::AAScene::create();
    scene->setShockwaveShader(true);
    engine::Sprite* front = solidSprite(width, height, Rgba8{200, 0, 0, 255});
    engine::Sprite* back = solidSprite(width, height, Rgba8{0, 200, 0, 255});
    engine::Sprite* marked = solidSprite(20, 20, Rgba8{0, 0, 200, 255});
    marked->setPostProcessBypass(true);
    scene->addChildWithZ(marked, -5);
    scene->addChildWithZ(front, 1);
    scene->addChildWithZ(back, -1);

    const std::vector<Rgba8> pixels = draw(scene);
    EXPECT_EQ(at(pixels, 100, 100), (Rgba8{200, 0, 0, 255}));
    EXPECT_EQ(at(pixels, 10, 10), (Rgba8{0, 0, 200, 255}));

    // What the target captured holds no trace of the marked child.
    engine::Image* captured = scene->getSceneTarget()->readBackImage(false);
    ASSERT_NE(captured, nullptr);
    const unsigned char* first = captured->getData();
    EXPECT_EQ(first[0], 200);
    EXPECT_EQ(first[2], 0);
    captured->release();
}

// A scene drawn straight when still gives the target's picture: a
// half-transparent child over nothing shows over the target's opaque black,
// a bypass child stays on top; a live wave or the CRT pass takes the scene
// back through its target.
TEST_F(AASceneTest, StillFramesDrawnStraightShowTheTargetsPicture) {
    game::AAScene* scene = game::AAScene::create();
    scene->setShockwaveShader(true);
    scene->addChild(rampSprite());
    engine::Sprite* veil = solidSprite(width / 2, height / 2, Rgba8{40, 200, 90, 128});
    veil->setPosition(engine::Point(static_cast<float>(width) / 2.0f, 0.0f));
    scene->addChild(veil);
    engine::Sprite* glass = solidSprite(30, 30, Rgba8{0, 0, 255, 100});
    glass->setPosition(engine::Point(40.0f, 40.0f));
    glass->setPostProcessBypass(true);
    scene->addChild(glass);
    const std::vector<Rgba8> throughTarget = draw(scene);

    scene->setDrawnStraightWhenStill(true);
    EXPECT_TRUE(scene->drawsStraight());
    EXPECT_EQ(draw(scene), throughTarget);

    setWaves(scene, {{120.0f, 80.0f, 0.5f, 80.0f}}, 1.0f);
    EXPECT_FALSE(scene->drawsStraight()) << "a live wave moves pixels";
    setWaves(scene, {{120.0f, 80.0f, 1.0f, 80.0f}}, 1.0f);
    EXPECT_TRUE(scene->drawsStraight()) << "a finished wave moves none";
    game::GameSettings::instance().crtEffect = true;
    scene->setShockwaveShader(true);
    game::GameSettings::instance().crtEffect = false;
    ASSERT_NE(scene->getCrtTarget(), nullptr);
    EXPECT_FALSE(scene->drawsStraight());
}

TEST_F(AASceneTest, CrtPassSplitsColoursTowardsTheEdgesOnly) {
    game::GameSettings::instance().crtEffect = true;
    game::AAScene* scene = game::AAScene::create();
    scene->addChild(pictureSprite(width, height, [](int x, int) {
        return Rgba8{static_cast<uint8_t>(x), 128, static_cast<uint8_t>(x), 255};
    }));
    scene->setShockwaveShader(true);
    ASSERT_NE(scene->getCrtTarget(), nullptr);

    const std::vector<Rgba8> pixels = draw(scene);
    // Scan lines move each channel by at most 0.01.
    const auto near = [](int got, int want) { return std::abs(got - want) <= 3; };
    const Rgba8 centre = at(pixels, 120, 80);
    EXPECT_TRUE(near(centre.r, 120) && near(centre.g, 128) && near(centre.b, 120))
        << int(centre.r) << " " << int(centre.g) << " " << int(centre.b);
    // Beyond half the picture from the centre red comes from 2 pixels to the
    // left and blue from 2 pixels to the right.
    const Rgba8 corner = at(pixels, 5, 5);
    EXPECT_TRUE(near(corner.r, 3) && near(corner.g, 128) && near(corner.b, 7))
        << int(corner.r) << " " << int(corner.g) << " " << int(corner.b);
    EXPECT_GT(corner.b - corner.r, 2);
    EXPECT_EQ(corner.a, 255);
}

TEST_F(AASceneTest, DestructionReleasesTheTargetsAndSaysSo) {
    game::GameSettings::instance().crtEffect = true;
    testing_support::LogCapture log;
    auto* scene = new game::AAScene();
    ASSERT_TRUE(scene->init());
    scene->setShockwaveShader(true);
    engine::RenderTexture* target = scene->getSceneTarget();
    scene->setShockwaveShader(true);  // a second call keeps the targets
    EXPECT_EQ(scene->getSceneTarget(), target);
    scene->release();
    EXPECT_TRUE(log.contains("RELEASE AA SCENE TEXTURES"));
}

// The menu windows' transition reveals a window from the top down: over a
// picture kept the window's way (read top row first, as the designer's
// layer) it is told so and sweeps the same way, the same pixels as over
// the usual picture, at the start, midway and at rest.
TEST_F(AASceneTest, TheWindowTransitionSweepsDownOverAPictureKeptTheWindowsWay) {
    if (!engine::windowWayStorageAvailable()) {
        GTEST_SKIP() << "no GL_MESA_framebuffer_flip_y";
    }
    engine::GLProgram* program = game::buildEffectProgram("menu_transition_shader.fsh");
    ASSERT_NE(program, nullptr);
    const auto shown = [&](bool windowWay, float fadeIn) {
        engine::RenderTexture* picture = windowWay ? engine::RenderTexture::createWindowWay(width, height)
                                                   : engine::RenderTexture::createWithSize(width, height);
        EXPECT_EQ(picture->keptWindowWay(), windowWay);
        picture->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
        patternSprite(width, height)->visit();
        picture->endCapture();
        picture->setPosition(engine::Point(static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f));
        picture->getSprite()->setShaderProgram(program);
        engine::useProgram(program->getProgramHandle());
        program->setUniform2f("resolution", static_cast<float>(width), static_cast<float>(height));
        program->setUniform1f("time", 0.5f);
        program->setUniform1f("fade_in_ratio", fadeIn);
        program->setUniform1f("fade_out_ratio", -1.0f);
        program->setUniform1f("rows_top_first", picture->keptWindowWay() ? 1.0f : 0.0f);
        return draw(picture);
    };
    for (const float fadeIn : {0.3f, 0.6f, 1.0f}) {
        SCOPED_TRACE(fadeIn);
        const std::vector<Rgba8> usual = shown(false, fadeIn);
        const std::vector<Rgba8> windowWay = shown(true, fadeIn);
        EXPECT_LE(testing_support::largestChannelDifference(usual, windowWay), 1);
        // The top row shows first, the bottom one last.
        EXPECT_GT(at(windowWay, width / 2, height - 1).a, 0);
        EXPECT_EQ(at(windowWay, width / 2, 0).a == 0, fadeIn < 0.9f);
    }
    program->release();
}
