#pragma once
// The set of body pairs already tested in one collision pass: open
// addressing over 64-bit pair keys with FNV-1a hashing, cleared in constant
// time by a generation count, so a pass allocates nothing once the table has
// grown to the battle's size. One thread at a time (the physics pass).

#include <cstdint>
#include <vector>

namespace game {

class PairKeySet {
public:
    PairKeySet();

    // The key of an unordered pair of positive body ids: a * b plus
    // floor((|a - b| - 1)^2 / 4), unique for every pair. -1 when the product
    // does not fit (logged "KEY ERROR!").
    static int64_t pairKey(int64_t a, int64_t b);

    // Empties the set.
    void clear();
    // Adds the key; false when it was there already.
    bool insert(int64_t key);
    std::size_t size() const { return size_; }

private:
    struct Slot {
        int64_t key = 0;
        uint32_t generation = 0;
    };
    void grow();

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
    uint32_t generation_ = 1;
};

}  // namespace game
