#pragma once
// What the battle's set-up and end check ask of a queen in battle (UNIT_TYPE
// 22): its galaxy record, its mission against the target planet, the point
// it holds, and whether it left the battle. A queen lists itself in
// liveQueens while it exists. The queen kind of the units derives from it and
// adds its movement, reactors, turrets and ship spawners; chooseAttackPosition
// here takes the group's spawn point. Main thread only.

#include <cstdint>
#include <map>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/battle/SpaceShip.h"

namespace game {

class GalaxyQueen;

class BattleQueen : public SpaceShip {
public:
    explicit BattleQueen(GalaxyQueen* galaxyRecord);
    ~BattleQueen() override;

    // The point from which the queen attacks the planet; stored in attackPosition.
    virtual engine::Point chooseAttackPosition(GameObject* planet, const std::vector<engine::Point>& otherSpawns,
                                               engine::Point groupSpawn);

    GalaxyQueen* record;
    int32_t missionType = 4;
    int32_t queenIndex = 0;
    bool attacking = false;
    bool holding = false;
    GameObject* holdLink = nullptr;
    engine::Point holdPoint;
    float holdDistance = 0.0f;
    engine::Point attackPosition;
    bool leftBattle = false;
    // 0..1: how full the queen's reserve is (the queen kind keeps it); a
    // fuller reserve softens the queen's guns and her shield's pass-through.
    float reserveRatio = 0.0f;
    // The battle's queen pass fills these once a second: the queen's live
    // swarm ships, and their mean position per strain id.
    std::vector<AIObject*> guardShips;
    std::map<int32_t, engine::Point> strainCentres;

    // A supply ship arrived with `amount` per cent of its strain's units;
    // the queen kind takes them into its spawners. Nothing here.
    virtual void supply(float amount, GameObject* supplier);
    // The supply she still has in the battle (the tick's supply check stops
    // the enemies' supply behaviour once no queen has any); 0 here.
    virtual float supplyValue() const { return 0.0f; }

protected:
    // The galaxy record learns that the queen died in battle.
    void onKilled() override;
};

}  // namespace game
