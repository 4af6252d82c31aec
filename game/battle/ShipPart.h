#pragma once
// ShipPart is the base of a ship's modules (turrets, engines, reactors,
// radars, armour, shield generators): a battle object mounted on its ship at
// a point of the ship's design, turning with it. The battle layer lists and
// owns every module; the ship only points to them and never deletes them.
//
// The base holds what every module shares: the design part record it was
// built from, the catalogue entry, the mount point and rotation, the links
// between modules (a turret to the armour that covers it, an armour module to
// its group, a shield generator to its bubble), and the weapon machinery the
// turrets use: candidate collection and the four choice modes, turning a
// head toward an aim, the firing arc and the reach test, heavy-weapon
// charges and the reload fraction along the power line. The kinds add their
// behaviour by deriving from it and registering a maker with the module
// factory (ShipModuleFactory.h, ShipModules.h). Main thread only.
//
// Heavy weapons (ShipPartCommands.cpp): the player commands one onto a whole
// swarm or a queen; the part's assigned targets hold them and the part joins
// each target's attacker list. The turret kinds carry out the running
// command in their update through runCommandedFire and their
// takeCommandedShot; the shot spends the charge, which comes back over
// chargeRegenDuration. The command queue runs queued commands no faster than
// commandSpacing. The part's HUD overlays (ShipPartOverlay.cpp): the marker
// of a disabled module or broken armour, the line to the covering armour,
// the fading marker of the last command and the firing-arc wedge.
//
// Angles: a ship's heading and a module's rotations are degrees clockwise
// from the ship's forward axis (+y); a direction of heading h is (sin h, cos h).

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Types.h"
#include "game/battle/GameObject.h"
#include "game/battle/WeaponCommand.h"

namespace game {

class AbsorberGroup;
class ChargeDisplay;
class ShieldEmitter;
class ShipDesignPart;
class SpaceShip;
struct PartSpec;

// How a weapon chooses among its candidates.
enum TargetMode : int32_t {
    TargetWeakest = 0,
    TargetStrongest = 1,
    TargetFurthest = 2,
    TargetClosest = 3,
};

class ShipPart : public GameObject {
public:
    // Entry `slot` of the player's colour scheme; white without a profile.
    static engine::RgbColor schemeColor(int slot);
    // `mount` in design coordinates (the ship's frame, +y forward).
    ShipPart(SpaceShip* owner, const PartSpec* entry, int32_t partUnitType, engine::Point mount, float rotation);

    // What a turret's takeCommandedShot made of one tick of the command.
    enum class CommandShot {
        Aiming,   // still turning: the command runs on
        Fired,    // the shot is out: the charge is spent, the command ends
        GivenUp,  // the target is out of reach: the command ends, the charge is kept
    };

    // Linked-armour disabling, the reload fraction, the command queue,
    // charge regeneration, queued commands following their targets.
    void update(float dt) override;
    // The disabled marker, the link to the covering armour, the command marker.
    void drawHudPass1(engine::DrawNode* first, engine::DrawNode* second) override;
    // The arc geometry of the weapons.
    void lateUpdate(float value) override;
    // The mount point through the ship's position and heading; the ship's
    // (parked) position once the ship is dead or removed.
    engine::Point getWorldPosition() const;
    virtual void setDisabled(bool flag) { disabled = flag; }
    // Used when a module is revived; empty here.
    virtual void resetState() {}
    // The ship died: the module's beams and flashes go (kinds override).
    virtual void stopEffects() {}
    // Logs "executing_command: %d" with the kind; the turret kinds keep the
    // command's point.
    virtual void executeCommand(const WeaponCommand& command);

    // Heavy-weapon commands.
    // The HUD's click while this weapon is picked: the command against the
    // object under the cursor (hoveredObject); the point does not decide.
    void fireAtSelectedTarget(engine::Point mouse);
    // The command against `target`: without a charge "weapon recharging";
    // on an enemy ship its whole swarm, on a queen the queen, becomes the
    // assigned targets and the command runs (the charge is spent by the
    // shot); on anything else (or nothing) the targets are let go and "no
    // target" shows.
    void commandFire(GameObject* target);
    // The oldest queued command, once commandSpacing has passed and no
    // command runs.
    void runCommandQueue();
    // Takes the queued command of the same id out and gives a charge back;
    // nothing when none is queued.
    void cancelCommand(const WeaponCommand& command);
    // Called by the turret kinds' update: while a command runs, the first
    // living assigned target (gone ones are dropped) is handed to
    // takeCommandedShot; with none left the command ends.
    void runCommandedFire(float dt);
    // Leaves every assigned target's attacker list and forgets the targets.
    void releaseAssignedTargets();
    // The firing-arc wedge on the HUD: the fill on `fillNode`, the edges on
    // `lineNode` when `drawOutline`; a fill strength above -1 sets the fill's
    // opacity and the line width; `selected` draws it red.
    void drawFiringArc(engine::DrawNode* lineNode, engine::DrawNode* fillNode, bool drawOutline, float fillStrength,
                       bool selected) const;
    // Opacity of the command marker `elapsed` seconds after the command:
    // 1 up to 1.5 s, then down to 0 at 2 s.
    static float commandMarkerOpacity(float elapsed);
    // The yellow marker shows: a disabled module, or armour whose group is
    // broken, of a player ship.
    bool showsDisabledMarker() const;

    bool isTurret() const;
    // A heavy weapon: fires only on the player's command (never on an enemy
    // ship, a queen or a type-31 unit, whose factory clears `commanded`).
    bool isHeavyWeapon() const { return playerControlled && commanded; }

    // Target choice: at most every retargetInterval, or when the target died.
    void selectTarget();
    // Fills inReach (and candidates for player parts) from the battle list.
    void collectCandidates();
    // Turns `rotation` (degrees clockwise) from the current direction toward
    // the aim, the shorter way, at 100 (180 for heavy weapons) degrees a
    // second, slowing within 5 degrees (15 for lasers); returns the error in
    // degrees before the turn.
    float turnTowards(float dt, float& rotation, engine::Point current, engine::Point aim) const;
    // The heading of the mount: the ship's heading plus the part's rotation.
    float mountHeading() const;
    // The direction of a head turned `headAngle` degrees clockwise on the mount.
    engine::Point headingOnMount(float headAngle) const;
    // Beyond range, or outside an arc narrower than 360 degrees.
    bool isOutOfReach(engine::Point point) const;
    // The world position of the queen's reactor nearest to this part; the
    // origin without reactors.
    engine::Point nearestQueenReactorPoint(GameObject& queen) const;
    // The ship hands a module its power line after construction: a turret
    // then decides on its reload marker again (createRechargeDot).
    void setPowerLine(const std::vector<engine::Point>& line);
    // The marker's sprite to reloadMarkerPoint, turned by its spin.
    void placeRechargeDot();
    // Recomputes facing, worldPosition and the arc edges.
    void updateArc();
    // Where the reload marker stands on the power line (design coordinates)
    // and how far along it is, 0..1.
    engine::Point reloadMarkerPoint() const;

    SpaceShip* ship;
    const PartSpec* spec;
    ShipDesignPart* designPart = nullptr;
    // Of an enemy ship or a queen.
    bool enemyOwned = false;
    std::vector<engine::Point> powerLine;
    int32_t partNumber = -1;
    // The firing arc in degrees (360: no arc test).
    float fieldOfView = 360.0f;
    int32_t rotationDegrees = 0;
    int32_t moduleSizeCode = 0;
    // Enemy parts: the first object in reach, no sorting, no type filter.
    bool selectsOwnTargets = false;
    // Cleared by the factory for enemy and type-31 owners.
    bool commanded = true;
    bool playerControlled = false;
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

    // Weapons.
    int32_t targetMode = TargetClosest;
    bool ignoresQueens = false;
    float reloadTime = 1.0f;
    float range = 5000.0f;
    float retargetInterval = 0.5f;
    float lastTargetingTime = 0.0f;
    float lastShotTime = 0.0f;
    GameObject* currentTarget = nullptr;
    GameObject* chosenTarget = nullptr;
    std::vector<GameObject*> inReach;
    std::vector<GameObject*> candidates;
    // Heavy weapons: charges, their regeneration, the running command and
    // the objects the command is aimed at.
    int32_t maxCharges = 1;
    int32_t charges = 1;
    float chargeRegenDuration = 1.0f;
    // Seconds toward the next charge; a double, so that thousands of ticks
    // add up to the whole regeneration without drifting under it.
    double chargeRegenProgress = 0.0;
    float chargeRegenSince = -1.0f;
    float chargeRatio = 1.0f;
    // Attached by the HUD's weapon panel (not owned); null: nothing shows.
    ChargeDisplay* chargeDisplay = nullptr;
    // False while a command runs.
    bool commandReady = true;
    // Least time between two queued commands.
    float commandSpacing = 5.0f;
    float lastCommandTime = 0.0f;
    std::vector<WeaponCommand> commandQueue;
    // The enemies of the running command, in the order they were collected.
    std::vector<GameObject*> assignedTargets;
    // The object of the last command and when it was given (the HUD marker);
    // the marker clears both 2 s after.
    GameObject* commandTarget = nullptr;
    float commandTime = 0.0f;
    // Set by the HUD's weapon panel while the player aims this weapon.
    bool aimingHighlight = false;
    // Arc geometry of the last lateUpdate (world coordinates).
    engine::Point facing;
    engine::Point worldPosition;
    engine::Point arcLeftEdge;
    engine::Point arcRightEdge;
    // Every sprite of the part (none in a headless battle).
    std::vector<engine::Sprite*> sprites;
    // The reload marker runs along the power line; only parts with one show it.
    bool hasReloadMarker = false;
    float reloadMarkerSpin = 0.0f;
    // The marker's sprite on the ship's sprite (none without sheets).
    engine::Sprite* rechargeDot = nullptr;

protected:
    engine::Point mountedPosition() const override { return getWorldPosition(); }
    // One tick of the running command against `target` (the first living
    // assigned target): turn, and fire when lined up. Gun, missile and laser
    // turrets override it; the base has no shot and gives up.
    virtual CommandShot takeCommandedShot(float dt, GameObject& target);
    // A command was given with `point` as its first target's position (the
    // laser aims its beam there); nothing here.
    virtual void setCommandAimPoint(engine::Point point);
    // The weapon values every turret kind takes from its catalogue entry:
    // who controls it, reload time, firing arc and range.
    void applyWeaponEntry();
    // Turns a turret's head toward the direction `want` (turnTowards), keeps
    // its angle on the mount (degrees, within 360) in `headAngle` and turns
    // `head`, when there is one, to it; returns the error before the turn.
    float turnHead(float dt, float& headAngle, engine::Point want, engine::Sprite* head);
    // The catalogue entry's sprite of `layer` (0 to 4) from the run-time
    // sheets, tinted, on `parent` (the owner's sprite when null: then placed
    // at the mount point); listed in `sprites`. Null without sheets or frame.
    engine::Sprite* addPartSprite(int layer, engine::Node* parent, int zOrder, engine::RgbColor tint);
    // Gun, missile or laser turret of the player's side with a power line of
    // two points or more (not one-square), or any part of a queen.
    void createRechargeDot();

private:
    void regenerateCharge(float dt);
    void drawDisabledMarker(engine::DrawNode& node) const;
    void drawCommandMarker(engine::DrawNode& node);
    // The marker's size before zoom: 0.35 of the main sprite's width (the
    // footprint's without sprite), at most 100.
    float markerSize() const;
};

}  // namespace game
