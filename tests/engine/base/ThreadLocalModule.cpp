// A library loaded at run time with a thread-local block of its own, for
// LeakCheckTest: 40 bytes, which the heap gives a 64-byte chunk (with its
// 16-byte header), the same as a 40-byte malloc.
#include <cstdlib>

namespace {
thread_local void* held[5];
}  // namespace

extern "C" {

// The first call on a thread makes the thread's block.
void* threadLocalBlock() {
    return held;
}

// Keeps an allocation whose only pointer is in the block.
void holdAllocation(std::size_t bytes) {
    held[0] = std::malloc(bytes);
}

void releaseAllocation() {
    std::free(held[0]);
    held[0] = nullptr;
}

}  // extern "C"
