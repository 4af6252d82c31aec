/*
 * Gives the battle's shared values their single definition and the state they hold before a battle
 * layer writes them. They live as long as the process, so a value one battle leaves behind stays
 * until something sets it again.
 */
#include "game/battle/BattleGlobals.h"

#include <algorithm>

namespace game {

int32_t BattleState = battleStateRunning;
GameLayer* currentGameLayer = nullptr;
GameScene* battleScene = nullptr;
StarSystemData* battleStarSystem = nullptr;

float battleClock = 0.0f;
float gameTime = 0.0f;
float frozenClock = 0.0f;
float battleStartGameTime = 0.0f;
float zoomLevel = 1.0f;

int32_t battleOutcome = battleOutcomeNone;
bool battleDecided = false;
bool battleTutorialActive = false;
bool mouseOverHud = false;
GameObject* hoveredObject = nullptr;
int32_t batchBuildStep = 0;
int32_t enemyAiIndexCounter = 0;
int32_t trailQuality = 0;
bool debugDrawEnabled = false;
bool battleMemoryReleased = false;

CollisionWorld* collisionWorld = nullptr;
PathPlanner* pathFinder = nullptr;

// Holds plain pointers without owning them: a BattleQueen adds itself on construction and erases
// itself on destruction.
std::vector<AIObject*> liveQueens;
ObjectPool* objectPool = nullptr;

float flickerA = 0.5f;
float fleetFade = 1.0f;
bool showFiringSectors = false;
float flickerB = 0.5f;
float flickerMedium = 0.5f;
std::array<float, 10> flickerSeries{};
float warmUpFactorA = 0.0f;
float warmUpFactorB = 0.0f;

float planetStandoffDistance = 28000.0f;

BattleSeeding battleSeeding;

}  // namespace game
