// Files that reach a battle: a ship design through the set-up battle (the
// profile loads it, the battle deploys it and runs a few ticks), the enemy
// shape file through queen generation (hulls, mount points, the strains as
// the galaxy stores them), a strain's hull through the same mount points,
// and the whole difficulty balance, its enemy ranges included, through the
// generation of queens.
// Each input ends in bounded time: an absurd number must never make a loop
// or an allocation follow it.

#include <json/value.h>

#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleWorkers.h"
#include "game/battle/CollisionQuadGrid.h"
#include "game/battle/EnemyStrain.h"
#include "game/battle/GameLayer.h"
#include "game/battle/ShipDesignPart.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/galaxy/QueenGeneration.h"
#include "game/graphics/EnemyShapeLibrary.h"
#include "game/graphics/MountPoints.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/EnemyBalance.h"
#include "game/shell/GameState.h"
#include "game/shell/JsonIo.h"
#include "game/shell/PlayerProfile.h"
#include "support/DesignFixture.h"
#include "support/HeadlessBattle.h"
#include "support/SetupBattle.h"

namespace fuzz {

namespace {

constexpr float tickStep = 1.0f / 120.0f;

// The mount points generation gives a hull, and the strain read back from
// what the galaxy would store of it.
void placeOnHull(game::EnemyStrain& strain) {
    if (strain.outline.size() < 3) {
        return;
    }
    (void)game::reactorPoints(strain.outline);
    (void)game::enginePoints(strain.outline);
    (void)game::doorPoints(strain.outline, strain);
    strain.turretCount = 3;
    strain.turretPlacements.clear();
    strain.designParts.clear();
    game::placeTurrets(strain);
}

void storedAndReadBack(const game::EnemyStrain& strain) {
    Json::Value object(Json::objectValue);
    strain.writeJson(object);
    const std::string text = game::writeJsonString(object);
    Json::Value back;
    if (!game::parseJson(text, back)) {
        std::abort();  // what the game writes, it reads back
    }
    game::EnemyStrain again;
    again.readJson(back);
}

// A queen of that type generated for the score, each strain stored and read back.
void generateStoredQueen(float score, int32_t type, uint32_t seed, const game::EnemyShapeLibrary& shapes) {
    game::GalaxyQueen queen;
    queen.queenType = type;
    engine::RandomGenerator random(seed);
    game::generateGalaxyQueen(queen, score, random, shapes);
    if (queen.queenStrain != nullptr) {
        storedAndReadBack(*queen.queenStrain);
    }
    for (const std::unique_ptr<game::EnemyStrain>& child : queen.childStrains) {
        storedAndReadBack(*child);
    }
    queen.releaseIcon();
}

}  // namespace

int designBattle(const uint8_t* data, std::size_t size) {
    prepare();
    ObjectScope scope;
    // The profile's folder lies in the battle's own game folder.
    game::GameState::instance().searchPath.clear();
    battle_test::HeadlessBattle headless(1234u, [] {});
    game::setSynchronousWorkers(true);
    {
        design_fixture::DesignProfile player;
        battle_fixture::saveFixtureFleet(player);
        // The bytes as the mothership's design and the first destroyer's.
        const std::string ships = player.shipsFolder();
        writeScratchFileAt(ships + "/mother_ship_1.json", data, size);
        writeScratchFileAt(ships + "/frigate_ship_1.json", data, size);
        player.profile().loadShips();
        std::vector<std::unique_ptr<game::GalaxyQueen>> queens;
        battle_fixture::registerSetupSystem(1, queens);
        game::GameLayer* layer =
            headless.startLayer(std::make_unique<game::CollisionQuadGrid>(game::GameLayer::battleWorldSize));
        if (layer != nullptr) {
            // The set-up tick deploys, the next ends the loading fade; then a few ticks of battle.
            layer->battleTick(tickStep);
            layer->battleTick(tickStep);
            game::BattleState = game::battleStateRunning;
            for (int i = 0; i < 4; ++i) {
                layer->battleTick(tickStep);
            }
            game::waitForPhysics();
        }
        headless.endLayer();
    }
    return 0;
}

int queenGeneration(const uint8_t* data, std::size_t size) {
    prepare();
    ObjectScope scope;
    useGameFolder("queen_generation");
    static const bool rangesRead = [] {
        game::loadEnemyDifficultyRangesFrom(std::string(TESSARY_SOURCE_ASSETS) + "/BALANCE/DIFFICULTY.json");
        return true;
    }();
    (void)rangesRead;
    // The bytes as the enemy shape file: queens of the lowest, a middle and
    // the highest score, every queen type, each strain stored and read back.
    const game::EnemyShapeLibrary shapes(writeScratchFile("enemy_shapes.shp", data, size));
    const struct {
        float score;
        int32_t type;
    } queens[] = {{1.0f, 5}, {60.0f, 6}, {100.0f, 8}, {35.0f, 7}};
    for (const auto& q : queens) {
        generateStoredQueen(q.score, q.type, 77u + static_cast<uint32_t>(q.type), shapes);
    }
    // The bytes as a strain of the galaxy's file: its hull through the
    // mount points a queen of that hull gets.
    Json::Value root;
    if (game::parseJson(std::string(reinterpret_cast<const char*>(data), size), root) && root.isObject()) {
        game::EnemyStrain strain;
        strain.readJson(root);
        placeOnHull(strain);
    }
    return 0;
}

int balanceQueens(const uint8_t* data, std::size_t size) {
    prepare();
    ObjectScope scope;
    useGameFolder("balance_queens");
    static const game::EnemyShapeLibrary shapes(std::string(TESSARY_SOURCE_ASSETS) + "/enemy_shapes.shp");
    // Other targets share the balance: it is put back afterwards.
    const game::DifficultyBalance difficulty = game::difficultyBalance();
    const game::EnemyBalance enemies = game::enemyBalance();
    // The bytes as the whole difficulty file, then queens of every type
    // across the score range, each strain stored and read back.
    game::loadDifficultyValuesFrom(writeScratchFile("BALANCE/DIFFICULTY.json", data, size));
    const struct {
        float score;
        int32_t type;
    } queens[] = {{1.0f, 5}, {24.0f, 6}, {50.0f, 7}, {75.0f, 8}, {100.0f, 6}};
    for (const auto& q : queens) {
        generateStoredQueen(q.score, q.type, 5u + static_cast<uint32_t>(q.score), shapes);
    }
    game::difficultyBalance() = difficulty;
    game::enemyBalance() = enemies;
    return 0;
}

}  // namespace fuzz
