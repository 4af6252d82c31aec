#pragma once
// A 64-bit FNV-1a digest of battle state, for the determinism checks: two runs
// of one seeded battle must give the same digest after every tick. Floats go
// in either exactly (their bits) or rounded to a grid, so that a test can ask
// for "the same to 1e-3" where float noise below that does not matter.

#include <cstddef>
#include <cstdint>

namespace game {

class StateHasher {
public:
    void addBytes(const void* data, std::size_t size);
    void addInt(int64_t value);
    void addBool(bool value) { addInt(value ? 1 : 0); }
    // The bits of the float (NaN and -0 hash as they are).
    void addFloat(float value);
    // The float rounded to the nearest multiple of `step`; NaN hashes as one value.
    void addRounded(float value, float step);

    uint64_t digest() const { return hash_; }

private:
    uint64_t hash_ = 14695981039346656037ull;
};

}  // namespace game
