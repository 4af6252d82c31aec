// The leak checker over a library loaded at run time (as the GL driver's
// compiler is) whose thread-local block lands where the sanitizer runtime
// misreads it (engine/base/SanitizerDefaults.h): with the runtime's record of
// such blocks on, the check's tracer faults and the whole program ends.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/SanitizerDefaults.h"

#if defined(TESSARY_ADDRESS_SANITIZER)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

template <typename Function>
Function symbol(void* library, const char* name) {
    return reinterpret_cast<Function>(dlsym(library, name));
}

std::uintptr_t pageOffset(const void* at) {
    return reinterpret_cast<std::uintptr_t>(at) & 4095u;
}

}  // namespace

TEST(LeakCheckTest, LoadedLibrarysThreadLocalBlockAtAPageStartIsScannedWithoutBreakingTheCheck) {
#if !defined(TESSARY_ADDRESS_SANITIZER)
    GTEST_SKIP() << "a build without AddressSanitizer has no leak checker";
#else
    void* library = dlopen(std::string(TESSARY_THREAD_LOCAL_MODULE).c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    const auto threadLocalBlock = symbol<void* (*)()>(library, "threadLocalBlock");
    const auto holdAllocation = symbol<void (*)(std::size_t)>(library, "holdAllocation");
    const auto releaseAllocation = symbol<void (*)()>(library, "releaseAllocation");
    ASSERT_TRUE(threadLocalBlock != nullptr && holdAllocation != nullptr && releaseAllocation != nullptr);

    // Chunks of the block's size come one after another, 64 bytes apart:
    // take them until the next one's memory starts 16 bytes into a page.
    std::vector<void*> filler;
    filler.reserve(4096);
    for (int i = 0; i < 4096; ++i) {
        filler.push_back(std::malloc(40));
        if (filler.size() < 2) {
            continue;
        }
        const auto last = reinterpret_cast<std::intptr_t>(filler.back());
        const std::intptr_t step = last - reinterpret_cast<std::intptr_t>(filler[filler.size() - 2]);
        if ((step == 64 || step == -64) && pageOffset(reinterpret_cast<void*>(last + step)) == 16) {
            break;
        }
    }
    void* block = threadLocalBlock();
    ASSERT_EQ(pageOffset(block), 16u) << "the block was not placed where the runtime misreads it";
    holdAllocation(100);

    // The check runs to its end (a tracer fault would end the program here)
    // and finds the allocation held by the block.
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);

    releaseAllocation();
    for (void* chunk : filler) {
        std::free(chunk);
    }
    dlclose(library);
#endif
}
