// The engine trails on the fixture battle, in one battle and in order: full
// presence before the start, samples while the battle runs and none while it
// is paused, and a point older than the trail's span drawn at width 0 (out of
// the sharp glow). Trail quality 0 makes no trails (ShadowLayerGlTest's
// battle with every switch off).
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <vector>

#include "EffectsBattleGl.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DrawNode.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/EngineTrail.h"
#include "game/battle/GameLayer.h"
#include "game/battle/GameScene.h"
#include "game/battle/SpaceShip.h"
#include "game/hud/BattleEffectLayers.h"
#include "game/hud/TrailsNode.h"

namespace {

using engine::Point;

class TrailsGlTest : public hud_test::EffectsBattleGlTest {
protected:
    game::GameLayer* startWithTrails() {
        hud_test::EffectSwitches switches;
        switches.trailQuality = 2;
        useSwitches(switches);
        return startBattle();
    }

    // Distance from p to the nearest segment between consecutive points.
    static float distanceToPolyline(Point p, const std::vector<Point>& points) {
        float best = 1.0e9f;
        for (std::size_t i = 1; i < points.size(); ++i) {
            const Point a = points[i - 1];
            const Point ab = points[i] - a;
            const float length = ab.x * ab.x + ab.y * ab.y;
            const float t = length > 0.0f ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / length, 0.0f, 1.0f)
                                          : 0.0f;
            best = std::min(best, p.distanceTo(a + ab * t));
        }
        return best;
    }

    static game::SpaceShip* motherOf(game::GameLayer& layer) {
        return dynamic_cast<game::SpaceShip*>(layer.playerShips.at(0));
    }
};

}  // namespace

TEST_F(TrailsGlTest, PresenceSamplingAndAgeingOfTheTrails) {
    game::GameLayer* layer = startWithTrails();
    ASSERT_NE(layer, nullptr);
    game::TrailsNode* trails = effectsOf(*layer)->trails();
    ASSERT_NE(trails, nullptr);
    EXPECT_EQ(trails->getParent(), scene_);
    game::SpaceShip* mother = motherOf(*layer);
    ASSERT_FALSE(mother->trails.empty());

    // Fleet positioning: the battle has not started, the fleet glows fully.
    mother->presence = 0.3f;
    runTicks(*layer, 1);
    EXPECT_EQ(mother->presence, 1.0f);

    startFighting(*layer);
    mother->setMoveTarget(mother->getPosition() + Point(0.0f, 5000.0f), true);
    runTicks(*layer, 60);
    const std::deque<Point> running = mother->trails.front()->points;
    runTicks(*layer, 30);
    EXPECT_NE(mother->trails.front()->points, running) << "sampled while it runs";

    game::BattleState = game::battleStateFrozen;
    const std::deque<Point> paused = mother->trails.front()->points;
    const std::deque<float> times = mother->trails.front()->times;
    runTicks(*layer, 60);
    EXPECT_EQ(mother->trails.front()->points, paused);
    EXPECT_EQ(mother->trails.front()->times, times);
    EXPECT_GT(trails->trailNode()->vertexCount(), 0u) << "still drawn";

    // Still paused, only the mothership keeps its trails.
    for (game::GameObject* object : layer->objects) {
        if (auto* ship = dynamic_cast<game::SpaceShip*>(object); ship != nullptr && ship != mother) {
            ship->clearTrails();
        }
    }
    const std::size_t trailCount = mother->trails.size();
    ASSERT_GT(trailCount, 0u);
    const uint32_t perSegment = verticesPerSegment();

    // Every point as old as the span (point count x interval): all widths 0.
    for (const auto& trail : mother->trails) {
        for (float& time : trail->times) {
            time = game::battleClock - static_cast<float>(trail->pointCount) * mother->trailScale;
        }
    }
    trails->updateTrailGeometry();
    // The trail node takes every segment, the sharp glow only the heads.
    EXPECT_EQ(trails->glowNode()->vertexCount(), trailCount * perSegment);
    EXPECT_EQ(trails->trailNode()->vertexCount(), trailCount * mother->trails.front()->pointCount * perSegment);
    // Width 0: every vertex lies on the line through the trail's points.
    std::vector<Point> line;
    const engine::AffineTransform toScreen = layer->localToWorldTransform();
    for (const auto& trail : mother->trails) {
        for (const Point& p : trail->points) {
            line.push_back(engine::pointApplyAffineTransform(p, toScreen));
        }
        line.push_back(mother->sprite->toWorldSpace(game::TrailsNode::mountInSprite(*mother, *trail)));
    }
    for (uint32_t i = 0; i < trails->trailNode()->vertexCount(); ++i) {
        const engine::ShapeVertex& v = trails->trailNode()->vertices()[i];
        EXPECT_LT(distanceToPolyline(Point(v.x, v.y), line), 0.01f) << "vertex " << i;
    }

    // Fresh points are drawn and glow.
    for (const auto& trail : mother->trails) {
        for (float& time : trail->times) {
            time = game::battleClock;
        }
    }
    trails->updateTrailGeometry();
    EXPECT_EQ(trails->glowNode()->vertexCount(), trails->trailNode()->vertexCount());
}
