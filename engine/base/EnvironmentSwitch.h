#pragma once
// The process-wide switches read from the environment once at start-up
// (TESSARY_...): a cut that is on by default is turned off by "0", one that
// is off by default is turned on by any other non-empty value.

#include <cstdlib>
#include <cstring>

namespace engine {

// Whether the variable is set to "0".
inline bool environmentSwitchedOff(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && std::strcmp(value, "0") == 0;
}

// Whether the variable is set to anything but "" or "0".
inline bool environmentSwitchedOn(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
}

}  // namespace engine
