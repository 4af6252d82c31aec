/*
 * Counts a slot's ship construction down turn by turn and screens design file names. A build
 * duration of 3 finishes on the third call, and the slot already holds its finished state when the
 * completion callback runs.
 */
#include "game/shell/FleetSlot.h"

#include "engine/base/Log.h"
#include "game/shell/ProfileServices.h"

namespace game {

using engine::logMessage;

void FleetSlot::advanceBuild() {
    if (buildStartTurn < 0) {
        return;
    }
    buildDuration -= 1;
    logMessage("UPDATING BUILD_SLOT: %d TURNS_LEFT: %d", slotNumber, buildDuration);
    if (buildDuration > 0) {
        return;
    }
    healthRatio = 1.0f;
    buildStartTurn = -1;
    buildDuration = -1;
    buildCost = -1.0f;
    logMessage("SHIP BUILD COMPLET FOR SLOT: %d", slotNumber);
    if (const auto& complete = profileServices().shipBuildComplete) {
        complete(slotNumber);
    }
}

bool isSafeShipFileName(std::string_view name) {
    if (name.empty() || name.size() > 255 || name == "." || name.find("..") != std::string_view::npos) {
        return false;
    }
    for (char c : name) {
        // Unsigned, since a signed char would make bytes from 0x80 up negative and reject them as
        // control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || byte < 0x20 || byte == 0x7f) {
            return false;
        }
    }
    return true;
}

}  // namespace game
