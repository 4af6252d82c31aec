#pragma once
// The queen of a battle (UNIT_TYPE 22): a large ship built from one galaxy
// queen and its strains. Her life is in her reactors (QueenReactor): every
// hit goes to the first live one and she dies with the last. She carries the
// gun turrets of her strain, one ship spawner per child strain
// (QueenShipSpawner), her engines and, for queen types 7 and 8, a shield.
//
// In battle she holds until the set-up has placed her (chooseAttackPosition),
// then moves along paths of the path finder to her attack point, releases
// swarm ships while players come near, widens her turrets' range to reach
// whoever hit her, and once her reserve of ships is spent advances on the
// nearest player ship. Her reserve (1 full, 0 spent) is kept in
// BattleQueen::reserveRatio, which her turrets and shield read; at 0 her
// shields go off.
//
// She dies in two stages: the first kill explodes her and starts a 1 s fade;
// the kill at its end takes her out and marks her galaxy record destroyed
// (BattleQueen::onKilled). Everything runs on the main thread except
// updateMovement (physics thread), which writes only the body's force and
// asks for her route and facing point to change (ObjectRequest).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Types.h"
#include "game/battle/BattleQueen.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace game {

class QueenReactor;
class QueenShipSpawner;
class ShipDesignPart;
class TurretBasic;

class EnemyQueen : public BattleQueen {
public:
    static constexpr float battleRadius = 28000.0f;
    // The attack circle of a queen without type.
    static constexpr float typelessRadius = 8000.0f;
    static constexpr float deathDelay = 1.0f;
    static constexpr float scanInterval = 0.5f;
    static constexpr float pathInterval = 0.1f;
    static constexpr float rangeInterval = 0.5f;
    static constexpr float forgetInterval = 1.0f;
    static constexpr float attackerMemory = 10.0f;
    static constexpr int attackPointTries = 1000;
    // The engine sprites' tint: the colour scheme has no entry for queens.
    static constexpr engine::RgbColor engineTint{255, 170, 90};

    // The record must hold a queen strain (see createBattleQueen).
    explicit EnemyQueen(GalaxyQueen* galaxyRecord);
    ~EnemyQueen() override;

    std::string infoText() const override;
    void drawHudPass1(engine::DrawNode* first, engine::DrawNode* second) override;
    void drawHudPass2(engine::DrawNode* first, engine::DrawNode* second) override;
    void update(float dt) override;
    void updateFrozen(float) override {}
    void firstTick() override;
    void kill() override;
    void explode() override;
    // The whole amount to the first live reactor; with no reactor health
    // left the queen dies.
    void takeDamage(float amount, GameObject* attacker) override;
    // Physics thread: the queen's steering (movement mode 9).
    void updateMovement(float dt) override;
    void collectReactors(std::vector<GameObject*>& out) const override;
    // Adds her reserve and her bays' counts.
    void hashState(StateHasher& hasher) const override;

    // Start point S (returned, where the set-up puts her) and attack point A
    // (attackPosition) around `target`, clear of the queens placed before
    // her; `spawn` is her group's spawn point.
    engine::Point chooseAttackPosition(GameObject* target, const std::vector<engine::Point>& otherSpawns,
                                       engine::Point spawn) override;
    // A hit from `attacker`: listed, or its time renewed.
    void recordAttacker(GameObject* attacker) override;
    // A supply ship arrived: each spawner gets back `amount` percent of its
    // allowance.
    void supply(float amount, GameObject* supplier) override;
    // The supply ships her supply bays may still release plus those of them
    // alive now.
    float supplyValue() const override;

    // A point of the queen's sprite (sprite coordinates) in battle
    // coordinates, through her position and heading.
    engine::Point spriteToBattle(engine::Point spritePoint) const;
    // The centre of her sprite in sprite coordinates.
    engine::Point spriteCentre() const;
    // A sprite of the enemy sheet's frame, child of `parent` at `z`; null
    // without sheets.
    engine::Sprite* childSprite(const char* frame, engine::Node* parent, int z) const;
    // Ships counted and allowed over her bays that are not supply bays.
    struct ShipCounts {
        int64_t spawned = 0;
        int64_t allowed = 0;
    };
    ShipCounts shipCounts() const;
    // 1 - spawned / allowed of shipCounts; 0 when nothing is allowed.
    float computeReserve() const;
    // The strain's score (0 without strain).
    float queenScore() const;
    // Distance from her to `object` minus its size (a planet's size, else its radius).
    float gapTo(const GameObject& object) const;

    int32_t queenType = 0;
    std::vector<QueenReactor*> reactors;
    std::vector<std::unique_ptr<QueenShipSpawner>> spawners;
    std::vector<TurretBasic*> gunTurrets;
    std::vector<engine::Point> enginePositions;
    engine::Sprite* engineFlame = nullptr;
    engine::Sprite* beamGlow = nullptr;
    std::vector<engine::Sprite*> engineSprites;
    engine::Point startPoint;
    // The object she attacks: the mothership (the set-up's target without one).
    GameObject* targetObject = nullptr;
    std::vector<std::pair<GameObject*, float>> attackers;
    std::multimap<float, GameObject*> playerUnits;
    std::multimap<float, GameObject*> closeUnits;
    bool atAttackPoint = false;
    float spawnersDoneTime = -1.0f;
    bool turretEngaged = false;
    bool reserveExhausted = false;
    float supplyTime = 0.0f;
    engine::Point supplyPoint;
    // Some player unit was found by the last threat scan: her guard ships
    // read it (they rest while it is false).
    bool playersInSight = false;
    float lastScanTime = 0.0f;
    float lastRangeTime = 0.0f;
    float lastForgetTime = 0.0f;
    // battleClock when the death delay began; -1 before.
    float deathStart = -1.0f;
    // Her glow outline's strength: 1, fading to 0 over the death delay.
    float glowFactor() const;
    // 1 while alive, falling to 0 over the death delay.
    float deathFade = 1.0f;
    // Placed by chooseAttackPosition.
    bool placed = false;

private:
    void buildReactors();
    void buildEngines();
    void buildSpawners();
    void buildTurrets();
    void scanThreats();
    void refreshPath();
    void forgetAttackers();
    void updateTurretRange();
    void applyDeathFade();
    void updateTrails();
    void rebuildAvoidance();
    bool exploded_ = false;
    // Her copies of the strain's part records, moved to her centre.
    std::vector<std::unique_ptr<ShipDesignPart>> partRecords_;
};

// The battle queen of a galaxy record: null (logged) for a record without
// strains, whose generation failed.
BattleQueen* createEnemyQueen(GalaxyQueen* record);
// Registers the queen maker and the destroyed mark with the battle services.
void registerBattleQueens();

}  // namespace game
