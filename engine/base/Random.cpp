#include "engine/base/Random.h"

namespace engine {

RandomGenerator& threadRandom() {
    thread_local RandomGenerator generator(1);
    return generator;
}

}  // namespace engine
