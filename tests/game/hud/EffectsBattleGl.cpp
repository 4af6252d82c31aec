/*
 * Builds a small fixed star system for effect tests and gives them the means to place ships, start
 * the fight and inspect what was drawn. Set-up wraps the battle services' system description, so a
 * battle described afterwards gets this star and its planets. The effect switches live in the
 * shared game settings, so a test sets them before it starts its battle, and tear-down puts the
 * defaults back. After that the usual order is fleet, swarm, start of fighting, then ticks.
 */
#include "EffectsBattleGl.h"

#include <cmath>

#include <algorithm>

#include "engine/base/Random.h"
#include "engine/scene/DrawNode.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleQueen.h"
#include "game/battle/BattleServices.h"
#include "game/battle/BattleSystem.h"
#include "game/battle/EnemyStrain.h"
#include "game/battle/GameLayer.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/SpaceShip.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/hud/BattleEffectLayers.h"
#include "game/shell/GameSettings.h"
#include "game/units/Planet.h"
#include "game/units/Sun.h"

namespace hud_test {

using engine::Point;

void EffectsBattleGlTest::SetUp() {
    SheetBattleGlTest::SetUp();
    // The base set-up may skip the test; nothing here is registered or changed then, and TearDown
    // makes the same check.
    if (IsSkipped()) {
        return;
    }
    useSwitches(EffectSwitches{});
    game::registerBattleEffects();
    game::BattleServices& services = game::battleServices();
    // Copied out before the member is replaced: the new lambda calls this copy, whereas calling
    // services.describeSystem from inside it would call itself without end.
    const auto describe = services.describeSystem;
    services.describeSystem = [describe] {
        game::BattleSystem system = describe();
        system.starColor = engine::RgbColor{255, 196, 120};
        system.createBattleObjects = [](game::GameLayer& layer) {
            auto* sun = new game::Sun(1);
            // A star as large as the galaxy's smaller ones.
            sun->size = 4000.0f;
            auto* planet = new game::Planet(sun, static_cast<int>(planetSize), 1.0f, engine::RgbColor{70, 150, 210},
                                            engine::RgbColor{150, 220, 255}, false, planetAt, 1.0f);
            auto* moon = new game::Planet(planet, 400, 1.0f, engine::RgbColor{170, 160, 150},
                                          engine::RgbColor{220, 210, 200}, false, planetAt + moonOffset, 1.0f);
            // The moon and its distance are pushed as a pair, so both lists stay in step. The y
            // part alone serves as the distance because moonOffset is (0, 6000); an offset with an
            // x part would need its full length.
            planet->moons.push_back(moon);
            planet->orbitDistances.push_back(moonOffset.y);
            auto* far = new game::Planet(sun, 1100, 1.0f, engine::RgbColor{200, 90, 60},
                                         engine::RgbColor{255, 170, 130}, false, farPlanetAt, 1.0f);
            layer.sun = sun;
            // body() looks objects up by their place in this list, so a new body belongs at the
            // end.
            layer.planets = {sun, planet, moon, far};
        };
        return system;
    };
}

void EffectsBattleGlTest::TearDown() {
    if (!IsSkipped()) {
        useSwitches(EffectSwitches{});
    }
    SheetBattleGlTest::TearDown();
}

// Writes every field of the struct, so nothing lingers from an earlier call. The defaults still
// leave shadowDetail at 2; it is the shadows flag that turns shadows off.
void EffectsBattleGlTest::useSwitches(const EffectSwitches& switches) {
    game::GameSettings& settings = game::GameSettings::instance();
    settings.renderGlow = switches.glow;
    settings.renderShadows = switches.shadows;
    settings.renderGodrays = switches.godRays;
    settings.renderLensFlare = switches.lensFlare;
    settings.shadowDetail = switches.shadowDetail;
    settings.trailQuality = switches.trailQuality;
    settings.bypassSceneShader = switches.bypassSceneShader;
}

game::BattleEffectLayers* EffectsBattleGlTest::effectsOf(game::GameLayer& layer) {
    return dynamic_cast<game::BattleEffectLayers*>(layer.effects.get());
}

game::Planet* EffectsBattleGlTest::body(game::GameLayer& layer, std::size_t index) {
    // Null both for an index past the end and for an entry that is not a Planet.
    return index < layer.planets.size() ? dynamic_cast<game::Planet*>(layer.planets[index]) : nullptr;
}

void EffectsBattleGlTest::spawnSwarm(int count, Point centre, float radius) const {
    game::EnemyStrain* strain = nullptr;
    for (const auto& record : records) {
        for (const auto& child : record->childStrains) {
            // The null check keeps the first match across all records; supply strains are passed
            // over.
            if (strain == nullptr && child->enemyClass != static_cast<int32_t>(game::EnemyClass::Supply)) {
                strain = child.get();
            }
        }
    }
    // A failed assertion returns from this helper only, so the calling test runs on unless it
    // checks for the failure itself.
    ASSERT_NE(strain, nullptr) << "the generated queen has a fighting strain";
    // The fixed seed repeats the same layout on each run. With a radius of 2500, a fraction of
    // 0.25 gives a distance of 1250: a quarter of the ships fall within half the radius, which is
    // a quarter of the disc's area.
    engine::RandomGenerator random(77u);
    for (int i = 0; i < count; ++i) {
        // Evenly over the disc: the square root of a fraction as the distance.
        const float r = radius * std::sqrt(random.nextFraction());
        const float a = random.nextFraction() * 6.2831853f;
        const Point at = centre + Point(std::cos(a), std::sin(a)) * r;
        game::AIObject* ship = game::objectPool->acquireEnemyShip(strain, at);
        ASSERT_NE(ship, nullptr);
        ship->setPositionAndAngle(at, 270.0f);
    }
}

void EffectsBattleGlTest::placeFleet(game::GameLayer& layer, Point spot) const {
    layer.warpShipsTo(spot.x, spot.y);
    for (game::AIObject* ship : layer.playerShips) {
        if (auto* spaceShip = dynamic_cast<game::SpaceShip*>(ship)) {
            spaceShip->warpStartTime = game::gameTime - 1.0f;
        }
    }
    // Run after the start times are moved back, so these ticks already see a warp one second old.
    runTicks(layer, 2);
}

void EffectsBattleGlTest::startFighting(game::GameLayer& layer) {
    if (game::BattleState != game::battleStateFrozen) {
        game::BattleState = game::battleStateFrozen;
    }
    layer.startBattle();
    game::BattleState = game::battleStateRunning;
    // A start time already above zero is kept; otherwise the battle counts from the current game
    // time.
    if (layer.battleStartTime <= 0.0f) {
        layer.battleStartTime = game::gameTime;
    }
}

void EffectsBattleGlTest::glowOnly(game::GameLayer& layer, const game::GameObject* object) {
    for (game::GameObject* other : layer.objects) {
        // Assigns the flag both ways, so a later call can pick another object; null turns the glow
        // off on all of them.
        other->glowEnabled = other == object;
    }
}

std::pair<Point, Point> EffectsBattleGlTest::vertexBox(const engine::DrawNode& node) {
    // The corners start inside out so that the first vertex sets both. A node without vertices
    // returns them unchanged, with low above high.
    Point low(1.0e9f, 1.0e9f);
    Point high(-1.0e9f, -1.0e9f);
    for (uint32_t i = 0; i < node.vertexCount(); ++i) {
        const engine::ShapeVertex& v = node.vertices()[i];
        low = Point(std::min(low.x, v.x), std::min(low.y, v.y));
        high = Point(std::max(high.x, v.x), std::max(high.y, v.y));
    }
    return {low, high};
}

// Measured on a fresh node holding a single segment, so the figure follows any change in how
// DrawNode builds one.
uint32_t EffectsBattleGlTest::verticesPerSegment() {
    engine::DrawNode* node = engine::DrawNode::create();
    node->appendSegment(Point(0.0f, 0.0f), Point(10.0f, 0.0f), 1.0f, engine::RgbaColorF{1.0f, 1.0f, 1.0f, 1.0f});
    return node->vertexCount();
}

}  // namespace hud_test
