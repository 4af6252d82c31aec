/*
 * Both generators are function-local thread statics, built at a thread's first call, so threads
 * share no state.
 */
#include "engine/base/Random.h"

namespace engine {

RandomGenerator& threadRandom() {
    thread_local RandomGenerator generator(1);
    return generator;
}

RandomGenerator& visualRandom() {
    thread_local RandomGenerator generator(0x5eedu);
    return generator;
}

}  // namespace engine
