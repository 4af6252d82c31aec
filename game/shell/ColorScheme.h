#pragma once
// A colour scheme: the colours a fleet and its interface elements are drawn
// in, by slot (generated part sprites and icons read slots 0 to 2, the battle's
// glow layer 13, 14, 43 and 44, queen engines 46). Players pick one of the
// table's schemes (ColorSchemeTable); a profile keeps its own copy. Every slot
// always holds a defined colour: slots a scheme does not set are white.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace game {

inline constexpr int colorSchemeSlotCount = 47;

struct ColorScheme {
    std::string name;
    int32_t id = -1;
    std::array<engine::RgbColor, colorSchemeSlotCount> colors{};
    std::vector<engine::RgbColor> extraColors;

    bool operator==(const ColorScheme&) const = default;
};

}  // namespace game
