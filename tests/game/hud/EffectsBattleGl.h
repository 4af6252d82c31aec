#pragma once
// The sheet battle with the battle's effects: the effects registered as the
// game registers them, the conf.cfg switches a test chooses (all off unless
// it says otherwise), and the game's own star system: a star, a blue planet
// with a moon and a red planet farther out, beside which the fleet and the
// generated queen fight. At tear-down the switches are off again.

#include <cstdint>
#include <utility>
#include <vector>

#include "SheetBattleGl.h"
#include "engine/base/Geometry.h"

namespace engine {
class DrawNode;
}
namespace game {
class BattleEffectLayers;
class GameLayer;
class GameObject;
class Planet;
}  // namespace game

namespace hud_test {

// The conf.cfg switches of the effects.
struct EffectSwitches {
    bool glow = false;
    bool shadows = false;
    bool godRays = false;
    bool lensFlare = false;
    int shadowDetail = 2;
    int trailQuality = 0;
    bool bypassSceneShader = false;

    static EffectSwitches allOn() { return EffectSwitches{true, true, true, true, 2, 2, false}; }
};

class EffectsBattleGlTest : public battle_gl_test::SheetBattleGlTest {
protected:
    static constexpr float planetSize = 1500.0f;
    static inline const engine::Point planetAt{60000.0f, 0.0f};
    static inline const engine::Point moonOffset{0.0f, 6000.0f};
    static inline const engine::Point farPlanetAt{-70000.0f, 45000.0f};

    void SetUp() override;
    void TearDown() override;

    // Into conf.cfg's values; the battle reads them when it is built.
    static void useSwitches(const EffectSwitches& switches);
    // The battle's effects (null without a battle).
    static game::BattleEffectLayers* effectsOf(game::GameLayer& layer);
    // The planet (1), its moon (2) and the far planet (3); 0 is the star.
    static game::Planet* body(game::GameLayer& layer, std::size_t index);
    // `count` swarm ships of the queen's first child strain in a disc of
    // `radius` about `centre`, turned towards the fleet.
    void spawnSwarm(int count, engine::Point centre, float radius) const;
    // The fleet warped to the point as the player places it, the warp's
    // half-second glide already over.
    void placeFleet(game::GameLayer& layer, engine::Point spot) const;
    // The battle leaves its initial pause as the player starts it.
    static void startFighting(game::GameLayer& layer);
    // Only this object glows (the glow flag off on every other).
    static void glowOnly(game::GameLayer& layer, const game::GameObject* object);
    // The box of a draw node's vertices: low corner, high corner.
    static std::pair<engine::Point, engine::Point> vertexBox(const engine::DrawNode& node);
    // How many vertices one segment takes in a draw node.
    static uint32_t verticesPerSegment();
};

}  // namespace hud_test
