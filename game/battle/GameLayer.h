#pragma once
// GameLayer is the battle world layer: the camera layer (ManipulationLayer)
// that holds every battle object, runs the battle tick every 1/120 s and owns
// what a battle consists of: the object list and id map, the deferred
// deletes, the input queue, the effects and the noise; the collision world
// (with the path finder) through the global collisionWorld. It is made by the
// battle scene's content build (or by a test fixture directly) and lives
// until the scene goes; its destructor releases the whole battle
// (releaseBattleMemory), joining both worker threads before any object is
// deleted.
//
// A frame's time reaches the battle through tick(), which cuts it into
// ticks of at most longestTick and runs at most mostTicksPerFrame of them:
// every rule sees steps no longer than a 40-frames-a-second frame whatever
// the frame rate, a frame of up to 0.2 s (5 frames a second) plays all its
// time, and a longer one plays 0.2 s of battle, so a slow machine sees the
// battle slow down rather than skip rules or pile more work into frames
// that are slow already. The sprite-sheet phase and the set-up are one
// tick of their frame each. The passes that only feed the picture (the
// effects, planet outlines, glow, HUD) run in the frame's last tick, with
// the time all its ticks covered.
//
// The tick (battleTick, GameLayerTick.cpp) runs in a fixed order: the
// sprite-sheet phase, the wait for the physics pass, the warp-in and end
// title, the supply check and flicker, the camera and clocks, the set-up or
// loading fade, the end check, effects, the input replay and path results,
// the cull, the enemy think batch, the object pass, the deferred deletes and
// the once-per-second passes, then the hand-off to the workers as its very
// last act (BattleWorkers.h).
//
// Plug points for the battle's later parts, each with a documented least
// behaviour here: the set-up of the first tick, the loading fade, the end
// check and the leaving operations, the queen and guard passes, the warp-in,
// the star damage and findFreePosition (GameLayerSetup.cpp and
// GameLayerExit.cpp); the HUD, effects, sheets and scenes through
// battleServices(); the units through GameObject's slots.
//
// The layer is the audio manager's battle view while it exists. Main thread
// only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/battle/BattleSystem.h"
#include "game/battle/CapturePoint.h"
#include "game/battle/ManipulationLayer.h"
#include "game/battle/ObjectRosters.h"
#include "game/battle/SwarmIndex.h"
#include "game/shell/BattleAudioView.h"

namespace engine {
class DrawNode;
class LabelBMFont;
class Scene;
class SpriteBatchNode;
}  // namespace engine

namespace game {

class AIObject;
class BattleEffects;
class BattleHud;
class BattleInputQueue;
class BattleNoise;
class CollisionWorld;
class GameObject;
class ObjectPool;
class PlayerProfile;
struct PhysicsMoment;

// The depth counter of findFreePosition; callers set it to 0 before a search.
extern int32_t freePositionDepth;
// The mean of the queens' attack positions (set-up).
extern engine::Point queenCentroid;

class GameLayer : public ManipulationLayer, public BattleAudioView {
public:
    // The battle world's side.
    static constexpr int32_t battleWorldSize = 81920;
    static constexpr int32_t thinkBatchSize = 10;
    static constexpr float starDamageInterval = 3.0f;
    static constexpr float starDamage = 1000000.0f;

    GameLayer();
    ~GameLayer() override;

    static GameLayer* create();

    bool init() override;
    void onEnter() override;
    void onLeftMouseDown() override;
    void onRightMouseDown() override;
    void onLeftMouseUp() override;
    void onRightMouseUp() override;
    void onKeyDown(int gameKeyCode) override;
    void onKeyUp(int gameKeyCode) override;
    // A tick no longer than this: shorter than the physics pass's longest
    // step (0.03 s), so a tick is one integration step, and as long as a
    // 40-frames-a-second frame, so a frame of 60 a second stays one tick.
    static constexpr float longestTick = 0.025f;
    // A frame runs at most this many ticks: 0.2 s of battle.
    static constexpr int mostTicksPerFrame = 8;
    struct FrameTicks {
        int count = 1;
        float step = 0.0f;
    };
    // How a frame of `dt` seconds is cut into ticks (see the file comment).
    static FrameTicks ticksForFrame(float dt);

    // The frame's time: the battle ticks it is cut into.
    void tick(float dt) override;

    void battleTick(float dt);
    // The object pass: requests, hits, id map, update or updateFrozen,
    // lateUpdate, sprites to their bodies. Objects added during the pass wait
    // for the next tick; the pass stops when the battle stops.
    void updateObjects(float dt);
    // On-screen flags of the live objects with a body.
    void cullObjects();
    // Ten enemy ships think, by their think index; the window moves on.
    void runEnemyThinkBatch();
    // Deletes the entries that have waited one tick; marks their bodies.
    void processDeferredDeletes();
    // Joins the workers, then frees every battle object and what the battle
    // owns; logs "GAME LAYER MEMORY CLEAN COMPLETE". A second call only logs.
    void releaseBattleMemory();

    // The collision world of this battle (owned); it becomes the global
    // collisionWorld. The content build gives the battle's grid, a test
    // fixture its own world.
    void adoptCollisionWorld(std::unique_ptr<CollisionWorld> world);
    CollisionWorld* getCollisionWorld() const { return world_.get(); }

    // Takes ownership and lists the object (creation order).
    void addObject(GameObject* object);
    // GameObject::unregister: out of the list and the id map, into the
    // deferred deletes.
    void unlistObject(GameObject* object);
    // By id: the id map, else the list; null when not there.
    GameObject* findObject(int32_t objectId) const;
    // A digest of the battle's state (clocks, state, every object's hashState).
    uint64_t stateHash() const;

    // BattleAudioView.
    engine::Point battleToScreen(const engine::Point& battlePoint) const override;
    engine::Size designSize() const override;

    // The HUD's pointer in window coordinates and in the battle's coordinates.
    engine::Point cursorScreenPosition() const;
    engine::Point cursorWorldPosition() const;
    // A route for the ship on the path thread around the obstacles a steered
    // unit keeps clear of (nothing without a path finder).
    void requestShipPath(GameObject& ship, const engine::Point& from, const engine::Point& to);
    // Lists a player ship after the others and gives it its deployment number.
    void addPlayerShip(AIObject* ship);
    // What the physics pass of this tick may know: clocks, state, rosters.
    PhysicsMoment physicsMoment() const;

    // The first full tick: deploys the battle and starts both workers.
    void firstTick();
    // Set-up steps: the system's objects and warp gate; the queens with their
    // spawn points around the target planet.
    void createSystemObjects();
    // The mothership and the destroyers of the profile's fleet slots.
    void deployFleet();
    void spawnQueensAndObjects();
    // Warps every player ship to the point, the fleet fanned out around it.
    void warpShipsTo(float x, float y);
    // Declared once; the first declared outcome blocks the other.
    void triggerDefeat();
    void triggerVictory();
    // The victory's rewards into the profile's pending rewards.
    void storeBattleRewards();
    // Ticks after the set-up, however long: the loading screen fades and the
    // battle freezes for fleet positioning.
    void updateLoadingFade();
    // The first of those ticks: the battle freezes (unless it is decided
    // already), the camera glides to the mothership, the HUD shows the
    // fleet-positioning nodes and, in the first conquest battle, the tutorial.
    void beginFleetPositioning();
    // The player starts the battle from fleet positioning: it runs again,
    // the ships stay on their spots for one more second, particles and the
    // battle sounds go on. Nothing unless the battle is frozen and undecided.
    void startBattle();
    // The pause menu's and Enter's freeze of a running battle (the flagship's
    // core reminder reset, the paused blink, particles and battle sounds
    // held) and its end (the blink stopped, the start time stamped when the
    // battle had none, particles and sounds going again).
    void pauseBattle();
    void resumeBattle();
    // The blink of the HUD's "paused" and "press enter" labels; stopping
    // leaves both transparent.
    void startPausedBlink();
    void stopPausedBlink();
    void checkBattleEnd();
    // Seconds left of the system's time limit: limit x 60 - battleClock +
    // heldSeconds. The end check declares the defeat when it reaches 0 (only
    // with a limit above 0); the HUD's mission clock shows it.
    float remainingBattleSeconds() const;
    void manageQueenSwarms();
    void updateGuardPoints();
    // A free point near `wanted` for the ship; see freePositionDepth.
    engine::Point findFreePosition(GameObject* ship, const engine::Point& wanted);
    void quitToMainMenu();
    void leaveToGalaxy();
    void restartBattle();
    // The campaign is complete: the battle leaves to the end scene
    // (battleServices().createGameEndScene) through a 2 s fade.
    void completeGame();
    // Stops the battle and both workers and ends the program's loop.
    void quitToDesktop();

    engine::Point sunScreenPosition;
    std::vector<PlayerProfile*> players;
    GameObject* sun = nullptr;
    // The player's flagship once deployed.
    GameObject* motherShip = nullptr;
    // Not retained (children of the scene).
    BattleHud* hud = nullptr;
    engine::DrawNode* overlayDrawNode = nullptr;
    std::unique_ptr<BattleEffects> effects;
    // Owned: every battle object in creation order.
    std::vector<GameObject*> objects;
    // Shorter lists of `objects` for the many-unit scans (ObjectRosters.h).
    ObjectRosters rosters;
    // Where the swarm ships stand while the think batch runs; null otherwise.
    const SwarmIndex* activeSwarmIndex() const { return swarmIndexActive_ ? &swarmIndex_ : nullptr; }
    std::vector<GameObject*> planets;
    // (ticks waited, object), deleted on the second visit.
    std::vector<std::pair<int32_t, GameObject*>> deferredDeletes;
    bool enemySupplyDisabled = false;
    float lastSupplyCheck = 0.0f;
    float lastEndCheck = 0.0f;
    float victoryTime = -1.0f;
    float defeatTime = -1.0f;
    float shutdownTime = -1.0f;
    float lastStarDamage = 0.0f;
    float lastQueenPass = 0.0f;
    float lastGuardPass = 0.0f;
    int32_t thinkWindowStart = 0;
    bool quitToMenuRequested = false;
    bool restartRequested = false;
    bool toGalaxyRequested = false;
    bool setupPending = true;
    // Ticks run since the set-up tick (the sheet phase not counted); logged
    // when the layer goes.
    int32_t battleTicksRun = 0;
    float loadingFadeStart = 0.0f;
    float firstTickDoneAt = -1.0f;
    // gameTime when the battle first left the initial pause (startBattle);
    // 0 before.
    float battleStartTime = 0.0f;
    std::map<int32_t, GameObject*> objectsById;
    engine::SpriteBatchNode* playerSheetBatch = nullptr;
    engine::SpriteBatchNode* enemySheetBatch = nullptr;
    engine::SpriteBatchNode* explosionBatch = nullptr;
    engine::SpriteBatchNode* bulletBatch = nullptr;
    std::unique_ptr<BattleInputQueue> inputQueue;
    engine::LabelBMFont* endTitle = nullptr;
    float endTitleStart = -1.0f;
    GameObject* warpGate = nullptr;
    // The mothership first, then the destroyers, in deployment order.
    std::vector<AIObject*> playerShips;
    // Every enemy goes for the mothership.
    bool allEnemiesOnMothership = false;
    // Kill statistics: the HUD's destroyed-enemy value and the score
    // screen's count of enemy ships destroyed.
    float destroyedEnemyValue = 0.0f;
    int32_t destroyedEnemyShips = 0;
    std::vector<CapturePoint> capturePoints;
    // The swarms of the last queen pass: live enemy ships by swarm, each list
    // in the enemy list's order.
    std::vector<std::vector<AIObject*>> swarms;
    // gameTime of the last hold: player ships stay on their spots for 1 s
    // after it is set above 0.
    float holdStamp = 0.0f;
    // The registers of missiles, bullets and swarm ships (the global objectPool).
    std::unique_ptr<ObjectPool> pool;
    // Run-time clock at the end of the last tick, 100 ns units.
    uint64_t lastTickEnd = 0;
    std::unique_ptr<BattleNoise> battleNoise;
    // The star system as the set-up found it.
    BattleSystem system;
    // The queens' spawn points, one per group (set-up).
    std::vector<engine::Point> queenSpawnPoints;
    GameObject* escapePoint = nullptr;
    // Seconds added to the time limit while the battle was held. battleClock
    // stands still while the battle is frozen, so nothing adds to it today.
    float heldSeconds = 0.0f;
    // Destroyers lost in this battle (the score screen shows it).
    int32_t destroyersLost = 0;
    // battleClock of the mothership's last power-core command; -1 none.
    float lastCoreCommandTime = -1.0f;

protected:
    void cameraMoved(const engine::Point& displacement) override;
    void cameraScaled(float scale) override;

private:
    // Within a frame's ticks: more of them follow in this frame.
    bool moreTicksThisFrame_ = false;
    // The time of this frame's ticks before the current one.
    float frameTicksSeconds_ = 0.0f;

    void runSpriteSheetPhase();
    void animateEndTitle();
    void checkEnemySupply();
    void updateFlicker();
    void advanceClocks(float dt);
    void updateAudioListener();
    void serveHudRequests(bool& tickEnds);
    void applyStarDamage();
    void applyPathResults();
    // Hooks of the tick whose work belongs to the units.
    void blendWarpIn();
    int countQueensWithSupply() const;
    // Every ship within twice the star's radius of the star takes starDamage.
    void damageShipsNearStar();
    void leaveTo(engine::Scene* next, const char* what, float fadeSeconds = 1.0f);
    // The end title and the black curtain (on the layer's scene, when there is one).
    void showEndTitle(const char* text);
    static void playEndSound(int sound);
    static constexpr int defeatSound = 50;
    static constexpr int victorySound = 51;
    // Stops the battle and leaves to the scene the factory makes.
    void leaveBattle(const std::function<engine::Scene*()>& createNext, const char* what,
                     float fadeSeconds = 1.0f);
    // State 2, and the shutdown time when not yet set.
    void stopBattle();
    // Joins the workers when this battle started them.
    void stopOwnWorkers();

    std::unique_ptr<CollisionWorld> world_;
    bool memoryReleased_ = false;
    int32_t firstObjectId_ = 0;
    SwarmIndex swarmIndex_;
    bool swarmIndexActive_ = false;
};

// The running battle's flagship; null without a battle.
GameObject* getMotherShip();

}  // namespace game
