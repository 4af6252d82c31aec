#pragma once
// Process-wide limits of the galaxy model that other subsystems reset.

#include <cstdint>

namespace game {

// Queens a star system holds before adding one more is warned about; every
// new player profile sets it back to 4.
extern int32_t maxQueensPerSystem;

}  // namespace game
