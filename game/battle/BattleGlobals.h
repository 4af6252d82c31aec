#pragma once
// The process-wide values of the battle: its state, its three clocks, the
// running layer and scene, the set-up counters and the flicker values that
// units read. The battle layer sets them when it starts and the memory release
// clears what points into the battle; the names are those every battle and
// unit file uses.
//
// Threads: everything here is main-thread state. The physics and path
// threads never read these globals; what a worker needs (the time step, the
// battle state) reaches it through the hand-off of BattleWorkers.h, taken when
// the tick hands the step over.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"

namespace game {

class AIObject;
class GameObject;
class CollisionWorld;
class GameLayer;
class ObjectPool;
class GameScene;
class PathPlanner;
class StarSystemData;

// The battle states.
inline constexpr int32_t battleStateRunning = 0;
inline constexpr int32_t battleStateFrozen = 1;   // pause and fleet positioning
inline constexpr int32_t battleStateStopped = 2;  // the tick stops after its early steps
inline constexpr int32_t battleStateLeavingDefeat = 3;
inline constexpr int32_t battleStateLeavingVictory = 4;

// Outcomes left for the score screen.
inline constexpr int32_t battleOutcomeNone = -1;
inline constexpr int32_t battleOutcomeDefeat = 3;
inline constexpr int32_t battleOutcomeVictory = 4;
inline constexpr int32_t battleOutcomeRetreat = 5;

// The run-time sprite sheets are ready at this step.
inline constexpr int32_t batchBuildDone = 100;

extern int32_t BattleState;
extern GameLayer* currentGameLayer;
extern GameScene* battleScene;
extern StarSystemData* battleStarSystem;

// Seconds of battle time (state 0 only), of the layer's life (every state)
// and of state 1.
extern float battleClock;
extern float gameTime;
extern float frozenClock;
// gameTime when the loading screen began to fade.
extern float battleStartGameTime;
// The layer's scale, copied every tick.
extern float zoomLevel;

extern int32_t battleOutcome;
// Once set, nothing takes damage.
extern bool battleDecided;
extern bool battleTutorialActive;
extern bool mouseOverHud;
// The battle object under the mouse cursor, as the HUD finds it each frame
// (null: none); heavy-weapon commands take their target from it and the
// HUD shows it as hovered. Cleared when the battle's memory is released.
extern GameObject* hoveredObject;
extern int32_t batchBuildStep;
extern int32_t enemyAiIndexCounter;
// Copies of the settings "trail_quality" and "debug_draw".
extern int32_t trailQuality;
extern bool debugDrawEnabled;
extern bool battleMemoryReleased;

extern CollisionWorld* collisionWorld;
// The path finder of the battle; owned by the collision world.
extern PathPlanner* pathFinder;
// The battle's registers of missiles, bullets and swarm ships; owned by the layer.
extern ObjectPool* objectPool;

// Queens alive in the battle, kept by the queen class itself.
extern std::vector<AIObject*> liveQueens;

// Noise-driven flicker values in about 0..1 (0.5 without a noise source).
extern float flickerA;
extern float flickerB;
extern float flickerMedium;
extern std::array<float, 10> flickerSeries;
// 0 until the first tick after half a second of gameTime, then 1 for good.
extern float warmUpFactorA;
extern float warmUpFactorB;

// The ship state panel's sectors switch: every player weapon shows its
// firing sector (false when a battle layer is built).
extern bool showFiringSectors;

// The fleet's visibility while it warps out, 1 at the start of a battle: the
// retreat panel lowers it, the mothership's glow outline follows it.
extern float fleetFade;

// On: the scans many units run each tick take their shortcuts (the object
// rosters, the think batch's swarm index). Off: they walk every object, the
// reference a test holds the shortcuts to. Main thread; set before a battle.
inline bool battleScanShortcuts = true;

// Distance beyond a planet's radius that queens keep when they hold.
extern float planetStandoffDistance;

// How a battle is seeded. By default the flicker noise takes its seed from
// the clock; with `fixed` set the layer seeds the noise and the main thread's
// game generator with `seed` when it starts, so that a battle repeats exactly
// (tests and the benchmark). Every random draw of a battle happens on the main
// thread, from that generator.
struct BattleSeeding {
    bool fixed = false;
    uint32_t seed = 0;
};
extern BattleSeeding battleSeeding;

}  // namespace game
