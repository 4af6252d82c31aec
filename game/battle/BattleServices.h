#pragma once
// What the battle asks of subsystems built on top of it: the HUD, the effect
// layers, the texture bank and its run-time sprite sheets, the flicker noise,
// the scenes a battle leaves to, the units it deploys, pools and groups, and
// the hooks tests and the benchmark watch a battle through. Each owner
// registers its entries once at start-up; an entry left empty means the
// service is not there, and the battle then does the documented least (a bare
// HUD, no effects, no sheets to build, steady flicker, a fresh battle for a
// restart). Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Types.h"
#include "game/battle/BattleSystem.h"

namespace engine {
class Scene;
class Sprite;
}

namespace game {

class AIObject;
class BattleEffects;
class BattleQueen;
class GalaxyQueen;
class GameObject;
class BattleHud;
class GameLayer;
class GameScene;
class ShipDesign;
class SpaceShip;
struct UnitLook;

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
    // The same step before any battle layer exists (the scene's first
    // second), short of the last one that loads the sheets and gives them
    // to the layer: false when nothing more may run ahead (that step is
    // next, or a finished build is to be read again). Empty: none ahead.
    std::function<bool()> buildBatchSheetsAhead;
    // A sprite of a frame of the run-time sheets (autoreleased), added to the
    // sheet batch of `sheet` (0 player, 1 enemy, 2 the layer's bullets-and-
    // flames effects) when the frame lies on that batch's texture, else to
    // the layer; null when there is no such frame. Empty: units have no
    // sprites (headless battles).
    std::function<engine::Sprite*(GameLayer& layer, const std::string& frameName, int sheet)> createFrameSprite;
    // The look the texture bank keeps under a texture key (the unit type of
    // bullets and the missile, a strain's texture id, 5023 and 5003 + slot for
    // the player's designs): its outline, the anchor of its picture and its
    // colour; false when there is no record. Empty: no looks to find.
    std::function<bool(int32_t textureKey, UnitLook& look)> findUnitLook;
    // A planet's sprite drawn from its outline's triangles (autoreleased),
    // added to the layer below the units. Empty: planets have no sprites.
    std::function<engine::Sprite*(GameLayer& layer, const std::vector<engine::Point>& outline,
                                  engine::RgbColor color)>
        createOutlineSprite;
    // A sprite of a whole picture file (autoreleased), added to the layer at
    // `zOrder`; null when there is none to make. Empty: units go without
    // their picture sprites (headless battles).
    std::function<engine::Sprite*(GameLayer& layer, const std::string& picture, int zOrder)> createPictureSprite;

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
    // The end of the campaign (GameLayer::completeGame). Empty: the battle
    // stays stopped where it is (logged).
    std::function<engine::Scene*()> createGameEndScene;
    // The score scene a decided battle leaves to after 5 s (battleOutcome
    // tells it how the battle ended). Empty: the battle stays (logged).
    std::function<engine::Scene*()> createScoreScene;

    // The first battle's tutorial: the tutorial panel gets its start button
    // and opens on the battle slides. Empty: no tutorial.
    std::function<void(GameLayer& layer)> openBattleTutorial;

    // The star system of the coming battle. Empty: a system without objects or queens.
    std::function<BattleSystem()> describeSystem;
    // The battle units the set-up deploys that the unit kinds make: a queen
    // from its galaxy record, the system's warp gate, the escape point.
    // Empty: the set-up logs it and goes on without them.
    std::function<BattleQueen*(GalaxyQueen* record)> createBattleQueen;
    std::function<GameObject*(engine::Point at)> createWarpGate;
    std::function<GameObject*(engine::Point at)> createEscapePoint;
    // A queen died in battle: its galaxy record is marked.
    std::function<void(GalaxyQueen* record)> markQueenDestroyed;

    // The kinds the object pool keeps (bullets, swarm ships) give the pool of
    // the layer being made (objectPool) their makers. Empty: the pool makes
    // no new objects.
    std::function<void()> stockObjectPool;
    // The player's fleet the set-up deploys from the profile's designs: the
    // flagship, and the destroyer of a fleet slot at its place on the ring
    // (its fleetSlot set). Empty or null: the set-up logs it and goes on
    // without that ship.
    std::function<SpaceShip*(ShipDesign* design)> createFlagship;
    std::function<SpaceShip*(ShipDesign* design, engine::Point at, int32_t slot)> createDestroyer;
    // Once a second: the queens' guard ships and strain centres from the
    // layer's objects and swarm ships, and the swarms the ships form. Empty:
    // queens and swarms keep what they had.
    std::function<std::vector<std::vector<AIObject*>>(const std::vector<GameObject*>& objects,
                                                      const std::vector<AIObject*>& ships)>
        groupSwarms;

    // Called at the end of every full tick, before the hand-off, while no
    // worker runs: the determinism checks hash the state here.
    std::function<void(GameLayer& layer)> tickObserver;
};

// The process-wide registry.
BattleServices& battleServices();

}  // namespace game
