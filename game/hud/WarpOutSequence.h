#pragma once
// The battle side of the fleet's warp out of a star system, timed by
// battleClock from the press of the retreat button: a 5-second countdown,
// then the fleet fades (its ships hold, their sprites fade over 2 s, their
// engine trails stop), at 7 s every ship is parked off the map, and at 9 s
// the mothership's retreat flag is set, which the battle's end check turns
// into a retreat. Meanwhile the glow of the player's ships (fleetFade) sinks
// from 1 to 0 over 7 s. There is no cancel.
//
// The fleet list holds the player's ships other than the mothership; it is
// rebuilt from the battle's objects once a second, so a ship that joins the
// battle during the countdown fades and parks with the others. It holds no
// reference: the battle owns the ships, and dead ones stay in the battle's
// object list until the battle is released.
//
// What the retreat needs of the HUD goes through WarpOutHost; every entry has
// a default, so the sequence runs in a battle without a HUD. The panel that
// shows the countdown (WarpControlsPanel) owns one; tests drive it on a
// headless battle. Main thread only: it changes battle objects.

#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace game {

class GameObject;
class MotherShip;
class SpaceShip;

class WarpOutHost {
public:
    virtual ~WarpOutHost() = default;
    // The ships whose orders the press clears: by default the player's ships
    // with their selected flag.
    virtual std::vector<SpaceShip*> selectedShips();
    // The HUD's "outside defense area" warning, its timer label and its
    // notification line go away when the fleet is parked; nothing by default.
    virtual void hideBattleLabels() {}

protected:
    WarpOutHost() = default;
    WarpOutHost(const WarpOutHost&) = default;
    WarpOutHost& operator=(const WarpOutHost&) = default;
};

class WarpOutSequence {
public:
    static constexpr float countdownSeconds = 5.0f;
    static constexpr float parkSeconds = 7.0f;
    static constexpr float retreatSeconds = 9.0f;
    static constexpr float fadeSeconds = 2.0f;
    static constexpr float fleetListInterval = 1.0f;
    static constexpr float cameraGlideSeconds = 0.5f;
    // After a test battle's refusal.
    static constexpr float refusalSeconds = 3.0f;

    enum class Press { Started, RefusedTestBattle, RefusedClockNotRunning, AlreadyRunning };
    // What one update did, for the panel's view.
    struct Steps {
        bool fadeStarted = false;
        bool parked = false;
        bool retreated = false;
    };

    explicit WarpOutSequence(WarpOutHost* host = nullptr);

    // The retreat button: refused in a test battle (with the message) and
    // while battleClock is still 0; ignored while a retreat runs. Otherwise
    // the retreat starts now: the selected ships' orders are cleared and the
    // camera glides to the mothership.
    Press press();
    // Every frame.
    Steps update();

    // From the press until the retreat flag is set.
    bool isRunning() const { return start_ >= 0.0f; }
    float start() const { return start_; }
    // battleClock - start; 0 while no retreat runs.
    float elapsed() const;
    bool fadeStarted() const { return fadeStarted_; }
    bool parked() const { return parked_; }
    const std::vector<GameObject*>& fleet() const { return fleet_; }

    // The countdown as the time label shows it: "%02d:%02d" of the seconds
    // left and their hundredths, "0.0" once none are left.
    std::string countdownText() const;
    // Green with the whole countdown left, red at its end.
    engine::RgbColor countdownColor() const;
    // The warp effect's scale until the fade: (the mothership sprite's
    // height / 200) x 2 x sin of the countdown's share of 90 degrees.
    float effectScale(float motherSpriteHeight) const;

    // The battle's mothership, or null.
    static MotherShip* motherShip();

private:
    void rebuildFleet();
    void startFade(MotherShip* mother);
    void park(MotherShip* mother);
    float secondsLeft() const;

    WarpOutHost* host_;
    float start_ = -1.0f;
    bool fadeStarted_ = false;
    bool parked_ = false;
    std::vector<GameObject*> fleet_;
    float fleetListTime_ = 0.0f;
};

// Fades a battle object out over `seconds`: its sprite and, for a ship, every
// sprite of its parts; a ship's engine trails stop being sampled and drawn.
void fadeOutShip(GameObject& object, float seconds);

}  // namespace game
