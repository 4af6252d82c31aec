// The libFuzzer program: one binary for every target, which one chosen by
// the environment variable TESSARY_FUZZ_TARGET (tools/fuzz.sh sets it).

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FuzzTargets.h"

namespace {
fuzz::Entry chosenEntry = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* name = std::getenv("TESSARY_FUZZ_TARGET");
    for (const fuzz::Target& target : fuzz::targets()) {
        if (name != nullptr && std::strcmp(name, target.name) == 0) {
            chosenEntry = target.entry;
        }
    }
    if (chosenEntry == nullptr) {
        std::fprintf(stderr, "Set TESSARY_FUZZ_TARGET to one of:");
        for (const fuzz::Target& target : fuzz::targets()) {
            std::fprintf(stderr, " %s", target.name);
        }
        std::fprintf(stderr, "\n");
        std::exit(2);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) { return chosenEntry(data, size); }
