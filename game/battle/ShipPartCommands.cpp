// Heavy-weapon commands of ShipPart: the player's command onto a swarm or a
// queen, the assigned targets and attacker lists, the running command's
// shot, the charge and its regeneration, and the command queue.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/base/Log.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleHud.h"
#include "game/battle/ChargeDisplay.h"
#include "game/battle/ShipPart.h"
#include "game/battle/SpaceShip.h"
#include "game/battle/SwarmWalk.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

// "%d%%" of the whole percent; a ratio that is not a number shows 0.
std::string percentLabel(float ratio) {
    // The comparison is false for a NaN too, so only a positive number reaches std::min. The cast
    // truncates: 0.459 shows as 45%, and 1.02 is held at 100%.
    const float clamped = ratio > 0.0f ? std::min(ratio, 1.0f) : 0.0f;
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", static_cast<int>(clamped * 100.0f));
    return text;
}

// Entries are matched by objectId, not by pointer, and each entry with that id goes, so a part
// listed twice leaves in one call. A target that is no SpaceShip has no attacker list and is left
// as it is.
void leaveAttackerList(GameObject* target, const GameObject& attacker) {
    if (auto* ship = dynamic_cast<SpaceShip*>(target)) {
        std::erase_if(ship->attackers, [&attacker](const GameObject* entry) {
            return entry != nullptr && entry->objectId == attacker.objectId;
        });
    }
}

}  // namespace

void ShipPart::fireAtSelectedTarget(Point) {
    commandFire(hoveredObject);
}

void ShipPart::commandFire(GameObject* target) {
    // This test comes before releaseAssignedTargets, so a click during recharging leaves a running
    // command and its targets as they were.
    if (charges < 1) {
        showBattleMessage("weapon recharging", 2.0f);
        return;
    }
    // The unit type is read only behind this flag; a null or gone target must not be dereferenced.
    const bool live = !isObjectGone(target);
    const bool swarmShip = live && target->unitType == UNIT_ENEMY_RECON_SHIP;
    const bool queen = live && target->unitType == UNIT_ENEMY_QUEEN;
    // The old targets have to be let go before assignedTargets is refilled, or their attacker
    // lists would keep this part.
    releaseAssignedTargets();
    if (!swarmShip && !queen) {
        // A command that was running keeps running; it ends for lack of targets.
        showBattleMessage("no target", 1.0f);
        return;
    }
    if (swarmShip) {
        collectLinkedSwarm(target, assignedTargets);
    } else {
        assignedTargets.push_back(target);
    }
    for (GameObject* assigned : assignedTargets) {
        if (auto* attacked = dynamic_cast<SpaceShip*>(assigned)) {
            attacked->attackers.push_back(this);
        }
    }
    // The first target is also the one runCommandedFire hands to takeCommandedShot, so the aim
    // starts on the object that will be shot at.
    setCommandAimPoint(assignedTargets.front()->getPosition());
    // Clearing the flag is what starts the command: runCommandedFire acts on it in the next
    // update. No charge is taken here, so a command that is given up costs nothing.
    commandReady = false;
    commandTarget = target;
    commandTime = battleClock;
}

void ShipPart::releaseAssignedTargets() {
    for (GameObject* assigned : assignedTargets) {
        leaveAttackerList(assigned, *this);
    }
    assignedTargets.clear();
}

void ShipPart::runCommandedFire(float dt) {
    if (!isHeavyWeapon() || commandReady) {
        return;
    }
    // Only the front is pruned. With gone, living, gone in the list, the first is erased, the
    // second is served, and the third stays until it reaches the front.
    while (!assignedTargets.empty() && isObjectGone(assignedTargets.front())) {
        leaveAttackerList(assignedTargets.front(), *this);
        assignedTargets.erase(assignedTargets.begin());
    }
    if (assignedTargets.empty()) {
        commandReady = true;
        return;
    }
    switch (takeCommandedShot(dt, *assignedTargets.front())) {
        case CommandShot::Fired:
            lastShotTime = battleClock;
            // The shot empties the weapon whatever maxCharges is: with two charges, a full refill
            // takes two whole regeneration periods.
            charges = 0;
            chargeRegenSince = battleClock;
            commandReady = true;
            break;
        case CommandShot::GivenUp:
            commandReady = true;
            break;
        case CommandShot::Aiming:
            break;
    }
}

ShipPart::CommandShot ShipPart::takeCommandedShot(float, GameObject&) {
    return CommandShot::GivenUp;
}

void ShipPart::setCommandAimPoint(Point) {}

void ShipPart::regenerateCharge(float dt) {
    if (maxCharges <= 0) {
        return;
    }
    // chargeRegenSince only switches regeneration on, by being positive; the elapsed time is
    // summed in chargeRegenProgress. With a duration of 10 s, 2.5 s of ticks give a ratio of 0.25
    // and the label 25%.
    if (charges < maxCharges && chargeRegenSince > 0.0f) {
        chargeRegenProgress += static_cast<double>(dt);
        chargeRatio = static_cast<float>(chargeRegenProgress / static_cast<double>(chargeRegenDuration));
        if (chargeDisplay != nullptr) {
            chargeDisplay->showCharge(chargeRatio, percentLabel(chargeRatio));
        }
        if (chargeRatio >= 1.0f) {
            ++charges;
            chargeRegenSince = battleClock;
            chargeRatio = 1.0f;
            if (chargeDisplay != nullptr) {
                chargeDisplay->showCharge(1.0f, percentLabel(1.0f));
            }
            chargeRegenProgress = 0.0;
            logMessage("LARGE TURRET AMMO REGENED: %f", static_cast<double>(battleClock));
        }
    }
    // This also switches regeneration off when cancelCommand has given the missing charge back in
    // the meantime.
    if (charges >= maxCharges) {
        chargeRegenSince = -1.0f;
    }
}

void ShipPart::runCommandQueue() {
    // The spacing must be exceeded, not just met: after a command at 10 s with a spacing of 5 s,
    // the next one waits until the clock is past 15 s.
    if (commandQueue.empty() || !(battleClock - lastCommandTime > commandSpacing) || !commandReady) {
        return;
    }
    logMessage("EXECUTING COMMAND: %f", static_cast<double>(battleClock));
    // A copy is needed because erasing the front entry would invalidate a reference to it.
    const WeaponCommand oldest = commandQueue.front();
    commandQueue.erase(commandQueue.begin());
    executeCommand(oldest);
    lastCommandTime = battleClock;
    commandReady = false;
}

void ShipPart::cancelCommand(const WeaponCommand& command) {
    // The command may be the queued entry itself: read its id before erasing.
    const int32_t id = command.id;
    const auto queued = std::find_if(commandQueue.begin(), commandQueue.end(),
                                     [id](const WeaponCommand& entry) { return entry.id == id; });
    if (queued == commandQueue.end()) {
        return;
    }
    commandQueue.erase(queued);
    // The cap keeps a cancelled command from raising a full weapon above maxCharges: with 1 of 1
    // it stays at 1.
    charges = std::min(charges + 1, maxCharges);
}

void ShipPart::executeCommand(const WeaponCommand& command) {
    logMessage("executing_command: %d", command.kind);
}

}  // namespace game
