/*
 * Runs the battle scene on a small test display and checks how it loads, ticks, draws and is torn
 * down, both by its state and by pixels read back. buildBattle pushes the scene's content timer
 * past one second so that the game layer exists, and ticks then takes the layer through its sprite
 * sheets, its set-up with the worker threads and the loading fade. Solid red sprites stand for
 * units, so a sampled pixel or two tells where one was drawn. Much of the state is global, so the
 * scene has to be released before the globals are reset and the live objects counted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "../gui/DirectorGlFixture.h"
#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Object.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/RGBAProtocol.h"
#include "game/battle/AIObject.h"
#include "game/battle/BattleEffects.h"
#include "game/battle/BattleServices.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleHud.h"
#include "game/battle/BattleWorkers.h"
#include "game/battle/CollisionQuadGrid.h"
#include "game/battle/CollisionWorld.h"
#include "game/battle/GameLayer.h"
#include "game/battle/GameObject.h"
#include "game/battle/GameScene.h"
#include "game/battle/MotionBody.h"
#include "game/gui/LineSprites.h"
#include "game/hud/BattleEffectLayers.h"
#include "game/hud/StarsLayer.h"
#include "game/gui/NodeHelpers.h"
#include "game/shell/AudioManager.h"
#include "game/app/SceneFactories.h"
#include "support/LogCapture.h"

using gui_test::DirectorGlTest;
using gui_test::Rgba8;

namespace {

constexpr float tickStep = 1.0f / 120.0f;

// The battle scene on the test display: built, ticked and drawn by hand.
class GameSceneTest : public DirectorGlTest {
protected:
    void SetUp() override {
        width = 480;
        height = 270;
        DirectorGlTest::SetUp();
        // The seed is fixed before any scene is made, so that each run of a test builds the same
        // battle.
        game::battleSeeding = {true, 77u};
    }

    void TearDown() override {
        // The scene goes first, because the live count below must find that its battle objects are
        // gone. The base class comes last, so the line textures are released while the display is
        // still up.
        releaseScene();
        game::AudioManager::destroyInstance();
        game::battleSeeding = game::BattleSeeding{};
        EXPECT_EQ(game::GameObject::liveCount(), 0);
        // The battle loads the line sprites the game keeps for good.
        game::releaseLineTextures();
        DirectorGlTest::TearDown();
    }

    void releaseScene() {
        if (scene_ != nullptr) {
            // The test's own reference is not the last one while the autorelease pool still holds
            // the scene, so the pool is cleared at once and the destructors run here, not at some
            // later point. Setting the pointer to null lets TearDown call this again after a test
            // has already released the scene.
            scene_->cleanup();
            scene_->release();
            scene_ = nullptr;
            engine::AutoreleasePoolStack::instance()->currentPool()->clear();
        }
    }

    // The scene, its content built.
    game::GameLayer* buildBattle() {
        auto* scene = dynamic_cast<game::GameScene*>(game::createGameScene());
        // An EXPECT is used because gtest's ASSERT macros return nothing and so cannot stand in a
        // function that returns a value.
        EXPECT_NE(scene, nullptr);
        scene_ = scene;
        // Keeps the scene alive past the autorelease pool; releaseScene gives this reference back.
        scene_->retain();
        // A single call of 1.1 s is enough, as the content is built once the total exceeds one
        // second.
        scene_->updateContentTimer(1.1f);
        return scene_->getGameLayer();
    }

    void ticks(game::GameLayer* layer, int count) {
        for (int i = 0; i < count; ++i) {
            // Calls battleTick directly, so one count is one step of 1/120 s. The layer's tick
            // would instead turn a frame time into several steps and cap how much of it is played.
            layer->battleTick(tickStep);
        }
    }

    game::GameScene* scene_ = nullptr;
};

// A plain battle object with a sprite of its own on the battle layer.
class Marker : public game::GameObject {
public:
    // The sprite is only stored here. The test must add it to the layer itself, and the marker has
    // no body until addBody gives it one.
    explicit Marker(engine::Sprite* markerSprite) {
        unitType = game::UNIT_FRIGATE_SHIP;
        sprite = markerSprite;
    }
};

}  // namespace

TEST_F(GameSceneTest, ContentIsBuiltOnceTheSceneHasRunForMoreThanASecond) {
    auto* scene = game::GameScene::create();
    ASSERT_NE(scene, nullptr);
    scene_ = scene;
    scene_->retain();
    EXPECT_NE(scene_->findChildByTag(game::LoadingScreenTag), nullptr);
    EXPECT_EQ(game::currentGameLayer, nullptr);
    // Only the loading screen shows until the content exists.
    const std::vector<Rgba8> loading = draw(scene_);
    savePng(loading, "battle_scene_loading.png");
    const Rgba8 corner = at(loading, 2, 2);
    EXPECT_GT(static_cast<int>(corner.r) + corner.g + corner.b, 0) << "the loading picture covers the window";

    // Halves add up to exactly 1 in floating point, so this meets the limit without rounding and
    // shows that the comparison is strict.
    scene_->updateContentTimer(0.5f);
    scene_->updateContentTimer(0.5f);
    EXPECT_EQ(scene_->getGameLayer(), nullptr) << "exactly one second is not more than one";
    testing_support::LogCapture log;
    scene_->updateContentTimer(tickStep);
    game::GameLayer* layer = scene_->getGameLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(log.contains("INI GAME SCENE CONTENT: "));
    // The time is the timer's total at the build, 1 s plus the step that took it over the limit.
    EXPECT_FLOAT_EQ(scene_->getContentBuiltAt(), 1.0f + tickStep);
    EXPECT_EQ(game::currentGameLayer, layer);
    EXPECT_EQ(game::battleScene, scene_);
    EXPECT_NE(game::collisionWorld, nullptr);
    ASSERT_NE(layer->hud, nullptr);
    EXPECT_EQ(layer->hudLink, layer->hud->hudLayer());
    EXPECT_EQ(layer->getParent(), scene_);
    EXPECT_EQ(layer->getZOrder(), 5);
    EXPECT_EQ(layer->hud->hudLayer()->getZOrder(), 10);
    // The HUD hears mouse moves first: the camera reads its pointer.
    const auto& mouseLayers = engine::Director::instance()->getMouseLayers();
    const auto hudAt = std::find(mouseLayers.begin(), mouseLayers.end(), layer->hud->hudLayer());
    const auto layerAt = std::find(mouseLayers.begin(), mouseLayers.end(), layer);
    EXPECT_LT(hudAt, layerAt);
    EXPECT_EQ(game::AudioManager::current()->battleView, layer);

    // Taken after the build, so that a second build during the next two seconds would show as
    // extra children.
    const int children = static_cast<int>(scene_->getChildren()->count());
    scene_->updateContentTimer(2.0f);
    EXPECT_EQ(scene_->getGameLayer(), layer);
    EXPECT_EQ(static_cast<int>(scene_->getChildren()->count()), children);
}

// The sprite sheets' steps run during the scene's first second, before the
// battle layer exists, at five frames a second as at sixty, never the last
// step (the layer loads and takes the sheets); the layer then goes on from
// where they stand to its set-up. With the switch off none runs ahead.
TEST_F(GameSceneTest, TheSheetsAreBuiltAheadInTheFirstSecondShortOfTheirLoading) {
    game::BattleServices& services = game::battleServices();
    // The services are one shared object, so the real hook is kept here and put back at the end
    // for the tests that follow.
    const auto keptAhead = services.buildBatchSheetsAhead;
    const int32_t steps[] = {0, 10, 15, 20, 30, 50, 51, 52};
    int calls = 0;
    bool withALayer = false;
    // Stands in for the real sheet builder: each call moves the shared step to the next entry of
    // the list and builds nothing. At 52, or at a step not in the list, it refuses and is not
    // counted.
    services.buildBatchSheetsAhead = [&] {
        const auto at = std::find(std::begin(steps), std::end(steps), game::batchBuildStep);
        if (at == std::end(steps) || *at == 52) {
            return false;
        }
        // Latches, so that a single call made while a layer exists is still known after the loop.
        withALayer = withALayer || game::currentGameLayer != nullptr;
        game::batchBuildStep = *(at + 1);
        ++calls;
        return true;
    };
    struct Case {
        float frame;
        bool ahead;
        int32_t reached;  // the step the layer finds
    };
    // Seven calls lead from 0 to 52, which sixty frames a second leave ample time for. At 0.2 s a
    // frame there are five, through 10, 15, 20 and 30 to 50. With the switch off the layer finds
    // 0, which also needs the step to be back at 0 after the case before.
    const Case cases[] = {
        {1.0f / 60.0f, true, 52},
        {0.2f, true, 50},  // five calls within the second
        {1.0f / 60.0f, false, 0},
    };
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.frame) + (c.ahead ? " ahead" : " with the layer");
        game::GameScene::sheetsBuiltBeforeContent = c.ahead;
        calls = 0;
        withALayer = false;
        auto* scene = game::GameScene::create();
        ASSERT_NE(scene, nullptr);
        scene_ = scene;
        scene_->retain();
        while (scene_->getGameLayer() == nullptr) {
            scene_->updateContentTimer(c.frame);
        }
        EXPECT_EQ(game::batchBuildStep, c.reached) << name;
        EXPECT_FALSE(withALayer) << name;
        const int callsBefore = calls;
        game::GameLayer* layer = scene_->getGameLayer();
        // The scene's timer keeps running beside the layer's tick, so a call ahead at this stage
        // would be counted. The limit of 20 frames turns a set-up that never finishes into a
        // failure instead of a hang.
        for (int i = 0; i < 20 && layer->setupPending; ++i) {
            scene_->updateContentTimer(c.frame);
            layer->tick(c.frame);
        }
        EXPECT_FALSE(layer->setupPending) << name;
        EXPECT_EQ(game::batchBuildStep, game::batchBuildDone) << name;
        EXPECT_EQ(calls, callsBefore) << name << ": nothing ahead once the layer exists";
        // Each case needs a scene of its own, since a scene builds its content once.
        releaseScene();
    }
    game::GameScene::sheetsBuiltBeforeContent = true;
    services.buildBatchSheetsAhead = keptAhead;
}

TEST_F(GameSceneTest, AtTwoFramesASecondTheLoadingScreenStillGivesWayToPositioning) {
    game::GameLayer* layer = buildBattle();
    ASSERT_NE(layer, nullptr);
    // The anchor in the middle puts the picture's centre, not its corner, on the body's position.
    engine::Sprite* picture = solidSprite(24, 24, Rgba8{230, 40, 30, 255});
    picture->setAnchorPoint(engine::Point(0.5f, 0.5f));
    layer->addChild(picture);
    auto* marker = new Marker(picture);
    layer->getCollisionWorld()->addBody(marker);
    layer->addObject(marker);
    testing_support::LogCapture log;
    // Frames of half a second from the first: the sheets, the set-up, then
    // frames that each play 0.2 s of the battle.
    layer->tick(0.5f);
    layer->tick(0.5f);
    ASSERT_TRUE(game::physicsThreadRunning.load());
    layer->tick(0.5f);
    EXPECT_EQ(game::BattleState, game::battleStateFrozen);
    EXPECT_TRUE(log.contains("GAMELAYER FIRST TICK CALLED"));
    ASSERT_NE(scene_->findChildByTag(game::LoadingScreenTag), nullptr);
    const float fadeStart = layer->loadingFadeStart;
    for (int frame = 0; frame < 6; ++frame) {
        layer->tick(0.5f);
    }
    // Positioning began in that frame's first tick; each frame since played 0.2 s.
    EXPECT_NEAR(game::gameTime - fadeStart, 7 * 0.2f - game::GameLayer::longestTick, 1e-3f);
    EXPECT_EQ(scene_->findChildByTag(game::LoadingScreenTag), nullptr);
    // What the player sees is the battle: the marker at the view's centre.
    layer->setScale(0.5f);
    layer->centerViewOn(engine::Point(0.0f, 0.0f));
    const std::vector<Rgba8> pixels = draw(scene_);
    savePng(pixels, "battle_scene_slow_frames.png");
    const Rgba8 centre = at(pixels, width / 2, height / 2);
    // The limits are loose around the sprite's red of 230 and green of 40, which leaves room for
    // filtering at half scale.
    EXPECT_GT(centre.r, 200);
    EXPECT_LT(centre.g, 80);
}

TEST_F(GameSceneTest, BattleFadesItsLoadingScreenAndDrawsItsUnitsWhereTheirBodiesAre) {
    game::GameLayer* layer = buildBattle();
    ASSERT_NE(layer, nullptr);
    testing_support::LogCapture log;
    ticks(layer, 1);  // the sprite sheets: nothing to build
    EXPECT_EQ(game::batchBuildStep, game::batchBuildDone);
    EXPECT_TRUE(log.contains("NO NEED TO CREATE BATCH SPRITE"));

    engine::Sprite* picture = solidSprite(24, 24, Rgba8{230, 40, 30, 255});
    picture->setAnchorPoint(engine::Point(0.5f, 0.5f));
    layer->addChild(picture);
    auto* marker = new Marker(picture);
    // The farther point is 50 units from the origin, by the 3-4-5 triangle, and that distance is
    // the radius expected below.
    marker->outlinePoints = {{0.0f, 0.0f}, {30.0f, 40.0f}};
    layer->getCollisionWorld()->addBody(marker);
    marker->motionBody->position = engine::Point(-300.0f, 150.0f);
    layer->addObject(marker);

    ticks(layer, 1);  // set-up: the workers start
    EXPECT_TRUE(game::physicsThreadRunning.load());
    ticks(layer, 1);  // the loading fade begins and the battle freezes
    EXPECT_EQ(game::BattleState, game::battleStateFrozen);
    ASSERT_NE(scene_->findChildByTag(game::LoadingScreenTag), nullptr);
    // Sixty ticks are half a second and leave about half of 255, so the fade lasts one second. One
    // tick changes the opacity by about 2, which the tolerance of 3 covers.
    ticks(layer, 60);
    engine::Node* loading = scene_->findChildByTag(game::LoadingScreenTag);
    ASSERT_NE(loading, nullptr);
    EXPECT_NEAR(dynamic_cast<engine::Sprite*>(loading)->getOpacity(), 127, 3) << "half way through the fade";
    // The caption and its stripes fade with the curtain: the first slides
    // open under it.
    ASSERT_NE(loading->getChildren(), nullptr);
    ASSERT_GE(loading->getChildren()->count(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        auto* part =
            dynamic_cast<engine::RGBAProtocol*>(static_cast<engine::Node*>(loading->getChildren()->objectAt(i)));
        ASSERT_NE(part, nullptr) << "child " << i;
        EXPECT_NEAR(part->getOpacity(), 127, 3) << "child " << i;
    }
    // This makes 122 ticks since the fade began, two more than its 120, so that rounding of the
    // clock cannot leave the screen up.
    ticks(layer, 62);
    EXPECT_EQ(scene_->findChildByTag(game::LoadingScreenTag), nullptr);

    // The object pass puts the sprite on its body and measures the radius.
    EXPECT_EQ(picture->getPosition(), engine::Point(-300.0f, 150.0f));
    EXPECT_FLOAT_EQ(marker->radius, 50.0f);
    marker->outlinePoints.clear();
    game::BattleState = game::battleStateRunning;
    ticks(layer, 1);
    EXPECT_FLOAT_EQ(marker->radius, 12.0f) << "half the larger sprite side without an outline";

    // At half scale the 24-unit picture reaches 6 pixels to each side of the centre, so the second
    // sample, 20 pixels away, has to show background.
    layer->setScale(0.5f);
    layer->centerViewOn(engine::Point(-300.0f, 150.0f));
    const std::vector<Rgba8> pixels = draw(scene_);
    savePng(pixels, "battle_scene_marker.png");
    const Rgba8 centre = at(pixels, width / 2, height / 2);
    EXPECT_GT(centre.r, 200);
    EXPECT_LT(centre.g, 80);
    const Rgba8 away = at(pixels, width / 2 + 20, height / 2);
    EXPECT_LT(away.r, 60) << "the 24-pixel marker is drawn at half size";

    // Outlines follow the sprite: anchor, scale and the body's heading.
    marker->motionBody->setLocalOutline({{0.0f, 0.0f}, {24.0f, 0.0f}, {24.0f, 24.0f}, {0.0f, 24.0f}});
    marker->motionBody->heading = 90.0f;
    picture->setScale(2.0f);
    // The outline is placed by the physics worker, so the test waits for it after the ticks.
    // Reading the corners earlier could give the old placement.
    ticks(layer, 2);
    game::waitForPhysics();
    auto* grid = dynamic_cast<game::CollisionQuadGrid*>(layer->getCollisionWorld());
    ASSERT_NE(grid, nullptr);
    // Corner 2 is (24, 24), which is (12, 12) from the sprite's middle and (24, 24) at scale 2.
    // Turned 90 degrees clockwise that becomes (24, -24), and added to (-300, 150) it gives (-276,
    // 126).
    const engine::Point corner = grid->placedOutline(*marker->motionBody)[2];
    EXPECT_NEAR(corner.x, -276.0f, 1e-2f);
    EXPECT_NEAR(corner.y, 126.0f, 1e-2f);
    // The placed outline is in battle coordinates, while the body's world outline also includes
    // the layer's position and zoom, hence the transform before comparing.
    const engine::Point onScreen = engine::pointApplyAffineTransform(corner, layer->localToWorldTransform());
    EXPECT_NEAR(marker->motionBody->worldOutline[2].x, onScreen.x, 1e-2f);
    EXPECT_NEAR(marker->motionBody->worldOutline[2].y, onScreen.y, 1e-2f);
}

TEST_F(GameSceneTest, ReleasingTheSceneReleasesTheBattle) {
    game::GameLayer* layer = buildBattle();
    ASSERT_NE(layer, nullptr);
    // Three ticks cover the sheets, the set-up that starts the workers and the start of the fade,
    // so the release below has running threads to stop.
    ticks(layer, 3);
    ASSERT_TRUE(game::physicsThreadRunning.load());
    testing_support::LogCapture log;
    releaseScene();
    EXPECT_TRUE(log.contains("GAME SCENE DESTRUCTOR"));
    EXPECT_TRUE(log.contains("GAMELAYER RELEASED AND DESTROYED"));
    EXPECT_TRUE(log.contains("GAME LAYER MEMORY CLEAN COMPLETE"));
    // Checked with no wait after the release, so stopping the workers has to be part of the
    // release itself.
    EXPECT_FALSE(game::physicsThreadRunning.load());
    EXPECT_FALSE(game::pathThreadRunning.load());
    EXPECT_EQ(game::currentGameLayer, nullptr);
    EXPECT_EQ(game::battleScene, nullptr);
    EXPECT_EQ(game::gameTime, 0.0f);
    // The audio manager outlives the scene, so its link to the layer must be cleared or it would
    // point at a destroyed object.
    EXPECT_EQ(game::AudioManager::current()->battleView, nullptr);
}

TEST_F(GameSceneTest, HealthBarsRunFromRedToGreenInTheirFrame) {
    // Three units at 10 %, 50 % and full health, their bars shown, at zoom 1.
    game::zoomLevel = 1.0f;
    engine::Node* hud = engine::Node::create();
    engine::DrawNode* bars = engine::DrawNode::create();
    engine::DrawNode* frames = engine::DrawNode::create();
    hud->addChild(bars);
    // Added after the bars, so the frames are drawn on top of them.
    hud->addChild(frames);
    const float fractions[] = {0.1f, 0.5f, 1.0f};
    // Unit and body point at each other, so both are held by pointer: a growing vector may move
    // its elements, but not the objects they point to.
    std::vector<std::unique_ptr<game::AIObject>> units;
    std::vector<std::unique_ptr<game::MotionBody>> bodies;
    for (int i = 0; i < 3; ++i) {
        units.push_back(std::make_unique<game::AIObject>());
        game::AIObject& unit = *units.back();
        bodies.push_back(std::make_unique<game::MotionBody>(&unit));
        unit.motionBody = bodies.back().get();
        // The units stand at x 120, 240 and 360, so their bars start at 95, 215 and 335.
        unit.motionBody->position = engine::Point(120.0f + 120.0f * static_cast<float>(i), 100.0f);
        unit.radius = 25.0f;
        unit.maxHealth = 200.0f;
        unit.health = 200.0f * fractions[i];
        unit.showHealthBar = true;
        unit.drawHealthBar(bars, frames);
    }
    // A unit not selected and not flashing shows no bar.
    game::AIObject quiet;
    quiet.maxHealth = quiet.health = 10.0f;
    // This unit was given no body, so the call has to return before it needs a position.
    quiet.drawHealthBar(bars, frames);

    const std::vector<Rgba8> pixels = draw(hud);
    savePng(pixels, "battle_health_bars.png");
    // Bars span 50 units from x - 25, 40 to 46 units above the centre.
    const Rgba8 low = at(pixels, 97, 143);
    const Rgba8 half = at(pixels, 217, 143);
    const Rgba8 full = at(pixels, 357, 143);
    EXPECT_GT(low.r, 200);
    EXPECT_LT(low.g, 100);
    // Red and green are both high at half health, so the colour passes through yellow on its way
    // to green.
    EXPECT_GT(half.r, 200);
    EXPECT_GT(half.g, 200);
    EXPECT_LT(full.r, 50);
    EXPECT_GT(full.g, 200);
    // Past the fill of the 10 % bar only its frame's inside shows: empty.
    EXPECT_LT(at(pixels, 115, 143).g, 50);
    // The frame, in the interface cyan, runs over the bar's empty part.
    int frameBlue = 0;
    // The strongest blue over 14 rows is taken, so the check does not depend on the exact row of a
    // thin line. Column 130 is well past the fill, which ends at 100.
    for (int y = 136; y < 150; ++y) {
        frameBlue = std::max(frameBlue, static_cast<int>(at(pixels, 130, y).b));
    }
    EXPECT_GT(frameBlue, 150);
}

TEST_F(GameSceneTest, TheStarFieldLiesBehindTheWorldFollowsTheCameraAndIgnoresTheZoom) {
    // Has to come before the battle is built, because the layer gets its effects while it is being
    // made.
    game::registerBattleEffects();
    game::GameLayer* layer = buildBattle();
    // The hook is taken out before the first assertion that could end the test, so later battles
    // do not get effects through the shared services.
    game::battleServices().createEffects = nullptr;
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->effects, nullptr);
    auto* stars = dynamic_cast<game::StarsLayer*>(layer->effects->effectNode(game::EffectNode::StarField));
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->getParent(), scene_) << "not part of the zoomed world";
    EXPECT_EQ(stars->getZOrder(), -5);
    EXPECT_TRUE(stars->stars.empty());

    testing_support::LogCapture log;
    layer->effects->initStars();  // fleet positioning begins
    ASSERT_EQ(stars->stars.size(), 130u);
    EXPECT_TRUE(log.contains("INIT STARSLAYER: "));
    layer->effects->initStars();
    EXPECT_TRUE(log.contains("STARSLAYER ALREADY INITED"));

    // With all stars on one spot, a single expected position serves for every star, whatever the
    // random placement was.
    for (game::StarRecord& star : stars->stars) {
        star.position = engine::Point(200.0f, 130.0f);
    }
    layer->setScale(0.5f);
    layer->setScale(1.5f);
    for (const game::StarRecord& star : stars->stars) {
        EXPECT_EQ(star.position, engine::Point(200.0f, 130.0f));
    }
    EXPECT_FLOAT_EQ(stars->getScale(), 1.0f);

    // A jump of 2000 points drifts the stars as a move of 500 does.
    layer->moveLayerTo(layer->getPosition().x + 2000.0f, layer->getPosition().y);
    for (const game::StarRecord& star : stars->stars) {
        const float factor = star.parallaxJitter + game::StarsLayer::depthFactor(star.depth);
        // The jump counts as 500, and a star drifts a tenth of that times its factor. A factor of
        // 1 gives 200 + 50 = 250, where the full 2000 would give 400.
        EXPECT_NEAR(star.position.x, 200.0f + 50.0f * factor, 1e-3f);
    }
    layer->effects->updateEffects(tickStep);
    EXPECT_GT(stars->clock, 0.0f);
}
