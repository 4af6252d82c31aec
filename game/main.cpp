// The tessary executable: the start-up sequence lives in game/shell.
#include <cstdint>

#include "game/shell/ProgramEntry.h"

// Hybrid-graphics drivers on other platforms look for these to prefer the
// discrete GPU; on Linux they are inert.
extern "C" {
__attribute__((visibility("default"), used)) uint32_t NvOptimusEnablement = 1;
__attribute__((visibility("default"), used)) int32_t AmdPowerXpressRequestHighPerformance = 1;
}

int main() {
    return game::runProgram();
}
