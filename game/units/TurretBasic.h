#pragma once
// The gun turret (UNIT_TYPE 14): a head that turns toward its target, leads
// it by its velocity and fires bullets at its reload rate once it points
// within 5 degrees of the aim. One-square turrets (never aiming at queens)
// fire small bullets, wider ones normal bullets, enemy turrets normal ones,
// heavy turrets and queens big ones. A heavy turret fires only on the
// player's command: one shot spends its charge. Main thread only.
//
// The head's angle, the muzzle flash and the barrel's recoil are kept as
// values and copied onto the part's sprites when it has them; the flash is
// "blue_barrel_flame_big.png" of the layer's bullets-and-flames sheet, drawn
// from the muzzle along the head.

#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/base/Types.h"
#include "game/battle/ShipPart.h"

namespace game {

class TurretBasic : public ShipPart {
public:
    static constexpr float fireErrorDegrees = 5.0f;
    static constexpr float commandErrorDegrees = 1.0f;
    // Base sprites wider than this fire normal bullets.
    static constexpr float normalBulletWidth = 150.0f;

    TurretBasic(SpaceShip* owner, const PartSpec* entry, engine::Point mount, float rotation);

    void update(float dt) override;
    // The ship's death leaves the turret on the hidden hull.
    void kill() override {}
    void resetState() override;
    void setDisabled(bool flag) override;
    // The ship died: the flash goes out.
    void stopEffects() override;
    void hashState(StateHasher& hasher) const override;

    // A bullet with the velocity from the muzzle toward the aim point.
    void fireShot(engine::Point velocity, engine::Point muzzle, engine::Point aimPoint);
    // Keeps the command's point and marks a command pending.
    void executeCommand(const WeaponCommand& command) override;
    // Where the bullet leaves: the head's tip in battle coordinates.
    engine::Point muzzlePoint() const;
    // The head's pointing direction in battle coordinates.
    engine::Point headDirection() const;
    // The damage of the next bullet: a queen's guns hit softer the fuller
    // her reserve.
    float shotDamage() const;
    // The flash lasts 0.35 s for damage above 100, else 0.175 s.
    float flashDuration() const { return damage > 100 ? 0.35f : 0.175f; }

    engine::Point leadPoint;
    // Degrees clockwise, relative to the turret base.
    float headAngle = 0.0f;
    float bulletSpeed = 0.0f;
    int32_t damage = 0;
    engine::RgbColor bulletColour{255, 255, 255};
    int32_t bulletKind = 0;
    // Copied from the catalogue entry (queens and enemy ships use their own);
    // the barrel sits there, less 25, less the recoil.
    engine::Point barrelAttach;
    float flashScale = 0.0f;
    float recoil = 0.0f;
    engine::Point flashPoint;
    // Bullets fired, for the HUD and the tests.
    int32_t shotsFired = 0;
    // The point of the last queued command carried out, and that one was.
    engine::Point commandPoint;
    bool commandPending = false;

protected:
    // Out of reach: given up. Otherwise aims at the target's position (no
    // reactor point) and fires once the head is within 1 degree, whatever
    // the reload.
    CommandShot takeCommandedShot(float dt, GameObject& target) override;

private:
    void aimAt(float dt, engine::Point aim, GameObject& target, float& error);
    void animateFlash();
    float headLength() const;

    engine::Sprite* baseSprite_ = nullptr;
    engine::Sprite* headSprite_ = nullptr;
    engine::Sprite* barrelSprite_ = nullptr;
    // In the layer's effect batch, which owns it.
    engine::Sprite* flashSprite_ = nullptr;
};

}  // namespace game
