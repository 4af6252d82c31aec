/*
 * Stores 64-bit keys in an open-addressed table where a slot counts as filled only while its stamp
 * equals the current generation. insert probes slot by slot from the key's hash, and clear empties
 * the table by raising the generation. Keys are not removed singly, so a probe may stop at the
 * first unfilled slot.
 */
#include "game/battle/PairKeySet.h"

#include <cstdlib>

#include "engine/base/Log.h"

namespace game {

namespace {

constexpr std::size_t initialSlots = 1024;

uint64_t fnv1a(int64_t key) {
    uint64_t hash = 14695981039346656037ull;
    auto bits = static_cast<uint64_t>(key);
    for (int i = 0; i < 8; ++i) {
        hash ^= bits & 0xffu;
        hash *= 1099511628211ull;
        bits >>= 8;
    }
    return hash;
}

}  // namespace

PairKeySet::PairKeySet() : slots_(initialSlots) {}

int64_t PairKeySet::pairKey(int64_t a, int64_t b) {
    // The gap term separates pairs with equal products: 3 and 5 give 15 + 0 = 15, while 1 and 15
    // give 15 + 42 = 57.
    const int64_t gap = std::llabs(a - b) - 1;
    int64_t product = 0;
    int64_t key = 0;
    if (a < 0 || b < 0 || __builtin_mul_overflow(a, b, &product) ||
        __builtin_add_overflow(product, gap * gap / 4, &key)) {
        engine::logMessage("KEY ERROR!");
        return -1;
    }
    return key;
}

void PairKeySet::clear() {
    size_ = 0;
    // Zero is the stamp of a fresh slot, so it must not become the current generation.
    if (++generation_ == 0) {
        // After four billion passes the stamps wrap: start the table afresh.
        for (Slot& slot : slots_) {
            slot.generation = 0;
        }
        generation_ = 1;
    }
}

bool PairKeySet::insert(int64_t key) {
    // Growing at half full leaves an unfilled slot for the probe to end on: with 1024 slots, the
    // insert after 512 keys grows first. The mask below needs a power of two, which doubling
    // keeps.
    if ((size_ + 1) * 2 > slots_.size()) {
        grow();
    }
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = fnv1a(key) & mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.generation != generation_) {
            slot = {key, generation_};
            ++size_;
            return true;
        }
        if (slot.key == key) {
            return false;
        }
    }
}

void PairKeySet::grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(old.size() * 2, Slot{});
    const uint32_t current = generation_;
    size_ = 0;
    generation_ = 1;
    // Keys must be placed again because the wider mask changes their slots. They fill at most a
    // quarter of the new table, so these inserts cannot call grow again.
    for (const Slot& slot : old) {
        if (slot.generation == current) {
            insert(slot.key);
        }
    }
}

}  // namespace game
