#pragma once
// The missile launcher (UNIT_TYPE 15) of the player's ships: a head that turns
// toward the first of its candidates and, once it points within 45 degrees of
// it while the ship is nearly at rest, launches a salvo of missiles spread over
// the candidates in turn (A, B, A, B, ...). It reaches 15000 whatever its
// catalogue entry says, and collects over 180 degrees from its first target
// choice on. A heavy launcher fires only on the player's command: one salvo
// over the assigned targets once the head is within 10 degrees of the first,
// which spends its charge. Main thread only.
//
// The head's angle is kept as a value and copied onto the head sprite when
// the part has sprites.

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/battle/ShipPart.h"

namespace game {

class TurretMissile : public ShipPart {
public:
    static constexpr float launchErrorDegrees = 45.0f;
    static constexpr float commandErrorDegrees = 10.0f;
    // The ship must move slower than this for an automatic salvo.
    static constexpr float restSpeed = 10.0f;
    static constexpr float launcherRange = 15000.0f;
    // The missiles leave within this many degrees either side of the head.
    static constexpr float spreadDegrees = 5.0f;

    TurretMissile(SpaceShip* owner, const PartSpec* entry, engine::Point mount, float rotation);

    void update(float dt) override;
    void hashState(StateHasher& hasher) const override;

    // Queued commands carry nothing out for a launcher.
    void executeCommand(const WeaponCommand&) override {}
    // salvoSize missiles over `targets`, cycling through them; none for an
    // empty list.
    void launchSalvo(const std::vector<GameObject*>& targets);
    // One missile from the launcher along `direction` (turned by up to 5
    // degrees either way), chasing `target`.
    void launchMissile(GameObject* target, engine::Point direction);
    // The head's pointing direction in battle coordinates.
    engine::Point currentHeadDirection() const;

    // The head's direction at the last update.
    engine::Point headDirection;
    // Degrees clockwise, relative to the launcher's base.
    float headAngle = 0.0f;
    int32_t salvoSize = 0;
    int32_t damage = 0;
    float lastLaunchTime = 0.0f;
    // Missiles handed out by the pool, for the HUD and the tests.
    int32_t missilesLaunched = 0;

protected:
    // The running command: the head turns toward the first assigned target;
    // within 10 degrees the salvo goes over all of them, whatever the ship's
    // speed and the reload.
    CommandShot takeCommandedShot(float dt, GameObject& target) override;

private:
    // Turns the head toward `aim` (a world point); the error in degrees.
    float aimAt(float dt, engine::Point aim);
    bool shipAtRest() const;

    engine::Sprite* baseSprite_ = nullptr;
    engine::Sprite* headSprite_ = nullptr;
};

}  // namespace game
