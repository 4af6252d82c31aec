#pragma once
// A queen's reactor (UNIT_TYPE 32): her heart, drawn on her sprite at the
// strain's reactor position. It holds her health; the queen sends every hit
// here (EnemyQueen::takeDamage). When its health falls below 0 it disables
// the queen part nearest to it for the rest of the battle; a queen whose
// reactors are all at 0 dies. Its position follows the queen (supply ships
// fly to it). The battle layer lists and owns it. Main thread only.

#include "engine/base/Geometry.h"
#include "game/battle/GameObject.h"

namespace game {

class EnemyQueen;
class ShipPart;

class QueenReactor : public GameObject {
public:
    // Health from the galaxy record, maximum from the queen strain; sprites
    // on the queen's sprite at `spritePoint` (sprite coordinates).
    QueenReactor(EnemyQueen* owner, engine::Point spritePoint);
    ~QueenReactor() override;

    // Keeps its disabled part disabled, spins the cores, flickers the glow.
    void update(float dt) override;
    // Adds its health.
    void hashState(StateHasher& hasher) const override;
    // Nothing once at 0. Below 0: health 0 and the nearest part disabled.
    void takeDamage(float amount);
    bool isDestroyed() const { return health <= 0.0f; }

    EnemyQueen* queen;
    // Where it sits on the queen's sprite.
    engine::Point reference;
    engine::Sprite* baseSprite = nullptr;
    engine::Sprite* outerCore = nullptr;
    engine::Sprite* innerCore = nullptr;
    engine::Sprite* glow = nullptr;
    float maxHealth = 0.0f;
    float health = 0.0f;
    ShipPart* disabledPart = nullptr;

protected:
    // Its point on the queen, in battle coordinates.
    engine::Point mountedPosition() const override;
};

}  // namespace game
