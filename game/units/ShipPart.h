#pragma once
// ShipPart is the base of a ship's modules (turrets, engines, reactors,
// radars, armour, shield generators): a battle object mounted on its ship at
// a point of the ship's design, turning with it. The battle layer lists and
// owns every module; the ship only points to them and never deletes them.
//
// This holds what the ship's own code sets and reads: the design part record
// it was built from, the catalogue entry, the mount point and rotation, the
// targeting flags of enemy modules, and the links between modules (a turret
// to the armour that covers it, an armour module to its group, a shield
// generator to its bubble). The kinds add their behaviour by deriving from it
// and registering a maker with the module factory (ShipModuleFactory.h);
// without one a kind is made as a plain ShipPart, which keeps the links and
// the armour working. Main thread only.

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/battle/GameObject.h"

namespace game {

class AbsorberGroup;
class ShieldEmitter;
class ShipDesignPart;
class SpaceShip;
struct PartSpec;

class ShipPart : public GameObject {
public:
    // `mount` in design coordinates (the ship's frame, +y forward).
    ShipPart(SpaceShip* owner, const PartSpec* entry, int32_t partUnitType, engine::Point mount, float rotation);

    // Disables a turret whose linked armour has no health left.
    void update(float dt) override;
    // The mount point through the ship's position and heading; the ship's
    // (parked) position once the ship is dead or removed.
    engine::Point getWorldPosition() const;
    virtual void setDisabled(bool flag) { disabled = flag; }
    // The ship died: the module's beams and flashes go (kinds override).
    virtual void stopEffects() {}

    bool isTurret() const;

    SpaceShip* ship;
    const PartSpec* spec;
    ShipDesignPart* designPart = nullptr;
    bool enemyOwned = false;
    std::vector<engine::Point> powerLine;
    int32_t partNumber = -1;
    float fieldOfView = 0.0f;
    int32_t rotationDegrees = 0;
    int32_t moduleSizeCode = 0;
    bool selectsOwnTargets = false;
    bool commanded = true;
    std::vector<int32_t> targetKinds;
    // Where the module sits on the ship (design coordinates): its sprite's place.
    engine::Point mountPoint;
    // Links set when the ship is built.
    ShipPart* linkedArmour = nullptr;
    AbsorberGroup* absorberGroup = nullptr;
    ShieldEmitter* shieldEmitter = nullptr;
    bool disabled = false;
    // Of a shield generator, from its catalogue entry.
    float shieldStrength = 0.0f;
    float rechargeRate = 0.0f;

protected:
    engine::Point mountedPosition() const override { return getWorldPosition(); }
};

}  // namespace game
