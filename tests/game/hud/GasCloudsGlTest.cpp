// The gas clouds: their colours, their turning and the drift and wrap of the
// third layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "GuiGlFixture.h"
#include "engine/base/Random.h"
#include "engine/platform/DesignSize.h"
#include "engine/platform/GamePath.h"
#include "engine/platform/Headless.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "game/hud/GasCloudsNode.h"
#include "game/shell/GameSettings.h"
#include "support/PixelDifference.h"
#include "support/TempDir.h"

using game::GasCloud;
using game::GasCloudsNode;

namespace {

class GasCloudsTest : public gui_test::GuiGlTest {
protected:
    void SetUp() override {
        GuiGlTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        folder_.write("PLAYERS/conf.cfg", "{}");
        engine::setGameFolder(folder_.path());
        engine::setHeadless(true);
        game::GameSettings::instance().resWidth = windowWidth;
    }
    void TearDown() override {
        engine::setGameFolder("");
        GuiGlTest::TearDown();
    }

    GasCloudsNode* clouds() {
        GasCloudsNode* node = GasCloudsNode::create(0);
        EXPECT_NE(node, nullptr);
        root_->addChild(node);
        return node;
    }

    testing_support::TempDir folder_;
};

TEST_F(GasCloudsTest, ColourPairsByIdAndBlackOutsideTheTable) {
    EXPECT_EQ(game::gasCloudColors(0).first, (engine::RgbColor{204, 34, 227}));
    EXPECT_EQ(game::gasCloudColors(0).second, (engine::RgbColor{55, 18, 204}));
    EXPECT_EQ(game::gasCloudColors(4).second, (engine::RgbColor{190, 50, 0}));
    for (const int id : {-1, 5}) {
        EXPECT_EQ(game::gasCloudColors(id).first, (engine::RgbColor{0, 0, 0})) << id;
        EXPECT_EQ(game::gasCloudColors(id).second, (engine::RgbColor{0, 0, 0})) << id;
    }
}

TEST_F(GasCloudsTest, LayersHoldTwentyTwentyAndTenCloudsThatTurnByTheirSpeed) {
    GasCloudsNode* node = clouds();
    ASSERT_EQ(node->getLayers().size(), 3u);
    EXPECT_EQ(node->getLayers()[0]->clouds.size(), 20u);
    EXPECT_EQ(node->getLayers()[1]->clouds.size(), 20u);
    EXPECT_EQ(node->getLayers()[2]->clouds.size(), 10u);

    for (const float factor : {1.0f, 2.0f}) {
        node->rotationSpeedFactor = factor;
        const GasCloud& cloud = node->getLayers()[1]->clouds[3];
        EXPECT_GE(cloud.rotationSpeed, -15.0f);
        EXPECT_LE(cloud.rotationSpeed, 15.0f);
        const float before = cloud.sprite->getRotation();
        node->renderClouds(0.5f);
        EXPECT_NEAR(cloud.sprite->getRotation() - before, cloud.rotationSpeed * 0.5f * factor, 1e-3f) << factor;
    }
}

TEST_F(GasCloudsTest, OnlyTheThirdLayerDriftsEachCloudAtItsParallaxShare) {
    GasCloudsNode* node = clouds();
    // Clouds well inside the screen, so that no wrap interferes.
    std::vector<GasCloud>& drifting = node->getLayers()[2]->clouds;
    for (GasCloud& cloud : drifting) {
        cloud.position = engine::Point(400.0f, 300.0f);
    }
    const engine::Point firstLayer = node->getLayers()[0]->clouds[0].sprite->getPosition();
    node->scrollClouds(1000.0f, -1000.0f);
    const std::array<float, 10> shares = {0.025f,    0.0125f, 0.00625f, 0.0125f,  0.025f,
                                          0.003125f, 0.025f,  0.0125f,  0.00625f, 0.0125f};
    for (std::size_t i = 0; i < drifting.size(); ++i) {
        EXPECT_NEAR(drifting[i].position.x, 400.0f + 1000.0f * shares[i], 1e-3f) << "cloud " << i + 1;
        EXPECT_NEAR(drifting[i].position.y, 300.0f - 1000.0f * shares[i], 1e-3f) << "cloud " << i + 1;
    }
    node->renderClouds(0.0f);
    EXPECT_EQ(drifting[0].sprite->getPosition(), drifting[0].position) << "placed at the next render";
    EXPECT_EQ(node->getLayers()[0]->clouds[0].sprite->getPosition(), firstLayer);
}

TEST_F(GasCloudsTest, ACloudPastTheRightEdgeReturnsJustOutsideTheLeft) {
    GasCloudsNode* node = clouds();
    GasCloud& cloud = node->getLayers()[2]->clouds[0];
    const float halfWidth = cloud.sprite->getContentSize().width * cloud.sprite->getScaleX() / 2.0f;
    cloud.position = engine::Point(static_cast<float>(engine::designWidth) + halfWidth - 1.0f, 200.0f);
    node->scrollClouds(100.0f, 0.0f);
    EXPECT_FLOAT_EQ(cloud.position.x, -halfWidth);
    EXPECT_GE(cloud.position.y, 0.0f);
    EXPECT_LT(cloud.position.y, static_cast<float>(engine::designHeight));
}

TEST_F(GasCloudsTest, EachLayerShowsInItsOwnGasColourAndTheLayersAddUp) {
    // Colour id 0: the first layer takes the pair's second colour (55, 18,
    // 204), a deep blue; the other two the first (204, 34, 227), a magenta.
    // Over black, as in the game.
    root_->addChildWithZ(engine::LayerColor::create(engine::RgbaColor{0, 0, 0, 255}), -1);
    GasCloudsNode* node = clouds();
    const auto frame = [&](int only) {
        for (const auto& layer : node->getLayers()) {
            for (const GasCloud& cloud : layer->clouds) {
                cloud.sprite->setVisible(only < 0 || layer->index == only);
            }
        }
        node->renderClouds(0.0f);
        drawFrame();
        return window_->pixels();
    };
    const std::vector<testing_support::Rgba8> all = frame(-1);
    const std::vector<testing_support::Rgba8> alone[3] = {frame(0), frame(1), frame(2)};
    for (int layer = 0; layer < 3; ++layer) {
        SCOPED_TRACE(testing::Message() << "layer " << layer);
        int lit = 0;
        int offHue = 0;
        for (const testing_support::Rgba8& p : alone[layer]) {
            if (p.b <= 40) {
                continue;
            }
            ++lit;
            const bool blue = p.r < 0.6f * p.b;
            offHue += blue == (layer == 0) ? 0 : 1;
        }
        EXPECT_GT(lit, 100) << "the layer's gas shows";
        EXPECT_EQ(offHue, 0);
    }
    int apart = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const auto sum = [&](uint8_t testing_support::Rgba8::*channel) {
            int total = 0;
            for (const auto& layer : alone) {
                total += layer[i].*channel;
            }
            return std::min(total, 255);
        };
        const bool near = std::abs(all[i].r - sum(&testing_support::Rgba8::r)) <= 3 &&
                          std::abs(all[i].g - sum(&testing_support::Rgba8::g)) <= 3 &&
                          std::abs(all[i].b - sum(&testing_support::Rgba8::b)) <= 3;
        apart += near ? 0 : 1;
    }
    EXPECT_EQ(apart, 0) << "the three layers' light adds up";
}

// Kept fog pictures are stale once the drifting layer moves or the colours
// change: the scrolled frame runs the fog itself, and the next still frame
// draws a picture of its own instant again, the fog of that instant.
TEST_F(GasCloudsTest, KeptFogIsDrawnAgainAfterAScrollAndAColourChange) {
    root_->addChildWithZ(engine::LayerColor::create(engine::RgbaColor{0, 0, 0, 255}), -1);
    GasCloudsNode* node = clouds();
    node->keptFogSeconds = 0.1f;
    node->keptFogOverBlack = true;
    director_->setFrameShown(true);
    // The node's frame at this instant, kept or run the full way.
    const auto frame = [&](bool full) {
        if (full) {
            node->keptFogSeconds = 0.0f;
            node->renderClouds(0.0f);
            node->keptFogSeconds = 0.1f;
        }
        drawFrame();
        return window_->pixels();
    };
    node->renderClouds(1.0f / 60.0f);
    node->renderClouds(1.0f / 60.0f);
    ASSERT_TRUE(node->showsKeptFog());

    node->scrollClouds(4000.0f, 0.0f);
    node->renderClouds(1.0f / 60.0f);
    EXPECT_FALSE(node->showsKeptFog()) << "a scrolled frame runs the fog";
    const int pictures = node->keptPicturesDrawn();
    node->renderClouds(1.0f / 60.0f);
    EXPECT_TRUE(node->showsKeptFog());
    EXPECT_EQ(node->keptPicturesDrawn(), pictures + 1);
    const std::vector<testing_support::Rgba8> afterScroll = frame(false);
    EXPECT_LE(testing_support::largestChannelDifference(afterScroll, frame(true)), 1);

    node->setColorId(2);
    node->renderClouds(1.0f / 60.0f);
    EXPECT_EQ(node->keptPicturesDrawn(), pictures + 2);
    const std::vector<testing_support::Rgba8> recoloured = frame(false);
    EXPECT_LE(testing_support::largestChannelDifference(recoloured, frame(true)), 1);
    EXPECT_GT(testing_support::largestChannelDifference(recoloured, afterScroll), 20) << "the new colours show";
}

// The battle's way: the turning layers kept at half size, the drifting
// layer run every frame in its clouds' boxes, while the camera pans every
// frame. A pan keeps the pictures (at 60 frames a second one is drawn every
// sixth frame, not every frame), and each frame is the fog of its moment:
// at 60 frames a second the mix of pictures a tenth of a second apart moves
// the soft edges by a few levels; at 5 each frame draws its own picture and
// only the half-size fog shown scaled up differs (measured: largest 3 and 4
// levels at 5 and 60 frames a second).
TEST_F(GasCloudsTest, DriftApartKeepsThePicturesThroughPansAndShowsTheFogOfTheMoment) {
    root_->addChildWithZ(engine::LayerColor::create(engine::RgbaColor{0, 0, 0, 255}), -1);
    GasCloudsNode* node = clouds();
    node->keptFogOverBlack = true;
    node->driftDrawnLive = true;
    director_->setFrameShown(true);
    const float screenArea = static_cast<float>(engine::designWidth * engine::designHeight);
    for (const auto& [fps, tolerance] : {std::pair{60, 5}, std::pair{5, 4}}) {
        SCOPED_TRACE(testing::Message() << fps << " frames a second");
        const int first = node->keptPicturesDrawn();
        int largest = 0;
        std::vector<testing_support::Rgba8> firstFrame;
        std::vector<testing_support::Rgba8> cut;
        const int frames = fps == 60 ? 30 : 5;
        for (int i = 0; i < frames; ++i) {
            node->keptFogSeconds = 0.1f;
            // A pan that carries the drifting clouds about 12 points a frame.
            node->scrollClouds(600.0f, 200.0f);
            node->renderClouds(1.0f / static_cast<float>(fps));
            ASSERT_TRUE(node->showsKeptFog());
            float boxes = 0.0f;
            for (const engine::Rect& box : node->driftBoxes()) {
                boxes += box.size.width * box.size.height;
            }
            EXPECT_GT(boxes, 0.0f) << "the drifting clouds are on screen";
            EXPECT_LE(boxes, screenArea);
            drawFrame();
            cut = window_->pixels();
            node->keptFogSeconds = 0.0f;
            node->renderClouds(0.0f);
            drawFrame();
            largest = std::max(largest, testing_support::largestChannelDifference(cut, window_->pixels()));
            if (i == 0) {
                firstFrame = cut;
            }
        }
        const int pictures = node->keptPicturesDrawn() - first;
        if (fps == 60) {
            EXPECT_LE(pictures, frames / 6 + 2) << "a pan keeps the pictures";
        } else {
            EXPECT_EQ(pictures, frames) << "a long frame draws its own picture";
        }
        EXPECT_LE(largest, tolerance);
        EXPECT_GT(testing_support::largestChannelDifference(firstFrame, cut), 20) << "the clouds moved";
        std::printf("drift apart at %d frames a second: largest difference %d, %d pictures in %d frames\n", fps,
                    largest, pictures, frames);
    }
}

// The battle's clouds shown from a whole-screen picture drawn once per step
// of their clock against the same clouds (one seed) mixed and shown at every
// frame, frame by frame through a pan: at 60 frames a second the picture of
// a step's first frame stands for the step's later ones (the soft fog moves
// a few levels within it; measured: 4) and is drawn about once in three
// frames (and at a pan, and after it the drift drawn again); at 5
// each frame starts a step and draws its own picture, the uncut frame to the
// level. A pan draws it again at once.
TEST_F(GasCloudsTest, FogShownPerStepIsTheFogMixedEveryFrame) {
    root_->addChildWithZ(engine::LayerColor::create(engine::RgbaColor{0, 0, 0, 255}), -1);
    engine::RandomGenerator cutRandom(7);
    engine::RandomGenerator uncutRandom(7);
    GasCloudsNode* cut = GasCloudsNode::create(0, &cutRandom);
    GasCloudsNode* uncut = GasCloudsNode::create(0, &uncutRandom);
    ASSERT_NE(cut, nullptr);
    ASSERT_NE(uncut, nullptr);
    root_->addChild(cut);
    root_->addChild(uncut);
    for (GasCloudsNode* node : {cut, uncut}) {
        // As the battle sets them.
        node->keptFogSeconds = game::stillFogKeptSeconds;
        node->keptFogOverBlack = true;
        node->driftDrawnLive = true;
        node->driftKept = true;
        node->cloudsScale = 4.0f;
    }
    cut->shownPerStep = true;
    director_->setFrameShown(true);
    const auto shown = [&](GasCloudsNode* node) {
        cut->setVisible(node == cut);
        uncut->setVisible(node == uncut);
        drawFrame();
        return window_->pixels();
    };
    for (const auto& [fps, tolerance] : {std::pair{60, 4}, std::pair{5, 0}}) {
        SCOPED_TRACE(testing::Message() << fps << " frames a second");
        const int frames = fps == 60 ? 30 : 6;
        const int first = cut->shownPicturesDrawn();
        int largest = 0;
        int redrawnAfterPan = 0;
        for (int i = 0; i < frames; ++i) {
            const bool pan = i == frames / 2;
            const int before = cut->shownPicturesDrawn();
            for (GasCloudsNode* node : {cut, uncut}) {
                if (pan) {
                    node->scrollClouds(300.0f, 120.0f);
                }
                node->renderClouds(1.0f / static_cast<float>(fps));
            }
            const std::vector<testing_support::Rgba8> cutFrame = shown(cut);
            if (pan) {
                redrawnAfterPan = cut->shownPicturesDrawn() - before;
            }
            largest = std::max(largest, testing_support::largestChannelDifference(cutFrame, shown(uncut)));
        }
        const int pictures = cut->shownPicturesDrawn() - first;
        if (fps == 60) {
            EXPECT_LE(pictures, frames / 3 + 3) << "kept between steps";
        } else {
            EXPECT_EQ(pictures, frames) << "a long frame draws its own picture";
        }
        EXPECT_EQ(redrawnAfterPan, 1) << "a pan draws the picture again";
        EXPECT_EQ(uncut->shownPicturesDrawn(), 0) << "the switch off mixes and shows every frame";
        EXPECT_LE(largest, tolerance);
        std::printf("fog shown per step at %d frames a second: largest difference %d, %d pictures in %d frames\n", fps,
                    largest, pictures, frames);
    }
}

}  // namespace
