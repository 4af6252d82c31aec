/*
 * Folds values one after another into a running 64-bit hash; the typed methods all end in
 * addBytes, so the order of calls and the machine's byte order shape the digest.
 */
#include "game/battle/StateHasher.h"

#include <cmath>
#include <cstring>

namespace game {

void StateHasher::addBytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash_ ^= bytes[i];
        hash_ *= 1099511628211ull;
    }
}

void StateHasher::addInt(int64_t value) {
    addBytes(&value, sizeof value);
}

void StateHasher::addFloat(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    addBytes(&bits, sizeof bits);
}

void StateHasher::addRounded(float value, float step) {
    // llround has no defined result for NaN, so a fixed integer stands in.
    if (std::isnan(value)) {
        addInt(INT64_MIN);
        return;
    }
    // With a step of 0.1, both 0.26 and 0.31 hash as 3.
    addInt(std::llround(static_cast<double>(value) / static_cast<double>(step)));
}

}  // namespace game
