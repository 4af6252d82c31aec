#pragma once
// One picture waiting for a run-time sprite sheet: its frame name (the key
// battle units find it by) and the sprite to copy in, of which the entry
// holds one reference until the sheet is written. Part-sprite entries are
// counted in the build's retain balance.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}

namespace game {

struct BatchEntry {
    std::string frameName;
    engine::Sprite* sprite = nullptr;
    // 1 for part-sprite entries, -1 for the others.
    int32_t counted = -1;
};

// Keeps the first entry of each frame name (exact comparison), in order. A
// dropped entry's sprite reference is given back; `balance` loses 1 for each
// dropped counted entry.
std::vector<BatchEntry> removeDuplicateEntries(std::vector<BatchEntry> list, int32_t& balance);

}  // namespace game
