// The tessary executable: the start-up sequence lives in game/app.
#include <cstdint>

#include <cstring>

#include "engine/base/SanitizerDefaults.h"
#include "engine/platform/MemoryTuning.h"
#include "game/app/DataCheck.h"
#include "game/app/ProgramEntry.h"

// Hybrid-graphics drivers on other platforms look for these to prefer the
// discrete GPU; on Linux they are inert.
extern "C" {
__attribute__((visibility("default"), used)) uint32_t NvOptimusEnablement = 1;
__attribute__((visibility("default"), used)) int32_t AmdPowerXpressRequestHighPerformance = 1;
}

#if defined(TESSARY_ADDRESS_SANITIZER)
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return engine::sanitizerDefaultOptions;
}
#endif

int main(int argc, char** argv) {
    // Before the GL driver starts allocating its per-frame buffers.
    engine::keepFreedMemoryForReuse();
    if (argc > 1 && std::strcmp(argv[1], "--check-data") == 0) {
        return game::runDataCheck(argc > 2 ? argv[2] : "");
    }
    return game::runProgram();
}
