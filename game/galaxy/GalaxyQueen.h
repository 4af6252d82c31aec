#pragma once
// A queen fleet of the galaxy: one generated queen ship with the strains of
// its escort ships. It sits in a star system, moves from system to system
// along the neighbour links in the queen phase of each turn, heads for a
// resource system or the player's home, is fought in battle when the fleet
// deploys into its system, and dies on the map (galaxy weapons, the home
// system's rule, or a battle's outcome) with a two-second explosion that
// pays the player research points. It sits on the galaxy map as a
// GalaxyObject of type 5; QUEENS.json keeps it (QueensFile.cpp), the queen
// generator fills its strains (QueenGeneration.h).
//
// When to move, split, grow or evolve is the turn engine's queen strategy;
// this class gives the queen's own operations. Times are game-clock seconds
// (menuClock). The rules reach the map through galaxyMapHost() and the
// player through currentPlayer; without them they change only the model.
//
// Ownership: the queen owns its queen strain and its child strains (the
// queen strain's `childStrains` list only points at the latter), one
// reference to its icon sprite and one to its explosion sprite; the
// destructor gives both back (and takes the explosion off its parent).
// `owningGalaxy` and the system pointers point into the galaxy. Main thread
// only.

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "game/galaxy/GalaxyObject.h"

namespace engine {
class Sprite;
}

namespace game {

class EnemyStrain;
class GalaxyData;
class StarSystemData;

// The picture shown for a queen whose own icon cannot be loaded.
inline constexpr const char* queenSymbolPicture = "queen_symbol.png";
// The picture of a dying queen's explosion.
inline constexpr const char* queenExplosionPicture = "galaxy_queen_exp_sprite.png";
// How many recent map positions a queen's trail keeps.
inline constexpr std::size_t queenTrailLength = 30;
// Seconds a dying queen takes to fade out.
inline constexpr float queenDeathSeconds = 2.0f;

class GalaxyQueen : public GalaxyObject {
public:
    // Takes the next id of the process-wide queen counter (and the next
    // galaxy-object id).
    GalaxyQueen();
    ~GalaxyQueen() override;
    GalaxyQueen(const GalaxyQueen&) = delete;
    GalaxyQueen& operator=(const GalaxyQueen&) = delete;

    // Loads the icon once: the file `spriteName` in the loaded player's
    // QUEEN_ICONS folder, or queenSymbolPicture when that name is not a plain
    // file name or the picture does not load. The sprite is anchored at its
    // centre and retained. False when not even the symbol could be loaded (or
    // no sprite loader is registered: headless runs load no pictures).
    bool loadIcon();
    // Gives back the icon's reference.
    void releaseIcon();

    // Chooses the target system: home once the queen has arrived at its
    // target; otherwise, when it has none or its target is taken, the
    // nearest free metal system with probability 0.25 when `allowRecapture`,
    // else home (one draw of the game generator in that case only).
    void chooseTarget(bool allowRecapture);
    // The next system on the galaxy's route from the current system towards
    // the target (the route is kept, start first); null without one.
    StarSystemData* computeRoute(StarSystemData* target);
    // Starts the move from the current system to `next` (nothing without a
    // current system): the queen leaves the one system's list for the
    // other's and glides there over the queen phase.
    void moveTo(StarSystemData* next);
    // Moves to a random neighbour that holds fewer than maxQueenFleetClass
    // queens; with none the queen dies.
    void retreat();
    // Starts the death (once): the explosion, the research reward and the
    // kill statistic.
    void die();
    // Replaces the queen by a newly spawned one in its system, with its
    // target and arrival turn; the old queen is taken off the map and
    // deleted. Null (nothing done) without a galaxy map or a current system,
    // or when the system holds 6 queens already (the old queen stays).
    GalaxyQueen* replaceInPlace();
    // Gives every queen of the current system this queen's target and arrival turn.
    void shareTargetWithSystemQueens();

    // Per frame: the glide between systems or the place in the system's slot,
    // the trail, and the death.
    void update(float dt) override;
    // The route and target (developer view) and the mission target's ring.
    void drawMap(engine::DrawNode* rings, engine::DrawNode* lines) override;
    // Places and draws the icon (and the EMP marker beside it).
    void updateSprite() override;
    // Places the icon for the glow pass, pulsing with the map's jitter;
    // whether it is to be drawn there (the map draws it).
    bool placeGlowIcon();

    // The battle side marks a queen destroyed in battle with a death time of exactly 0.
    bool destroyedInBattle() const { return deathTime == 0.0f && !deathStarted; }
    // Dying: the explosion shows until the queen is removed.
    bool isDying() const { return deathStarted && !removed; }
    bool hasDied() const { return deathStarted; }

    // The next id the counter gives, and setting it (the queens file raises
    // it past every loaded id).
    static int32_t peekQueenCounter();
    static void setQueenCounter(int32_t next);

    // The galaxy the queen belongs to (set when it is created or loaded into one).
    GalaxyData* owningGalaxy = nullptr;

    // Game-clock time the current move between systems began; -1 none.
    float moveStartTime = -1.0f;
    // "queen_score": the score (1 to 100) the queen was generated from; -1 before.
    float queenScore = -1.0f;
    // 5 to 8 for a generated queen; 0 for a queen without a type; type 2 is
    // drawn larger and always.
    int32_t queenType = 1;
    // 3 after an EMP strike on its system; a marker shows while it is 1 or more.
    int32_t attackMarker = 0;
    // "target_type": 1 when the queen has a target system.
    int32_t targetType = -1;
    int32_t targetSystemId = -1;
    StarSystemData* targetSystem = nullptr;
    // The last hit by a galaxy weapon: when, and its damage (0 for a nuke that missed).
    float hitTime = -1.0f;
    float lastDamage = -1.0f;
    int32_t queenId = 0;
    // "is_mission_target": the queen is the target of the player's mission.
    bool isMissionTarget = false;
    int32_t fleetSize = -1;
    int32_t fleetFuel = -1;
    // The player's count of created queens when this one was made.
    int32_t queenNumber = -1;
    // "queen_retreated": above 0, the queen leaves its system after a battle.
    float queenRetreated = -1.0f;
    int32_t queenObjective = 0;
    float spawnTime = -1.0f;
    // "arrived_at_target_system_in_turn": -1 while travelling.
    int32_t arrivedAtTargetTurn = -1;
    // Timers of the strategy's events and their markers; the fourth is
    // stamped by replaceInPlace.
    std::array<float, 5> eventTimes{-1.0f, -1.0f, -1.0f, -1.0f, -1.0f};
    int32_t markedForEvolution = 0;
    int32_t returnHomeCounter = 0;
    // "queen_health": the queen strain's health once generated; the queen
    // dies when galaxy weapons take it to 0.
    float health = 1.0f;
    // "galaxy_attack": the damage the queen does to a system on the galaxy map.
    float galaxyAttack = 0.0f;
    // The last route computed, start first.
    std::vector<StarSystemData*> route;
    // "arrival_turn": the player turn the queen last left for another system.
    int32_t arrivalTurn = 0;
    int32_t turnsLeft = -1;
    // "prev_system_id": the system the queen last left.
    int32_t prevSystemId = -1;
    // -1 while alive; the game-clock time the queen started to die; 0 (with
    // deathStarted clear) for a queen destroyed in battle whose death is still
    // to be shown.
    float deathTime = -1.0f;
    bool deathStarted = false;
    // 1 falling to 0 over the death; scales the icon's opacity.
    float deathFade = 1.0f;
    // "org_pos_x", "org_pos_y": where the queen was created.
    engine::Point originPosition;
    engine::Point moveStartPosition;
    // Icon rotation, clockwise degrees.
    float rotation = 0.0f;
    // The system the queen sits in; none while moving. Not owned.
    StarSystemData* currentSystem = nullptr;
    StarSystemData* previousSystem = nullptr;
    StarSystemData* nextSystem = nullptr;
    std::unique_ptr<EnemyStrain> queenStrain;
    // In generation order.
    std::vector<std::unique_ptr<EnemyStrain>> childStrains;
    int32_t missionType = 4;
    // Recent map positions, one per frame, oldest first.
    std::deque<engine::Point> trail;
    // "sprite_name": the icon's file name in the player's QUEEN_ICONS folder;
    // "-" while the queen has none.
    std::string spriteName = "-";
    // Loaded by loadIcon; null until then.
    engine::Sprite* icon = nullptr;
    // Whether the last map frame drew the icon (culled, removed, dying out or
    // without an icon: not).
    bool iconDrawn = false;
    // Made by die when a galaxy map is shown (child of its effect layer).
    engine::Sprite* explosion = nullptr;

private:
    void placeExplosion(float elapsed);
};

// The position of the queen (by queen id) in the system's queen list, or -1.
int queenIndexInSystem(const GalaxyQueen& queen, const StarSystemData& system);

// The loaded player's QUEEN_ICONS folder, or "" when no profile is loaded or
// its name is refused (it must never reach a path).
std::string queenIconFolder();

}  // namespace game
