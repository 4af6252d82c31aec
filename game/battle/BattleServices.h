#pragma once
// What the battle asks of subsystems built on top of it: the HUD, the effect
// layers, the texture bank and its run-time sprite sheets, the flicker noise,
// the scenes a battle leaves to, and the hooks tests and the benchmark watch a
// battle through. Each owner registers its entries once at start-up; an entry
// left empty means the service is not there, and the battle then does the
// documented least (a bare HUD, no effects, no sheets to build, steady
// flicker, a fresh battle for a restart). Main thread only.

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {
class Scene;
}

namespace game {

class BattleEffects;
class BattleHud;
class GameLayer;
class GameScene;

// A seeded noise source: improved noise of a point, about -1..1.
class BattleNoise {
public:
    virtual ~BattleNoise() = default;
    virtual double noise(double x, double y, double z) const = 0;

protected:
    BattleNoise() = default;
    BattleNoise(const BattleNoise&) = default;
    BattleNoise& operator=(const BattleNoise&) = default;
};

struct BattleServices {
    // The texture bank: made sure to exist when the battle layer enters and
    // before a sheet step.
    std::function<void()> ensureTextureBank;
    // One step of the run-time sprite-sheet build; advances batchBuildStep
    // and makes it 100 when done, and makes the layer's two sheet batch
    // nodes. Empty: there is nothing to build (the step becomes 100).
    std::function<void(GameLayer& layer)> buildBatchSheetsStep;

    // The noise the flicker values come from, seeded. Empty: the flicker
    // values stay at 0.5.
    std::function<std::unique_ptr<BattleNoise>(uint32_t seed)> createNoise;

    // The HUD, autoreleased (null when it cannot be made). Empty or null: a
    // PlainBattleHud.
    std::function<BattleHud*()> createHud;
    // The effect layers of a battle; the scene adds their nodes. Empty or
    // null: a battle without effects.
    std::function<std::unique_ptr<BattleEffects>(GameScene& scene, GameLayer& layer)> createEffects;

    // Scenes a battle leaves to (autoreleased). An empty main-menu or galaxy
    // entry leaves the battle stopped where it is (logged); an empty restart
    // entry starts a fresh battle scene.
    std::function<engine::Scene*()> createMainMenuScene;
    std::function<engine::Scene*()> createGalaxyTransitionScene;
    std::function<engine::Scene*()> createRestartScene;

    // Called at the end of every full tick, before the hand-off, while no
    // worker runs: the determinism checks hash the state here.
    std::function<void(GameLayer& layer)> tickObserver;
};

// The process-wide registry.
BattleServices& battleServices();

}  // namespace game
