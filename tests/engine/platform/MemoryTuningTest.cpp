#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdlib>
#include <vector>

#include "engine/platform/MemoryTuning.h"

namespace {

long minorPageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// A frame of a driver's working set: many 64 KB blocks and one large buffer,
// each page touched, all freed again.
void allocateLikeAFrame() {
    std::vector<char*> blocks;
    for (int i = 0; i < 160; ++i) {
        blocks.push_back(static_cast<char*>(std::malloc(64 * 1024)));
    }
    auto* large = static_cast<char*>(std::malloc(5 * 1024 * 1024));
    blocks.push_back(large);
    for (std::size_t b = 0; b + 1 < blocks.size(); ++b) {
        for (int offset = 0; offset < 64 * 1024; offset += 4096) {
            blocks[b][offset] = 1;
        }
    }
    for (int offset = 0; offset < 5 * 1024 * 1024; offset += 4096) {
        large[offset] = 1;
    }
    for (char* block : blocks) {
        std::free(block);
    }
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitizerAllocator = true;
#else
constexpr bool sanitizerAllocator = false;
#endif

// With glibc's own allocator the memory of one frame is reused by the next
// with no fresh page; a sanitizer's allocator ignores the settings.
TEST(MemoryTuningTest, FreedFrameMemoryIsReusedWithoutNewPages) {
    const bool tuned = engine::keepFreedMemoryForReuse();
    if (sanitizerAllocator) {
        EXPECT_FALSE(tuned);
        GTEST_SKIP() << "the sanitizer's allocator stands in for the C library's";
    }
    ASSERT_TRUE(tuned);
    allocateLikeAFrame();
    const long before = minorPageFaults();
    for (int frame = 0; frame < 20; ++frame) {
        allocateLikeAFrame();
    }
    // Untuned, each frame faults its 10 MB in again (about 2,500 faults).
    EXPECT_LT(minorPageFaults() - before, 200);
}

}  // namespace
