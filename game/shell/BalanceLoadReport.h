#pragma once
// What one load of a balance file found: whether the file parsed, the keys
// the loader asked for that the file lacked, and the keys whose value had the
// wrong type (each once, in the order they were read). Those keys read as 0,
// which the game's rules often cannot use (a range of 0 to 0, a cap of 0), so
// a data check wants to see them. A loader that holds its values to ranges
// also lists the keys whose value lay outside and was held to the range.

#include <string>
#include <vector>

namespace game {

struct BalanceLoadReport {
    bool parsed = false;
    std::vector<std::string> missingKeys;
    std::vector<std::string> wrongTypeKeys;
    std::vector<std::string> heldKeys;
};

}  // namespace game
