// Per-frame costs of the object model: autoreleasing and draining the frame's
// objects, and text-keyed dictionary look-ups (sprite frames, caches).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"

using namespace engine;

// One item is one object. The drain belongs inside the timed loop, since it is half of the cost
// measured and keeps objects from piling up between iterations.
static void autoreleaseAndDrain(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < objects; ++i) {
            (new Object())->autorelease();
        }
        AutoreleasePoolStack::instance()->pop();
    }
    // Counts objects, not drains: 50 iterations at 1,000 objects are 50,000 items.
    state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(autoreleaseAndDrain)->Arg(1000)->Arg(10000);

// Keys and values are made before the timed loop, so only the look-ups are measured.
static void dictionaryLookup(benchmark::State& state) {
    auto* dictionary = new Dictionary();
    std::vector<std::string> keys;
    for (int i = 0; i < state.range(0); ++i) {
        keys.push_back("frame_" + std::to_string(i) + ".png");
        auto* value = new String(keys.back());
        dictionary->setObjectForKey(value, keys.back());
        value->release();
    }
    std::size_t i = 0;
    for (auto _ : state) {
        // The index wraps, so with 100 keys look-up 100 asks for key 0 again.
        benchmark::DoNotOptimize(dictionary->objectForKey(keys[i++ % keys.size()]));
    }
    dictionary->release();
}
BENCHMARK(dictionaryLookup)->Arg(100)->Arg(5000);
