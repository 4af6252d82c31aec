#pragma once
// One entry of a heavy weapon's command queue: what to do (a kind, logged
// when it runs), against what (an object, or a point that follows the
// object while it lives), and the flag the HUD sets when the player wants it
// cancelled. Commands are values: the queue owns its copies.

#include <cstdint>

#include "engine/base/Geometry.h"

namespace game {

class GameObject;

struct WeaponCommand {
    int32_t kind = 0;
    // Set by the HUD; the HUD then hands the command to ShipPart::cancelCommand.
    bool cancelRequested = false;
    // Tells queued commands apart.
    int32_t id = 0;
    // Not owned; null for a command on a point.
    GameObject* target = nullptr;
    engine::Point targetPoint;
};

}  // namespace game
