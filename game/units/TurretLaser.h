#pragma once
// The laser turret (UNIT_TYPE 21): a head that turns toward its target and,
// once it points within 5 degrees and is charged, holds a beam for its beam
// duration. Every tick of the beam the first enemy ship, queen, planet or
// asteroid on the beam's line out to the turret's range (or a shield bubble
// in front of a ship) takes damage per second x dt; then the laser recharges.
// An automatic laser chooses its own targets and ends its beam early when the
// target dies; a heavy (commanded) laser fires one beam per command at the
// ships the command assigned (ShipPart::commandFire), spending its charge when
// the beam starts, and recharges its beam in 2 s.
//
// The per-tick hit runs in update; the late update (every frame) times the
// beam out, recomputes its geometry from the head's direction, opens it over
// a quarter second and closes it over another, and hands the frame to the
// beam view (LaserBeamView.h) when the battle has the effect sheet. The beam's
// state is kept as values so headless battles run the same. Its looping sound
// follows the ship and is as loud as the beam is wide. Main thread only.

#include <cstdint>
#include <memory>

#include "engine/base/Geometry.h"
#include "game/battle/ShipPart.h"
#include "game/units/LaserBeamView.h"

namespace game {

struct SoundObject;

class TurretLaser : public ShipPart {
public:
    static constexpr float fireErrorDegrees = 5.0f;
    static constexpr float retargetSeconds = 0.5f;
    // A heavy laser's beam recharges in this time.
    static constexpr float commandedChargeSeconds = 2.0f;
    // The beam opens (and closes) over this time.
    static constexpr float openingSeconds = 0.25f;
    // Never drawn thinner than this many pixels on screen.
    static constexpr float thinnestOnScreen = 5.0f;
    // A query that stops more than this short of the full range is a hit.
    static constexpr float hitMargin = 4.0f;

    TurretLaser(SpaceShip* owner, const PartSpec* entry, engine::Point mount);
    ~TurretLaser() override;

    // Nothing while the ship is dead or the laser disabled.
    void drawHudPass1(engine::DrawNode* first, engine::DrawNode* second) override;
    void update(float dt) override;
    // The beam's timing, geometry and drawing (drawBeam).
    void lateUpdate(float value) override;
    // The ship's death leaves the turret on the hidden hull.
    void kill() override {}
    void setDisabled(bool flag) override;
    void stopEffects() override;
    void hashState(StateHasher& hasher) const override;

    // Keeps the command's point and stamps the command time.
    void executeCommand(const WeaponCommand& command) override;
    // Starts a beam clock toward a point.
    virtual void setTargetPoint(engine::Point point);

    // One tick of the beam along `direction`: the hit and its damage.
    void fireBeam(engine::Point direction, float dt);
    // Ends the beam; the recharge starts now.
    void stopBeam();
    // The shot sound and the beam's loop (which follows the ship).
    void startBeamSound();
    // The late update's beam work.
    void drawBeam();

    bool isBeamOn() const { return beamStartTime > 0.0f; }
    // Charged for a new beam: the recharge after the last beam is over.
    bool isCharged() const;
    // Where the beam starts, in battle coordinates.
    engine::Point beamOrigin() const;
    // The head's pointing direction in battle coordinates.
    engine::Point headDirection() const;
    // The full beam width at the current zoom: never thinner than 5 pixels.
    float fullWidth() const;

    engine::Point targetPoint;
    float beamSeconds = 0.0f;
    float damagePerSecond = 0.0f;
    float beamStartTime = -1.0f;
    float beamFiringTime = 0.0f;
    engine::RgbColor beamColour{255, 255, 255};
    float beamEndTime = -1.0f;
    float chargeSeconds = 0.0f;
    float beamWidth = 0.0f;
    float beamWidthMax = 30.0f;
    float beamWidthFactor = 1.5f;
    float glowScale = 1.0f;
    float lastRetarget = 0.0f;
    // Degrees clockwise, relative to the turret's mount rotation.
    float headAngle = 0.0f;
    // The last frame's beam (battle coordinates) and what it showed.
    BeamFrame frame;
    bool beamShown = false;
    // The shader's "beam_lenght": the distance to the hit point, -1 without.
    float beamLength = -1.0f;
    // Loudness of the loop, 0..1 (the beam's width over its full width).
    float loopVolume = 0.0f;
    // The last tick's beam end and whether it struck something.
    engine::Point tickBeamEnd;
    bool tickHit = false;
    // Beams started, for the HUD and the tests.
    int32_t beamsFired = 0;

protected:
    // A command's beam starts on its first assigned target.
    void setCommandAimPoint(engine::Point point) override { targetPoint = point; }

private:
    // Turns the head toward the aim point; the error in degrees.
    float aimAt(float dt, engine::Point aim);
    // The beam's end from the origin along the head: the hit point or the
    // full-range point; true on a hit.
    bool traceBeam(engine::Point origin, engine::Point direction, engine::Point& end) const;
    void renderBeam(bool hit, engine::Point origin, engine::Point end);
    void updateCommanded(float dt);
    void updateAutomatic(float dt);
    SoundObject* loopSound() const;
    void stopLoopSound();
    float headLength() const;

    std::unique_ptr<LaserBeamView> view_;
    // The serial of the loop's sound object (the audio manager owns it).
    int loopSerial_ = 0;
    engine::Sprite* headSprite_ = nullptr;
    engine::Point beamOriginLocal_;
    engine::Point headCentre_;
};

}  // namespace game
