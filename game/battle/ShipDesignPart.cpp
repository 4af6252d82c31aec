/*
 * Gives each new part record its serial from a process-wide atomic counter.
 */
#include "game/battle/ShipDesignPart.h"

#include <atomic>

namespace game {

namespace {
std::atomic<int32_t> lastSerial{0};
}  // namespace

ShipDesignPart::ShipDesignPart() : serial(lastSerial.fetch_add(2) + 2) {}

}  // namespace game
