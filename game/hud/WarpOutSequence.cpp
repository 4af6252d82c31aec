/*
 * Times a fleet's retreat against the battle clock. A press stores the start time, and later
 * updates compare the time elapsed with growing limits to fade the ships out, move them to the
 * parking point and finally mark the mothership as retreating. Flags keep the fade and the parking
 * from repeating, and the returned steps tell the caller what happened in that update. The ships
 * come from a list that is refreshed at intervals, apart from the mothership, which is looked up
 * anew.
 */
#include "game/hud/WarpOutSequence.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ActionColors.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleHud.h"
#include "game/battle/CollisionWorld.h"
#include "game/battle/GameLayer.h"
#include "game/battle/ShipPart.h"
#include "game/battle/SpaceShip.h"
#include "game/gui/ColorHelpers.h"
#include "game/shell/GameState.h"
#include "game/shell/UnitType.h"
#include "game/units/MotherShip.h"

namespace game {

namespace {

constexpr float quarterTurn = 1.5707963f;

// Types not listed here are neither faded nor parked. The mothership is handed to both steps
// separately.
bool isFleetType(int32_t unitType) {
    switch (unitType) {
        case UNIT_FIGHTER_SHIP:
        case UNIT_RECON_SHIP:
        case UNIT_BOMBER_SHIP:
        case UNIT_FRIGATE_SHIP:
        case UNIT_ESCAPE_SHIP:
        case UNIT_PROTECTION_POINT:
            return true;
        default:
            return false;
    }
}

void fadeSprite(engine::Sprite* sprite, float seconds) {
    if (sprite != nullptr) {
        sprite->startAction(engine::FadeOut::create(seconds));
    }
}

}  // namespace

// Returns a new list of plain pointers, empty without a battle layer; units that are gone are
// skipped even if still marked selected.
std::vector<SpaceShip*> WarpOutHost::selectedShips() {
    std::vector<SpaceShip*> ships;
    if (currentGameLayer == nullptr) {
        return ships;
    }
    for (AIObject* unit : currentGameLayer->playerShips) {
        auto* ship = dynamic_cast<SpaceShip*>(unit);
        if (ship != nullptr && ship->selected && !isObjectGone(ship)) {
            ships.push_back(ship);
        }
    }
    return ships;
}

// An object that is not a SpaceShip has just its own sprite faded. For ships the part sprites get
// their own fade actions, and the trails are switched off at once instead of fading.
void fadeOutShip(GameObject& object, float seconds) {
    fadeSprite(object.sprite, seconds);
    auto* ship = dynamic_cast<SpaceShip*>(&object);
    if (ship == nullptr) {
        return;
    }
    for (ShipPart* part : ship->parts) {
        if (part == nullptr) {
            continue;
        }
        for (engine::Sprite* sprite : part->sprites) {
            fadeSprite(sprite, seconds);
        }
    }
    for (const std::unique_ptr<EngineTrail>& trail : ship->trails) {
        trail->disabled = true;
    }
}

WarpOutSequence::WarpOutSequence(WarpOutHost* host) : host_(host) {}

MotherShip* WarpOutSequence::motherShip() { return dynamic_cast<MotherShip*>(getMotherShip()); }

// The checks come before any change, so a refused press leaves orders, camera and start time
// untouched.
WarpOutSequence::Press WarpOutSequence::press() {
    if (GameState::instance().testBattle) {
        showBattleMessage("can't retreat from test battle", refusalSeconds);
        return Press::RefusedTestBattle;
    }
    if (isRunning()) {
        return Press::AlreadyRunning;
    }
    // Before the battle's first frame there is no time to count from.
    if (battleClock <= 0.0f) {
        return Press::RefusedClockNotRunning;
    }
    engine::logMessage("ACTIVATE WARP OUT OF SYSTEM");
    start_ = battleClock;
    if (host_ != nullptr) {
        for (SpaceShip* ship : host_->selectedShips()) {
            ship->clearOrders();
        }
    }
    MotherShip* mother = motherShip();
    if (mother != nullptr && currentGameLayer != nullptr) {
        currentGameLayer->startCameraGlide(mother->getPosition(), cameraGlideSeconds);
    }
    return Press::Started;
}

// Zero while idle, so secondsLeft then gives the full countdown.
float WarpOutSequence::elapsed() const { return isRunning() ? battleClock - start_ : 0.0f; }

float WarpOutSequence::secondsLeft() const { return countdownSeconds - elapsed(); }

std::string WarpOutSequence::countdownText() const {
    const float left = secondsLeft();
    if (left <= 0.0f) {
        return "0.0";
    }
    const int whole = static_cast<int>(left);
    // Digits are cut off, not rounded, and the second pair is hundredths of a second: 7.25 left
    // gives "07:25".
    const int hundredths = static_cast<int>((left - static_cast<float>(whole)) * 100.0f);
    char text[16];
    std::snprintf(text, sizeof(text), "%02d:%02d", whole, hundredths);
    return text;
}

engine::RgbColor WarpOutSequence::countdownColor() const {
    // The clamp matters after the countdown, when the time left is negative but the run goes on.
    // The hue falls from 120 (green) through 60 at half time (yellow) to 0 (red).
    const float share = std::clamp(secondsLeft() / countdownSeconds, 0.0f, 1.0f);
    return colorFromHsl(static_cast<int>(share * 120.0f), 100, 50);
}

// Grows quickly at first and eases out along a quarter sine. A sprite 300 high ends at 300 / 200 *
// 2 = 3, and is already at about 2.12 halfway.
float WarpOutSequence::effectScale(float motherSpriteHeight) const {
    const float share = std::min(elapsed(), countdownSeconds) / countdownSeconds;
    return motherSpriteHeight / 200.0f * 2.0f * std::sin(share * quarterTurn);
}

// The limits are tested one after another without else, so a large jump of the clock can trigger
// several steps in one call.
WarpOutSequence::Steps WarpOutSequence::update() {
    Steps steps;
    if (isRunning()) {
        const float e = elapsed();
        MotherShip* mother = motherShip();
        if (secondsLeft() <= 0.0f && !fadeStarted_) {
            startFade(mother);
            steps.fadeStarted = true;
        }
        // Falls in a straight line from 1 at the press to 0 at parkSeconds, not from the start of
        // the fade; a quarter of the way in it is 0.75. The min keeps it from going below 0.
        fleetFade = 1.0f - std::min(e, parkSeconds) / parkSeconds;
        if (e >= parkSeconds && !parked_) {
            park(mother);
            steps.parked = true;
        }
        if (e >= retreatSeconds) {
            engine::logMessage("RETREATING!");
            if (mother != nullptr) {
                mother->retreating = true;
            }
            // Ends the run, so elapsed is 0 again from here on.
            start_ = -1.0f;
            steps.retreated = true;
        }
    }
    // Runs with or without a retreat, and after the steps above: a fade or parking in this call
    // used the earlier list, without ships added since.
    if (battleClock - fleetListTime_ > fleetListInterval) {
        rebuildFleet();
    }
    return steps;
}

// A missing mothership does not stop the fleet's fade or the hiding of the HUD.
void WarpOutSequence::startFade(MotherShip* mother) {
    if (mother != nullptr) {
        // A hold set after the battle's first seconds is left as it is.
        if (!(battleClock > countdownSeconds && mother->holdFlag)) {
            mother->holdFlag = true;
        }
        fadeOutShip(*mother, fadeSeconds);
    }
    for (GameObject* ship : fleet_) {
        fadeOutShip(*ship, fadeSeconds);
    }
    fadeStarted_ = true;
    if (currentGameLayer != nullptr && currentGameLayer->hud != nullptr) {
        currentGameLayer->hud->hideHud();
    }
}

// The ships and the mothership are sent to the same point; list entries that are not a SpaceShip
// stay where they are.
void WarpOutSequence::park(MotherShip* mother) {
    const engine::Point parking = battleParkingPoint();
    for (GameObject* object : fleet_) {
        if (auto* ship = dynamic_cast<SpaceShip*>(object)) {
            ship->moveWithMotherShip(parking.x, parking.y);
        }
    }
    if (mother != nullptr) {
        mother->moveWithMotherShip(parking.x, parking.y);
    }
    if (host_ != nullptr) {
        host_->hideBattleLabels();
    }
    parked_ = true;
}

void WarpOutSequence::rebuildFleet() {
    // Cleared even without a battle layer, so no pointers into an earlier one are kept.
    fleet_.clear();
    if (currentGameLayer != nullptr) {
        for (GameObject* object : currentGameLayer->objects) {
            if (isFleetType(object->unitType) && !isObjectGone(object)) {
                fleet_.push_back(object);
            }
        }
    }
    fleetListTime_ = battleClock;
}

}  // namespace game
