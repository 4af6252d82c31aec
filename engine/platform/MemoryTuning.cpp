#include "engine/platform/MemoryTuning.h"

// Any C library header defines __GLIBC__ when the library is glibc; the test
// below must come after one.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

namespace {
// The largest mmap threshold the C library accepts on 64-bit systems.
constexpr int mmapThreshold = 32 * 1024 * 1024;
constexpr int trimThreshold = 64 * 1024 * 1024;
}  // namespace

bool keepFreedMemoryForReuse() {
#if defined(__GLIBC__)
    // mallopt returns 1 on success. A fixed threshold also ends the library's
    // own adjustment of it, which starts low again after every large free.
    const bool mapping = mallopt(M_MMAP_THRESHOLD, mmapThreshold) == 1;
    const bool trimming = mallopt(M_TRIM_THRESHOLD, trimThreshold) == 1;
    return mapping && trimming;
#else
    return false;
#endif
}

}  // namespace engine
